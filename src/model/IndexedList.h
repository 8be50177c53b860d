#pragma once
#include "model/HashIndex.h"
#include "model/NameHash.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TIndexedList;

// Anything kept in a TIndexedList under a name. The name changes only through
// the list, so that the index never goes stale.
class TIndexedItem {
public:
    TIndexedItem() = default;
    TIndexedItem(const TIndexedItem&) = delete;
    TIndexedItem& operator=(const TIndexedItem&) = delete;
    virtual ~TIndexedItem() = default;

    const std::string& Name() const { return name_; }

private:
    friend class TIndexedList;
    std::string name_;
    std::size_t slot_ = 0;
    TIndexedItem* nextSame_ = nullptr;  // the next item of a matching name, in list order
};

// An ordered list of named, owned items that finds the first item of a name
// without scanning and stays cheap to change at tens of thousands of items.
// Removed items leave a hole that a later compaction closes; a Fenwick tree
// over the slots turns positions into slots and back in logarithmic time.
class TIndexedList {
public:
    explicit TIndexedList(bool caseSensitive = false);
    ~TIndexedList();
    TIndexedList(const TIndexedList&) = delete;
    TIndexedList& operator=(const TIndexedList&) = delete;

    bool CaseSensitive() const { return index_.CaseSensitive(); }
    bool NameMatches(std::string_view a, std::string_view b) const {
        return index_.NameMatches(a, b);
    }

    std::size_t Count() const { return live_; }
    bool Empty() const { return live_ == 0; }
    // The item at a position in list order; none past the end.
    TIndexedItem* At(std::size_t index) const;
    std::size_t IndexOf(const TIndexedItem* item) const;
    // The first item, in list order, whose name matches.
    TIndexedItem* Find(std::string_view name) const;
    // Every item whose name matches, in list order.
    std::vector<TIndexedItem*> FindAll(std::string_view name) const;

    TIndexedItem* Append(std::unique_ptr<TIndexedItem> item, std::string name);
    // Puts the item at a position in list order (the end when past it). In
    // the middle this moves every later slot: it is for taking a step back
    // (an entry deleted coming back to its place), not for filling a list.
    TIndexedItem* Insert(std::size_t index, std::unique_ptr<TIndexedItem> item, std::string name);
    void Rename(TIndexedItem* item, std::string name);
    // Takes the item out of the list and hands it to the caller.
    std::unique_ptr<TIndexedItem> Extract(TIndexedItem* item);
    void Clear();
    // Exchanges the contents of two lists of the same collation; the items,
    // and everything that points at them, stay as they are.
    void Swap(TIndexedList& other) noexcept;
    // Makes room for `count` items in all.
    void Reserve(std::size_t count);

    class TIterator {
    public:
        // Not named "slots": the Qt headers turn that word into nothing.
        TIterator(const std::vector<std::unique_ptr<TIndexedItem>>* items, std::size_t i)
            : slots_(items), i_(i) {
            Skip();
        }
        TIndexedItem* operator*() const { return (*slots_)[i_].get(); }
        TIterator& operator++() {
            ++i_;
            Skip();
            return *this;
        }
        bool operator==(const TIterator& other) const { return i_ == other.i_; }

    private:
        void Skip() {
            while (i_ < slots_->size() && !(*slots_)[i_])
                ++i_;
        }
        const std::vector<std::unique_ptr<TIndexedItem>>* slots_;
        std::size_t i_;
    };
    TIterator begin() const { return TIterator(&slots_, 0); }
    TIterator end() const { return TIterator(&slots_, slots_.size()); }

private:
    struct TItemName {
        std::string_view operator()(const TIndexedItem* item) const { return item->Name(); }
    };

    void IndexInsert(TIndexedItem* item);
    void IndexErase(TIndexedItem* item);
    void TreeAdd(std::size_t slot, int delta);
    std::size_t Prefix(std::size_t count) const;  // live items among the first `count` slots
    void Compact();
    void RebuildTree();

    std::vector<std::unique_ptr<TIndexedItem>> slots_;
    std::vector<std::int32_t> tree_;  // 1-based Fenwick tree, 1 per live slot
    std::size_t live_ = 0;
    // Each name leads to the first item of that name; later ones hang on it.
    THashIndex<TIndexedItem*, TItemName> index_;
};

