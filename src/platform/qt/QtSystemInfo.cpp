/*
 * Fills the system lists from Qt's databases, from the fixed tables below and from the ODBC
 * settings files. The language and locale lists both come from KnownLocales, which matches Qt's
 * locales to the number table once per program run; the character set and code page lists share
 * CodePageDefs. Qt names go through ModelText, and an entry whose name does not fit the model's
 * code page is left out. The file extensions are kept in the object after the first call, while
 * the remaining lists are built again on each call.
 */
#include "platform/qt/QtSystemInfo.h"

#include "platform/CodePage.h"
#include "platform/Collation.h"
#include "platform/IniFile.h"
#include "platform/qt/QtText.h"

#include <QDateTime>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeDatabase>
#include <QStringDecoder>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace {

// Windows locale numbers of the language tags, lower case, script subtag
// only where the language is written in more than one script.
struct TLocaleNumber {
    // Must be lower case with hyphens, because ReadKnownLocales looks up tags it has built in that
    // form.
    const char* tag;
    std::uint16_t number;
};

// The low ten bits of a number are the language and the bits above them the variant: 0x0407 and
// 0x0C07 both have 7 for German, with variants 1 and 3. The order of the rows does not matter,
// since the lookup goes through a map and the result is sorted by number. A row whose tag matches
// no Qt locale simply yields no entry.
const TLocaleNumber LocaleNumbers[] = {
    {"ar-sa", 0x0401},      {"bg-bg", 0x0402},      {"ca-es", 0x0403},       {"zh-tw", 0x0404},
    {"cs-cz", 0x0405},      {"da-dk", 0x0406},      {"de-de", 0x0407},       {"el-gr", 0x0408},
    {"en-us", 0x0409},      {"fi-fi", 0x040B},      {"fr-fr", 0x040C},       {"he-il", 0x040D},
    {"hu-hu", 0x040E},      {"is-is", 0x040F},      {"it-it", 0x0410},       {"ja-jp", 0x0411},
    {"ko-kr", 0x0412},      {"nl-nl", 0x0413},      {"nb-no", 0x0414},       {"pl-pl", 0x0415},
    {"pt-br", 0x0416},      {"rm-ch", 0x0417},      {"ro-ro", 0x0418},       {"ru-ru", 0x0419},
    {"hr-hr", 0x041A},      {"sk-sk", 0x041B},      {"sq-al", 0x041C},       {"sv-se", 0x041D},
    {"th-th", 0x041E},      {"tr-tr", 0x041F},      {"ur-pk", 0x0420},       {"id-id", 0x0421},
    {"uk-ua", 0x0422},      {"be-by", 0x0423},      {"sl-si", 0x0424},       {"et-ee", 0x0425},
    {"lv-lv", 0x0426},      {"lt-lt", 0x0427},      {"tg-cyrl-tj", 0x0428},  {"fa-ir", 0x0429},
    {"vi-vn", 0x042A},      {"hy-am", 0x042B},      {"az-latn-az", 0x042C},  {"eu-es", 0x042D},
    {"hsb-de", 0x042E},     {"mk-mk", 0x042F},      {"st-za", 0x0430},       {"ts-za", 0x0431},
    {"tn-za", 0x0432},      {"ve-za", 0x0433},      {"xh-za", 0x0434},       {"zu-za", 0x0435},
    {"af-za", 0x0436},      {"ka-ge", 0x0437},      {"fo-fo", 0x0438},       {"hi-in", 0x0439},
    {"mt-mt", 0x043A},      {"se-no", 0x043B},      {"ms-my", 0x043E},       {"kk-kz", 0x043F},
    {"ky-kg", 0x0440},      {"sw-ke", 0x0441},      {"tk-tm", 0x0442},       {"uz-latn-uz", 0x0443},
    {"tt-ru", 0x0444},      {"bn-in", 0x0445},      {"pa-in", 0x0446},       {"gu-in", 0x0447},
    {"or-in", 0x0448},      {"ta-in", 0x0449},      {"te-in", 0x044A},       {"kn-in", 0x044B},
    {"ml-in", 0x044C},      {"as-in", 0x044D},      {"mr-in", 0x044E},       {"sa-in", 0x044F},
    {"mn-mn", 0x0450},      {"bo-cn", 0x0451},      {"cy-gb", 0x0452},       {"km-kh", 0x0453},
    {"lo-la", 0x0454},      {"my-mm", 0x0455},      {"gl-es", 0x0456},       {"kok-in", 0x0457},
    {"syr-sy", 0x045A},     {"si-lk", 0x045B},      {"chr-cher-us", 0x045C}, {"am-et", 0x045E},
    {"ne-np", 0x0461},      {"fy-nl", 0x0462},      {"ps-af", 0x0463},       {"fil-ph", 0x0464},
    {"dv-mv", 0x0465},      {"ha-latn-ng", 0x0468}, {"yo-ng", 0x046A},       {"nso-za", 0x046C},
    {"ba-ru", 0x046D},      {"lb-lu", 0x046E},      {"kl-gl", 0x046F},       {"ig-ng", 0x0470},
    {"om-et", 0x0472},      {"ti-et", 0x0473},      {"haw-us", 0x0475},      {"so-so", 0x0477},
    {"ii-cn", 0x0478},      {"arn-cl", 0x047A},     {"moh-ca", 0x047C},      {"br-fr", 0x047E},
    {"ug-cn", 0x0480},      {"mi-nz", 0x0481},      {"oc-fr", 0x0482},       {"co-fr", 0x0483},
    {"gsw-fr", 0x0484},     {"sah-ru", 0x0485},     {"rw-rw", 0x0487},       {"wo-sn", 0x0488},
    {"gd-gb", 0x0491},      {"ku-arab-iq", 0x0492},

    {"ar-iq", 0x0801},      {"zh-cn", 0x0804},      {"de-ch", 0x0807},       {"en-gb", 0x0809},
    {"es-mx", 0x080A},      {"fr-be", 0x080C},      {"it-ch", 0x0810},       {"nl-be", 0x0813},
    {"nn-no", 0x0814},      {"pt-pt", 0x0816},      {"ro-md", 0x0818},       {"ru-md", 0x0819},
    {"sv-fi", 0x081D},      {"ur-in", 0x0820},      {"az-cyrl-az", 0x082C},  {"dsb-de", 0x082E},
    {"tn-bw", 0x0832},      {"se-se", 0x083B},      {"ga-ie", 0x083C},       {"ms-bn", 0x083E},
    {"uz-cyrl-uz", 0x0843}, {"bn-bd", 0x0845},      {"pa-arab-pk", 0x0846},  {"ta-lk", 0x0849},
    {"mn-mong-cn", 0x0850}, {"ne-in", 0x0861},      {"ti-er", 0x0873},

    {"ar-eg", 0x0C01},      {"zh-hk", 0x0C04},      {"de-at", 0x0C07},       {"en-au", 0x0C09},
    {"es-es", 0x0C0A},      {"fr-ca", 0x0C0C},      {"se-fi", 0x0C3B},

    {"ar-ly", 0x1001},      {"zh-sg", 0x1004},      {"de-lu", 0x1007},       {"en-ca", 0x1009},
    {"es-gt", 0x100A},      {"fr-ch", 0x100C},      {"hr-ba", 0x101A},       {"ar-dz", 0x1401},
    {"zh-mo", 0x1404},      {"de-li", 0x1407},      {"en-nz", 0x1409},       {"es-cr", 0x140A},
    {"fr-lu", 0x140C},      {"bs-latn-ba", 0x141A}, {"ar-ma", 0x1801},       {"en-ie", 0x1809},
    {"es-pa", 0x180A},      {"fr-mc", 0x180C},      {"sr-latn-ba", 0x181A},  {"ar-tn", 0x1C01},
    {"en-za", 0x1C09},      {"es-do", 0x1C0A},      {"sr-cyrl-ba", 0x1C1A},  {"ar-om", 0x2001},
    {"en-jm", 0x2009},      {"es-ve", 0x200A},      {"fr-re", 0x200C},       {"bs-cyrl-ba", 0x201A},
    {"ar-ye", 0x2401},      {"es-co", 0x240A},      {"fr-cd", 0x240C},       {"sr-latn-rs", 0x241A},
    {"ar-sy", 0x2801},      {"en-bz", 0x2809},      {"es-pe", 0x280A},       {"fr-sn", 0x280C},
    {"sr-cyrl-rs", 0x281A}, {"ar-jo", 0x2C01},      {"en-tt", 0x2C09},       {"es-ar", 0x2C0A},
    {"fr-cm", 0x2C0C},      {"sr-latn-me", 0x2C1A}, {"ar-lb", 0x3001},       {"en-zw", 0x3009},
    {"es-ec", 0x300A},      {"fr-ci", 0x300C},      {"sr-cyrl-me", 0x301A},  {"ar-kw", 0x3401},
    {"en-ph", 0x3409},      {"es-cl", 0x340A},      {"fr-ml", 0x340C},       {"ar-ae", 0x3801},
    {"es-uy", 0x380A},      {"fr-ma", 0x380C},      {"ar-bh", 0x3C01},       {"en-hk", 0x3C09},
    {"es-py", 0x3C0A},      {"fr-ht", 0x3C0C},      {"ar-qa", 0x4001},       {"en-in", 0x4009},
    {"es-bo", 0x400A},      {"en-my", 0x4409},      {"es-sv", 0x440A},       {"en-sg", 0x4809},
    {"es-hn", 0x480A},      {"es-ni", 0x4C0A},      {"es-pr", 0x500A},       {"es-us", 0x540A},
    {"es-419", 0x580A},     {"es-cu", 0x5C0A},
};

