#include "ui/grid/FindBar.h"

#include <gtest/gtest.h>

#include <string>

// The expressions of the find bar ignore case for every letter of the code
// page, as the plain text does; the texts are the code page's bytes.
TEST(FindBar, RegularExpressionsIgnoreCaseForTheCodePagesLetters) {
    struct TCase {
        const char* pattern;  // code-page bytes
        const char* text;
        bool matches;
    };
    const TCase cases[] = {
        {"^\xC9t", "\xE9tiquette", true},  // E acute
        {"\xE9", "CL\xC9", true},          // and back
        {"^\212ema$", "\232EMA", true},    // S caron
        {"\234", "\214uvre", true},        // OE
        {"\377ear", "\237EAR", true},      // Y diaeresis
        {"^\\w+$", "cl\xE9", true},        // a letter is a word character
        {"^cl.$", "cl\xE9", true},         // one character, not a byte
        {"^on(key|mouse)up$", "ONKEYUP", true},
        {"^on(key|mouse)up$", "onkeydown", false},
        {"\xC9", "e", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::string error;
        const TTextTest test = CompileFindRegex(c.pattern, error);
        ASSERT_TRUE(test);
        EXPECT_TRUE(error.empty());
        // Asked twice: the second answer comes from what it has seen.
        EXPECT_EQ(test(c.text), c.matches);
        EXPECT_EQ(test(c.text), c.matches);
    }
}

TEST(FindBar, ABadExpressionSaysWhy) {
    for (const char* pattern : {"(", "a[", "*a", "a{2,1}"}) {
        SCOPED_TRACE(pattern);
        std::string error;
        EXPECT_FALSE(CompileFindRegex(pattern, error));
        EXPECT_EQ(error.rfind("Not a valid regular expression: ", 0), 0u) << error;
        EXPECT_GT(error.size(), std::string("Not a valid regular expression: ").size());
    }
}
