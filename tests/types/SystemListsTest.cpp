/*
 * Checks the numbered system lists and the URL filters built from a system information source.
 * Most tests fill a TFakeSystemInfo, run the eager build through the Build helper and compare
 * whole lists, including the number kept with an entry where there is one. URL filters are filled
 * by a separate call, BuildURLFilters. The last test uses the eager result as the yardstick for
 * lists that are built only when read.
 */
#include "types/SystemLists.h"
#include "types/SystemListsBuild.h"

#include "types/SystemListsFake.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Strings = std::vector<std::string>;

// Reads the number stored beside each entry, in list order, so that it can be checked apart from
// the entry's text.
std::vector<std::uint32_t> Numbers(const TStringList& list) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(SystemListNumber(list.Objects(i)));
    return out;
}

// Runs the eager build of the lists only; a test that needs URL filters must call BuildURLFilters
// as well.
TSystemLists Build(const ISystemInfo& info) {
    TSystemLists lists;
    BuildSystemLists(lists, info);
    return lists;
}

}  // namespace

TEST(SystemLists, EmptySourcesGiveEmptyListsButColoursAndUtc) {
    TFakeSystemInfo info;
    auto lists = Build(info);
    EXPECT_EQ(lists.SystemLists[1].ToVector(),
              (Strings{"black", "gray", "silver", "white", "navy", "blue", "purple", "magenta",
                       "green", "lime", "teal", "cyan", "maroon", "red", "olive", "yellow"}));
    // Lists 1 and 10 are left out because they have content that doesn't depend on the source: the
    // colours and the UTC entry.
    for (int n : {2, 3, 4, 5, 6, 7, 8, 9})
        EXPECT_TRUE(lists.SystemLists[n].Empty()) << "list " << n;
    EXPECT_EQ(lists.SystemLists[10].ToVector(), Strings{"Z=UTC"});
    EXPECT_TRUE(lists.SystemLists[0].Empty());
}

TEST(SystemLists, BrokenSourceEmptiesOnlyItsOwnList) {
    TFakeSystemInfo info;
    info.Fonts = {"Serif"};
    info.Types = {"text/html"};
    info.Zones = {{"+01:00", "(GMT+01:00) Amsterdam"}};
    // Fonts and time zones are broken in turn, while the content types work in both rounds and
    // must come through each time.
    for (const char* broken : {"fonts", "zones"}) {
        info.Throwing = broken;
        auto lists = Build(info);
        EXPECT_EQ(lists.SystemLists[4].ToVector(), Strings{"text/html"}) << broken;
        EXPECT_EQ(lists.SystemLists[2].Empty(), info.Throwing == "fonts");
        EXPECT_EQ(lists.SystemLists[10][0], "Z=UTC");
        // The UTC entry doesn't come from the source, so a broken zone source still leaves one
        // entry; a working one adds Amsterdam and makes two.
        EXPECT_EQ(lists.SystemLists[10].Count(), info.Throwing == "zones" ? 1 : 2);
    }
}

TEST(SystemLists, RebuildingStartsFromEmptyLists) {
    TFakeSystemInfo info;
    info.Odbc = {"Sales"};
    TSystemLists lists;
    BuildSystemLists(lists, info);
    // If the second build appended to the first, there would be two "Sales" entries, 32 colours
    // and two UTC entries.
    BuildSystemLists(lists, info);
    EXPECT_EQ(lists.SystemLists[6].ToVector(), Strings{"Sales"});
    EXPECT_EQ(lists.SystemLists[1].Count(), 16);
    EXPECT_EQ(lists.SystemLists[10].Count(), 1);
}

TEST(SystemLists, PlainListsKeepSourceOrderOrSortAsTheirNumberSays) {
    TFakeSystemInfo info;
    info.Fonts = {"Zeta Sans", "Alpha Serif"};
    info.Odbc = {"Warehouse", "Accounts"};
    info.Types = {"text/plain", "Audio/Mpeg", "application/json"};
    info.CharsetList = {{"utf-8", "", 65001},
                        {"_autodetect", "", 50932},
                        {"ISO-8859-1", "", 28591},
                        {"big5", "", 950}};
    auto lists = Build(info);
    // Fonts and ODBC sources keep the order of the source, although both are given here in reverse
    // alphabetical order.
    EXPECT_EQ(lists.SystemLists[2].ToVector(), (Strings{"Zeta Sans", "Alpha Serif"}));
    EXPECT_EQ(lists.SystemLists[6].ToVector(), (Strings{"Warehouse", "Accounts"}));
    // The order ignores case: by bytes, "Audio/Mpeg" would come before "application/json".
    EXPECT_EQ(lists.SystemLists[4].ToVector(),
              (Strings{"application/json", "Audio/Mpeg", "text/plain"}));
    // "_autodetect" is left out of the character sets, and the rest are sorted without regard to
    // case.
    EXPECT_EQ(lists.SystemLists[5].ToVector(), (Strings{"big5", "ISO-8859-1", "utf-8"}));
    // Sorted once, but not sorted lists: later additions go to the end.
    EXPECT_FALSE(lists.SystemLists[4].Sorted());
}

