/*
 * Folds and compares text byte by byte through two 256-entry tables, built on first use and
 * constant afterwards. The case-insensitive comparison skips equal leading words and folds only
 * bytes that differ, while the case-sensitive one relies on memcmp. When the common length is
 * equal, both put the shorter text first.
 */
#include "platform/Collation.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace Collation {
namespace {

struct Tables {
    std::array<unsigned char, 256> lower{};
    std::array<unsigned char, 256> upper{};
    Tables() {
        // Identity comes first, so bytes without a pair, such as digits and 0xD7, map to
        // themselves in both tables.
        for (int c = 0; c < 256; ++c)
            lower[c] = upper[c] = static_cast<unsigned char>(c);
        auto pair = [this](int up, int low) {
            lower[up] = static_cast<unsigned char>(low);
            upper[low] = static_cast<unsigned char>(up);
        };
        for (int c = 'A'; c <= 'Z'; ++c)
            pair(c, c + 0x20);
        for (int c = 0xC0; c <= 0xDE; ++c)
            if (c != 0xD7)  // the multiplication sign has no case
                pair(c, c + 0x20);
        // These pairs break the 0x20 distance of the loops: the first three are 0x10 apart, the
        // last 0x60.
        pair(0x8A, 0x9A);  // S caron
        pair(0x8C, 0x9C);  // OE
        pair(0x8E, 0x9E);  // Z caron
        pair(0x9F, 0xFF);  // Y diaeresis
    }
};

const Tables& T() {
    static const Tables tables;
    return tables;
}

// Names compared in a sort often share a long beginning ("attribute1",
// "attribute2"): equal bytes are skipped eight at a time.
std::size_t CommonWords(std::string_view a, std::string_view b, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        // memcpy because a view may start at an address that is not aligned for a 64-bit read.
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y)
            break;
    }
    // The caller's byte loop finishes the work: with 20 equal bytes this returns 16, and a
    // differing word is left unskipped.
    return i;
}

}  // namespace

unsigned char FoldByte(unsigned char c) {
    return T().lower[c];
}
unsigned char UpperByte(unsigned char c) {
    return T().upper[c];
}

int CompareText(std::string_view a, std::string_view b) {
    const auto& low = T().lower;
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = CommonWords(a, b, n); i < n; ++i) {
        if (a[i] == b[i])
            continue;
        int x = low[static_cast<unsigned char>(a[i])];
        int y = low[static_cast<unsigned char>(b[i])];
        // Both values lie in 0 to 255, so the subtraction cannot overflow: "a" against "B" gives
        // 97 - 98 = -1.
        if (x != y)
            return x - y;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int CompareStr(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    // An empty view may carry a null pointer, which memcmp must not be given even for zero bytes.
    if (n > 0)
        if (const int c = std::memcmp(a.data(), b.data(), n))
            return c;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

void FoldInto(std::string_view text, char* out) {
    const auto& low = T().lower;
    for (char c : text)
        *out++ = static_cast<char>(low[static_cast<unsigned char>(c)]);
}

std::string LowerCase(std::string_view s) {
    std::string out(s.size(), '\0');
    FoldInto(s, out.data());
    return out;
}

std::string UpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(UpperByte(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace Collation
