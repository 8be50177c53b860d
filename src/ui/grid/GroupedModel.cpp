/*
 * Shows a flat row set to Qt views as a tree: group nodes by the grouping fields, and a leaf for
 * each shown row below them. Rebuild makes the tree from nothing; afterwards the row-set
 * notifications patch it in place and tell the views. rowNodes_ ties the two together, holding
 * each row's leaf or null for a filtered row, and must stay in step with the row numbers in the
 * leaves. Edits go the other way, from setData, submit and revert to the row set. A row under edit
 * keeps its place within its group until the row set returns to Browse.
 */
#include "ui/grid/GroupedModel.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "platform/Collation.h"
#include "platform/Errors.h"
#include "platform/qt/QtMessages.h"
#include "platform/qt/QtText.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <utility>

namespace {

// Ranks values of different kinds: empty first, then Boolean, integer and text. CompareGroupValue
// compares contents only when the ranks are equal.
int KindOrder(const TFieldValue& v) {
    if (v.IsNull())
        return 0;
    if (v.IsBoolean())
        return 1;
    if (v.IsInteger())
        return 2;
    return 3;
}

// Sorts (number, row) pairs whose rows ascend when the numbers are few:
// each number's rows keep their order, which is the order of the pairs.
// False, with nothing done, when the rows do not ascend or the numbers are many.
bool CountingSort(std::vector<std::pair<long long, int>>& keyed) {
    // The limit keeps the linear search below cheap: a 65th distinct number ends the attempt.
    constexpr std::size_t MostValues = 64;
    std::vector<std::pair<long long, std::size_t>> counts;  // number, rows of it
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        // Placing rows in order of arrival gives the order by number and then row only if the rows
        // ascend to begin with.
        if (i > 0 && keyed[i - 1].second >= keyed[i].second)
            return false;
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](const auto& c) { return c.first == keyed[i].first; });
        if (it != counts.end()) {
            ++it->second;
        } else if (counts.size() == MostValues) {
            return false;
        } else {
            counts.emplace_back(keyed[i].first, 1);
        }
    }
    std::sort(counts.begin(), counts.end());
    std::size_t start = 0;
    // Counts of 2, 3 and 1 become the starting places 0, 2 and 5.
    for (auto& [number, count] : counts)
        start += std::exchange(count, start);  // count becomes the first place of the number
    std::vector<std::pair<long long, int>> sorted(keyed.size());
    for (const auto& pair : keyed) {
        auto it = std::lower_bound(counts.begin(), counts.end(), pair.first,
                                   [](const auto& c, long long n) { return c.first < n; });
        // Using a place moves the number's counter on, so its next row lands directly behind this
        // one.
        sorted[it->second++] = pair;
    }
    keyed = std::move(sorted);
    return true;
}

// Group values are kept by pointer into the row set while the tree is built;
// the row set does not change meanwhile.
struct TValueHash {
    // Equal values must give equal hashes, so the hash is taken from the content and not from the
    // pointer. An empty value falls through to 0, apart from the two Booleans.
    std::size_t operator()(const TFieldValue* v) const {
        if (v->IsText())
            return std::hash<std::string_view>()(v->Text());
        if (v->IsInteger())
            return std::hash<int>()(v->AsInteger());
        if (v->IsBoolean())
            return v->AsBoolean() ? 1 : 2;
        return 0;
    }
};
struct TValueEqual {
    // Compares what the pointers refer to, so equal values read from different rows meet in one
    // bucket.
    bool operator()(const TFieldValue* a, const TFieldValue* b) const { return *a == *b; }
};

// Counts a row-set notification in progress.
class TNotifying {
public:
    // A count instead of a flag lets one notification arrive inside another, and the destructor
    // takes it back even when an exception leaves the handler.
    explicit TNotifying(int& depth) : depth_(depth) { ++depth_; }
    ~TNotifying() { --depth_; }
    TNotifying(const TNotifying&) = delete;
    TNotifying& operator=(const TNotifying&) = delete;

private:
    int& depth_;
};

}  // namespace

TGroupedModel::TGroupedModel(TRowSet& rows, QObject* parent)
    : QAbstractItemModel(parent), rows_(rows) {
    // Until SetColumns is called each field is a column, in field order.
    for (int field = 0; field < rows_.FieldCount(); ++field)
        columns_.push_back(field);
    rows_.AddObserver(this);
    Rebuild();
}

TGroupedModel::~TGroupedModel() {
    // The row set must outlive this model, since it is still called here.
    rows_.RemoveObserver(this);
}

// ---- Configuration ----------------------------------------------------------

void TGroupedModel::SetColumns(std::vector<int> fields) {
    columns_ = std::move(fields);
    Rebuild();
}

void TGroupedModel::SetGrouping(std::vector<int> fields) {
    groups_ = std::move(fields);
    Rebuild();
}

void TGroupedModel::SetSortFields(std::vector<int> fields) {
    // RowLess uses these fields once sortByColumns_ is off; otherwise it compares the displayed
    // columns from left to right. With an empty list the rows keep the order of the row set.
    sortFields_ = std::move(fields);
    sortByColumns_ = false;
    Rebuild();
}

void TGroupedModel::SetRowFilter(TRowFilter keep) {
    // The filter is asked during a rebuild and not on later changes, so a row that stops matching
    // stays in the tree until then.
    filter_ = std::move(keep);
    Rebuild();
}

bool TGroupedModel::IsShown(int row) const {
    return row >= 0 && row < static_cast<int>(rowNodes_.size()) && rowNodes_[row] != nullptr;
}

