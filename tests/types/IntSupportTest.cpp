/*
 * Checks the tables that BuildIntTables fills: HTML entities, locales, character sets and code
 * pages. Each table test prepares a TFakeSystemInfo, hands it to the builder and reads the
 * resulting tables together with the Failed and Initialized flags. The entity table needs nothing
 * from the source, so it is expected complete even after a failed build. The locales need both
 * Records and Languages, which is why tests interested in other tables start from OneLocale.
 */
#include "types/IntSupport.h"

#include "platform/Collation.h"
#include "types/SystemListsFake.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// A source with one locale, so that only the table under test decides.
TFakeSystemInfo OneLocale() {
    // The two fields describe the same locale: the key "0409" is hexadecimal for 1033, the number
    // in the record. A record without its matching language entry makes the build fail, so the two
    // must be changed together.
    TFakeSystemInfo info;
    info.Languages = {{"0409", "en-us;English (United States)"}};
    info.Records = {{1033, "en-US", 1252, 437}};
    return info;
}

// Reduces the table to (code page, family) pairs in table order, so that one comparison covers
// order, membership and family.
std::vector<std::pair<int, int>> CodePagesAndFamilies(const TCodePages& codePages) {
    std::vector<std::pair<int, int>> out;
    for (const auto& c : codePages.Items)
        out.emplace_back(c->CodePage, c->Family);
    return out;
}

}  // namespace

TEST(HTMLEntities, The252EntitiesInCaseSensitiveOrder) {
    TIntTables tables;
    BuildIntTables(tables, OneLocale());
    ASSERT_TRUE(tables.Entities);
    const THTMLEntities& entities = *tables.Entities;
    ASSERT_EQ(entities.Count(), 252);
    EXPECT_TRUE(entities.Sorted());
    // The set counts distinct names, so a repeated entity would leave fewer than 252 in it.
    std::set<std::string> names;
    for (int i = 0; i < entities.Count(); ++i) {
        names.insert(entities[i]);
        if (i > 0) {
            EXPECT_LT(Collation::CompareStr(entities[i - 1], entities[i]), 0) << entities[i];
        }
    }
    EXPECT_EQ(names.size(), 252u);

    // The first six entries are expected with negated code points, such as -38 for "amp", whose
    // character is 38. The others are positive.
    const std::pair<const char*, int> expected[] = {
        {"amp", -38},    {"nbsp", -160},    {"shy", -173},    {"quot", -34},   {"lt", -60},
        {"gt", -62},     {"Aacute", 193},   {"aacute", 225},  {"AElig", 198},  {"yuml", 255},
        {"Yuml", 376},   {"fnof", 402},     {"Sigma", 931},   {"sigmaf", 962}, {"piv", 982},
        {"image", 8465}, {"alefsym", 8501}, {"crarr", 8629},  {"sdot", 8901},  {"rang", 9002},
        {"diams", 9830}, {"euro", 8364},    {"rsaquo", 8250}, {"iexcl", 161},  {"Prime", 8243},
        {"prime", 8242},
    };
    for (const auto& [name, codePoint] : expected) {
        // Find reports the position through this variable. The ASSERT ends the test on a miss, so
        // CodePoint is not called with an unset index.
        int index;
        ASSERT_TRUE(entities.Find(name, index)) << name;
        EXPECT_EQ(entities.CodePoint(index), codePoint) << name;
    }
    int index;
    // "amp" is in the table, so a lookup that ignored case would find it here.
    EXPECT_FALSE(entities.Find("AMP", index));
    EXPECT_EQ(entities.IndexOf("AMP"), -1);

    // The six negative entries listed above are thereby the only ones: a seventh anywhere in the
    // table would change the count.
    int negatives = 0;
    for (int i = 0; i < entities.Count(); ++i)
        negatives += entities.CodePoint(i) < 0;
    EXPECT_EQ(negatives, 6);
}

// Sorting must order the entries the way Find compares them, whatever the
// entries: names whose order depends on case ("B" before "a" by their bytes,
// after it ignoring case) and names that differ only in case.
TEST(HTMLEntities, SortedOrderIsTheOrderOfTheLookup) {
    // The first two cases hold the same names in both insertion orders, so the result can't depend
    // on which one was added first.
    const std::vector<std::vector<std::string>> cases = {
        {"a", "B"},
        {"B", "a"},
        {"zeta", "Alpha", "beta", "Gamma"},
        {"Aacute", "aacute", "B", "a"},
    };
    for (const auto& names : cases) {
        THTMLEntities entities;
        // Each code point is the insertion position plus one, which shows whether a value moved
        // along with its name. In {"B", "a"}, "B" must still give 1 and "a" 2 after sorting.
        for (std::size_t i = 0; i < names.size(); ++i)
            entities.AddEntity(names[i], static_cast<int>(i) + 1);
        // Sorting is switched on after the names are added, so it has to reorder entries that are
        // already there.
        entities.SetSorted(true);
        for (int i = 1; i < entities.Count(); ++i)
            EXPECT_LT(Collation::CompareStr(entities[i - 1], entities[i]), 0) << entities[i];
        for (std::size_t i = 0; i < names.size(); ++i) {
            int index = -1;
            ASSERT_TRUE(entities.Find(names[i], index)) << names[i];
            EXPECT_EQ(entities.CodePoint(index), static_cast<int>(i) + 1) << names[i];
        }
    }
}

