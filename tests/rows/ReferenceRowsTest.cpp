/*
 * Compares the reference grid's row producer with a slow, plain construction of the same rows,
 * then checks how a place is found again after a rebuild and how rows are copied as text.
 * AppendPlainRows is the yardstick: ExpectPlainRows runs it and the producer on one model,
 * compares them cell by cell, and then rebuilds the rows entry by entry and compares those without
 * regard to order. The models come from a table of small cases crossed with lists of compatibility
 * keys, and from the loaded samples. The last two tests need no model, as they append their rows
 * by hand.
 */
#include "rows/ReferenceRows.h"

#include "base/Texts.h"
#include "model/ModelFixture.h"
#include "platform/Collation.h"
#include "reffiles/RefWorld.h"
#include "rows/RowSet.h"
#include "shell/LoadAll.h"
#include "shell/Loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The rows as the grid's rules make them with one look-up per value: each
// attribute's type from GetPathType and its code from GetCompatibility of its
// whole key. The producer takes shortcuts; these are what they must come to.
void AppendPlainRows(const THTMLReference& ref, TRowSet& rs) {
    // An attribute without a type gets an empty string in its type cell. That differs from the row
    // of a tag without attributes, where the cell is not set at all.
    auto typeName = [](const TType* type) {
        return type != nullptr ? type->Name() : std::string();
    };
    TStringList names;
    // Neither this list nor the one above is cleared between calls, so the loops count on GetTags,
    // GetAttributes and GetStyles to replace what a list held.
    TStringList all;
    for (int k = 0; k < RowKindCount; ++k) {
        const auto kind = static_cast<TTagType>(k);
        ref.GetTags(names, kind);
        names.Sort();
        for (int i = 0; i < names.Count(); ++i) {
            const std::string& name = names[i];
            // A tag with an empty name gives no row, not even for its attributes: the "lost"
            // attribute in the last model must not show up.
            if (name.empty())
                continue;
            // Without the "!" entries before sorting: the order of names equal
            // but for case is the sort's own, and it depends on the whole list.
            ref.GetAttributes(name, kind, all);
            // Made anew for each tag because Add only appends; kept outside the loop it would
            // carry the attributes of the tag before.
            TStringList attributes;
            for (int j = 0; j < all.Count(); ++j)
                if (all[j].substr(0, 1) != "!")
                    attributes.Add(all[j]);
            attributes.Sort();
            for (int j = 0; j < attributes.Count(); ++j) {
                const std::string& attribute = attributes[j];
                // The grid's code is one less than the model's, so 3 in the model becomes 2 in the
                // cell. Kinds other than HTML and CSS are not looked up and get -1, which the grid
                // shows as N/A.
                const int compat = kind == ttHTML || kind == ttCSS
                                       ? ref.GetCompatibility(name + "." + attribute) - 1
                                       : -1;
                std::pair<int, TFieldValue> row[] = {
                    {fldTAGTYPE, k},
                    {fldTAG, name},
                    {fldATTR, attribute},
                    {fldCOMPAT, compat},
                    {fldTYPE, typeName(ref.GetPathType(name, attribute, kind))},
                };
                rs.AppendRecord(row);
            }
            // This counts what is left after the "!" entries are dropped, so a tag holding nothing
            // but "!hidden" still gets its one row, with attribute, type and compatibility unset.
            if (attributes.Count() == 0) {
                std::pair<int, TFieldValue> row[] = {{fldTAGTYPE, k}, {fldTAG, name}};
                rs.AppendRecord(row);
            }
        }
    }
    // Style properties follow the rows of all kinds, so the producer has to append them last as
    // well.
    ref.GetStyles(names);
    names.Sort();
    for (int i = 0; i < names.Count(); ++i) {
        // A style property is looked up under an empty tag with "!" before its name. For "color"
        // the key is ".!color", and a model code of 4 there gives 3 in the cell.
        std::pair<int, TFieldValue> row[] = {
            {fldTAG, Texts::PropertiesTag},
            {fldATTR, names[i]},
            {fldTYPE, typeName(ref.GetPathType({}, "!" + names[i], ttCSS))},
            {fldCOMPAT, ref.GetCompatibility(".!" + names[i]) - 1},
            {fldTAGTYPE, static_cast<int>(ttCSS)},
        };
        rs.AppendRecord(row);
    }
}

// An unset cell is written as "(null)" so that a failure message, and the comparison of sorted
// texts, can tell it from an empty string. A tag without attributes ends in
// "|(null)|(null)|(null)".
std::string RowText(const TRowSet& rs, int row) {
    std::string text;
    for (int f : {fldTAGTYPE, fldTAG, fldATTR, fldTYPE, fldCOMPAT})
        text += (f == fldTAGTYPE ? "" : "|") +
                (rs.Value(row, f).IsNull() ? "(null)" : rs.Value(row, f).AsString());
    return text;
}

