/*
 * Keeps texts and their object pointers together in one vector, and does all searching, sorting,
 * name=value handling and line splitting on it. The virtual CompareStrings decides order and
 * equality for Find, Sort and IndexOfName, so a subclass changes them by overriding it. While a
 * list is sorted, AddObject asks Find for the place of each new text, and Find in turn depends on
 * the entries being in that order. SetSorted and Assign establish the order through Sort.
 */
#include "types/CSSList.h"

#include "platform/Collation.h"
#include "platform/Errors.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>

// Texts go in as given, equal ones included: the list starts unsorted, and the duplicates policy
// counts only for sorted lists.
TStringList::TStringList(std::initializer_list<std::string> texts) {
    for (const auto& t : texts)
        items_.push_back({t, nullptr});
}

void TStringList::SetString(int i, const std::string& text) {
    items_.at(i).text = text;
}

int TStringList::AddObject(std::string text, void* object) {
    int index = Count();
    // Find sets the index even when it returns false, so a new text lands at its sorted place. An
    // unsorted list never calls it and appends at Count(). Under Ignore the object passed in is
    // dropped and the existing entry keeps its own; under Accept the new entry goes in front of
    // its equals.
    if (sorted_ && Find(text, index)) {
        if (Duplicates == TDuplicates::Ignore)
            return index;
        if (Duplicates == TDuplicates::Error)
            throw EError("String list does not allow duplicates");
    }
    items_.insert(items_.begin() + index, TItem{std::move(text), object});
    return index;
}

void TStringList::Insert(int index, const std::string& text, void* object) {
    if (sorted_)
        throw EError("Operation not allowed on sorted string list");
    // An index equal to Count() is allowed and appends.
    if (index < 0 || index > Count())
        throw EError("List index out of bounds (" + std::to_string(index) + ")");
    items_.insert(items_.begin() + index, TItem{text, object});
}

void TStringList::Delete(int index) {
    if (index < 0 || index >= Count())
        throw EError("List index out of bounds (" + std::to_string(index) + ")");
    items_.erase(items_.begin() + index);
}

void TStringList::Exchange(int a, int b) {
    std::swap(items_.at(a), items_.at(b));
}

void TStringList::Move(int from, int to) {
    if (from == to)
        return;
    // The target counts in the list with the entry already taken out, so it is the entry's final
    // index: moving 0 to 2 in A B C D gives B C D, then B C A D.
    TItem item = items_.at(from);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(item));
}

void TStringList::Assign(const TStringList& other) {
    if (&other != this)
        items_ = other.items_;
    if (sorted_) {
        // The copied entries may follow another order. The flag must be cleared first, because
        // SetSorted and Sort both return at once while it is set. Equal entries that were copied
        // all stay, whatever the policy.
        sorted_ = false;
        SetSorted(true);
    }
}

int TStringList::IndexOf(const std::string& text) const {
    if (sorted_) {
        int index;
        return Find(text, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(items_[i].text, text) == 0)
            return i;
    return -1;
}

bool TStringList::Find(const std::string& text, int& index) const {
    bool found = false;
    int l = 0, h = Count() - 1;
    while (l <= h) {
        int i = (l + h) / 2;
        int c = CompareStrings(items_[i].text, text);
        if (c < 0) {
            l = i + 1;
        } else {
            // A hit also narrows to the left. Under Accept the search goes on to the first equal
            // entry: for b in a b b b c it hits index 2, then 0 is less, then it hits 1 and ends
            // with index 1. Under the other policies setting l to i ends the loop at this hit. An
            // empty list skips the loop and gives index 0.
            h = i - 1;
            if (c == 0) {
                found = true;
                if (Duplicates != TDuplicates::Accept)
                    l = i;
            }
        }
    }
    index = l;
    return found;
}

void TStringList::Sort() {
    if (sorted_ || Count() < 2)
        return;
    // Lists often come in order already. The quicksort leaves a list whose
    // entries strictly increase as it is (it may only reorder equal entries),
    // so such a list needs no sort at all.
    bool increasing = true;
    for (int i = 1; i < Count() && increasing; ++i)
        increasing = CompareStrings(items_[i - 1].text, items_[i].text) < 0;
    // SortDistinct does the sorting itself when it returns true; the quicksort runs only after it
    // has refused.
    if (!increasing && !SortDistinct())
        QuickSort(0, Count() - 1);
}

// Sorts on keys folded once and compared as plain bytes, which order entries
// as CompareStrings does. Only the order of equal entries is the quicksort's
// own: a list that has any is left as it was (false) for the quicksort.
bool TStringList::SortDistinct() {
    const std::size_t n = items_.size();
    std::size_t total = 0;
    for (const TItem& item : items_)
        total += item.text.size();
    // One buffer of the full size, never grown, since the views in keys point into it. This needs
    // folding to keep the length of each text.
    std::string folded(total, '\0');
    std::vector<std::string_view> keys(n);
    char* out = folded.data();
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& text = items_[i].text;
        if (FoldsCase())
            Collation::FoldInto(text, out);
        else
            text.copy(out, text.size());
        keys[i] = std::string_view(out, text.size());
        out += text.size();
    }
    // Indices are sorted instead of entries, so the list is still untouched if equal keys turn up.
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    // string_view compares chars as unsigned bytes, shorter first on a tie.
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    // Sorting has brought equal keys next to each other, so comparing neighbours finds them.
    for (std::size_t i = 1; i < n; ++i)
        if (keys[order[i - 1]] == keys[order[i]])
            return false;
    std::vector<TItem> sorted;
    sorted.reserve(n);
    for (std::uint32_t i : order)
        sorted.push_back(std::move(items_[i]));
    items_.swap(sorted);
    return true;
}

