/*
 * Fills four tables, of HTML entities, locales, character sets and code pages, from fixed lists
 * and from what an ISystemInfo reports. BuildIntTables drops the old tables, runs the four fill
 * functions in turn and sets Initialized only when every table has entries; otherwise it sets
 * Failed. Character sets and code pages fall back on built-in lists when the system reports none,
 * while locales have no such substitute. Entities are kept in a string list whose object pointers
 * carry the code points as plain numbers.
 */
#include "types/IntSupport.h"

#include "platform/Collation.h"
#include "platform/Errors.h"
#include "platform/SystemInfo.h"
#include "types/SystemListsBuild.h"

#include <cstddef>
#include <exception>
#include <map>

namespace {

// The Latin-1 entities, one per code point from 160 to 255.
const char* const Latin1Entities[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

struct TEntityDef {
    const char* name;
    // The sign is a flag and the magnitude is the character: -34 for quot means character 34,
    // marked.
    int codePoint;
};

// The symbol and special entities. Negative code points mark the characters
// that are invisible or part of the markup itself.
const TEntityDef OtherEntities[] = {
    // symbols and Greek letters
    {"fnof", 402},
    {"Alpha", 913},
    {"Beta", 914},
    {"Gamma", 915},
    {"Delta", 916},
    {"Epsilon", 917},
    {"Zeta", 918},
    {"Eta", 919},
    {"Theta", 920},
    {"Iota", 921},
    {"Kappa", 922},
    {"Lambda", 923},
    {"Mu", 924},
    {"Nu", 925},
    {"Xi", 926},
    {"Omicron", 927},
    {"Pi", 928},
    {"Rho", 929},
    {"Sigma", 931},
    {"Tau", 932},
    {"Upsilon", 933},
    {"Phi", 934},
    {"Chi", 935},
    {"Psi", 936},
    {"Omega", 937},
    {"alpha", 945},
    {"beta", 946},
    {"gamma", 947},
    {"delta", 948},
    {"epsilon", 949},
    {"zeta", 950},
    {"eta", 951},
    {"theta", 952},
    {"iota", 953},
    {"kappa", 954},
    {"lambda", 955},
    {"mu", 956},
    {"nu", 957},
    {"xi", 958},
    {"omicron", 959},
    {"pi", 960},
    {"rho", 961},
    {"sigmaf", 962},
    {"sigma", 963},
    {"tau", 964},
    {"upsilon", 965},
    {"phi", 966},
    {"chi", 967},
    {"psi", 968},
    {"omega", 969},
    {"thetasym", 977},
    {"upsih", 978},
    {"piv", 982},
    // general punctuation
    {"bull", 8226},
    {"hellip", 8230},
    {"prime", 8242},
    {"Prime", 8243},
    {"oline", 8254},
    {"frasl", 8260},
    // letter-like symbols
    {"weierp", 8472},
    {"image", 8465},
    {"real", 8476},
    {"trade", 8482},
    {"alefsym", 8501},
    // arrows
    {"larr", 8592},
    {"uarr", 8593},
    {"rarr", 8594},
    {"darr", 8595},
    {"harr", 8596},
    {"crarr", 8629},
    {"lArr", 8656},
    {"uArr", 8657},
    {"rArr", 8658},
    {"dArr", 8659},
    {"hArr", 8660},
    // mathematical operators
    {"forall", 8704},
    {"part", 8706},
    {"exist", 8707},
    {"empty", 8709},
    {"nabla", 8711},
    {"isin", 8712},
    {"notin", 8713},
    {"ni", 8715},
    {"prod", 8719},
    {"sum", 8721},
    {"minus", 8722},
    {"lowast", 8727},
    {"radic", 8730},
    {"prop", 8733},
    {"infin", 8734},
    {"ang", 8736},
    {"and", 8743},
    {"or", 8744},
    {"cap", 8745},
    {"cup", 8746},
    {"int", 8747},
    {"there4", 8756},
    {"sim", 8764},
    {"cong", 8773},
    {"asymp", 8776},
    {"ne", 8800},
    {"equiv", 8801},
    {"le", 8804},
    {"ge", 8805},
    {"sub", 8834},
    {"sup", 8835},
    {"nsub", 8836},
    {"sube", 8838},
    {"supe", 8839},
    {"oplus", 8853},
    {"otimes", 8855},
    {"perp", 8869},
    {"sdot", 8901},
    // miscellaneous technical, geometric shapes, miscellaneous symbols
    {"lceil", 8968},
    {"rceil", 8969},
    {"lfloor", 8970},
    {"rfloor", 8971},
    {"lang", 9001},
    {"rang", 9002},
    {"loz", 9674},
    {"spades", 9824},
    {"clubs", 9827},
    {"hearts", 9829},
    {"diams", 9830},
    // markup-significant and internationalization characters
    {"quot", -34},
    {"amp", -38},
    {"lt", -60},
    {"gt", -62},
    {"OElig", 338},
    {"oelig", 339},
    {"Scaron", 352},
    {"scaron", 353},
    {"Yuml", 376},
    {"circ", 710},
    {"tilde", 732},
    {"ensp", 8194},
    {"emsp", 8195},
    {"thinsp", 8201},
    {"zwnj", 8204},
    {"zwj", 8205},
    {"lrm", 8206},
    {"rlm", 8207},
    {"ndash", 8211},
    {"mdash", 8212},
    {"lsquo", 8216},
    {"rsquo", 8217},
    {"sbquo", 8218},
    {"ldquo", 8220},
    {"rdquo", 8221},
    {"bdquo", 8222},
    {"dagger", 8224},
    {"Dagger", 8225},
    {"permil", 8240},
    {"lsaquo", 8249},
    {"rsaquo", 8250},
    {"euro", 8364},
};

// A code page for use when the system reports none. The charset name for the web may differ from
// the description, as for 1252, which goes out as iso-8859-1.
struct TBuiltInCodePage {
    std::uint16_t codePage;
    const char* description;
    const char* webCharset;
};

const TBuiltInCodePage BuiltInCodePages[] = {
    {0, "7bit", "7bit"},
    {1250, "windows-1250", "windows-1250"},
    {1251, "windows-1251", "windows-1251"},
    {1252, "windows-1252", "iso-8859-1"},
    {1253, "windows-1253", "windows-1253"},
    {1254, "windows-1254", "iso-8859-9"},
    {1255, "windows-1255", "windows-1255"},
    {1256, "windows-1256", "windows-1256"},
    {1257, "windows-1257", "windows-1257"},
    {1258, "windows-1258", "windows-1258"},
    {874, "windows-874", "windows-874"},
    {932, "windows-932", "shift_jis"},
    {936, "windows-936", "gb2312"},
    {949, "windows-949", "ks_c_5601-1987"},
    {950, "windows-950", "big5"},
};

struct TBuiltInCharset {
    const char* name;
    // The number of the code page that the charset is encoded in, 0 for 7bit.
    std::uint32_t encoding;
};

// Holds the same pairs of charset name and number as BuiltInCodePages, so a change to one list
// belongs in the other as well.
const TBuiltInCharset BuiltInCharsets[] = {
    {"7bit", 0},
    {"windows-1250", 1250},
    {"windows-1251", 1251},
    {"iso-8859-1", 1252},
    {"windows-1253", 1253},
    {"iso-8859-9", 1254},
    {"windows-1255", 1255},
    {"windows-1256", 1256},
    {"windows-1257", 1257},
    {"windows-1258", 1258},
    {"windows-874", 874},
    {"shift_jis", 932},
    {"gb2312", 936},
    {"ks_c_5601-1987", 949},
    {"big5", 950},
};

// The model's texts are windows-1252 bytes whatever the machine uses.
constexpr std::uint16_t ModelAnsiCodePage = 1252;

void* CodePointObject(int codePoint) {
    // The pointer is only a carrier for the number and must never be dereferenced. Going through
    // intptr_t keeps the sign, which THTMLEntities::CodePoint reads back.
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(codePoint));
}

void FillEntities(THTMLEntities& entities) {
    for (int i = 0; i < 96; ++i) {
        int codePoint = 160 + i;
        // The no-break space and the soft hyphen are the two invisible characters of this range,
        // so they get the negative mark here: nbsp at i = 0 is stored as -160, shy at i = 13 as
        // -173, while iexcl stays 161.
        bool escaped = codePoint == 160 || codePoint == 173;
        entities.AddEntity(Latin1Entities[i], escaped ? -codePoint : codePoint);
    }
    for (const auto& e : OtherEntities)
        entities.AddEntity(e.name, e.codePoint);
    // Switched on after the last entry, so the list is sorted once instead of searched at each
    // addition. From here on lookups are binary searches.
    entities.SetSorted(true);
}

void FillLocales(TLocales& locales, const ISystemInfo& info) {
    std::map<std::uint32_t, std::string> languageOf;
    for (const auto& language : info.MimeLanguages()) {
        std::uint32_t number;
        // Values whose names do not parse as a locale number are passed over. When two give the
        // same number, emplace keeps the first.
        if (ParseLocaleValueName(language.ValueName, number))
            languageOf.emplace(number, language.Value);
    }
    for (const auto& record : info.LocaleRecords()) {
        auto& locale = *locales.Items.emplace_back(std::make_unique<TLocale>());
        locale.LocaleNumber = record.LocaleNumber;
        auto it = languageOf.find(record.LocaleNumber);
        // A single locale without a language entry ends the fill with an exception; the locale is
        // not left out or given an empty name.
        if (it == languageOf.end())
            throw EError("No language entry for locale " + std::to_string(record.LocaleNumber));
        const std::string& entry = it->second;
        auto p = entry.find(';');
        // The entry reads code;name: "en-us;English" gives en-us and English. Without a semicolon
        // p is npos, so the whole entry is the code and the name is empty.
        locale.LanguageCode = entry.substr(0, p);
        locale.LanguageName = p == std::string::npos ? std::string() : entry.substr(p + 1);
        locale.LocaleName = record.LocaleName;
        locale.AnsiCodePage = record.AnsiCodePage;
        locale.OemCodePage = record.OemCodePage;
    }
}

void FillCharacterSets(TCharacterSets& sets, const ISystemInfo& info) {
    auto add = [&](std::string name, std::string canonical, std::uint32_t encoding) {
        sets.Items.push_back(std::make_unique<TCharacterSet>(
            TCharacterSet{std::move(name), std::move(canonical), encoding}));
    };
    const auto charsets = info.Charsets();
    // Built-in sets get an empty canonical name, unlike reported ones, which name themselves or
    // the set they are an alias for.
    if (charsets.empty()) {
        for (const auto& c : BuiltInCharsets)
            add(c.name, std::string(), c.encoding);
        return;
    }
    // Collected before any set is added, because an alias may be listed ahead of the set it stands
    // for. If a name is repeated, its first encoding counts.
    std::map<std::string, std::uint32_t, Collation::LessText> encodingOf;
    for (const auto& c : charsets)
        encodingOf.emplace(c.Name, c.InternetEncoding);
    // Put first, ahead of whatever the system reports.
    add("7bit", "7bit", 0);
    for (const auto& c : charsets) {
        if (c.AliasFor.empty()) {
            add(c.Name, c.Name, c.InternetEncoding);
            continue;
        }
        // An alias whose canonical set is unknown keeps its own encoding.
        auto it = encodingOf.find(c.AliasFor);
        // The canonical set's encoding wins over the alias's own: an alias reported with 0 for a
        // set with 1252 is added with 1252.
        add(c.Name, c.AliasFor, it != encodingOf.end() ? it->second : c.InternetEncoding);
    }
}

bool IsUnicodeCodePage(std::uint32_t codePage) {
    // The Windows numbers of UTF-16 in both byte orders and of UTF-7.
    return codePage == 1200 || codePage == 1201 || codePage == 65000;
}

// Heads of a family go in front of their first relative, members behind the
// last one, so each family ends up in one run.
void PlaceInFamily(std::vector<std::unique_ptr<TCodePage>>& items,
                   std::unique_ptr<TCodePage> entry) {
    const std::uint16_t family = entry->Family;
    // A page whose family is its own number is the head. With 0, 28592 (family 1250) and 932 in
    // the list, the head 1250 goes in before 28592; a later 852 of family 1250 goes in behind
    // 28592, giving 0, 1250, 28592, 852, 932.
    if (family == entry->CodePage) {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i]->Family == family) {
                items.insert(items.begin() + static_cast<std::ptrdiff_t>(i), std::move(entry));
                return;
            }
    } else {
        // Tests before it decrements, so the unsigned index gets down to 0 without wrapping and an
        // empty list is skipped.
        for (std::size_t i = items.size(); i-- > 0;)
            if (items[i]->Family == family) {
                items.insert(items.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(entry));
                return;
            }
    }
    // The first page of its family starts a new run at the end, where later relatives will find
    // it.
    items.push_back(std::move(entry));
}

