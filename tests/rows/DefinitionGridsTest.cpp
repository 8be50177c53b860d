#include "rows/DefinitionGrids.h"

#include "platform/Errors.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A row of a table as the tests write it: two texts (null when absent) and,
// for parameters, the mark.
struct TRowText {
    std::optional<std::string> first;
    std::optional<std::string> second;
    bool mark = false;
    bool operator==(const TRowText&) const = default;
};

std::vector<TRowText> RowsOf(const TDefinitionTable& table) {
    std::vector<TRowText> rows;
    const TRowSet& rs = table.Rows();
    auto text = [](const TFieldValue& v) -> std::optional<std::string> {
        if (v.IsNull())
            return std::nullopt;
        return std::string(v.Text());
    };
    for (int row = 0; row < rs.RowCount(); ++row) {
        TRowText r{text(rs.Value(row, table.FirstField())),
                   text(rs.Value(row, table.SecondField()))};
        if (rs.FieldCount() > 2)
            r.mark = rs.Value(row, TParamTable::fldDEFEDITOR).AsBoolean();
        rows.push_back(r);
    }
    return rows;
}

// Types a new row at the end: each text is set only when given.
void TypeRow(TDefinitionTable& table, const std::optional<std::string>& first,
             const std::optional<std::string>& second) {
    TRowSet& rs = table.Rows();
    rs.Append();
    if (first)
        rs.SetValue(table.FirstField(), *first);
    if (second)
        rs.SetValue(table.SecondField(), *second);
}

// Stores the row being entered; false when the table refused it with EAbort.
bool Store(TDefinitionTable& table) {
    try {
        table.Rows().Post();
        return true;
    } catch (const EAbort&) {
        return false;
    }
}

}  // namespace

// ---- Filter table --------------------------------------------------------------

TEST(FilterTable, StoresARowOnlyWithADescriptionAndAFilter) {
    struct TCase {
        std::optional<std::string> descr, filter;
        bool stored;
        int complete;
    } cases[] = {
        {"Images", "*.png;*.gif", true, 1},
        {std::nullopt, "*.png", false, 0},
        {"Images", std::nullopt, false, 0},
        {std::nullopt, std::nullopt, false, 0},
        // Blanks are text: stored, but no complete row for the forward button.
        {" ", "*.png", true, 0},
        {"Images", "  ", true, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.descr.value_or("(none)") + " / " + c.filter.value_or("(none)"));
        TFilterTable table;
        TypeRow(table, c.descr, c.filter);
        EXPECT_EQ(Store(table), c.stored);
        // A refused row stays open with what was typed.
        EXPECT_EQ(table.Rows().State(), c.stored ? TRowSetState::Browse : TRowSetState::Insert);
        EXPECT_EQ(RowsOf(table), (std::vector<TRowText>{{c.descr, c.filter}}));
        EXPECT_EQ(table.CompleteRowCount(), c.complete);
    }
}

TEST(FilterTable, RefusesToEmptyACell) {
    TFilterTable table;
    table.Fill({{"Images", "*.png"}});
    for (int field : {TFilterTable::fldDESCR, TFilterTable::fldFILTER}) {
        EXPECT_FALSE(table.SetCell(field, TFieldValue()));
        EXPECT_FALSE(table.SetCell(field, ""));
        // Nothing changed and no edit began.
        EXPECT_EQ(table.Rows().State(), TRowSetState::Browse);
    }
    EXPECT_TRUE(table.SetCell(TFilterTable::fldFILTER, " "));
    EXPECT_EQ(RowsOf(table), (std::vector<TRowText>{{"Images", " "}}));
    EXPECT_EQ(table.Rows().State(), TRowSetState::Edit);
}

