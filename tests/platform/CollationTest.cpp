#include "platform/Collation.h"

#include <gtest/gtest.h>

namespace {
int Sign(int v) {
    return (v > 0) - (v < 0);
}
}  // namespace

TEST(Collation, CompareTextAndCompareStr) {
    struct Case {
        const char* a;
        const char* b;
        int text;  // case-insensitive sign
        int str;   // case-sensitive sign
    } cases[] = {
        {"abc", "ABC", 0, 1},
        {"a", "B", -1, 1},  // bytes alone would put B first
        {"", "", 0, 0},
        {"ab", "abc", -1, -1},
        {"\xC9t\xE9", "\xE9T\xC9", 0, -1},  // E acute both cases
        {"\x8A", "\x9A", 0, -1},            // S caron pair
        {"\xD7", "\xF7", -1, -1},           // times and division signs have no case
        {"z", "\xE0", -1, -1},              // high letters sort after ASCII
        {"_", "a", -1, -1},                 // '_' (0x5F) before 'a' when folded...
        {"_", "A", -1, 1},                  // ...but after 'A' by bytes
        // Past the first eight bytes, and equal eight-byte runs that differ in case.
        {"attribute1", "attribute2", -1, -1},
        {"ATTRIBUTES-long-b", "attributes-long-A", 1, -1},
        {"abcdefgh\xE9", "abcdefghz", 1, 1},
        {"abcdefghijklmnop", "ABCDEFGHIJKLMNOP", 0, 1},
        {"abcdefgh", "abcdefghi", -1, -1},
        {"abcdefghijklmnoq", "abcdefghijklmnop", 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sign(Collation::CompareText(c.a, c.b)), c.text) << c.a << " / " << c.b;
        EXPECT_EQ(Sign(Collation::CompareStr(c.a, c.b)), c.str) << c.a << " / " << c.b;
    }
}

TEST(Collation, CaseConversion) {
    EXPECT_EQ(Collation::LowerCase("AbC\xC0\xDE\xD7\x9F"), "abc\xE0\xFE\xD7\xFF");
    EXPECT_EQ(Collation::UpperCase("abc\xE0\xFE\xF7\xFF"), "ABC\xC0\xDE\xF7\x9F");
}
