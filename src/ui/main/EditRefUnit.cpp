#include "ui/main/EditRefUnit.h"

#include "rows/ModelChange.h"
#include "ui/main/ProblemsPanel.h"
#include "ui/main/UndoHistory.h"
#include "ui/main/UnsavedMarks.h"
#include "ui/main/WindowMemory.h"

#include "base/Format.h"
#include "base/HelpContexts.h"
#include "base/Texts.h"
#include "model/EntryDialogs.h"
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/Collation.h"
#include "platform/Errors.h"
#include "platform/FileDialogs.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"
#include "platform/qt/QtText.h"
#include "rows/PaneRow.h"
#include "rows/ReferenceEdits.h"
#include "rows/RowFilter.h"
#include "rows/RowSet.h"
#include "shell/CompatFiles.h"
#include "shell/FileCommands.h"
#include "shell/Globals.h"
#include "shell/LoadAll.h"
#include "shell/Loading.h"
#include "shell/ReviewChanges.h"
#include "shell/WebImport.h"
#include "shell/Windows.h"
#include "shell/qt/loadingdb.h"
#include "types/CSSList.h"
#include "types/PropTypeSupport.h"
#include "ui/BusyCursor.h"
#include "ui/Commands.h"
#include "ui/Icons.h"
#include "ui/grid/CompatIcons.h"
#include "ui/grid/FindBar.h"
#include "ui/grid/GridDelegates.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"
#include "ui/pane/AttributePage.h"
#include "ui/pane/PropertyPane.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFont>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QUndoView>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <utility>

TfrmEditRef::TfrmEditRef(const TEditRefContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context) {
    setObjectName(QStringLiteral("frmEditRef"));
    // The title shows the desktop's mark while anything is unsaved.
    setWindowTitle(ToQString(Texts::AppTitle) + QStringLiteral("[*]"));
    CreateUndoCommands();
    CreateActions();
    CreateFindCommands();
    CreateProblemsPanel();
    CreateUndoHistory();
    CreateMenus();
    CreateBars();
    CreateGrid();
    CreateFindBar();
    unsaved_ = new TUnsavedMarks(context_.Globals, context_.Settings, *this,
                                 *gridReference->viewport(), *statusBar());

    resize(1000, 700);
    RestoreBarLayout();
    memory_ = new TWindowMemory(context_.Settings, *this, *splitMain, *gridReference);
    memory_->Restore();
    actnShowProblems->setChecked(!dockProblems->isHidden());
    actnShowUndoHistory->setChecked(!dockUndoHistory->isHidden());
    gridReference->setFocus();
    if (!LoadReferences())
        return;  // never filled: the application ends

    BuildStructuralTags();
    FillTypePickList();
    if (context_.Loading != nullptr)
        context_.Loading->SetProgress(60);
    FillGrid();
    // What was loaded is the state nothing goes back past.
    history_->Clear();
    problemsLoaded_ = true;
    FindAllProblems();
    unsaved_->Update();
    if (context_.Loading != nullptr)
        context_.Loading->hide();
}

const std::string& TfrmEditRef::SelectedTag() const {
    return edits_->CurrentTag;
}

const std::string& TfrmEditRef::SelectedAttr() const {
    return edits_->CurrentAttr;
}

TfrmEditRef::~TfrmEditRef() {
    if (!barLayoutSaved_)
        SaveBarLayout();
    // The panel is hidden with the window, after this part of it is gone.
    disconnect(dockProblems->toggleViewAction(), nullptr, this, nullptr);
    // The history goes with the window's children and tells of its last
    // steps going; nothing here is left to hear it.
    disconnect(&history_->Stack(), nullptr, this, nullptr);
    disconnect(dockUndoHistory->toggleViewAction(), nullptr, this, nullptr);
    history_->Restored = nullptr;
    // The finder watches the row set, and the grid and its model show it:
    // all go before it.
    delete find_;
    delete gridReference;
    delete mdlReference;
}

bool TfrmEditRef::LoadReferences() {
    TfrmLoading* loading = context_.Loading;
    if (loading) {
        loading->SetProgress(10);
        loading->SetStatus(ToQString(Texts::LoadingDatabase));
    }
    TLoadContext load{context_.Messages, context_.Dialogs};
    terminated_ = !LoadAllReferences(context_.Globals, context_.Settings, load);
    return !terminated_;
}

void TfrmEditRef::CreateActions() {
    namespace H = HelpContext;
    for (int k = 0; k < MenuKindCount; ++k) {
        // "actnOpenHTML", "actnSaveJavaScript": the kind as the menu names it.
        std::string kind = Texts::MenuKinds[k];
        std::erase(kind, '&');
        actnOpen[k] =
            MakeCommand(this, ("actnOpen" + kind).c_str(), Texts::MenuKinds[k], H::OpenReference);
        actnSave[k] =
            MakeCommand(this, ("actnSave" + kind).c_str(), Texts::MenuKinds[k], H::SaveReference);
        actnSaveAs[k] = MakeCommand(this, ("actnSaveAs" + kind).c_str(), Texts::MenuKinds[k],
                                    H::SaveReferenceAs);
    }
    actnRevert =
        MakeCommand(this, "actnRevert", Texts::MenuRevert, H::Revert, QKeySequence("Ctrl+Shift+R"));
    actnSaveAll = MakeCommand(this, "actnSaveAll", Texts::MenuSaveAll, H::SaveAll,
                              QKeySequence("Ctrl+Shift+T"));
    actnImport = MakeCommand(this, "actnImport", Texts::MenuImport, H::Import);
    actnExit = MakeCommand(this, "actnExit", Texts::MenuExit, H::Exit, QKeySequence("Alt+F4"));
    actnReviewChanges =
        MakeCommand(this, "actnReviewChanges", Texts::MenuReviewChanges, H::ReviewChanges);
    actnAddHTMLTag = MakeCommand(this, "actnAddHTMLTag", Texts::MenuAddHTMLTag, H::None);
    actnAddCSSRule = MakeCommand(this, "actnAddCSSRule", Texts::MenuAddCSSRule, H::None);
    actnAddSSICommand = MakeCommand(this, "actnAddSSICommand", Texts::MenuAddSSICommand, H::None);
    actnAddXMLElement = MakeCommand(this, "actnAddXMLElement", Texts::MenuAddXMLElement, H::None);
    actnAddWMLTag = MakeCommand(this, "actnAddWMLTag", Texts::MenuAddWMLTag, H::None);
    actnAddScript = MakeCommand(this, "actnAddScript", Texts::MenuAddScript, H::None);
    actnAddAttribute = MakeCommand(this, "actnAddAttribute", Texts::MenuAddAttribute,
                                   H::AddAttribute, QKeySequence("Ctrl+Shift+A"));
    actnDelete =
        MakeCommand(this, "actnDelete", Texts::MenuDelete, H::Delete, QKeySequence("Ctrl+Shift+D"));
    // An open cell editor or a field of the pane takes Ctrl+C for its own text first.
    actnCopy = MakeCommand(this, "actnCopy", Texts::MenuCopy, H::CopyRows, QKeySequence::Copy);
    actnSetType = MakeCommand(this, "actnSetType", Texts::MenuSetType, H::SetRowsType);
    actnSetCompat = MakeCommand(this, "actnSetCompat", Texts::MenuSetCompat, H::SetRowsCompat);
    actnCopyAttributes =
        MakeCommand(this, "actnCopyAttributes", Texts::MenuCopyAttributes, H::CopyAttributes);
    actnCompatibility =
        MakeCommand(this, "actnCompatibility", Texts::MenuCompatibility, H::Compatibility);
    actnNewType =
        MakeCommand(this, "actnNewType", Texts::MenuNewType, H::NewType, QKeySequence("Ctrl+Ins"));
    actnEditType =
        MakeCommand(this, "actnEditType", Texts::MenuEditType, H::EditType, QKeySequence("Ctrl+E"));
    actnShowTypes = MakeCommand(this, "actnShowTypes", Texts::MenuShowTypes, H::ShowTypes,
                                QKeySequence("Ctrl+T"));
    actnShowProperties = MakeCommand(this, "actnShowProperties", Texts::MenuShowProperties,
                                     H::ShowProperties, QKeySequence("Ctrl+P"));
    actnShowProperties->setCheckable(true);
    actnColoredSections =
        MakeCommand(this, "actnColoredSections", Texts::MenuColoredSections, H::ColoredSections);
    actnColoredSections->setCheckable(true);
    actnColoredSections->setChecked(true);
    actnHelpContents = MakeCommand(this, "actnHelpContents", Texts::MenuHelpContents,
                                   H::HelpContents, QKeySequence(Qt::Key_F1));
    actnWhatsThis = MakeCommand(this, "actnWhatsThis", Texts::MenuWhatsThis, H::WhatsThis);
    actnAbout = MakeCommand(this, "actnAbout", Texts::MenuAbout, H::About);

    for (auto* a : actnOpen)
        a->setIcon(CommandIcon(TIconKind::Open));
    for (auto* a : actnSave)
        a->setIcon(CommandIcon(TIconKind::Save));
    actnSaveAll->setIcon(CommandIcon(TIconKind::Save));
    actnDelete->setIcon(CommandIcon(TIconKind::Delete));
    actnAddAttribute->setIcon(CommandIcon(TIconKind::AddAttribute));
    actnShowProperties->setIcon(CommandIcon(TIconKind::ShowProperties));
    actnEditType->setIcon(CommandIcon(TIconKind::EditType));
    actnNewType->setIcon(CommandIcon(TIconKind::NewType));
    actnShowTypes->setIcon(CommandIcon(TIconKind::ShowTypes));

    connect(actnExit, &QAction::triggered, this, &QWidget::close);
    connect(actnShowProperties, &QAction::toggled, this,
            [this] { gridReferenceChangeNode(gridReference->currentIndex()); });
    connect(actnColoredSections, &QAction::toggled, this,
            [this] { gridReference->viewport()->update(); });
    connect(actnAbout, &QAction::triggered, this, [this] { context_.Windows.About(); });
    connect(actnCompatibility, &QAction::triggered, this, [this] { OpenCompatibility(); });
    connect(actnReviewChanges, &QAction::triggered, this, [this] { ReviewChanges(); });
    connect(actnImport, &QAction::triggered, this, [this] { ImportData(); });

    connect(actnNewType, &QAction::triggered, this, [this] { NewType(); });
    connect(actnEditType, &QAction::triggered, this, [this] { EditRowType(); });
    connect(actnShowTypes, &QAction::triggered, this, [this] { ShowTypes(); });
    ConnectCommands();
}

