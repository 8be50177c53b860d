/*
 * Checks a row set through its states, its row events, its observers and its storage, by acting on
 * small grids and comparing text. Most checks start from rows a, b, c with b current. Event
 * handlers write what they see to a shared log, so one string shows both the order of events and
 * the row each one saw. Table cases usually give an action, the expected log, the state, the names
 * in row order and the current row. Later tests let handlers and observers interfere in
 * mid-operation. A log is emptied after setup, since an expected string covers only the action
 * under test.
 */
#include "rows/RowSet.h"

#include "platform/Collation.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// The state a case begins in; TRows::Start reaches it from b in browse state.
enum class TStart { Browse, Edit, Insert };

// Three stored rows a, b, c with b current; every row event writes
// "event(NAME of the current row)" to the log, and the event named in
// `refuse` throws EAbort after logging.
class TRows {
public:
    // The order of the AddField calls fixes the indexes the tests use: 0 is NAME, 1 is NUM, 2 is
    // UPPER. NUM is left unset in all three rows, which later tests rely on as a null integer.
    TRows() {
        rs.AddField({.Name = "NAME", .Size = 16, .Required = true, .Title = "Name"});
        rs.AddField({.Name = "NUM", .Kind = TFieldKind::Integer});
        rs.AddField({.Name = "UPPER", .Size = 16, .Calculated = true});
        rs.SetOnCalcFields([this](TCalcRow& row) {
            // Counted so that tests can tell a cached value from one calculated again.
            ++calcCalls;
            row.SetValue("UPPER", Collation::UpperCase(row.AsString("NAME")));
        });
        for (const char* name : {"a", "b", "c"})
            AddRow(name);
        // Filling leaves c current, so b is chosen by hand. This comes before Attach, so neither
        // the fill nor this move reaches the log.
        rs.MoveTo(1);
        // The handlers capture this, so the object must stay where it was built.
        Attach();
    }

    // Goes through the full steps, so once the handlers are attached each call also logs its
    // events and moves the current row to the new one.
    void AddRow(const std::string& name) {
        rs.Append();
        rs.SetValue("NAME", name);
        rs.Post();
    }

    // The outer lambda makes one handler for each event name. It keeps only the pointer to the
    // name, which is enough because string literals live as long as the program.
    void Attach() {
        auto logger = [this](const char* name) {
            return [this, name](TRowSet& s) {
                // Logged before the throw, so a refused event still shows as the last entry of the
                // log.
                log += std::string(log.empty() ? "" : " ") + name + "(" + Label(s) + ")";
                // Compares the text, not the pointers. An empty refuse matches no event, which is
                // the normal case.
                if (refuse == name)
                    throw EAbort();
            };
        };
        rs.OnNewRecord = logger("new-row");
        rs.AfterInsert = logger("after-insert");
        rs.BeforeEdit = logger("before-edit");
        rs.BeforePost = logger("before-post");
        rs.AfterPost = logger("after-post");
        rs.AfterCancel = logger("after-cancel");
        rs.BeforeDelete = logger("before-delete");
        rs.BeforeScroll = logger("before-scroll");
    }

    // From b current: edit b to "B", or insert "n" before b.
    void Start(TStart start) {
        // SetValue starts the edit by itself and raises before-edit. The row stays unposted, so
        // names show "a,B,c" while "a,b,c" is still what is stored.
        if (start == TStart::Edit)
            rs.SetValue("NAME", "B");
        else if (start == TStart::Insert) {
            // The new row takes index 1 and pushes b to 2, giving "a,n,b,c" with n current and not
            // yet posted.
            rs.Insert();
            rs.SetValue("NAME", "n");
        }
        // Drops the events of the setup. For an insert these would be before-scroll, new-row and
        // after-insert.
        log.clear();
    }

    // Tells two empty cases apart: "none" when there is no current row, "-" when there is one
    // whose NAME has no value, as in a row just appended.
    static std::string Label(const TRowSet& s) {
        if (s.CurrentIndex() < 0)
            return "none";
        return s.IsNull("NAME") ? "-" : s.AsString("NAME");
    }

    // Reads by row index instead of moving, so it raises no before-scroll and leaves the state
    // alone. An unposted row or edit is included: after Insert from b the result is "a,-,b,c".
    std::string Names() const {
        std::string names;
        for (int row = 0; row < rs.RowCount(); ++row) {
            const TFieldValue& v = rs.Value(row, 0);
            names += (row ? "," : "") + (v.IsNull() ? std::string("-") : v.AsString());
        }
        return names;
    }

    TRowSet rs;
    std::string log;
    std::string refuse;
    int calcCalls = 0;
};

// Gives each TEST_F a fresh set of rows and direct use of rs, log and refuse. The table tests use
// plain TEST and build a TRows for each case instead.
class RowSetTest : public ::testing::Test, protected TRows {};

// Returns a fixed text when nothing was thrown, so a missing error fails the comparison with a
// readable message. An exception that is not an EError passes through.
std::string ErrorOf(const std::function<void()>& act) {
    try {
        act();
    } catch (const EError& e) {
        return e.what();
    }
    return "no error";
}

using TAction = std::function<void(TRowSet&)>;

// Turns a state into a word so that a failed comparison prints something readable.
const char* StateName(TRowSetState s) {
    return s == TRowSetState::Browse ? "browse" : s == TRowSetState::Edit ? "edit" : "insert";
}

