#pragma once
#include "rows/RowSet.h"

#include <QAbstractItemModel>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IMessages;

// One group row as the hooks see it: its value and its place among its
// siblings, counting from 0 in display order.
struct TGroupStep {
    TFieldValue Value;
    int Position = 0;
};
// The group rows from the outermost down to the group row itself.
using TGroupPath = std::vector<TGroupStep>;

// The caption of a group row, in the model's 8-bit text.
using TGroupCaption = std::function<std::string(const TGroupPath& path)>;
// Colours and fonts of a group row: asked for Qt::BackgroundRole,
// Qt::ForegroundRole and Qt::FontRole; an invalid QVariant keeps the default.
using TGroupStyle = std::function<QVariant(const TGroupPath& path, int role)>;
// True when the cell of a row-set row and field must not be edited.
using TCellReadOnly = std::function<bool(int row, int field)>;
// True when a row-set row is to be shown (see SetRowFilter).
using TRowFilter = std::function<bool(int row)>;

// Shows the rows of a TRowSet under group rows made from hidden grouping
// fields, each level sorted ascending without regard to case. A reset of the
// row set (or enabling its controls again after changes) rebuilds the whole
// tree between one beginResetModel/endResetModel pair; a change of a single
// row inserts, removes or moves just that row, so a view keeps its current
// row and its open groups. Edits go straight into the row set.
//
// Group rows hold their value exactly, so "Img" and "IMG" are two groups; the
// order is still case-insensitive, with the exact bytes breaking ties. Data
// rows are sorted by the sort fields (by default the visible columns), ties
// keeping the row-set order. The row being edited keeps its place among its
// siblings until it is stored, so it does not jump away while the user types;
// a change of a grouping value moves it at once.
//
// The row set must outlive the model.
class TGroupedModel : public QAbstractItemModel, private IRowSetObserver {
    Q_OBJECT
public:
    enum TRole {
        KeyRole = Qt::UserRole + 1,  // qlonglong row key of a data row, 0 for a group row
        LevelRole,                   // group level from 0, or GroupLevels() for a data row
        MaxLengthRole,               // the most characters a text cell accepts, 0 unlimited
        GroupValueRole,  // a group row's own value as text ("A" of "Tag: A"); none for a data row
    };

    explicit TGroupedModel(TRowSet& rows, QObject* parent = nullptr);
    ~TGroupedModel() override;

    TRowSet& RowSet() const { return rows_; }

    // Configuration, by field index of the row set; each rebuilds the rows.
    void SetColumns(std::vector<int> fields);
    void SetGrouping(std::vector<int> fields);
    void SetSortFields(std::vector<int> fields);
    // Hooks, asked at every paint: after setting one, or when what it depends
    // on changes (colours switched off), repainting the view is enough.
    void SetGroupCaption(TGroupCaption caption);
    void SetGroupStyle(TGroupStyle style);
    // The read-only hook is asked for the cells of these fields only (of all
    // fields when none are named): the view asks for the flags of every row
    // it lays out.
    void SetReadOnly(TCellReadOnly readOnly, std::vector<int> fields = {});
    // Hides the rows for which `keep` is false: they get no node, and a group
    // left without rows is not shown. The filter is asked for every row at
    // each rebuild (this call, a reset of the row set, a change of the
    // configuration) and only then: a row inserted later is shown, and a row
    // changed so that it would no longer pass stays shown until the next
    // rebuild, so that the row being worked on never vanishes. The row being
    // edited or inserted is always shown. An empty filter shows every row.
    void SetRowFilter(TRowFilter keep);
    bool HasRowFilter() const { return static_cast<bool>(filter_); }
    bool IsShown(int row) const;
    // The row-set rows of the data rows shown, in display order.
    std::vector<int> ShownRows() const;
    // Where refusals with a text are reported; a plain Qt message box when unset.
    void SetMessages(IMessages* messages) { messages_ = messages; }

    int GroupLevels() const { return static_cast<int>(groups_.size()); }
    int FieldOfColumn(int column) const;
    int ColumnOfField(int field) const;  // -1 when the field is not shown

    bool IsGroup(const QModelIndex& index) const;
    // Group level from 0 for group rows, GroupLevels() for data rows, -1 for none.
    int Level(const QModelIndex& index) const;
    TGroupPath GroupPath(const QModelIndex& index) const;  // empty for a data row
    // The row-set row of a data row; -1 for a group row or an invalid index.
    int RowOf(const QModelIndex& index) const;
    // The first data row shown under a group row (the row itself for a data row).
    int FirstRowOf(const QModelIndex& index) const;
    TRowKey KeyOf(const QModelIndex& index) const;  // 0 for a group row
    QModelIndex IndexOfRow(int row, int column = 0) const;
    QModelIndex IndexOfKey(TRowKey key, int column = 0) const;
    // The rows under the groups of the path: the groups of each level but
    // the last of exactly the value given, those of the last level of the
    // value without regard to case. Found down the sorted groups, without
    // looking at the other rows; a row the filter hides has no group.
    std::vector<int> RowsOfGroups(const std::vector<TFieldValue>& path) const;