void TfrmEditRef::CreateMenus() {
    auto* bar = menuBar();
    bar->setObjectName(QStringLiteral("barMenu"));
    bar->setWindowTitle(ToQString(Texts::MenuBarCaption));

    auto* file = bar->addMenu(ToQString(Texts::MenuFile));
    auto* open = file->addMenu(ToQString(Texts::MenuOpen));
    open->menuAction()->setProperty("helpContext", HelpContext::OpenReference);
    for (auto* a : actnOpen)
        open->addAction(a);
    file->addAction(actnRevert);
    file->addSeparator();
    auto* save = file->addMenu(ToQString(Texts::MenuSave));
    save->menuAction()->setProperty("helpContext", HelpContext::SaveReference);
    for (auto* a : actnSave)
        save->addAction(a);
    auto* saveAs = file->addMenu(ToQString(Texts::MenuSaveAs));
    saveAs->menuAction()->setProperty("helpContext", HelpContext::SaveReferenceAs);
    for (auto* a : actnSaveAs)
        saveAs->addAction(a);
    file->addAction(actnSaveAll);
    file->addAction(actnReviewChanges);
    file->addSeparator();
    file->addAction(actnImport);
    file->addSeparator();
    file->addAction(actnExit);

    auto* edit = bar->addMenu(ToQString(Texts::MenuEdit));
    edit->addAction(actnUndo);
    edit->addAction(actnRedo);
    edit->addSeparator();
    auto* add = edit->addMenu(ToQString(Texts::MenuAdd));
    for (QAction* a : {actnAddHTMLTag, actnAddCSSRule, actnAddSSICommand, actnAddXMLElement,
                       actnAddWMLTag, actnAddScript})
        add->addAction(a);
    edit->addAction(actnAddAttribute);
    edit->addSeparator();
    edit->addAction(actnDelete);
    edit->addAction(actnCopy);
    edit->addSeparator();
    edit->addAction(actnSetType);
    edit->addAction(actnSetCompat);
    edit->addAction(actnCopyAttributes);
    edit->addSeparator();
    edit->addAction(actnCompatibility);
    // The find bar's commands.
    edit->addSeparator();
    edit->addAction(actnFind);
    edit->addAction(actnFindNext);
    edit->addAction(actnFindPrevious);

    auto* types = bar->addMenu(ToQString(Texts::MenuTypes));
    types->addAction(actnNewType);
    types->addAction(actnEditType);
    types->addSeparator();
    types->addAction(actnShowTypes);

    auto* options = bar->addMenu(ToQString(Texts::MenuOptions));
    options->addAction(actnShowProperties);
    options->addAction(actnShowProblems);
    options->addAction(actnShowUndoHistory);
    options->addSeparator();
    options->addAction(actnColoredSections);

    auto* help = bar->addMenu(ToQString(Texts::MenuHelp));
    help->addAction(actnHelpContents);
    help->addAction(actnWhatsThis);
    help->addSeparator();
    help->addAction(actnAbout);

    popupGrid = new QMenu(this);
    popupGrid->setObjectName(QStringLiteral("popupGrid"));
    popupGrid->addAction(actnEditType);
    popupGrid->addAction(actnDelete);
    popupGrid->addSeparator();
    popupGrid->addAction(actnSetType);
    popupGrid->addAction(actnSetCompat);
    popupGrid->addAction(actnCopyAttributes);
    popupGrid->addSeparator();
    popupGrid->addMenu(add);
    popupGrid->addAction(actnAddAttribute);

    // The tool bar's Open and Save buttons drop down the same submenus.
    open->menuAction()->setIcon(actnOpen[0]->icon());
    save->menuAction()->setIcon(actnSave[0]->icon());
    openMenu_ = open;
    saveMenu_ = save;
}

void TfrmEditRef::CreateBars() {
    barStandard = new QToolBar(ToQString(Texts::ToolBarCaption), this);
    barStandard->setObjectName(QStringLiteral("barStandard"));
    barStandard->setAllowedAreas(Qt::TopToolBarArea);
    barStandard->setFloatable(true);
    addToolBar(Qt::TopToolBarArea, barStandard);
    for (QMenu* m : {openMenu_, saveMenu_}) {
        barStandard->addAction(m->menuAction());
        if (auto* button =
                qobject_cast<QToolButton*>(barStandard->widgetForAction(m->menuAction())))
            button->setPopupMode(QToolButton::InstantPopup);
    }
    barStandard->addAction(actnSaveAll);
    barStandard->addSeparator();
    barStandard->addAction(actnUndo);
    barStandard->addAction(actnRedo);
    barStandard->addSeparator();
    barStandard->addAction(actnAddAttribute);
    barStandard->addAction(actnDelete);
    barStandard->addAction(actnShowProperties);
    barStandard->addSeparator();
    barStandard->addAction(actnEditType);
    barStandard->addAction(actnNewType);
    barStandard->addAction(actnShowTypes);
}

void TfrmEditRef::RestoreBarLayout() {
    QSettings settings(LayoutOrganization, LayoutApplication);
    if (!settings.childGroups().contains(QLatin1String(LayoutGroup)))
        return;
    settings.beginGroup(LayoutGroup);
    restoreState(settings.value(QStringLiteral("Bars")).toByteArray());
}

void TfrmEditRef::SaveBarLayout() {
    QSettings settings(LayoutOrganization, LayoutApplication);
    settings.beginGroup(LayoutGroup);
    settings.setValue(QStringLiteral("Bars"), saveState());
}

