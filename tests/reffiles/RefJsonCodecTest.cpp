/*
 * Checks the conversion between binary reference or index files and JSON, and the reader that
 * validates those files. Sample records are put together by H and S as byte strings and joined in
 * LayoutCases, which pairs a whole file with its JSON by hand. The round-trip, truncation and
 * damage tests loop over that table, while the tests of single failures keep their own tables of
 * input, JSON path and message fragment. Reading failures are expected to carry a byte offset,
 * building failures the NoOffset marker. The check values in the samples are literals, so changing
 * any field of a checked record means working out its last four bytes again.
 */
#include "reffiles/RefJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

using RefJson::ERefJsonError;
using json = nlohmann::ordered_json;

namespace {

// "AC E4 04 10" -> those four bytes.
std::string H(std::string_view hex) {
    // Spaces are skipped one at a time and anything else is taken as a pair of digits, so each
    // byte needs exactly two digits. std::stoi throws on text that is not hex, which makes a
    // mistyped sample fail loudly.
    std::string out;
    for (std::size_t i = 0; i < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
        i += 2;
    }
    return out;
}

// A short string as files store it: the length byte, then the text.
std::string S(std::string_view text) {
    // The length is a single byte, so this holds for texts up to 255 bytes; 256 would wrap to a
    // length of 0. An empty text becomes one zero byte, which is how the samples store an absent
    // description.
    return static_cast<char>(text.size()) + std::string(text);
}

// One file written twice: as the exact bytes, with file code and check values, and as the JSON
// those bytes must turn into. The name goes into the trace of a failing test.
struct TLayoutCase {
    const char* name;
    std::string bytes;
    const char* json;
    // Shorter lengths at which the file is still whole (types files have no
    // record count; an ASP file may end after its directives).
    std::vector<std::size_t> wholeAt = {};
};

// The last four bytes are the record's check value: an XOR over its fields, where each field
// starts again at check byte 0 and its byte i goes into check byte i % 4. For byte 0 that gives
// the lengths and count 04^01^03^07 = 01, the letters e, v, C and i 65^76^43^69 = 39, together 38.
// The sample is 33 bytes long with the check value at 29, and the damage cases depend on both
// numbers.
const std::string kSSI = H("AC E4 04 10 01 00 00 00") + S("echo") + H("01 00 00 00") + S("var") +
                         S("Caption") + H("38 0C 04 1B");

// The leading count of directives stays outside the check value: 08^4C^55^07^43^69 is already 3C,
// and including the count 01 would give 3D. That differs from the counts inside a record, such as
// the parameter count in kSSI, which are included.
const std::string kASPDirectives =
    H("01 00 00 00") + S("LANGUAGE") + S("Caption") + H("3C 0E 17 76");

// A type record starts with a four-byte kind number (5 here), the name and the description, then
// the hasEditor byte. The other four flag bytes are listOnly, systemList, caseSensitive and
// logical, followed by a four-byte count of values. The kind number is part of the check value.
const std::string kTypeListAlign = H("05 00 00 00") + S("Align") + S("") +
                                   H("00 01 00 00 00 02 00 00 00") + S("left") + S("right") +
                                   H("47 60 68 7B");
// systemList is 3 here, and with a nonzero systemList the record ends after its flags: neither a
// value count nor values are stored, and the JSON has no "values" key.
const std::string kTypeListSystem =
    H("05 00 00 00") + S("Lang") + S("Languages") + H("01 01 03 01 00") + H("0C 61 67 65");
// After the hasEditor byte come format and maxLength as four-byte integers and filterPreset as one
// byte. Because the preset is 0, the record goes on with its own filter, filterIndex and
// defaultExtension.
const std::string kTypeURLOwnFilter = H("0B 00 00 00") + S("URL") + S("") +
                                      H("01 00 00 00 00 FF 00 00 00 00") + S("HTML|*.htm") +
                                      H("01 00 00 00") + S("htm") + H("83 35 42 24");
// The preset 2 ends the record, so the three filter fields are missing here and in the JSON. FF FF
// FF FF reads as a maxLength of -1, which shows that the field is signed.
const std::string kTypeURLPreset =
    H("0B 00 00 00") + S("Video") + S("") + H("00 01 00 00 00 FF FF FF FF 02") + H("CB 96 9B 9A");
// minCount and maxCount take two bytes each, so FF FF is -1. Their high bytes go into check byte
// 1: the letters there leave 73, and 73^FF gives the stored 8C. The separator is a bare byte, 2C
// for the comma, without a length in front.
const std::string kTypeArray = H("00 00 00 00") + S("Aligns") + S("") +
                               H("01 01 00 FF FF 2C 00 02") + S("Align") + H("D2 8C 00 00");
// The second member's type is " Caption" with a leading space. The space belongs to the name and
// has to survive both conversions and the list of type uses.
const std::string kTypeUnion = H("03 00 00 00") + S("Size") + S("") + H("00 02 00 00 00") + S("a") +
                               S("Align") + S("u") + S(" Caption") + H("01 20") + S("Align") +
                               H("3F 43 74 7B");
const std::string kTypeFunction = H("04 00 00 00") + S("Rgb") + S("colour") + H("00") + S("rgb") +
                                  H("00 01 00 00 00") + S("r") + S("Number") + H("6B 1A 01 0D");
// FB FF FF FF is the little-endian form of -5, so a negative lower limit is covered, and 64 00 00
// 00 is 100.
const std::string kTypeNumeric = H("06 00 00 00") + S("Number") + S("") +
                                 H("00 FB FF FF FF 64 00 00 00 01 02 00 00 00") + S("px") + S("%") +
                                 H("E1 80 92 9D");
const std::string kTypeObjectRef = H("07 00 00 00") + S("IdRef") + S("") + H("00") + S("ids") +
                                   S("#") + H("01") + H("64 00 21 65");
const std::string kTypeObject =
    H("08 00 00 00") + S("Anchor") + S("") + H("00") + S("anchors") + H("29 00 73 00");
const std::string kTypeText =
    H("09 00 00 00") + S("Caption") + S("") + H("00 00 00 00 00 50 00 00 00") + H("74 0E 1E 74");
// The plain class has no fields of its own: the check value follows the hasEditor byte directly.
const std::string kTypePlain = H("0A 00 00 00") + S("Plain") + S("") + H("00") + H("31 6C 61 69");
// The kind number is 10 in hex, so 16; the next number, 17, is refused in the damage cases below.
const std::string kTypeDateTime = H("10 00 00 00") + S("When") + S("") + H("00") + S("d t z") +
                                  S("yyyy") + S("hh") + H("4F 59 68 37");
// hasEditor is 2 on purpose: the byte has to come back as stored, not reduced to 0 or 1.
const std::string kTypeColor = H("01 00 00 00") + S("Color") + S("") + H("02") + H("37 6F 6C 6F");

// Builds the table anew on each call, so a test may keep its own copy.
std::vector<TLayoutCase> LayoutCases() {
    const std::string types = H("AC E4 01 10");
    // File code 4 plus directives 25 gives 29, the length at which an ASP file with the code AC E4
    // 05 11 may stop before its operator count.
    const std::size_t directivesEnd = 4 + kASPDirectives.size();
    // ListsTheTypeNamesAFileUses picks entries by position, html as [1] and xml as [3], so new
    // cases must not be put in front of those. A file that lacks the operator count has
    // "operators":null, while a stored count of 0 gives an empty array; the two must stay
    // distinct, or building could not restore the same bytes.
    return {
        {"ssi", kSSI,
         R"({"file":"ssi","commands":[{"name":"echo","parameters":[{"name":"var","type":"Caption"}]}]})"},
        {"html",
         H("AC E4 02 10 02 00 00 00") + S("A") + H("00 01 00 01 00 00 00") + S("href") + S("URL") +
             H("01 00 00 00 00") + S("BODY") + H("3D 6F 6D 3F") + S("BR") +
             H("02 00 00 00 00 00 00 00 00 00 00") + H("42 52 00 00"),
         R"({"file":"html","tags":[
              {"name":"A","endTag":0,"structural":1,"dontInterpret":0,
               "attributes":[{"name":"href","type":"URL"}],"rules":[{"kind":0,"name":"BODY"}]},
              {"name":"BR","endTag":2,"structural":0,"dontInterpret":0,"attributes":[],"rules":[]}]})"},
        {"wml",
         H("AC E4 08 10 01 00 00 00") + S("card") + H("04 00 00 00 00 00 00 00 00 00 00") +
             H("63 61 72 64"),
         R"({"file":"wml","tags":[{"name":"card","endTag":4,"structural":0,"dontInterpret":0,
              "attributes":[],"rules":[]}]})"},
        {"xml",
         H("AC E4 09 10 01 00 00 00") + S("x") + H("04 02 01 01 00 00 00") + S("id") + S("") +
             H("00 00 00 00") + H("14 64 00 00"),
         R"({"file":"xml","tags":[{"name":"x","endTag":4,"structural":2,"dontInterpret":1,
              "attributes":[{"name":"id","type":""}],"rules":[]}]})"},
        {"css",
         H("AC E4 03 10 02 00 00 00") + S("border") + S("Border") + H("01 00 00 00") + S("TD") +
             H("01 00 00 00") + S("border-top") + H("14 29 5F 10") + S("color") + S("Color") +
             H("00 00 00 00 00 00 00 00") + H("20 00 00 00") + H("01 00 00 00") + S("@page") +
             H("01 00 00 00") + S("size") + S("PageSize") + H("5D 11 06 02"),
         R"({"file":"css","properties":[
              {"name":"border","type":"Border","tags":["TD"],"subProperties":["border-top"]},
              {"name":"color","type":"Color","tags":[],"subProperties":[]}],
             "rules":[{"name":"@page","descriptors":[{"name":"size","type":"PageSize"}]}]})"},
        {"asp directives only", H("AC E4 05 10") + kASPDirectives,
         R"({"file":"asp","directivesOnly":1,
             "directives":[{"name":"LANGUAGE","type":"Caption"}]})"},
        {"asp with operators",
         H("AC E4 05 11") + kASPDirectives + H("01 00 00 00") + S("Response\\Write") + S("") +
             S("Response.Write({%s})") + H("01 00") + S("s") + S("Caption") + H("01") + S("") +
             S("") + S("") + H("12 7D 4B 26"),
         R"j({"file":"asp","directivesOnly":0,
             "directives":[{"name":"LANGUAGE","type":"Caption"}],
             "operators":[{"name":"Response\\Write","description":"","template":"Response.Write({%s})",
               "operands":[{"name":"s","type":"Caption","optional":1,"prefix":"","suffix":"",
                            "description":""}]}]})j",
         {directivesEnd}},
        {"asp without operator count", H("AC E4 05 11") + kASPDirectives,
         R"({"file":"asp","directivesOnly":0,
             "directives":[{"name":"LANGUAGE","type":"Caption"}],"operators":null})"},
        {"asp with no operators",
         H("AC E4 05 11") + kASPDirectives + H("00 00 00 00"),
         R"({"file":"asp","directivesOnly":0,
             "directives":[{"name":"LANGUAGE","type":"Caption"}],"operators":[]})",
         {directivesEnd}},
        {"javascript",
         H("AC E4 0A 10 01 00 00 00") + S("Math\\abs") + S("Absolute value") + S("Math.abs({%x})") +
             H("01 00") + S("x") + S("Number") + H("00") + S("") + S("") + S("") + H("02 51 2E 7C"),
         R"j({"file":"javascript","operators":[{"name":"Math\\abs","description":"Absolute value",
              "template":"Math.abs({%x})","operands":[{"name":"x","type":"Number","optional":0,
              "prefix":"","suffix":"","description":""}]}]})j"},
        {"php with 8-bit text",
         H("AC E4 0C 10 01 00 00 00") + S("\xE9t\xE9\x80\x81") + S("") + S("") + H("00 00") +
             H("6D 74 E9 80"),
         R"({"file":"php","operators":[{"name":"\u00e9t\u00e9\u20ac\u0081","description":"",
              "template":"","operands":[]}]})"},
        {"compat",
         H("AC E4 06 10 02 00 00 00") + S("TABLE.align") + H("05 76 08 4D 20") + S("TD") +
             H("01 57 44 00 00"),
         R"({"file":"compat","entries":[{"key":"TABLE.align","code":5},{"key":"TD","code":1}]})"},
        {"ndx",
         H("AC E5 00 20 02 00 00 00") + S("A") + H("08 00 00 00") + S("BR") + H("24 00 00 00"),
         R"({"file":"ndx","entries":[{"name":"A","offset":8},{"name":"BR","offset":36}]})"},
        {"ndo", H("AC E5 00 30 00 01 00 00 00") + S("A") + S("name") + S("Anchor"),
         R"({"file":"ndo","kind":0,"entries":[{"tag":"A","attribute":"name","type":"Anchor"}]})"},
        {"empty ndo", H("AC E5 00 30 05 00 00 00 00"), R"({"file":"ndo","kind":5,"entries":[]})"},
        {"types: lists and URLs",
         types + kTypeListAlign + kTypeListSystem + kTypeURLOwnFilter + kTypeURLPreset,
         R"({"file":"types","types":[
              {"class":"TListType","name":"Align","description":"","hasEditor":0,"listOnly":1,
               "systemList":0,"caseSensitive":0,"logical":0,"values":["left","right"]},
              {"class":"TListType","name":"Lang","description":"Languages","hasEditor":1,
               "listOnly":1,"systemList":3,"caseSensitive":1,"logical":0},
              {"class":"TURLType","name":"URL","description":"","hasEditor":1,"format":0,
               "maxLength":255,"filterPreset":0,"filter":"HTML|*.htm","filterIndex":1,
               "defaultExtension":"htm"},
              {"class":"TURLType","name":"Video","description":"","hasEditor":0,"format":1,
               "maxLength":-1,"filterPreset":2}]})",
         {4 + kTypeListAlign.size(), 4 + kTypeListAlign.size() + kTypeListSystem.size(),
          4 + kTypeListAlign.size() + kTypeListSystem.size() + kTypeURLOwnFilter.size()}},
        {"types: containers",
         types + kTypeArray + kTypeUnion + kTypeFunction + kTypeNumeric,
         R"({"file":"types","types":[
              {"class":"TArrayType","name":"Aligns","description":"","hasEditor":1,"minCount":1,
               "maxCount":-1,"separator":",","allowDuplicates":0,"groupSize":2,
               "elementType":"Align"},
              {"class":"TUnionType","name":"Size","description":"","hasEditor":0,
               "members":[{"name":"a","type":"Align"},{"name":"u","type":" Caption"}],
               "showAsSubproperties":1,"separator":" ","defaultType":"Align"},
              {"class":"TFunctionType","name":"Rgb","description":"colour","hasEditor":0,
               "functionName":"rgb","freeParameters":0,
               "parameters":[{"name":"r","type":"Number"}]},
              {"class":"TNumericType","name":"Number","description":"","hasEditor":0,
               "minValue":-5,"maxValue":100,"integerOnly":1,"units":["px","%"]}]})",
         {4 + kTypeArray.size(), 4 + kTypeArray.size() + kTypeUnion.size(),
          4 + kTypeArray.size() + kTypeUnion.size() + kTypeFunction.size()}},
        {"types: plain bodies",
         types + kTypeObjectRef + kTypeObject + kTypeText + kTypePlain + kTypeDateTime + kTypeColor,
         R"({"file":"types","types":[
              {"class":"TObjectRefType","name":"IdRef","description":"","hasEditor":0,
               "listName":"ids","prefix":"#","selfReference":1},
              {"class":"TObjectType","name":"Anchor","description":"","hasEditor":0,
               "listName":"anchors"},
              {"class":"TTextType","name":"Caption","description":"","hasEditor":0,"format":0,
               "maxLength":80},
              {"class":"TType","name":"Plain","description":"","hasEditor":0},
              {"class":"TDateTimeType","name":"When","description":"","hasEditor":0,
               "format":"d t z","dateFormat":"yyyy","timeFormat":"hh"},
              {"class":"TColorType","name":"Color","description":"","hasEditor":2}]})",
         [] {
             std::vector<std::size_t> ends;
             // Counting starts behind the four-byte file code, so the first record, 23 bytes long,
             // ends at 27 and the second, 25 bytes long, at 52.
             std::size_t at = 4;
             // kTypeColor is left out because its end is the full length of the file, and wholeAt
             // lists only shorter lengths.
             for (const auto* r :
                  {&kTypeObjectRef, &kTypeObject, &kTypeText, &kTypePlain, &kTypeDateTime})
                 ends.push_back(at += r->size());
             return ends;
         }()},
    };
}

