#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The model keeps every text as the bytes of the reference code page
// (windows-1252). These conversions are the only place Unicode appears, and
// they are byte-transparent: every byte has a code point and back.
namespace CodePage {

char32_t ToUnicode(unsigned char byte);
// The byte for a code point, or nothing when the code page lacks it.
std::optional<unsigned char> FromUnicode(char32_t cp);

std::string ToUtf8(std::string_view text);

struct TDecodeResult {
    std::string text;  // valid when ok
    bool ok = true;
    std::size_t badOffset = 0;  // offset in the UTF-8 input of the first refused character
    char32_t badChar = 0;       // the refused character (U+FFFD for malformed UTF-8)
};
// Refuses any character the code page lacks; it never substitutes.
TDecodeResult FromUtf8(std::string_view utf8);

// A file-system path (UTF-8 on this platform) as code-page text, for showing
// it inside a message. A character the code page lacks, or a byte that is not
// UTF-8, shows as "?": the text is for reading, never for opening the file.
std::string ShownPath(std::string_view path);

}  // namespace CodePage