std::vector<int> TGroupedModel::ShownRows() const {
    std::vector<int> rows;
    // A walk in depth with its own stack. The root has level -1, so it is expanded even without
    // grouping, where the leaves have level 0.
    std::vector<const TNode*> stack{root_};
    while (!stack.empty()) {
        const TNode* n = stack.back();
        stack.pop_back();
        if (n->level == GroupLevels()) {
            rows.push_back(n->row);
            continue;
        }
        // Children are pushed last to first, so that they come off the stack in the order shown.
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            stack.push_back(*it);
    }
    return rows;
}

void TGroupedModel::SetGroupCaption(TGroupCaption caption) {
    // The hook is asked each time data() needs a caption, so the tree need not be rebuilt. The
    // same goes for the style hook.
    caption_ = std::move(caption);
}

void TGroupedModel::SetGroupStyle(TGroupStyle style) {
    style_ = std::move(style);
}

void TGroupedModel::SetReadOnly(TCellReadOnly readOnly, std::vector<int> fields) {
    readOnly_ = std::move(readOnly);
    readOnlyFields_ = std::move(fields);
    KnowColumns();
}

// The view asks the flags of each row several times as it lays the rows out:
// what they depend on besides the row is worked out once.
void TGroupedModel::KnowColumns() {
    // flags() reads this list by column number without a check, so it must have one entry for each
    // of columns_ and be redone whenever the columns or the hook change.
    columnKinds_.clear();
    for (int field : columns_) {
        // An empty list of fields means that the hook is asked about each column. A column outside
        // a given list is editable without asking, and a calculated field is read-only whatever
        // the hook would say.
        const bool ask = readOnly_ && (readOnlyFields_.empty() ||
                                       std::find(readOnlyFields_.begin(), readOnlyFields_.end(),
                                                 field) != readOnlyFields_.end());
        columnKinds_.push_back(rows_.Field(field).Calculated ? TColumnKind::Calculated
                               : ask                         ? TColumnKind::AskHook
                                                             : TColumnKind::Editable);
    }
}

int TGroupedModel::FieldOfColumn(int column) const {
    return column >= 0 && column < static_cast<int>(columns_.size()) ? columns_[column] : -1;
}

int TGroupedModel::ColumnOfField(int field) const {
    auto it = std::find(columns_.begin(), columns_.end(), field);
    return it == columns_.end() ? -1 : static_cast<int>(it - columns_.begin());
}

// ---- Order --------------------------------------------------------------------

int TGroupedModel::CompareGroupValue(const TFieldValue& a, const TFieldValue& b) const {
    const int ka = KindOrder(a);
    const int kb = KindOrder(b);
    if (ka != kb)
        return ka - kb;
    if (a.IsText()) {
        const int c = Collation::CompareText(a.Text(), b.Text());
        // Texts that differ only in case are ordered by the second comparison, so they stay
        // neighbours but form separate groups. A result of 0 must mean equal values, because
        // GroupSlot uses it to recognise an existing group.
        return c != 0 ? c : Collation::CompareStr(a.Text(), b.Text());
    }
    // Gives -1, 0 or 1; a subtraction could overflow for numbers far apart.
    if (a.IsInteger())
        return (a.AsInteger() > b.AsInteger()) - (a.AsInteger() < b.AsInteger());
    if (a.IsBoolean())
        return static_cast<int>(a.AsBoolean()) - static_cast<int>(b.AsBoolean());
    return 0;
}

bool TGroupedModel::RowLess(int a, int b) const {
    for (int field : sortByColumns_ ? columns_ : sortFields_) {
        const int c = CompareGroupValue(Value(a, field), Value(b, field));
        if (c != 0)
            return c < 0;
    }
    // The row number settles ties, so no two rows are equal and a binary search in LeafSlot has
    // exactly one answer.
    return a < b;
}

// ---- Building -------------------------------------------------------------------

TGroupedModel::TNode* TGroupedModel::NewNode() {
    // Nodes live in chunks that stay where they are when more are added, because model indexes,
    // rowNodes_ and the parent links hold plain pointers to them. An unlinked node is not freed;
    // its space is used again after the next rebuild. A chunk kept from an earlier tree is found
    // here and not allocated anew.
    if (nodesUsed_ / NodesPerChunk == nodeChunks_.size())
        nodeChunks_.push_back(std::make_unique<TNode[]>(NodesPerChunk));
    TNode* node = &nodeChunks_[nodesUsed_ / NodesPerChunk][nodesUsed_ % NodesPerChunk];
    ++nodesUsed_;
    // The node may have served in an earlier tree, so each member is reset. Row -1 marks a node
    // that stands for no row.
    node->parent = nullptr;
    node->pos = 0;
    node->level = 0;
    node->row = -1;
    node->value.Clear();
    node->children.clear();
    return node;
}