bool HasCheckValues(const std::string& bytes) {
    // In the samples the second byte of the file code is E4 for layouts with check values and E5
    // for the index layouts ndx and ndo, which have none. The character literal matters: a plain
    // 0xE4 would not equal the byte where char is signed.
    return bytes[1] == '\xE4';
}

}  // namespace

// Works in both directions for each layout. Comparing with the handwritten JSON and bytes catches
// a mistake that Dump and Build share, which a mere round trip would let through.
TEST(RefJsonCodec, EveryLayoutDumpsToItsJsonAndBuildsBackByteForByte) {
    for (const auto& c : LayoutCases()) {
        SCOPED_TRACE(c.name);
        std::string dumped = RefJson::Dump(c.bytes);
        // ordered_json compares the order of keys too.
        EXPECT_EQ(json::parse(dumped), json::parse(c.json));
        EXPECT_EQ(RefJson::Build(dumped), c.bytes);
        // Builds from the handwritten text as well, whose spacing differs from what Dump writes,
        // so the bytes must not depend on the layout of the JSON.
        EXPECT_EQ(RefJson::Build(c.json), c.bytes);
    }
}

// Compares the raw text, since the layout test parses the JSON first and so cannot see indentation
// or the final newline.
TEST(RefJsonCodec, DumpIsIndentedByTwoWithAFinalNewline) {
    EXPECT_EQ(RefJson::Dump(kSSI), R"({
  "file": "ssi",
  "commands": [
    {
      "name": "echo",
      "parameters": [
        {
          "name": "var",
          "type": "Caption"
        }
      ]
    }
  ]
}
)");
}

