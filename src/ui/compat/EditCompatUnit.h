#pragma once
#include "model/CompatRows.h"
#include "shell/CompatFiles.h"

#include <QDialog>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenuBar;
class QToolBar;
class TCompatDelegate;
class TFindBar;
class TGridFind;
class TGroupedModel;
class TGroupedView;
class TPickListDelegate;
class TRowSet;

// The compatibility editor: the whole compatibility list, one row per key,
// grouped by section and edited in place. Every stored row goes into the
// model's list at once; the window keeps only the rows it shows.
class TfrmCompatEditor : public QDialog {
    Q_OBJECT
public:
    // Fields of dsetCompat, by index.
    enum TCompatField : int { fldSECTION, fldTAG, fldPROP, fldSUB, fldCOMPAT };

    explicit TfrmCompatEditor(const TCompatContext& context, QWidget* parent = nullptr);
    ~TfrmCompatEditor() override;

    // Whether the window changed the compatibility reference: its list, or
    // the file it is kept in. Read by the opener once the window has closed.
    bool Changed() const { return changed_; }

    // Rebuilds every row from the model's list; the first row is current.
    void ReloadCompatRows();
    // Focuses the row of a key; false when the list has no such key.
    bool SelectKey(const std::string& key);

    // What the tests read of the window.
    TRowSet& Rows() const { return *dsetCompat; }
    TGroupedView& Grid() const { return *gridCompat; }
    TGroupedModel& GridModel() const { return *mdlCompat; }
    TFindBar& FindBar() const { return *barFind; }
    const QStringList& TagChoices() const;
    const QStringList& PropChoices() const;

    // The colours of the group rows, by display position.
    static QColor GroupColor(int position);

    // The close step: drops a cell text holding a character the code page
    // lacks, then stores a pending row edit; the window stays open when the
    // row set refuses the row.
    void done(int result) override;

private:
    QAction* actnOpen = nullptr;
    QAction* actnSave = nullptr;
    QAction* actnSaveAs = nullptr;
    QAction* actnExit = nullptr;
    QAction* actnAddRow = nullptr;
    QAction* actnDelRow = nullptr;
    QAction* actnFind = nullptr;
    QAction* actnFindNext = nullptr;
    QAction* actnFindPrevious = nullptr;
    QAction* actnHelpContents = nullptr;
    QAction* actnWhatsThis = nullptr;
    QMenuBar* barMenu = nullptr;
    QToolBar* barStandard = nullptr;

    std::unique_ptr<TRowSet> dsetCompat;
    TGroupedModel* mdlCompat = nullptr;
    TGroupedView* gridCompat = nullptr;
    TPickListDelegate* pickTag = nullptr;
    TPickListDelegate* pickProp = nullptr;
    TCompatDelegate* pickCompat = nullptr;
    TFindBar* barFind = nullptr;
    TGridFind* find_ = nullptr;

    // The parts of the current row when its edit or insertion began.
    std::string OldTag, OldProp, OldSub;

    void CreateActions();
    void CreateMenus();
    void CreateGrid();
    void CreateFindBar();

    TCompatKeyParts RowParts() const;
    TCompatKeyParts OldParts() const;
    bool PostPending();

    // Row events and commands.
    void dsetCompatBeforeEdit();
    void dsetCompatAfterInsert();
    void dsetCompatBeforePost();
    void dsetCompatAfterPost();
    void dsetCompatBeforeDelete();
    void dsetCompatBeforeScroll();
    void gridCompatChangeNode();
    void FillPropPickList();
    void actnOpenExecute();
    void actnSaveExecute();
    void actnSaveAsExecute();
    void actnAddRowExecute();
    void actnDelRowExecute();

    TCompatContext context_;
    std::vector<std::string> tags_;  // the Tag pick list
    // The attributes of every tag, made when a row without a tag first needs them.
    std::vector<std::string> allAttributes_;
    bool allAttributesKnown_ = false;
    // The row the Property pick list was made for.
    TCompatKeyParts propListFor_;
    bool propListKnown_ = false;
    bool changed_ = false;
};