void TGroupedModel::Rebuild() {
    beginResetModel();
    // Fields are defined while there are no rows: any change of them comes
    // before the rebuild that brings rows.
    KnowColumns();
    // From here the old nodes are handed out again and overwritten, so all indexes into the old
    // tree become worthless. That is allowed only between beginResetModel and endResetModel.
    nodesUsed_ = 0;
    root_ = NewNode();
    // Level -1 keeps the root from being taken for a leaf when there is no grouping and leaves
    // have level 0.
    root_->level = -1;
    // A re-sort still waiting for the end of an edit is pointless now, since the rebuild sorts
    // each group. Key 0 means that none is waiting.
    unsorted_ = 0;
    const int count = rows_.RowCount();
    rowNodes_.assign(count, nullptr);
    std::vector<int> order;
    if (filter_) {
        // The row under edit is kept whatever the filter says, so that it does not vanish while
        // the user is typing in it.
        const int edited = rows_.State() != TRowSetState::Browse ? rows_.CurrentIndex() : -1;
        order.reserve(count);
        for (int row = 0; row < count; ++row)
            if (row == edited || filter_(row))
                order.push_back(row);
    } else {
        order.resize(count);
        std::iota(order.begin(), order.end(), 0);
    }
    const int shown = static_cast<int>(order.size());
    // One buffer for all levels is enough: BuildLevel has finished with it before it goes down
    // into a group, and no group holds more rows than are shown.
    std::vector<int> scratch(shown);
    if (shown > 0)
        BuildLevel(root_, order.data(), order.data() + shown, 0, scratch);
    endResetModel();
}

// Splits the rows by the value of this level's field (an O(n) pass: rows
// arrive mostly in runs of one value), orders the few distinct values, and
// recurses into each group; data rows are sorted only inside their group.
void TGroupedModel::BuildLevel(TNode* parent, int* first, int* last, int level,
                               std::vector<int>& scratch) {
    const int levels = GroupLevels();
    if (level == levels) {
        // Rows mostly arrive in order; RowLess is a total order, so a run
        // already in order is exactly what the sort would make of it.
        const std::vector<int>& sortBy = sortByColumns_ ? columns_ : sortFields_;
        if (sortBy.size() == 1 && rows_.Field(sortBy[0]).Kind == TFieldKind::Integer) {
            // Rows by one number (few distinct values, many rows): the same
            // order as RowLess, an empty value first and the row breaking
            // ties, without comparing field values.
            std::vector<std::pair<long long, int>> keyed;
            keyed.reserve(last - first);
            for (const int* p = first; p != last; ++p) {
                const TFieldValue& v = Value(*p, sortBy[0]);
                // The 64-bit minimum lies below each int, so an empty value cannot tie with a real
                // number. Rows 0, 1 and 2 holding 5, empty and 5 come out as 1, 0, 2.
                keyed.emplace_back(v.IsNull() ? std::numeric_limits<long long>::min()
                                              : static_cast<long long>(v.AsInteger()),
                                   *p);
            }
            // Tries the cheapest way first: nothing to do, then the counting pass, then a full
            // sort. CountingSort leaves the pairs as they were when it gives up, so the full sort
            // still has all of them.
            if (!std::is_sorted(keyed.begin(), keyed.end()) && !CountingSort(keyed))
                std::sort(keyed.begin(), keyed.end());
            for (std::size_t i = 0; i < keyed.size(); ++i)
                first[i] = keyed[i].second;
        } else {
            const auto less = [this](int a, int b) { return RowLess(a, b); };
            if (!std::is_sorted(first, last, less))
                std::sort(first, last, less);
        }
        parent->children.reserve(last - first);
        for (int* p = first; p != last; ++p) {
            TNode* leaf = NewNode();
            leaf->parent = parent;
            leaf->pos = static_cast<int>(parent->children.size());
            // A level equal to the number of groupings is what marks a node as a data row
            // throughout the model.
            leaf->level = levels;
            leaf->row = *p;
            parent->children.push_back(leaf);
            rowNodes_[*p] = leaf;
        }
        return;
    }
    // Rows mostly come in one run per value: the rows are read once, into
    // runs, and all else is worked out on the runs.
    struct TRun {
        // A stretch of neighbouring rows with one value; start counts from `first`. The values A A
        // B A give three runs: A from 0 with 2 rows, B from 2 with 1, A from 3 with 1.
        const TFieldValue* value;
        int start;
        int count;
        int bucket;
    };
    struct TBucket {
        const TFieldValue* value;
        int count = 0;
        int start = 0;
    };
    const int field = groups_[level];
    const int n = static_cast<int>(last - first);
    std::vector<TRun> runs;
    for (int i = 0; i < n; ++i) {
        const TFieldValue& v = Value(first[i], field);
        // A new run starts with a count of 0, because the increment below also counts its first
        // row.
        if (runs.empty() || !(*runs.back().value == v))
            runs.push_back({&v, i, 0, static_cast<int>(runs.size())});
        ++runs.back().count;
    }
    // Runs in increasing order of their values are each a group of their own,
    // already in place: nothing needs looking up or moving.
    bool increasing = true;
    // The comparison is strict, so passing it also proves that no value occurs in two runs. A B A
    // fails at the second step and goes through the hash map.
    for (std::size_t r = 1; r < runs.size() && increasing; ++r)
        increasing = CompareGroupValue(*runs[r - 1].value, *runs[r].value) < 0;
    std::vector<TBucket> buckets;
    if (increasing) {
        buckets.reserve(runs.size());
        for (const TRun& run : runs)
            buckets.push_back({run.value, run.count});
    } else {
        // Buckets are numbered in the order in which their values first appear; a later run of a
        // known value only adds to its count.
        std::unordered_map<const TFieldValue*, int, TValueHash, TValueEqual> ids;
        for (TRun& run : runs) {
            auto [it, fresh] = ids.try_emplace(run.value, static_cast<int>(buckets.size()));
            if (fresh)
                buckets.push_back({run.value});
            run.bucket = it->second;
            buckets[run.bucket].count += run.count;
        }
    }
    std::vector<int> order(buckets.size());
    std::iota(order.begin(), order.end(), 0);
    // Distinct values never compare equal, so values met in order need no sort.
    const auto valueLess = [&](int a, int b) {
        return CompareGroupValue(*buckets[a].value, *buckets[b].value) < 0;
    };
    if (!increasing && !std::is_sorted(order.begin(), order.end(), valueLess))
        std::sort(order.begin(), order.end(), valueLess);
    // Turns counts into places, going by sorted value: for A A B A, bucket A has 3 rows and starts
    // at 0, B has 1 and starts at 3.
    int start = 0;
    for (int id : order) {
        buckets[id].start = start;
        start += buckets[id].count;
    }
    if (!increasing) {
        // Stable scatter of the runs into the order of the groups, through the
        // scratch area.
        int* tmp = scratch.data();
        // The next free place of each bucket. It is kept apart from the start, which the recursion
        // below still needs.
        std::vector<int> fill(buckets.size());
        for (std::size_t id = 0; id < buckets.size(); ++id)
            fill[id] = buckets[id].start;
        // Runs are taken in their order of arrival, so rows inside a group keep theirs: rows 0 to
        // 3 with values A A B A end as 0, 1, 3, 2.
        for (const TRun& run : runs) {
            std::copy(first + run.start, first + run.start + run.count, tmp + fill[run.bucket]);
            fill[run.bucket] += run.count;
        }
        std::copy(tmp, tmp + n, first);
    }

    parent->children.reserve(order.size());
    for (int id : order) {
        TNode* group = NewNode();
        group->parent = parent;
        group->pos = static_cast<int>(parent->children.size());
        group->level = level;
        // The group gets its own copy of the value, because the pointer into the row set is good
        // only while the tree is being built.
        group->value = *buckets[id].value;
        parent->children.push_back(group);
        int* from = first + buckets[id].start;
        // The rows of a group now lie side by side, so the next level reorders its own stretch and
        // touches no other group.
        BuildLevel(group, from, from + buckets[id].count, level + 1, scratch);
    }
}