// While the window is still shown, a floating bar is too: once the close
// goes on, the application closes the bar's window as well, and the layout
// written at destruction would have it hidden. A window already closed (the
// application closing every window on its way out) has nothing left to keep.
void TfrmEditRef::closeEvent(QCloseEvent* event) {
    // A window whose loading was given up closes without a question.
    if (!terminated_) {
        bool mayClose = false;
        Run([&] {
            if (!PostRow() || !pnlProperties->ApplyLeaving(CurrentPaneRow()))
                return;
            TFileCommands commands = FileCommands();
            mayClose = QueryClose(commands);
            // The question may have saved some files and then failed on
            // another, keeping the window: the history must know which
            // states those files now hold.
            history_->Saved();
        });
        if (!mayClose) {
            event->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(event);
    if (!event->isAccepted() || !isVisible())
        return;
    SaveBarLayout();
    barLayoutSaved_ = true;
    memory_->Keep();
}

// ---- The reference grid ----------------------------------------------------------

namespace {

// Tag names whose rows never show the property pane.
constexpr std::string_view DoctypeTag = "!DOCTYPE";
constexpr std::string_view XmlDeclTag = "?XML";
// The tag of the ASP directives.
constexpr std::string_view DirectivesTag = "@ASP";

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The caption of a tag row, by its section; like every grid text, in the
// model's code page.
std::string TagCaption(std::string_view section, std::string_view tag) {
    const std::string t(tag);
    if (section == "ASP")
        return tag == DirectivesTag ? Texts::CaptionDirectives : Texts::CaptionOperator + t;
    if (section == "HTML" || section == "WML")
        return std::string(Texts::ColumnTag) + Texts::GroupCaptionSeparator + t;
    if (section == "XML")
        return Texts::CaptionElement + t;
    if (section == "CSS")
        return StartsWith(tag, "@") ? Texts::CaptionRule + t : t;
    if (section == "SSI")
        return Texts::CaptionCommand + t;
    if (section == "JavaScript" || section == "PHP")
        return Texts::CaptionOperator + t;
    return {};
}

}  // namespace

QColor LightenColor(const QColor& color) {
    auto lighten = [](int c) { return std::min(255, c + ((256 - c) / 5) * 4); };
    return QColor(lighten(color.red()), lighten(color.green()), lighten(color.blue()));
}

const std::array<QRgb, 9> TfrmEditRef::SectionColors = {
    qRgb(128, 0, 0),   qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(128, 128, 0),   qRgb(32, 32, 192),
    qRgb(128, 0, 128), qRgb(41, 82, 123), qRgb(139, 139, 0), qRgb(102, 153, 102),
};

// Sections past the ninth start the colours over; the references that are
// loaded give at most eight.
QColor TfrmEditRef::SectionColor(int position) {
    const int count = static_cast<int>(SectionColors.size());
    return QColor(SectionColors[((position % count) + count) % count]);
}

void TfrmEditRef::CreateGrid() {
    dsetHTMLRef = std::make_unique<TRowSet>();
    TRowSet& rs = *dsetHTMLRef;
    DefineReferenceFields(rs);
    rs.SetOnCalcFields(CalcReferenceFields);
    // A row event cannot cancel the edit it runs in: the cancel follows once
    // the event has finished.
    edits_ =
        std::make_unique<TReferenceEdits>(rs, *context_.Globals.HTMLRef, context_.Messages, [this] {
            QMetaObject::invokeMethod(
                this, [this] { Run([this] { dsetHTMLRef->Cancel(); }); }, Qt::QueuedConnection);
        });

    mdlReference = new TGroupedModel(rs, this);
    mdlReference->SetColumns({fldATTR, fldTYPE, fldCOMPAT});
    mdlReference->SetGrouping({fldSECTION, fldTAG});
    mdlReference->SetSortFields({fldATTR});
    mdlReference->SetMessages(&context_.Messages);
    mdlReference->SetGroupCaption([this](const TGroupPath& path) -> std::string {
        const std::string section = path.front().Value.AsString();
        if (path.size() == 1)
            return dsetHTMLRef->Field(fldSECTION).DisplayName() + Texts::GroupCaptionSeparator +
                   section + (unsaved_->SectionModified(section) ? Texts::ModifiedMark : "");
        return TagCaption(section, path.back().Value.Text());
    });
    mdlReference->SetGroupStyle([this](const TGroupPath& path, int role) -> QVariant {
        if (role == Qt::FontRole && path.size() == 1) {
            QFont font = gridReference->font();
            font.setBold(true);
            return font;
        }
        if (!actnColoredSections->isChecked())
            return {};
        const QColor section = SectionColor(find_->SectionPosition(path.front()));
        const bool sectionRow = path.size() == 1;
        if (role == Qt::BackgroundRole)
            return QBrush(sectionRow ? section : LightenColor(section));
        if (role == Qt::ForegroundRole)
            return QBrush(sectionRow ? QColor(Qt::white)
                                     : gridReference->palette().color(QPalette::ButtonText));
        return {};
    });
    mdlReference->SetReadOnly([this](int row, int field) { return CellReadOnly(row, field); },
                              {fldTYPE, fldCOMPAT});

    splitMain = new QSplitter(Qt::Horizontal, this);
    gridReference = new TGroupedView(splitMain);
    gridReference->setObjectName(QStringLiteral("gridReference"));
    gridReference->setModel(mdlReference);
    // Shift and Ctrl with clicks and arrows, and Ctrl+A, select many rows for
    // the commands that take them; the current row stays the one the pane
    // and the row's editing follow.
    gridReference->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(gridReference->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { EnableRowCommands(gridReference->currentIndex()); });
    pickType = new TPickListDelegate(gridReference);
    pickCompat = new TCompatDelegate(gridReference);
    gridReference->setItemDelegateForColumn(mdlReference->ColumnOfField(fldTYPE), pickType);
    gridReference->setItemDelegateForColumn(mdlReference->ColumnOfField(fldCOMPAT), pickCompat);
    // The rows are shown and browsed; editing them arrives with the row events
    // that carry an edit into the model, so that no edit is silently lost.
    // A cell is edited by F2, a double click or a click on the current cell;
    // typing elsewhere finds a row by its name. The add commands open the
    // Attribute cell's editor themselves.
    gridReference->setEditTriggers(QAbstractItemView::DoubleClicked |
                                   QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::SelectedClicked);
    gridReference->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gridReference, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        popupGrid->popup(gridReference->viewport()->mapToGlobal(at));
    });
    connect(gridReference, &TGroupedView::NodeChanged, this, &TfrmEditRef::OnNodeChanged);
    // A double click on a Type cell opens the type editor rather than the cell.
    gridReference->viewport()->installEventFilter(this);
    connect(gridReference, &QAbstractItemView::doubleClicked, this, [this] {
        if (typeCellDoubleClick_)
            QMetaObject::invokeMethod(
                this, [this] { EditRowType(); }, Qt::QueuedConnection);
    });

    TPaneContext pane{*context_.Globals.HTMLRef, context_.Messages, StructuralTags,
                      [this] { FillGrid(); }, [this] { return CurrentPaneRow(); }};
    pane.Changed = [this](const TModelChange& change) {
        // The rebuild that follows a rename finds the entry by its new name.
        if (change.What == TModelChange::TWhat::Entry && change.OldName != change.NewName)
            renamed_ = change;
        ProblemsChanged(change);
    };
    pane.Steps = history_;
    pnlProperties = new TPropertyPane(pane, splitMain);
    pnlProperties->setVisible(false);
    connect(pnlProperties, &TPropertyPane::Touched, this, [this] { Run([this] { TouchRow(); }); });
    edits_->Changed = [this](const TModelChange& change) { ProblemsChanged(change); };
    edits_->Steps = history_;
    // A row stored has been put in its sorted place by now, perhaps out of
    // sight: it is brought into view.
    connect(mdlReference, &TGroupedModel::RowSetStateChanged, this, [this] {
        const QModelIndex current = gridReference->currentIndex();
        if (dsetHTMLRef->State() == TRowSetState::Browse && current.isValid() && !refreshingRows_)
            gridReference->scrollTo(current);
    });
    // The pages that are written when their row is stored.
    edits_->ApplyPages = [this] {
        return pnlProperties->ApplyPosted(
            PaneRowOf(*dsetHTMLRef, dsetHTMLRef->CurrentIndex(), false));
    };
    // The row taken back is the current one (an edit) or gone (an insert).
    edits_->Cancelled = [this] {
        const TRowSet& rs = *dsetHTMLRef;
        pnlProperties->DropCancelled(
            [&rs](TRowKey key) { return key == rs.CurrentKey() || rs.IndexOfKey(key) < 0; });
    };
    splitMain->setStretchFactor(0, 3);
    splitMain->setStretchFactor(1, 1);
    setCentralWidget(splitMain);
}

bool TfrmEditRef::CellReadOnly(int row, int field) const {
    if (field == fldTYPE && typeCellDoubleClick_)
        return true;
    return TReferenceEdits::CellLocked(*dsetHTMLRef, row, field);
}

void TfrmEditRef::FillTypePickList() {
    // Gathered when a Type cell is first edited: most sessions never edit
    // one, and sorting the names of a large types file is felt at start.
    // Every change of the types calls this again, so the names gathered
    // later are still those of now.
    pickType->SetItemsLater([this] {
        TStringList names;
        if (context_.Globals.HTMLTypes != nullptr)
            GetTypeNames(*context_.Globals.HTMLTypes, names);
        names.Sort();
        return names.ToVector();
    });
}

const TStringList* TfrmEditRef::StructuralTagsOf(int kind) const {
    return kind >= 0 && kind < StructuralKindCount ? StructuralTags[kind].get() : nullptr;
}

void TfrmEditRef::BuildStructuralTags() {
    ::BuildStructuralTags(context_.Globals.HTMLSyntax.get(), StructuralTags);
}

void TfrmEditRef::FillGrid() {
    ++fillCount_;
    TRowSet& rs = *dsetHTMLRef;
    saved_ = PlaceOfRow(rs, rs.CurrentIndex());
    // On a tag's row the user stays on it, not on its first attribute.
    const bool tagRow = mdlReference->Level(gridReference->currentIndex()) == 1;
    // A rename applied from the pane: the entry is found under its new name.
    if (renamed_ && renamed_->Kind == saved_.Kind && renamed_->OldName == saved_.Tag)
        saved_.Tag = renamed_->NewName;
    renamed_.reset();
    {
        // Without these, deleting and appending rows leaves the model alone.
        // The after-cancel and calculation steps stay. Leaving the
        // row comes back last, once the grid shows the new rows.
        TDetachedEvents scrolling(rs, {&TRowSet::BeforeScroll});
        gridReference->setUpdatesEnabled(false);
        std::exception_ptr failure;
        try {
            TDisabledControls disabled(rs);
            TDetachedEvents detached(rs, {&TRowSet::OnNewRecord, &TRowSet::AfterPost,
                                          &TRowSet::AfterInsert, &TRowSet::BeforeEdit,
                                          &TRowSet::BeforeDelete, &TRowSet::BeforePost});
            rs.Clear();
            if (const THTMLReference* ref = context_.Globals.HTMLRef.get())
                AppendReferenceRows(*ref, rs);
            SelectSavedRow();
        } catch (...) {
            failure = std::current_exception();
        }
        gridReference->setUpdatesEnabled(true);
        if (failure)
            std::rethrow_exception(failure);
    }
    find_->RowsRefilled();
    // On a tag's row, the user is on its row again, or on its neighbour's.
    if (tagRow && rs.CurrentIndex() >= 0) {
        const QModelIndex tag = mdlReference->IndexOfKey(rs.CurrentKey()).parent();
        if (tag.isValid() && mdlReference->Level(tag) == 1)
            gridReference->setCurrentIndex(tag);
    }
    // Scrolling needs the grid's final size, which a window not yet shown lacks.
    if (isVisible())
        ShowCurrentRow();
    else
        showCurrentPending_ = true;
    gridReferenceChangeNode(gridReference->currentIndex());
}