// A stored text holds at most 255 bytes, so the 256 byte values are spread over two keys of a
// compat file, 00 to 7F and 80 to FF, each 128 bytes long.
TEST(RefJsonCodec, EveryByteOfTextSurvivesAndTheUndefinedOnesKeepTheirC1CodePoints) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    // The array all starts at byte 1, so its first 127 characters are 01 to 7F; the zero is added
    // separately, built with an explicit length because a literal "\0" would convert to an empty
    // string.
    std::string halves[] = {std::string(1, '\0') + all.substr(0, 127), all.substr(127)};
    for (const auto& text : halves) {
        std::string bytes = H("AC E4 06 10 01 00 00 00") + S(text) + H("01");
        // Works out the check value as the format does, starting with the length byte in position
        // 0. The record count in the file header is not part of it.
        std::uint8_t c[4] = {static_cast<std::uint8_t>(text.size()), 0, 0, 0};
        for (std::size_t i = 0; i < text.size(); ++i)
            c[i % 4] ^= static_cast<std::uint8_t>(text[i]);
        // The code byte is a new field, so it goes into position 0 again, whatever the length of
        // the text was.
        c[0] ^= 1;
        bytes += std::string(reinterpret_cast<char*>(c), 4);
        std::string dumped = RefJson::Dump(bytes);
        EXPECT_EQ(RefJson::Build(dumped), bytes);
    }
    // Five bytes without a character in windows-1252. The check value follows the same rule:
    // 05^81^9D^00 = 19 in position 0, then 8D, 8F and 90 unchanged.
    std::string undefined =
        H("AC E4 06 10 01 00 00 00") + S("\x81\x8D\x8F\x90\x9D") + H("00") + H("19 8D 8F 90");
    auto key = json::parse(RefJson::Dump(undefined))["entries"][0]["key"];
    // Each of these bytes becomes the code point of the same number, which keeps the conversion
    // reversible.
    EXPECT_EQ(key, "\u0081\u008D\u008F\u0090\u009D");
}