// The producer's rows against the plain ones, row by row; the first row that
// differs is reported.
void ExpectPlainRows(const THTMLReference& ref, const std::string& what) {
    TRowSet made;
    TRowSet plain;
    DefineReferenceFields(made);
    DefineReferenceFields(plain);
    AppendReferenceRows(ref, made);
    AppendPlainRows(ref, plain);
    // A different count does not stop the check: the loop below still runs over the rows both sets
    // have, so the first row that went astray is reported too.
    EXPECT_EQ(made.RowCount(), plain.RowCount()) << what;
    for (int r = 0; r < std::min(made.RowCount(), plain.RowCount()); ++r)
        for (int f : {fldTAGTYPE, fldTAG, fldATTR, fldTYPE, fldCOMPAT})
            if (!(made.Value(r, f) == plain.Value(r, f))) {
                ADD_FAILURE() << what << ", row " << r << ": " << RowText(made, r)
                              << " where the plain path has " << RowText(plain, r);
                // One missing row shifts all that follow, so going on would only repeat the same
                // failure.
                return;
            }

    // The rows of each entry and style property made alone are the same rows.
    TRowSet alone;
    DefineReferenceFields(alone);
    TStringList names;
    for (int k = 0; k < RowKindCount; ++k) {
        ref.GetTags(names, static_cast<TTagType>(k));
        // Sorting brings names equal but for case together, and the loop asks once for each such
        // group. For "TD", "Td" and "td" a single call of AppendEntryRows must therefore bring the
        // rows of all three.
        names.Sort();
        for (int i = 0; i < names.Count(); ++i)
            if (i == 0 || !Collation::SameText(names[i - 1], names[i]))
                AppendEntryRows(ref, static_cast<TTagType>(k), names[i], alone);
    }
    // No sorting is needed here, since the comparison below ignores order.
    ref.GetStyles(names);
    for (int i = 0; i < names.Count(); ++i)
        AppendStyleRows(ref, names[i], alone);
    // Sorting the texts compares the sets as collections in which duplicates still count: a row
    // made twice or left out shows up, a different order does not.
    auto texts = [](const TRowSet& rs) {
        std::vector<std::string> all;
        for (int r = 0; r < rs.RowCount(); ++r)
            all.push_back(RowText(rs, r));
        std::sort(all.begin(), all.end());
        return all;
    };
    EXPECT_EQ(texts(alone), texts(plain)) << what;
}

// One entry of a model: the kind, the name and its attributes with the names
// of their types (none for "").
struct TEntry {
    TTagType kind;
    std::string tag;
    std::vector<std::pair<std::string, std::string>> attrs;
};

struct TModelCase {
    const char* what;
    std::vector<TEntry> entries;
    std::vector<std::pair<std::string, std::string>> styles;
};

