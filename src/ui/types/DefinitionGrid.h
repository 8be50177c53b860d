#pragma once
#include "rows/DefinitionGrids.h"
#include "ui/grid/GroupedView.h"

#include <memory>
#include <string>
#include <vector>

class IMessages;
class TDefinitionModel;
class TGroupedModel;
class TTypeNameDelegate;

// The grids of the type windows over the tables of rows/DefinitionGrids.h:
// a TGroupedView without groups, so that a row is edited, stored and
// refused just as in the other grids of the program.
//
// Keyboard, besides the grid's own:
//  - Entering the grid with an empty table appends an empty row.
//  - Down arrow (also from an open text cell) stores the row being entered
//    first; when that is refused nothing else happens. Then it moves down,
//    or appends a new row when no row is stored yet or the focus is on the
//    last row shown.
//  - Delete removes the current row without asking, once at least one row
//    is stored; Ctrl+Delete also discards the only, unstored row.
//
// Notifications to the page: EvaluateForward after a row is stored, when a
// cell's value changes, when a row goes, and when the focus moves to another
// row or column; the page re-evaluates its forward button then (reading
// CompleteRowCount). DefinitionChanged when the user stores, changes or
// deletes a row or sets a mark (the type editor marks itself changed);
// never for Clear or Fill. CompleteRowCountChanged when the count differs
// from the one last announced (also after Clear and Fill). Handlers may read
// the grid but must not change its rows.
class TDefinitionGrid : public TGroupedView, private IRowSetObserver {
    Q_OBJECT
public:
    ~TDefinitionGrid() override;

    // Complete rows among the rows shown, the row being entered included.
    int CompleteRowCount() const;
    // Removes every row (no DefinitionChanged).
    void Clear();
    // Stores the row being entered, with the text of an open cell editor.
    // True when nothing was pending or the row was stored; false when a rule
    // refused it (with its message, if it has one): the row stays open.
    // The window calls it before the hand-over.
    bool StorePending();
    // Drops the row being entered: an open cell editor's text, a new row,
    // the changes of a stored row.
    void DropPending();

    // For tests and the hand-over.
    TRowSet& Rows() const;
    TGroupedModel& Model() const;

signals:
    void EvaluateForward();
    void DefinitionChanged();
    void CompleteRowCountChanged(int count);

protected:
    TDefinitionGrid(std::unique_ptr<TDefinitionTable> table, IMessages& messages, QWidget* parent);
    TDefinitionTable& Table() const { return *table_; }

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    // Down arrow (true when handled here, false to move down as usual) and
    // Delete.
    bool DownArrow();
    void DeleteRow(bool ctrl);
    void AppendRow();
    void Notify(bool changed);

    // IRowSetObserver
    void RowInserted(int index) override;
    void RowRemoved(int index) override;
    void RowChanged(int index) override;
    void DataReset() override;

    std::unique_ptr<TDefinitionTable> table_;
    TDefinitionModel* model_ = nullptr;
    IMessages& messages_;
    int announcedCount_ = 0;
    bool removingStored_ = false;  // between before-delete and the row's removal
};

// The file filters of the URL page: Description and Filter, shown sorted by
// description; columns can be resized and moved.
class TFilterGrid : public TDefinitionGrid {
    Q_OBJECT
public:
    explicit TFilterGrid(IMessages& messages, QWidget* parent = nullptr);

    // The type editor: one stored row per pair, in order; the first is current.
    void Fill(const TDefinitionPairs& pairs);
    // The hand-over: every stored row in the order entered, as typed.
    TDefinitionPairs Pairs() const;

    TFilterTable& Filters() const;
};

// Where the parameter grid stands: on the function page, or on the compound
// page for a union (with the default-editor marks) or another compound kind.
enum class TParamGridUse { FunctionParameters, UnionMembers, OtherMembers };

// The parameters of the function page, which is the member grid of the
// compound page: a narrow centred mark column (union members only), the
// name ("Parameter" or "Member") and the Type, picked from a drop-down of
// type names; only names of the list can be entered.
class TParamGrid : public TDefinitionGrid {
    Q_OBJECT
public:
    explicit TParamGrid(IMessages& messages, QWidget* parent = nullptr);

    // Caption of the name column and visibility of the mark column.
    void SetUse(TParamGridUse use);
    TParamGridUse Use() const { return use_; }
    // The names the Type drop-down offers, in the order given (the window's
    // FillTypeLists sorts them and leaves out the edited type).
    void SetTypeNames(const std::vector<std::string>& names);
    const std::vector<std::string>& TypeNames() const { return typeNames_; }

    // The type editor: one stored row per (name, type name), in order, the
    // mark on the first row whose type is `defaultType` (exactly); the first
    // row is current.
    void Fill(const TDefinitionPairs& pairs, const std::string& defaultType = {});
    // The hand-over: the complete rows in order, name and type trimmed, and
    // the type of the marked complete row (empty when none).
    TDefinitionPairs CompletePairs() const;
    std::string DefaultEditorType() const;

    TParamTable& Params() const;

private:
    TParamGridUse use_ = TParamGridUse::FunctionParameters;
    std::vector<std::string> typeNames_;
    TTypeNameDelegate* typeDelegate_ = nullptr;
};