// One row serves both Charsets and CodePages. A row whose family equals its own code page heads
// that family, as 932 does; 50220 belongs to it by naming 932.
struct TCodePageDef {
    std::uint16_t codePage;
    std::uint16_t family;
    // Used both as the name shown in the lists and as the name Supported asks Qt about, so a
    // change in spelling can change whether the row counts as supported.
    const char* charset;
    const char* description;
};

// The code pages a web document may name, with the family each belongs to.
const TCodePageDef CodePageDefs[] = {
    {37, 1252, "IBM037", "IBM EBCDIC (US-Canada)"},
    {437, 1252, "IBM437", "OEM United States"},
    {500, 1252, "IBM500", "IBM EBCDIC (International)"},
    {708, 1256, "ASMO-708", "Arabic (ASMO 708)"},
    {720, 1256, "DOS-720", "Arabic (DOS)"},
    {737, 1253, "ibm737", "Greek (DOS)"},
    {775, 1257, "ibm775", "Baltic (DOS)"},
    {850, 1252, "ibm850", "Western European (DOS)"},
    {852, 1250, "ibm852", "Central European (DOS)"},
    {855, 1251, "IBM855", "OEM Cyrillic"},
    {857, 1254, "ibm857", "Turkish (DOS)"},
    {858, 1252, "IBM00858", "OEM Multilingual Latin I"},
    {860, 1252, "IBM860", "Portuguese (DOS)"},
    {861, 1252, "ibm861", "Icelandic (DOS)"},
    {862, 1255, "DOS-862", "Hebrew (DOS)"},
    {863, 1252, "IBM863", "French Canadian (DOS)"},
    {864, 1256, "IBM864", "Arabic (864)"},
    {865, 1252, "IBM865", "Nordic (DOS)"},
    {866, 1251, "cp866", "Cyrillic (DOS)"},
    {869, 1253, "ibm869", "Greek, Modern (DOS)"},
    {874, 874, "windows-874", "Thai (Windows)"},
    {932, 932, "shift_jis", "Japanese (Shift-JIS)"},
    {936, 936, "gb2312", "Chinese Simplified (GB2312)"},
    {949, 949, "ks_c_5601-1987", "Korean"},
    {950, 950, "big5", "Chinese Traditional (Big5)"},
    {1200, 1200, "utf-16", "Unicode"},
    {1201, 1200, "unicodeFFFE", "Unicode (Big-Endian)"},
    {1250, 1250, "windows-1250", "Central European (Windows)"},
    {1251, 1251, "windows-1251", "Cyrillic (Windows)"},
    {1252, 1252, "windows-1252", "Western European (Windows)"},
    {1253, 1253, "windows-1253", "Greek (Windows)"},
    {1254, 1254, "windows-1254", "Turkish (Windows)"},
    {1255, 1255, "windows-1255", "Hebrew (Windows)"},
    {1256, 1256, "windows-1256", "Arabic (Windows)"},
    {1257, 1257, "windows-1257", "Baltic (Windows)"},
    {1258, 1258, "windows-1258", "Vietnamese (Windows)"},
    {1361, 949, "Johab", "Korean (Johab)"},
    {10000, 1252, "macintosh", "Western European (Mac)"},
    {10007, 1251, "x-mac-cyrillic", "Cyrillic (Mac)"},
    {12000, 1200, "utf-32", "Unicode (UTF-32)"},
    {12001, 1200, "utf-32BE", "Unicode (UTF-32 Big-Endian)"},
    {20127, 1252, "us-ascii", "US-ASCII"},
    {20866, 1251, "koi8-r", "Cyrillic (KOI8-R)"},
    {21866, 1251, "koi8-u", "Cyrillic (KOI8-U)"},
    {28591, 1252, "iso-8859-1", "Western European (ISO)"},
    {28592, 1250, "iso-8859-2", "Central European (ISO)"},
    {28593, 1254, "iso-8859-3", "Latin 3 (ISO)"},
    {28594, 1257, "iso-8859-4", "Baltic (ISO)"},
    {28595, 1251, "iso-8859-5", "Cyrillic (ISO)"},
    {28596, 1256, "iso-8859-6", "Arabic (ISO)"},
    {28597, 1253, "iso-8859-7", "Greek (ISO)"},
    {28598, 1255, "iso-8859-8", "Hebrew (ISO-Visual)"},
    {28599, 1254, "iso-8859-9", "Turkish (ISO)"},
    {28603, 1257, "iso-8859-13", "Estonian (ISO)"},
    {28605, 1252, "iso-8859-15", "Latin 9 (ISO)"},
    {38598, 1255, "iso-8859-8-i", "Hebrew (ISO-Logical)"},
    {50220, 932, "iso-2022-jp", "Japanese (JIS)"},
    {51932, 932, "euc-jp", "Japanese (EUC)"},
    {51949, 949, "euc-kr", "Korean (EUC)"},
    {52936, 936, "hz-gb-2312", "Chinese Simplified (HZ)"},
    {54936, 936, "GB18030", "Chinese Simplified (GB18030)"},
    {65000, 1200, "utf-7", "Unicode (UTF-7)"},
    {65001, 1200, "utf-8", "Unicode (UTF-8)"},
};

