#pragma once
#include <string>
#include <utility>
#include <vector>

// A list of texts, each with an optional non-owning object pointer, optionally
// kept sorted, with a duplicates policy. Entries of the form name=value have
// as name the text before the first "=".
class TStringList {
public:
    enum class TDuplicates { Ignore, Accept, Error };

    TStringList() = default;
    TStringList(std::initializer_list<std::string> texts);
    TStringList(const TStringList&) = default;
    TStringList& operator=(const TStringList&) = default;
    virtual ~TStringList() = default;

    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    const std::string& Strings(int i) const { return items_.at(i).text; }
    const std::string& operator[](int i) const { return Strings(i); }
    void SetString(int i, const std::string& text);
    void* Objects(int i) const { return items_.at(i).object; }
    void SetObject(int i, void* object) { items_.at(i).object = object; }

    // Sorted lists insert at the sorted place and apply the duplicates policy
    // (Ignore returns the existing index, Error throws EError).
    int Add(std::string text) { return AddObject(std::move(text), nullptr); }
    int AddObject(std::string text, void* object);
    void Reserve(std::size_t count) { items_.reserve(count); }
    // Refused (EError) on a sorted list.
    void Insert(int index, const std::string& text, void* object = nullptr);
    void Delete(int index);
    void Clear() { items_.clear(); }
    void Exchange(int a, int b);
    void Move(int from, int to);
    void Assign(const TStringList& other);  // texts and objects; keeps own class and policy

    virtual int IndexOf(const std::string& text) const;
    // Binary search; true when found. `index` is the first equal entry, or
    // where the text would be inserted.
    virtual bool Find(const std::string& text, int& index) const;
    virtual void Sort();
    int IndexOfObject(const void* object) const;

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    TDuplicates Duplicates = TDuplicates::Ignore;

    std::string Names(int i) const;           // empty when the entry has no "="
    std::string ValueFromIndex(int i) const;  // the text after the first "="
    int IndexOfName(const std::string& name) const;
    std::string Values(const std::string& name) const;
    void SetValue(const std::string& name, const std::string& value);

    // Lines joined by "\r\n"; setting splits at "\r\n", "\r" or "\n".
    std::string Text() const;
    void SetText(const std::string& text);
    std::vector<std::string> ToVector() const;

protected:
    // The order of sorted lists and searches; case-insensitive here.
    virtual int CompareStrings(const std::string& a, const std::string& b) const;
    // Whether CompareStrings folds case; without folding it compares the
    // bytes. Sort relies on it: a list with any other order sorts its own way.
    virtual bool FoldsCase() const { return true; }
    void QuickSort(int l, int r);
    bool SortDistinct();

    struct TItem {
        std::string text;
        void* object = nullptr;
    };
    std::vector<TItem> items_;
    bool sorted_ = false;
};

// A list of values compared without regard to case.
class TStringList2 : public TStringList {
public:
    using TStringList::TStringList;
    // Index of the first entry whose name equals `name` (case-insensitive), or -1.
    virtual int FindName(const std::string& name) const;
    // The value of the entry found by FindName; empty when there is none.
    std::string GetValue(const std::string& name) const;
};

// A list of values compared with case.
class TCaseSensitiveStringList : public TStringList2 {
public:
    using TStringList2::TStringList2;
    // Always a scan from the first entry, sorted or not.
    int IndexOf(const std::string& text) const override;
    int FindName(const std::string& name) const override;

protected:
    int CompareStrings(const std::string& a, const std::string& b) const override;
    bool FoldsCase() const override { return false; }
};
