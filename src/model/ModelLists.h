#pragma once
#include "model/IndexedList.h"
#include "platform/Collation.h"

#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class TType;

// a + b, built by appending (a literal in front of a temporary string makes
// g++ 12 warn falsely at -O2).
inline std::string Joined(std::string_view a, std::string_view b) {
    std::string out;
    out.reserve(a.size() + b.size());
    out.append(a).append(b);
    return out;
}

// One attribute of an entry with its value type (not owned).
struct TAttr {
    std::string Name;
    TType* Type = nullptr;
};

// The ordered attributes of one entry: a tag's attributes, a CSS rule's
// descriptors, an SSI command's parameters, the ASP directives or an
// operator's operands. Names are found without regard to case.
class TAttrList {
public:
    TAttrList() = default;
    TAttrList(const TAttrList&) = delete;
    TAttrList& operator=(const TAttrList&) = delete;
    virtual ~TAttrList() = default;

    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    const std::string& Name(int i) const { return items_.at(i).Name; }
    TType* Type(int i) const { return items_.at(i).Type; }
    void SetType(int i, TType* type) { items_.at(i).Type = type; }
    // The first attribute of the name, or -1.
    int IndexOf(std::string_view name) const;
    bool Contains(std::string_view name) const { return IndexOf(name) >= 0; }

    // Appended at the end without a duplicate check (the readers keep file content as it is).
    int Add(std::string name, TType* type);
    void Reserve(std::size_t count) { items_.reserve(count); }
    void Rename(int i, std::string name);
    void Delete(int i);
    void Clear();

    std::vector<TAttr>::const_iterator begin() const { return items_.begin(); }
    std::vector<TAttr>::const_iterator end() const { return items_.end(); }

private:
    std::vector<TAttr> items_;
    TFirstPositionIndex index_;
};

// The attribute list of a tag of HTML, WML or XML.
class TTagList : public TAttrList {
public:
    std::uint32_t Position = 0;  // offset of the tag's record in its file
    bool RulesLoaded = false;
};

// The style properties that apply to one HTML tag's style attribute, in order.
class TStyleSet {
public:
    int Count() const { return static_cast<int>(names_.size()); }
    bool Empty() const { return names_.empty(); }
    const std::string& Name(int i) const { return names_.at(i); }
    int IndexOf(std::string_view name) const;
    bool Contains(std::string_view name) const { return IndexOf(name) >= 0; }
    void Add(std::string name);
    void Rename(int i, std::string name);
    void Delete(int i);

    std::vector<std::string>::const_iterator begin() const { return names_.begin(); }
    std::vector<std::string>::const_iterator end() const { return names_.end(); }

private:
    std::vector<std::string> names_;
    TFirstPositionIndex index_;
};

// A list kept sorted without regard to case that holds a key at most once:
// adding a key already present is ignored.
template <class TValue> class TSortedList {
public:
    using TMap = std::map<std::string, TValue, Collation::LessText>;

    TSortedList() = default;
    TSortedList(const TSortedList&) = delete;
    TSortedList& operator=(const TSortedList&) = delete;
    TSortedList(TSortedList&&) = default;  // the index keeps pointing into the moved map
    TSortedList& operator=(TSortedList&&) = default;

    std::size_t Count() const { return map_.size(); }
    bool Empty() const { return map_.empty(); }
    bool Contains(std::string_view key) const { return index_.Find(key) != nullptr; }
    const TValue* Find(std::string_view key) const {
        auto* it = index_.Find(key);
        return it ? &(*it)->second : nullptr;
    }
    TValue* Find(std::string_view key) {
        auto* it = index_.Find(key);
        return it ? &(*it)->second : nullptr;
    }
    // False when the key was already present (its value is then unchanged).
    bool Add(std::string key, TValue value) {
        if (index_.Find(key))
            return false;
        // Files hold their keys in order: the end is then the place, found
        // with one comparison instead of a walk of the tree.
        auto it = map_.emplace_hint(map_.end(), std::move(key), std::move(value));
        index_.Insert(it);
        return true;
    }
    bool Remove(std::string_view key) {
        auto* it = index_.Find(key);
        if (!it)
            return false;
        Erase(*it);
        return true;
    }
    // The entry leaves its place and is added again under the new key, so the
    // list stays sorted; the new key is ignored when already present.
    bool Rekey(std::string_view oldKey, std::string newKey) {
        auto* it = index_.Find(oldKey);
        if (!it)
            return false;
        TValue value = std::move((*it)->second);
        Erase(*it);
        Add(std::move(newKey), std::move(value));
        return true;
    }
    // Adds entries given in sorted order with one walk of the tree for the
    // first; keys already present are ignored as in Add.
    void AddSorted(std::vector<std::pair<std::string, TValue>>&& entries) {
        auto hint = map_.end();
        bool first = true;
        for (auto& [key, value] : entries) {
            if (index_.Find(key))
                continue;
            if (first)
                hint = map_.lower_bound(key);
            first = false;
            auto it = map_.emplace_hint(hint, std::move(key), std::move(value));
            index_.Insert(it);
            hint = std::next(it);
        }
    }
    void Clear() {
        index_.Clear();
        map_.clear();
    }

    typename TMap::const_iterator begin() const { return map_.begin(); }
    typename TMap::const_iterator end() const { return map_.end(); }
    typename TMap::iterator begin() { return map_.begin(); }
    typename TMap::iterator end() { return map_.end(); }
    // The keys that begin with `prefix` (without regard to case) stand together
    // in the sorted order, starting at the first key not below the prefix.
    typename TMap::iterator PrefixBegin(std::string_view prefix) {
        return map_.lower_bound(prefix);
    }
    typename TMap::const_iterator PrefixBegin(std::string_view prefix) const {
        return map_.lower_bound(prefix);
    }
    bool HasKeyWithPrefix(std::string_view prefix) const {
        auto it = map_.lower_bound(prefix);
        return it != map_.end() && HasPrefix(it->first, prefix);
    }
    static bool HasPrefix(std::string_view key, std::string_view prefix) {
        return key.size() >= prefix.size() &&
               Collation::CompareText(key.substr(0, prefix.size()), prefix) == 0;
    }
    typename TMap::iterator Erase(typename TMap::iterator it) {
        index_.Erase(it->first);
        return map_.erase(it);
    }

private:
    struct TKeyOf {
        std::string_view operator()(typename TMap::iterator it) const { return it->first; }
    };
    TMap map_;
    // Exact keys are found by hashing; the tree is walked only to insert and for ranges.
    THashIndex<typename TMap::iterator, TKeyOf> index_;
};

// CSS style properties with their value types (not owned).
using TStyleList = TSortedList<TType*>;
// Compatibility keys with their codes.
using TCompatList = TSortedList<std::uint8_t>;
