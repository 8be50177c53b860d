#pragma once
#include <string>
#include <string_view>

// The two orders used by every sort, sorted list and lookup of the model.
// Case-insensitive folds ASCII and the windows-1252 letters to lower case
// before comparing unsigned bytes; case-sensitive compares the bytes as they are.
namespace Collation {

unsigned char FoldByte(unsigned char c);
unsigned char UpperByte(unsigned char c);
// Writes the text folded to lower case to `out`, text.size() bytes.
void FoldInto(std::string_view text, char* out);

// <0, 0, >0 like strcmp.
int CompareText(std::string_view a, std::string_view b);  // case-insensitive
int CompareStr(std::string_view a, std::string_view b);   // case-sensitive

inline bool SameText(std::string_view a, std::string_view b) {
    return CompareText(a, b) == 0;
}

std::string LowerCase(std::string_view s);
std::string UpperCase(std::string_view s);

// Functors for ordered containers keyed by text.
struct LessText {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return CompareText(a, b) < 0; }
};
struct LessStr {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return CompareStr(a, b) < 0; }
};

}  // namespace Collation
