#include "rows/RowFilter.h"

#include "base/Kinds.h"
#include "rows/ReferenceRows.h"
#include "rows/RowSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

// Rows of the reference grid, made as the fill makes them.
struct TFindRows {
    TRowSet rs;

    TFindRows() {
        DefineReferenceFields(rs);
        rs.SetOnCalcFields(CalcReferenceFields);
        Fill();
    }

    // Row numbers in the comments: the tests name rows by them.
    void Fill() {
        Add(ttHTML, "TABLE", "border", "Text", 0);         // 0 HTML Standard
        Add(ttHTML, "TABLE", "width", "Length", 1);        // 1 Microsoft Internet Explorer
        Add(ttHTML, "A", "href", "URL", 4);                // 2 Obsolete
        Add(ttHTML, "A", "name", "Text", -1);              // 3 N/A
        Add(ttXML, "\xC9tiquette", "cl\xE9", "Text", {});  // 4 no code: an empty cell
        Add(ttCSS, "Properties", "color", "Color", 3);     // 5 W3C HTML 4.01 Specification
        Add(ttJS, "Folder\\\351crire", "", "", {});        // 6 an operator without operands
        Add(ttXML, "\212ema", "\237ear", "Text", {});      // 7 the letters of 0x80..0x9F
    }

    void Add(TTagType kind, const std::string& tag, const std::string& attr,
             const std::string& type, std::optional<int> compat) {
        std::vector<std::pair<int, TFieldValue>> row = {
            {fldTAGTYPE, static_cast<int>(kind)}, {fldTAG, tag}, {fldATTR, attr}, {fldTYPE, type}};
        if (compat)
            row.emplace_back(fldCOMPAT, *compat);
        rs.AppendRecord(row);
    }

    std::vector<int> Matching(const TRowFind& find) const {
        std::vector<int> rows;
        for (int row = 0; row < rs.RowCount(); ++row)
            if (find.Matches(rs, row))
                rows.push_back(row);
        return rows;
    }
    std::vector<int> Kept(const TRowFind& find) const {
        std::vector<int> rows;
        for (int row = 0; row < rs.RowCount(); ++row)
            if (find.Keeps(rs, row))
                rows.push_back(row);
        return rows;
    }
};

// Stands in for the GUI's engine: ASCII expressions, "(" unbalanced is bad.
TTextTest TestRegex(std::string_view pattern, std::string& error) {
    try {
        auto regex = std::make_shared<std::regex>(std::string(pattern), std::regex::icase);
        return [regex](std::string_view text) {
            return std::regex_search(text.begin(), text.end(), *regex);
        };
    } catch (const std::regex_error&) {
        error = "bad expression";
        return {};
    }
}

using TRows = std::vector<int>;

}  // namespace

TEST(RowFind, WhichRowsMatchByColumn) {
    struct TCase {
        const char* text;
        TFindColumn column;
        TRows expected;
    };
    const TCase cases[] = {
        // A tag's name brings all its rows; the section is no column.
        {"tab", TFindColumn::Any, {0, 1}},
        {"TABLE", TFindColumn::Name, {0, 1}},
        {"BORDER", TFindColumn::Name, {0}},
        {"html", TFindColumn::Any, {0, 5}},
        {"css", TFindColumn::Any, {}},
        {"text", TFindColumn::Type, {0, 3, 4, 7}},
        {"text", TFindColumn::Name, {}},
        {"url", TFindColumn::Any, {2}},
        {"url", TFindColumn::Compatibility, {}},
        // The compatibility as the grid shows it; an empty cell shows nothing.
        {"internet", TFindColumn::Compatibility, {1}},
        {"n/a", TFindColumn::Compatibility, {3}},
        {"HTML", TFindColumn::Compatibility, {0, 5}},
        {"obsolete", TFindColumn::Name, {}},
        // The letters of the code page in either case.
        {"\xE9tiq", TFindColumn::Name, {4}},
        {"CL\xC9", TFindColumn::Any, {4}},
        {"\311CRIRE", TFindColumn::Name, {6}},
        {"folder\\", TFindColumn::Name, {6}},
        {"\232ema", TFindColumn::Name, {7}},
        {"\377EAR", TFindColumn::Any, {7}},
        {"e", TFindColumn::Type, {0, 1, 3, 4, 7}},
        // Regular expressions.
        {"/^a$", TFindColumn::Name, {2, 3}},
        {"/^(border|width)$", TFindColumn::Any, {0, 1}},
        {"/url|color", TFindColumn::Type, {2, 5}},
        {"/^n", TFindColumn::Compatibility, {3}},
        {"/^$", TFindColumn::Name, {6}},
        {"/Z{2}", TFindColumn::Any, {}},
    };
    TFindRows rows;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        TRowFind find;
        ASSERT_TRUE(find.SetQuery(c.text, c.column, TestRegex));
        EXPECT_TRUE(find.Active());
        EXPECT_EQ(rows.Matching(find), c.expected);
        EXPECT_EQ(rows.Kept(find), c.expected);
        EXPECT_EQ(find.CountMatches(rows.rs), static_cast<int>(c.expected.size()));
    }
}

