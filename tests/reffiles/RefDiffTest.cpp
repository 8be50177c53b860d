/*
 * Checks the list of differences that RefJson finds between two files. Each test starts from JSON,
 * edits a copy, turns both sides into file bytes with RefJson::Build and compares these, so the
 * building is exercised along with the comparison. The table of cases looks at the printed lines,
 * while the later tests look at the fields of a difference, at repeated names, at damaged input
 * and at the larger samples. Diff and DiffWhole are held against each other both in the table and
 * on the samples.
 */
#include "reffiles/RefDiff.h"
#include "reffiles/DiffFiles.h"
#include "reffiles/RefJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using json = nlohmann::ordered_json;
using namespace DiffFiles;

// The lines of the differences; the records equal on both sides left out
// (Diff) or not (DiffWhole), the list is the same.
std::vector<std::string> Lines(const json& before, const json& after) {
    const std::string a = RefJson::Build(before.dump()), b = RefJson::Build(after.dump());
    const auto differences = RefJson::Diff(a, b);
    // A failure here is recorded and the function goes on, as the fatal ASSERT form cannot be used
    // in a function that returns a value. The lines returned are those of Diff.
    EXPECT_EQ(differences, RefJson::DiffWhole(a, b));
    std::vector<std::string> lines;
    for (const auto& d : differences)
        lines.push_back(RefJson::Line(d));
    return lines;
}

}  // namespace

