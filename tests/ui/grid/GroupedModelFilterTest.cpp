/*
 * Tests a grouped model that shows part of a row set, chosen by a row filter. The filter is asked
 * for the rows when the model is rebuilt, that is when a filter is set or the row set is reset;
 * single row changes in between are followed without asking it. Dump writes the shown tree as
 * section{tag{attributes}}, which lets the tests compare groups and rows in one string. Hiding a
 * row does not take it out of the row set, so row positions, keys and the current row go on
 * counting hidden rows.
 */
#include "ui/grid/GroupedModelTestRows.h"

#include "ui/grid/GroupedView.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using R = TRefRows;

// Makes the row with this tag and attribute current.
void Go(TRefRows& rows, const std::string& tag, const std::string& attr) {
    // The search runs over the row set, so hidden rows are found too. A failed assertion leaves
    // just this function, and the caller goes on with the row that was current.
    const int row = rows.rs.FindRow([&](int r) {
        return rows.rs.Value(r, R::TAG).AsString() == tag &&
               rows.rs.Value(r, R::ATTR).AsString() == attr;
    });
    ASSERT_GE(row, 0) << tag << "." << attr;
    rows.rs.MoveTo(row);
}

// Keeps the rows whose attribute is one of these.
TRowFilter Attributes(const TRefRows& rows, std::set<std::string> names) {
    // The names are captured by value but the rows by reference, so the rows must outlive any
    // model that holds this filter. Values are read when the filter is asked, which lets it see
    // edits made since it was set.
    return
        [&rows, names](int row) { return names.count(rows.rs.Value(row, R::ATTR).AsString()) > 0; };
}

// Every row is either shown, and found both ways, or has no index at all.
void ExpectLookupsAgree(const TGroupedModel& model) {
    const TRowSet& rs = model.RowSet();
    std::vector<int> shown;
    for (int row = 0; row < rs.RowCount(); ++row) {
        const QModelIndex index = model.IndexOfRow(row);
        EXPECT_EQ(index.isValid(), model.IsShown(row)) << row;
        if (index.isValid()) {
            EXPECT_EQ(model.RowOf(index), row);
            EXPECT_EQ(model.IndexOfKey(rs.KeyAt(row)), index);
        }
    }
}

}  // namespace

// Rows are numbered in the order added: A.x is 0, B.q is 1, P.color 2, A.z 3 and E.x 4. ShownRows
// gives these numbers in display order, so keeping z and q yields 3 before 1, because tag A comes
// before B.
TEST(GroupedModelFilter, HiddenRowsTakeTheirEmptyGroupsWithThem) {
    TRefRows rows;
    rows.Add(0, "A", "x");
    rows.Add(0, "B", "q");
    rows.Add(1, "P", "color");
    rows.Add(0, "A", "z");
    rows.Add(5, "E", "x");
    TGroupedModel model(rows.rs);
    R::Configure(model);
    // The tester watches the model's signals and stops the run at the first inconsistency.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    struct TCase {
        const char* name;
        std::set<std::string> keep;
        std::string expected;
        std::vector<int> shownInOrder;
    };
    const TCase cases[] = {
        {"one row of a tag", {"x"}, "HTML{A{x}} XML{E{x}}", {0, 4}},
        {"a whole section", {"color"}, "CSS{P{color}}", {2}},
        {"rows of two tags", {"z", "q"}, "HTML{A{z} B{q}}", {3, 1}},
        {"nothing", {}, "", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new filter replaces the last one; they do not add up, or the second case would show
        // nothing.
        model.SetRowFilter(Attributes(rows, c.keep));
        EXPECT_TRUE(model.HasRowFilter());
        EXPECT_EQ(Dump(model), c.expected);
        EXPECT_EQ(model.ShownRows(), c.shownInOrder);
        ExpectLookupsAgree(model);
    }
    // Setting a filter costs exactly one reset, even when it leaves no row.
    EXPECT_EQ(reset.count(), 4);

    // The filter is asked again when the row set is reset under it.
    model.SetRowFilter(Attributes(rows, {"x"}));
    // Changes made between the two control calls reach the model as one reset. Row 1, B.q, becomes
    // B.x meanwhile, so the filter accepts it when asked again and group B appears.
    rows.rs.DisableControls();
    rows.rs.MoveTo(1);
    rows.rs.SetValue(R::ATTR, "x");
    rows.rs.Post();
    rows.rs.EnableControls();
    EXPECT_EQ(Dump(model), "HTML{A{x} B{x}} XML{E{x}}");

    // An empty function removes the filter, and all five rows are back.
    model.SetRowFilter({});
    EXPECT_FALSE(model.HasRowFilter());
    EXPECT_EQ(Dump(model), "CSS{P{color}} HTML{A{x z} B{x}} XML{E{x}}");
    EXPECT_EQ(model.ShownRows().size(), 5u);
}

