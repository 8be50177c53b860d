#pragma once
#include "types/CSSList.h"

#include <array>
#include <cstddef>
#include <string>

class ISystemInfo;

// Entries that are built from the system when first read. Building the lists
// reads system databases (the MIME database alone costs more than the rest of
// the start together) for types that most sessions never open, so nothing is
// read before something asks. Without a builder the entries are plain values,
// as the tests and the headless tools set them. The builder is handed the
// array too, so that an entry made from another entry reaches it here.
template <class T, std::size_t N> class TBuiltOnDemand {
public:
    using TBuilder = void (*)(const ISystemInfo& info, const TBuiltOnDemand& all, std::size_t n,
                              T& entry);

    const T& operator[](std::size_t n) const {
        Ready(n);
        return items_[n];
    }
    T& operator[](std::size_t n) {
        Ready(n);
        return items_[n];
    }
    static constexpr std::size_t size() { return N; }

    // Whether entry n can be read without asking the system.
    bool AtHand(std::size_t n) const { return !build_ || built_[n]; }
    // Forgets every entry; each is built from `info` when first read.
    void BuildFrom(const ISystemInfo& info, TBuilder build) {
        items_ = {};
        built_ = {};
        info_ = &info;
        build_ = build;
    }

private:
    void Ready(std::size_t n) const {
        if (!build_ || built_[n])
            return;
        built_[n] = true;
        build_(*info_, *this, n, items_[n]);
    }

    // Reading builds, and the types read the lists through a const environment.
    mutable std::array<T, N> items_{};
    mutable std::array<bool, N> built_{};
    const ISystemInfo* info_ = nullptr;
    TBuilder build_ = nullptr;
};

// The system value lists (numbers 1 to 10) and the preset file filters
// (numbers 1 to 5); index 0 of each array is unused so that the numbers the
// types store index them directly. Entries that carry a number (the locale
// number of the languages list 3) keep it in the entry's object pointer as
// reinterpret_cast<void*>(static_cast<std::uintptr_t>(n)).
struct TSystemLists {
    TBuiltOnDemand<TStringList, 11> SystemLists;
    TBuiltOnDemand<std::string, 6> URLFilters;
};
