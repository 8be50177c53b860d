#pragma once
#include "model/HashIndex.h"
#include "reffiles/RefFiles.h"
#include "types/PropTypeSupport.h"

#include <string>
#include <string_view>

// Type names repeat throughout a file, and a large file names many types: the
// collection, which no reader changes, is indexed once per load instead of
// being searched for every new name. The first type of a name wins, as in
// FindType. An empty name is how a missing type is written; it names none.
class TTypeLookup {
public:
    explicit TTypeLookup(const TTypes& types) : types_(types) {}

    TType* Find(const std::string& name) {
        if (name.empty())
            return nullptr;
        if (!built_) {
            for (int i = 0; i < types_.Count(); ++i)
                index_.Insert(types_.Items(i));
            built_ = true;
        }
        TType** found = index_.Find(name);
        return found ? *found : nullptr;
    }
    TType* operator()(const std::string& name) { return Find(name); }
    const TTypes& Types() const { return types_; }

private:
    struct TNameOfType {
        std::string_view operator()(const TType* t) const { return t->Name; }
    };
    const TTypes& types_;
    bool built_ = false;
    THashIndex<TType*, TNameOfType> index_{false};
};

// The lookup a reader of the target uses: the target's shared one when it
// covers the target's collection, otherwise `own`.
inline TTypeLookup& LookupFor(const TRefTarget& target, TTypeLookup& own) {
    return target.Lookup != nullptr && &target.Lookup->Types() == &target.Types ? *target.Lookup : own;
}
