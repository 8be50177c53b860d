/*
 * Turns the step-by-step dialog of the base class into a tabbed window for one existing type. The
 * constructor rearranges the inherited widgets; LoadType then fills them through SetValues and
 * clears TypeChanged, so that what sets the flag later is an edit. kindPage_ and currentPage_ are
 * set together here, because the inherited handlers look at currentPage_ to decide whose rule
 * drives the forward button, which serves as Ok. Ok stores a pending grid row, and rebuilds the
 * type only when TypeChanged is set.
 */
#include "ui/types/TypeEditor.h"

#include "base/Format.h"
#include "base/HelpContexts.h"
#include "base/Texts.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "platform/qt/QtText.h"
#include "rows/UndoImage.h"
#include "shell/Globals.h"
#include "shell/Windows.h"
#include "types/PropTypeSupport.h"
#include "ui/Focus.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace TypeDefinition;

TfrmTypeEditor::TfrmTypeEditor(TTypesContext& context, QWidget* parent)
    : TfrmTypeWizard(context, parent) {
    setObjectName("frmTypeEditor");
    setWindowTitle(ToQString(Texts::EditorCaption));

    imgWizard->hide();
    btnPrevious->hide();
    btnNext->setText(ToQString(Texts::DialogOk));
    btnNext->setProperty("helpContext", HelpContext::Ok);
    btnCancel->setText(ToQString(Texts::DialogCancel));

    // The name and description above the pages, shown but not changed.
    auto shown = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        edit->setFrame(false);
        edit->setFocusPolicy(Qt::ClickFocus);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        edit->setPalette(palette);
        return edit;
    };
    editShownName = shown("editShownName");
    editShownDescription = shown("editShownDescription");
    auto* header = new QGridLayout;
    header->addWidget(new QLabel(ToQString(Texts::EditorTypeName), this), 0, 0);
    header->addWidget(editShownName, 0, 1);
    header->addWidget(new QLabel(ToQString(Texts::EditorDescription), this), 1, 0);
    header->addWidget(editShownDescription, 1, 1);
    header->setColumnStretch(1, 1);
    // The base constructor made a QVBoxLayout the window's layout, so the cast holds; index 0 puts
    // the header above the pages.
    static_cast<QVBoxLayout*>(layout())->insertLayout(0, header);

    tabDependent = new QWidget;
    tabDependent->setObjectName("tabDependent");
    lboxDependent = new QListWidget(tabDependent);
    lboxDependent->setObjectName("lboxDependent");
    lboxDependent->setSelectionMode(QAbstractItemView::NoSelection);
    lboxDependent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* dependent = new QVBoxLayout(tabDependent);
    dependent->addWidget(new QLabel(ToQString(Texts::EditorDependentLabel), tabDependent));
    dependent->addWidget(lboxDependent, 1);
    pgcSteps->addTab(tabDependent, ToQString(Texts::EditorDependentTypes));

    // The tabs: the kind list always, the kind page of the type, the
    // dependent types last; never the general page.
    pgcSteps->tabBar()->show();
    pgcSteps->tabBar()->setFocusPolicy(Qt::TabFocus);  // the wizard's takes none
    // Pages are hidden, not removed, so that a tab's index stays equal to its TPage value. The
    // dependent types were added after them, at index PageCount, and the loop leaves that tab
    // visible.
    for (int page = 0; page < PageCount; ++page)
        pgcSteps->setTabVisible(page, page == wpKind);
    pgcSteps->setCurrentIndex(wpKind);
    connect(pgcSteps, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == wpKind)
            tabStep2Show();
        else if (index == kindPage_)
            EnterPage(kindPage_);
    });

    kindPage_ = wpNone;
    // The base constructor's ShowTab left this at wpGeneral, since a virtual call made there
    // reaches the base version. Left so, writing the name in SetValues would drive Ok by the
    // general page's rule.
    currentPage_ = wpNone;
    tabStep2Show();
    resize(560, 460);
}