// The log shows which row is current at each event. Appending while n is being inserted logs
// before-post, after-post and before-scroll with n, then new-row with "-", because by then the
// blank row is current and n is stored.
TEST(RowSet, StatesAndEventOrder) {
    struct Case {
        const char* name;
        TStart start;
        TAction act;
        // An empty string demands that no row event was raised at all, as for setting an equal
        // value or moving to the current row.
        const char* events;
        TRowSetState state;
        // The rows as they read right after the action, with unposted changes in them.
        const char* names;
        const char* current;
    } cases[] = {
        {"append", TStart::Browse, [](TRowSet& s) { s.Append(); },
         "before-scroll(b) new-row(-) after-insert(-)", TRowSetState::Insert, "a,b,c,-", "-"},
        {"insert goes before the current row", TStart::Browse, [](TRowSet& s) { s.Insert(); },
         "before-scroll(b) new-row(-) after-insert(-)", TRowSetState::Insert, "a,-,b,c", "-"},
        {"append while editing posts first", TStart::Edit, [](TRowSet& s) { s.Append(); },
         "before-post(B) after-post(B) before-scroll(B) new-row(-) after-insert(-)",
         TRowSetState::Insert, "a,B,c,-", "-"},
        {"append while inserting posts first", TStart::Insert, [](TRowSet& s) { s.Append(); },
         "before-post(n) after-post(n) before-scroll(n) new-row(-) after-insert(-)",
         TRowSetState::Insert, "a,n,b,c,-", "-"},
        {"edit", TStart::Browse, [](TRowSet& s) { s.Edit(); }, "before-edit(b)", TRowSetState::Edit,
         "a,b,c", "b"},
        {"set value sees before-edit with the stored value", TStart::Browse,
         [](TRowSet& s) { s.SetValue("NAME", "x"); }, "before-edit(b)", TRowSetState::Edit, "a,x,c",
         "x"},
        {"set an equal value", TStart::Browse, [](TRowSet& s) { s.SetValue("NAME", "b"); }, "",
         TRowSetState::Browse, "a,b,c", "b"},
        {"edit while editing", TStart::Edit, [](TRowSet& s) { s.Edit(); }, "", TRowSetState::Edit,
         "a,B,c", "B"},
        {"post an edit", TStart::Edit, [](TRowSet& s) { s.Post(); }, "before-post(B) after-post(B)",
         TRowSetState::Browse, "a,B,c", "B"},
        {"post an insert", TStart::Insert, [](TRowSet& s) { s.Post(); },
         "before-post(n) after-post(n)", TRowSetState::Browse, "a,n,b,c", "n"},
        {"post in browse", TStart::Browse, [](TRowSet& s) { s.Post(); }, "", TRowSetState::Browse,
         "a,b,c", "b"},
        {"cancel an edit", TStart::Edit, [](TRowSet& s) { s.Cancel(); }, "after-cancel(b)",
         TRowSetState::Browse, "a,b,c", "b"},
        {"cancel an insert", TStart::Insert, [](TRowSet& s) { s.Cancel(); }, "after-cancel(b)",
         TRowSetState::Browse, "a,b,c", "b"},
        {"cancel in browse", TStart::Browse, [](TRowSet& s) { s.Cancel(); }, "",
         TRowSetState::Browse, "a,b,c", "b"},
        {"delete", TStart::Browse, [](TRowSet& s) { s.Delete(); }, "before-delete(b)",
         TRowSetState::Browse, "a,c", "c"},
        {"delete while editing", TStart::Edit, [](TRowSet& s) { s.Delete(); }, "before-delete(B)",
         TRowSetState::Browse, "a,c", "c"},
        {"delete a new row cancels it", TStart::Insert, [](TRowSet& s) { s.Delete(); },
         "after-cancel(b)", TRowSetState::Browse, "a,b,c", "b"},
        {"next", TStart::Browse, [](TRowSet& s) { s.Next(); }, "before-scroll(b)",
         TRowSetState::Browse, "a,b,c", "c"},
        {"next while editing posts first", TStart::Edit, [](TRowSet& s) { s.Next(); },
         "before-post(B) after-post(B) before-scroll(B)", TRowSetState::Browse, "a,B,c", "c"},
        {"prior while inserting posts first", TStart::Insert, [](TRowSet& s) { s.Prior(); },
         "before-post(n) after-post(n) before-scroll(n)", TRowSetState::Browse, "a,n,b,c", "a"},
        {"move to the current row", TStart::Edit, [](TRowSet& s) { s.MoveTo(1); }, "",
         TRowSetState::Edit, "a,B,c", "B"},
        {"locate finds nothing", TStart::Edit, [](TRowSet& s) { s.Locate("NAME", "zz"); }, "",
         TRowSetState::Edit, "a,B,c", "B"},
        {"next on the last row", TStart::Browse,
         [](TRowSet& s) {
             // Last raises the single before-scroll(b) of this case. Next then has nowhere to go
             // and raises nothing, so the log holds one event and not two.
             s.Last();
             s.Next();
         },
         "before-scroll(b)", TRowSetState::Browse, "a,b,c", "c"},
        {"clear raises no row event", TStart::Edit, [](TRowSet& s) { s.Clear(); }, "",
         TRowSetState::Browse, "", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so no case depends on the one before it.
        TRows t;
        t.Start(c.start);
        c.act(t.rs);
        EXPECT_EQ(t.log, c.events);
        EXPECT_STREQ(StateName(t.rs.State()), StateName(c.state));
        EXPECT_EQ(t.Names(), c.names);
        EXPECT_EQ(TRows::Label(t.rs), c.current);
    }
}

// An event that comes before a change can stop it by throwing. The exception reaches the caller,
// and a row being edited or inserted keeps its unposted values, so the user can go on from there.
TEST(RowSet, RefusalLeavesTheRowSetAsItWas) {
    // After the refusal, Cancel shows what was stored: the rows as they were
    // unless a post went through before the refusing event.
    struct Case {
        const char* refuse;
        TStart start;
        TAction act;
        const char* events;
        TRowSetState state;  // the row set afterwards
        const char* names;
        const char* current;
        // Differs from the default only where a post succeeded before the refusal: Prior from an
        // edited b stores B, then fails to move, so Cancel can no longer bring b back.
        const char* stored = "a,b,c";
    } cases[] = {
        {"before-post", TStart::Edit, [](TRowSet& s) { s.Post(); }, "before-post(B)",
         TRowSetState::Edit, "a,B,c", "B"},
        {"before-post", TStart::Insert, [](TRowSet& s) { s.Post(); }, "before-post(n)",
         TRowSetState::Insert, "a,n,b,c", "n"},
        {"before-post", TStart::Edit, [](TRowSet& s) { s.Next(); }, "before-post(B)",
         TRowSetState::Edit, "a,B,c", "B"},
        {"before-post", TStart::Insert, [](TRowSet& s) { s.Append(); }, "before-post(n)",
         TRowSetState::Insert, "a,n,b,c", "n"},
        {"before-edit", TStart::Browse, [](TRowSet& s) { s.Edit(); }, "before-edit(b)",
         TRowSetState::Browse, "a,b,c", "b"},
        {"before-edit", TStart::Browse, [](TRowSet& s) { s.SetValue("NAME", "x"); },
         "before-edit(b)", TRowSetState::Browse, "a,b,c", "b"},
        {"before-delete", TStart::Browse, [](TRowSet& s) { s.Delete(); }, "before-delete(b)",
         TRowSetState::Browse, "a,b,c", "b"},
        {"before-delete", TStart::Edit, [](TRowSet& s) { s.Delete(); }, "before-delete(B)",
         TRowSetState::Edit, "a,B,c", "B"},
        {"before-scroll", TStart::Browse, [](TRowSet& s) { s.Next(); }, "before-scroll(b)",
         TRowSetState::Browse, "a,b,c", "b"},
        {"before-scroll", TStart::Browse, [](TRowSet& s) { s.Insert(); }, "before-scroll(b)",
         TRowSetState::Browse, "a,b,c", "b"},
        {"before-scroll", TStart::Browse, [](TRowSet& s) { s.LocateKey(s.KeyAt(0)); },
         "before-scroll(b)", TRowSetState::Browse, "a,b,c", "b"},
        // The post of a move stands when only the move is refused, as in any grid.
        {"before-scroll", TStart::Edit, [](TRowSet& s) { s.Prior(); },
         "before-post(B) after-post(B) before-scroll(B)", TRowSetState::Browse, "a,B,c", "B",
         "a,B,c"},
        {"new-row", TStart::Browse, [](TRowSet& s) { s.Append(); }, "before-scroll(b) new-row(-)",
         TRowSetState::Browse, "a,b,c", "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.refuse) + " refusing " + c.events);
        TRows t;
        t.Start(c.start);
        // Set after Start, so the events of the setup itself are not refused.
        t.refuse = c.refuse;
        EXPECT_THROW(c.act(t.rs), EAbort);
        EXPECT_EQ(t.log, c.events);
        EXPECT_STREQ(StateName(t.rs.State()), StateName(c.state));
        EXPECT_EQ(t.Names(), c.names);
        EXPECT_EQ(TRows::Label(t.rs), c.current);
        t.refuse.clear();
        // Undoes what is still unposted: a refused post of an edit goes from "a,B,c" back to
        // "a,b,c". In browse state it changes nothing, so one call serves all cases.
        t.rs.Cancel();
        EXPECT_EQ(t.Names(), c.stored);
    }
}

TEST_F(RowSetTest, AfterEventExceptionLeavesTheChangeMade) {
    // May be set before Start here, because starting an edit does not post and so cannot raise
    // after-post.
    refuse = "after-post";
    Start(TStart::Edit);
    EXPECT_THROW(rs.Next(), EAbort);  // the move ends with the post's failure...
    EXPECT_EQ(rs.State(), TRowSetState::Browse);
    EXPECT_EQ(Names(), "a,B,c");  // ...but the row is stored
    EXPECT_EQ(Label(rs), "B");
}

TEST_F(RowSetTest, RequiredFieldsAreCheckedAfterBeforePost) {
    rs.Append();
    // The appended row counts in RowCount, which is 4 below, but not among the stored rows until
    // it is posted.
    EXPECT_EQ(rs.StoredCount(), 3);
    EXPECT_EQ(ErrorOf([this] { rs.Post(); }), "Field 'Name' must have a value");
    // The log ends with before-post and has no after-post: the handler ran first, then the check
    // failed and nothing was stored. This order gives a handler the chance to fill in a required
    // field.
    EXPECT_EQ(log, "before-scroll(b) new-row(-) after-insert(-) before-post(-)");
    EXPECT_EQ(rs.State(), TRowSetState::Insert);
    EXPECT_EQ(rs.RowCount(), 4);

    // A name set by before-post counts.
    rs.BeforePost = [](TRowSet& s) { s.SetValue("NAME", "d"); };
    // The row is still in insert state from the failed post, so the same row is tried again. The
    // handler's SetValue joins the running insert instead of starting an edit.
    rs.Post();
    EXPECT_EQ(Names(), "a,b,c,d");
    EXPECT_EQ(rs.StoredCount(), 4);
}

TEST_F(RowSetTest, AppendRecordIsAppendSetValueAndPostInOne) {
    // Each pair is a field index and its value.
    std::pair<int, TFieldValue> row[] = {{0, "d"}, {1, 4}};
    rs.AppendRecord(row);
    EXPECT_EQ(log, "before-scroll(b) new-row(-) after-insert(-) before-post(d) after-post(d)");
    EXPECT_EQ(Names(), "a,b,c,d");
    EXPECT_EQ(rs.State(), TRowSetState::Browse);
    EXPECT_EQ(rs.AsString("UPPER"), "D");

    // A missing required value stops at the post, as Post would.
    log.clear();
    std::pair<int, TFieldValue> unnamed[] = {{1, 5}};
    EXPECT_EQ(ErrorOf([&] { rs.AppendRecord(unnamed); }), "Field 'Name' must have a value");
    EXPECT_EQ(rs.State(), TRowSetState::Insert);
    // The failed record stays behind as an unposted row, as it would after Append. Without this
    // the names checked below would hold one row more.
    rs.Cancel();

    // A calculated field or a value of the wrong kind fails before any row or event.
    log.clear();
    // Index 2 is UPPER, which only the calculation may set. The first pair is valid here and in
    // the next record, so the empty log shows that all pairs are checked before a row is added.
    std::pair<int, TFieldValue> calculated[] = {{0, "e"}, {2, "E"}};
    std::pair<int, TFieldValue> wrongKind[] = {{0, "e"}, {1, "five"}};
    EXPECT_THROW(rs.AppendRecord(calculated), std::logic_error);
    EXPECT_THROW(rs.AppendRecord(wrongKind), std::logic_error);
    EXPECT_EQ(log, "");
    EXPECT_EQ(Names(), "a,b,c,d");
}

// A fill with controls disabled and no events stores rows without the
// steps of Append and Post; it must leave what those steps leave.
TEST(RowSet, AQuietFillLeavesWhatTheFullStepsLeave) {
    struct TResets : IRowSetObserver {
        int resets = 0;
        void DataReset() override { ++resets; }
    };
    // Runs the same fill once with no handlers and once with an after-post handler that does
    // nothing. Everything observable afterwards goes into one string, so the two runs are compared
    // as a whole.
    auto run = [](bool listened, std::string& outcome) {
        TRows t;
        t.rs.BeforeDelete = t.rs.BeforeEdit = t.rs.AfterCancel = nullptr;
        t.rs.OnNewRecord = t.rs.AfterInsert = t.rs.BeforePost = t.rs.BeforeScroll = nullptr;
        // The only difference between the two runs. An empty handler still counts as a listener,
        // which is what brings in the full steps.
        t.rs.AfterPost = listened ? TRowEvent([](TRowSet&) {}) : TRowEvent();
        TResets resets;
        t.rs.AddObserver(&resets);
        t.rs.DisableControls();
        // The values need not come in field order.
        std::pair<int, TFieldValue> full[] = {{1, 4}, {0, "dd"}};
        // The same field twice: the later value wins, so the row is named e.
        std::pair<int, TFieldValue> renamed[] = {{0, "x"}, {0, "e"}};
        // Given a value and then emptied, so the required check must look at the final value. The
        // record fails and stays in insert state.
        std::pair<int, TFieldValue> cleared[] = {{0, "f"}, {0, TFieldValue()}};
        t.rs.AppendRecord(full);
        t.rs.AppendRecord(renamed);
        const std::string error = ErrorOf([&] { t.rs.AppendRecord(cleared); });
        // Taken before Cancel, which returns to browse state and would hide that the failed record
        // was left in insert.
        const TRowSetState state = t.rs.State();
        t.rs.Cancel();
        t.rs.EnableControls();
        // Rows 3 and 4 are dd and e. Value(3, 1) is the 4 given for dd, and a key difference of 1
        // shows that both kinds of fill number their rows one after the other.
        outcome = t.Names() + " current " + TRows::Label(t.rs) + " upper " +
                  t.rs.AsString("UPPER") + " num " + t.rs.Value(3, 1).AsString() + " keys " +
                  std::to_string(t.rs.KeyAt(4) - t.rs.KeyAt(3)) + " error " + error + " state " +
                  StateName(state) + " resets " + std::to_string(resets.resets);
    };
    std::string quiet, full;
    run(false, quiet);
    run(true, full);
    EXPECT_EQ(quiet, full);
    // Comparing the runs with each other would miss a mistake they share, so the text is also
    // checked against a literal.
    EXPECT_EQ(quiet, "a,b,c,dd,e current e upper E num 4 keys 1 error Field 'Name' must have a "
                     "value state insert resets 1");
}

TEST(RowSet, RequiredMessageNamesTheFieldWithoutTitle) {
    TRowSet rs;
    rs.AddField({.Name = "TAG", .Size = 255, .Required = true});
    rs.AddField({.Name = "COUNT", .Kind = TFieldKind::Integer, .Required = true});
    // Neither field has a Title, so the message falls back to the name. At the first Post both
    // fields lack a value and TAG is named, being the first field defined.
    rs.Append();
    rs.SetValue("TAG", "x");
    rs.SetValue("TAG", "");  // an emptied text has no value
    EXPECT_EQ(ErrorOf([&] { rs.Post(); }), "Field 'TAG' must have a value");
    rs.SetValue("TAG", "x");
    EXPECT_EQ(ErrorOf([&] { rs.Post(); }), "Field 'COUNT' must have a value");
    // Zero counts as a value, so it satisfies a required integer field.
    rs.SetValue("COUNT", 0);
    rs.Post();
    EXPECT_EQ(rs.State(), TRowSetState::Browse);
}

TEST_F(RowSetTest, CalculatedFieldsFollowTheRow) {
    // Starts the count from here, whatever was calculated during setup.
    calcCalls = 0;
    EXPECT_EQ(rs.AsString("UPPER"), "B");
    EXPECT_EQ(calcCalls, 1);
    EXPECT_EQ(rs.AsString("UPPER"), "B");
    EXPECT_EQ(calcCalls, 1);  // unchanged rows are not calculated again

    // A change to the row makes its calculated value stale. It is calculated again when next read,
    // and once more after the cancel brings b back.
    rs.SetValue("NAME", "xy");
    EXPECT_EQ(rs.AsString("UPPER"), "XY");  // while editing
    rs.Cancel();
    EXPECT_EQ(rs.AsString("UPPER"), "B");
    // Searching a calculated field works like searching a stored one, and makes c current for the
    // checks below.
    EXPECT_TRUE(rs.Locate("UPPER", "C"));
    EXPECT_EQ(rs.CurrentIndex(), 2);

    EXPECT_THROW(rs.SetValue("UPPER", "Q"), std::logic_error);

    // Replacing the callback recalculates every row.
    rs.SetOnCalcFields([](TCalcRow& row) { row.SetValue("UPPER", row.AsString("NAME") + "!"); });
    // Still on c. The new callback's result replaces the "C" that Locate had already read.
    EXPECT_EQ(rs.AsString("UPPER"), "c!");
    // Only calculated fields are set by the calculation.
    rs.SetOnCalcFields([](TCalcRow& row) { row.SetValue("NAME", "z"); });
    // Calculation happens on reading, so a faulty callback shows itself here and not when it is
    // installed.
    EXPECT_THROW(rs.Value(0, 2), std::logic_error);
    // By index as well, with a value of the kind of the field, of a field there is.
    rs.SetOnCalcFields([](TCalcRow& row) { row.SetValue(2, TFieldValue(5)); });
    EXPECT_THROW(rs.Value(0, 2), std::logic_error);
    rs.SetOnCalcFields([](TCalcRow& row) { row.SetValue(2, row.Value(99)); });
    // std::out_of_range is itself a std::logic_error, so this demands more than the checks above:
    // an index with no field is told apart from a value that may not be set.
    EXPECT_THROW(rs.Value(0, 2), std::out_of_range);
    rs.SetOnCalcFields([](TCalcRow& row) { row.SetValue(99, TFieldValue("x")); });
    EXPECT_THROW(rs.Value(0, 2), std::out_of_range);
    // ...and it must not change the row set.
    rs.SetOnCalcFields([this](TCalcRow&) { rs.Append(); });
    EXPECT_THROW(rs.AsString("UPPER"), std::logic_error);
    EXPECT_EQ(rs.RowCount(), 3);
}

TEST(RowSet, FieldDefinitions) {
    TRowSet rs;
    // AddField returns the index of the new field, counted from 0 in the order of definition.
    EXPECT_EQ(rs.AddField({.Name = "Tag"}), 0);
    EXPECT_EQ(rs.AddField({.Name = "COMPAT", .Kind = TFieldKind::Integer}), 1);
    EXPECT_EQ(rs.AddField({.Name = "DEFEDITOR", .Kind = TFieldKind::Boolean}), 2);
    // Names are compared without regard to case. That is also why "TAG" is refused as a duplicate
    // of "Tag" below.
    EXPECT_EQ(rs.FieldIndex("tag"), 0);
    EXPECT_EQ(rs.FieldIndex("nope"), -1);
    EXPECT_THROW(rs.AddField({.Name = "TAG"}), std::logic_error);
    EXPECT_THROW(rs.AddField({.Name = ""}), std::logic_error);
    EXPECT_THROW(rs.Value("TAG"), std::logic_error);  // no current row
    EXPECT_THROW(rs.SetValue("TAG", "x"), std::logic_error);
    rs.Append();
    // Fields are fixed once there is a row, even one that is not yet posted.
    EXPECT_THROW(rs.AddField({.Name = "LATE"}), std::logic_error);
    // Values are not converted: a number for a text field, a text for an integer field and 1 for a
    // Boolean field are all refused.
    EXPECT_THROW(rs.SetValue("TAG", 1), std::logic_error);
    EXPECT_THROW(rs.SetValue("COMPAT", "1"), std::logic_error);
    EXPECT_THROW(rs.SetValue("MISSING", 1), std::logic_error);
    rs.SetValue("COMPAT", -1);
    EXPECT_EQ(rs.AsInteger("compat"), -1);
    EXPECT_THROW(rs.AsBoolean("COMPAT"), std::logic_error);
    // A field without a value reads as false, while asking an integer field for a Boolean is an
    // error.
    EXPECT_FALSE(rs.AsBoolean("DEFEDITOR"));  // no value yet
    EXPECT_THROW(rs.SetValue("DEFEDITOR", 1), std::logic_error);
    rs.SetValue("DEFEDITOR", true);
    EXPECT_TRUE(rs.AsBoolean("DEFEDITOR"));
}

// An empty text and no value are one and the same, but a blank, a zero and false are values of
// their own.
TEST(RowSet, FieldValues) {
    struct Case {
        TFieldValue value;
        bool null;
        const char* text;
    } cases[] = {
        {TFieldValue(), true, ""},
        {TFieldValue(""), true, ""},
        {TFieldValue(std::string()), true, ""},
        {TFieldValue(" "), false, " "},
        {TFieldValue(-1), false, "-1"},
        {TFieldValue(0), false, "0"},
        {TFieldValue(true), false, "True"},
        {TFieldValue(false), false, "False"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.IsNull(), c.null) << c.text;
        EXPECT_EQ(c.value.AsString(), c.text);
    }
    EXPECT_EQ(TFieldValue(""), TFieldValue());
    EXPECT_NE(TFieldValue(0), TFieldValue());  // zero is a value
    // Equality looks at the kind as well as the content, so values that print alike or convert to
    // each other still differ.
    EXPECT_NE(TFieldValue("0"), TFieldValue(0));
    EXPECT_NE(TFieldValue(1), TFieldValue(true));
    EXPECT_NE(TFieldValue(0), TFieldValue(false));
}

TEST(RowSet, TextValuesOfEveryLengthCopyAndMoveWhole) {
    // Short texts are kept in the value, longer ones in a block of their own.
    for (std::size_t length : {1u, 3u, 4u, 7u, 8u, 9u, 13u, 14u, 15u, 16u, 300u}) {
        SCOPED_TRACE(length);
        std::string text;
        // Runs through the alphabet so that a shifted or cut copy does not compare equal by
        // chance.
        for (std::size_t i = 0; i < length; ++i)
            text += static_cast<char>('a' + i % 26);
        TFieldValue value(text);
        EXPECT_EQ(value.Text(), text);
        TFieldValue copy = value;
        EXPECT_EQ(copy, value);
        TFieldValue moved = std::move(copy);
        EXPECT_EQ(moved.Text(), text);
        EXPECT_TRUE(copy.IsNull());  // NOLINT: a moved-from value is null
        TFieldValue other("other");
        // Assigns over a value that already holds a text, which must be given up in favour of the
        // new one.
        other = moved;
        EXPECT_EQ(other.Text(), text);
        other = other;  // NOLINT: self-assignment keeps the value
        EXPECT_EQ(other.Text(), text);
        other = TFieldValue(7);
        EXPECT_EQ(other.AsInteger(), 7);
        // Whatever a value held before, an equal text compares equal.
        other = TFieldValue(std::string(300, 'q'));
        other = TFieldValue(text);
        EXPECT_EQ(other, value);
        // Each byte of this integer is nonzero, so bytes left behind by it would show in a
        // comparison that looked past the text.
        other = TFieldValue(0x7f7f7f7f);
        other = TFieldValue(text);
        EXPECT_EQ(other, value);
        EXPECT_NE(TFieldValue(text + "!"), value);
        EXPECT_EQ(value.AsString(), text);
    }
}

TEST(RowSet, LongTextsAreKeptWhole) {
    // The width limits editors; a longer name from the model must not come
    // back cut, or storing the row would rename the entry.
    TRowSet rs;
    // Size is 4 and the text below has 16 characters, so any cut to the field's width would show.
    rs.AddField({.Name = "ATTR", .Size = 4});
    rs.Append();
    rs.SetValue("ATTR", "longer than four");
    rs.Post();
    EXPECT_EQ(rs.AsString("ATTR"), "longer than four");
}

// Writes the notifications as words with the row index attached, such as "inserted1", so that one
// string shows both their order and their rows.
class TRecorder : public IRowSetObserver {
public:
    void RowAboutToBeInserted(int i) override { Add("about-insert", i); }
    void RowInserted(int i) override { Add("inserted", i); }
    void RowAboutToBeRemoved(int i) override { Add("about-remove", i); }
    void RowRemoved(int i) override { Add("removed", i); }
    void RowChanged(int i) override { Add("changed", i); }
    void DataReset() override { Add("reset", -1); }
    void CurrentChanged(int i) override { Add("current", i); }
    void StateChanged() override { Add("state", -1); }
    // Returns the notes and empties the log in one step, so each check sees only what came since
    // the last one.
    std::string Take() { return std::exchange(log, {}); }
    std::string log;

private:
    void Add(const char* what, int i) {
        // Notifications without a row pass -1 and get no number. Row 0 is a real index and is
        // written, as in "current0".
        log += std::string(log.empty() ? "" : " ") + what + (i >= 0 ? std::to_string(i) : "");
    }
};

TEST_F(RowSetTest, ObserversHearEveryChange) {
    TRecorder rec;
    rs.AddObserver(&rec);
    struct Case {
        const char* name;
        TAction act;
        const char* notes;
    } cases[] = {
        {"insert", [](TRowSet& s) { s.Insert(); }, "about-insert1 inserted1 current1 state"},
        {"value", [](TRowSet& s) { s.SetValue("NAME", "n"); }, "changed1"},
        {"post", [](TRowSet& s) { s.Post(); }, "state"},
        {"edit", [](TRowSet& s) { s.SetValue("NUM", 7); }, "state changed1"},
        {"cancel", [](TRowSet& s) { s.Cancel(); }, "state changed1"},
        {"move", [](TRowSet& s) { s.Last(); }, "current3"},
        {"delete the last row", [](TRowSet& s) { s.Delete(); }, "about-remove3 removed3 current2"},
        {"append", [](TRowSet& s) { s.Append(); }, "about-insert3 inserted3 current3 state"},
        {"cancel an append", [](TRowSet& s) { s.Cancel(); },
         "about-remove3 removed3 state current2"},
        {"clear", [](TRowSet& s) { s.Clear(); }, "reset"},
    };
    // These cases share one row set and each goes on from where the last one ended, so their order
    // matters. Insert puts n at 1 and pushes c to 3, which is why Last announces current3.
    // Deleting c leaves b at 2, and the cancelled append comes back there.
    for (const auto& c : cases) {
        c.act(rs);
        EXPECT_EQ(rec.Take(), c.notes) << c.name;
    }
    // The row set belongs to the fixture and outlives this local observer, so the observer must be
    // taken out before the test returns. The Append then shows that it hears nothing more.
    rs.RemoveObserver(&rec);
    rs.Append();
    EXPECT_EQ(rec.Take(), "");
}

TEST_F(RowSetTest, RemovedRowIsStillReadableWhenAnnounced) {
    struct TCheck : IRowSetObserver {
        TRowSet* rs = nullptr;
        std::string seen;
        // Reads by the announced index, which must still mean the row about to go: index 1 is b,
        // not the c that will move into its place.
        void RowAboutToBeRemoved(int i) override { seen = rs->Value(i, 0).AsString(); }
    } check;
    check.rs = &rs;
    rs.AddObserver(&check);
    rs.Delete();
    EXPECT_EQ(check.seen, "b");
    rs.RemoveObserver(&check);
}

TEST_F(RowSetTest, ObserverMustNotChangeTheRowSet) {
    struct TMeddler : IRowSetObserver {
        TRowSet* rs = nullptr;
        // Reading is allowed during a notification, but this change is refused with a logic_error,
        // which travels out through the Next that caused the notification.
        void CurrentChanged(int) override { rs->Delete(); }
    } meddler;
    meddler.rs = &rs;
    rs.AddObserver(&meddler);
    EXPECT_THROW(rs.Next(), std::logic_error);
    rs.RemoveObserver(&meddler);
    EXPECT_EQ(Names(), "a,b,c");
    EXPECT_EQ(Label(rs), "c");  // the move itself was complete when it was announced
}

TEST_F(RowSetTest, ObserverMayRemoveItselfWhileNotified) {
    struct TOnce : IRowSetObserver {
        TRowSet* rs = nullptr;
        int calls = 0;
        void CurrentChanged(int) override {
            ++calls;
            // Changes the list of observers while it is being gone through. The recorder added
            // after this one must still be told of the same move, so its notes hold current2 as
            // well as current1.
            rs->RemoveObserver(this);
        }
    } once;
    TRecorder rec;
    once.rs = &rs;
    rs.AddObserver(&once);
    rs.AddObserver(&rec);
    rs.Next();
    rs.Prior();
    EXPECT_EQ(once.calls, 1);
    EXPECT_EQ(rec.Take(), "current2 current1");
    rs.RemoveObserver(&rec);
}

TEST_F(RowSetTest, DisabledControlsGiveOneResetAtTheEnd) {
    TRecorder rec;
    rs.AddObserver(&rec);
    // The first of two levels. The scope below adds a second, and leaving it must not wake the
    // observers yet.
    rs.DisableControls();
    {
        TDisabledControls nested(rs);
        AddRow("d");
        // Starts an edit of d, which First then posts. That is where the second pair of post
        // events in the expected log comes from.
        rs.SetValue("NUM", 1);
        rs.First();
        rs.Delete();
    }
    EXPECT_EQ(rec.Take(), "");  // still disabled by the outer level
    EXPECT_TRUE(rs.ControlsDisabled());
    rs.EnableControls();
    EXPECT_EQ(rec.Take(), "reset");
    EXPECT_EQ(log, "before-scroll(b) new-row(-) after-insert(-) before-post(d) after-post(d) "
                   "before-edit(d) before-post(d) after-post(d) before-scroll(d) "
                   "before-delete(a)");  // row events are not controls: they still run

    // Nothing changed, nothing to hear; an unbalanced enable is harmless.
    rs.DisableControls();
    rs.EnableControls();
    rs.EnableControls();
    EXPECT_EQ(rec.Take(), "");
    // Deleting a left b current at row 0, so this moves to row 1. It is announced at once, because
    // the controls are enabled again.
    rs.Next();
    EXPECT_EQ(rec.Take(), "current1");
    // Moving alone is a change too.
    rs.DisableControls();
    rs.First();
    rs.EnableControls();
    EXPECT_EQ(rec.Take(), "reset");
    rs.RemoveObserver(&rec);
}

// A large fill should cost one reset and no calculation. Calculated values wait until somebody
// reads them.
TEST_F(RowSetTest, BulkLoadingWhileDisabledCalculatesNothing) {
    TRecorder rec;
    rs.AddObserver(&rec);
    rs.OnNewRecord = rs.AfterInsert = rs.BeforePost = rs.AfterPost = rs.BeforeScroll = nullptr;
    calcCalls = 0;
    {
        TDisabledControls disabled(rs);
        rs.Clear();
        rs.Reserve(1000);
        for (int i = 0; i < 1000; ++i)
            AddRow("r" + std::to_string(i));
    }
    EXPECT_EQ(rec.Take(), "reset");
    EXPECT_EQ(calcCalls, 0);  // until a row is read
    EXPECT_EQ(rs.RowCount(), 1000);
    // Row 999 is the last of the thousand. The count of 1 below shows that reading it calculated
    // that row and no other.
    EXPECT_EQ(rs.Value(999, 2).AsString(), "R999");
    EXPECT_EQ(calcCalls, 1);
    rs.RemoveObserver(&rec);
}

TEST_F(RowSetTest, DetachedEventsAreSilentForTheScopeAndComeBackAfterAThrow) {
    try {
        // Pointers to members name the events to silence. The others go on running, so the log
        // below still has the scroll and insert events of AddRow.
        TDetachedEvents detached(rs, {&TRowSet::BeforePost, &TRowSet::AfterPost});
        AddRow("d");
        EXPECT_EQ(log, "before-scroll(b) new-row(-) after-insert(-)");
        // Leaves the scope by an exception, so the handlers must be put back while the stack
        // unwinds.
        throw std::runtime_error("the fill failed");
    } catch (const std::runtime_error&) {
    }
    log.clear();
    rs.SetValue("NAME", "e");
    rs.Post();
    // Row d was stored during the silent scope and is still current, so the edit is logged with d
    // and the post with its new name.
    EXPECT_EQ(log, "before-edit(d) before-post(e) after-post(e)");
}

// A key names a row for as long as the row exists, while its index shifts as other rows are added
// and removed.
TEST_F(RowSetTest, KeysStayWithTheirRows) {
    const TRowKey a = rs.KeyAt(0), b = rs.KeyAt(1), c = rs.KeyAt(2);
    EXPECT_TRUE(a != b && b != c && a != c);
    rs.BeforeScroll = nullptr;
    rs.Insert();  // before b: keys no longer ascend with the rows
    rs.SetValue("NAME", "n");
    rs.Post();
    const TRowKey n = rs.CurrentKey();
    // The rows are now a, n, b, c. The keys of b and c still find them, each one place further
    // down.
    EXPECT_EQ(rs.IndexOfKey(b), 2);
    EXPECT_EQ(rs.IndexOfKey(c), 3);
    EXPECT_EQ(rs.IndexOfKey(n), 1);

    rs.First();
    rs.Delete();  // a
    EXPECT_EQ(rs.IndexOfKey(a), -1);
    EXPECT_EQ(rs.IndexOfKey(n), 0);
    EXPECT_EQ(rs.IndexOfKey(b), 1);
    EXPECT_TRUE(rs.LocateKey(c));
    EXPECT_EQ(Label(rs), "c");
    // A key whose row is gone gives false and leaves the current row as it was.
    EXPECT_FALSE(rs.LocateKey(a));
    EXPECT_EQ(Label(rs), "c");

    // A cancelled insert and a clear do not give a key out again.
    rs.Append();
    // The unposted row already has a key, though it is about to be cancelled.
    const TRowKey dropped = rs.CurrentKey();
    rs.Cancel();
    rs.Clear();
    rs.Append();
    // Keys keep rising through Cancel and Clear, so a key held from before can never name a later
    // row.
    EXPECT_GT(rs.CurrentKey(), dropped);
    EXPECT_EQ(rs.IndexOfKey(b), -1);
}

// Rows share one value store: a removed row's place is reused, and a value
// read stays valid while other rows come and go.
TEST_F(RowSetTest, RowsKeepTheirOwnValuesAsOthersComeAndGo) {
    rs.BeforeScroll = nullptr;
    rs.BeforeDelete = nullptr;
    const std::string longName(40, 'x');
    rs.Last();
    rs.SetValue("NAME", longName);
    rs.SetValue("NUM", 7);
    rs.Post();
    // Held as a reference, not a copy, so the check below shows that the value itself stayed in
    // place through the delete and the additions.
    const TFieldValue& held = rs.Value(2, 0);
    rs.First();
    rs.Delete();  // a: its place is free again
    rs.Append();  // takes a's place and must not show a's values
    EXPECT_TRUE(rs.IsNull("NAME"));
    EXPECT_TRUE(rs.IsNull("NUM"));
    rs.SetValue("NAME", "d");
    rs.Post();
    // The long name is row 1 by now, since a was deleted above it. It must keep its text and its 7
    // however far the store grows.
    for (int i = 0; i < 3000; ++i)  // past several blocks of the store
        AddRow("r" + std::to_string(i));
    EXPECT_EQ(held.Text(), longName);
    EXPECT_EQ(rs.Value(1, 1).AsInteger(), 7);
    EXPECT_EQ(rs.Value(rs.RowCount() - 1, 2).AsString(), "R2999");

    // An edit cancelled gives back the long text and the calculated value.
    rs.MoveTo(1);
    rs.SetValue("NAME", "short");
    // Read during the edit on purpose, so that SHORT has been calculated and the cancel has
    // something to replace.
    EXPECT_EQ(rs.AsString("UPPER"), "SHORT");
    rs.Cancel();
    EXPECT_EQ(rs.AsString("NAME"), longName);
    EXPECT_EQ(rs.AsString("UPPER"), Collation::UpperCase(longName));

    // After a clear the places are used again from the first; the third
    // held the long name and the number.
    rs.Clear();
    AddRow("e");
    AddRow("f");
    rs.Append();
    EXPECT_TRUE(rs.IsNull("NAME"));
    EXPECT_TRUE(rs.IsNull("NUM"));
    EXPECT_EQ(Names(), "e,f,-");
}

// After a delete the following row becomes current, or the new last row if there is none. After a
// cancelled append the row that was current before it comes back, here b and not its neighbour c.
TEST(RowSet, CurrentRowAfterDeleteAndCancel) {
    struct Case {
        const char* name;
        TAction act;
        const char* names;
        const char* current;
    } cases[] = {
        {"delete the middle row", [](TRowSet& s) { s.Delete(); }, "a,c", "c"},
        {"delete the last row",
         [](TRowSet& s) {
             s.Last();
             s.Delete();
         },
         "a,b", "b"},
        {"delete every row",
         [](TRowSet& s) {
             // Delete always leaves some row current while rows remain, so the loop ends without
             // any move of its own.
             while (s.RowCount() > 0)
                 s.Delete();
             s.Delete();  // nothing left: nothing happens
         },
         "", "none"},
        {"cancel an append goes back",
         [](TRowSet& s) {
             s.Append();
             s.Cancel();
         },
         "a,b,c", "b"},
        {"cancel an insert on an empty set",
         [](TRowSet& s) {
             s.Clear();
             s.Insert();
             s.Cancel();
         },
         "", "none"},
    };
    for (const auto& c : cases) {
        TRows t;
        c.act(t.rs);
        EXPECT_EQ(t.Names(), c.names) << c.name;
        EXPECT_EQ(TRows::Label(t.rs), c.current) << c.name;
    }
}

// A move returns true when it ends on the row asked for, even if that row was already current.
// When it returns false the current row is unchanged.
TEST_F(RowSetTest, Moves) {
    rs.BeforeScroll = nullptr;
    struct Case {
        const char* name;
        std::function<bool(TRowSet&)> act;
        bool result;
        const char* current;
    } cases[] = {
        {"first", [](TRowSet& s) { return s.First(); }, true, "a"},
        {"last", [](TRowSet& s) { return s.Last(); }, true, "c"},
        {"next", [](TRowSet& s) { return s.Next(); }, true, "c"},
        {"prior", [](TRowSet& s) { return s.Prior(); }, true, "a"},
        {"move to", [](TRowSet& s) { return s.MoveTo(0); }, true, "a"},
        {"move out of range", [](TRowSet& s) { return s.MoveTo(3); }, false, "b"},
        {"move to the current row", [](TRowSet& s) { return s.MoveTo(1); }, true, "b"},
        {"locate", [](TRowSet& s) { return s.Locate("name", "c"); }, true, "c"},
        {"locate is exact", [](TRowSet& s) { return s.Locate("NAME", "C"); }, false, "b"},
        {"locate an empty value", [](TRowSet& s) { return s.Locate("NUM", TFieldValue()); }, true,
         "a"},
        {"prior on the first row",
         [](TRowSet& s) {
             s.First();
             return s.Prior();
         },
         false, "a"},
    };
    for (const auto& c : cases) {
        // None of the cases changes the rows, so going back to b is enough to start each one
        // afresh.
        rs.MoveTo(1);
        EXPECT_EQ(c.act(rs), c.result) << c.name;
        EXPECT_EQ(Label(rs), c.current) << c.name;
    }
    TRowSet empty;
    empty.AddField({.Name = "X"});
    // With no rows there is nothing to move to: moves give false and the current index stays -1.
    EXPECT_FALSE(empty.First());
    EXPECT_FALSE(empty.Next());
    EXPECT_EQ(empty.CurrentIndex(), -1);
}

// Event handlers that change the row set.

TEST_F(RowSetTest, BeforeScrollMayDeleteTheRowBeingLeft) {
    // An empty row is dropped when it is left, with before-scroll detached
    // during the delete; the move still reaches the row it was aimed at.
    rs.BeforeScroll = [](TRowSet& s) {
        // NUM was never set and reads as 0, so this picks row b alone.
        if (s.AsInteger("NUM") == 0 && s.AsString("NAME") == "b") {
            // Empties the slot during the delete and puts the handler back afterwards, so that
            // later moves still reach it.
            TRowEvent self = std::exchange(s.BeforeScroll, nullptr);
            s.Delete();
            s.BeforeScroll = self;
        }
    };
    AddRow("d");  // before-scroll runs for b: b goes, d is appended
    EXPECT_EQ(Names(), "a,c,d");
    EXPECT_EQ(Label(rs), "d");

    struct Case {
        const char* name;
        TRowEvent beforeScroll;
        std::function<bool(TRowSet&)> act;
        // False means the target itself was deleted by the handler, and the move is then expected
        // to end in EAbort.
        bool moved;
        const char* names;
        const char* current;
    } cases[] = {
        // c moves up into b's place and is still the target
        {"next", [](TRowSet& s) { s.Delete(); }, [](TRowSet& s) { return s.Next(); }, true, "a,c",
         "c"},
        {"first", [](TRowSet& s) { s.Delete(); }, [](TRowSet& s) { return s.First(); }, true, "a,c",
         "a"},
        {"the target goes too",
         [](TRowSet& s) {
             // The outer Next aims at c. This inner one goes to c, and the delete then removes it,
             // leaving b current and the outer move without a target.
             s.Next();
             s.Delete();
         },
         [](TRowSet& s) { return s.Next(); }, false, "a,b", "b"},
    };
    for (const auto& c : cases) {
        TRows t;
        // Replaces the logging handler, so only the rows and the result are checked here. In the
        // first case b goes and c moves from index 2 to 1, so the move must follow the row and not
        // the number.
        t.rs.BeforeScroll = c.beforeScroll;
        if (c.moved)
            EXPECT_TRUE(c.act(t.rs)) << c.name;
        else
            EXPECT_THROW(c.act(t.rs), EAbort) << c.name;
        EXPECT_EQ(t.Names(), c.names) << c.name;
        EXPECT_EQ(TRows::Label(t.rs), c.current) << c.name;
    }
}

TEST_F(RowSetTest, BeforePostMayCancelTheRow) {
    // The row of a refused post is cancelled by the handler itself.
    rs.BeforePost = [this](TRowSet& s) {
        // Adds its blank without looking whether the log is empty, which is why the expected text
        // begins with one.
        log += " before-post";
        s.Cancel();
        throw EAbort();
    };
    Start(TStart::Insert);
    // Next posts the new row first. The handler has already cancelled it when the exception
    // arrives, so the row set is back in browse state on b.
    EXPECT_THROW(rs.Next(), EAbort);
    EXPECT_EQ(log, " before-post after-cancel(b)");
    EXPECT_EQ(rs.State(), TRowSetState::Browse);
    EXPECT_EQ(Names(), "a,b,c");
    EXPECT_EQ(Label(rs), "b");

    // Cancelling without refusing ends the post as well: nothing is left to store.
    rs.BeforePost = [](TRowSet& s) { s.Cancel(); };
    Start(TStart::Edit);
    // The handler returned normally, but the row it was asked about is gone, so the caller is
    // still told by EAbort that nothing was stored.
    EXPECT_THROW(rs.Post(), EAbort);
    EXPECT_EQ(log, "after-cancel(b)");
    EXPECT_EQ(Names(), "a,b,c");
    EXPECT_EQ(rs.State(), TRowSetState::Browse);
}

TEST_F(RowSetTest, AfterCancelMayDeleteTheRow) {
    // Replaces the logger, so the log below has only the delete. The cancel has already turned B
    // back into b when this runs, so the name matches and the row goes.
    rs.AfterCancel = [](TRowSet& s) {
        if (s.AsString("NAME") == "b")
            s.Delete();
    };
    Start(TStart::Edit);
    rs.Cancel();
    EXPECT_EQ(log, "before-delete(b)");
    EXPECT_EQ(Names(), "a,c");
    EXPECT_EQ(Label(rs), "c");
}

// A handler may change the state under the running operation. The operation then stops with EAbort
// instead of going on with a row or state it did not expect, and what the handler did stands.
TEST(RowSet, HandlerThatChangesStateStopsTheOperation) {
    struct Case {
        const char* name;
        // Points to the event of TRowSet whose handler the case replaces.
        TRowEvent TRowSet::*slot;
        TAction handler;
        TStart start;
        TAction act;
        TRowSetState state;
        const char* names;
    } cases[] = {
        {"new-row posts the row", &TRowSet::OnNewRecord,
         [](TRowSet& s) {
             s.SetValue("NAME", "d");
             s.Post();
         },
         TStart::Browse, [](TRowSet& s) { s.Append(); }, TRowSetState::Browse, "a,b,c,d"},
        {"before-edit moves away", &TRowSet::BeforeEdit, [](TRowSet& s) { s.First(); },
         TStart::Browse, [](TRowSet& s) { s.SetValue("NAME", "x"); }, TRowSetState::Browse,
         "a,b,c"},
        {"before-delete starts an insert", &TRowSet::BeforeDelete, [](TRowSet& s) { s.Insert(); },
         TStart::Browse, [](TRowSet& s) { s.Delete(); }, TRowSetState::Insert, "a,-,b,c"},
        {"before-post clears the rows", &TRowSet::BeforePost, [](TRowSet& s) { s.Clear(); },
         TStart::Edit, [](TRowSet& s) { s.Post(); }, TRowSetState::Browse, ""},
        {"before-scroll starts an edit", &TRowSet::BeforeScroll,
         [](TRowSet& s) { s.SetValue("NUM", 5); }, TStart::Browse, [](TRowSet& s) { s.Next(); },
         TRowSetState::Edit, "a,b,c"},
        {"after-post edits again", &TRowSet::AfterPost, [](TRowSet& s) { s.SetValue("NUM", 5); },
         TStart::Edit, [](TRowSet& s) { s.Next(); }, TRowSetState::Edit, "a,B,c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRows t;
        t.Start(c.start);
        // Installed after Start, so that the setup does not set off the handler. For "before-edit
        // moves away" the handler goes to a; continuing would write x into a, and the unchanged
        // names show that it does not.
        t.rs.*c.slot = c.handler;
        EXPECT_THROW(c.act(t.rs), EAbort);
        EXPECT_STREQ(StateName(t.rs.State()), StateName(c.state));
        EXPECT_EQ(t.Names(), c.names);
        // In edit or insert state this drops the unposted change; in browse state it has nothing
        // to do.
        EXPECT_NO_THROW(t.rs.Cancel());  // and the row set is still sound
    }
}

TEST_F(RowSetTest, EventIsNotRaisedFromItsOwnHandler) {
    int calls = 0;
    rs.BeforeScroll = [&](TRowSet& s) {
        ++calls;
        s.Next();  // would recurse for ever if before-scroll were raised again
    };
    // The target is a, fixed before the handler went the other way.
    EXPECT_TRUE(rs.Prior());  // the handler went on to c; the move still ends on its target
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Label(rs), "a");

    rs.BeforePost = [&](TRowSet& s) {
        ++calls;
        s.Post();  // stores the row without a second before-post...
    };
    // Counts before-post from here on; the same variable served before-scroll above.
    calls = 0;
    rs.SetValue("NAME", "x");
    EXPECT_THROW(rs.Post(), EAbort);  // ...so the outer post finds nothing to do
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rs.State(), TRowSetState::Browse);
    // The name was stored by the inner Post, so the EAbort of the outer one does not mean that the
    // change was lost.
    EXPECT_EQ(Names(), "x,b,c");
}

TEST_F(RowSetTest, HandlerMayDetachOrReplaceItself) {
    int first = 0, second = 0;
    rs.BeforeScroll = [&](TRowSet& s) {
        ++first;
        // The assignment replaces the function that is still running, so the row set must keep
        // that function alive until it returns.
        s.BeforeScroll = [&](TRowSet&) { ++second; };  // destroys the running handler's slot
    };
    rs.Next();
    rs.Prior();
    // The first move ran only the old handler and the second only the new one: a replacement takes
    // effect from the next event, not within the current one.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    rs.BeforeScroll = [](TRowSet& s) { s.BeforeScroll = nullptr; };
    rs.Next();
    // The handler emptied its own slot, and an empty slot tests as false.
    EXPECT_FALSE(rs.BeforeScroll);
}

}  // namespace
