/*
 * Converts text between windows-1252 bytes and UTF-8, one character at a time, with a code point
 * as the step between. One table serves both directions: indexed by byte one way, searched by code
 * point the other. The decoder reports malformed input through a flag, which tells it apart from a
 * real U+FFFD. FromUtf8 stops at the first character it can't express, while ShownPath puts a
 * question mark and goes on.
 */
#include "platform/CodePage.h"

#include <array>

namespace CodePage {
namespace {

// 0x80..0x9F; the five bytes windows-1252 leaves undefined keep their C1 code point.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes are enough, since the largest code point ToUnicode yields is U+2122. U+20AC, for
// example, becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `i`; returns U+FFFD and advances one byte when malformed.
char32_t NextUtf8(std::string_view s, std::size_t& i, bool& malformed) {
    auto b0 = static_cast<unsigned char>(s[i]);
    malformed = false;
    int extra;
    char32_t cp;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        malformed = true;
        return 0xFFFD;
    }
    // The sequence would end at index i + extra, so that index must exist.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        malformed = true;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            malformed = true;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Smallest value allowed for each number of continuation bytes, to refuse overlong forms: C0
    // 80 decodes to 0, below the 0x80 that two bytes must reach.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        malformed = true;
        return 0xFFFD;
    }
    i += extra + 1;
    return cp;
}

}  // namespace

char32_t ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return kHigh[byte - 0x80];
    return byte;
}

std::optional<unsigned char> FromUnicode(char32_t cp) {
    // U+0080 to U+009F must go through the table: U+0081 is found there, but U+0080 is not,
    // because byte 80 stands for U+20AC.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    for (std::size_t k = 0; k < kHigh.size(); ++k)
        if (kHigh[k] == cp)
            return static_cast<unsigned char>(0x80 + k);
    return std::nullopt;
}

std::string ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        AppendUtf8(out, ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

TDecodeResult FromUtf8(std::string_view utf8) {
    TDecodeResult r;
    r.text.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        // NextUtf8 moves i, so the start is kept for the report: an a followed by U+03A9 gives
        // badOffset 1 and badChar 0x3A9.
        std::size_t start = i;
        bool malformed = false;
        char32_t cp = NextUtf8(utf8, i, malformed);
        auto byte = malformed ? std::nullopt : FromUnicode(cp);
        if (!byte) {
            r.ok = false;
            r.badOffset = start;
            r.badChar = cp;
            r.text.clear();
            return r;
        }
        r.text += static_cast<char>(*byte);
    }
    return r;
}

std::string ShownPath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size();) {
        bool malformed = false;
        const char32_t cp = NextUtf8(path, i, malformed);
        const auto byte = malformed ? std::nullopt : FromUnicode(cp);
        // A well-formed character without a byte shows as one question mark. After malformed input
        // decoding resumes at the next byte, so a cut-off E2 82 at the end shows as two.
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

}  // namespace CodePage
