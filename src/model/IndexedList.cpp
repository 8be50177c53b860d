/*
 * Keeps three structures in step: slots that own the items in list order, a Fenwick tree that
 * counts live slots, and a hash index whose entry for a name heads a chain of same-named items
 * ordered by slot. A removal empties its slot and lowers the tree's counts, so positions and slots
 * can differ until Compact closes the holes. Renaming and removal unlink the item from the index
 * first, while its old name still leads to its chain.
 */
#include "model/IndexedList.h"

#include <utility>

TIndexedList::TIndexedList(bool caseSensitive) : index_(caseSensitive) {
    // Node 0 carries no count; it keeps the tree one longer than the slots, which the bounds in At
    // and TreeAdd rely on.
    tree_.push_back(0);
}

TIndexedList::~TIndexedList() {
    Clear();
}

void TIndexedList::Reserve(std::size_t count) {
    slots_.reserve(count);
    tree_.reserve(count + 1);
    index_.Reserve(count);
}

void TIndexedList::Swap(TIndexedList& other) noexcept {
    slots_.swap(other.slots_);
    tree_.swap(other.tree_);
    std::swap(live_, other.live_);
    std::swap(index_, other.index_);
}

void TIndexedList::TreeAdd(std::size_t slot, int delta) {
    // i & (~i + 1) is the lowest set bit, so slot 4 updates nodes 5, 6, 8 and so on.
    for (std::size_t i = slot + 1; i < tree_.size(); i += i & (~i + 1))
        tree_[i] += delta;
}

std::size_t TIndexedList::Prefix(std::size_t slots) const {
    std::int64_t sum = 0;
    for (std::size_t i = slots; i > 0; i -= i & (~i + 1))
        sum += tree_[i];
    return static_cast<std::size_t>(sum);
}

TIndexedItem* TIndexedList::At(std::size_t index) const {
    if (index >= live_)
        return nullptr;
    // Binary lifting: the slot that holds the (index + 1)-th live item.
    std::size_t pos = 0;
    auto rest = static_cast<std::int64_t>(index) + 1;
    std::size_t step = 1;
    while (step * 2 < tree_.size())
        step *= 2;
    // The strict comparison stops short of the wanted item, so pos ends as its zero-based slot.
    // With slot 1 of four empty the nodes hold 1, 1, 1, 3; index 1 skips node 4, takes node 2 and
    // lands on slot 2.
    for (; step > 0; step /= 2) {
        std::size_t next = pos + step;
        if (next < tree_.size() && tree_[next] < rest) {
            pos = next;
            rest -= tree_[next];
        }
    }
    return slots_[pos].get();
}

std::size_t TIndexedList::IndexOf(const TIndexedItem* item) const {
    return Prefix(item->slot_);
}

TIndexedItem* TIndexedList::Find(std::string_view name) const {
    TIndexedItem* const* head = index_.Find(name);
    return head ? *head : nullptr;
}

std::vector<TIndexedItem*> TIndexedList::FindAll(std::string_view name) const {
    std::vector<TIndexedItem*> all;
    for (TIndexedItem* item = Find(name); item; item = item->nextSame_)
        all.push_back(item);
    return all;
}

void TIndexedList::IndexInsert(TIndexedItem* item) {
    item->nextSame_ = nullptr;
    auto [head, added] = index_.Insert(item);
    if (added)
        return;
    // An earlier item takes over the entry in place; Insert matched the full hash, so the stored
    // one still fits.
    if (item->slot_ < (*head)->slot_) {
        item->nextSame_ = *head;
        *head = item;
        return;
    }
    TIndexedItem* before = *head;
    while (before->nextSame_ && before->nextSame_->slot_ < item->slot_)
        before = before->nextSame_;
    item->nextSame_ = before->nextSame_;
    before->nextSame_ = item;
}

void TIndexedList::IndexErase(TIndexedItem* item) {
    TIndexedItem** head = index_.Find(item->name_);
    if (!head)
        return;
    if (*head == item) {
        // The entry passes to the next item, or the later ones of that name could no longer be
        // found.
        if (item->nextSame_)
            *head = item->nextSame_;
        else
            index_.Erase(item->name_);
    } else {
        TIndexedItem* before = *head;
        while (before->nextSame_ && before->nextSame_ != item)
            before = before->nextSame_;
        if (before->nextSame_)
            before->nextSame_ = item->nextSame_;
    }
    item->nextSame_ = nullptr;
}

TIndexedItem* TIndexedList::Append(std::unique_ptr<TIndexedItem> item, std::string name) {
    TIndexedItem* p = item.get();
    p->name_ = std::move(name);
    p->slot_ = slots_.size();
    const bool holes = live_ != slots_.size();
    slots_.push_back(std::move(item));
    // The new tree node covers the slots (k - lowbit(k), k]; without holes
    // every one of them is live, which is how a list is filled.
    std::size_t k = slots_.size();
    std::size_t low = k & (~k + 1);
    tree_.push_back(static_cast<std::int32_t>(holes ? 1 + Prefix(k - 1) - Prefix(k - low) : low));
    ++live_;
    IndexInsert(p);
    return p;
}

TIndexedItem* TIndexedList::Insert(std::size_t index, std::unique_ptr<TIndexedItem> item,
                                   std::string name) {
    if (index >= live_)
        return Append(std::move(item), std::move(name));
    // Without holes a position is also a slot number, so index can be used directly below.
    if (live_ != slots_.size())
        Compact();
    TIndexedItem* p = item.get();
    p->name_ = std::move(name);
    slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    for (std::size_t i = index; i < slots_.size(); ++i)
        slots_[i]->slot_ = i;
    ++live_;
    RebuildTree();
    // Comes after the renumbering, because the chain is ordered by comparing slots.
    IndexInsert(p);
    return p;
}

void TIndexedList::Rename(TIndexedItem* item, std::string name) {
    IndexErase(item);
    item->name_ = std::move(name);
    IndexInsert(item);
}

std::unique_ptr<TIndexedItem> TIndexedList::Extract(TIndexedItem* item) {
    IndexErase(item);
    std::unique_ptr<TIndexedItem> owned = std::move(slots_[item->slot_]);
    TreeAdd(item->slot_, -1);
    --live_;
    std::size_t holes = slots_.size() - live_;
    // Of 200 slots, the 101st removal compacts (101 holes, 99 live); a list of 64 slots or fewer
    // never does.
    if (holes > 64 && holes > live_)
        Compact();
    return owned;
}

// Order is kept, so the name chains stay valid; an item already in place is moved onto itself,
// which unique_ptr survives.
void TIndexedList::Compact() {
    std::size_t n = 0;
    for (auto& s : slots_)
        if (s) {
            s->slot_ = n;
            slots_[n++] = std::move(s);
        }
    slots_.resize(n);
    RebuildTree();
}

// Every slot is live.
void TIndexedList::RebuildTree() {
    const std::size_t n = slots_.size();
    tree_.assign(n + 1, 0);
    for (std::size_t i = 1; i <= n; ++i) {
        tree_[i] += 1;
        std::size_t parent = i + (i & (~i + 1));
        // Node i is complete here, since its contributors have lower numbers, so one pass
        // suffices.
        if (parent <= n)
            tree_[parent] += tree_[i];
    }
}

void TIndexedList::Clear() {
    // Items may look at the list while they are freed; let them find it empty.
    auto doomed = std::move(slots_);
    slots_.clear();
    tree_.assign(1, 0);
    live_ = 0;
    index_.Clear();
    doomed.clear();
}