// ---- Tree helpers -----------------------------------------------------------------

QModelIndex TGroupedModel::IndexOfNode(const TNode* node, int column) const {
    // The root and a node not linked in have no index. For the root that is what Qt expects, as an
    // invalid index stands for the top of the tree.
    if (node == nullptr || node == root_ || node->parent == nullptr)
        return {};
    return createIndex(node->pos, column, const_cast<TNode*>(node));
}

// Writes the new row numbers into the leaves after rowNodes_ has gained or lost an entry. Filtered
// rows have no leaf to correct.
void TGroupedModel::Renumber(int fromRow) {
    for (int row = fromRow; row < static_cast<int>(rowNodes_.size()); ++row)
        if (rowNodes_[row] != nullptr)
            rowNodes_[row]->row = row;
}

// Positions are stored in the nodes so that an index can be made without searching the parent;
// each insertion or removal must therefore correct the siblings behind it.
void TGroupedModel::Renumber(TNode* parent, int fromPos) {
    for (int pos = fromPos; pos < static_cast<int>(parent->children.size()); ++pos)
        parent->children[pos]->pos = pos;
}

// Changes the tree without telling any view. When the parent is already part of the tree, the
// caller must wrap the call in the matching begin and end calls.
void TGroupedModel::Link(TNode* parent, TNode* child, int pos) {
    parent->children.insert(parent->children.begin() + pos, child);
    child->parent = parent;
    Renumber(parent, pos);
}

void TGroupedModel::Unlink(TNode* child) {
    TNode* parent = child->parent;
    parent->children.erase(parent->children.begin() + child->pos);
    // The removed node still knows its old position, which is where the next sibling now stands.
    Renumber(parent, child->pos);
    child->parent = nullptr;
}

