#pragma once
#include "base/Kinds.h"
#include "platform/FileSystem.h"
#include "rows/ModelChange.h"
#include "rows/PaneRow.h"
#include "rows/ReferenceRows.h"
#include "rows/TagPane.h"

#include <QMainWindow>
#include <QPersistentModelIndex>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QColor;
class QMenu;
class QSplitter;
class QToolBar;
class QWidget;
class IFileDialogs;
class IMessages;
class IWindows;
class TfrmLoading;
class TFindBar;
class TGridFind;
class TGroupedModel;
class TGroupedView;
class TPickListDelegate;
class TCompatDelegate;
class TRowSet;
class TStringList;
class TReferenceEdits;
class TPropertyPane;
class THTMLReference;
class TProblemsPanel;
class TUnsavedMarks;
class TWindowMemory;
class TUndoHistory;
class QDockWidget;
struct TUndoRow;
struct TUndoUnit;
struct TModelChange;
struct TProblem;
struct TFileCommands;
struct TTypesContext;
struct TGlobals;
struct TSettings;

// What the main window works on; it owns none of it, and all of it outlives
// the window.
struct TEditRefContext {
    TGlobals& Globals;
    TSettings& Settings;
    IMessages& Messages;
    IFileDialogs& Dialogs;
    IWindows& Windows;
    // The loading window of the start-up, told how far loading has come.
    TfrmLoading* Loading = nullptr;
    // What the saves write through; tests put in one that fails on demand.
    IFileSystem& FileSystem = RealFileSystem();
};

// The background of a tag row from the colour of its section: each of red,
// green and blue moves four fifths of the way to white, in whole steps.
QColor LightenColor(const QColor& color);

// The main window: the grouped reference grid with its commands, menus, tool
// bar, context menu, status bar and the bar layout kept between runs.
class TfrmEditRef : public QMainWindow {
    Q_OBJECT
public:
    // The kinds of the Open, Save and Save As submenus, in menu order.
    static constexpr int MenuKindCount = 8;
    // The kinds that have their own rows (kind 11 shares the lists of kind 0).
    static constexpr int GridKindCount = RowKindCount;
    // The kinds StructuralTags may hold a list for.
    static constexpr int StructuralKindCount = ::StructuralKindCount;

    // Loads every reference, then fills the grid; when the user gives up on
    // a reference, the window stays empty and Terminated() tells the caller
    // not to run it.
    explicit TfrmEditRef(const TEditRefContext& context, QWidget* parent = nullptr);
    ~TfrmEditRef() override;

    bool Terminated() const { return terminated_; }

    // Rebuilds every row from the model and selects the previously selected
    // row again (or the first HTML row).
    void FillGrid();
    // Has the Type column's pick list rebuilt from the types when it is next
    // used; called after every change of the types.
    void FillTypePickList();
    // Runs whenever the focused node of the grid changes; the row set's
    // current row is already that node's row.
    void gridReferenceChangeNode(const QModelIndex& node);

    // What the tests and the windows opened from here read of the window.
    TRowSet& Rows() const { return *dsetHTMLRef; }
    TGroupedView& Grid() const { return *gridReference; }
    TGroupedModel& GridModel() const { return *mdlReference; }
    // The tag and attribute of the focused row.
    const std::string& SelectedTag() const;
    const std::string& SelectedAttr() const;
    // The structural tags of a kind with tag rules, in collection order;
    // null for the other kinds.
    const TStringList* StructuralTagsOf(int kind) const;
    // The property pane beside the grid.
    TPropertyPane& Pane() const { return *pnlProperties; }
    // The values of the focused row as the pane's pages take them.
    TPaneRow CurrentPaneRow() const;
    // The problems panel docked below the grid.
    TProblemsPanel& ProblemsPanel() const { return *dockProblems; }
    // The history of changes.
    TUndoHistory& History() const { return *history_; }

    // The section colours, by display position among the section rows.
    static const std::array<QRgb, 9> SectionColors;
    static QColor SectionColor(int position);

