/*
 * Checks that Format puts values into the %s marks from left to right. The cases also fix the
 * edges: spare values are dropped, spare marks stay as written, and a percent sign without an s
 * passes through.
 */
#include "base/Format.h"

#include <gtest/gtest.h>

TEST(Format, FillsEachMarkInOrder) {
    struct TCase {
        const char* format;
        std::initializer_list<std::string_view> values;
        const char* expected;
    };
    const TCase cases[] = {
        {"Error writing file %s.", {"a.ref"}, "Error writing file a.ref."},
        {"%s and %s", {"x", "y"}, "x and y"},
        {"%s%s", {"x", "y"}, "xy"},
        // A value that holds a mark is not filled again.
        {"%s, %s", {"%s", "y"}, "%s, y"},
        {"no mark", {"x"}, "no mark"},
        {"left %s over %s", {"x"}, "left x over %s"},
        {"%s", {""}, ""},
        {"100% sure: %s", {"x"}, "100% sure: x"},
        {"trailing %", {"x"}, "trailing %"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Format(c.format, c.values), c.expected) << c.format;
}
