#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

// Hashing and equality of names under one of the two collations, for the
// indexes that sit beside the ordered lists of the model.
struct TNameHash {
    using is_transparent = void;
    bool CaseSensitive = false;
    std::size_t operator()(std::string_view s) const;
};
struct TNameEqual {
    using is_transparent = void;
    bool CaseSensitive = false;
    bool operator()(std::string_view a, std::string_view b) const;
};

template <class TValue>
using TNameMap = std::unordered_map<std::string, TValue, TNameHash, TNameEqual>;
