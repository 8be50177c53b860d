/*
 * Turns what ISystemInfo reports into the numbered value lists and file filters of TSystemLists.
 * BuildList and BuildFilter each fill one entry by its number, and both ways of filling go through
 * them: the eager builds loop over the numbers, while BuildSystemListsOnDemand registers the two
 * functions to run at first read. Both catch a std::exception from a source and leave that entry
 * without its data. Some lists carry a number in each entry's object pointer, which later steps
 * read back to make the key of a text, so text and object have to stay together.
 */
#include "types/SystemListsBuild.h"

#include "base/Texts.h"
#include "platform/Collation.h"
#include "platform/SystemInfo.h"
#include "types/SystemLists.h"

#include <charconv>
#include <exception>
#include <functional>
#include <iterator>
#include <map>
#include <vector>

namespace {

// The values index SystemLists and are the numbers the types store, so they cannot be reordered.
// The locales have to come after the languages they are made from.
enum TListNumber {
    slColors = 1,
    slFonts,
    slLanguages,
    slContentTypes,
    slCharsets,
    slOdbcSources,
    slLocales,
    slCodePages,
    slActiveXControls,
    slTimeZones
};

const char* const ColorNames =
    "black\rgray\rsilver\rwhite\rnavy\rblue\rpurple\rmagenta\rgreen\rlime\rteal\rcyan\rmaroon\rred"
    "\rolive\ryellow";

const char* const UtcEntry = "Z=UTC";

// A source that throws must not stop start-up: its list just stays empty.
void BuildGuarded(TStringList& list, const std::function<void(TStringList&)>& build) {
    list.Clear();
    try {
        build(list);
    } catch (const std::exception&) {
        // The source may have thrown halfway; the entries it had already added go too, so no
        // partial list remains.
        list.Clear();
    }
}

// Turns every name=key entry of a sorted list into prefix + key "=" name.
// The key comes from the first entry of that name in the list as sorted, so
// entries sharing a name share the key of the first of them.
void TurnAround(TStringList& list, const std::string& prefix) {
    // Filled completely before the second loop rewrites any name. emplace keeps the key that is
    // already there, so A=1 and A=2 become 1=A twice.
    std::map<std::string, std::string, Collation::LessText> firstKey;
    for (int i = 0; i < list.Count(); ++i)
        firstKey.emplace(list.Names(i), list.ValueFromIndex(i));
    for (int i = 0; i < list.Count(); ++i) {
        std::string name = list.Names(i);
        list.SetString(i, prefix + firstKey[name] + "=" + name);
    }
}

void BuildLanguages(TStringList& list, const ISystemInfo& info) {
    for (const auto& language : info.MimeLanguages()) {
        // A value name that is no hexadecimal number has no locale number to
        // carry, so the language is left out rather than given a false one.
        std::uint32_t number;
        if (!ParseLocaleValueName(language.ValueName, number))
            continue;
        const std::string& s = language.Value;
        // "en-us;English" becomes "English=en-us", so that the sort below goes by name; TurnAround
        // then makes it "en-us=English" in that order.
        auto p = s.find(';');
        std::string entry =
            p == std::string::npos ? s + "==" : s.substr(p + 1) + "=" + s.substr(0, p);
        list.AddObject(entry, SystemListObject(number));
    }
    list.Sort();
    TurnAround(list, "");
}

// Assign brings the objects along, and each one's number becomes the key in decimal: value name
// 0409 was stored as 1033, so "en-us=English" turns into "1033=English".
void BuildLocales(TStringList& list, const TStringList& languages) {
    list.Assign(languages);
    for (int i = 0; i < list.Count(); ++i)
        list.SetString(i, std::to_string(SystemListNumber(list.Objects(i))) + "=" +
                              list.ValueFromIndex(i));
}

void BuildCodePages(TStringList& list, const ISystemInfo& info) {
    for (const auto& codePage : info.CodePages())
        list.AddObject(codePage.Description, SystemListObject(codePage.CodePage));
    // Sorted before the number goes in front, since as text 1252 would come before 437.
    list.Sort();
    for (int i = 0; i < list.Count(); ++i)
        list.SetString(i, std::to_string(SystemListNumber(list.Objects(i))) + "=" + list[i]);
}

std::string StripBraces(const std::string& classId) {
    if (classId.size() >= 2 && classId.front() == '{' && classId.back() == '}')
        return classId.substr(1, classId.size() - 2);
    return classId;
}

void BuildControls(TStringList& list, const ISystemInfo& info) {
    for (const auto& control : info.ActiveXControls())
        list.Add(control.Name + "=" + Collation::UpperCase(StripBraces(control.ClassId)));
    list.Sort();
    TurnAround(list, "CLSID:");
}

std::string TimeZoneEntry(const TTimeZoneInfo& zone) {
    const std::string& d = zone.Display;
    if (d.rfind("(GMT)", 0) == 0)
        return "+00:00=" + d;
    // "(GMT+01:00) Berlin" has its offset "+01:00" in the six characters from index 4, so at least
    // ten are needed.
    if (d.size() >= 10 && d.front() == '(')
        return d.substr(4, 6) + "=" + d;
    // A display that does not carry its offset takes the one the source gives.
    return zone.Offset + "=" + d;
}

// One list, numbered as the types store it; the locales are made from the
// languages, which `all` builds first when they are not there yet.
void BuildList(const ISystemInfo& info, const TBuiltOnDemand<TStringList, 11>& all, std::size_t n,
               TStringList& out) {
    switch (n) {
    case slColors:
        BuildGuarded(out, [](TStringList& list) { list.SetText(ColorNames); });
        break;
    case slFonts:
        BuildGuarded(out, [&](TStringList& list) {
            for (const auto& family : info.FontFamilies())
                list.Add(family);
        });
        break;
    case slLanguages:
        BuildGuarded(out, [&](TStringList& list) { BuildLanguages(list, info); });
        break;
    case slContentTypes:
        BuildGuarded(out, [&](TStringList& list) {
            for (const auto& type : info.ContentTypes())
                list.Add(type);
            list.Sort();
        });
        break;
    case slCharsets:
        BuildGuarded(out, [&](TStringList& list) {
            for (const auto& charset : info.Charsets())
                if (charset.Name.empty() || charset.Name.front() != '_')
                    list.Add(charset.Name);
            list.Sort();
        });
        break;
    case slOdbcSources:
        BuildGuarded(out, [&](TStringList& list) {
            for (const auto& source : info.OdbcDataSources())
                list.Add(source);
        });
        break;
    case slLocales:
        // On demand, all[slLanguages] may build the languages inside this call; if they come out
        // empty, so do the locales.
        BuildGuarded(out, [&](TStringList& list) { BuildLocales(list, all[slLanguages]); });
        break;
    case slCodePages:
        BuildGuarded(out, [&](TStringList& list) { BuildCodePages(list, info); });
        break;
    case slActiveXControls:
        BuildGuarded(out, [&](TStringList& list) { BuildControls(list, info); });
        break;
    case slTimeZones:
        BuildGuarded(out, [&](TStringList& list) {
            for (const auto& zone : info.TimeZones())
                list.Add(TimeZoneEntry(zone));
        });
        // Inserted outside the guard, which would otherwise clear it when the zones cannot be
        // read.
        out.Insert(0, UtcEntry);
        break;
    default:
        break;
    }
}

void BuildFilter(const ISystemInfo& info, const TBuiltOnDemand<std::string, 6>&, std::size_t n,
                 std::string& out) {
    static const char* const majorTypes[] = {"audio", "video", "image", "text", "application"};
    out.clear();
    // BuildURLFilters also asks for index 0, which has no major type and stays empty; 1 gives
    // audio and 5 application.
    if (n < 1 || n > std::size(majorTypes))
        return;
    try {
        out = BuildContentTypeFilter(majorTypes[n - 1], info);
    } catch (const std::exception&) {
        out.clear();
    }
}

}  // namespace

