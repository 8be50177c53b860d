/*
 * Shows what importing the picked sources would change and applies the ticked changes to the model
 * as one undo step. Sources pile up in sources_. A newly read source or a toggled option goes
 * through Replan, which replaces plan_ and rebuilds the tree from it. The tree keeps no state of
 * its own: each change's item carries an index into plan_.Changes, a click is written to plan_
 * first, and SyncChecks then copies the plan back into the boxes. The constructor reads nothing,
 * so the context's sources enter only through ReadSources.
 */
#include "ui/import/ImportUnit.h"

#include "base/Format.h"
#include "base/HelpContexts.h"
#include "base/Texts.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/qt/QtText.h"
#include "rows/UndoImage.h"
#include "shell/Globals.h"
#include "ui/BusyCursor.h"
#include "ui/Commands.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The change's index in the plan; groups carry none.
constexpr int ChangeRole = Qt::UserRole + 1;

// A source's description is a paragraph of markdown; its first line says enough here.
QString FirstLine(const std::string& utf8) {
    QString text = QString::fromStdString(utf8);
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    // Zero counts as found, so a text that starts with a newline gives an empty line. Without a
    // newline the whole text stays.
    if (end >= 0)
        text.truncate(end);
    return text;
}

}  // namespace

TfrmImport::TfrmImport(TImportContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName("frmImport");
    setWindowTitle(ToQString(Texts::ImportCaption));
    setProperty("helpContext", HelpContext::Import);

    auto* lblSources = new QLabel(ToQString(Texts::ImportSourcesLabel), this);
    lboxSources = new QListWidget(this);
    lboxSources->setObjectName("lboxSources");
    lboxSources->setProperty("helpContext", HelpContext::ImportSources);
    lboxSources->setMaximumHeight(4 * lboxSources->fontMetrics().lineSpacing() + 8);
    lblSources->setBuddy(lboxSources);
    btnAddSource = new QPushButton(ToQString(Texts::ImportAddSource), this);
    btnAddSource->setObjectName("btnAddSource");
    btnAddSource->setProperty("helpContext", HelpContext::ImportSources);
    // Dialog buttons are auto-default unless told otherwise, and one with the focus would then
    // take Enter from Apply.
    btnAddSource->setAutoDefault(false);

    chkGlobals = new QCheckBox(ToQString(Texts::ImportGlobalsOption), this);
    chkGlobals->setObjectName("chkGlobals");
    chkRetype = new QCheckBox(ToQString(Texts::ImportRetypeOption), this);
    chkRetype->setObjectName("chkRetype");
    chkOverwriteCompat = new QCheckBox(ToQString(Texts::ImportOverwriteOption), this);
    chkOverwriteCompat->setObjectName("chkOverwriteCompat");
    for (QCheckBox* c : {chkGlobals, chkRetype, chkOverwriteCompat}) {
        c->setProperty("helpContext", HelpContext::ImportOptions);
        connect(c, &QCheckBox::toggled, this, [this] { Replan(); });
    }

    auto* lblPlan = new QLabel(ToQString(Texts::ImportPlanLabel), this);
    treePlan = new QTreeWidget(this);
    treePlan->setObjectName("treePlan");
    treePlan->setProperty("helpContext", HelpContext::ImportPlan);
    treePlan->setColumnCount(2);
    treePlan->setHeaderLabels(
        {ToQString(Texts::ImportColumns[0]), ToQString(Texts::ImportColumns[1])});
    treePlan->header()->resizeSection(0, 320);
    treePlan->setUniformRowHeights(true);
    lblPlan->setBuddy(treePlan);
    lblCounts = new QLabel(this);
    lblCounts->setObjectName("lblCounts");

    btnApply = new QPushButton(ToQString(Texts::ImportApply), this);
    btnApply->setObjectName("btnApply");
    btnApply->setDefault(true);
    btnCancel = new QPushButton(ToQString(Texts::DialogCancel), this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setAutoDefault(false);

    auto* sourcesRow = new QHBoxLayout;
    sourcesRow->addWidget(lboxSources, 1);
    auto* sourceButtons = new QVBoxLayout;
    sourceButtons->addWidget(btnAddSource);
    sourceButtons->addStretch(1);
    sourcesRow->addLayout(sourceButtons);
    auto* options = new QHBoxLayout;
    for (QCheckBox* c : {chkGlobals, chkRetype, chkOverwriteCompat})
        options->addWidget(c);
    options->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblCounts, 1);
    buttons->addWidget(btnApply);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSources);
    layout->addLayout(sourcesRow);
    layout->addLayout(options);
    layout->addWidget(lblPlan);
    layout->addWidget(treePlan, 1);
    layout->addLayout(buttons);
    resize(760, 560);

    // The keyboard order differs from the layout: it starts at the plan, goes on to Apply and
    // Cancel, and only then reaches the sources and options above. Each call places its second
    // widget after its first, so the pairs have to follow the chain.
    setTabOrder(treePlan, btnApply);
    setTabOrder(btnApply, btnCancel);
    setTabOrder(btnCancel, lboxSources);
    setTabOrder(lboxSources, btnAddSource);
    setTabOrder(btnAddSource, chkGlobals);
    setTabOrder(chkGlobals, chkRetype);
    setTabOrder(chkRetype, chkOverwriteCompat);
    treePlan->setFocus();

    connect(btnAddSource, &QPushButton::clicked, this, &TfrmImport::btnAddSourceClick);
    connect(btnApply, &QPushButton::clicked, this, &TfrmImport::btnApplyClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Qt emits itemChanged for check states set by code as well as by clicks, which is why the
    // handler looks at syncing_.
    connect(treePlan, &QTreeWidget::itemChanged, this, &TfrmImport::treePlanItemChanged);
    // With no changes planned yet, this leaves the tree empty, sets the counts label and disables
    // Apply.
    FillTree();
}

