// The finder of the find bar works on any grid it is given: no main window.
#include "base/Kinds.h"
#include "rows/ReferenceRows.h"
#include "rows/RowSet.h"
#include "ui/grid/FindBar.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

TEST(GridFind, FindsCountsAndHidesOnAGridOfItsOwn) {
    TRowSet rows;
    DefineReferenceFields(rows);
    rows.SetOnCalcFields(CalcReferenceFields);
    for (const char* attr : {"href", "name", "target"}) {
        rows.Append();
        rows.SetValue(fldTAGTYPE, static_cast<int>(ttHTML));
        rows.SetValue(fldTAG, "A");
        rows.SetValue(fldATTR, attr);
        rows.SetValue(fldTYPE, "Text");
        rows.Post();
    }
    TGroupedModel model(rows);
    model.SetColumns({fldATTR, fldTYPE, fldCOMPAT});
    model.SetGrouping({fldSECTION, fldTAG});
    TGroupedView view;
    view.setModel(&model);
    TFindBar bar;
    QLabel count;
    int lost = 0;
    // Run carries out each step at once, so the checks can follow the keys directly. The finder
    // holds on to objects declared above it and, being last, is destroyed first.
    TGridFind find(bar, rows, model, view, &count,
                   {.Run = [](const std::function<void()>& step) { step(); },
                    .ShowCurrentRow = [] {},
                    .CurrentLost = [&] { ++lost; }});

    // Every row is counted while nothing is looked for.
    EXPECT_EQ(count.text(), "3 rows");
    find.Show();
    bar.findChild<QCheckBox*>("chkHideOthers")->setChecked(true);
    auto* field = bar.findChild<QLineEdit*>("edtFind");
    // Of "href", "name" and "target" only the last contains "ta", and the type "Text" does not
    // match either.
    QTest::keyClicks(field, "ta");
    EXPECT_EQ(count.text(), "1 of 3 rows");
    ASSERT_EQ(model.ShownRows().size(), 1u);
    EXPECT_EQ(rows.Value(model.ShownRows()[0], fldATTR).Text(), "target");
    // "target" was appended last and is the current row, so hiding the other two does not take it
    // away.
    EXPECT_EQ(lost, 0);

    // The text is now "tax", which no row contains. The current row is hidden too, and that is
    // reported once.
    QTest::keyClicks(field, "x");
    EXPECT_TRUE(model.ShownRows().empty());
    EXPECT_EQ(lost, 1);

    // Closing ends the hiding as well as the search, so all three rows return.
    find.Close();
    EXPECT_EQ(model.ShownRows().size(), 3u);
    EXPECT_EQ(count.text(), "3 rows");
    // The count follows the rows once an edit is done.
    for (const char* expected : {"2 rows", "1 row", "0 rows"}) {
        // Each round deletes the first remaining row; a single row is counted in the singular.
        rows.MoveTo(0);
        rows.Delete();
        // The label may be updated in a posted step, so events run before it is read.
        QApplication::processEvents();
        EXPECT_EQ(count.text(), expected);
    }
}