TEST(FilterTable, HandsOverEveryStoredRowInTheOrderEntered) {
    TFilterTable table;
    TypeRow(table, "Text", "*.txt");
    ASSERT_TRUE(Store(table));
    TypeRow(table, "All", " ");  // stored but not complete: still handed over
    ASSERT_TRUE(Store(table));
    TypeRow(table, "Images", "*.png");
    ASSERT_TRUE(Store(table));
    TypeRow(table, "Pending", std::nullopt);  // not stored
    EXPECT_EQ(table.StoredPairs(),
              (TDefinitionPairs{{"Text", "*.txt"}, {"All", " "}, {"Images", "*.png"}}));
    EXPECT_EQ(table.CompleteRowCount(), 2);
    // A stored row being changed is handed over as it now reads.
    table.Rows().Cancel();
    table.Rows().First();
    ASSERT_TRUE(table.SetCell(TFilterTable::fldDESCR, "Plain text"));
    EXPECT_EQ(table.StoredPairs().front(), (TDefinitionPair{"Plain text", "*.txt"}));
}

TEST(FilterTable, FillStoresRowsTheRulesWouldRefuse) {
    TFilterTable table;
    table.Fill({{"Old", "*.old"}});
    TypeRow(table, "Pending", std::nullopt);
    // A filter text from the types file may end in a description alone.
    table.Fill(SplitFilterText("Images|*.png|Odd"));
    EXPECT_EQ(RowsOf(table), (std::vector<TRowText>{{"Images", "*.png"}, {"Odd", std::nullopt}}));
    EXPECT_EQ(table.Rows().State(), TRowSetState::Browse);
    EXPECT_EQ(table.Rows().CurrentIndex(), 0);
    EXPECT_EQ(table.StoredPairs(), (TDefinitionPairs{{"Images", "*.png"}, {"Odd", ""}}));
}

TEST(FilterText, SplitsAndJoinsAtTheBars) {
    struct TCase {
        std::string text;
        TDefinitionPairs pairs;
        std::string joined;  // what the hand-over makes of the rows again
    } cases[] = {
        {"", {}, ""},
        {"Images|*.png", {{"Images", "*.png"}}, "Images|*.png"},
        {"Images|*.png|Text|*.txt",
         {{"Images", "*.png"}, {"Text", "*.txt"}},
         "Images|*.png|Text|*.txt"},
        {"Images|*.png|Odd", {{"Images", "*.png"}, {"Odd", ""}}, "Images|*.png|Odd|"},
        {"|", {{"", ""}}, "|"},
        {"A||B|*.b", {{"A", ""}, {"B", "*.b"}}, "A||B|*.b"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitFilterText(c.text), c.pairs);
        EXPECT_EQ(JoinFilterText(c.pairs), c.joined);
    }
}

// ---- Parameter table -------------------------------------------------------------

namespace {

// A parameter table over scripted messages, with stored rows.
struct TParams {
    TScriptedMessages messages;
    TParamTable table{messages};
    explicit TParams(const TDefinitionPairs& rows = {}, const std::string& defaultType = {}) {
        table.Fill(rows, defaultType);
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const TShownMessage& m : messages.Shown()) {
            EXPECT_EQ(m.caption, "Error");
            EXPECT_EQ(m.icon, TMsgIcon::Error);
            EXPECT_EQ(m.buttons, TMsgButtons::OK);
            shown.push_back(m.text);
        }
        return shown;
    }
};

}  // namespace

TEST(ParamTable, StoresANewRowByItsRules) {
    const std::vector<std::string> duplicate{"Duplicate name."};
    struct TCase {
        std::optional<std::string> name, type;
        bool stored;
        std::vector<std::string> shown;
    } cases[] = {
        {"Height", "Length", true, {}},
        {std::nullopt, "Length", false, {}},
        {"Height", std::nullopt, false, {}},
        {"Size", "Length", false, duplicate},
        {"size", "Length", false, duplicate},
        {"SIZE", std::nullopt, false, {}},  // incomplete before it is a duplicate
        // Case folds beyond ASCII (windows-1252 letters).
        {"\xC9tat", "Length", false, duplicate},
        // A blank name is a name: stored, not complete.
        {" ", "Length", true, {}},
        // Names are compared as typed: blanks make another name.
        {"Size ", "Length", true, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name.value_or("(none)") + " / " + c.type.value_or("(none)"));
        TParams p(TDefinitionPairs{{"Size", "Length"}, {"\xE9tat", "Text"}});
        for (std::size_t i = 0; i < c.shown.size(); ++i)
            p.messages.Answer(TMsgAnswer::OK);
        TypeRow(p.table, c.name, c.type);
        EXPECT_EQ(Store(p.table), c.stored);
        EXPECT_EQ(p.Shown(), c.shown);
        EXPECT_EQ(p.table.Rows().State(), c.stored ? TRowSetState::Browse : TRowSetState::Insert);
        // The row keeps its text either way, and starts unmarked.
        EXPECT_EQ(RowsOf(p.table).back(), (TRowText{c.name, c.type, false}));
    }
}