// Other names under which documents name some of those character sets.
const std::pair<const char*, const char*> CharsetAliases[] = {
    {"ascii", "us-ascii"},           {"cp1252", "windows-1252"},  {"csISOLatin1", "iso-8859-1"},
    {"csISOLatin2", "iso-8859-2"},   {"csShiftJIS", "shift_jis"}, {"ibm866", "cp866"},
    {"ks_c_5601", "ks_c_5601-1987"}, {"latin1", "iso-8859-1"},    {"latin2", "iso-8859-2"},
    {"unicode-1-1-utf-8", "utf-8"},  {"x-euc-jp", "euc-jp"},      {"x-sjis", "shift_jis"},
};

// Builds a decoder only to see whether Qt finds a converter for the name. The answer depends on
// the converters this Qt has, so the lists built on it can differ between machines.
bool Supported(const char* charset) {
    return QStringDecoder(charset).isValid();
}

// Model text for a Qt text; nothing when the code page cannot hold it.
std::optional<std::string> ModelText(const QString& text) {
    std::string out;
    if (!FromQString(text, out))
        return std::nullopt;
    return out;
}

// A locale that has both a Qt entry and a Windows number, with the texts already in the model's
// code page.
struct TLocaleEntry {
    std::uint32_t number;
    std::string tag;         // "sr-latn-rs"
    std::string localeName;  // "sr-Latn-RS"
    std::string languageName;
    QLocale::Language language;
    // Kept beside the tag because a short tag does not show it: "ur-pk" says nothing of the Arabic
    // script that AnsiCodePageOf tests for.
    QLocale::Script script;
    QLocale::Territory territory;
};