// Collects the rows below a path of group values, outermost first. The values before the last must
// each name an existing group exactly, or the result is empty. A text as last value stands for
// several groups: "abc" also takes in "ABC" beside it. A path that is empty or longer than the
// grouping gives no rows.
std::vector<int> TGroupedModel::RowsOfGroups(const std::vector<TFieldValue>& path) const {
    std::vector<int> rows;
    if (path.empty() || path.size() > groups_.size())
        return rows;
    const TNode* node = root_;
    for (std::size_t level = 0; level + 1 < path.size(); ++level) {
        bool found = false;
        const int slot = GroupSlot(node, path[level], found);
        if (!found)
            return rows;
        node = node->children[slot];
    }
    // Groups equal but for case stand together, in the order of their text.
    const TFieldValue& last = path.back();
    auto& kids = node->children;
    auto it = std::lower_bound(
        kids.begin(), kids.end(), last, [&](const TNode* child, const TFieldValue& v) {
            const int order = KindOrder(child->value) - KindOrder(v);
            return order != 0 ? order < 0
                              : child->value.IsText() &&
                                    Collation::CompareText(child->value.Text(), v.Text()) < 0;
        });
    std::vector<const TNode*> pending;
    for (; it != kids.end() && KindOrder((*it)->value) == KindOrder(last) &&
           (!last.IsText() ? CompareGroupValue((*it)->value, last) == 0
                           : Collation::CompareText((*it)->value.Text(), last.Text()) == 0);
         ++it)
        pending.push_back(*it);
    while (!pending.empty()) {
        const TNode* n = pending.back();
        pending.pop_back();
        // Only leaves carry a row number; groups keep the -1 from NewNode. The order of the walk
        // does not matter, as the rows are sorted at the end.
        if (n->row >= 0)
            rows.push_back(n->row);
        for (const TNode* child : n->children)
            pending.push_back(child);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A binary search that relies on the children being groups in the order of CompareGroupValue. When
// `found` is false, the result is the place where a new group for the value must go.
int TGroupedModel::GroupSlot(const TNode* parent, const TFieldValue& value, bool& found) const {
    auto it = std::lower_bound(parent->children.begin(), parent->children.end(), value,
                               [this](const TNode* child, const TFieldValue& v) {
                                   return CompareGroupValue(child->value, v) < 0;
                               });
    found = it != parent->children.end() && CompareGroupValue((*it)->value, value) == 0;
    return static_cast<int>(it - parent->children.begin());
}

// The place of the row among the data rows of `parent`, counted as if `skip`
// (one of them, or null) were not there.
int TGroupedModel::LeafSlot(const TNode* parent, int row, const TNode* skip) const {
    const auto& kids = parent->children;
    // A leaf whose value has just changed may stand out of order and mislead the binary search, so
    // it is left out.
    const int skipPos = skip != nullptr && skip->parent == parent ? skip->pos : -1;
    int lo = 0;
    int hi = static_cast<int>(kids.size()) - (skipPos >= 0 ? 1 : 0);
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        // With five children and the one at 2 skipped, the places 0, 1, 2, 3 stand for the
        // children 0, 1, 3, 4. The result is thus the position the leaf has after it was taken out
        // and put back.
        const TNode* at = kids[skipPos >= 0 && mid >= skipPos ? mid + 1 : mid];
        if (RowLess(at->row, row))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Follows the row's present values down the tree as far as groups exist. `level` comes back as the
// first level without a group, or as GroupLevels() when the path is complete; BuildChain goes on
// from that level.
TGroupedModel::TNode* TGroupedModel::DeepestGroup(int row, int& level) const {
    TNode* node = root_;
    for (level = 0; level < GroupLevels(); ++level) {
        bool found = false;
        const int slot = GroupSlot(node, Value(row, groups_[level]), found);
        if (!found)
            break;
        node = node->children[slot];
    }
    return node;
}

// New, unlinked groups for the levels from `level` on, for the row's values.
TGroupedModel::TNode* TGroupedModel::BuildChain(int row, int level, TNode*& bottom) {
    // Expects at least one missing level; otherwise both `top` and `bottom` end as null. With
    // three levels and `level` 1, `top` is the new group of level 1 and `bottom` the one of level
    // 2 inside it.
    TNode* top = nullptr;
    TNode* above = nullptr;
    for (int l = level; l < GroupLevels(); ++l) {
        TNode* group = NewNode();
        group->level = l;
        group->value = Value(row, groups_[l]);
        // These groups are not in the tree yet, so linking them needs no notice to the views.
        if (above != nullptr)
            Link(above, group, 0);
        else
            top = group;
        above = group;
    }
    bottom = above;
    return top;
}

void TGroupedModel::InsertLeaf(TNode* leaf) {
    int level = 0;
    TNode* deepest = DeepestGroup(leaf->row, level);
    // The missing groups and the leaf are put together first and hung into the tree as one piece,
    // so views see a single insertion and no empty group.
    if (level < GroupLevels()) {
        TNode* bottom = nullptr;
        TNode* top = BuildChain(leaf->row, level, bottom);
        Link(bottom, leaf, 0);
        bool found = false;
        const int slot = GroupSlot(deepest, top->value, found);
        beginInsertRows(IndexOfNode(deepest), slot, slot);
        Link(deepest, top, slot);
        endInsertRows();
        return;
    }
    const int slot = LeafSlot(deepest, leaf->row, nullptr);
    beginInsertRows(IndexOfNode(deepest), slot, slot);
    Link(deepest, leaf, slot);
    endInsertRows();
}

void TGroupedModel::RemoveEmptyChain(TNode* group) {
    if (group == root_ || !group->children.empty())
        return;
    // Climbs while the group is its parent's only child, so one removal takes out all that became
    // empty. If B was the only group in A, then A goes; if A has another group, only B goes.
    TNode* top = group;
    while (top->parent != root_ && top->parent->children.size() == 1)
        top = top->parent;
    beginRemoveRows(IndexOfNode(top->parent), top->pos, top->pos);
    Unlink(top);
    endRemoveRows();
}

// Compares with the two neighbours only, which is enough while the other siblings are in order
// among themselves. A row that still fits stays where it is without a search.
bool TGroupedModel::InOrder(const TNode* leaf) const {
    const auto& kids = leaf->parent->children;
    if (leaf->pos > 0 && !RowLess(kids[leaf->pos - 1]->row, leaf->row))
        return false;
    return leaf->pos + 1 >= static_cast<int>(kids.size()) ||
           RowLess(leaf->row, kids[leaf->pos + 1]->row);
}

// A data row moved among its siblings, from one place to another: the
// nodes stay where they are and the rows they stand for shift by one place,
// so that a view sees the rows in between change, not a move (a tree view
// lays out every row again after a move, which in a group of a million rows
// costs more than the whole edit). Persistent indexes follow their rows.
void TGroupedModel::Rotate(TNode* parent, int from, int to) {
    auto& kids = parent->children;
    const int lo = std::min(from, to);
    const int hi = std::max(from, to);
    // The persistent indexes on the nodes in between, with the rows they stood for.
    QModelIndexList before;
    std::vector<int> rowsBefore;
    // Must run before the rows shift: afterwards the same nodes stand for other rows, and it could
    // no longer be told which row an index meant.
    for (const QModelIndex& index : persistentIndexList()) {
        const TNode* n = NodeOf(index);
        if (index.isValid() && n->parent == parent && n->pos >= lo && n->pos <= hi) {
            before.push_back(index);
            rowsBefore.push_back(n->row);
        }
    }
    // Moving from 0 to 2, the rows 4, 7, 9 become 7, 9, 4; moving from 2 to 0 they become 9, 4, 7.
    const int moving = kids[from]->row;
    if (from < to)
        for (int pos = from; pos < to; ++pos)
            kids[pos]->row = kids[pos + 1]->row;
    else
        for (int pos = from; pos > to; --pos)
            kids[pos]->row = kids[pos - 1]->row;
    kids[to]->row = moving;
    // Each node in the range may stand for another row now, and the lookup of the new indexes
    // below already goes through rowNodes_.
    for (int pos = lo; pos <= hi; ++pos)
        rowNodes_[kids[pos]->row] = kids[pos];
    QModelIndexList after;
    after.reserve(before.size());
    for (std::size_t i = 0; i < rowsBefore.size(); ++i)
        after.push_back(IndexOfNode(rowNodes_[rowsBefore[i]], before[i].column()));
    changePersistentIndexList(before, after);
    emit dataChanged(IndexOfNode(kids[lo], 0), IndexOfNode(kids[hi], columnCount() - 1));
}

// Puts a changed row where its values say: under its groups (created when
// new, removed when left empty) and, when `sortNow`, in its sorted place.
void TGroupedModel::Place(TNode* leaf, bool sortNow) {
    const int row = leaf->row;
    const int last = columnCount() - 1;
    int level = 0;
    TNode* target = DeepestGroup(row, level);
    TNode* oldParent = leaf->parent;
    // The groups still fit, so the row changes at most its place among its siblings. While it is
    // under edit `sortNow` is false and it stays put, with just its cells reported as changed.
    if (target == oldParent && level == GroupLevels()) {
        const int from = leaf->pos;
        // The leaf itself is skipped in the search, so the slot is its final position, as Rotate
        // expects.
        const int slot = sortNow && !InOrder(leaf) ? LeafSlot(oldParent, row, leaf) : from;
        if (slot != from) {
            Rotate(oldParent, from, slot);
            return;
        }
        emit dataChanged(IndexOfNode(leaf, 0), IndexOfNode(leaf, last));
        return;
    }
    // Missing groups are inserted before the move, because the destination of beginMoveRows must
    // already be part of the model.
    if (level < GroupLevels()) {
        TNode* bottom = nullptr;
        TNode* top = BuildChain(row, level, bottom);
        bool found = false;
        const int slot = GroupSlot(target, top->value, found);
        beginInsertRows(IndexOfNode(target), slot, slot);
        Link(target, top, slot);
        endInsertRows();
        target = bottom;
    }
    // The leaf is not among the target's children yet, so nothing is skipped. Even a row under
    // edit moves to another group at once and gets its sorted place there.
    const int slot = LeafSlot(target, row, nullptr);
    beginMoveRows(IndexOfNode(oldParent), leaf->pos, leaf->pos, IndexOfNode(target), slot);
    Unlink(leaf);
    Link(target, leaf, slot);
    endMoveRows();
    // Follows the move, since the old group has to exist as its source until endMoveRows.
    RemoveEmptyChain(oldParent);
    emit dataChanged(IndexOfNode(leaf, 0), IndexOfNode(leaf, last));
}

// ---- Row set notifications ----------------------------------------------------------

void TGroupedModel::RowInserted(int index) {
    TNotifying notifying(notifying_);
    // The array and the numbers of the later leaves shift first, because the search for a place
    // compares rows by those numbers. After an insertion at 2, the former row 2 is row 3.
    rowNodes_.insert(rowNodes_.begin() + index, nullptr);
    Renumber(index + 1);
    TNode* leaf = NewNode();
    leaf->level = GroupLevels();
    leaf->row = index;
    rowNodes_[index] = leaf;
    // The filter is not asked, so a new row is shown until the next rebuild whatever it holds.
    InsertLeaf(leaf);
}

void TGroupedModel::RowAboutToBeRemoved(int index) {
    TNotifying notifying(notifying_);
    // Removal comes in two steps. Here the leaf leaves the tree while the row set still counts the
    // row; RowRemoved then closes the gap in the numbers.
    TNode* top = rowNodes_.at(index);
    if (top == nullptr)
        return;  // filtered out: not in the tree
    // Groups that hold nothing but this row go with it in the same removal, so no empty group is
    // left behind.
    while (top->parent != root_ && top->parent->children.size() == 1)
        top = top->parent;
    beginRemoveRows(IndexOfNode(top->parent), top->pos, top->pos);
    Unlink(top);
    endRemoveRows();
    rowNodes_[index] = nullptr;
}

void TGroupedModel::RowRemoved(int index) {
    TNotifying notifying(notifying_);
    // The row set now numbers its rows without this one, so the later entries move down by one and
    // their leaves are renumbered to match.
    rowNodes_.erase(rowNodes_.begin() + index);
    Renumber(index);
}

void TGroupedModel::RowChanged(int index) {
    TNotifying notifying(notifying_);
    // A row filtered out stays so until the next rebuild, whatever it holds now.
    TNode* leaf = rowNodes_.at(index);
    if (leaf == nullptr)
        return;
    const bool edited = rows_.State() != TRowSetState::Browse && rows_.CurrentIndex() == index;
    // The key is remembered instead of the index, because rows inserted or removed before the edit
    // ends would shift the index. StateChanged does the sorting that is put off here.
    if (edited)
        unsorted_ = rows_.KeyAt(index);
    Place(leaf, !edited);
}

void TGroupedModel::DataReset() {
    TNotifying notifying(notifying_);
    Rebuild();
}

void TGroupedModel::CurrentChanged(int /*index*/) {
    TNotifying notifying(notifying_);
    // The signal goes out while the notification is still counted, so a slot that calls submit()
    // or revert() in answer is turned away.
    emit RowSetCurrentChanged();
}

void TGroupedModel::StateChanged() {
    TNotifying notifying(notifying_);
    // The edit is over, so the row may now take its sorted place. It may also be gone, or have no
    // node in the tree, and then there is nothing to place.
    if (rows_.State() == TRowSetState::Browse && unsorted_ != 0) {
        const int row = rows_.IndexOfKey(unsorted_);
        unsorted_ = 0;
        if (row >= 0 && rowNodes_[row] != nullptr)
            Place(rowNodes_[row], true);
    }
    emit RowSetStateChanged();
}

// ---- Lookups ----------------------------------------------------------------------

bool TGroupedModel::IsGroup(const QModelIndex& index) const {
    // An invalid index, which stands for the top of the tree, does not count as a group.
    return index.isValid() && NodeOf(index)->level < GroupLevels();
}

int TGroupedModel::Level(const QModelIndex& index) const {
    return index.isValid() ? NodeOf(index)->level : -1;
}

TGroupPath TGroupedModel::GroupPath(const QModelIndex& index) const {
    TGroupPath path;
    if (!IsGroup(index))
        return path;
    // Climbs from the group to the root and then turns the list round, so the outermost group
    // comes first. Each entry carries the value and the position among its siblings.
    for (const TNode* n = NodeOf(index); n != root_; n = n->parent)
        path.push_back({n->value, n->pos});
    std::reverse(path.begin(), path.end());
    return path;
}

int TGroupedModel::RowOf(const QModelIndex& index) const {
    return index.isValid() && !IsGroup(index) ? NodeOf(index)->row : -1;
}

// For a leaf this is its own row, for a group the first row shown below it, found by following
// first children. A group without rows gives -1.
int TGroupedModel::FirstRowOf(const QModelIndex& index) const {
    if (!index.isValid())
        return -1;
    const TNode* n = NodeOf(index);
    while (n->level < GroupLevels()) {
        if (n->children.empty())
            return -1;
        n = n->children.front();
    }
    return n->row;
}

TRowKey TGroupedModel::KeyOf(const QModelIndex& index) const {
    const int row = RowOf(index);
    // Groups and invalid indexes give 0, the key that stands for no row.
    return row >= 0 ? rows_.KeyAt(row) : 0;
}

QModelIndex TGroupedModel::IndexOfRow(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(rowNodes_.size()))
        return {};
    // A filtered row has a null entry, which IndexOfNode turns into an invalid index.
    return IndexOfNode(rowNodes_[row], column);
}

QModelIndex TGroupedModel::IndexOfKey(TRowKey key, int column) const {
    return IndexOfRow(rows_.IndexOfKey(key), column);
}

// ---- Operations ---------------------------------------------------------------------

void TGroupedModel::ReportError(const std::string& text) {
    // Counts refusals whichever way they are shown; ReportFailure also counts those that are not
    // put into words.
    ++reported_;
    if (messages_ != nullptr) {
        messages_->Error(text);
    } else {
        TQtMessages fallback;
        fallback.Error(text);
    }
}

void TGroupedModel::ReportFailure() {
    try {
        // Rethrows the exception being handled in order to sort it by type, so this may be called
        // only from inside a catch block; elsewhere the bare throw ends the program.
        throw;
    } catch (const EAbort&) {
        // a refusal that has already told the user, or needs no words
        ++reported_;
    } catch (const std::exception& e) {
        ReportError(e.what());
    }
}

bool TGroupedModel::MoveTo(const QModelIndex& index) {
    // Choosing a group makes its first shown row the current one.
    const int row = FirstRowOf(index);
    if (row < 0)
        return false;
    try {
        // Exceptions are reported and turned into false here, as they must not travel through Qt's
        // event handling. submit, revert and setData do the same.
        return rows_.LocateKey(rows_.KeyAt(row));
    } catch (...) {
        ReportFailure();
        return false;
    }
}

bool TGroupedModel::submit() {
    // A tree view calls submit() by itself when its current row changes, which may happen in the
    // middle of a notification. Posting then would start a new change before the current one has
    // reached everyone.
    if (Notifying())
        return false;
    try {
        rows_.Post();
        return true;
    } catch (...) {
        ReportFailure();
        return false;
    }
}

void TGroupedModel::revert() {
    if (Notifying())
        return;
    try {
        rows_.Cancel();
    } catch (...) {
        ReportFailure();
    }
}

// ---- QAbstractItemModel -------------------------------------------------------------

QModelIndex TGroupedModel::index(int row, int column, const QModelIndex& parent) const {
    const TNode* p = NodeOf(parent);
    // By Qt's convention only the first column has children, so a parent in another column yields
    // nothing; rowCount and hasChildren agree with this.
    if (parent.column() > 0 || row < 0 || row >= static_cast<int>(p->children.size()) ||
        column < 0 || column >= columnCount())
        return {};
    // The index carries a pointer to its node, from which the other methods read level, row and
    // parent without a search.
    return createIndex(row, column, p->children[row]);
}

QModelIndex TGroupedModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return {};
    return IndexOfNode(NodeOf(child)->parent);
}

int TGroupedModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(NodeOf(parent)->children.size());
}