// The row selected before the fill, or where it was (RowAfterRebuild).
void TfrmEditRef::SelectSavedRow() {
    TRowSet& rs = *dsetHTMLRef;
    const int target = RowAfterRebuild(rs, saved_);
    if (target >= 0)
        rs.MoveTo(target);
}

// The focused row under its tag row, and its section row too when that
// stands right above, so that the row is seen where it belongs.
void TfrmEditRef::ShowCurrentRow() {
    const QModelIndex current = gridReference->currentIndex();
    QModelIndex top = current.parent();
    while (top.isValid() && top.row() == 0 && top.parent().isValid())
        top = top.parent();
    if (top.isValid())
        gridReference->scrollTo(top, QAbstractItemView::PositionAtTop);
    if (current.isValid())
        gridReference->scrollTo(current);
}

void TfrmEditRef::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    barLayoutSaved_ = false;  // shown again: the bars may change before the next close
    if (showCurrentPending_) {
        showCurrentPending_ = false;
        ShowCurrentRow();
    }
}

void TfrmEditRef::OnNodeChanged(const QModelIndex& node) {
    if (refreshingRows_)
        return;
    if (handledNode_.isValid() && node.siblingAtColumn(0) == handledNode_)
        return;
    gridReferenceChangeNode(node);
}

void TfrmEditRef::gridReferenceChangeNode(const QModelIndex& node) {
    handledNode_ = node.isValid() ? node.siblingAtColumn(0) : QModelIndex();
    gridReference->CommitEdit();
    pnlProperties->HideMultipleTags();

    const int level = mdlReference->Level(node);
    const bool sectionRow = level == 0;
    const bool tagRow = level == 1;
    const bool attributeRow = level == mdlReference->GroupLevels();
    const int row = mdlReference->FirstRowOf(node);
    std::string tag;
    std::string attribute;
    int kind = -1;
    if (row >= 0) {
        const TRowSet& rs = *dsetHTMLRef;
        tag = rs.Value(row, fldTAG).AsString();
        attribute = rs.Value(row, fldATTR).AsString();
        const TFieldValue& kindValue = rs.Value(row, fldTAGTYPE);
        kind = kindValue.IsNull() ? -1 : kindValue.AsInteger();
    }

    EnableRowCommands(node);

    // The tag and operator pages are written when their row is left; a
    // refusal (Cancel in a rename question) ends the change of selection
    // here, and a rename has rebuilt the rows and handled the selection.
    const unsigned fills = fillCount_;
    bool applied = false;
    Run([&] { applied = pnlProperties->ApplyLeaving(CurrentPaneRow()); });
    if (!applied || fills != fillCount_)
        return;

    const bool styleRow = attributeRow && kind == ttCSS && tag == Texts::PropertiesTag;
    const bool paneKind = kind == ttHTML || kind == ttWML || kind == ttXML || kind == ttJS ||
                          kind == ttASPLang || kind == ttPHP;
    const bool paneVisible = actnShowProperties->isChecked() && row >= 0 && !sectionRow &&
                             (paneKind || styleRow) && !Collation::SameText(tag, DoctypeTag) &&
                             !Collation::SameText(tag, XmlDeclTag);
    pnlProperties->setVisible(paneVisible);

    // The names a row had when its editing began stay until it is stored or
    // taken back: its fields now hold what was typed, and a rename from those
    // would miss the entry, or take another's of that name.
    if (dsetHTMLRef->State() == TRowSetState::Browse || row != dsetHTMLRef->CurrentIndex()) {
        edits_->CurrentTag = tag;
        edits_->CurrentAttr = attribute;
    }

    if (!paneVisible)
        return;
    TPaneRow paneRow = PaneRowOf(*dsetHTMLRef, row, tagRow);
    if (const auto page = TPropertyPane::PageFor(paneRow, styleRow))
        Run([&] { pnlProperties->ShowPage(*page, paneRow); });
}

TPaneRow TfrmEditRef::CurrentPaneRow() const {
    const QModelIndex node = gridReference->currentIndex();
    const bool tagRow = mdlReference->Level(node) == 1;
    return PaneRowOf(*dsetHTMLRef, dsetHTMLRef->CurrentIndex(), tagRow);
}

void TfrmEditRef::TouchRow() {
    TRowSet& rs = *dsetHTMLRef;
    if (rs.CurrentIndex() < 0)
        return;
    if (rs.State() == TRowSetState::Browse)
        rs.Edit();
    // A change that leaves the text as it was: the row now has something to
    // store, whatever the row set makes of equal values.
    const std::string attr = rs.AsString("ATTR");
    rs.SetValue(fldATTR, attr + " ");
    rs.SetValue(fldATTR, attr);
}

// ---- Commands ----------------------------------------------------------------------

void TfrmEditRef::ConnectCommands() {
    for (int k = 0; k < MenuKindCount; ++k) {
        const TTagType kind = MenuKinds[k];
        connect(actnOpen[k], &QAction::triggered, this, [this, kind] { OpenKind(kind); });
        connect(actnSave[k], &QAction::triggered, this, [this, kind] {
            RunSave([&] {
                TFileCommands commands = FileCommands();
                if (PostRow())
                    SaveKind(commands, kind);
                history_->Saved();
            });
        });
        connect(actnSaveAs[k], &QAction::triggered, this, [this, kind] {
            RunSave([&] {
                TFileCommands commands = FileCommands();
                SaveKindAs(commands, kind, [this] { return PostRow(); });
                history_->Saved();
            });
        });
    }
    connect(actnSaveAll, &QAction::triggered, this, [this] {
        RunSave([&] {
            TFileCommands commands = FileCommands();
            if (PostRow())
                SaveAll(commands);
            history_->Saved();
        });
    });
    connect(actnRevert, &QAction::triggered, this, [this] {
        Run([&] {
            TFileCommands commands = FileCommands();
            bool terminate = false;
            if (!RevertAll(commands, terminate))
                return;
            if (terminate) {
                terminated_ = true;
                close();
                return;
            }
            TBusyCursor busy;
            Refill();
        });
    });
    connect(actnAddHTMLTag, &QAction::triggered, this, [this] { AddEntry(ttHTML); });
    connect(actnAddCSSRule, &QAction::triggered, this, [this] { AddEntry(ttCSS); });
    connect(actnAddSSICommand, &QAction::triggered, this, [this] { AddEntry(ttSSI); });
    connect(actnAddXMLElement, &QAction::triggered, this, [this] { AddEntry(ttXML); });
    connect(actnAddWMLTag, &QAction::triggered, this, [this] { AddEntry(ttWML); });
    connect(actnAddScript, &QAction::triggered, this, [this] { AddEntry(ttJS); });
    connect(actnAddAttribute, &QAction::triggered, this, [this] { AddAttribute(); });
    connect(actnDelete, &QAction::triggered, this, [this] { DeleteEntry(); });
    connect(actnCopy, &QAction::triggered, this, [this] { CopyRows(); });
    connect(actnSetType, &QAction::triggered, this, [this] { SetSelectedRows(fldTYPE); });
    connect(actnSetCompat, &QAction::triggered, this, [this] { SetSelectedRows(fldCOMPAT); });
    connect(actnCopyAttributes, &QAction::triggered, this, [this] { CopyAttributesFrom(); });
    connect(actnHelpContents, &QAction::triggered, this,
            [this] { context_.Windows.Help(HelpContext::MainContents); });
    connect(actnWhatsThis, &QAction::triggered, this, [this] { context_.Windows.WhatsThis(); });
}

void TfrmEditRef::Run(const std::function<void()>& command) {
    try {
        command();
    } catch (const EAbort&) {
        // A refusal, already explained where it happened.
    } catch (const std::exception& e) {
        context_.Messages.Show(Texts::CaptionError, e.what(), TMsgIcon::Error, TMsgButtons::OK);
    }
    // Whatever the command changed or saved shows in the marks.
    if (unsaved_ != nullptr)
        unsaved_->Update();
}

void TfrmEditRef::RunSave(const std::function<void()>& save) {
    // A row stored by the save is among what it is to write.
    std::vector<TRefFile> before;
    bool posted = false;
    Run([&] {
        if (!PostRow())
            return;
        posted = true;
        before = unsaved_->Unsaved();
        save();
    });
    if (posted)
        unsaved_->ReportSave(before);
}

TFileCommands TfrmEditRef::FileCommands() {
    return {context_.Globals, context_.Settings, context_.Messages, context_.Dialogs,
            context_.FileSystem};
}