TEST(RefJsonCheck, AFileCutShortAnywhereIsRefused) {
    for (const auto& c : LayoutCases()) {
        SCOPED_TRACE(c.name);
        // Tries every shorter length from 0 up, so cuts fall inside file codes, counts, texts and
        // check values as well as between records.
        for (std::size_t n = 0; n < c.bytes.size(); ++n) {
            // At a length from wholeAt the shortened data is a complete file of its own and must
            // be accepted. The four bytes of a bare types file code are not among them, since at
            // least one type has to follow.
            if (std::find(c.wholeAt.begin(), c.wholeAt.end(), n) != c.wholeAt.end()) {
                EXPECT_NO_THROW(RefJson::Check(c.bytes.substr(0, n))) << n;
                continue;
            }
            try {
                RefJson::Check(c.bytes.substr(0, n));
                ADD_FAILURE() << "accepted " << n << " bytes";
            } catch (const ERefJsonError& e) {
                // The offset is where the unreadable item starts, not where the data stops, so it
                // may lie before n but not behind it.
                EXPECT_LE(e.Offset(), static_cast<std::int64_t>(n)) << n;
                EXPECT_NE(e.Reason().find("the data ends"), std::string::npos) << e.what();
            }
        }
    }
}

TEST(RefJsonCheck, AnyChangedByteOfAFileWithCheckValuesIsRefused) {
    for (const auto& c : LayoutCases()) {
        // The index layouts are skipped, because a changed offset or name there has no check value
        // to contradict it.
        if (!HasCheckValues(c.bytes))
            continue;
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < c.bytes.size(); ++i) {
            std::string damaged = c.bytes;
            // Inverts all eight bits of one byte. Bytes outside the check values must be caught in
            // another way: a command count of 01 becomes FE, so the reader looks for 254 commands
            // where one is stored.
            damaged[i] = static_cast<char>(damaged[i] ^ 0xFF);
            EXPECT_THROW(RefJson::Check(damaged), ERefJsonError) << "byte " << i;
        }
    }
}