// A list of names in insertion order, each owning an object, found without
// regard to case.
template <class TObject> class TNameList {
public:
    class TEntry : public TIndexedItem {
    public:
        std::unique_ptr<TObject> Object;
    };

    std::size_t Count() const { return list_.Count(); }
    bool Empty() const { return list_.Empty(); }
    TEntry* At(std::size_t index) const { return static_cast<TEntry*>(list_.At(index)); }
    const std::string& Name(std::size_t index) const { return At(index)->Name(); }
    TObject* Object(std::size_t index) const { return At(index)->Object.get(); }
    std::size_t IndexOf(const TEntry* entry) const { return list_.IndexOf(entry); }

    TEntry* Find(std::string_view name) const { return static_cast<TEntry*>(list_.Find(name)); }
    TObject* FindObject(std::string_view name) const {
        TEntry* e = Find(name);
        return e ? e->Object.get() : nullptr;
    }
    bool Contains(std::string_view name) const { return list_.Find(name) != nullptr; }
    // Every entry whose name matches, in list order.
    std::vector<TEntry*> FindAll(std::string_view name) const {
        std::vector<TEntry*> all;
        for (TIndexedItem* item : list_.FindAll(name))
            all.push_back(static_cast<TEntry*>(item));
        return all;
    }

    // Appended at the end; adders that must keep names unique check first.
    TEntry* Add(std::string name, std::unique_ptr<TObject> object) {
        auto entry = std::make_unique<TEntry>();
        entry->Object = std::move(object);
        return static_cast<TEntry*>(list_.Append(std::move(entry), std::move(name)));
    }
    // Put at a position in list order; see TIndexedList::Insert.
    TEntry* Insert(std::size_t index, std::string name, std::unique_ptr<TObject> object) {
        auto entry = std::make_unique<TEntry>();
        entry->Object = std::move(object);
        return static_cast<TEntry*>(list_.Insert(index, std::move(entry), std::move(name)));
    }
    void Rename(TEntry* entry, std::string name) { list_.Rename(entry, std::move(name)); }
    void Delete(TEntry* entry) { list_.Extract(entry); }
    void Clear() { list_.Clear(); }
    void Swap(TNameList& other) noexcept { list_.Swap(other.list_); }
    void Reserve(std::size_t count) { list_.Reserve(count); }

    class TIterator {
    public:
        explicit TIterator(TIndexedList::TIterator it) : it_(it) {}
        TEntry& operator*() const { return *static_cast<TEntry*>(*it_); }
        TIterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator==(const TIterator& other) const { return it_ == other.it_; }

    private:
        TIndexedList::TIterator it_;
    };
    TIterator begin() const { return TIterator(list_.begin()); }
    TIterator end() const { return TIterator(list_.end()); }

private:
    TIndexedList list_;
};

// The index of a short list kept in a vector: lists of a few entries are
// scanned, longer ones get a map of each name's first position, rebuilt
// after a change that moves positions. Most lists stay short, so the map is
// made only when one is first searched past the scan limit; a copy or a move
// starts without it.
class TFirstPositionIndex {
public:
    static constexpr int ScanLimit = 16;

    TFirstPositionIndex() = default;
    TFirstPositionIndex(const TFirstPositionIndex&) {}
    TFirstPositionIndex(TFirstPositionIndex&&) noexcept {}
    TFirstPositionIndex& operator=(const TFirstPositionIndex&) {
        Invalidate();
        return *this;
    }
    TFirstPositionIndex& operator=(TFirstPositionIndex&&) noexcept {
        Invalidate();
        return *this;
    }

    template <class TNameAt> int Find(std::string_view name, int count, TNameAt nameAt) const {
        if (count <= ScanLimit) {
            TNameEqual equal;
            for (int i = 0; i < count; ++i)
                if (equal(nameAt(i), name))
                    return i;
            return -1;
        }
        if (!map_) {
            map_ = std::make_unique<TNameMap<int>>();
            map_->reserve(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i)
                map_->try_emplace(std::string(nameAt(i)), i);
        }
        auto it = map_->find(name);
        return it == map_->end() ? -1 : it->second;
    }
    // A name appended at `position` keeps the map valid.
    void Appended(std::string_view name, int position) {
        if (map_)
            map_->try_emplace(std::string(name), position);
    }
    void Invalidate() { map_.reset(); }

private:
    mutable std::unique_ptr<TNameMap<int>> map_;  // none until needed, and after a change
};