// The filter is asked at a rebuild only: between rebuilds the rows the user
// works on stay where they are, shown or not.
TEST(GroupedModelFilter, RowChangesBetweenRebuilds) {
    struct TCase {
        const char* name;
        std::function<void(TRefRows&, TGroupedModel&)> change;
        std::string expected;
    };
    const TCase cases[] = {
        {"an inserted row is shown", [](TRefRows& r, TGroupedModel&) { r.Add(0, "B", "k"); },
         "CSS{P{color}} HTML{A{x} B{k}}"},
        {"a row being inserted is shown with its group",
         [](TRefRows& r, TGroupedModel& m) {
             // The new row has no attribute yet, which Dump writes as "_". Cancel takes away the
             // row together with the section and tag that existed for it alone.
             r.rs.Append();
             r.rs.SetValue(R::TAGTYPE, 5);
             r.rs.SetValue(R::TAG, "E");
             EXPECT_EQ(Dump(m), "CSS{P{color}} HTML{A{x}} XML{E{_}}");
             r.rs.Cancel();
         },
         "CSS{P{color}} HTML{A{x}}"},
        {"a shown row changed out of the filter stays",
         [](TRefRows& r, TGroupedModel&) {
             Go(r, "A", "x");
             r.rs.SetValue(R::ATTR, "y");
             r.rs.Post();
         },
         "CSS{P{color}} HTML{A{y}}"},
        {"a shown row moved to a hidden group shows the group",
         [](TRefRows& r, TGroupedModel&) {
             // Group A loses its last shown row and vanishes, as z is hidden. Group B appears with
             // x alone: its own row q stays hidden.
             Go(r, "A", "x");
             r.rs.SetValue(R::TAG, "B");
             r.rs.Post();
         },
         "CSS{P{color}} HTML{B{x}}"},
        {"a hidden row changed into the filter stays hidden",
         [](TRefRows& r, TGroupedModel&) {
             Go(r, "B", "q");
             r.rs.SetValue(R::ATTR, "x");
             r.rs.Post();
         },
         "CSS{P{color}} HTML{A{x}}"},
        {"a hidden row removed",
         [](TRefRows& r, TGroupedModel&) {
             Go(r, "A", "z");
             r.rs.Delete();
         },
         "CSS{P{color}} HTML{A{x}}"},
        {"a shown row removed with its groups",
         [](TRefRows& r, TGroupedModel&) {
             Go(r, "P", "color");
             r.rs.Delete();
         },
         "HTML{A{x}}"},
        {"the row being edited survives a rebuild that would hide it",
         [](TRefRows& r, TGroupedModel& m) {
             // Neither "q" nor "w" passes the filter, yet the row is shown because it is being
             // edited at the rebuild. Posting it causes no rebuild, so it stays.
             Go(r, "B", "q");
             r.rs.SetValue(R::ATTR, "w");
             m.SetRowFilter(Attributes(r, {"x", "color"}));
             EXPECT_EQ(Dump(m), "CSS{P{color}} HTML{A{x} B{w}}");
             r.rs.Post();
         },
         "CSS{P{color}} HTML{A{x} B{w}}"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRefRows rows;
        rows.Add(0, "A", "x");
        rows.Add(0, "B", "q");
        rows.Add(1, "P", "color");
        rows.Add(0, "A", "z");
        TGroupedModel model(rows.rs);
        R::Configure(model);
        // This filter hides B.q and A.z, which gives the cases both a hidden group and a hidden
        // row within a shown group.
        model.SetRowFilter(Attributes(rows, {"x", "color"}));
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        ASSERT_EQ(Dump(model), "CSS{P{color}} HTML{A{x}}");
        c.change(rows, model);
        EXPECT_EQ(Dump(model), c.expected);
        // The lookups are checked after each change, since inserting or deleting rows shifts the
        // positions of hidden rows as well.
        ExpectLookupsAgree(model);
    }
}

// The row set's current row hidden: the view shows no current row, and a
// move to a shown row works as ever; shown again, the row is current again.
TEST(GroupedModelFilter, TheViewLetsGoOfAHiddenCurrentRow) {
    TRefRows rows;
    const TRowKey x = rows.Add(0, "A", "x");
    const TRowKey q = rows.Add(0, "B", "q");
    TGroupedModel model(rows.rs);
    R::Configure(model);
    TGroupedView view;
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    rows.rs.LocateKey(q);
    ASSERT_EQ(model.KeyOf(view.currentIndex()), q);

    model.SetRowFilter(Attributes(rows, {"x"}));
    EXPECT_FALSE(view.currentIndex().isValid());
    // The filter affects the view alone; the row set keeps its current row.
    EXPECT_EQ(rows.rs.CurrentKey(), q);
    // A hidden row has no index, and MoveTo refuses the invalid one without moving.
    EXPECT_FALSE(model.MoveTo(model.IndexOfKey(q)));
    EXPECT_TRUE(view.SelectKey(x));
    EXPECT_EQ(rows.rs.CurrentKey(), x);

    rows.rs.LocateKey(q);  // moved by someone else
    EXPECT_FALSE(view.currentIndex().isValid());
    model.SetRowFilter({});
    // Nobody moves the row set here: the rebuild alone makes the view pick up the current row
    // again.
    EXPECT_EQ(model.KeyOf(view.currentIndex()), q);
}