TEST(RefJsonCheck, DamageIsReportedWithThePathAndTheOffsetWhereReadingStopped) {
    // One damaged input with the place and reason expected. The reason is a fragment that must
    // occur in the message; path and offset must match exactly, and an empty path stands for the
    // file as a whole.
    struct TCase {
        const char* name;
        std::string bytes;
        const char* path;
        std::int64_t offset;
        const char* reason;
    };
    std::string flipped = kSSI;
    // Changes the stored check value from 1B to 1A at its end while the record stays intact, so
    // the message must show both the stored and the computed bytes.
    flipped.back() = '\x1A';
    // Offsets point to the start of the item that failed. In the case with too many attributes,
    // the header takes 8 bytes, the name 2, flags and count 7, href 5 and URL 4, so the missing
    // second name is reported at 26. An item cut in the middle is likewise reported at its start,
    // as with the check value at 29.
    const TCase cases[] = {
        {"empty file", "", "file", 0, "the data ends before this item"},
        {"part of a file code", H("AC E4 04"), "file", 0, "the data ends"},
        {"unknown file code", H("AC E4 07 10 00 00 00 00"), "file", 0,
         "0x1007E4AC is not the file code of a reference or index file"},
        {"check value differs", flipped, "commands[0]", 29,
         "the check value differs (stored 38 0C 04 1A, computed 38 0C 04 1B)"},
        {"check value cut short", kSSI.substr(0, kSSI.size() - 1), "commands[0]", 29,
         "the data ends"},
        {"trailing byte", kSSI + H("00"), "", 33, "1 byte(s) follow the end of the data"},
        {"record count past the data", H("AC E4 04 10 02") + kSSI.substr(5), "commands[1].name", 33,
         "the data ends"},
        {"attribute count past the data",
         H("AC E4 02 10 01 00 00 00") + S("A") + H("00 00 00 05 00 00 00") + S("href") + S("URL"),
         "tags[0].attributes[1].name", 26, "the data ends"},
        {"index count past the data", H("AC E5 00 20 02 00 00 00") + S("A") + H("08 00 00 00"),
         "entries[1].name", 14, "the data ends"},
        {"object index without its kind", H("AC E5 00 30"), "kind", 4, "the data ends"},
        {"types file without a type", H("AC E4 01 10"), "types[0].class", 4, "the data ends"},
        {"kind number past the classes", H("AC E4 01 10 11 00 00 00") + S("X") + S("") + H("00"),
         "types[0].class", 4, "17 is not the kind number of a type class"},
        {"negative kind number", H("AC E4 01 10 FF FF FF FF"), "types[0].class", 4,
         "-1 is not the kind number"},
        {"negative value count",
         H("AC E4 01 10 05 00 00 00") + S("L") + S("") + H("00 00 00 00 00 FF FF FF FF"),
         "types[0].values", 16, "the count -1 is negative"},
        {"directives-only ASP file with more data",
         H("AC E4 05 10") + kASPDirectives + H("00 00 00 00"), "", 29, "4 byte(s) follow"},
        {"ASP operator count cut short", H("AC E4 05 11") + kASPDirectives + H("01 00"),
         "operators", 29, "the data ends"},
        {"operand count past the data",
         H("AC E4 0A 10 01 00 00 00") + S("f") + S("") + S("") + H("02 00") + S("x") + S("") +
             H("00") + S("") + S("") + S(""),
         "operators[0].operands[1].name", 21, "the data ends"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            RefJson::Check(c.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const ERefJsonError& e) {
            EXPECT_EQ(e.Path(), c.path);
            EXPECT_EQ(e.Offset(), c.offset);
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.Reason();
            // The full message must name the offset too, since it may be all that a user gets to
            // see.
            EXPECT_NE(std::string(e.what()).find("byte " + std::to_string(c.offset)),
                      std::string::npos)
                << e.what();
        }
    }
}

namespace {

// Takes the records with their braces; an empty string gives an empty list, which is used to test
// that a types file needs at least one type.
std::string Types(const std::string& record) {
    return R"({"file":"types","types":[)" + record + "]}";
}
// Takes the fields that follow the name, without braces and without a trailing comma.
std::string Tag(const std::string& fields) {
    return R"({"file":"html","tags":[{"name":"A",)" + fields + "}]}";
}
// The two lists that complete a tag. It has no comma at either end, so the piece before it has to
// end with one.
const char* kTagRest = R"("attributes":[],"rules":[])";

}  // namespace

// Each case breaks one rule and leaves the rest of the JSON valid up to that point, so that the
// path and the reason can belong to that rule alone.
TEST(RefJsonBuild, RefusalsNameTheJsonPath) {
    struct TCase {
        std::string json;
        const char* path;
        const char* reason;
    };
    // Valid values for the three byte fields, for cases whose fault lies in the lists or in an
    // extra key.
    const std::string tagBytes = R"("endTag":0,"structural":0,"dontInterpret":0,)";
    // Leaves out systemList and values, because systemList decides whether values is required (0)
    // or refused (1). The cases append both behind the other keys, so Build must not insist on the
    // order that Dump writes.
    const std::string list =
        R"("class":"TListType","name":"L","description":"","hasEditor":0,"listOnly":0,)"
        R"("caseSensitive":0,"logical":0,)";
    // Leaves out only the separator, which has to be exactly one character and also one of the
    // code page.
    const std::string array =
        R"("class":"TArrayType","name":"A","description":"","hasEditor":0,"minCount":0,)"
        R"("maxCount":0,"allowDuplicates":0,"groupSize":0,"elementType":"",)";
    // Leaves out directivesOnly, which decides about "operators": with 1 the key is refused, with
    // 0 it must be there as an array or null.
    const std::string asp = R"({"file":"asp","directives":[],)";
    // Positions in the messages count characters from 1, not bytes or escapes: in ab, euro sign,
    // U+1F600 the surrogate pair is one character, the fourth. The numeric cases sit just outside
    // the range of the stored field or have the wrong JSON type; true, 1.5 and "0" are not turned
    // into integers.
    const TCase cases[] = {
        {R"({"file":"ssi","commands":[{"name":"\u4e2d","parameters":[]}]})", "commands[0].name",
         "character 1 (U+4E2D) is not in the code page windows-1252"},
        {R"({"file":"ssi","commands":[{"name":"ab\u20ac\ud83d\ude00","parameters":[]}]})",
         "commands[0].name", "character 4 (U+1F600)"},
        {R"({"file":"ssi","commands":[{"name":")" + std::string(256, 'a') +
             R"(","parameters":[]}]})",
         "commands[0].name", "the text takes 256 bytes; at most 255 fit"},
        {R"({"file":"css","properties":[{"name":"p","type":"","tags":[")" + std::string(300, 'b') +
             R"("],"subProperties":[]}],"rules":[]})",
         "properties[0].tags[0]", "300 bytes"},
        {Tag(R"("endTag":256,"structural":0,"dontInterpret":0,)" + std::string(kTagRest)),
         "tags[0].endTag", "expected an integer from 0 to 255"},
        {Tag(R"("endTag":-1,"structural":0,"dontInterpret":0,)" + std::string(kTagRest)),
         "tags[0].endTag", "from 0 to 255"},
        {Tag(R"("endTag":0,"structural":true,"dontInterpret":0,)" + std::string(kTagRest)),
         "tags[0].structural", "from 0 to 255"},
        {Tag(R"("endTag":0,"structural":0,"dontInterpret":1.5,)" + std::string(kTagRest)),
         "tags[0].dontInterpret", "from 0 to 255"},
        {Tag(R"("endTag":"0","structural":0,"dontInterpret":0,)" + std::string(kTagRest)),
         "tags[0].endTag", "from 0 to 255"},
        {Tag(tagBytes + R"("attributes":[])"), "tags[0].rules", "this key is missing"},
        {Tag(tagBytes + kTagRest + R"(,"endtag":1)"), "tags[0].endtag",
         "this key does not belong here"},
        {Tag(tagBytes + R"("attributes":{},"rules":[])"), "tags[0].attributes",
         "expected an array"},
        {Tag(tagBytes + R"("attributes":[1],"rules":[])"), "tags[0].attributes[0]",
         "expected an object"},
        {Tag(tagBytes + R"("attributes":[{"name":"x","type":null}],"rules":[])"),
         "tags[0].attributes[0].type", "expected a string"},
        {R"({"file":"htm","tags":[]})", "file", R"(unknown file kind "htm")"},
        {R"({"file":3})", "file", "expected a string"},
        {R"({"tags":[]})", "file", "this key is missing"},
        {R"([])", "", "expected an object"},
        {R"({"file":"ssi","commands":[]} x)", "", "not valid JSON"},
        {R"({"file":"ssi","commands":[],"comment":"x"})", "comment", "does not belong"},
        {asp + R"("directivesOnly":1,"operators":[]})", "operators", "does not belong"},
        {asp + R"("directivesOnly":2})", "directivesOnly", "from 0 to 1"},
        {asp + R"("directivesOnly":0})", "operators", "this key is missing"},
        {asp + R"("directivesOnly":0,"operators":"none"})", "operators",
         "expected an array or null"},
        {Types(""), "types", "a types file needs at least one type"},
        {Types(R"({"class":"TFooType","name":"F","description":"","hasEditor":0})"),
         "types[0].class", R"(unknown type class "TFooType")"},
        {Types("{" + list + R"("systemList":1,"values":[]})"), "types[0].values",
         "does not belong"},
        {Types("{" + list + R"("systemList":0})"), "types[0].values", "this key is missing"},
        {Types("{" + array + R"("separator":"ab"})"), "types[0].separator",
         "exactly one character"},
        {Types("{" + array + R"("separator":""})"), "types[0].separator", "exactly one character"},
        {Types("{" + array + R"("separator":"\u4e2d"})"), "types[0].separator",
         "not in the code page"},
        {Types(
             R"({"class":"TArrayType","name":"A","description":"","hasEditor":0,"minCount":40000,)"
             R"("maxCount":0,"separator":",","allowDuplicates":0,"groupSize":0,"elementType":""})"),
         "types[0].minCount", "from -32768 to 32767"},
        {Types(R"({"class":"TTextType","name":"T","description":"","hasEditor":0,"format":0,)"
               R"("maxLength":2147483648})"),
         "types[0].maxLength", "from -2147483648 to 2147483647"},
        {Types(R"({"class":"TURLType","name":"U","description":"","hasEditor":0,"format":0,)"
               R"("maxLength":0,"filterPreset":0,"filterIndex":1,"defaultExtension":""})"),
         "types[0].filter", "this key is missing"},
        {R"({"file":"ndx","entries":[{"name":"A","offset":-1}]})", "entries[0].offset",
         "from 0 to 4294967295"},
        {R"({"file":"ndo","kind":256,"entries":[]})", "kind", "from 0 to 255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            RefJson::Build(c.json);
            ADD_FAILURE() << "built";
        } catch (const ERefJsonError& e) {
            EXPECT_EQ(e.Path(), c.path);
            // A fault in the JSON has no position in a binary file, so only the path tells where
            // it is.
            EXPECT_EQ(e.Offset(), ERefJsonError::NoOffset);
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.Reason();
        }
    }
}