// Entries and attributes are added to the model in the order written here, so that order is part
// of each case; tidying the third model into name order would empty it of its purpose.
const TModelCase ModelCases[] = {
    {"tags and attributes in name order, styles, every kind with rows",
     {{ttHTML, "TABLE", {{"border", "Text"}, {"frame", "Border"}, {"frame.color", "Text"}}},
      {ttHTML, "TD", {{"align", "Text"}, {"valign", "Text"}}},
      {ttHTML, "P", {{"align", "Text"}, {"style", "Style"}}},
      {ttCSS, "@media", {{"screen", "Text"}}},
      {ttCSS, "H1", {{"color", "Color"}, {"style", "Style"}}},
      {ttSSI, "#echo", {{"var", "Text"}}},
      {ttASP, "@ASP", {{"LANGUAGE", "Text"}}},
      {ttWML, "card", {{"id", "Text"}}},
      {ttXML, "note", {{"to", "Text"}}},
      {ttJS, "Math\\abs", {{"x", "Text"}}},
      {ttASPLang, "Response\\Write", {{"text", "Text"}}},
      {ttPHP, "\\echo", {{"arg", ""}}}},
     {{"color", "Color"}, {"Border", "Border"}, {"margin", ""}}},
    {"names equal but for case",
     {{ttHTML, "TD", {{"align", "Text"}}},
      {ttHTML, "td", {{"valign", "Color"}}},
      {ttHTML, "Td", {}},
      {ttHTML, "table", {{"FRAME", "Border"}, {"Border", "Text"}}},
      {ttHTML, "A", {{"Name", "Text"}, {"name", "Color"}, {"href", "Text"}}},
      {ttXML, "twin", {{"first", ""}}},
      {ttXML, "TWIN", {{"second", ""}}},
      {ttXML, "twins", {{"own", "Text"}}},
      {ttCSS, "h2", {{"Color", "Color"}, {"color", "Text"}}},
      {ttCSS, "H2", {{"font", "Text"}}}},
     {{"color", "Color"}}},
    {"attributes out of name order",
     {{ttHTML, "mixed", {{"zeta", "Color"}, {"Alpha", "Text"}, {"alpha", "Color"}, {"beta", ""}}},
      {ttHTML, "TABLE", {{"frame.color", "Text"}, {"frame", "Border"}, {"border", "Text"}}},
      {ttHTML, "P", {{"style", "Style"}, {"align", "Text"}}},
      {ttXML, "mixed", {{"b", "Text"}, {"a", "Color"}, {"B", "Color"}}},
      {ttJS, "f", {{"y", "Text"}, {"x", ""}}}},
     {{"Border", "Border"}, {"color", "Color"}}},
    {"a tag that is a prefix of another",
     {{ttHTML, "TABLE", {{"frame", "Border"}, {"border", "Text"}}},
      {ttHTML, "TABLEX", {{"frame", "Text"}}},
      {ttHTML, "tablex", {{"border", "Text"}}},
      {ttHTML, "TABLEXY", {{"border", "Color"}}},
      {ttHTML, "TAB", {{"frame", "Text"}}}},
     {}},
    {"tags without keys, attributes or names",
     {{ttHTML, "BR", {}},
      {ttHTML, "HR", {{"!hidden", "Text"}}},
      {ttHTML, "", {{"lost", "Text"}}},
      {ttHTML, "A.B", {{"c", "Text"}}},
      {ttHTML, " ", {{" ", "Text"}}},
      {ttHTML, "TABLE", {{"", "Text"}, {"nosuch", ""}, {"frame", "Border"}}},
      {ttCSS, "@page", {}},
      {ttXML, "empty", {{"!hidden", ""}}},
      {ttWML, "wml", {}}},
     {}},
};

// Compatibility entries each model is tried with: none, a tag's own, general
// ones, keys differing in case from the names, a plain tag key, a style's.
const std::vector<std::pair<std::string, std::uint8_t>> CompatLists[] = {
    {},
    {{"TABLE.frame", 3}},
    {{".border", 5}},
    {{".border", 5}, {"TABLE.frame", 3}, {"tablex.FRAME", 4}},
    {{"TABLE", 2},
     {"td.ALIGN", 2},
     {".frame.color", 7},
     {".!color", 4},
     {"H1.color", 6},
     {".c", 3}},
    {{"A.B.c", 3}, {"A.c", 2}, {" . ", 5}, {"TABLE.", 4}, {".", 6}, {"mixed.alpha", 3}},
};

using ReferenceRows = ModelFixture;

TEST_F(ReferenceRows, SameAsThePlainPath) {
    // An empty type name stands for an attribute without a type and becomes a null pointer.
    auto typeNamed = [&](const std::string& name) -> TType* {
        return name.empty() ? nullptr : FindType(types, name);
    };
    for (const TModelCase& c : ModelCases) {
        for (const auto& list : CompatLists) {
            // Built afresh for each list, so that compatibility keys of one round do not leak into
            // the next.
            THTMLReference model(&types);
            for (const TEntry& e : c.entries) {
                auto attrs = std::make_unique<TTagList>();
                for (const auto& [name, type] : e.attrs)
                    attrs->Add(name, typeNamed(type));
                model.Tags(e.kind).Add(e.tag, std::move(attrs));
            }
            for (const auto& [name, type] : c.styles)
                model.Styles.Add(name, typeNamed(type));
            for (const auto& [key, code] : list)
                model.Compatibility.Add(key, code);
            // The keys go into the failure message, since the model's description alone would not
            // tell the rounds apart. The code passes through to_string because a uint8_t appended
            // to a string would be taken as a character.
            std::string keys;
            for (const auto& [key, code] : list)
                keys += " \"" + key + "\"=" + std::to_string(code);
            ExpectPlainRows(model, std::string(c.what) + ", keys:" + keys);
        }
    }

    // Every sample reference as the program loads it.
    TRefWorld samples;
    // The sample files must be in the directory before the load below reads them.
    TRefWorld::InstallSamples(samples.dir);
    TScriptedFileDialogs dialogs;
    TLoadContext load{samples.messages, dialogs};
    // Stops the test if loading fails, as comparing rows of references that were not loaded would
    // prove nothing.
    ASSERT_TRUE(LoadAllReferences(samples.globals, samples.settings, load));
    ExpectPlainRows(samples.Ref(), "the samples");
}

}  // namespace