// from_chars takes no sign or 0x prefix, and a value beyond 32 bits fails through ec. "0409" gives
// 1033; "0409x" is refused by the end test after number was already written, so number counts only
// when the result is true.
bool ParseLocaleValueName(const std::string& valueName, std::uint32_t& number) {
    if (valueName.empty())
        return false;
    const char* first = valueName.data();
    const char* last = first + valueName.size();
    auto [end, ec] = std::from_chars(first, last, number, 16);
    return ec == std::errc() && end == last;
}

void BuildSystemLists(TSystemLists& lists, const ISystemInfo& info) {
    for (std::size_t n = slColors; n <= slTimeZones; ++n)
        BuildList(info, lists.SystemLists, n, lists.SystemLists[n]);
}

void BuildURLFilters(TSystemLists& lists, const ISystemInfo& info) {
    for (std::size_t n = 0; n < lists.URLFilters.size(); ++n)
        BuildFilter(info, lists.URLFilters, n, lists.URLFilters[n]);
}

void BuildSystemListsOnDemand(TSystemLists& lists, const ISystemInfo& info) {
    lists.SystemLists.BuildFrom(info, BuildList);
    lists.URLFilters.BuildFrom(info, BuildFilter);
}

std::string BuildContentTypeFilter(const std::string& majorType, const ISystemInfo& info) {
    struct TGroup {
        std::string description;
        std::string patterns;
    };
    std::vector<TGroup> groups;
    // Holds indexes into groups, not pointers, because push_back may move the groups.
    std::map<std::string, std::size_t, Collation::LessText> groupOf;
    const std::string wanted = majorType + "/";
    for (const auto& ext : info.FileExtensions()) {
        if (ext.Extension.empty() || ext.Extension.front() != '.')
            continue;
        if (ext.ContentType.find(wanted) == std::string::npos)
            continue;
        // A description with "|" would split the filter at the wrong place.
        const std::string& d = ext.Description;
        if (d.empty() || d.find('|') != std::string::npos)
            continue;
        // When the description is new, groups.size() is the index its group is about to get.
        // Otherwise the pattern joins the existing group, as in "*.wav;*.wave".
        auto [it, added] = groupOf.emplace(d, groups.size());
        if (added)
            groups.push_back({d, "*" + ext.Extension});
        else
            groups[it->second].patterns += ";*" + ext.Extension;
    }
    // Past this point there is at least one group, which the pop_back calls below need.
    if (groups.empty())
        return std::string();

    // Sorted as the entries description=patterns; each entry's object points
    // back at its group so a description holding "=" stays whole.
    TStringList order;
    for (std::size_t i = 0; i < groups.size(); ++i)
        order.AddObject(groups[i].description + "=" + groups[i].patterns,
                        SystemListObject(static_cast<std::uint32_t>(i)));
    order.Sort();

    std::string all, list;
    for (int i = 0; i < order.Count(); ++i) {
        const TGroup& g = groups[SystemListNumber(order.Objects(i))];
        all += g.patterns + ";";
        list += g.description + " (" + g.patterns + ")|" + g.patterns + "|";
    }
    // Drops the separator each loop left at the end: one group Wave with *.wav leaves "*.wav" in
    // all and "Wave (*.wav)|*.wav" in list.
    all.pop_back();
    list.pop_back();
    return Texts::FilterAllOfTypePrefix + majorType + Texts::FilterAllOfTypeSuffix + " (" + all +
           ")|" + all + "|" + list + "|" + Texts::FilterAllFiles;
}