TEST(SystemLists, LanguagesAndLocales) {
    struct Case {
        const char* what;
        std::vector<TMimeLanguage> source;
        Strings languages;
        // Expected for both lists, since languages and locales hold the same entries in the same
        // order.
        std::vector<std::uint32_t> numbers;
        Strings locales;
    };
    // The number is the source key read as hexadecimal: "040C" gives 1036, and "zz09" or an empty
    // key drops the entry. A value without ";" has an empty code and "=xx" as its name, which
    // gives "==xx" for the language and "1025==xx" for the locale. In the Spanish case both
    // entries show "es-es", yet their numbers stay distinct: 3082 (0c0a) and 2058 (080a).
    const Case cases[] = {
        {"ordered by language name, turned round to code=name",
         {{"0409", "en-us;English (United States)"},
          {"0407", "de-de;German (Germany)"},
          {"040C", "fr-fr;French (France)"}},
         {"en-us=English (United States)", "fr-fr=French (France)", "de-de=German (Germany)"},
         {1033, 1036, 1031},
         {"1033=English (United States)", "1036=French (France)", "1031=German (Germany)"}},
        {"a value without \";\" ends as two \"=\" and the value",
         {{"0401", "xx"}},
         {"==xx"},
         {1025},
         {"1025==xx"}},
        {"entries sharing a language name share the code of the first",
         {{"080a", "es-mx;Spanish"}, {"0c0a", "es-es;Spanish"}},
         {"es-es=Spanish", "es-es=Spanish"},
         {3082, 2058},
         {"3082=Spanish", "2058=Spanish"}},
        {"a value name that is no number is left out",
         {{"zz09", "en-gb;English (United Kingdom)"}, {"", "nl;Dutch"}, {"0413", "nl-nl;Dutch"}},
         {"nl-nl=Dutch"},
         {1043},
         {"1043=Dutch"}},
        {"an empty language name", {{"0009", "en;"}}, {"en="}, {9}, {"9="}},
    };
    for (const auto& c : cases) {
        TFakeSystemInfo info;
        info.Languages = c.source;
        auto lists = Build(info);
        EXPECT_EQ(lists.SystemLists[3].ToVector(), c.languages) << c.what;
        EXPECT_EQ(Numbers(lists.SystemLists[3]), c.numbers) << c.what;
        // A locale entry has the decimal number where the language entry has the code: "en-us=..."
        // becomes "1033=...".
        EXPECT_EQ(lists.SystemLists[7].ToVector(), c.locales) << c.what;
        EXPECT_EQ(Numbers(lists.SystemLists[7]), c.numbers) << c.what;
    }
}

TEST(SystemLists, CodePagesByDescription) {
    TFakeSystemInfo info;
    info.CodePageList = {{1252, "Western European (Windows)", "iso-8859-1", "windows-1252", {}},
                         {28592, "Central European (ISO)", "iso-8859-2", "", 1250},
                         {65001, "Unicode (UTF-8)", "utf-8", "", 1200}};
    auto lists = Build(info);
    // The order follows the description, not the number in front of it, so 65001 stands between
    // 28592 and 1252.
    EXPECT_EQ(lists.SystemLists[8].ToVector(),
              (Strings{"28592=Central European (ISO)", "65001=Unicode (UTF-8)",
                       "1252=Western European (Windows)"}));
    EXPECT_EQ(Numbers(lists.SystemLists[8]), (std::vector<std::uint32_t>{28592, 65001, 1252}));
}