int TGroupedModel::columnCount(const QModelIndex& /*parent*/) const {
    return static_cast<int>(columns_.size());
}

bool TGroupedModel::hasChildren(const QModelIndex& parent) const {
    return parent.column() <= 0 && !NodeOf(parent)->children.empty();
}

QVariant TGroupedModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const TNode* n = NodeOf(index);
    if (n->level < GroupLevels()) {
        switch (role) {
        case Qt::DisplayRole:
            // A group shows one caption, in the first column; its other cells are blank. The
            // caption hook, when set, replaces the default of field name, separator and value.
            if (index.column() != 0)
                return {};
            if (caption_)
                return ToQString(caption_(GroupPath(index)));
            return ToQString(rows_.Field(groups_[n->level]).DisplayName() +
                             Texts::GroupCaptionSeparator + n->value.AsString());
        case Qt::BackgroundRole:
        case Qt::ForegroundRole:
        case Qt::FontRole:
            return style_ ? style_(GroupPath(index), role) : QVariant();
        case KeyRole:
            return qlonglong(0);
        case LevelRole:
            return n->level;
        case GroupValueRole:
            return ToQString(n->value.AsString());
        default:
            return {};
        }
    }
    // The column needs no check here, because index() gives out no index beyond the columns.
    const int field = columns_[index.column()];
    const TFieldDef& def = rows_.Field(field);
    switch (role) {
    case Qt::DisplayRole:
        return ToQString(Value(n->row, field).AsString());
    case Qt::EditRole: {
        const TFieldValue& v = Value(n->row, field);
        switch (def.Kind) {
        case TFieldKind::Text:
            return ToQString(v.AsString());
        case TFieldKind::Integer:
            // An empty number comes out as an invalid variant and not as 0, which is how the
            // compatibility editor tells the two apart.
            return v.IsNull() ? QVariant() : QVariant(v.AsInteger());
        case TFieldKind::Boolean:
            return v.IsNull() ? QVariant() : QVariant(v.AsBoolean());
        }
        return {};
    }
    case KeyRole:
        return qlonglong(rows_.KeyAt(n->row));
    case LevelRole:
        return n->level;
    case MaxLengthRole:
        // Kinds other than text answer 0, which the line edit's limit takes to mean no limit.
        return def.Kind == TFieldKind::Text ? def.Size : 0;
    default:
        return {};
    }
}