// Each kind of change once, made to the text form of a file; the list names
// it as the user reads it.
TEST(RefDiff, EachKindOfChangeOnce) {
    // One row of the table: base makes a fresh document, edit changes a copy of it in place, and
    // lines is the exact expected list, order included.
    struct TCase {
        const char* what;
        std::function<json()> base;
        std::function<void(json&)> edit;
        std::vector<std::string> lines;
    } cases[] = {
        {"nothing", Html, [](json&) {}, {}},
        {"tag added",
         Html,
         [](json& j) {
             // The copy of P gets another endTag too (1 becomes 2), so Q differs from P in more
             // than its name.
             json q = j["tags"][1];
             q["name"] = "Q";
             q["endTag"] = 2;
             j["tags"].push_back(q);
         },
         {"tag Q: added"}},
        {"tag removed", Html, [](json& j) { j["tags"].erase(1); }, {"tag P: removed"}},
        {"tag renamed",
         Html,
         [](json& j) { j["tags"][1]["name"] = "PARA"; },
         {"tag P: renamed to PARA"}},
        // Another content as well: not the same entry any more.
        {"tag renamed and changed",
         Html,
         [](json& j) {
             // With structural going from 1 to 0 along with the name, nothing ties PARA to P, so
             // the list has an addition and a removal where the case before has one renaming.
             j["tags"][1]["name"] = "PARA";
             j["tags"][1]["structural"] = 0;
         },
         {"tag PARA: added", "tag P: removed"}},
        {"attribute added",
         Html,
         [](json& j) {
             // The braces hold two pairs that each begin with a string, so the library makes one
             // object of them, not an array of arrays.
             j["tags"][0]["attributes"].push_back({{"name", "target"}, {"type", "Text"}});
         },
         {"tag A, attribute target: added as Text"}},
        {"attribute removed",
         Html,
         [](json& j) { j["tags"][0]["attributes"].erase(1); },
         {"tag A, attribute name: removed"}},
        {"attribute retyped",
         Html,
         [](json& j) { j["tags"][0]["attributes"][0]["type"] = "Text"; },
         {"tag A, attribute href: retyped: URL -> Text"}},
        {"rules changed",
         Html,
         [](json& j) { j["tags"][0]["rules"][0]["name"] = "HEAD"; },
         {"tag A: rules changed"}},
        {"flag changed",
         Html,
         [](json& j) { j["tags"][1]["endTag"] = 2; },
         {"tag P: endTag: 1 -> 2"}},
        {"style property retyped",
         Css,
         [](json& j) { j["properties"][0]["type"] = "Text"; },
         {"style property color: retyped: Color -> Text"}},
        {"descriptor added",
         Css,
         [](json& j) {
             j["rules"][0]["descriptors"].push_back({{"name", "marks"}, {"type", "Text"}});
         },
         {"rule @page, descriptor marks: added as Text"}},
        {"operator's texts",
         Operators,
         [](json& j) {
             // The short description is listed with its old and new text, while the template, now
             // 60 characters long, is only said to have changed.
             j["operators"][0]["description"] = "Magnitude";
             j["operators"][0]["template"] = std::string(60, 'x');
         },
         {"operator Math\\abs: description: \"Absolute value\" -> \"Magnitude\"",
          "operator Math\\abs: template changed"}},
        {"operand changed",
         Operators,
         [](json& j) { j["operators"][0]["operands"][0]["optional"] = 1; },
         {"operator Math\\abs, operand x: optional: 0 -> 1"}},
        {"compatibility code changed",
         Compat,
         [](json& j) { j["entries"][0]["code"] = 3; },
         {"compatibility A.href: code: 5 -> 3"}},
        // A key is never renamed: another key with the code of the one gone is another key.
        {"compatibility key replaced",
         Compat,
         [](json& j) { j["entries"][1]["key"] = "TD"; },
         {"compatibility TD: added", "compatibility TABLE: removed"}},
        {"type added",
         Types,
         [](json& j) {
             // The copy is taken before the push, and a new name with a new maxLength makes one
             // added type, with no line for the length.
             json t = j["types"][0];
             t["name"] = "Caption";
             t["maxLength"] = 80;
             j["types"].push_back(t);
         },
         {"type Caption: added"}},
        {"type changed",
         Types,
         [](json& j) {
             // The second type is edited before the first, yet Text is expected ahead of Align:
             // the list follows the records of the file, not the order of the edits.
             j["types"][1]["values"].push_back("center");
             j["types"][0]["maxLength"] = 80;
         },
         {"type Text: maxLength: 255 -> 80", "type Align: values changed"}},
        {"type removed", Types, [](json& j) { j["types"].erase(0); }, {"type Text: removed"}},
        {"another layout", Html, [](json& j) { j = Css(); }, {"file: \"html\" -> \"css\""}},
        // Records equal on both sides are left out of the comparison; those
        // around them still pair by name.
        {"among equal records",
         Html,
         [](json& j) {
             // Inserting a copy at the front moves A to index 1 and P to index 2. Pairing by
             // position would set A against ABBR and P against A; the expected list shows A
             // unchanged and P paired with P.
             json a = j["tags"][0];
             j["tags"].insert(j["tags"].begin(), a);
             j["tags"][0]["name"] = "ABBR";
             j["tags"][2]["endTag"] = 0;
         },
         {"tag ABBR: added", "tag P: endTag: 1 -> 0"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The untouched side stays const and the edit gets its own copy, so a case cannot change
        // both sides at once.
        const json before = c.base();
        json after = before;
        c.edit(after);
        EXPECT_EQ(Lines(before, after), c.lines);
    }
}

// Where each difference is, for going to its row; names come in the code page.
TEST(RefDiff, TellsTheEntryAndMemberInTheCodePage) {
    json after = Html();
    after["tags"][0]["attributes"][0]["type"] = "Text";
    // The two bytes C3 89 are one letter in UTF-8; the built file holds it as the single byte C9,
    // which is what the difference must carry.
    after["tags"][1]["name"] = "\xC3\x89tiquette";  // É
    json before = Html();
    const auto differences =
        RefJson::Diff(RefJson::Build(before.dump()), RefJson::Build(after.dump()));
    ASSERT_EQ(differences.size(), 2u);
    // The fields tell the list, the entry and the member apart from the printed place, so a caller
    // need not take the text to pieces.
    EXPECT_EQ(differences[0], (RefJson::TDifference{"tags", "A", "href", "tag A, attribute href",
                                                    "retyped: URL -> Text"}));
    // For a renamed entry the name field holds the new name, under which the row is found in the
    // later file, while the printed place still says P.
    EXPECT_EQ(differences[1], (RefJson::TDifference{"tags", "\xC9tiquette", "", "tag P",
                                                    "renamed to \xC9tiquette"}));
}

// Two entries of one name (equal but for nothing) pair in their order.
TEST(RefDiff, EntriesOfOneNamePairInOrder) {
    json before = Compat();
    // The entries are now A.href 5, TABLE 2 and A.href 1. Changing the third to 7 must give 1 ->
    // 7; pairing it with the first A.href would wrongly start from 5.
    before["entries"].push_back({{"key", "A.href"}, {"code", 1}});
    json after = before;
    after["entries"][2]["code"] = 7;
    EXPECT_EQ(Lines(before, after),
              (std::vector<std::string>{"compatibility A.href: code: 1 -> 7"}));
}

TEST(RefDiff, ADamagedFileIsAnError) {
    const std::string good = RefJson::Build(Html().dump());
    // The damage is tried on either side: one byte short as the second file here, nothing at all
    // as the first file below.
    EXPECT_THROW(RefJson::Diff(good, good.substr(0, good.size() - 1)), RefJson::ERefJsonError);
    EXPECT_THROW(RefJson::Diff("", good), RefJson::ERefJsonError);
}

// On every sample, with records removed and changed all over it, leaving out
// the equal records changes nothing of the list.
TEST(RefDiff, LeavingOutTheEqualRecordsFindsWhatTheWholeDocumentsDo) {
    // Three steps up from this source file lead to the root of the tree, so the samples are found
    // whatever the working directory is.
    const auto folder = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                        "data" / "sample";
    for (const char* sample :
         {"html40", "css20", "asp", "ssi", "xml", "wml", "javascript", "php", "types", "compat"}) {
        SCOPED_TRACE(sample);
        std::ifstream in(folder / (std::string(sample) + ".json"));
        // A sample that cannot be opened gives an empty stream, on which the parser throws, so the
        // test fails instead of passing over it.
        const json before = json::parse(in);
        json after = before;
        std::size_t changed = 0;
        for (auto& [key, list] : after.items()) {
            // The plain values, such as the layout name under "file", stay as they are; only lists
            // of records are thinned out.
            if (!list.is_array())
                continue;
            json kept = json::array();
            for (std::size_t i = 0; i < list.size(); ++i) {
                json record = list[i];
                // Indexes 3, 10, 17 and so on are dropped. This comes before the renaming below,
                // so index 31, which meets both conditions, is removed and not renamed.
                if (i % 7 == 3)
                    continue;  // removed
                // Indexes 1, 6, 11 and so on get an x after their name. Records without a name,
                // such as the compatibility entries with their key, are only subject to removal.
                if (i % 5 == 1 && record.contains("name") && key != "types") {
                    record["name"] = record["name"].get<std::string>() + "x";
                    ++changed;
                }
                kept.push_back(std::move(record));
            }
            // Replacing the value under an existing key leaves the keys of the outer object alone,
            // so the loop over its items can go on.
            list = std::move(kept);
        }
        const std::string a = RefJson::Build(before.dump()), b = RefJson::Build(after.dump());
        const auto differences = RefJson::Diff(a, b);
        EXPECT_EQ(differences, RefJson::DiffWhole(a, b));
        // Two empty lists would agree as well, so this makes sure that the edits really reached
        // the sample.
        EXPECT_FALSE(differences.empty());
    }
}