// The limit counts bytes in the code page, not in UTF-8. The euro sign takes three bytes in UTF-8
// but is the single byte 80 in windows-1252, so 255 of them are 765 bytes of input and still fit.
TEST(RefJsonBuild, TextsUpTo255BytesOfTheCodePageFit) {
    std::string euros;
    for (int i = 0; i < 255; ++i)
        euros += "\u20ac";
    std::string bytes =
        RefJson::Build(R"({"file":"compat","entries":[{"key":")" + euros + R"(","code":1}]})");
    // Offset 8 lies behind the file code and the record count: FF is the length 255, followed by
    // the first euro sign.
    EXPECT_EQ(bytes.substr(8, 2), H("FF 80"));
    // Adds up header, length byte, text, code byte and check value, 269 bytes in all.
    EXPECT_EQ(bytes.size(), 8u + 1 + 255 + 1 + 4);
}

// The operand count is stored in two bytes, so 65535 is the largest. 65536 would wrap to 0 if it
// were cut to size, and the operands would then be read as something else.
TEST(RefJsonBuild, AnOperatorWithMoreOperandsThanTheCountHoldsIsRefused) {
    auto withOperands = [](std::size_t n) {
        std::string operands;
        // Puts a comma before each operand but the first, so the array stays valid JSON and the
        // count is the only thing to refuse.
        for (std::size_t i = 0; i < n; ++i)
            operands += std::string(i ? "," : "") +
                        R"({"name":"o","type":"","optional":0,"prefix":"","suffix":"",)"
                        R"("description":""})";
        return R"({"file":"php","operators":[{"name":"f","description":"","template":"",)"
               R"("operands":[)" +
               operands + "]}]}";
    };
    try {
        RefJson::Build(withOperands(65536));
        ADD_FAILURE() << "built";
    } catch (const ERefJsonError& e) {
        EXPECT_EQ(e.Path(), "operators[0].operands");
        EXPECT_NE(e.Reason().find("65536 entries; at most 65535 fit"), std::string::npos);
    }
}