    // ---- Finding rows: the find bar ----
    // Makes the row of the kind, tag and attribute current and selects it as
    // a click would (the tag's row when `attr` is empty), showing the rows
    // that the find bar hides first when it is one of them. False when there
    // is no such row or the row being left could not be stored.
    bool SelectRow(TTagType kind, const std::string& tag, const std::string& attr);
    TFindBar& FindBar() const { return *barFind; }

    // Where the bar layout is kept between runs.
    static constexpr const char* LayoutOrganization = "Kelvaro";
    static constexpr const char* LayoutApplication = "Quorble 5 Pro";
    static constexpr const char* LayoutGroup = "Marovane";

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Commands, named after the menu items (the object names are the same);
    // each carries its help context in the property "helpContext".
    std::array<QAction*, MenuKindCount> actnOpen{}, actnSave{}, actnSaveAs{};
    QAction* actnRevert = nullptr;
    QAction* actnSaveAll = nullptr;
    QAction* actnImport = nullptr;
    QAction* actnExit = nullptr;
    QAction* actnReviewChanges = nullptr;
    QAction* actnAddHTMLTag = nullptr;
    QAction* actnAddCSSRule = nullptr;
    QAction* actnAddSSICommand = nullptr;
    QAction* actnAddXMLElement = nullptr;
    QAction* actnAddWMLTag = nullptr;
    QAction* actnAddScript = nullptr;
    QAction* actnAddAttribute = nullptr;
    QAction* actnDelete = nullptr;
    QAction* actnCopy = nullptr;
    QAction* actnSetType = nullptr;
    QAction* actnSetCompat = nullptr;
    QAction* actnCopyAttributes = nullptr;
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
    TPropertyPane* pnlProperties = nullptr;

    // The rows, the grouped model over them and the grid that shows it.
    std::unique_ptr<TRowSet> dsetHTMLRef;
    TGroupedModel* mdlReference = nullptr;
    TGroupedView* gridReference = nullptr;
    TPickListDelegate* pickType = nullptr;
    TCompatDelegate* pickCompat = nullptr;

    // The row FillGrid selects again, and a rename of its entry applied by
    // the pane just before.
    TRowPlace saved_;
    std::optional<TModelChange> renamed_;
    // The row protocol; it keeps the focused row's CurrentTag and CurrentAttr.
    std::unique_ptr<TReferenceEdits> edits_;
    TStructuralTags StructuralTags;

    void CreateActions();
    void CreateMenus();
    void CreateBars();
    void CreateGrid();
    void RestoreBarLayout();
    void SaveBarLayout();
    bool LoadReferences();
    void BuildStructuralTags();
    void SelectSavedRow();
    void OnNodeChanged(const QModelIndex& node);
    bool CellReadOnly(int row, int field) const;
    void ConnectCommands();
    // Runs a command: a refusal (EAbort) ends it quietly, any other failure
    // is shown.
    void Run(const std::function<void()>& command);
    TFileCommands FileCommands();
    TTypesContext TypesContext();
    // Stores the row being edited or inserted; false when it was refused.
    bool PostRow();
    // After the model changed as a whole (a file opened, all reverted): the
    // pick list, the structural tags and the rows.
    void Refill();
    void OpenKind(TTagType menuKind);
    void AddEntry(TTagType kind);
    void AddAttribute();
    void DeleteEntry();
    // The rows of the current grid row (a tag's or a section's rows for its
    // group row) to the clipboard as tab-separated text.
    void CopyRows();
    // ---- Many rows at once: the rows selected in the grid ----
    // Delete, Set Type, Set Compatibility and Copy Attributes From follow the
    // current row and how many rows are selected.
    void EnableRowCommands(const QModelIndex& node);
    // "Set &Type..." (fldTYPE) and "Set &Compatibility..." (fldCOMPAT): the
    // value asked for, then given to every selected row that takes it (the
    // rows shown under a selected group row among them), as one step.
    void SetSelectedRows(int field);
    // "&Delete" with more than one row selected: one question, one step.
    void DeleteSelectedRows();
    // "&Copy Attributes From...": a tag of the current row's kind, whose
    // attributes the current tag gets where it lacks them.
    void CopyAttributesFrom();
    void ShowRefused(const std::vector<std::string>& refused);
    void FocusAttributeCell();
    // A page was changed: the current row goes into editing with a pending
    // change, so that leaving it stores it and applies the pages.
    void TouchRow();
    void ShowCurrentRow();
    // The type windows.
    void NewType();
    void EditRowType();
    // The types list, with a type focused in it when one is named.
    void ShowTypes(const std::string& selected = {});
    void OpenCompatibility(const std::string& selectedKey = {});
    // "&Import...": the first source from the open dialog, then the import window.
    void ImportData();