TEST(IntTables, BuiltInListsWhenTheSourceHasNone) {
    TIntTables tables;
    BuildIntTables(tables, OneLocale());
    EXPECT_FALSE(tables.Failed);
    EXPECT_TRUE(tables.Initialized);
    EXPECT_EQ(tables.AnsiCodePage, 1252);

    const auto& codePages = tables.CodePages->Items;
    ASSERT_EQ(codePages.size(), 15u);
    EXPECT_EQ(codePages[0]->CodePage, 0);
    EXPECT_EQ(codePages[0]->Description, "7bit");
    EXPECT_EQ(codePages[3]->CodePage, 1252);
    EXPECT_EQ(codePages[3]->WebCharset, "iso-8859-1");
    EXPECT_EQ(codePages[14]->CodePage, 950);
    EXPECT_EQ(codePages[14]->WebCharset, "big5");
    // Every built-in code page heads its own family, unlike pages from a source, which may belong
    // to another page's family.
    for (const auto& c : codePages)
        EXPECT_EQ(c->Family, c->CodePage);
    EXPECT_EQ(tables.CodePages->Current, -1);

    const auto& sets = tables.CharacterSets->Items;
    ASSERT_EQ(sets.size(), 15u);
    EXPECT_EQ(sets[0]->Name, "7bit");
    EXPECT_EQ(sets[3]->Name, "iso-8859-1");
    EXPECT_EQ(sets[3]->Encoding, 1252u);
    EXPECT_EQ(sets[12]->Name, "gb2312");
    // A built-in set may have no canonical name, whereas a set read from the source without an
    // alias gets its own name as the canonical one.
    EXPECT_EQ(sets[12]->CanonicalName, "");
}

TEST(IntTables, CodePagesFromTheSourceStayInFamilies) {
    TFakeSystemInfo info = OneLocale();
    // The fifth value is the family. Left as {}, it makes the page its own family, as with 1252.
    // Cyrillic (ISO) stands before 1251, the head of its family, to show that source order doesn't
    // decide which of them leads.
    info.CodePageList = {
        {1252, "Western European (Windows)", "iso-8859-1", "Windows-1252", {}},
        {28591, "Western European (ISO)", "iso-8859-1", "", 1252},
        {1250, "Central European (Windows)", "iso-8859-2", "windows-1250", {}},
        {28592, "Central European (ISO)", "iso-8859-2", "", 1250},
        {850, "Western European (DOS)", "ibm850", "", 1252},
        {28595, "Cyrillic (ISO)", "iso-8859-5", "", 1251},
        {1251, "Cyrillic (Windows)", "windows-1251", "", 1251},
        {50000, "User defined", "x-user-defined", "", {}},
        {50932, "Japanese (Auto-Select)", "_autodetect", "", 932},
        {10029, "Central European (Mac)", "x-mac-ce", "", 1250, false},
        {1200, "Unicode", "utf-16", "", {}, false},
        {65000, "Unicode (UTF-7)", "utf-7", "", 1200},
        {1201, "Unicode (Big-Endian)", "unicodeFFFE", "", 1200, false},
        {70000, "Too large", "x-large", "", {}},
    };
    TIntTables tables;
    BuildIntTables(tables, info);
    EXPECT_FALSE(tables.Failed);
    // Page 0 comes first, then the families, each with its head followed by its members in source
    // order: 1252, 28591, 850. Pages 50000, 50932, 10029 and 70000 are left out. 1200 and 1201
    // stay although their last value is false, as it is for the dropped 10029.
    EXPECT_EQ(CodePagesAndFamilies(*tables.CodePages),
              (std::vector<std::pair<int, int>>{{0, 0},
                                                {1252, 1252},
                                                {28591, 1252},
                                                {850, 1252},
                                                {1250, 1250},
                                                {28592, 1250},
                                                {1251, 1251},
                                                {28595, 1251},
                                                {1200, 1200},
                                                {65000, 1200},
                                                {1201, 1200}}));
    const auto& items = tables.CodePages->Items;
    // The fourth source value wins over the third when it is filled in: 1252 gives "Windows-1252",
    // while 28591 has none and keeps "iso-8859-1".
    EXPECT_EQ(items[1]->WebCharset, "Windows-1252");
    EXPECT_EQ(items[2]->WebCharset, "iso-8859-1");
    EXPECT_EQ(items[4]->Description, "Central European (Windows)");
    for (const auto& c : items)
        EXPECT_EQ(c->UnicodeMark,
                  c->CodePage == 1200 || c->CodePage == 1201 || c->CodePage == 65000)
            << c->CodePage;
}