TEST(SystemLists, ControlsByNameWithBareCapitalClassIds) {
    TFakeSystemInfo info;
    // Two controls share a name but not a class id, and one id has no braces to strip.
    info.Controls = {{"{8a3c1f00-51d2-11d0-9a2b-00aa0047b5c1}", "Slider Control"},
                     {"{0b2e4c10-0000-4000-8000-00000000000a}", "Calendar Control"},
                     {"{ffffffff-0000-4000-8000-000000000001}", "Slider Control"},
                     {"no-braces", "Plain"}};
    auto lists = Build(info);
    // Sorted by control name. Both "Slider Control" entries get the id of the first one, so the id
    // beginning with ffffffff doesn't appear. "no-braces" loses no characters and is only put in
    // capitals.
    EXPECT_EQ(lists.SystemLists[9].ToVector(),
              (Strings{"CLSID:0B2E4C10-0000-4000-8000-00000000000A=Calendar Control",
                       "CLSID:NO-BRACES=Plain",
                       "CLSID:8A3C1F00-51D2-11D0-9A2B-00AA0047B5C1=Slider Control",
                       "CLSID:8A3C1F00-51D2-11D0-9A2B-00AA0047B5C1=Slider Control"}));
}

TEST(SystemLists, TimeZonesBeginWithUtcAndKeepSourceOrder) {
    TFakeSystemInfo info;
    info.Zones = {{"+01:00", "(GMT+01:00) Amsterdam, Berlin"},
                  {"+00:00", "(GMT) Greenwich Mean Time"},
                  {"-05:00", "(GMT-05:00) Eastern Time"},
                  {"+05:30", "(UTC+05:30) Chennai"},
                  {"+02:00", "Local time"}};
    auto lists = Build(info);
    // The offset and the text are joined unchanged, whether the text begins with "(GMT", "(UTC" or
    // neither. Greenwich stays as an entry of its own beside UTC.
    EXPECT_EQ(lists.SystemLists[10].ToVector(),
              (Strings{"Z=UTC", "+01:00=(GMT+01:00) Amsterdam, Berlin",
                       "+00:00=(GMT) Greenwich Mean Time", "-05:00=(GMT-05:00) Eastern Time",
                       "+05:30=(UTC+05:30) Chennai", "+02:00=Local time"}));
}

TEST(ContentTypeFilter, GroupsExtensionsByDescription) {
    struct Case {
        const char* what;
        std::vector<TFileExtension> extensions;
        std::string filter;
    };
    // A filter is a run of label|pattern pairs: first all the extensions together, then one pair
    // per description in alphabetical order, then all files. The joint pattern follows the order
    // of the groups, so .aif precedes .mid although the source lists it second. A merged group
    // keeps the spelling that came first, "MIDI Sequence". "application/x-audio/mod" qualifies
    // because it contains "audio/", which "audioX/ogg" doesn't. A description with "|" is skipped,
    // as that character separates the parts. With nothing left, the filter is empty and even the
    // all files pair is missing.
    const Case cases[] = {
        {"two described extensions",
         {{".wav", "audio/wav", "Wave Sound"}, {".mp3", "audio/mpeg", "MP3 audio"}},
         "All audio files (*.mp3;*.wav)|*.mp3;*.wav|MP3 audio (*.mp3)|*.mp3|"
         "Wave Sound (*.wav)|*.wav|All files (*.*)|*.*"},
        {"same description (any case) merged in source order",
         {{".mid", "audio/midi", "MIDI Sequence"},
          {".aif", "audio/aiff", "AIFF Format"},
          {".midi", "audio/midi", "midi sequence"}},
         "All audio files (*.aif;*.mid;*.midi)|*.aif;*.mid;*.midi|AIFF Format (*.aif)|*.aif|"
         "MIDI Sequence (*.mid;*.midi)|*.mid;*.midi|All files (*.*)|*.*"},
        {"the major type found anywhere in the content type",
         {{".mod", "application/x-audio/mod", "Tracker module"}},
         "All audio files (*.mod)|*.mod|Tracker module (*.mod)|*.mod|All files (*.*)|*.*"},
        {"other types, names without a dot and undescribed extensions skipped",
         {{".txt", "text/plain", "Text"},
          {"wav", "audio/wav", "Wave Sound"},
          {".au", "audio/basic", ""},
          {".snd", "audio/basic", "A|B"},
          {".ogg", "audioX/ogg", "Ogg"}},
         ""},
        {"a description holding \"=\" stays whole",
         {{".ra", "audio/x-realaudio", "Stream=Audio"}},
         "All audio files (*.ra)|*.ra|Stream=Audio (*.ra)|*.ra|All files (*.*)|*.*"},
    };
    for (const auto& c : cases) {
        TFakeSystemInfo info;
        info.Extensions = c.extensions;
        EXPECT_EQ(BuildContentTypeFilter("audio", info), c.filter) << c.what;
    }
}

