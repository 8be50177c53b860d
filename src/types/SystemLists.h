#pragma once
#include "types/CSSList.h"

#include <array>
#include <string>

// The system value lists (numbers 1 to 10) and the preset file filters
// (numbers 1 to 5); index 0 of each array is unused so that the numbers the
// types store index them directly. Entries that carry a number (the locale
// number of the languages list 3) keep it in the entry's object pointer as
// reinterpret_cast<void*>(static_cast<std::uintptr_t>(n)).
struct TSystemLists {
    std::array<TStringList, 11> SystemLists;
    std::array<std::string, 6> URLFilters;
};