// Splits the tag at its hyphens and sets the case of each part by its place and length.
// "sr-latn-rs" gives "sr" unchanged, then "Latn", then "RS", joined as "sr-Latn-RS"; in "es-419"
// the digits stay as they are.
std::string WindowsLocaleName(const std::string& tag) {
    std::string out;
    std::size_t start = 0;
    for (int part = 0; start <= tag.size(); ++part) {
        std::size_t end = tag.find('-', start);
        if (end == std::string::npos)
            end = tag.size();
        std::string sub = tag.substr(start, end - start);
        if (part > 0) {
            out += '-';
            // Four letters mark a script subtag; a territory has two letters or three digits.
            if (sub.size() == 4)
                sub = Collation::UpperCase(sub.substr(0, 1)) + sub.substr(1);
            else
                sub = Collation::UpperCase(sub);
        }
        out += sub;
        // After the last part, end equals the tag's size, so start passes it and the loop stops.
        start = end + 1;
    }
    return out;
}

// Every locale that Qt knows and that has a Windows locale number, in the
// order of the numbers.
std::vector<TLocaleEntry> ReadKnownLocales() {
    std::map<std::string, std::uint16_t> numberOf;
    for (const auto& l : LocaleNumbers)
        numberOf.emplace(l.tag, l.number);
    // Keyed by the number, which both puts the result in order and lets a number be taken only
    // once.
    std::map<std::uint32_t, TLocaleEntry> found;
    const auto locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale& locale : locales) {
        const auto language = locale.language();
        const auto script = locale.script();
        const auto territory = locale.territory();
        // The C locale is no real language, and the table has no tag without a territory.
        if (language == QLocale::C || territory == QLocale::AnyTerritory)
            continue;
        const std::string lang = QLocale::languageToCode(language).toLower().toStdString();
        const std::string terr = QLocale::territoryToCode(territory).toLower().toStdString();
        const std::string scr = QLocale::scriptToCode(script).toLower().toStdString();
        std::string tag = lang + "-" + scr + "-" + terr;
        // The full tag is tried first. "uz-cyrl-uz" is in the table as it stands; "en-latn-us" is
        // not, and becomes "en-us" below because Latin is the usual script of English there.
        auto it = numberOf.find(tag);
        // The short tag stands for the script the language is usually
        // written in there, and only for that one.
        if (it == numberOf.end() && QLocale(language, territory).script() == script) {
            tag = lang + "-" + terr;
            it = numberOf.find(tag);
        }
        // Passes over locales without a Windows number, and any further locale that leads to a
        // number already taken.
        if (it == numberOf.end() || found.count(it->second))
            continue;
        // The script is named only when the tag that matched carries one, which shows as two
        // hyphens: "English (United States)" but "Uzbek (Latin, Uzbekistan)". Without it, the
        // Latin and Cyrillic entries of one country would read the same.
        QString name = QLocale::languageToString(language) + QStringLiteral(" (");
        if (std::count(tag.begin(), tag.end(), '-') == 2)
            name += QLocale::scriptToString(script) + QStringLiteral(", ");
        name += QLocale::territoryToString(territory) + QStringLiteral(")");
        auto languageName = ModelText(name);
        if (!languageName)
            continue;
        // The key and the entry's own number are the same value, so the entry stays complete once
        // the map is gone.
        found.emplace(it->second, TLocaleEntry{it->second, tag, WindowsLocaleName(tag),
                                               *languageName, language, script, territory});
    }
    std::vector<TLocaleEntry> out;
    for (auto& [number, entry] : found)
        out.push_back(std::move(entry));
    return out;
}

