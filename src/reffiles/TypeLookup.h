#pragma once
#include "model/NameHash.h"
#include "types/PropTypeSupport.h"

#include <string>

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
            index_.reserve(static_cast<std::size_t>(types_.Count()));
            for (int i = 0; i < types_.Count(); ++i)
                index_.try_emplace(types_.Items(i)->Name, types_.Items(i));
            built_ = true;
        }
        auto it = index_.find(name);
        return it == index_.end() ? nullptr : it->second;
    }
    TType* operator()(const std::string& name) { return Find(name); }

private:
    const TTypes& types_;
    bool built_ = false;
    TNameMap<TType*> index_{0, TNameHash{false}, TNameEqual{false}};
};