TEST(RowFind, NoTextKeepsEveryRowAndMatchesNone) {
    TFindRows rows;
    for (const char* text : {"", "/"}) {
        SCOPED_TRACE(text);
        TRowFind find;
        ASSERT_TRUE(find.SetQuery(text, TFindColumn::Any, TestRegex));
        EXPECT_FALSE(find.Active());
        EXPECT_EQ(rows.Matching(find), TRows{});
        EXPECT_EQ(rows.Kept(find).size(), 8u);
    }
}

// A bad expression says why and leaves the query before it in force, so that
// the rows do not come and go while an expression is being typed.
TEST(RowFind, ABadExpressionKeepsThePreviousQuery) {
    TFindRows rows;
    TRowFind find;
    ASSERT_TRUE(find.SetQuery("href", TFindColumn::Any, TestRegex));
    EXPECT_FALSE(find.SetQuery("/(href", TFindColumn::Any, TestRegex));
    EXPECT_EQ(find.Error(), "bad expression");
    EXPECT_EQ(rows.Matching(find), TRows{2});
    // Without an engine an expression is refused with a text of its own.
    EXPECT_FALSE(find.SetQuery("/href", TFindColumn::Any, nullptr));
    EXPECT_FALSE(find.Error().empty());
    EXPECT_EQ(rows.Matching(find), TRows{2});
    ASSERT_TRUE(find.SetQuery("/hre.", TFindColumn::Any, TestRegex));
    EXPECT_TRUE(find.Error().empty());
    EXPECT_EQ(rows.Matching(find), TRows{2});
}

// Rows changed while the text is set stay kept by what they hold now,
// through a rebuild of all rows, until the query changes.
TEST(RowFind, PinnedRowsAreKeptUntilTheQueryChanges) {
    TFindRows rows;
    TRowFind find;
    ASSERT_TRUE(find.SetQuery("href", TFindColumn::Name, TestRegex));
    // Row 2 renamed: no longer a match, kept as the row the user changed.
    rows.rs.MoveTo(2);
    rows.rs.SetValue(fldATTR, TFieldValue("target"));
    rows.rs.Post();
    find.Pin(rows.rs, 2);
    EXPECT_EQ(rows.Matching(find), TRows{});
    EXPECT_EQ(rows.Kept(find), TRows{2});
    // The same row pinned again gives up what it held before.
    rows.rs.SetValue(fldATTR, TFieldValue("lang"));
    rows.rs.Post();
    find.Pin(rows.rs, 2);
    EXPECT_EQ(rows.Kept(find), TRows{2});
    // Rows made again from the model: found again by kind, tag and attribute.
    rows.rs.Clear();
    rows.Fill();
    rows.Add(ttHTML, "A", "lang", "Text", 0);  // 8
    rows.Add(ttXML, "A", "lang", "Text", 0);   // 9: another kind
    EXPECT_EQ(rows.Kept(find), (TRows{2, 8}));
    // The same text again keeps the pins; another one drops them.
    ASSERT_TRUE(find.SetQuery("href", TFindColumn::Name, TestRegex));
    EXPECT_TRUE(find.Pinned(rows.rs, 8));
    ASSERT_TRUE(find.SetQuery("hre", TFindColumn::Name, TestRegex));
    EXPECT_FALSE(find.HasPins());
    EXPECT_EQ(rows.Kept(find), TRows{2});
    // Nothing is pinned while no text is set.
    find.Clear();
    find.Pin(rows.rs, 8);
    EXPECT_FALSE(find.HasPins());
}

