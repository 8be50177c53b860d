#pragma once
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
    QAction* actnHelpContents = nullptr;
    QAction* actnWhatsThis = nullptr;
    QMenuBar* barMenu = nullptr;
    QMenu* mnuEdit = nullptr;
    QToolBar* barStandard = nullptr;
    QMenu* popupTypes = nullptr;
    TTypesTree* tlTypes = nullptr;
    TTypesListModel* mdlTypes = nullptr;
    QLabel* lblStatus = nullptr;

    void CreateActions();
    void CreateTree();
    void CreateMenus();

    std::optional<TTypeRowPlace> FocusedPlace() const;
    // The focused row for a command, once the cell being edited is stored
    // and the rows follow the types.
    std::optional<TTypeRowPlace> CommandPlace();
    void tlTypesChangeNode();
    void tlTypesDblClick(const QModelIndex& index);
    void actnNewExecute();
    void actnEditExecute();
    void actnDeleteExecute();
    void actnSaveExecute();

    TTypesContext& context_;
    TTypeGroups groups_;
};