bool TfrmEditRef::PostRow() {
    if (!gridReference->CommitEdit())
        return false;
    TRowSet& rs = *dsetHTMLRef;
    if (rs.State() == TRowSetState::Browse)
        return true;
    try {
        rs.Post();
    } catch (const EAbort&) {
        return false;
    }
    return rs.State() == TRowSetState::Browse;
}

void TfrmEditRef::Refill() {
    // The pages showed the model that was replaced: their pending changes
    // are not written into the new one, and no step of the history may
    // write an older image over it.
    pnlProperties->DiscardChanges();
    history_->Clear();
    BuildStructuralTags();
    FillTypePickList();
    FillGrid();
    FindAllProblems();
}

bool TfrmEditRef::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Mouse events only, so that nothing here runs while the grid is taken down.
    if ((type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonPress ||
         type == QEvent::MouseButtonRelease) &&
        watched == gridReference->viewport()) {
        typeCellDoubleClick_ = false;
        if (type == QEvent::MouseButtonDblClick) {
            const QModelIndex at =
                gridReference->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            typeCellDoubleClick_ = at.isValid() && !mdlReference->IsGroup(at) &&
                                   mdlReference->FieldOfColumn(at.column()) == fldTYPE;
        }
    }
    // A step chosen in the history view comes after the row and the pages
    // are stored, as with "&Undo"; a refusal keeps the view where it was.
    if ((type == QEvent::MouseButtonPress || type == QEvent::KeyPress) && dockUndoHistory &&
        (watched == dockUndoHistory->widget() ||
         watched == static_cast<QUndoView*>(dockUndoHistory->widget())->viewport())) {
        bool stored = false;
        Run([&] { stored = StorePending(); });
        if (!stored)
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

TTypesContext TfrmEditRef::TypesContext() {
    return {context_.Globals, context_.Settings, context_.Messages,
            context_.Windows, history_,          context_.FileSystem};
}

void TfrmEditRef::NewType() {
    Run([this] {
        if (!PostRow())
            return;
        TTypesContext types = TypesContext();
        std::string name;
        if (context_.Windows.NewType(types, name))
            FindAllProblems();
        FillTypePickList();
    });
}

void TfrmEditRef::EditRowType() {
    Run([this] {
        if (!PostRow())
            return;
        const TRowSet& rs = *dsetHTMLRef;
        const QModelIndex node = gridReference->currentIndex();
        if (!node.isValid() || mdlReference->IsGroup(node) || rs.CurrentIndex() < 0)
            return;
        TType* type = edits_->RowType(rs.CurrentIndex());
        // A name that no type bears any more has nothing to edit.
        if (type == nullptr)
            return;
        TTypesContext types = TypesContext();
        if (context_.Windows.EditType(types, *type)) {
            // The rebuilt type is another object under the same name.
            FillTypePickList();
            FindAllProblems();
        }
    });
}

void TfrmEditRef::ShowTypes(const std::string& selected) {
    Run([&] {
        if (!PostRow())
            return;
        TTypesContext types = TypesContext();
        context_.Windows.ShowTypes(types, selected);
        FillTypePickList();
        // A type renamed or deleted in the list is shown under its new name.
        FillGrid();
        FindAllProblems();
    });
}

void TfrmEditRef::OpenCompatibility(const std::string& selectedKey) {
    Run([&] {
        // The row being edited goes into the model before the editor shows it.
        if (!PostRow())
            return;
        TCompatContext compat{*context_.Globals.HTMLRef, context_.Settings, context_.Messages,
                              context_.Dialogs, context_.FileSystem};
        compat.Selected = selectedKey;
        compat.Windows = &context_.Windows;
        compat.Steps = history_;
        const bool changed = context_.Windows.Compatibility(compat);
        if (changed) {
            FillGrid();
            FindAllProblems();
        }
    });
}

void TfrmEditRef::ImportData() {
    Run([this] {
        if (!PostRow() || !pnlProperties->ApplyLeaving(CurrentPaneRow()))
            return;
        TFileDialogRequest request;
        request.title = Texts::ImportOpenTitle;
        request.filter = Texts::ImportFilter;
        std::string path;
        if (!context_.Dialogs.OpenFile(request, path))
            return;
        TImportContext import{
            context_.Globals, context_.Messages, context_.Dialogs, {path}, history_};
        if (context_.Windows.Import(import)) {
            // One step of the history; the rows and the pages show what it added.
            pnlProperties->DiscardChanges();
            BuildStructuralTags();
            FillTypePickList();
            FillGrid();
            FindAllProblems();
        }
    });
}

void TfrmEditRef::OpenKind(TTagType menuKind) {
    Run([&] {
        // The pages' pending changes go into the model before it may be
        // reloaded under them.
        if (!PostRow() || !pnlProperties->ApplyLeaving(CurrentPaneRow()))
            return;
        TFileCommands commands = FileCommands();
        const auto file = ChooseReferenceFile(commands, menuKind);
        if (!file)
            return;
        const bool busy = menuKind == ttHTML || menuKind == ttCSS || menuKind == ttASP ||
                          menuKind == ttSSI || menuKind == ttXML;
        TBusyCursor cursor(busy);
        OpenReferenceFile(commands, *file);
        // Whatever the file was, the rows show the model as it is now.
        Refill();
    });
}

void TfrmEditRef::AddEntry(TTagType kind) {
    Run([&] {
        if (!PostRow())
            return;
        TNewEntry entry{.Kind = kind};
        struct TAsk {
            TTagType kind;
            const char* prompt;
            const char* caption;
        };
        static constexpr TAsk Asks[] = {
            {ttCSS, Texts::AddCSSRulePrompt, Texts::AddCSSRuleCaption},
            {ttSSI, Texts::AddSSICommandPrompt, Texts::AddSSICommandCaption},
            {ttXML, Texts::AddXMLElementPrompt, Texts::AddXMLElementCaption},
            {ttWML, Texts::AddWMLTagPrompt, Texts::AddWMLTagCaption},
        };
        // A name that cannot be added keeps its dialog open, with what was typed.
        auto canAddName = [&](const std::string& name) {
            TNewEntry asked = entry;
            asked.Name = name;
            return edits_->CanAdd(asked);
        };
        auto operatorEntry = [](const EntryDialogs::TNewOperator& op) {
            return TNewEntry{.Kind = op.Kind == ttASPLang ? ttASPLang
                                     : op.Kind == ttJS    ? ttJS
                                                          : ttPHP,
                             .Name = op.Name,
                             .Folder = op.Folder,
                             .Description = op.Description,
                             .Template = op.Template};
        };
        if (kind == ttHTML) {
            if (!context_.Windows.AddTag(entry.Name, entry.EndTagCode, canAddName))
                return;
        } else if (kind == ttJS) {
            // The language of the current row is offered first.
            EntryDialogs::TNewOperator op;
            op.Name = Texts::NewOperatorName;
            const int current = dsetHTMLRef->CurrentIndex() >= 0 && !dsetHTMLRef->IsNull("TAGTYPE")
                                    ? dsetHTMLRef->AsInteger("TAGTYPE")
                                    : -1;
            if (current == ttASP)
                op.Kind = ttASPLang;
            else if (current == ttJS || current == ttPHP)
                op.Kind = static_cast<TTagType>(current);
            if (!context_.Windows.AddOperator(*context_.Globals.HTMLRef, op,
                                              [&](const EntryDialogs::TNewOperator& typed) {
                                                  return edits_->CanAdd(operatorEntry(typed));
                                              }))
                return;
            entry = operatorEntry(op);
        } else {
            for (const TAsk& ask : Asks)
                if (ask.kind == kind &&
                    !context_.Windows.InputLine(ask.prompt, ask.caption, entry.Name, canAddName))
                    return;
        }
        if (edits_->AddEntry(entry))
            FocusAttributeCell();
    });
}

void TfrmEditRef::AddAttribute() {
    Run([&] {
        if (!PostRow() || !edits_->InsertAttributeRow())
            return;
        // An XML attribute is mandatory unless the user says otherwise on
        // the page before the row is stored.
        if (dsetHTMLRef->AsInteger("TAGTYPE") == ttXML)
            pnlProperties->AttributePage()->CheckMandatory(
                PaneRowOf(*dsetHTMLRef, dsetHTMLRef->CurrentIndex(), false));
        FocusAttributeCell();
    });
}

void TfrmEditRef::FocusAttributeCell() {
    gridReference->SelectKey(dsetHTMLRef->CurrentKey());
    const QModelIndex cell =
        mdlReference->IndexOfKey(dsetHTMLRef->CurrentKey(), mdlReference->ColumnOfField(fldATTR));
    if (!cell.isValid())
        return;
    gridReference->setCurrentIndex(cell);
    gridReference->setFocus();
    static_cast<QAbstractItemView*>(gridReference)->edit(cell);
}

void TfrmEditRef::DeleteEntry() {
    if (gridReference->SelectedCount() > 1) {
        DeleteSelectedRows();
        return;
    }
    Run([&] {
        const QModelIndex node = gridReference->currentIndex();
        const int level = mdlReference->Level(node);
        const bool tagRow = level == 1;
        if (!tagRow && level != mdlReference->GroupLevels())
            return;
        if (!PostRow())
            return;
        if (context_.Messages.Show(Texts::CaptionConfirm, edits_->DeleteQuestion(tagRow),
                                   TMsgIcon::Question, TMsgButtons::YesNo) == TMsgAnswer::No)
            return;
        if (tagRow) {
            // Applied later, a page loaded for the tag would bring it back.
            pnlProperties->DropEntry(dsetHTMLRef->AsInteger("TAGTYPE"),
                                     dsetHTMLRef->AsString("TAG"));
            edits_->DeleteTag();
            FillGrid();
        } else {
            edits_->DeleteAttributeRow();
        }
    });
}

// ---- Copying rows ---------------------------------------------------------------------

void TfrmEditRef::CopyRows() {
    const QModelIndex node = gridReference->currentIndex().siblingAtColumn(0);
    if (!node.isValid())
        return;
    // Every row selected once, in grid order; a group row stands for the
    // rows shown under it. The current row, when the user took it out of
    // the selection, is copied alone.
    std::vector<int> rows = gridReference->SelectedRows(true);
    if (rows.empty() && !mdlReference->IsGroup(node))
        rows.push_back(mdlReference->FirstRowOf(node));
    QApplication::clipboard()->setText(ToQString(RowsAsTabText(*dsetHTMLRef, rows)));
}

// ---- Many rows at once ---------------------------------------------------------------

void TfrmEditRef::EnableRowCommands(const QModelIndex& node) {
    const int level = mdlReference->Level(node);
    const bool tagRow = level == 1;
    const bool attributeRow = level == mdlReference->GroupLevels();
    const int row = mdlReference->FirstRowOf(node);
    const TRowSet& rs = *dsetHTMLRef;
    const std::string tag = row >= 0 ? rs.Value(row, fldTAG).AsString() : std::string();
    const bool many = gridReference->SelectedCount() > 1;
    actnDelete->setEnabled(many || attributeRow || (tagRow && TReferenceEdits::TagDeletable(tag)));
    actnSetType->setEnabled(many || attributeRow || tagRow);
    actnSetCompat->setEnabled(many || attributeRow || tagRow);
    // The style properties are no entry with attributes of its own.
    const bool styleGroup =
        row >= 0 && rs.Value(row, fldTAGTYPE).AsInteger() == ttCSS && tag == Texts::PropertiesTag;
    actnCopyAttributes->setEnabled((tagRow || attributeRow) && !styleGroup);
}

// What a command over many rows left alone, after it; the first ones are
// named, and how many more.
void TfrmEditRef::ShowRefused(const std::vector<std::string>& refused) {
    if (refused.empty())
        return;
    constexpr std::size_t Named = 20;
    std::string lines;
    for (std::size_t i = 0; i < refused.size() && i < Named; ++i)
        lines += (i > 0 ? "\r" : "") + refused[i];
    if (refused.size() > Named)
        lines += "\r" + Format(Texts::BulkRefusedMore, {std::to_string(refused.size() - Named)});
    context_.Messages.Show(Texts::BulkRefusedCaption, Format(Texts::BulkRefused, {lines}),
                           TMsgIcon::Information, TMsgButtons::OK);
}

void TfrmEditRef::SetSelectedRows(int field) {
    Run([&] {
        if (!StorePending())
            return;
        TRowSet& rs = *dsetHTMLRef;
        const std::vector<int> rows = gridReference->SelectedRows(true);
        if (rows.empty() || rs.CurrentIndex() < 0)
            return;
        // Offered as the row's own cell offers them, the current row's value first.
        TItemChoice choice;
        choice.HelpContext =
            field == fldTYPE ? HelpContext::SetRowsType : HelpContext::SetRowsCompat;
        const std::string count = std::to_string(rows.size());
        const TFieldValue& current = rs.Value(rs.CurrentIndex(), field);
        if (field == fldTYPE) {
            choice.Caption = Texts::SetTypeCaption;
            choice.Prompt = Format(Texts::SetTypePrompt, {count});
            for (const QString& name : pickType->Items()) {
                std::string text;
                FromQString(name, text);
                if (text == current.Text())
                    choice.Chosen = static_cast<int>(choice.Items.size());
                choice.Items.push_back(text);
            }
        } else {
            choice.Caption = Texts::SetCompatCaption;
            choice.Prompt = Format(Texts::SetCompatPrompt, {count});
            for (int value : TCompatDelegate::Values()) {
                std::string text;
                FromQString(CompatDescription(value), text);
                if (current.IsInteger() && current.AsInteger() == value)
                    choice.Chosen = static_cast<int>(choice.Items.size());
                choice.Items.push_back(text);
                choice.CompatValues.push_back(value);
            }
        }
        int chosen = choice.Chosen;
        if (!context_.Windows.ChooseItem(choice, chosen))
            return;
        const TFieldValue value = field == fldTYPE ? TFieldValue(choice.Items.at(chosen))
                                                   : TFieldValue(choice.CompatValues.at(chosen));
        std::vector<TRowKey> keys;
        keys.reserve(rows.size());
        for (int row : rows)
            keys.push_back(rs.KeyAt(row));
        TBulkResult result;
        {
            TBusyCursor busy;
            const TRowKey shown = rs.CurrentKey();
            // The rows are stored one by one as their cells would be, while
            // the grid stays on the user's row and selection.
            gridReference->Hold(true);
            refreshingRows_ = true;
            std::exception_ptr failure;
            try {
                result = edits_->SetRowsField(keys, field, value);
            } catch (...) {
                failure = std::current_exception();
                if (rs.State() != TRowSetState::Browse)
                    rs.Cancel();
            }
            rs.LocateKey(shown);
            refreshingRows_ = false;
            gridReference->Hold(false);
            if (failure)
                std::rethrow_exception(failure);
        }
        // The pane shows the current row as it is now.
        gridReferenceChangeNode(gridReference->currentIndex());
        statusBar()->showMessage(
            ToQString(Format(Texts::BulkChanged, {std::to_string(result.Changed)})));
        ShowRefused(result.Refused);
    });
}

void TfrmEditRef::DeleteSelectedRows() {
    Run([&] {
        if (!StorePending())
            return;
        const TRowSet& rs = *dsetHTMLRef;
        std::vector<TRowKey> tags, attributes;
        for (const QModelIndex& group : gridReference->SelectedGroups(1)) {
            const int row = mdlReference->FirstRowOf(group);
            if (row >= 0)
                tags.push_back(rs.KeyAt(row));
        }
        for (int row : gridReference->SelectedRows(false))
            attributes.push_back(rs.KeyAt(row));
        const TBulkResult result = edits_->DeleteRows(tags, attributes, [&](int count) {
            std::string question = Format(Texts::DeleteRowsQuestion, {std::to_string(count)});
            if (!tags.empty())
                question += Texts::DeleteRowsWithTags;
            if (context_.Messages.Show(Texts::CaptionConfirm, question, TMsgIcon::Question,
                                       TMsgButtons::YesNo) != TMsgAnswer::Yes)
                return false;
            // Applied later, a page loaded for a tag would bring it back.
            for (TRowKey key : tags) {
                const int row = rs.IndexOfKey(key);
                pnlProperties->DropEntry(rs.Value(row, fldTAGTYPE).AsInteger(),
                                         rs.Value(row, fldTAG).AsString());
            }
            return true;
        });
        if (result.Changed > 0) {
            FillGrid();
            statusBar()->showMessage(
                ToQString(Format(Texts::BulkDeleted, {std::to_string(result.Changed)})));
        }
        ShowRefused(result.Refused);
    });
}

void TfrmEditRef::CopyAttributesFrom() {
    Run([&] {
        if (!StorePending())
            return;
        const TRowSet& rs = *dsetHTMLRef;
        const int level = mdlReference->Level(gridReference->currentIndex());
        if (rs.CurrentIndex() < 0 || level < 1 || rs.IsNull("TAGTYPE"))
            return;
        const auto kind = static_cast<TTagType>(rs.AsInteger("TAGTYPE"));
        const std::string target = rs.AsString("TAG");
        if (kind == ttCSS && target == Texts::PropertiesTag)
            return;
        const THTMLReference& ref = *context_.Globals.HTMLRef;
        TStringList names;
        ref.GetTags(names, kind);
        names.Sort();
        TItemChoice choice;
        choice.Caption = Texts::CopyAttributesCaption;
        choice.Prompt = Format(Texts::CopyAttributesPrompt, {target});
        choice.HelpContext = HelpContext::CopyAttributes;
        for (const std::string& name : names.ToVector())
            if (name != target)
                choice.Items.push_back(name);
        int chosen = -1;
        if (!context_.Windows.ChooseItem(choice, chosen))
            return;
        const std::string source = choice.Items.at(chosen);
        const TBulkResult result = edits_->CopyAttributes(kind, source, target);
        if (result.Changed > 0)
            FillGrid();
        statusBar()->showMessage(ToQString(
            Format(Texts::CopyAttributesDone, {std::to_string(result.Changed), source, target})));
        ShowRefused(result.Refused);
    });
}

// ---- Finding rows: the find bar --------------------------------------------------------

void TfrmEditRef::CreateFindCommands() {
    namespace H = HelpContext;
    actnFind = MakeCommand(this, "actnFind", Texts::MenuFind, H::Find, QKeySequence("Ctrl+F"));
    actnFindNext =
        MakeCommand(this, "actnFindNext", Texts::MenuFindNext, H::Find, QKeySequence(Qt::Key_F3));
    actnFindPrevious = MakeCommand(this, "actnFindPrevious", Texts::MenuFindPrevious, H::Find,
                                   QKeySequence(Qt::SHIFT | Qt::Key_F3));
    connect(actnFind, &QAction::triggered, this, [this] { find_->Show(); });
    connect(actnFindNext, &QAction::triggered, this, [this] { find_->Step(1); });
    connect(actnFindPrevious, &QAction::triggered, this, [this] { find_->Step(-1); });
}

// The bar goes above the grid and the pane; the status bar counts the rows
// found.
void TfrmEditRef::CreateFindBar() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlCentral"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    barFind = new TFindBar(central);
    barFind->hide();
    layout->addWidget(barFind);
    layout->addWidget(takeCentralWidget(), 1);
    setCentralWidget(central);
    QWidget::setTabOrder(barFind->LastControl(), gridReference);

    // Permanent, so that a save's report beside it leaves the count shown.
    auto* count = new QLabel(statusBar());
    count->setObjectName(QStringLiteral("lblFindCount"));
    statusBar()->addPermanentWidget(count);

    TGridFind::THooks hooks{
        .Run = [this](const std::function<void()>& step) { Run(step); },
        .ShowCurrentRow = [this] { ShowCurrentRow(); },
        // The pane must not go on showing a row that is not there.
        .CurrentLost = [this] { gridReferenceChangeNode({}); },
    };
    find_ = new TGridFind(*barFind, *dsetHTMLRef, *mdlReference, *gridReference, count,
                          std::move(hooks), this);
}