TEST(RowFind, NextMatchGoesRoundInEitherDirection) {
    const std::vector<int> order = {5, 3, 8, 1};  // rows in display order
    const auto in = [](std::vector<int> set) {
        return [set](int row) { return std::find(set.begin(), set.end(), row) != set.end(); };
    };
    struct TCase {
        const char* name;
        std::vector<int> matching;
        int from, step, expected;
    };
    const TCase cases[] = {
        {"from nowhere, forward: the first", {3, 1}, -1, 1, 1},
        {"from nowhere, backward: the last", {3, 1}, -1, -1, 3},
        {"forward to the next", {3, 1}, 1, 1, 3},
        {"forward past the end", {3, 1}, 3, 1, 1},
        {"backward past the start", {3, 1}, 1, -1, 3},
        {"backward to the previous", {3, 1}, 3, -1, 1},
        {"the current row itself comes last", {3}, 1, 1, 1},
        {"a row between, not matching, skipped", {5}, 0, 1, 0},
        {"nothing matches", {}, 0, 1, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NextMatch(order, c.from, c.step, in(c.matching)), c.expected);
    }
    EXPECT_EQ(NextMatch({}, -1, 1, in({1})), -1);
}

TEST(RowFind, CompatibilityTextsAreThoseOfTheGrid) {
    EXPECT_STREQ(CompatShownText(0), "HTML Standard");
    EXPECT_STREQ(CompatShownText(6), "WAPForum WML 1.0");
    EXPECT_STREQ(CompatShownText(-1), "N/A");
    EXPECT_STREQ(CompatShownText(7), "N/A");
}

// A grid of other fields: its choices look in their own fields only, and its
// rows are told apart, for the pins, by every field of their id.
TEST(RowFind, AGridOfItsOwnFields) {
    TRowSet rs;
    for (const char* name : {"SECTION", "TAG", "PROP", "SUB"})
        rs.AddField({.Name = name});
    rs.AddField({.Name = "COMPAT", .Kind = TFieldKind::Integer});
    const TFindFields fields{
        .Choices = {{"Any", {1, 2, 3}, 4}, {"Sub", {3}}, {"Compat", {}, 4}},
        .SectionField = 0,
        .KindField = -1,
        .IdFields = {0, 1, 2, 3},
    };
    auto add = [&](const char* section, const char* tag, const char* prop, const char* sub,
                   int compat) {
        std::pair<int, TFieldValue> row[] = {
            {0, section}, {1, tag}, {2, prop}, {3, sub}, {4, compat}};
        rs.AppendRecord(row);
    };
    add("HTML", "TD", "style", "color", 4);  // 0 Obsolete
    add("HTML", "TD", "style", "width", 0);  // 1
    add("CSS", "TD", "style", "color", 1);   // 2
    TRowFind find(fields);
    // "html": row 1's compatibility text, not the section of rows 0 and 1.
    const struct {
        const char* text;
        int column;
        TRows rows;
    } cases[] = {
        {"color", 0, {0, 2}}, {"color", 1, {0, 2}}, {"td", 1, {}},        {"obsolete", 2, {0}},
        {"obsolete", 1, {}},  {"html", 0, {1}},     {"color", 7, {0, 2}},  // out of range: any
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(find.SetQuery(c.text, c.column, TestRegex)) << c.text;
        TRows matching;
        for (int row = 0; row < rs.RowCount(); ++row)
            if (find.Matches(rs, row))
                matching.push_back(row);
        EXPECT_EQ(matching, c.rows) << c.text << " in " << c.column;
        EXPECT_EQ(find.CellMatches(3, "Color"), c.column != 2 && std::string(c.text) == "color");
    }
    ASSERT_TRUE(find.SetQuery("width", 0, TestRegex));
    find.Pin(rs, 0);
    // The CSS row differs from the pinned one by its section alone.
    EXPECT_TRUE(find.Pinned(rs, 0));
    EXPECT_FALSE(find.Pinned(rs, 2));
    EXPECT_TRUE(find.Keeps(rs, 1));
    EXPECT_FALSE(find.Keeps(rs, 2));
}