TEST(ParamTable, ChangingAStoredRowSkipsTheRowItself) {
    TParams p(TDefinitionPairs{{"Size", "Length"}, {"Width", "Length"}});
    TRowSet& rs = p.table.Rows();
    rs.MoveTo(0);
    rs.SetValue(TParamTable::fldPARAM, "SIZE");
    EXPECT_TRUE(Store(p.table));
    rs.SetValue(TParamTable::fldPARAM, "width");
    p.messages.Answer(TMsgAnswer::OK);
    EXPECT_FALSE(Store(p.table));
    EXPECT_EQ(p.Shown(), std::vector<std::string>{"Duplicate name."});
    EXPECT_EQ(rs.State(), TRowSetState::Edit);
    EXPECT_EQ(rs.AsString("PARAM"), "width");
}

TEST(ParamTable, AnyOtherFailureWhileStoringIsASilentRefusal) {
    // A message box that fails in turn must not escape as its own error.
    class TFailingMessages : public IMessages {
    public:
        TMsgAnswer Show(const std::string&, const std::string&, TMsgIcon, TMsgButtons) override {
            throw std::runtime_error("no screen");
        }
    } failing;
    TParamTable table(failing);
    table.Fill({{"Size", "Length"}});
    TypeRow(table, "size", "Length");
    EXPECT_THROW(table.Rows().Post(), EAbort);
    EXPECT_EQ(table.Rows().State(), TRowSetState::Insert);
}

TEST(ParamTable, HandsOverCompleteRowsTrimmed) {
    TParams p(TDefinitionPairs{
        {" Size ", " Length"}, {" ", "Text"}, {"Color", ""}, {"Width", "Length "}});
    TypeRow(p.table, "Pending", "Text");  // complete though not stored: counted and handed over
    EXPECT_EQ(p.table.CompletePairs(),
              (TDefinitionPairs{{"Size", "Length"}, {"Width", "Length"}, {"Pending", "Text"}}));
    EXPECT_EQ(p.table.CompleteRowCount(), 3);
    EXPECT_EQ(JoinMemberTexts(p.table.CompletePairs()),
              (std::vector<std::string>{"Size=Length", "Width=Length", "Pending=Text"}));
}

TEST(ParamTable, FillMarksTheFirstRowOfTheDefaultTypeExactly) {
    const TDefinitionPairs rows{{"a", "Color"}, {"b", "Length"}, {"c", "Length"}};
    struct TCase {
        std::string defaultType;
        std::vector<bool> marks;
        std::string handedOver;
    } cases[] = {
        {"", {false, false, false}, ""},
        {"Length", {false, true, false}, "Length"},
        {"length", {false, false, false}, ""},
        {"Missing", {false, false, false}, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.defaultType);
        TParams p(rows, c.defaultType);
        std::vector<bool> marks;
        for (const TRowText& r : RowsOf(p.table))
            marks.push_back(r.mark);
        EXPECT_EQ(marks, c.marks);
        EXPECT_EQ(p.table.DefaultEditorType(), c.handedOver);
        EXPECT_EQ(p.table.Rows().CurrentIndex(), 0);
    }
    // Names a types file holds twice are loaded as they are.
    TParams twice(TDefinitionPairs{{"a", "Color"}, {"A", "Color"}});
    EXPECT_EQ(twice.table.Rows().RowCount(), 2);
}