bool TfrmEditRef::SelectRow(TTagType kind, const std::string& tag, const std::string& attr) {
    const TRowSet& rs = *dsetHTMLRef;
    auto find = [&](bool shownOnly) {
        return rs.FindRow([&](int r) {
            const TFieldValue& k = rs.Value(r, fldTAGTYPE);
            return k.IsInteger() && k.AsInteger() == static_cast<int>(kind) &&
                   rs.Value(r, fldTAG).Text() == tag &&
                   (attr.empty() || rs.Value(r, fldATTR).Text() == attr) &&
                   (!shownOnly || mdlReference->IsShown(r));
        });
    };
    // The rows of the tag's group first, found without a walk over all
    // rows; a row the find bar hides has no group.
    int row = -1;
    for (int r : mdlReference->RowsOfGroups({TFieldValue(KindNames(kind)), TFieldValue(tag)})) {
        const TFieldValue& k = rs.Value(r, fldTAGTYPE);
        if (k.IsInteger() && k.AsInteger() == static_cast<int>(kind) &&
            rs.Value(r, fldTAG).Text() == tag &&
            (attr.empty() || rs.Value(r, fldATTR).Text() == attr)) {
            row = r;
            break;
        }
    }
    // A tag row is there as long as any of its rows is shown.
    if (row < 0 && attr.empty())
        row = find(true);
    if (row < 0)
        row = find(false);
    if (row < 0)
        return false;
    const TRowKey key = rs.KeyAt(row);
    if (!mdlReference->IsShown(row))
        find_->ShowAll();
    if (!attr.empty())
        return gridReference->SelectKey(key);
    const QModelIndex tagRow = mdlReference->IndexOfKey(key).parent();
    if (!tagRow.isValid())
        return false;
    gridReference->setCurrentIndex(tagRow);
    gridReference->scrollTo(tagRow);
    return gridReference->currentIndex().siblingAtColumn(0) == tagRow;
}