TEST(ContentTypeFilter, URLFiltersByMajorType) {
    TFakeSystemInfo info;
    info.Extensions = {{".mp3", "audio/mpeg", "MP3 audio"},
                       {".avi", "video/x-msvideo", "AVI video"},
                       {".png", "image/png", "PNG image"},
                       {".txt", "text/plain", "Text document"},
                       {".pdf", "application/pdf", "PDF document"}};
    TSystemLists lists;
    BuildURLFilters(lists, info);
    EXPECT_EQ(lists.URLFilters[0], "");
    // The leading nullptr fills index 0, which has no major type, so that n selects the same
    // filter in both arrays and in URLFilters.
    const char* wanted[] = {nullptr, "*.mp3", "*.avi", "*.png", "*.txt", "*.pdf"};
    const char* major[] = {nullptr, "audio", "video", "image", "text", "application"};
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(lists.URLFilters[n], BuildContentTypeFilter(major[n], info)) << n;
        // Guards against both sides of the comparison above being empty: the wanted pattern must
        // really occur in the filter.
        EXPECT_NE(lists.URLFilters[n].find(std::string("(") + wanted[n] + ")|"), std::string::npos)
            << n;
    }

    // The filters are still filled from the first build, so this also shows that a failing source
    // clears old values instead of leaving them in place.
    info.Throwing = "extensions";
    BuildURLFilters(lists, info);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(lists.URLFilters[n], "") << n;
}

// Built on demand, every list and filter holds what the eager build puts
// there, whatever is read first (the locales come from the languages), and
// nothing is asked of the system before a list is read.
TEST(SystemLists, OnDemandHoldsWhatTheEagerBuildHolds) {
    TFakeSystemInfo info;
    info.Fonts = {"Zeta Sans", "Alpha Serif"};
    info.Languages = {{"0409", "en-us;English (United States)"}, {"0407", "de-de;German"}};
    info.Types = {"text/plain", "audio/mpeg"};
    info.CharsetList = {{"utf-8", "", 65001}, {"_autodetect", "", 50932}};
    info.Odbc = {"Sales"};
    info.CodePageList = {{1252, "Western European (Windows)", "windows-1252", "", {}, true}};
    info.Controls = {{"{8856F961-340A-11D0-A96B-00C04FD705A2}", "Web Browser"}};
    info.Zones = {{"+01:00", "(GMT+01:00) Amsterdam"}};
    info.Extensions = {{".mp3", "audio/mpeg", "MP3 audio"}, {".png", "image/png", "PNG image"}};
    TSystemLists eager = Build(info);
    BuildURLFilters(eager, info);

    // List 7 is derived from the languages in list 3. Reading forward builds the languages first,
    // reading backward asks for the locales before list 3 has been read.
    const std::vector<std::size_t> forward = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<std::size_t> backward(forward.rbegin(), forward.rend());
    for (const auto& order : {forward, backward}) {
        // Drops the requests logged by the eager build or by the previous round.
        info.Asked.clear();
        TSystemLists lists;
        // The lists go back to `info` when they are read, after this call has returned, so it must
        // outlive them.
        BuildSystemListsOnDemand(lists, info);
        EXPECT_TRUE(info.Asked.empty());
        // Reading through a const reference shows that a list is also built on const access.
        const TSystemLists& read = lists;
        for (std::size_t n : order) {
            EXPECT_EQ(read.SystemLists[n].ToVector(), eager.SystemLists[n].ToVector()) << n;
            EXPECT_EQ(Numbers(read.SystemLists[n]), Numbers(eager.SystemLists[n])) << n;
            // The indexes run to 10 for the lists, further than there are filters.
            if (n < read.URLFilters.size()) {
                EXPECT_EQ(read.URLFilters[n], eager.URLFilters[n]) << n;
            }
        }
        // Each source once (the extensions once per filter, as the eager build asks).
        auto asked = info.Asked;
        // Sorted because the two reading orders ask in different sequences. "languages" occurs
        // once though two lists need it, and reading each list twice above adds no request.
        std::sort(asked.begin(), asked.end());
        EXPECT_EQ(asked, (Strings{"charsets", "codepages", "controls", "extensions", "extensions",
                                  "extensions", "extensions", "extensions", "fonts", "languages",
                                  "odbc", "types", "zones"}));
    }
}