void FillCodePages(TCodePages& codePages, const ISystemInfo& info) {
    auto& items = codePages.Items;
    const auto source = info.CodePages();
    if (source.empty()) {
        // Each built-in page is its own family, so they keep the order of the list and need no
        // placing.
        for (const auto& c : BuiltInCodePages)
            items.push_back(std::make_unique<TCodePage>(
                TCodePage{c.codePage, c.codePage, c.description, c.webCharset, false}));
        return;
    }
    items.push_back(std::make_unique<TCodePage>(TCodePage{0, 0, "7bit", "7bit", false}));
    for (const auto& c : source) {
        // These two are kept even when reported as unsupported, but the number and charset tests
        // below still apply to them.
        const bool alwaysAccepted = c.CodePage == 1200 || c.CodePage == 1201;
        // The table holds 16-bit numbers; without the upper limit, 65537 would be stored as 1.
        if (c.CodePage == 50000 || c.CodePage > 0xFFFF)
            continue;
        // The test for empty comes first because front() needs at least one character.
        if (!c.BodyCharset.empty() && c.BodyCharset.front() == '_')
            continue;
        if (!c.Supported && !alwaysAccepted)
            continue;
        auto entry = std::make_unique<TCodePage>();
        entry->CodePage = static_cast<std::uint16_t>(c.CodePage);
        entry->UnicodeMark = IsUnicodeCodePage(c.CodePage);
        std::uint32_t family = c.Family.value_or(c.CodePage);
        // A page without a family is its own, and so is one whose family does not fit in 16 bits:
        // 1252 with family 70000 gets 1252, where a bare cast would give 4464.
        entry->Family = static_cast<std::uint16_t>(family > 0xFFFF ? c.CodePage : family);
        entry->Description = c.Description;
        // The body charset stands in when there is no web charset; both may be empty.
        entry->WebCharset = c.WebCharset.empty() ? c.BodyCharset : c.WebCharset;
        PlaceInFamily(items, std::move(entry));
    }
}

}  // namespace

