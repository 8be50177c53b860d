/*
 * Checks the conversion between windows-1252 text and Unicode, for single bytes, whole strings and
 * paths shown to the user.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

TEST(CodePage, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // An int, as a byte-wide counter would wrap before reaching 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    auto back = CodePage::FromUtf8(CodePage::ToUtf8(all));
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.text, all);
}

// The five bytes the code page leaves undefined map to the code point of the same number, which
// lets them return unchanged from a round trip.
TEST(CodePage, MapsTheHighRangeAndTheUndefinedBytes) {
    struct Case {
        unsigned char byte;
        char32_t cp;
    } cases[] = {{0x80, 0x20AC}, {0x81, 0x81},   {0x8D, 0x8D},   {0x8F, 0x8F}, {0x90, 0x90},
                 {0x9D, 0x9D},   {0x9F, 0x0178}, {0x8A, 0x0160}, {0xE9, 0xE9}, {'a', 'a'}};
    for (const auto& c : cases) {
        EXPECT_EQ(CodePage::ToUnicode(c.byte), c.cp) << int(c.byte);
        EXPECT_EQ(CodePage::FromUnicode(c.cp), c.byte) << int(c.byte);
    }
}

TEST(CodePage, RefusesWhatTheCodePageLacksAndNamesWhere) {
    struct Case {
        const char* utf8;
        std::size_t offset;
    } cases[] = {
        {"ab\xE4\xB8\x80", 2},  // U+4E00
        {"\xC5\x81x", 0},       // L with stroke (U+0141) is not in windows-1252
        {"ok\xFF", 2},          // malformed UTF-8
        {"ok\xC3", 2},          // truncated sequence
        {"\xED\xA0\x80", 0},    // encoded surrogate
    };
    for (const auto& c : cases) {
        auto r = CodePage::FromUtf8(c.utf8);
        EXPECT_FALSE(r.ok) << c.utf8;
        // The offset counts bytes up to the start of the failing sequence, so the cut-off "ok\xC3"
        // gives 2, not its length 3.
        EXPECT_EQ(r.badOffset, c.offset) << c.utf8;
    }
}

// A path that cannot be converted is still shown, with one '?' for a whole character: the three
// bytes of U+4E00 give a single mark.
TEST(CodePage, ShowsPathsAsCodePageText) {
    struct Case {
        const char* path;
        const char* shown;
    } cases[] = {
        {"/home/u/refs/html.ref", "/home/u/refs/html.ref"},
        {"/srv/Donn\xC3\xA9"
         "es/types.ref",
         "/srv/Donn\xE9"
         "es/types.ref"},
        {"/tmp/\xE2\x82\xAC", "/tmp/\x80"},       // the euro sign has a byte of its own
        {"/tmp/\xE4\xB8\x80.ref", "/tmp/?.ref"},  // U+4E00
        {"/tmp/\xFFx", "/tmp/?x"},                // not UTF-8
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodePage::ShownPath(c.path), c.shown) << c.path;
}
