#include "ui/main/EditRefUnit.h"

#include "shell/LoadAll.h"
#include "shell/Loading.h"
#include "shell/Texts.h"
#include "shell/qt/about.h"
#include "shell/qt/loadingdb.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

QAction* MakeAction(QObject* owner, const char* caption, int helpContext,
                    const QKeySequence& shortcut = {}) {
    auto* a = new QAction(QString::fromLatin1(caption), owner);
    a->setProperty("helpContext", helpContext);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    return a;
}

}  // namespace

TfrmEditRef::TfrmEditRef(const TEditRefContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context) {
    setObjectName(QStringLiteral("frmEditRef"));
    setWindowTitle(QString::fromLatin1(Texts::AppTitle));
    CreateActions();
    CreateMenus();
    CreateBars();

    splitMain = new QSplitter(Qt::Horizontal, this);
    auto* placeholder = new QLabel(QString::fromLatin1(Texts::NotAvailableYet), splitMain);
    placeholder->setAlignment(Qt::AlignCenter);
    pnlProperties = new QWidget(splitMain);
    pnlProperties->setVisible(false);
    splitMain->setStretchFactor(0, 3);
    splitMain->setStretchFactor(1, 1);
    setCentralWidget(splitMain);
    statusBar();  // present, the window writes nothing into it

    resize(1000, 700);
    RestoreBarLayout();
    LoadReferences();
}

TfrmEditRef::~TfrmEditRef() {
    SaveBarLayout();
}

void TfrmEditRef::LoadReferences() {
    TfrmLoading* loading = context_.Loading;
    if (loading) {
        loading->SetProgress(10);
        loading->SetStatus(QString::fromLatin1(Texts::LoadingDatabase));
    }
    TLoadContext load{context_.Messages, context_.Dialogs};
    terminated_ = !LoadAllReferences(context_.Globals, context_.Settings, load);
    if (terminated_ || !loading)
        return;
    loading->SetProgress(60);
    loading->hide();
}

void TfrmEditRef::CreateActions() {
    for (int k = 0; k < MenuKindCount; ++k) {
        actnOpen[k] = MakeAction(this, Texts::MenuKinds[k], 653);
        actnSave[k] = MakeAction(this, Texts::MenuKinds[k], 654);
        actnSaveAs[k] = MakeAction(this, Texts::MenuKinds[k], 4572);
    }
    actnRevert = MakeAction(this, Texts::MenuRevert, 4562, QKeySequence("Ctrl+Shift+R"));
    actnSaveAll = MakeAction(this, Texts::MenuSaveAll, 655, QKeySequence("Ctrl+Shift+T"));
    actnExit = MakeAction(this, Texts::MenuExit, 4582, QKeySequence("Alt+F4"));
    actnAddHTMLTag = MakeAction(this, Texts::MenuAddHTMLTag, 0);
    actnAddCSSRule = MakeAction(this, Texts::MenuAddCSSRule, 0);
    actnAddSSICommand = MakeAction(this, Texts::MenuAddSSICommand, 0);
    actnAddXMLElement = MakeAction(this, Texts::MenuAddXMLElement, 0);
    actnAddWMLTag = MakeAction(this, Texts::MenuAddWMLTag, 0);
    actnAddScript = MakeAction(this, Texts::MenuAddScript, 0);
    actnAddAttribute = MakeAction(this, Texts::MenuAddAttribute, 656, QKeySequence("Ctrl+Shift+A"));
    actnDelete = MakeAction(this, Texts::MenuDelete, 657, QKeySequence("Ctrl+Shift+D"));
    actnCompatibility = MakeAction(this, Texts::MenuCompatibility, 702);
    actnNewType = MakeAction(this, Texts::MenuNewType, 660, QKeySequence("Ctrl+Ins"));
    actnEditType = MakeAction(this, Texts::MenuEditType, 659, QKeySequence("Ctrl+E"));
    actnShowTypes = MakeAction(this, Texts::MenuShowTypes, 661, QKeySequence("Ctrl+T"));
    actnShowProperties = MakeAction(this, Texts::MenuShowProperties, 658, QKeySequence("Ctrl+P"));
    actnShowProperties->setCheckable(true);
    actnColoredSections = MakeAction(this, Texts::MenuColoredSections, 4552);
    actnColoredSections->setCheckable(true);
    actnColoredSections->setChecked(true);
    actnHelpContents = MakeAction(this, Texts::MenuHelpContents, 6, QKeySequence(Qt::Key_F1));
    actnWhatsThis = MakeAction(this, Texts::MenuWhatsThis, 10);
    actnAbout = MakeAction(this, Texts::MenuAbout, 2446);

    auto* st = style();
    for (auto* a : actnOpen)
        a->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));
    for (auto* a : actnSave)
        a->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    actnSaveAll->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    actnDelete->setIcon(st->standardIcon(QStyle::SP_TrashIcon));
    actnAddAttribute->setIcon(st->standardIcon(QStyle::SP_FileDialogNewFolder));
    actnShowProperties->setIcon(st->standardIcon(QStyle::SP_FileDialogDetailedView));
    actnEditType->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
    actnNewType->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    actnShowTypes->setIcon(st->standardIcon(QStyle::SP_FileDialogListView));

    connect(actnExit, &QAction::triggered, this, &QWidget::close);
    connect(actnAbout, &QAction::triggered, this, [this] {
        TAboutFrm about(this);
        about.exec();
    });

    // Commands whose windows and file handling are not part of this version yet.
    for (auto* a : actnOpen)
        a->setEnabled(false);
    for (auto* a : actnSave)
        a->setEnabled(false);
    for (auto* a : actnSaveAs)
        a->setEnabled(false);
    for (QAction* a : {actnRevert, actnSaveAll, actnAddHTMLTag, actnAddCSSRule, actnAddSSICommand,
                       actnAddXMLElement, actnAddWMLTag, actnAddScript, actnAddAttribute,
                       actnDelete, actnCompatibility, actnNewType, actnEditType, actnShowTypes,
                       actnHelpContents, actnWhatsThis})
        a->setEnabled(false);
}