int THTMLEntities::CodePoint(int index) const {
    // Returns the number with its sign, -160 for nbsp, so a caller that wants the character itself
    // takes the absolute value.
    return static_cast<int>(reinterpret_cast<std::intptr_t>(Objects(index)));
}

void THTMLEntities::AddEntity(const std::string& name, int codePoint) {
    AddObject(name, CodePointObject(codePoint));
}

int THTMLEntities::CompareStrings(const std::string& a, const std::string& b) const {
    // Case has to count, since names such as Eacute and eacute stand for different characters.
    // With the order of the base class, Find would take one for the other.
    return Collation::CompareStr(a, b);
}

void BuildIntTables(TIntTables& tables, const ISystemInfo& info) {
    FreeIntTables(tables);
    // Cleared here because FreeIntTables leaves it alone, so an earlier failure would otherwise
    // outlast a successful rebuild.
    tables.Failed = false;
    tables.Initialized = false;
    try {
        tables.Entities = std::make_unique<THTMLEntities>();
        FillEntities(*tables.Entities);
        tables.Locales = std::make_unique<TLocales>();
        FillLocales(*tables.Locales, info);
        tables.CharacterSets = std::make_unique<TCharacterSets>();
        FillCharacterSets(*tables.CharacterSets, info);
        tables.CodePages = std::make_unique<TCodePages>();
        FillCodePages(*tables.CodePages, info);
        // An empty table counts as a failure even though nothing was thrown.
        if (!tables.Entities->Empty() && !tables.Locales->Items.empty() &&
            !tables.CharacterSets->Items.empty() && !tables.CodePages->Items.empty()) {
            tables.AnsiCodePage = ModelAnsiCodePage;
            // Set last, when all four tables are complete, so it can be tested before using them.
            tables.Initialized = true;
            return;
        }
    } catch (const std::exception&) {
    }
    // Reached after an exception or an empty table. The tables made up to then are still there,
    // perhaps partly filled, so a non-null pointer does not mean success.
    tables.Failed = true;
}

// May be called at any time, also twice or before a build, as resetting an empty pointer does
// nothing. Pointers into the tables are invalid afterwards. Failed and AnsiCodePage keep their
// values.
void FreeIntTables(TIntTables& tables) noexcept {
    tables.Entities.reset();
    tables.Locales.reset();
    tables.CharacterSets.reset();
    tables.CodePages.reset();
    tables.Initialized = false;
}
