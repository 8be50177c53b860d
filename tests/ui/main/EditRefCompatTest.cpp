/*
 * Checks that the compatibility command stores the row being edited, opens its editor, and
 * refreshes the grid only when the editor reports a change. Each scripted callback stands in for
 * one visit to the editor: it alters the reference directly, and its result tells the window
 * whether to rebuild the rows.
 */
#include "ui/main/EditRefWorld.h"

#include "rows/RowSet.h"

#include <QAction>
#include <gtest/gtest.h>

#include <memory>

namespace {

class EditRefCompat : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TfrmEditRef>(w.Context());
        ASSERT_FALSE(window->Terminated());
        // The model is emptied and given its two attributes before FillGrid, since the rows show
        // only what the model held when they were last built.
        w.ClearModel();
        w.Attr(ttHTML, "TD", "align");
        w.Attr(ttHTML, "TD", "valign");
        window->FillGrid();
    }
    // The compatibility shown on the row of TD.align.
    int ShownCompat() {
        TRowSet& rs = window->Rows();
        const int row = rs.FindRow([&](int r) {
            return rs.Value(r, fldTAG).Text() == "TD" && rs.Value(r, fldATTR).Text() == "align";
        });
        EXPECT_GE(row, 0);
        return rs.Value(row, fldCOMPAT).AsInteger();
    }

    // Declared before the window, so it is destroyed after the window built on its context.
    TEditRefWorld w{TEditRefWorld::Small};
    std::unique_ptr<TfrmEditRef> window;
};

}  // namespace

TEST_F(EditRefCompat, TheEditorIsOpenedAndItsChangesShown) {
    QAction* command = Action(*window, "actnCompatibility");
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isEnabled());
    EXPECT_EQ(command->property("helpContext").toInt(), 702);
    EXPECT_EQ(ShownCompat(), 0);

    // The row being edited is stored before the editor opens.
    window->Rows().Edit();
    // Must be queued before the trigger, which runs the callback.
    w.windows.Expect("Compatibility", [&] {
        EXPECT_EQ(window->Rows().State(), TRowSetState::Browse);
        return false;
    });
    command->trigger();

    // A change the editor does not report is not shown before the next rebuild.
    w.windows.Expect("Compatibility", [&] {
        w.Ref().SetCompatibility("TD.align", 3);
        return false;
    });
    command->trigger();
    EXPECT_EQ(ShownCompat(), 0);

    w.windows.Expect("Compatibility", [&] {
        w.Ref().SetCompatibility("TD.align", 4);
        return true;
    });
    command->trigger();
    // The row holds the code less one, so code 4 reads as 3; the unreported code 3 would have read
    // as 2.
    EXPECT_EQ(ShownCompat(), 3);
    EXPECT_EQ(w.windows.Opened(), (std::vector<std::string>(3, "Compatibility")));
}
