/*
 * Checks the compatibility codes of the reference model: looking one up, setting one, and saving
 * and loading the whole list as a binary file. Lookup falls back from a key's own entry to a
 * general one for the property, and setting a code uses the same relation to decide whether an
 * entry is needed. The file tests pin the exact bytes, then damage them to show that a failed load
 * leaves entries and modified flag as they were. CompatModified is followed throughout, since
 * setting raises it and a successful save or load clears it.
 */
#include "ModelFixture.h"

#include "platform/Errors.h"
#include "platform/Stream.h"

namespace {

// Builds the text byte by byte because the file content holds zero bytes, at which a plain C
// string would end.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b)
        s += static_cast<char>(v);
    return s;
}

}  // namespace

using Compatibility = ModelFixture;

// With no entries stored, a usable key counts as code 1 even when the model does not know it,
// while empty, blank or dot-ended keys give 0.
TEST_F(Compatibility, CodeOfAKey) {
    Tag("TABLE", ttHTML, {{"border", text}, {"frame", border}});
    Tag("TD", ttHTML, {{"align", text}});
    struct TCase {
        const char* key;
        int expected;
    } withoutEntries[] = {
        {"TABLE", 1}, {"table.border", 1}, {"TABLE.nosuch", 1}, {"", 0},
        {"   ", 0},   {"TABLE.", 0},       {"nosuch", 1},       {"TABLE.frame.color", 1},
    };
    for (const TCase& c : withoutEntries)
        EXPECT_EQ(ref.GetCompatibility(c.key), c.expected) << '"' << c.key << '"';

    ref.Compatibility.Add(".align", 5);
    ref.Compatibility.Add("table", 2);
    ref.Compatibility.Add(".!color", 4);
    // TD.align has no entry of its own here and takes 5 from .align. A key without a dot can reach
    // a general entry as well: "align" finds .align and "!color" finds .!color.
    TCase withEntries[] = {
        {"TD.align", 5}, {"TABLE", 2}, {"TD.!color", 4}, {"!color", 4}, {"align", 5},
    };
    for (const TCase& c : withEntries)
        EXPECT_EQ(ref.GetCompatibility(c.key), c.expected) << c.key;
    // The key's own entry now wins over .align, whatever case it is asked for in.
    ref.Compatibility.Add("TD.align", 3);
    EXPECT_EQ(ref.GetCompatibility("td.ALIGN"), 3);

    THTMLReference untyped;  // without the fallback type, unknown paths have no code
    EXPECT_EQ(untyped.GetCompatibility("TABLE.border"), 0);
}

// The steps build on one another, so their order matters. TD.align := 1 stores nothing at first,
// is stored once .align=5 exists, and after .align is gone the same call removes the entry again.
// Setting code 1 reports a modification even when the entries stay the same, but code 0 on an
// absent key does not.
TEST_F(Compatibility, SettingACodeStoresOneOnlyWhereItOverridesAGeneralEntry) {
    struct TStep {
        const char* key;
        std::uint8_t code;
        TStrings after;
        bool modified;
    } steps[] = {
        {"TD", 0, {}, false},
        {"TD.align", 1, {}, true},
        {".align", 5, {".align=5"}, true},
        {"TD.align", 1, {".align=5", "TD.align=1"}, true},
        {"TD.align", 3, {".align=5", "TD.align=3"}, true},
        {"td.ALIGN", 1, {".align=5", "TD.align=1"}, true},
        {".align", 0, {"TD.align=1"}, true},
        {"TD.align", 1, {}, true},
        {"TD", 2, {"TD=2"}, true},
        {"td", 1, {"TD=1"}, true},  // a plain key is its own general entry
        {"TD", 0, {}, true},
        {".align", 1, {}, true},
        {"absent", 0, {}, false},
    };
    for (const TStep& s : steps) {
        // Reset before each step, so the flag shows what this step did and not an earlier one.
        ref.CompatModified = false;
        ref.SetCompatibility(s.key, s.code);
        EXPECT_EQ(CompatKeys(), s.after) << s.key << " := " << int(s.code);
        EXPECT_EQ(ref.CompatModified, s.modified) << s.key << " := " << int(s.code);
    }
}