TEST(IntTables, CharacterSetsFromTheSourceResolveAliases) {
    TFakeSystemInfo info = OneLocale();
    // "latin1" has encoding 0 and refers to a set that comes later in the list, so aliases can't
    // be resolved from the preceding entries alone.
    info.CharsetList = {{"latin1", "iso-8859-1", 0},
                        {"iso-8859-1", "", 28591},
                        {"utf-8", "", 65001},
                        {"orphan", "missing-set", 1234}};
    TIntTables tables;
    BuildIntTables(tables, info);
    std::vector<std::tuple<std::string, std::string, std::uint32_t>> got;
    for (const auto& c : tables.CharacterSets->Items)
        got.emplace_back(c->Name, c->CanonicalName, c->Encoding);
    // "latin1" takes 28591 from its target. "orphan" has no target in the list and keeps its own
    // 1234 along with the missing name.
    EXPECT_EQ(got, (decltype(got){{"7bit", "7bit", 0},
                                  {"latin1", "iso-8859-1", 28591},
                                  {"iso-8859-1", "iso-8859-1", 28591},
                                  {"utf-8", "utf-8", 65001},
                                  {"orphan", "missing-set", 1234}}));
}

TEST(IntTables, LocalesJoinRecordsWithLanguageEntries) {
    TFakeSystemInfo info;
    // The keys are hexadecimal: 0407 is 1031, 0411 is 1041 and 0409 is 1033. They are listed in a
    // different order from the records, and the result follows the records.
    info.Languages = {{"0407", "de-de;German (Germany)"},
                      {"0411", "ja"},
                      {"0409", "en-us;English (United States)"}};
    info.Records = {
        {1031, "de-DE", 1252, 850}, {1033, "en-US", 1252, 437}, {1041, "ja-JP", 932, 932}};
    TIntTables tables;
    BuildIntTables(tables, info);
    ASSERT_FALSE(tables.Failed);
    const auto& locales = tables.Locales->Items;
    ASSERT_EQ(locales.size(), 3u);
    EXPECT_EQ(locales[0]->LocaleNumber, 1031u);
    EXPECT_EQ(locales[0]->LanguageCode, "de-de");
    EXPECT_EQ(locales[0]->LanguageName, "German (Germany)");
    EXPECT_EQ(locales[0]->LocaleName, "de-DE");
    EXPECT_EQ(locales[1]->OemCodePage, 437);
    // Without a ";" the whole text is the language code and the name stays empty.
    EXPECT_EQ(locales[2]->LanguageCode, "ja");
    EXPECT_EQ(locales[2]->LanguageName, "");
    EXPECT_EQ(locales[2]->AnsiCodePage, 932);
}

TEST(IntTables, FailureSetsTheFlagAndKeepsWhatWasBuilt) {
    struct Case {
        const char* what;
        TFakeSystemInfo info;
        bool charsetsExist;
    };
    TFakeSystemInfo noRecords;
    TFakeSystemInfo missingLanguage = OneLocale();
    // Number 1036 would need a language entry "040C", and OneLocale has only "0409".
    missingLanguage.Records.push_back({1036, "fr-FR", 1252, 850});
    TFakeSystemInfo brokenCharsets = OneLocale();
    brokenCharsets.Throwing = "charsets";
    // The last value tells whether the character set table exists afterwards. A missing language
    // entry stops the build before that table, while a throwing character set source still leaves
    // a table object behind.
    const Case cases[] = {
        {"no locale data", noRecords, true},
        {"a locale without its language entry", missingLanguage, false},
        {"a source that throws", brokenCharsets, true},
    };
    for (const auto& c : cases) {
        TIntTables tables;
        BuildIntTables(tables, c.info);
        EXPECT_TRUE(tables.Failed) << c.what;
        EXPECT_FALSE(tables.Initialized) << c.what;
        EXPECT_EQ(tables.AnsiCodePage, 0) << c.what;
        ASSERT_TRUE(tables.Entities) << c.what;
        EXPECT_EQ(tables.Entities->Count(), 252) << c.what;
        ASSERT_TRUE(tables.Locales) << c.what;
        EXPECT_EQ(bool(tables.CharacterSets), c.charsetsExist) << c.what;
    }
    TIntTables partial;
    BuildIntTables(partial, missingLanguage);
    // Both records are counted, including the one without a language entry; the code pages were
    // not reached.
    EXPECT_EQ(partial.Locales->Items.size(), 2u);
    EXPECT_FALSE(partial.CodePages);
}

TEST(IntTables, FreeReleasesEveryTableAndRebuildStartsAfresh) {
    TIntTables tables;
    // The empty source has no locale records, so this build fails. The next one reuses the same
    // tables and must clear the flag and leave no old rows.
    BuildIntTables(tables, TFakeSystemInfo{});
    EXPECT_TRUE(tables.Failed);
    BuildIntTables(tables, OneLocale());
    EXPECT_FALSE(tables.Failed);
    EXPECT_EQ(tables.Locales->Items.size(), 1u);
    FreeIntTables(tables);
    EXPECT_FALSE(tables.Entities || tables.Locales || tables.CharacterSets || tables.CodePages);
    // Freeing tables that are already released must be harmless.
    FreeIntTables(tables);
}
