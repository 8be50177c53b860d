#pragma once
#include "model/NameHash.h"

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

// An open-addressing index from names to one payload per name, for lookups
// that cost a probe or two whatever the number of names. The payload knows
// its name (TNameOf maps a payload to it), so the index stores no text.
template <class TPayload, class TNameOf> class THashIndex {
public:
    explicit THashIndex(bool caseSensitive = false) : hash_{caseSensitive}, equal_{caseSensitive} {}

    bool CaseSensitive() const { return equal_.CaseSensitive; }
    bool NameMatches(std::string_view a, std::string_view b) const { return equal_(a, b); }
    std::size_t Count() const { return used_; }

    // The payload of the name; valid until the next change of the index.
    TPayload* Find(std::string_view name) {
        if (table_.empty())
            return nullptr;
        TSlot& slot = table_[Probe(name, Hash(name))];
        return slot.Used() ? &slot.payload : nullptr;
    }
    const TPayload* Find(std::string_view name) const {
        return const_cast<THashIndex*>(this)->Find(name);
    }

    // Adds the payload under its name unless the name is there already; either
    // way answers the payload held for the name.
    std::pair<TPayload*, bool> Insert(TPayload payload) {
        if ((used_ + 1) * 2 > table_.size())
            Grow();
        std::string_view name = nameOf_(payload);
        std::size_t h = Hash(name);
        TSlot& slot = table_[Probe(name, h)];
        if (slot.Used())
            return {&slot.payload, false};
        slot = TSlot{h, std::move(payload)};
        ++used_;
        return {&slot.payload, true};
    }

    void Erase(std::string_view name) {
        if (table_.empty())
            return;
        std::size_t i = Probe(name, Hash(name));
        if (!table_[i].Used())
            return;
        // Backward-shift deletion: pull later members of the probe run into the gap.
        const std::size_t mask = table_.size() - 1;
        for (std::size_t j = (i + 1) & mask; table_[j].Used(); j = (j + 1) & mask) {
            std::size_t home = table_[j].hash & mask;
            bool movable = i <= j ? (home <= i || home > j) : (home <= i && home > j);
            if (movable) {
                table_[i] = std::move(table_[j]);
                i = j;
            }
        }
        table_[i] = TSlot{};
        --used_;
    }

    void Clear() {
        table_.clear();
        used_ = 0;
    }

    // Makes room for `count` names in all, so that filling the index up to
    // there never grows the table again.
    void Reserve(std::size_t count) {
        std::size_t size = table_.empty() ? 16 : table_.size();
        while (size < count * 2)
            size *= 2;
        if (size != table_.size())
            Rehash(size);
    }

private:
    // The full hash is kept, so that a probe reads a name only when the
    // hashes agree, which is nearly always the name sought; slots stay small,
    // so that a large table stays in the caches.
    struct TSlot {
        std::size_t hash = 0;  // 0 marks an empty slot
        TPayload payload{};
        bool Used() const { return hash != 0; }
    };

    bool SlotMatches(const TSlot& slot, std::string_view name) const {
        return equal_(nameOf_(slot.payload), name);
    }

    std::size_t Hash(std::string_view name) const {
        std::size_t h = hash_(name);
        return h ? h : 1;
    }

    // The slot that holds the name, or the empty slot where it would go.
    std::size_t Probe(std::string_view name, std::size_t h) const {
        const std::size_t mask = table_.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const TSlot& slot = table_[i];
            if (!slot.Used() || (slot.hash == h && SlotMatches(slot, name)))
                return i;
        }
    }

    void Grow() { Rehash(table_.empty() ? 16 : table_.size() * 2); }

    void Rehash(std::size_t size) {
        std::vector<TSlot> old = std::move(table_);
        table_.assign(size, TSlot{});
        const std::size_t mask = table_.size() - 1;
        for (TSlot& slot : old)
            if (slot.Used()) {
                std::size_t i = slot.hash & mask;
                while (table_[i].Used())
                    i = (i + 1) & mask;
                table_[i] = std::move(slot);
            }
    }

    std::vector<TSlot> table_;  // a power of two in size, at most half full
    std::size_t used_ = 0;
    TNameHash hash_;
    TNameEqual equal_;
    TNameOf nameOf_;
};