void TfrmEditRef::CreateMenus() {
    auto* bar = menuBar();
    bar->setObjectName(QStringLiteral("barMenu"));
    bar->setWindowTitle(QString::fromLatin1(Texts::MenuBarCaption));

    auto* file = bar->addMenu(QString::fromLatin1(Texts::MenuFile));
    auto* open = file->addMenu(QString::fromLatin1(Texts::MenuOpen));
    open->menuAction()->setProperty("helpContext", 653);
    for (auto* a : actnOpen)
        open->addAction(a);
    file->addAction(actnRevert);
    file->addSeparator();
    auto* save = file->addMenu(QString::fromLatin1(Texts::MenuSave));
    save->menuAction()->setProperty("helpContext", 654);
    for (auto* a : actnSave)
        save->addAction(a);
    auto* saveAs = file->addMenu(QString::fromLatin1(Texts::MenuSaveAs));
    saveAs->menuAction()->setProperty("helpContext", 4572);
    for (auto* a : actnSaveAs)
        saveAs->addAction(a);
    file->addAction(actnSaveAll);
    file->addSeparator();
    file->addAction(actnExit);

    auto* edit = bar->addMenu(QString::fromLatin1(Texts::MenuEdit));
    auto* add = edit->addMenu(QString::fromLatin1(Texts::MenuAdd));
    for (QAction* a : {actnAddHTMLTag, actnAddCSSRule, actnAddSSICommand, actnAddXMLElement,
                       actnAddWMLTag, actnAddScript})
        add->addAction(a);
    edit->addAction(actnAddAttribute);
    edit->addSeparator();
    edit->addAction(actnDelete);
    edit->addSeparator();
    edit->addAction(actnCompatibility);

    auto* types = bar->addMenu(QString::fromLatin1(Texts::MenuTypes));
    types->addAction(actnNewType);
    types->addAction(actnEditType);
    types->addSeparator();
    types->addAction(actnShowTypes);

    auto* options = bar->addMenu(QString::fromLatin1(Texts::MenuOptions));
    options->addAction(actnShowProperties);
    options->addSeparator();
    options->addAction(actnColoredSections);

    auto* help = bar->addMenu(QString::fromLatin1(Texts::MenuHelp));
    help->addAction(actnHelpContents);
    help->addAction(actnWhatsThis);
    help->addSeparator();
    help->addAction(actnAbout);

    popupGrid = new QMenu(this);
    popupGrid->addAction(actnEditType);
    popupGrid->addAction(actnDelete);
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
    barStandard = new QToolBar(QString::fromLatin1(Texts::ToolBarCaption), this);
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