bool TGroupedModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // This also turns away groups and invalid indexes, since flags() does not mark them editable.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int field = FieldOfColumn(index.column());
    const TFieldDef& def = rows_.Field(field);
    // The key is taken before LocateKey, which can set off notifications that rearrange the tree
    // under the index.
    const TRowKey key = KeyOf(index);
    TFieldValue v;
    // Blank text empties a number or a Boolean, leaving `v` as an empty value. In a text field,
    // spaces are content and are stored.
    const bool empty =
        value.isNull() || (value.typeId() == QMetaType::QString &&
                           value.toString().trimmed().isEmpty() && def.Kind != TFieldKind::Text);
    if (!empty) {
        switch (def.Kind) {
        case TFieldKind::Text: {
            const QString text = value.toString();
            std::string bytes;
            if (!FromQString(text, bytes)) {
                ReportError(Format(Texts::CharNotInCodePage, {ForeignCharCode(text)}));
                return false;
            }
            // A longer text read from a file stays as it is, and may be shortened.
            const std::size_t room =
                std::max<std::size_t>(def.Size, Value(NodeOf(index)->row, field).Text().size());
            // Lengths are counted in bytes of the code page. With a size of 10 and a stored text
            // of 14, a new text of 12 passes and one of 15 is refused; the message names the 10.
            if (def.Size > 0 && bytes.size() > room) {
                ReportError(Format(Texts::TextTooLong, {std::to_string(def.Size)}));
                return false;
            }
            v = TFieldValue(std::move(bytes));
            break;
        }
        case TFieldKind::Integer: {
            bool ok = false;
            const int number = value.toInt(&ok);
            if (!ok) {
                std::string text;
                FromQString(value.toString(), text);
                ReportError(Format(Texts::NotAnInteger, {text}));
                return false;
            }
            v = TFieldValue(number);
            break;
        }
        case TFieldKind::Boolean:
            v = TFieldValue(value.toBool());
            break;
        }
    }
    try {
        // The row set is moved only when another row is current, so that several cells of one row
        // can be changed within the same edit.
        if (rows_.CurrentKey() != key && !rows_.LocateKey(key))
            return false;
        // No dataChanged is sent from here: the views hear of the change through RowChanged, which
        // may also move the row to another group.
        rows_.SetValue(field, std::move(v));
        return true;
    } catch (...) {
        ReportFailure();
        return false;
    }
}

QVariant TGroupedModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    const int field = FieldOfColumn(section);
    return field >= 0 ? ToQString(rows_.Field(field).DisplayName()) : QVariant();
}

Qt::ItemFlags TGroupedModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    const TNode* n = NodeOf(index);
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (n->level < GroupLevels())
        return f;
    f |= Qt::ItemNeverHasChildren;
    // What depends on the column alone was settled by KnowColumns, so the hook is called only for
    // columns where its answer may differ from row to row.
    switch (columnKinds_[index.column()]) {
    case TColumnKind::Calculated:
        break;
    case TColumnKind::AskHook:
        if (!readOnly_(n->row, columns_[index.column()]))
            f |= Qt::ItemIsEditable;
        break;
    case TColumnKind::Editable:
        f |= Qt::ItemIsEditable;
        break;
    }
    return f;
}