// Qt's locale table is fixed for the life of the program, and the
// international tables ask for it twice at start (languages and locales).
const std::vector<TLocaleEntry>& KnownLocales() {
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid for callers.
    static const std::vector<TLocaleEntry> locales = ReadKnownLocales();
    return locales;
}

// The ANSI code page Windows gives text in that locale; 0 where it gives
// none (languages written only in Unicode).
std::uint16_t AnsiCodePageOf(const TLocaleEntry& e) {
    // The language is the part before the first hyphen: "sr" for "sr-latn-rs".
    const std::string lang = e.tag.substr(0, e.tag.find('-'));
    // Compares the language with each code by content, as lang is a std::string.
    auto in = [&](std::initializer_list<const char*> codes) {
        return std::any_of(codes.begin(), codes.end(), [&](const char* c) { return lang == c; });
    };
    // The tests run from the particular to the general, and the first that fits decides. Chinese
    // comes first because its page depends on the territory: 950 for Taiwan, Hong Kong and Macao,
    // 936 elsewhere.
    if (lang == "zh")
        return (e.territory == QLocale::Taiwan || e.territory == QLocale::HongKong ||
                e.territory == QLocale::Macao)
                   ? 950
                   : 936;
    if (in({"ja"}))
        return 932;
    if (in({"ko"}))
        return 949;
    if (in({"th"}))
        return 874;
    if (in({"vi"}))
        return 1258;
    if (in({"el"}))
        return 1253;
    if (in({"he"}))
        return 1255;
    if (in({"et", "lv", "lt"}))
        return 1257;
    // The script tests must stay ahead of the language lists below. "az-cyrl-az" and "sr-cyrl-rs"
    // get 1251 from their script; if the lists came first, "az" would give 1254 and "sr" 1250.
    if (e.script == QLocale::ArabicScript || in({"ar", "fa", "ur", "ps", "ug"}))
        return 1256;
    if (e.script == QLocale::CyrillicScript ||
        in({"bg", "ru", "uk", "be", "mk", "kk", "ky", "tt", "ba", "sah", "tg", "mn"}))
        return 1251;
    if (in({"tr", "az", "uz"}))
        return 1254;
    if (in({"cs", "hu", "pl", "ro", "hr", "sk", "sl", "sq", "bs", "sr", "tk", "hsb", "dsb"}))
        return 1250;
    // What is left in another script has no ANSI page, such as "hi-in" in Devanagari. Only
    // Latin-script languages not named above reach the 1252 below.
    if (e.script != QLocale::LatinScript)
        return 0;
    return 1252;
}

