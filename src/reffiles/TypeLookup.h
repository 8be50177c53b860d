#pragma once
#include "model/HashIndex.h"
#include "reffiles/RefFiles.h"
#include "types/PropTypeSupport.h"

#include <array>
#include <cstdint>
#include <string_view>

// Type names repeat throughout a file, and a large file names many types: the
// collection, which no reader changes, is indexed once per load instead of
// being searched for every new name. The first type of a name wins, as in
// FindType. An empty name is how a missing type is written; it names none.
class TTypeLookup {
public:
    explicit TTypeLookup(const TTypes& types) : types_(types) {}

    TType* Find(std::string_view name) {
        if (name.empty())
            return nullptr;
        // The same few names come again and again, spelt the same way: the
        // answers for the last ones are kept by their exact bytes, copied
        // here so that a repeat reads nothing but this table.
        TRecent& recent = recent_[RecentSlot(name)];
        if (recent.type != nullptr && recent.Holds(name))
            return recent.type;
        if (!built_) {
            for (int i = 0; i < types_.Count(); ++i)
                index_.Insert(types_.Items(i));
            built_ = true;
        }
        TType** found = index_.Find(name);
        if (found == nullptr)
            return nullptr;
        recent.Keep(name, *found);
        return *found;
    }
    TType* operator()(std::string_view name) { return Find(name); }
    const TTypes& Types() const { return types_; }

private:
    struct TNameOfType {
        std::string_view operator()(const TType* t) const { return t->Name; }
    };
    struct TRecent {
        static constexpr std::size_t MaxLength = 30;
        TType* type = nullptr;
        std::uint8_t length = 0;
        char text[MaxLength] = {};

        bool Holds(std::string_view name) const {
            return name.size() == length && name.compare(0, length, text, length) == 0;
        }
        // A longer name is left to the index.
        void Keep(std::string_view name, TType* found) {
            if (name.size() > MaxLength)
                return;
            type = found;
            length = static_cast<std::uint8_t>(name.size());
            name.copy(text, name.size());
        }
    };
    static std::size_t RecentSlot(std::string_view name) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(name[i]); };
        const std::size_t h =
            name.size() * 31 + byte(0) * 7 + byte(name.size() / 2) * 131 + byte(name.size() - 1);
        return h % RecentCount;
    }
    static constexpr std::size_t RecentCount = 64;

    const TTypes& types_;
    std::array<TRecent, RecentCount> recent_;
    bool built_ = false;
    THashIndex<TType*, TNameOfType> index_{false};
};

// The lookup a reader of the target uses: the target's shared one when it
// covers the target's collection, otherwise `own`.
inline TTypeLookup& LookupFor(const TRefTarget& target, TTypeLookup& own) {
    return target.Lookup != nullptr && &target.Lookup->Types() == &target.Types ? *target.Lookup
                                                                                : own;
}