// The file is a four-byte code, a four-byte count with the low byte first, then the records in
// sorted order. A record is key length, key, code and four check bytes, into which the key's
// characters are XORed in turn. The length and the code also go into the first: for "A.b" with
// code 3 that is 3 ^ 0x41 ^ 3 = 0x41.
TEST_F(Compatibility, FileOfThreeEntries) {
    ref.SetCompatibility("TD", 2);
    ref.SetCompatibility(".align", 5);
    ref.SetCompatibility("A.b", 3);
    ref.CompatModified = true;
    TMemoryStream out;
    ref.SaveCompatibility(out);
    EXPECT_FALSE(ref.CompatModified);
    EXPECT_EQ(out.Bytes(),
              Bytes({0xAC, 0xE4, 0x06, 0x10, 0x03, 0x00, 0x00, 0x00,
                     // ".align" 5: length and first character fold into C[0]
                     0x06, 0x2E, 0x61, 0x6C, 0x69, 0x67, 0x6E, 0x05, 0x4A, 0x0F, 0x6C, 0x69,
                     // "A.b" 3
                     0x03, 0x41, 0x2E, 0x62, 0x03, 0x41, 0x2E, 0x62, 0x00,
                     // "TD" 2
                     0x02, 0x54, 0x44, 0x02, 0x54, 0x44, 0x00, 0x00}));

    THTMLReference read;
    // Set by hand so that the last check proves that loading clears it.
    read.CompatModified = true;
    TMemoryStream in(out.Bytes());
    read.LoadCompatibility(in);
    std::vector<TCompatEntry> list;
    read.GetCompatibilityList(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Key, ".align");
    EXPECT_EQ(list[0].Code, 5);
    EXPECT_EQ(list[2].Key, "TD");
    EXPECT_FALSE(read.CompatModified);
}

// In several cases the first record is intact and the fault comes later, so a loader that added
// entries while reading would leave .align behind.
TEST_F(Compatibility, AFailedReadChangesNothing) {
    ref.SetCompatibility("TD", 2);
    ref.SetCompatibility(".align", 5);
    TMemoryStream good;
    ref.SaveCompatibility(good);
    const std::string& bytes = good.Bytes();
    std::string badCheck = bytes;
    // The header takes bytes 0 to 7 and the .align record 8 to 19. The TD record starts at 20 and
    // its check bytes are 24 to 27.
    badCheck[26] ^= 1;  // inside the check value of the second record
    std::string wrongCode = bytes;
    wrongCode[1] = 0x05;
    std::string moreThanThere = bytes;
    moreThanThere[4] = 3;
    struct TCase {
        const char* what;
        std::string content;
    } cases[] = {
        {"empty", ""},
        {"wrong code", wrongCode},
        {"no count", bytes.substr(0, 6)},
        {"count larger than the data", moreThanThere},
        {"cut in a record", bytes.substr(0, bytes.size() - 3)},
        {"check value differs", badCheck},
    };
    // Both starting values are needed: with one alone, a load that wrongly set or cleared the flag
    // on failure could go unnoticed.
    for (bool modified : {false, true}) {
        THTMLReference target;
        target.SetCompatibility("keep", 7);
        target.CompatModified = modified;
        for (const TCase& c : cases) {
            TMemoryStream in(c.content);
            EXPECT_THROW(target.LoadCompatibility(in), EAbort) << c.what;
            std::vector<TCompatEntry> list;
            target.GetCompatibilityList(list);
            ASSERT_EQ(list.size(), 1u) << c.what;
            EXPECT_EQ(list[0].Key, "keep");
            EXPECT_EQ(list[0].Code, 7);
            EXPECT_EQ(target.CompatModified, modified) << c.what;
        }
    }
}

TEST_F(Compatibility, AKeyReadTwiceKeepsItsFirstCode) {
    TMemoryStream file;
    // Two spellings of one key cannot be saved from a list that ignores case, so the records are
    // put together by hand, with valid check bytes to get them accepted.
    auto record = [&](const std::string& key, int code) {
        std::string r = Bytes({static_cast<int>(key.size())}) + key + Bytes({code});
        std::uint8_t c[4] = {};
        c[0] ^= static_cast<std::uint8_t>(key.size());
        for (std::size_t i = 0; i < key.size(); ++i)
            c[i % 4] ^= static_cast<std::uint8_t>(key[i]);
        c[0] ^= static_cast<std::uint8_t>(code);
        return r + std::string(reinterpret_cast<char*>(c), 4);
    };
    std::string content =
        Bytes({0xAC, 0xE4, 0x06, 0x10, 0x02, 0, 0, 0}) + record("td", 2) + record("TD", 3);
    TMemoryStream in(content);
    ref.LoadCompatibility(in);
    EXPECT_EQ(CompatKeys(), (TStrings{"td=2"}));
}

TEST_F(Compatibility, AKeyTooLongForTheFileIsRefusedBeforeAnythingIsWritten) {
    // 255 is the largest length the single length byte can hold, so this key must still be saved.
    ref.SetCompatibility(std::string(255, 'a'), 2);
    TMemoryStream fits;
    ref.SaveCompatibility(fits);
    EXPECT_EQ(fits.Bytes().size(), 8u + 1 + 255 + 1 + 4);

    // "TD." and 253 letters make 256 characters, one too many. The 255-letter key sorts before it,
    // so the empty output shows that lengths are checked before the header or any record goes out.
    ref.SetCompatibility("TD." + std::string(253, 'b'), 2);
    TMemoryStream out;
    EXPECT_THROW(ref.SaveCompatibility(out), EError);
    EXPECT_TRUE(out.Bytes().empty());
    // The save above had cleared the flag and the new key raised it again. It must stay raised,
    // because the entries are still unsaved.
    EXPECT_TRUE(ref.CompatModified);
}