TfrmImport::~TfrmImport() = default;

bool TfrmImport::ReadSources() {
    bool any = false;
    // AddSource stands left of the || so that it runs for each path even after an earlier success.
    // If the first of two paths reads and the second fails, the result is still true; an empty
    // list gives false.
    for (const std::string& path : context_.Sources)
        any = AddSource(path) || any;
    return any;
}

bool TfrmImport::AddSource(const std::string& path) {
    QProgressDialog progress(ToQString(Format(Texts::ImportReading, {CodePage::ShownPath(path)})),
                             ToQString(Texts::DialogCancel), 0, 1000, this);
    progress.setObjectName("dlgImportProgress");
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    // The reader calls this with its progress, and a false result tells it that the user
    // cancelled. Events are processed before the flag is read, so a click on Cancel counts at
    // once.
    auto tell = [&](std::size_t done, std::size_t total) {
        // Scales to the dialog's range of 0 to 1000, multiplying first because the division is
        // integral: 512 of 2048 gives 250. An unknown total of zero stays at 0 instead of dividing
        // by it.
        progress.setValue(total ? static_cast<int>(done * 1000 / total) : 0);
        QApplication::processEvents();
        return !progress.wasCanceled();
    };
    try {
        // Lives inside the try block, so it is gone before a handler below shows its message.
        TBusyCursor busy;
        // If reading throws, nothing is pushed, and the source list, the plan and the tree stay as
        // they were.
        sources_.push_back(ReadWebSource(path, tell));
    } catch (const EAbort&) {
        return false;
    } catch (const EError& e) {
        // Hides the progress dialog before the error message opens.
        progress.reset();
        context_.Messages.Show(Texts::CaptionError, e.what(), TMsgIcon::Error, TMsgButtons::OK);
        return false;
    }
    lboxSources->addItem(PathToQString(path));
    Replan();
    return true;
}

void TfrmImport::Replan() {
    TBusyCursor busy;
    TImportOptions options;
    options.GlobalAttributes = chkGlobals->isChecked();
    options.Retype = chkRetype->isChecked();
    options.OverwriteCompat = chkOverwriteCompat->isChecked();
    // The plan is made afresh from all sources read so far. The old plan is not passed in, so
    // ticks the user set or cleared by hand are not carried over.
    plan_ = PlanImport(sources_, *context_.Globals.HTMLRef, *context_.Globals.HTMLTypes, options);
    FillTree();
}

