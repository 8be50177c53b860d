#include "model/NameHash.h"

#include "platform/Collation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// The case folding of the collation, as a table the hash can read inline.
const std::array<unsigned char, 256>& FoldTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[c] = Collation::FoldByte(static_cast<unsigned char>(c));
        return t;
    }();
    return table;
}

constexpr std::uint64_t Ones = 0x0101010101010101ull;
constexpr std::uint64_t Highs = 0x8080808080808080ull;

// Up to eight bytes of a name as one word, the first byte lowest.
std::uint64_t Word(const char* p, std::size_t n) {
    if (n == 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    }
    // Two loads that may overlap: the bytes both hold are the same, so they
    // can be joined with an or.
    if (n >= 4) {
        std::uint32_t low, high;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + n - 4, 4);
        return low | static_cast<std::uint64_t>(high) << (8 * (n - 4));
    }
    if (n >= 2) {
        std::uint16_t low, high;
        std::memcpy(&low, p, 2);
        std::memcpy(&high, p + n - 2, 2);
        return low | static_cast<std::uint64_t>(high) << (8 * (n - 2));
    }
    return n == 1 ? static_cast<unsigned char>(p[0]) : 0;
}

// The word with every byte folded as the collation folds it. Names are mostly
// ASCII, where only 'A'-'Z' change: those eight bytes are folded at once.
std::uint64_t FoldWord(std::uint64_t w) {
    if ((w & Highs) == 0) {
        // The high bit of a byte comes on where the byte is at least 'A', and
        // where it is past 'Z'; no sum carries into the next byte.
        const std::uint64_t fromA = w + (0x80 - 'A') * Ones;
        const std::uint64_t pastZ = w + (0x80 - 'Z' - 1) * Ones;
        return w | ((fromA & ~pastZ & Highs) >> 2);
    }
    const auto& fold = FoldTable();
    std::uint64_t folded = 0;
    for (int i = 0; i < 8; ++i)
        folded |= static_cast<std::uint64_t>(fold[(w >> (8 * i)) & 0xFF]) << (8 * i);
    return folded;
}

}  // namespace

std::size_t TNameHash::operator()(std::string_view s) const {
    // Eight bytes at a time, one multiplication each: a byte-wise hash is a
    // chain of dependent multiplications, and names are hashed on every lookup.
    auto mix = [](std::uint64_t h) {
        h *= 0xbf58476d1ce4e5b9ull;
        return h ^ (h >> 31);
    };
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ s.size();
    for (std::size_t at = 0; at < s.size(); at += 8) {
        const std::uint64_t w = Word(s.data() + at, std::min<std::size_t>(8, s.size() - at));
        h = mix(h ^ (CaseSensitive ? w : FoldWord(w)));
    }
    h *= 0x94d049bb133111ebull;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

bool TNameEqual::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size())
        return false;
    if (CaseSensitive)
        return a == b;
    for (std::size_t at = 0; at < a.size(); at += 8) {
        const std::size_t n = std::min<std::size_t>(8, a.size() - at);
        const std::uint64_t x = Word(a.data() + at, n);
        const std::uint64_t y = Word(b.data() + at, n);
        if (x != y && FoldWord(x) != FoldWord(y))
            return false;
    }
    return true;
}