// After a rebuild the user is where the row was: on it, else on its entry,
// else on the row now in its place (of its own kind where there is one).
TEST(RowAfterRebuild, TheRowItsEntryOrItsPlace) {
    TRowSet rows;
    DefineReferenceFields(rows);
    rows.SetOnCalcFields(CalcReferenceFields);
    // Rows as the rebuild appends them: by kind, then entry, then attribute.
    const std::tuple<TTagType, const char*, const char*> content[] = {
        {ttHTML, "A", "href"},   {ttHTML, "A", "name"}, {ttHTML, "BR", ""},
        {ttSSI, "#echo", "var"}, {ttXML, "note", "to"},
    };
    for (const auto& [kind, tag, attr] : content) {
        std::vector<std::pair<int, TFieldValue>> row = {{fldTAGTYPE, static_cast<int>(kind)},
                                                        {fldTAG, tag}};
        // An empty attribute leaves the field unset, as in the rows made from a model for a tag
        // without attributes.
        if (*attr)
            row.emplace_back(fldATTR, attr);
        rows.AppendRecord(row);
    }
    auto place = [](int kind, const char* tag, const char* attr, int index) {
        return TRowPlace{kind, tag, attr, index};
    };
    // The row is the expected index in the table above. For "A" with "rel" at index 3, the entry
    // wins over the index and gives 0, its first row. For "#include" at index 4, that row is XML,
    // so the nearest SSI row before it, 3, is taken.
    struct TCase {
        const char* what;
        TRowPlace place;
        int row;
    } cases[] = {
        {"the same row", place(ttHTML, "A", "name", 0), 1},
        {"a tag without attributes", place(ttHTML, "BR", "", 4), 2},
        {"the attribute gone: its entry", place(ttHTML, "A", "rel", 3), 0},
        {"the entry gone: the row in its place", place(ttHTML, "B", "x", 2), 2},
        {"another kind there: the one before", place(ttSSI, "#include", "file", 4), 3},
        {"past the end: the last", place(ttXML, "zz", "", 9), 4},
        {"another kind's entry of that name is not it", place(ttXML, "A", "href", 4), 4},
        {"nothing was current: the first HTML row", TRowPlace{}, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(RowAfterRebuild(rows, c.place), c.row) << c.what;
    EXPECT_EQ(PlaceOfRow(rows, 1).Attr, "name");
    EXPECT_EQ(PlaceOfRow(rows, 3).Kind, ttSSI);
    // With no current row the place carries index -1.
    EXPECT_EQ(PlaceOfRow(rows, -1).Index, -1);
    rows.Clear();
    // An empty set has no row to go to, so even a place that used to exist gives -1.
    EXPECT_EQ(RowAfterRebuild(rows, place(ttHTML, "A", "href", 0)), -1);
}

// What Copy puts on the clipboard: the cells as the grid shows them, in the
// order asked, quoted only where a spreadsheet would misread them.
TEST(RowsAsTabText, CellsAsTheGridShowsThem) {
    TRowSet rows;
    DefineReferenceFields(rows);
    rows.SetOnCalcFields(CalcReferenceFields);
    auto add = [&](TTagType kind, const char* tag, const char* attr, const char* type,
                   std::optional<int> compat) {
        std::vector<std::pair<int, TFieldValue>> row = {
            {fldTAGTYPE, static_cast<int>(kind)}, {fldTAG, tag}, {fldATTR, attr}, {fldTYPE, type}};
        // Without a code the cell stays unset and is copied as empty text, whereas a code of -1 is
        // copied as N/A.
        if (compat)
            row.emplace_back(fldCOMPAT, *compat);
        rows.AppendRecord(row);
    };
    add(ttHTML, "A", "href", "URL", 4);            // 0
    add(ttHTML, "BR", "", "", std::nullopt);       // 1: a tag without attributes
    add(ttXML, "note", "say \"hi\"", "a\tb", -1);  // 2: cells to quote
    // The rows come in the order asked, 2, 0, 1, each ending in a newline. A cell holding a quote
    // or a tab is wrapped in quotes, with inner quotes doubled; the others stay bare.
    EXPECT_EQ(RowsAsTabText(rows, {2, 0, 1}), "XML\tnote\t\"say \"\"hi\"\"\"\t\"a\tb\"\tN/A\n"
                                              "HTML\tA\thref\tURL\tObsolete\n"
                                              "HTML\tBR\t\t\t\n");
    // Asking for no rows gives an empty text, without even a newline.
    EXPECT_EQ(RowsAsTabText(rows, {}), "");
}
