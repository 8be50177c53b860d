/*
 * Runs TQtSystemInfo against the machine the tests are on, passes the result through
 * BuildSystemLists and BuildURLFilters, and separately reads ODBC sources from prepared ini files.
 * Machines differ, so the checks look for a few known entries instead of comparing whole lists,
 * and fonts and time zones may be missing altogether.
 */
#include "platform/qt/QtSystemInfo.h"

#include "support/TempDir.h"
#include "types/SystemLists.h"
#include "types/SystemListsBuild.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Gives false for an empty list, so a required entry also fails when its source yields nothing.
template <class T, class Pred> bool Any(const std::vector<T>& items, Pred pred) {
    return std::any_of(items.begin(), items.end(), pred);
}

}  // namespace

TEST(QtSystemInfo, ReadsTheMachinesSources) {
    TQtSystemInfo info;

    // Fonts may be missing on a bare machine; what is there must be usable.
    for (const auto& family : info.FontFamilies())
        EXPECT_FALSE(family.empty());

    const auto types = info.ContentTypes();
    ASSERT_FALSE(types.empty()) << "no MIME database on this machine";
    EXPECT_TRUE(Any(types, [](const std::string& t) { return t == "text/plain"; }));
    const auto extensions = info.FileExtensions();
    EXPECT_TRUE(Any(extensions, [](const TFileExtension& e) {
        return e.Extension == ".txt" && e.ContentType == "text/plain" && !e.Description.empty();
    }));
    for (const auto& e : extensions) {
        EXPECT_EQ(e.Extension.front(), '.');
        EXPECT_EQ(e.Extension.find_first_of("*?["), std::string::npos) << e.Extension;
    }

    const auto languages = info.MimeLanguages();
    const auto records = info.LocaleRecords();
    EXPECT_EQ(languages.size(), records.size());
    struct Known {
        const char* valueName;
        const char* value;
        const char* localeName;
    };
    // The value name is a locale number in four hexadecimal digits. Value joins a lower-case tag
    // and the display name with a semicolon, while the record keeps the usual casing: sr-latn-rs
    // against sr-Latn-RS.
    for (const Known& k : {Known{"0409", "en-us;English (United States)", "en-US"},
                           Known{"0407", "de-de;German (Germany)", "de-DE"},
                           Known{"241A", "sr-latn-rs;Serbian (Latin, Serbia)", "sr-Latn-RS"},
                           Known{"281A", "sr-cyrl-rs;Serbian (Cyrillic, Serbia)", "sr-Cyrl-RS"},
                           Known{"0804", "zh-cn;Chinese (China)", "zh-CN"}}) {
        EXPECT_TRUE(Any(languages, [&](const TMimeLanguage& l) {
            return l.ValueName == k.valueName && l.Value == k.value;
        })) << k.value;
        std::uint32_t number = 0;
        ParseLocaleValueName(k.valueName, number);
        EXPECT_TRUE(Any(records, [&](const TLocaleRecord& r) {
            return r.LocaleNumber == number && r.LocaleName == k.localeName;
        })) << k.localeName;
    }

    EXPECT_TRUE(Any(info.Charsets(), [](const TCharsetInfo& c) { return c.Name == "utf-8"; }));
    EXPECT_TRUE(Any(info.CodePages(), [](const TCodePageInfo& c) {
        return c.CodePage == 1252 && c.Supported && !c.Description.empty();
    }));
    EXPECT_TRUE(info.ActiveXControls().empty());

    // Time zones need the zone database, which a bare machine may lack.
    const auto zones = info.TimeZones();
    if (!zones.empty()) {
        EXPECT_TRUE(Any(zones, [](const TTimeZoneInfo& z) {
            return z.Offset == "+01:00" && z.Display == "(GMT+01:00) Europe/Amsterdam";
        }));
        // A zero offset is shown as "(GMT) " without digits, although Offset itself holds
        // "+00:00".
        EXPECT_TRUE(Any(zones, [](const TTimeZoneInfo& z) {
            return z.Offset == "+00:00" && z.Display.rfind("(GMT) ", 0) == 0;
        }));
    }

    TSystemLists lists;
    BuildSystemLists(lists, info);
    BuildURLFilters(lists, info);
    EXPECT_GE(lists.SystemLists[3].IndexOf("en-us=English (United States)"), 0);
    // The same locale as value name 0409 above, now keyed in decimal: 0x0409 is 1033.
    EXPECT_GE(lists.SystemLists[7].IndexOf("1033=English (United States)"), 0);
    // One entry more than there are zones, even when zones is empty.
    EXPECT_EQ(lists.SystemLists[10].Count(), static_cast<int>(zones.size()) + 1);
    EXPECT_EQ(lists.URLFilters[4].rfind("All text files (", 0), 0u) << lists.URLFilters[4];
    EXPECT_NE(lists.URLFilters[4].find("*.txt"), std::string::npos);
}

TEST(QtSystemInfo, OdbcDataSourcesFromTheIniFiles) {
    TTempDir dir;
    // A section of its own makes a data source: Inventory counts though it is not listed, while
    // Ghost is listed but has no section. The two ODBC sections and the commented header do not
    // count.
    dir.Write("user.ini", "[ODBC Data Sources]\nSales = PostgreSQL\nGhost = SQLite\n\n"
                          "[Sales]\nDriver = PostgreSQL\n\n[ODBC]\nTrace = No\n"
                          "; [Commented]\n[Inventory]\nDriver = SQLite3\n");
    dir.Write("system.ini", "[sales]\nDriver = Other\n[Warehouse]\nDriver = MySQL\n");
    // The missing file is skipped and the later one still read. Its [sales] matches Sales without
    // case, so the name appears once, spelled as in the first file.
    TQtSystemInfo info({dir.File("user.ini"), dir.File("missing.ini"), dir.File("system.ini")});
    EXPECT_EQ(info.OdbcDataSources(),
              (std::vector<std::string>{"Sales", "Inventory", "Warehouse"}));
    EXPECT_TRUE(TQtSystemInfo({dir.File("missing.ini")}).OdbcDataSources().empty());
}