TEST(ParamTable, OneMarkAtMost) {
    TParams p(TDefinitionPairs{{"a", "Color"}, {"b", "Length"}, {"c", "Text"}});
    TParamTable& t = p.table;
    TRowSet& rs = t.Rows();
    auto marks = [&] {
        std::string m;
        for (const TRowText& r : RowsOf(t))
            m += r.mark ? 'x' : '.';
        return m;
    };

    t.SetMark(0, true);
    EXPECT_EQ(marks(), "x..");
    // Checking another row clears the first; the checked row is current and
    // open for editing.
    t.SetMark(2, true);
    EXPECT_EQ(marks(), "..x");
    EXPECT_EQ(rs.CurrentIndex(), 2);
    EXPECT_EQ(rs.State(), TRowSetState::Edit);
    EXPECT_EQ(t.DefaultEditorType(), "Text");
    // Unchecking touches that row only.
    t.SetMark(2, false);
    EXPECT_EQ(marks(), "...");
    EXPECT_EQ(t.DefaultEditorType(), "");
    ASSERT_TRUE(Store(t));

    // A stored row with another row's mark from a loaded type.
    TParams loaded(TDefinitionPairs{{"a", "Color"}, {"b", "Length"}}, "Color");
    loaded.table.SetMark(1, true);
    EXPECT_EQ(RowsOf(loaded.table),
              (std::vector<TRowText>{{"a", "Color", false}, {"b", "Length", true}}));
}

TEST(ParamTable, AMarkOnARowThatCannotBeStoredChangesNoMark) {
    struct TCase {
        std::optional<std::string> name, type;
        std::vector<std::string> shown;
    } cases[] = {
        {"d", std::nullopt, {}},
        {"A", "Text", {"Duplicate name."}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name.value_or("(none)"));
        TParams p(TDefinitionPairs{{"a", "Color"}, {"b", "Length"}}, "Color");
        for (std::size_t i = 0; i < c.shown.size(); ++i)
            p.messages.Answer(TMsgAnswer::OK);
        TypeRow(p.table, c.name, c.type);
        EXPECT_THROW(p.table.SetMark(2, true), EAbort);
        EXPECT_EQ(p.Shown(), c.shown);
        EXPECT_EQ(RowsOf(p.table),
                  (std::vector<TRowText>{
                      {"a", "Color", true}, {"b", "Length", false}, {c.name, c.type, false}}));
        EXPECT_EQ(p.table.Rows().State(), TRowSetState::Insert);
    }
    // Leaving a row being entered for another row's mark stores it first.
    TParams p(TDefinitionPairs{{"a", "Color"}});
    TypeRow(p.table, "b", std::nullopt);
    EXPECT_THROW(p.table.SetMark(0, true), EAbort);
    EXPECT_EQ(RowsOf(p.table),
              (std::vector<TRowText>{{"a", "Color", false}, {"b", std::nullopt, false}}));
}

// ---- The keyboard's decisions ------------------------------------------------------------

TEST(DefinitionTable, KeyboardDecisions) {
    enum class TStart { Empty, NewRowOnly, Stored, StoredAndNewRow };
    struct TCase {
        TStart start;
        bool wantsFirstRow;
        bool deleteAllowed, ctrlDeleteAllowed;
        bool downAppendsMidway;  // the focus is not on the last row shown
    } cases[] = {
        {TStart::Empty, true, false, false, true},
        {TStart::NewRowOnly, false, false, true, true},
        {TStart::Stored, false, true, true, false},
        {TStart::StoredAndNewRow, false, true, true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.start));
        TFilterTable table;
        if (c.start == TStart::Stored || c.start == TStart::StoredAndNewRow)
            table.Fill({{"Images", "*.png"}, {"Text", "*.txt"}});
        if (c.start == TStart::NewRowOnly || c.start == TStart::StoredAndNewRow)
            table.Rows().Append();
        EXPECT_EQ(table.WantsFirstRow(), c.wantsFirstRow);
        EXPECT_EQ(table.DeleteAllowed(false), c.deleteAllowed);
        EXPECT_EQ(table.DeleteAllowed(true), c.ctrlDeleteAllowed);
        EXPECT_EQ(table.DownAppends(false), c.downAppendsMidway);
        EXPECT_TRUE(table.DownAppends(true));
    }
}