// Derives the OEM page from the result of AnsiCodePageOf, so a new ANSI page there needs a case
// here unless both pages are the same.
std::uint16_t OemCodePageOf(const TLocaleEntry& e, std::uint16_t ansi) {
    switch (ansi) {
    case 0:
        return 1;
    case 1250:
        return 852;
    case 1251:
        return 866;
    case 1252:
        // The one place where the locale matters as well as the ANSI page: "en-us" gets 437, while
        // "en-gb" and the other 1252 locales get 850.
        return e.tag == "en-us" ? 437 : 850;
    case 1253:
        return 737;
    case 1254:
        return 857;
    case 1255:
        return 862;
    case 1256:
        return 720;
    case 1257:
        return 775;
    // For 874, 932, 936, 949, 950 and 1258 the same page serves as both ANSI and OEM.
    default:
        return ansi;
    }
}

// At least four upper-case digits with leading zeros, so 0x0409 gives "0409". The buffer has room
// for the eight digits a 32-bit number can need.
std::string HexLocaleNumber(std::uint32_t number) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(number));
    return buf;
}

// The sign is taken off before dividing, so that the minutes do not come out negative too: -12600
// seconds is 210 minutes and gives "-03:30". Zero gives "+00:00", and seconds short of a whole
// minute are dropped.
std::string OffsetText(int seconds) {
    char sign = seconds < 0 ? '-' : '+';
    int minutes = (seconds < 0 ? -seconds : seconds) / 60;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", sign, minutes / 60, minutes % 60);
    return buf;
}