void TfrmTypeEditor::LoadType(TType& type) {
    setWindowTitle(
        ToQString(std::string(Texts::EditorCaption) + Texts::WizardCaptionSeparator + type.Name()));
    EditedType = &type;
    // Before SetValues, which looks the element type up among the offered names, and after
    // EditedType is set, which this call passes on.
    FillTypeLists();

    const TValues values = TypeDefinition::LoadType(type);
    SetValues(values);
    editShownName->setText(ToQString(values.Name));
    editShownDescription->setText(ToQString(values.Description));
    editShownName->setCursorPosition(0);
    editShownDescription->setCursorPosition(0);

    // The kind and the text format are explained as when the user picks them.
    lboxTypeKinds->setCurrentRow(chosenKind_);
    lboxTextFormats->setCurrentRow(chosenTextFormat_);
    ShowTab(PageOfKind(chosenKind_));
    if (kindPage_ != wpNone)
        pgcSteps->setCurrentIndex(kindPage_);
    else
        tabStep2Show();

    lboxDependent->clear();
    for (const std::string& name : DependentTypes(*context_.Globals.HTMLTypes, type))
        lboxDependent->addItem(ToQString(name));
    // Filling the controls fires the same signals as typing, so the flag may be set by now. It is
    // cleared after the last of them, or Ok would rebuild an untouched type.
    TypeChanged = false;
    // The keyboard starts in the page the editor opens on, not on its tab.
    FocusFirstField(pgcSteps->currentWidget());
}

void TfrmTypeEditor::ShowTab(TPage page) {
    if (kindPage_ != wpNone)
        pgcSteps->setTabVisible(kindPage_, false);
    // The general and kind pages are no kind pages. The forward button is left alone here, so the
    // caller has to set it.
    if (page == wpNone || page < wpText) {
        kindPage_ = wpNone;
        currentPage_ = wpNone;
        return;
    }
    kindPage_ = page;
    currentPage_ = page;
    pgcSteps->setTabVisible(page, true);
    EnterPage(page);
}

void TfrmTypeEditor::FillTypeLists() {
    SetTypeNames(OfferedTypeNames(*context_.Globals.HTMLTypes, EditedType));
}

void TfrmTypeEditor::Reevaluate() {
    if (kindPage_ != wpNone)
        EnterPage(kindPage_);
    else
        SetForward(false);
}

void TfrmTypeEditor::tabStep2Show() {
    SetForward(KindComplete(chosenKind_));
    // Runs second on purpose: EnterPage ends in SetForward, so the kind page's verdict replaces
    // that of the kind list, even while the list's tab is in front.
    if (kindPage_ != wpNone)
        EnterPage(kindPage_);
}

void TfrmTypeEditor::lboxTypeKindsClickCheck(QListWidgetItem* item) {
    chosenKind_ =
        SingleChoiceClick(chosenKind_, lboxTypeKinds->row(item), item->checkState() == Qt::Checked);
    CheckOnly(lboxTypeKinds, chosenKind_);
    TypeChanged = true;
    if (chosenKind_ < 0) {
        ShowTab(wpNone);
        SetForward(false);
        return;
    }
    // The kind and the text format are explained as when the user picks them.
    lboxTypeKinds->setCurrentRow(chosenKind_);
    lboxTextFormats->setCurrentRow(chosenTextFormat_);
    ShowTab(PageOfKind(chosenKind_));
}

void TfrmTypeEditor::btnNextClick() {
    // Before TypeChanged is read, because storing a row can itself set the flag through
    // DefinitionChanged.
    if (!StorePendingRows(kindPage_))
        return;
    if (TypeChanged && EditedType) {
        TValues values;
        if (!Values(values))
            return;
        try {
            // One step of the main window's history, whatever the rebuild replaced.
            TUndoScope step(context_.Steps,
                            Format(Texts::StepChange, {Texts::StepNounType, EditedType->Name()}),
                            {TUndoUnit::Types()});
            ApplyEdit(*context_.Globals.HTMLTypes, values, true);
        } catch (const EError& e) {
            context_.Messages.Error(e.what());
            return;
        }
        EditedType = nullptr;  // freed: replaced by the new definition
        rebuilt_ = true;
    }
    accept();
}
