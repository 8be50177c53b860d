#pragma once
#include "rows/RowFilter.h"
#include "shell/TypeGroups.h"
#include "shell/Windows.h"

#include <QDialog>
#include <optional>

class IFileSystem;
class QAbstractItemModel;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QModelIndex;
class QToolBar;
class TFindBar;
class QTreeView;
class TTypesListModel;
class TTypesTree;

// The types list: every user type under the group of its kind, renamed and
// described in place, deleted, saved; the wizard and the editor are opened
// from here. It works on the types of the context directly.
class TfrmTypesList : public QDialog {
    Q_OBJECT
public:
    // The types reference is written through `fileSystem`.
    TfrmTypesList(TTypesContext& context, IFileSystem& fileSystem, QWidget* parent = nullptr);
    ~TfrmTypesList() override;

    // Makes the rows anew from the types, keeping the groups that were open
    // and the focused type (found again by name, without regard to case).
    void Refresh();

    // What the tests read of the window.
    QTreeView& Tree() const;
    QAbstractItemModel& Model() const;
    const TTypeGroups& Groups() const { return groups_; }
    QString StatusText() const;
    TFindBar& FindBar() const { return *barFind; }
    // The row of the first type of that name (without regard to case), or an
    // invalid index.
    QModelIndex IndexOf(const std::string& name, int column = 0) const;
    // Focuses the first type of that name (without regard to case) with its
    // group opened; nothing when there is none.
    void SelectType(const std::string& name);

    // The group rows' colours.
    static QColor GroupBackground();
    static QColor GroupText();

    // Asks before closing; stays open when the question says so.
    void done(int result) override;

private:
    QAction* actnSave = nullptr;
    QAction* actnExit = nullptr;
    QAction* actnNew = nullptr;
    QAction* actnDelete = nullptr;
    QAction* actnEdit = nullptr;
    QAction* actnFind = nullptr;
    QAction* actnFindNext = nullptr;
    QAction* actnFindPrevious = nullptr;
    QAction* actnHelpContents = nullptr;
    QAction* actnWhatsThis = nullptr;
    QMenuBar* barMenu = nullptr;
    QMenu* mnuEdit = nullptr;
    QToolBar* barStandard = nullptr;
    QMenu* popupTypes = nullptr;
    TTypesTree* tlTypes = nullptr;
    TTypesListModel* mdlTypes = nullptr;
    QLabel* lblStatus = nullptr;
    TFindBar* barFind = nullptr;

    void CreateActions();
    void CreateTree();
    void CreateMenus();
    void CreateFindBar();

    // The find bar, over the type rows: the same matching as the grids', a
    // type's name and description being its cells.
    bool TypeMatches(int group, int row) const;
    void FindChanged();
    // Hides the types that are not found while the bar asks so, keeping
    // `keep` shown (the type the user just worked on); counts in the status.
    void ApplyFind(std::optional<TTypeRowPlace> keep = std::nullopt);
    void FindStep(int step);
    void ShowFind();
    void CloseFind();
    void UpdateStatus();

    std::optional<TTypeRowPlace> FocusedPlace() const;
    void tlTypesChangeNode();
    void tlTypesDblClick(const QModelIndex& index);
    void actnNewExecute();
    void actnEditExecute();
    void actnDeleteExecute();
    void actnSaveExecute();

    TTypesContext& context_;
    TTypeGroups groups_;
    TRowFind find_;
    // The find has hidden rows since the tree was last made (a reset shows
    // them all), so that a refresh without a find costs no walk.
    bool findHid_ = false;
};
