#pragma once
#include "types/CSSList.h"

#include <array>
#include <string>

// The system value lists (numbers 1 to 10) and the preset file filters
// (numbers 1 to 5); index 0 of both is never used, so that the numbers stored
// in list and URL types index them directly.
struct TSystemLists {
    std::array<TStringList, 11> SystemLists;
    std::array<std::string, 6> URLFilters;
};