// ---- The problems panel ----------------------------------------------------------

void TfrmEditRef::CreateProblemsPanel() {
    actnShowProblems = MakeCommand(this, "actnShowProblems", Texts::MenuShowProblems,
                                   HelpContext::ShowProblems, QKeySequence("Ctrl+Shift+P"));
    actnShowProblems->setCheckable(true);

    dockProblems = new TProblemsPanel(context_.Settings, this);
    dockProblems->setProperty("helpContext", HelpContext::ProblemsList);
    dockProblems->List().setProperty("helpContext", HelpContext::ProblemsList);
    // Below the grid and hidden until asked for; the saved layout may say
    // otherwise.
    addDockWidget(Qt::BottomDockWidgetArea, dockProblems);
    dockProblems->hide();

    connect(actnShowProblems, &QAction::toggled, this, [this](bool shown) { ShowProblems(shown); });
    // Shown by the user: the keyboard goes on in the list.
    connect(actnShowProblems, &QAction::triggered, this, [this](bool shown) {
        if (shown)
            dockProblems->List().setFocus();
    });
    // Closed by its own title bar button. Hiding the window hides the panel
    // too, which the option does not follow.
    connect(dockProblems->toggleViewAction(), &QAction::toggled, this, [this](bool shown) {
        if (isVisible())
            actnShowProblems->setChecked(shown);
    });
    // After the view has finished with the double click or the key.
    connect(dockProblems, &TProblemsPanel::Activated, this, [this](const TProblem& problem) {
        QMetaObject::invokeMethod(
            this, [this, problem] { GoToProblem(problem); }, Qt::QueuedConnection);
    });
}

void TfrmEditRef::ShowProblems(bool shown) {
    // The keyboard goes back to the grid rather than to whatever is next.
    const bool listFocused = dockProblems->isAncestorOf(QApplication::focusWidget());
    if (dockProblems->isHidden() == shown)
        dockProblems->setVisible(shown);
    if (shown) {
        FindAllProblems();
        return;
    }
    dockProblems->Drop();
    if (listFocused)
        gridReference->setFocus();
}

void TfrmEditRef::FindAllProblems() {
    const THTMLReference* ref = context_.Globals.HTMLRef.get();
    if (!actnShowProblems->isChecked() || !problemsLoaded_ || ref == nullptr)
        return;
    Run([&] { dockProblems->FindAll(*ref); });
}

// Every stored change comes here, so the marks follow it too.
void TfrmEditRef::ProblemsChanged(const TModelChange& change) {
    Run([&] { dockProblems->Changed(change); });
}

void TfrmEditRef::GoToRow(TTagType kind, const std::string& tag, const std::string& attr) {
    Run([&] {
        if (PostRow() && SelectRow(kind, tag, attr)) {
            ShowCurrentRow();
            gridReference->setFocus();
        }
    });
}

void TfrmEditRef::GoToProblem(const TProblem& problem) {
    switch (problem.Target) {
    case TProblemTarget::Row:
        GoToRow(problem.RowKind, problem.Tag, problem.Attr);
        break;
    case TProblemTarget::Type:
        ShowTypes(problem.TypeName);
        break;
    case TProblemTarget::Compat:
        OpenCompatibility(problem.CompatKey);
        break;
    }
}

// ---- Reviewing the unsaved changes -------------------------------------------------

void TfrmEditRef::ReviewChanges() {
    TReviewPlace place;
    bool chosen = false;
    Run([&] {
        // What the row and the pages hold is part of what would be saved.
        if (!PostRow() || !pnlProperties->ApplyLeaving(CurrentPaneRow()))
            return;
        std::vector<TFileReview> reviews;
        {
            TBusyCursor busy;
            reviews = ::ReviewChanges(context_.Globals, context_.Settings);
        }
        chosen = context_.Windows.ReviewChanges(reviews, place);
    });
    if (!chosen)
        return;
    switch (place.Target) {
    case TReviewPlace::Row:
        GoToRow(place.Kind, place.Tag, place.Attr);
        break;
    case TReviewPlace::Type:
        ShowTypes(place.Name);
        break;
    case TReviewPlace::Compat:
        OpenCompatibility(place.Name);
        break;
    case TReviewPlace::None:
        break;
    }
}

// ---- The history of changes ------------------------------------------------------

void TfrmEditRef::CreateUndoCommands() {
    namespace H = HelpContext;
    history_ = new TUndoHistory(*context_.Globals.HTMLRef, this);
    history_->CurrentRow = [this] { return CurrentUndoRow(); };
    history_->Restored = [this](const TUndoRow& row, const std::vector<TUndoUnit>& units) {
        AfterUndoRedo(row, units);
    };
    actnUndo = MakeCommand(this, "actnUndo", Texts::MenuUndo, H::Undo, QKeySequence("Ctrl+Z"));
    actnRedo = MakeCommand(this, "actnRedo", Texts::MenuRedo, H::Redo, QKeySequence("Ctrl+Y"));
    actnRedo->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
    actnUndo->setIcon(CommandIcon(TIconKind::Undo));
    actnRedo->setIcon(CommandIcon(TIconKind::Redo));
    actnUndo->setEnabled(false);
    actnRedo->setEnabled(false);

    QUndoStack& stack = history_->Stack();
    // The commands name the step they would take.
    auto name = [](QAction* action, const char* plain, const char* named, const QString& step) {
        std::string text;
        action->setText(step.isEmpty() || !FromQString(step, text)
                            ? ToQString(plain)
                            : ToQString(Format(named, {text})));
    };
    connect(&stack, &QUndoStack::undoTextChanged, this, [this, name](const QString& step) {
        name(actnUndo, Texts::MenuUndo, Texts::MenuUndoStep, step);
    });
    connect(&stack, &QUndoStack::redoTextChanged, this, [this, name](const QString& step) {
        name(actnRedo, Texts::MenuRedo, Texts::MenuRedoStep, step);
    });
    connect(&stack, &QUndoStack::canUndoChanged, actnUndo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::canRedoChanged, actnRedo, &QAction::setEnabled);
    connect(actnUndo, &QAction::triggered, this, [this] { UndoRedo(true); });
    connect(actnRedo, &QAction::triggered, this, [this] { UndoRedo(false); });
}