// Goes through the suffixes of every type and lists each extension once, in lower case, under the
// type the database prefers for it. The result is sorted without regard to case.
std::vector<TFileExtension> ReadFileExtensions() {
    QMimeDatabase db;
    std::set<std::string> seen;
    std::vector<TFileExtension> out;
    for (const QMimeType& type : db.allMimeTypes()) {
        for (const QString& suffix : type.suffixes()) {
            // A glob such as "anim[1-9j]" is no file extension.
            if (suffix.contains(QLatin1Char('[')) || suffix.contains(QLatin1Char('*')) ||
                suffix.contains(QLatin1Char('?')))
                continue;
            // The extension is marked as seen before its type is looked up, so a later type with
            // the same suffix is passed over. That loses nothing, as the lookup below goes by the
            // suffix and not by the type that came first.
            auto extension = ModelText(QStringLiteral(".") + suffix.toLower());
            if (!extension || !seen.insert(*extension).second)
                continue;
            // A suffix several types claim belongs to the one the database
            // itself picks for a file of that name.
            QMimeType best =
                db.mimeTypeForFile(QStringLiteral("x.") + suffix, QMimeDatabase::MatchExtension);
            // The default type is what the database answers when no pattern matches; the type that
            // listed the suffix says more, so it is used then.
            if (!best.isValid() || best.isDefault())
                best = type;
            // Both texts must fit the code page; otherwise the extension is left out altogether,
            // not listed with a gap.
            auto contentType = ModelText(best.name());
            auto description = ModelText(best.comment());
            if (contentType && description)
                out.push_back({*extension, *contentType, *description});
        }
    }
    std::sort(out.begin(), out.end(), [](const TFileExtension& a, const TFileExtension& b) {
        return Collation::CompareText(a.Extension, b.Extension) < 0;
    });
    return out;
}

}  // namespace

// The user's own file stands before the system-wide one. The order counts, because OdbcDataSources
// keeps the first of two sources with the same name.
TQtSystemInfo::TQtSystemInfo()
    : TQtSystemInfo({QDir::homePath().toStdString() + "/.odbc.ini", "/etc/odbc.ini"}) {}

TQtSystemInfo::TQtSystemInfo(std::vector<std::string> odbcFiles)
    : odbcFiles_(std::move(odbcFiles)) {}

// Without any application object instance() is null, and the cast of null is null too, so that
// case also gives an empty list.
std::vector<std::string> TQtSystemInfo::FontFamilies() const {
    std::vector<std::string> out;
    // The font database needs a GUI application; without one there are no fonts.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return out;
    for (const QString& family : QFontDatabase::families())
        if (auto text = ModelText(family))
            out.push_back(std::move(*text));
    return out;
}

// The order by number comes from KnownLocales and is passed on unchanged.
std::vector<TMimeLanguage> TQtSystemInfo::MimeLanguages() const {
    std::vector<TMimeLanguage> out;
    for (const auto& e : KnownLocales())
        out.push_back({HexLocaleNumber(e.number), e.tag + ";" + e.languageName});
    return out;
}

// The ANSI page is worked out first because the OEM page follows from it: "sr-cyrl-rs" gets 1251
// and from that 866.
std::vector<TLocaleRecord> TQtSystemInfo::LocaleRecords() const {
    std::vector<TLocaleRecord> out;
    for (const auto& e : KnownLocales()) {
        std::uint16_t ansi = AnsiCodePageOf(e);
        out.push_back({e.number, e.localeName, ansi, OemCodePageOf(e, ansi)});
    }
    return out;
}

// Names come in the order the database gives them; no sorting is done here.
std::vector<std::string> TQtSystemInfo::ContentTypes() const {
    std::vector<std::string> out;
    QMimeDatabase db;
    for (const QMimeType& type : db.allMimeTypes())
        if (auto name = ModelText(type.name()))
            out.push_back(std::move(*name));
    return out;
}

// Asking the database about every suffix is worth doing only once, so the list is kept in the
// object. The test is for a list having been built, not for its having entries, so an empty result
// is kept too. The fill takes no lock, so first calls from several threads have to be kept apart
// by the caller.
std::vector<TFileExtension> TQtSystemInfo::FileExtensions() const {
    if (!extensions_)
        extensions_ = ReadFileExtensions();
    return *extensions_;
}

// Lists the canonical sets first and then the aliases that lead to one of them.
std::vector<TCharsetInfo> TQtSystemInfo::Charsets() const {
    std::vector<TCharsetInfo> out;
    // Holds only the sets that were listed, with their code pages, and finds names without regard
    // to case.
    std::map<std::string, std::uint32_t, Collation::LessText> known;
    for (const auto& c : CodePageDefs)
        if (Supported(c.charset) && known.emplace(c.charset, c.codePage).second)
            out.push_back({c.charset, std::string(), c.codePage});
    for (const auto& [alias, canonical] : CharsetAliases) {
        auto it = known.find(canonical);
        // An alias needs its canonical set in the list and must itself be a name Qt accepts.
        // "x-sjis" then takes 932 from "shift_jis".
        if (it != known.end() && Supported(alias))
            out.push_back({alias, canonical, it->second});
    }
    return out;
}