    // ---- What is unsaved: the title's and the sections' marks ----
    TUnsavedMarks* unsaved_ = nullptr;
    // The window's place, splitter and column widths between runs.
    TWindowMemory* memory_ = nullptr;
    // Runs a save command and reports in the status bar what it wrote.
    void RunSave(const std::function<void()>& save);

    TEditRefContext context_;
    QMenu* openMenu_ = nullptr;
    QMenu* saveMenu_ = nullptr;
    // The node the selection-change handler last ran for, so that the
    // grid's own announcement of a node already handled is not run twice.
    QPersistentModelIndex handledNode_;
    bool terminated_ = false;
    bool showCurrentPending_ = false;
    // Counts the rebuilds, so that a selection change learns that applying a
    // page rebuilt the rows (and handled the selection) under it.
    unsigned fillCount_ = 0;
    // The bar layout was written when the window was closed, while a
    // floating bar was still shown; by destruction that bar is gone.
    bool barLayoutSaved_ = false;
    // Between a double click on a Type cell and the release that ends it: the
    // cell is then not edited, the type editor opens instead.
    bool typeCellDoubleClick_ = false;

    // ---- Finding rows: the find bar above the grid ----
    QAction* actnFind = nullptr;
    QAction* actnFindNext = nullptr;
    QAction* actnFindPrevious = nullptr;
    TFindBar* barFind = nullptr;
    // What the bar does to the grid; "N of M rows" in the status bar.
    TGridFind* find_ = nullptr;

    void CreateFindCommands();
    void CreateFindBar();
    // ---- The problems panel ----
    // The panel is shown by actnShowProblems; while it is hidden no problems
    // are kept. Shown, the problems are found from scratch after a change of
    // much (loading, the type windows, the compatibility editor) and kept
    // current from each stored change otherwise.
    QAction* actnShowProblems = nullptr;
    TProblemsPanel* dockProblems = nullptr;
    // The references are loaded: there is something to look at.
    bool problemsLoaded_ = false;

    void CreateProblemsPanel();
    void ShowProblems(bool shown);
    void FindAllProblems();
    void ProblemsChanged(const TModelChange& change);
    void GoToProblem(const TProblem& problem);
    // Selects the row, stored first, and shows it.
    void GoToRow(TTagType kind, const std::string& tag, const std::string& attr);
    // "&Review Changes...": the review window, then the place chosen in it.
    void ReviewChanges();

    // ---- The history of changes ----
    // Undo and redo go through the window, which stores the row and the
    // pages first; the dock lists the steps.
    QAction* actnUndo = nullptr;
    QAction* actnRedo = nullptr;
    QAction* actnShowUndoHistory = nullptr;
    QDockWidget* dockUndoHistory = nullptr;
    TUndoHistory* history_ = nullptr;

    void CreateUndoCommands();
    void CreateUndoHistory();
    // Stores the row being edited and applies the pages, as moving off the
    // row does; false when that was refused.
    bool StorePending();
    void UndoRedo(bool undo);
    void AfterUndoRedo(const TUndoRow& row, const std::vector<TUndoUnit>& units);
    // Makes the rows of the entries and style properties of the units anew
    // from the model, leaving the others; false when the units reach
    // further (a whole kind, a general key) or the find bar hides rows, and
    // the grid is to be filled again.
    bool RefreshRows(const std::vector<TUndoUnit>& units);
    // While RefreshRows replaces rows, or a command stores many rows one by
    // one, the moves it makes are none of the user's.
    bool refreshingRows_ = false;
    TUndoRow CurrentUndoRow() const;
};