void TfrmImport::FillTree() {
    syncing_ = true;
    treePlan->clear();
    std::vector<QTreeWidgetItem*> groups(ImportGroupCount, nullptr);
    for (std::size_t i = 0; i < plan_.Changes.size(); ++i) {
        const TImportChange& c = plan_.Changes[i];
        // The group's value doubles as the index into groups and the caption texts, so it has to
        // stay below ImportGroupCount.
        const auto g = static_cast<std::size_t>(c.Group);
        if (!groups[g]) {
            groups[g] = new QTreeWidgetItem;
            groups[g]->setText(0, QStringLiteral("%1 (%2)")
                                      .arg(ToQString(Texts::ImportGroups[g]))
                                      .arg(plan_.Count(c.Group)));
            if (c.Group != TImportGroup::Refused)
                groups[g]->setFlags(groups[g]->flags() | Qt::ItemIsUserCheckable);
        }
        auto* item = new QTreeWidgetItem(groups[g]);
        item->setText(0, QString::fromStdString(ImportLine(c)));
        item->setText(1, FirstLine(c.Description));
        item->setToolTip(1, QString::fromStdString(c.Description));
        // This index holds only for the current plan_, so whatever replaces plan_ must refill the
        // tree before the items are used again.
        item->setData(0, ChangeRole, static_cast<qulonglong>(i));
        if (c.Group != TImportGroup::Refused)
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    }
    // The groups in their order, whatever order the plan met them in.
    for (QTreeWidgetItem* g : groups)
        if (g)
            treePlan->addTopLevelItem(g);
    syncing_ = false;
    SyncChecks();
    if (treePlan->topLevelItemCount() > 0)
        treePlan->setCurrentItem(treePlan->topLevelItem(0));
}

// The check boxes show the plan: a click may have changed more than its own change.
void TfrmImport::SyncChecks() {
    syncing_ = true;
    for (int g = 0; g < treePlan->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = treePlan->topLevelItem(g);
        int checked = 0;
        for (int i = 0; i < group->childCount(); ++i) {
            QTreeWidgetItem* item = group->child(i);
            const auto& c = plan_.Changes[item->data(0, ChangeRole).toULongLong()];
            // All children of a group item share its group, so the first refused one ends the
            // loop. Refused changes get no check state and therefore show no box.
            if (c.Group == TImportGroup::Refused)
                break;
            item->setCheckState(0, c.Checked ? Qt::Checked : Qt::Unchecked);
            checked += c.Checked ? 1 : 0;
        }
        // With three children, none checked gives an unchecked group, two a partly checked one and
        // three a checked one.
        if (group->flags() & Qt::ItemIsUserCheckable)
            group->setCheckState(0, checked == 0                     ? Qt::Unchecked
                                    : checked == group->childCount() ? Qt::Checked
                                                                     : Qt::PartiallyChecked);
    }
    syncing_ = false;
    lblCounts->setText(ToQString(Format(Texts::ImportChecked, {plan_.Summary(true)})));
    // Apply is available only while at least one change is checked.
    btnApply->setEnabled(std::any_of(plan_.Changes.begin(), plan_.Changes.end(),
                                     [](const TImportChange& c) { return c.Checked; }));
}

void TfrmImport::treePlanItemChanged(QTreeWidgetItem* item, int column) {
    if (syncing_ || column != 0)
        return;
    std::vector<std::size_t> changes;
    // A click on a group stands for all its children, passed to the plan in a single call.
    if (item->parent() == nullptr) {
        for (int i = 0; i < item->childCount(); ++i)
            changes.push_back(item->child(i)->data(0, ChangeRole).toULongLong());
    } else {
        changes.push_back(item->data(0, ChangeRole).toULongLong());
    }
    // The groups are not user-tristate, so clicking a partly checked one turns it checked and
    // selects all its changes.
    plan_.SetChecked(changes, item->checkState(0) != Qt::Unchecked);
    SyncChecks();
}

void TfrmImport::btnAddSourceClick() {
    TFileDialogRequest request;
    request.title = Texts::ImportOpenTitle;
    request.filter = Texts::ImportFilter;
    std::string path;
    // The result of AddSource needs no handling: it reports its own errors, and a failure leaves
    // the window as it was.
    if (context_.Dialogs.OpenFile(request, path))
        AddSource(path);
}

void TfrmImport::btnApplyClick() {
    {
        // The inner block ends the undo scope and the busy cursor before accept() closes the
        // window. The scope is opened ahead of ApplyImport, so the changes fall within its step.
        TBusyCursor busy;
        // What an import may change: HTML and CSS entries, their
        // compatibility codes, new types.
        TUndoScope step(
            context_.Steps, Texts::StepImport,
            {TUndoUnit::WholeKind(ttHTML), TUndoUnit::WholeKind(ttCSS), TUndoUnit::Types()});
        // Records whether anything really changed, which can be false even though the dialog is
        // accepted.
        applied_ = ApplyImport(plan_, *context_.Globals.HTMLRef, *context_.Globals.HTMLTypes).Any();
    }
    accept();
}