// Unlike Charsets, this keeps the pages Qt cannot convert and marks them as not supported.
// WebCharset stays empty, so the body charset serves for the web too.
std::vector<TCodePageInfo> TQtSystemInfo::CodePages() const {
    std::vector<TCodePageInfo> out;
    for (const auto& c : CodePageDefs) {
        TCodePageInfo info;
        info.CodePage = c.codePage;
        info.Description = c.description;
        info.BodyCharset = c.charset;
        // Family is set only for a page that belongs under another: 437 gets 1252, while 1252
        // itself is left without one.
        if (c.family != c.codePage)
            info.Family = c.family;
        info.Supported = Supported(c.charset);
        out.push_back(std::move(info));
    }
    return out;
}

// Collects the section names of all the files in order. The set spans the files and ignores case,
// so "Sales" in the first file hides "SALES" in the second.
std::vector<std::string> TQtSystemInfo::OdbcDataSources() const {
    std::vector<std::string> out;
    std::set<std::string, Collation::LessText> seen;
    for (const auto& file : odbcFiles_) {
        // A file that is missing or cannot be read has no sections and adds nothing. Nothing is
        // changed here, so the destructor has nothing to write back.
        TIniFile ini(file);
        for (const auto& section : ini.ReadSections()) {
            // [ODBC] holds the driver manager's own options and [ODBC Data
            // Sources] only lists names; the data sources are the other sections.
            if (Collation::SameText(section, "ODBC") ||
                Collation::SameText(section, "ODBC Data Sources"))
                continue;
            // The section name is taken as UTF-8; one that is malformed or has a character outside
            // the code page is left out, as is an empty name.
            auto decoded = CodePage::FromUtf8(section);
            if (decoded.ok && !decoded.text.empty() && seen.insert(decoded.text).second)
                out.push_back(decoded.text);
        }
    }
    return out;
}

// The list is empty on this platform, which callers take as a missing source.
std::vector<TControlInfo> TQtSystemInfo::ActiveXControls() const {
    return {};
}

// Gathers the zones with their offsets as numbers, sorts them, and only then makes the texts.
std::vector<TTimeZoneInfo> TQtSystemInfo::TimeZones() const {
    struct TZone {
        // Seconds east of Greenwich. Sorting needs the number: as text, "+01:00" would come before
        // "-05:00".
        int offset;
        std::string name;
    };
    std::vector<TZone> zones;
    // One moment is used for all zones, since a zone's standard offset can change over the years.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
        // The region/city names; the fixed-offset and legacy ids say nothing
        // a user would look for.
        if (!id.contains('/') || id.startsWith("Etc/"))
            continue;
        QTimeZone zone(id);
        if (!zone.isValid())
            continue;
        std::string name = id.toStdString();
        // The ids write a space as an underscore: "America/New_York" is shown as "America/New
        // York". The zone object was made from the id before this, as it needs the original
        // spelling.
        std::replace(name.begin(), name.end(), '_', ' ');
        // The standard offset leaves out daylight saving time, so New York stays at -18000 seconds
        // in summer as well.
        zones.push_back({zone.standardTimeOffset(now), std::move(name)});
    }
    // Runs from west to east, with zones of the same offset in order of their names.
    std::sort(zones.begin(), zones.end(), [](const TZone& a, const TZone& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.name < b.name;
    });
    std::vector<TTimeZoneInfo> out;
    for (const auto& z : zones) {
        std::string offset = OffsetText(z.offset);
        // At offset zero the display shows plain "(GMT)", though Offset still holds "+00:00". With
        // -18000 seconds the result is "(GMT-05:00) America/New York".
        std::string display = z.offset == 0 ? "(GMT) " + z.name : "(GMT" + offset + ") " + z.name;
        out.push_back({offset, display});
    }
    return out;
}
