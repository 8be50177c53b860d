/*
 * Implements two ordered lists that share one way of finding names: each hands its vector to a
 * first-position index and tells it about changes. An append extends the index, while other
 * changes to names or positions discard it until a long enough list is searched again.
 */
#include "model/ModelLists.h"

#include <stdexcept>

namespace {
// Guards the erase calls, since an iterator outside the vector would be undefined behaviour.
void CheckIndex(int i, int count) {
    if (i < 0 || i >= count)
        throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
}
}  // namespace

int TAttrList::IndexOf(std::string_view name) const {
    return index_.Find(name, Count(), [this](int i) -> std::string_view { return items_[i].Name; });
}

int TAttrList::Add(std::string name, TType* type) {
    items_.push_back(TAttr{std::move(name), type});
    int i = Count() - 1;
    index_.Appended(items_.back().Name, i);
    return i;
}

void TAttrList::Rename(int i, std::string name) {
    items_.at(i).Name = std::move(name);
    // Renaming can hide or reveal a duplicate, so the first positions must be found anew.
    index_.Invalidate();
}

void TAttrList::Delete(int i) {
    CheckIndex(i, Count());
    items_.erase(items_.begin() + i);
    index_.Invalidate();
}

void TAttrList::Clear() {
    items_.clear();
    index_.Invalidate();
}

int TStyleSet::IndexOf(std::string_view name) const {
    return index_.Find(name, Count(), [this](int i) -> std::string_view { return names_[i]; });
}

void TStyleSet::Add(std::string name) {
    names_.push_back(std::move(name));
    index_.Appended(names_.back(), Count() - 1);
}

void TStyleSet::Rename(int i, std::string name) {
    names_.at(i) = std::move(name);
    index_.Invalidate();
}

void TStyleSet::Delete(int i) {
    CheckIndex(i, Count());
    names_.erase(names_.begin() + i);
    index_.Invalidate();
}
