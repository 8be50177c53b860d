#include "ui/main/EditRefWorld.h"

#include "rows/RowSet.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"
#include "ui/pane/PropertyPane.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace {

// The view stays with the user: after each change the current row is the
// one worked on (or, when it is gone, its neighbour), and it is in view.
class EditRefStay : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TfrmEditRef>(w.Context());
        w.ClearModel();
        // More rows than the grid shows, and one tag of many attributes.
        for (int t = 10; t < 70; ++t)
            for (const char* a : {"b", "d", "f"})
                w.Attr(ttHTML, "T" + std::to_string(t), a);
        for (int a = 10; a < 50; ++a)
            w.Attr(ttHTML, "T40", "m" + std::to_string(a));
        window->resize(700, 420);
        window->FillGrid();
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    TGroupedModel& Model() { return window->GridModel(); }
    // The current node: its tag, its attribute (empty for a tag's row), and
    // whether it is wholly in view.
    struct TAt {
        std::string tag, attr;
        bool shown;
        bool operator==(const TAt&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const TAt& at) {
            return out << at.tag << "." << at.attr << (at.shown ? " shown" : " not shown");
        }
    };
    TAt At() {
        QApplication::processEvents();
        const QModelIndex current = window->Grid().currentIndex();
        const bool tagRow = Model().Level(current) == 1;
        const int row = Model().FirstRowOf(current);
        EXPECT_GE(row, 0);
        if (row < 0)
            return {};
        const TRowSet& rows = window->Rows();
        return {std::string(rows.Value(row, fldTAG).Text()),
                tagRow ? std::string() : std::string(rows.Value(row, fldATTR).Text()),
                window->Grid().viewport()->rect().contains(window->Grid().visualRect(current))};
    }
    // Types into the Attribute cell of the current row and stores it with Enter.
    void Rename(const char* name) {
        const QModelIndex cell =
            Model().IndexOfKey(window->Rows().CurrentKey(), Model().ColumnOfField(fldATTR));
        window->Grid().setCurrentIndex(cell);
        static_cast<QAbstractItemView&>(window->Grid()).edit(cell);
        QApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    void Delete() {
        w.messages.Answer(TMsgAnswer::Yes);
        Action(*window, "actnDelete")->trigger();
    }

    TEditRefWorld w{TEditRefWorld::Small};
    std::unique_ptr<TfrmEditRef> window;
};

}  // namespace

TEST_F(EditRefStay, TheCurrentRowIsTheOneWorkedOnAndInView) {
    struct TCase {
        const char* what;
        std::string tag, attr;  // where the user is
        std::function<void()> change;
        TAt expected;
    } cases[] = {
        {"a rename sorted far down", "T40", "b", [&] { Rename("zz"); }, {"T40", "zz", true}},
        {"a rename sorted far up", "T40", "m49", [&] { Rename("a"); }, {"T40", "a", true}},
        {"an attribute deleted: the next", "T20", "d", [&] { Delete(); }, {"T20", "f", true}},
        {"a tag's last attribute deleted: the next row",
         "T21",
         "f",
         [&] { Delete(); },
         {"T22", "b", true}},
        {"a tag deleted: the next", "T50", "", [&] { Delete(); }, {"T51", "", true}},
        {"a rebuild on a tag's row", "T60", "", [&] { window->FillGrid(); }, {"T60", "", true}},
        {"a rebuild on an attribute", "T62", "d", [&] { window->FillGrid(); }, {"T62", "d", true}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(window->SelectRow(ttHTML, c.tag, c.attr));
        c.change();
        EXPECT_EQ(At(), c.expected);
    }
}

// A tag renamed on the tag page is applied before a command that needs the
// model whole (here the review of the changes), which rebuilds the rows: the
// user is still on the tag's row, under its new name, in view.
TEST(EditRefStayOnRename, ATagRenamedOnItsPageStaysCurrent) {
    TEditRefWorld w;  // the samples, whose tags have rules to show on the page
    TfrmEditRef window(w.Context());
    window.resize(700, 420);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Action(window, "actnShowProperties")->setChecked(true);
    ASSERT_TRUE(window.SelectRow(ttHTML, "TR", ""));
    QApplication::processEvents();
    QWidget* page = window.findChild<QWidget*>("pageTag");
    ASSERT_NE(page, nullptr);
    auto* name = page->findChild<QLineEdit*>("editName");
    ASSERT_NE(name, nullptr);
    name->selectAll();
    QTest::keyClicks(name, "ROW");
    w.messages.Answer(TMsgAnswer::Yes);
    w.windows.Expect("ReviewChanges");
    Action(window, "actnReviewChanges")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(w.Ref().Tags(ttHTML).Contains("ROW"));
    const QModelIndex current = window.Grid().currentIndex();
    EXPECT_EQ(window.GridModel().Level(current), 1);
    EXPECT_EQ(window.SelectedTag(), "ROW");
    EXPECT_TRUE(window.Grid().viewport()->rect().contains(window.Grid().visualRect(current)));
}