void TfrmEditRef::CreateUndoHistory() {
    actnShowUndoHistory = MakeCommand(this, "actnShowUndoHistory", Texts::MenuShowUndoHistory,
                                      HelpContext::UndoHistory);
    actnShowUndoHistory->setCheckable(true);

    dockUndoHistory = new QDockWidget(ToQString(Texts::UndoHistoryCaption), this);
    dockUndoHistory->setObjectName(QStringLiteral("dockUndoHistory"));
    dockUndoHistory->setProperty("helpContext", HelpContext::UndoHistory);
    auto* view = new QUndoView(&history_->Stack(), dockUndoHistory);
    view->setObjectName(QStringLiteral("lviewUndoHistory"));
    view->setProperty("helpContext", HelpContext::UndoHistory);
    view->setEmptyLabel(ToQString(Texts::UndoHistoryStart));
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    dockUndoHistory->setWidget(view);
    // Beside the grid and hidden until asked for; the saved layout may say
    // otherwise.
    addDockWidget(Qt::RightDockWidgetArea, dockUndoHistory);
    dockUndoHistory->hide();

    connect(actnShowUndoHistory, &QAction::toggled, this, [this](bool shown) {
        if (dockUndoHistory->isHidden() == shown)
            dockUndoHistory->setVisible(shown);
        if (!shown && dockUndoHistory->isAncestorOf(QApplication::focusWidget()))
            gridReference->setFocus();
    });
    connect(dockUndoHistory->toggleViewAction(), &QAction::toggled, this, [this](bool shown) {
        if (isVisible())
            actnShowUndoHistory->setChecked(shown);
    });
}

bool TfrmEditRef::StorePending() {
    if (!PostRow() || !pnlProperties->ApplyLeaving(CurrentPaneRow()))
        return false;
    history_->Sync();
    return true;
}

void TfrmEditRef::UndoRedo(bool undo) {
    Run([&] {
        // What is pending becomes a step of its own first: undo then takes
        // that step back.
        if (!StorePending())
            return;
        TBusyCursor busy;
        // What the bar said was about the state being left.
        statusBar()->clearMessage();
        if (undo)
            history_->Stack().undo();
        else
            history_->Stack().redo();
    });
}

TUndoRow TfrmEditRef::CurrentUndoRow() const {
    const TRowSet& rs = *dsetHTMLRef;
    if (rs.CurrentIndex() < 0 || rs.IsNull("TAGTYPE"))
        return {};
    return {static_cast<TTagType>(rs.AsInteger("TAGTYPE")), rs.AsString("TAG"),
            rs.AsString("ATTR")};
}

void TfrmEditRef::AfterUndoRedo(const TUndoRow& row, const std::vector<TUndoUnit>& units) {
    // The pages showed the model as it was; the rules may name other
    // structural tags now.
    pnlProperties->DiscardChanges();
    const bool tagRules = std::any_of(units.begin(), units.end(), [](const TUndoUnit& u) {
        return (u.What == TUndoUnit::TWhat::Entry || u.What == TUndoUnit::TWhat::Kind) &&
               Kinds[u.Kind].rules == TRulesKind::Tags;
    });
    if (tagRules)
        BuildStructuralTags();
    // The type column offers the types there are now.
    if (std::any_of(units.begin(), units.end(),
                    [](const TUndoUnit& u) { return u.What == TUndoUnit::TWhat::Types; }))
        FillTypePickList();
    bool refreshed = false;
    try {
        refreshed = RefreshRows(units);
    } catch (...) {
        refreshingRows_ = false;
    }
    if (!refreshed)
        FillGrid();
    if (!row.Tag.empty() && !SelectRow(row.Kind, row.Tag, row.Attr))
        SelectRow(row.Kind, row.Tag, {});
    gridReferenceChangeNode(gridReference->currentIndex());
    if (!refreshed) {
        FindAllProblems();
        return;
    }
    for (const TUndoUnit& u : units)
        ProblemsChanged(u.What == TUndoUnit::TWhat::Style
                            ? TModelChange::Style(u.Name, u.Name)
                            : TModelChange::Entry(u.Kind, u.Name, u.Name));
}

bool TfrmEditRef::RefreshRows(const std::vector<TUndoUnit>& units) {
    if (mdlReference->HasRowFilter())
        return false;
    std::vector<std::pair<TTagType, std::string>> entries;
    std::vector<std::string> styles;
    auto addEntry = [&](TTagType kind, const std::string& name) {
        for (const auto& [k, n] : entries)
            if (k == kind && Collation::SameText(n, name))
                return;
        entries.emplace_back(kind, name);
    };
    for (const TUndoUnit& u : units) {
        switch (u.What) {
        case TUndoUnit::TWhat::Kind:
        case TUndoUnit::TWhat::Types:
            return false;
        case TUndoUnit::TWhat::Compat: {
            // A general key (".align") speaks for the attribute under every tag.
            const std::size_t dot = u.Name.find('.');
            if (u.Name.empty() || dot == 0)
                return false;
            addEntry(ttHTML, u.Name.substr(0, dot));
            addEntry(ttCSS, u.Name.substr(0, dot));
            break;
        }
        case TUndoUnit::TWhat::Entry:
            addEntry(u.Kind, u.Name);
            break;
        case TUndoUnit::TWhat::Style:
            styles.push_back(u.Name);
            break;
        }
    }
    TRowSet& rs = *dsetHTMLRef;
    // The rows there now, and the rows the model gives the same entries.
    std::vector<int> old;
    for (const auto& [kind, name] : entries)
        for (int row :
             mdlReference->RowsOfGroups({TFieldValue(KindNames(kind)), TFieldValue(name)}))
            old.push_back(row);
    if (!styles.empty())
        for (int row : mdlReference->RowsOfGroups(
                 {TFieldValue(KindNames(ttCSS)), TFieldValue(Texts::PropertiesTag)}))
            for (const std::string& style : styles)
                if (Collation::SameText(rs.Value(row, fldATTR).Text(), style))
                    old.push_back(row);
    std::sort(old.begin(), old.end());
    old.erase(std::unique(old.begin(), old.end()), old.end());
    const THTMLReference& ref = *context_.Globals.HTMLRef;
    TRowSet fresh;
    DefineReferenceFields(fresh);
    for (const auto& [kind, name] : entries)
        AppendEntryRows(ref, kind, name, fresh);
    for (const std::string& style : styles)
        AppendStyleRows(ref, style, fresh);

    // Rows that stay rows of their tags take the new values in place, so
    // that no other row moves; rows that come or go (an entry deleted or
    // added) change the rows after them, and so does the grid's fill.
    constexpr int Stored[] = {fldTAGTYPE, fldTAG, fldATTR, fldTYPE, fldCOMPAT};
    bool inPlace = static_cast<int>(old.size()) == fresh.RowCount();
    for (std::size_t i = 0; inPlace && i < old.size(); ++i)
        inPlace = rs.Value(old[i], fldTAG) == fresh.Value(static_cast<int>(i), fldTAG);
    // The rows follow the model here; nothing goes back into it.
    TDetachedEvents detached(rs, {&TRowSet::OnNewRecord, &TRowSet::AfterPost, &TRowSet::AfterInsert,
                                  &TRowSet::BeforeEdit, &TRowSet::BeforeDelete,
                                  &TRowSet::BeforePost, &TRowSet::BeforeScroll});
    refreshingRows_ = true;
    if (inPlace) {
        for (std::size_t i = 0; i < old.size(); ++i) {
            rs.MoveTo(old[i]);
            for (int f : Stored)
                if (!(rs.Value(old[i], f) == fresh.Value(static_cast<int>(i), f)))
                    rs.SetValue(f, fresh.Value(static_cast<int>(i), f));
            rs.Post();
        }
    } else {
        std::vector<TRowKey> keys;
        for (int row : old)
            keys.push_back(rs.KeyAt(row));
        for (TRowKey key : keys)
            if (rs.LocateKey(key))
                rs.Delete();
        for (int i = 0; i < fresh.RowCount(); ++i) {
            std::vector<std::pair<int, TFieldValue>> row;
            for (int f : Stored)
                if (!fresh.Value(i, f).IsNull())
                    row.emplace_back(f, fresh.Value(i, f));
            rs.AppendRecord(row);
        }
    }
    refreshingRows_ = false;
    return true;
}
