#pragma once
#include <QMainWindow>
#include <array>

class IFileDialogs;
class IMessages;
class QAction;
class QMenu;
class QSplitter;
class QToolBar;
class QWidget;
class TfrmLoading;
struct TGlobals;
struct TSettings;

// What the main window works on; it owns none of it.
struct TEditRefContext {
    TGlobals& Globals;
    TSettings& Settings;
    IMessages& Messages;
    IFileDialogs& Dialogs;
    // The loading window of the start-up, told how far loading has come.
    TfrmLoading* Loading = nullptr;
};

// The main window. This file holds the frame: commands, menus, tool bar,
// context menu, status bar and the bar layout kept between runs.
class TfrmEditRef : public QMainWindow {
    Q_OBJECT
public:
    // The kinds of the Open, Save and Save As submenus, in menu order.
    static constexpr int MenuKindCount = 8;

    // Loads every reference; when the user gives up on one, the window stays
    // empty and Terminated() tells the caller not to run it.
    explicit TfrmEditRef(const TEditRefContext& context, QWidget* parent = nullptr);
    ~TfrmEditRef() override;

    bool Terminated() const { return terminated_; }

    // Commands, named after the menu items; each carries its help context
    // in the property "helpContext".
    std::array<QAction*, MenuKindCount> actnOpen{}, actnSave{}, actnSaveAs{};
    QAction* actnRevert = nullptr;
    QAction* actnSaveAll = nullptr;
    QAction* actnExit = nullptr;
    QAction* actnAddHTMLTag = nullptr;
    QAction* actnAddCSSRule = nullptr;
    QAction* actnAddSSICommand = nullptr;
    QAction* actnAddXMLElement = nullptr;
    QAction* actnAddWMLTag = nullptr;
    QAction* actnAddScript = nullptr;
    QAction* actnAddAttribute = nullptr;
    QAction* actnDelete = nullptr;
    QAction* actnCompatibility = nullptr;
    QAction* actnNewType = nullptr;
    QAction* actnEditType = nullptr;
    QAction* actnShowTypes = nullptr;
    QAction* actnShowProperties = nullptr;
    QAction* actnColoredSections = nullptr;
    QAction* actnHelpContents = nullptr;
    QAction* actnWhatsThis = nullptr;
    QAction* actnAbout = nullptr;

    QToolBar* barStandard = nullptr;
    QMenu* popupGrid = nullptr;
    QSplitter* splitMain = nullptr;
    QWidget* pnlProperties = nullptr;

    // Where the bar layout is kept between runs.
    static constexpr const char* LayoutOrganization = "Kelvaro";
    static constexpr const char* LayoutApplication = "Quorble 5 Pro";
    static constexpr const char* LayoutGroup = "Marovane";

private:
    void CreateActions();
    void CreateMenus();
    void CreateBars();
    void RestoreBarLayout();
    void SaveBarLayout();
    void LoadReferences();

    QMenu* openMenu_ = nullptr;
    QMenu* saveMenu_ = nullptr;
    TEditRefContext context_;
    bool terminated_ = false;
};