// The classic in-place quicksort: not stable, and the order of equal entries
// is part of what callers see, so it must stay this exact algorithm.
void TStringList::QuickSort(int l, int r) {
    int i, j;
    do {
        i = l;
        j = r;
        // A copy, because the swaps below move the entry it was taken from.
        std::string pivot = items_[(l + r) / 2].text;
        do {
            while (CompareStrings(items_[i].text, pivot) < 0)
                ++i;
            while (CompareStrings(items_[j].text, pivot) > 0)
                --j;
            if (i <= j) {
                // Both scans stop at entries equal to the pivot, so equal entries change places:
                // without case, the list a, A comes out as A, a.
                std::swap(items_[i], items_[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        // The left part is sorted by recursion, the right part by another round of the outer loop.
        if (l < j)
            QuickSort(l, j);
        l = i;
    } while (i < r);
}

int TStringList::IndexOfObject(const void* object) const {
    // Compares addresses only; null finds the first entry that has no object.
    for (int i = 0; i < Count(); ++i)
        if (items_[i].object == object)
            return i;
    return -1;
}

void TStringList::SetSorted(bool sorted) {
    if (sorted == sorted_)
        return;
    // Sort has to run before the flag is set, as it does nothing on a list marked sorted.
    // Switching off leaves the order as it is.
    if (sorted)
        Sort();
    sorted_ = sorted;
}

std::string TStringList::Names(int i) const {
    const std::string& t = Strings(i);
    auto eq = t.find('=');
    return eq == std::string::npos ? std::string() : t.substr(0, eq);
}

std::string TStringList::ValueFromIndex(int i) const {
    const std::string& t = Strings(i);
    // Only the first "=" splits: a=b=c has the name a and the value b=c.
    auto eq = t.find('=');
    return eq == std::string::npos ? std::string() : t.substr(eq + 1);
}

int TStringList::IndexOfName(const std::string& name) const {
    for (int i = 0; i < Count(); ++i) {
        const std::string& t = items_[i].text;
        auto eq = t.find('=');
        // An entry without "=" has no name to match, even when its whole text equals the one
        // sought.
        if (eq != std::string::npos && CompareStrings(t.substr(0, eq), name) == 0)
            return i;
    }
    return -1;
}

std::string TStringList::Values(const std::string& name) const {
    int i = IndexOfName(name);
    return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStringList::SetValue(const std::string& name, const std::string& value) {
    int i = IndexOfName(name);
    // An empty value removes the entry, so Values gives empty afterwards. Replacing a value
    // changes the text only; the entry keeps its place and object.
    if (value.empty()) {
        if (i >= 0)
            Delete(i);
    } else if (i < 0) {
        Add(name + "=" + value);
    } else {
        SetString(i, name + "=" + value);
    }
}

std::string TStringList::Text() const {
    std::string out;
    // The last entry gets a line end too: a and b give "a\r\nb\r\n".
    for (const auto& item : items_)
        out += item.text + "\r\n";
    return out;
}

void TStringList::SetText(const std::string& text) {
    Clear();
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            Add(text.substr(start));
            break;
        }
        // Blank lines become empty entries, but a line end that closes the text adds none:
        // "a\r\n\r\nb\r\n" gives a, an empty entry and b. Going through Add, a sorted list orders
        // the lines and applies its policy.
        Add(text.substr(start, end - start));
        start =
            end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
}

std::vector<std::string> TStringList::ToVector() const {
    std::vector<std::string> out;
    out.reserve(items_.size());
    for (const auto& item : items_)
        out.push_back(item.text);
    return out;
}

int TStringList::CompareStrings(const std::string& a, const std::string& b) const {
    return Collation::CompareText(a, b);
}

int TStringList2::FindName(const std::string& name) const {
    for (int i = 0; i < Count(); ++i) {
        const std::string& t = items_[i].text;
        auto eq = t.find('=');
        if (eq != std::string::npos &&
            Collation::CompareText(std::string_view(t).substr(0, eq), name) == 0)
            return i;
    }
    return -1;
}

std::string TStringList2::GetValue(const std::string& name) const {
    int i = FindName(name);
    // Cuts by the length of the name asked for, relying on equal names being equally long: for
    // color in Color=red it drops 5 + 1 characters and leaves red.
    return i < 0 ? std::string() : Strings(i).substr(name.size() + 1);
}

int TCaseSensitiveStringList::IndexOf(const std::string& text) const {
    for (int i = 0; i < Count(); ++i)
        if (Collation::CompareStr(items_[i].text, text) == 0)
            return i;
    return -1;
}

int TCaseSensitiveStringList::FindName(const std::string& name) const {
    for (int i = 0; i < Count(); ++i) {
        const std::string& t = items_[i].text;
        auto eq = t.find('=');
        if (eq != std::string::npos &&
            Collation::CompareStr(std::string_view(t).substr(0, eq), name) == 0)
            return i;
    }
    return -1;
}

int TCaseSensitiveStringList::CompareStrings(const std::string& a, const std::string& b) const {
    // Goes together with FoldsCase returning false; if the two disagreed, SortDistinct would order
    // by other keys than Find searches by.
    return Collation::CompareStr(a, b);
}