    // Makes the row of the index (the first row of a group) the row set's
    // current row, storing a pending edit first. False, with the refusal
    // reported (silently for EAbort), when the row set refused.
    bool MoveTo(const QModelIndex& index);
    // Store and cancel the row set's edit; false when the store was refused.
    bool submit() override;
    void revert() override;
    // Reports the exception in flight: EAbort silently, anything else by its text.
    void ReportFailure();
    void ReportError(const std::string& text);
    // How many refusals and failures have been reported so far: a view that
    // compares it around storing an editor's text learns whether the text
    // was taken.
    int Reported() const { return reported_; }

    void Rebuild();
    // True while the model handles a notification of the row set, when the
    // row set must not be changed.
    bool Notifying() const { return notifying_ > 0; }

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The row set's current row changed. It may arrive while the row set is
    // notifying, when the row set must not be changed.
    void RowSetCurrentChanged();
    void RowSetStateChanged();

private:
    struct TNode {
        TNode* parent = nullptr;
        int pos = 0;        // among the parent's children
        int level = 0;      // group level, or the number of levels for a data row
        int row = -1;       // data row: its row-set row
        TFieldValue value;  // group row: its value
        std::vector<TNode*> children;
    };

    // IRowSetObserver
    void RowInserted(int index) override;
    void RowAboutToBeRemoved(int index) override;
    void RowRemoved(int index) override;
    void RowChanged(int index) override;
    void DataReset() override;
    void CurrentChanged(int index) override;
    void StateChanged() override;

    TNode* NodeOf(const QModelIndex& index) const {
        return index.isValid() ? static_cast<TNode*>(index.internalPointer()) : root_;
    }
    void KnowColumns();
    QModelIndex IndexOfNode(const TNode* node, int column = 0) const;
    TNode* NewNode();
    void BuildLevel(TNode* parent, int* first, int* last, int level, std::vector<int>& scratch);
    void Renumber(int fromRow);
    void Renumber(TNode* parent, int fromPos);
    int CompareGroupValue(const TFieldValue& a, const TFieldValue& b) const;
    bool RowLess(int a, int b) const;
    // Where a group of this value goes among the children, and whether it exists.
    int GroupSlot(const TNode* parent, const TFieldValue& value, bool& found) const;
    int LeafSlot(const TNode* parent, int row, const TNode* skip) const;
    // The deepest existing group on the row's path and the level it stops at.
    TNode* DeepestGroup(int row, int& level) const;
    TNode* BuildChain(int row, int level, TNode*& bottom);
    void Link(TNode* parent, TNode* child, int pos);
    void Unlink(TNode* child);
    void InsertLeaf(TNode* leaf);
    void RemoveEmptyChain(TNode* group);
    void Place(TNode* leaf, bool sortNow);
    void Rotate(TNode* parent, int from, int to);
    bool InOrder(const TNode* leaf) const;
    const TFieldValue& Value(int row, int field) const { return rows_.Value(row, field); }

    TRowSet& rows_;
    std::vector<int> columns_;
    std::vector<int> groups_;
    std::vector<int> sortFields_;
    bool sortByColumns_ = true;
    TGroupCaption caption_;
    TGroupStyle style_;
    TCellReadOnly readOnly_;
    std::vector<int> readOnlyFields_;
    enum class TColumnKind : unsigned char { Calculated, AskHook, Editable };
    std::vector<TColumnKind> columnKinds_;  // by column, for the flags of data rows
    IMessages* messages_ = nullptr;
    TRowFilter filter_;

    // Every node of the current tree, in blocks that never move; a rebuild
    // reuses the blocks (and the children lists' room) of the tree before.
    static constexpr std::size_t NodesPerChunk = 4096;
    std::vector<std::unique_ptr<TNode[]>> nodeChunks_;
    std::size_t nodesUsed_ = 0;
    TNode* root_ = nullptr;
    std::vector<TNode*> rowNodes_;  // by row-set row; null for a row filtered out
    TRowKey unsorted_ = 0;          // the edited row, left where it was until stored
    int notifying_ = 0;
    int reported_ = 0;
};