TEST(RefJsonCheck, ListsTheTypeNamesAFileUses) {
    auto cases = LayoutCases();
    auto html = RefJson::Check(cases[1].bytes);
    EXPECT_EQ(html.layout, "html");
    ASSERT_EQ(html.typeUses.size(), 1u);
    EXPECT_EQ(html.typeUses[0].path, "tags[0].attributes[0].type");
    // The offset is that of the type name's length byte: header 8, name 2, flags and count 7, href
    // 5, together 22.
    EXPECT_EQ(html.typeUses[0].offset, 22u);
    EXPECT_EQ(html.typeUses[0].name, "URL");
    EXPECT_TRUE(html.definedTypes.empty());

    // An empty type name stands for "no type" and is not a use.
    EXPECT_TRUE(RefJson::Check(cases[3].bytes).typeUses.empty());

    // These three records cover the places in a types file where one type names another: elements,
    // members, the default type and parameters.
    auto containers = RefJson::Check(H("AC E4 01 10") + kTypeArray + kTypeUnion + kTypeFunction);
    std::vector<std::string> used;
    for (const auto& u : containers.typeUses)
        used.push_back(u.path + "=" + u.name);
    // Uses are listed in file order and repeated names are kept, so Align appears three times. The
    // leading space of " Caption" is kept too.
    EXPECT_EQ(used, (std::vector<std::string>{
                        "types[0].elementType=Align", "types[1].members[0].type=Align",
                        "types[1].members[1].type= Caption", "types[1].defaultType=Align",
                        "types[2].parameters[0].type=Number"}));
}

// A date and time type can define more names than its own: When, with the format "d t z", also
// yields " When-date" and " When-time", while Day, with the format "d", adds no such pair.
TEST(RefJsonCheck, ATypesFileDefinesWhatItsLoadCreates) {
    std::string dateOnly =
        H("10 00 00 00") + S("Day") + S("") + H("00") + S("d") + S("") + S("") + H("32 61 79 00");
    auto s = RefJson::Check(H("AC E4 01 10") + kTypePlain + kTypeDateTime + dateOnly);
    // The order is part of the expectation: names follow their records, and " TimeZone" appears
    // once, behind both date types.
    EXPECT_EQ(s.definedTypes, (std::vector<std::string>{"Plain", "When", " When-date", " When-time",
                                                        "Day", " TimeZone"}));
}
