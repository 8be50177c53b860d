#include "ui/main/EditRefWorld.h"

#include "model/ReferenceModel.h"
#include "reffiles/RefDiff.h"
#include "rows/ReferenceRows.h"
#include "rows/RowSet.h"
#include "shell/ReviewChanges.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"

#include <QApplication>
#include <QStatusBar>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// What is unsaved, as the window shows it: the title's mark, the marks of
// the section rows, the status line after a save.
class EditRefUnsaved : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TfrmEditRef>(w.Context());
        ASSERT_FALSE(window->Terminated());
        w.ClearModel();
        w.Attr(ttHTML, "A", "href", "URL");
        w.Attr(ttHTML, "A", "name");
        w.Attr(ttCSS, "@page", "size");
        // The files hold what the model holds.
        w.Ref().SetModified(ttHTML, true);
        w.Ref().SetModified(ttCSS, true);
        window->FillGrid();
        Action(*window, "actnSaveAll")->trigger();
        ASSERT_FALSE(w.Ref().Modified(ttHTML));
        ASSERT_FALSE(w.Ref().Modified(ttCSS));
    }
    // The captions of the section rows, in grid order.
    std::vector<std::string> Sections() {
        std::vector<std::string> captions;
        const TGroupedModel& m = window->GridModel();
        for (int r = 0; r < m.rowCount({}); ++r)
            captions.push_back(m.index(r, 0).data().toString().toStdString());
        return captions;
    }
    std::string Status() { return window->statusBar()->currentMessage().toStdString(); }
    void DeleteName() {
        ASSERT_TRUE(window->SelectRow(ttHTML, "A", "name"));
        w.messages.Answer(TMsgAnswer::Yes);
        Action(*window, "actnDelete")->trigger();
        ASSERT_EQ(w.Ref().GetPathType("A", "name", ttHTML), nullptr);
    }

    TEditRefWorld w{TEditRefWorld::Small};
    std::unique_ptr<TfrmEditRef> window;
};

}  // namespace

TEST_F(EditRefUnsaved, AnEditMarksTheTitleAndItsSectionUntilSaved) {
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(Sections(), (std::vector<std::string>{"Section: CSS", "Section: HTML"}));

    DeleteName();
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(Sections(), (std::vector<std::string>{"Section: CSS", "Section: HTML *"}));

    Action(*window, "actnSaveHTML")->trigger();
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(Sections(), (std::vector<std::string>{"Section: CSS", "Section: HTML"}));
    EXPECT_EQ(Status(), "Saved html40.ref");

    // A save with nothing to write says nothing.
    Action(*window, "actnSaveAll")->trigger();
    EXPECT_EQ(Status(), "");
}

// The types and the compatibility reference have no section: the title
// still shows that they are unsaved.
TEST_F(EditRefUnsaved, TheTypesAndTheCompatibilityMarkTheTitle) {
    struct TCase {
        const char* what;
        std::function<void(bool)> mark;
    } cases[] = {
        {"types", [&](bool on) { w.Types().Modified = on; }},
        {"compatibility", [&](bool on) { w.Ref().CompatModified = on; }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.mark(true);
        Action(*window, "actnShowProperties")->trigger();  // any command looks again
        EXPECT_TRUE(window->isWindowModified());
        EXPECT_EQ(Sections(), (std::vector<std::string>{"Section: CSS", "Section: HTML"}));
        c.mark(false);
        Action(*window, "actnShowProperties")->trigger();
        EXPECT_FALSE(window->isWindowModified());
    }
}

// A failed save says what it did not write, beside what it did.
TEST_F(EditRefUnsaved, AFailedSaveSaysWhatItDidNotWrite) {
    DeleteName();
    w.Ref().SetModified(ttCSS, true);
    w.settings.Path(TRefFile::HTML) = w.dir.File("missing") + "/html.ref";
    w.messages.Answer(TMsgAnswer::OK);
    Action(*window, "actnSaveAll")->trigger();
    ASSERT_FALSE(w.messages.Shown().empty());
    EXPECT_EQ(w.messages.Shown().back().caption, "Error");
    EXPECT_EQ(Status(), "Not saved: html.ref, css20.ref");
    EXPECT_TRUE(window->isWindowModified());

    w.settings.Path(TRefFile::HTML) = w.dir.File("html40.ref");
    Action(*window, "actnSaveAll")->trigger();
    EXPECT_EQ(Status(), "Saved html40.ref, css20.ref");
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_FALSE(w.Ref().Modified(ttCSS));
}

// The review lists the kinds with changes, the row being edited stored
// first; going to a difference selects its row.
TEST_F(EditRefUnsaved, ReviewListsTheChangesAndGoesToTheRowChosen) {
    DeleteName();
    // A retype still in its cell.
    ASSERT_TRUE(window->SelectRow(ttHTML, "A", "href"));
    const QModelIndex type = window->GridModel().IndexOfKey(
        window->Rows().CurrentKey(), window->GridModel().ColumnOfField(fldTYPE));
    ASSERT_TRUE(window->GridModel().setData(type, "Text", Qt::EditRole));
    ASSERT_TRUE(window->SelectRow(ttCSS, "@page", "size"));

    w.windows.Expect("ReviewChanges", [&] {
        EXPECT_EQ(w.windows.Reviews.size(), 1u);
        if (w.windows.Reviews.size() != 1)
            return false;
        const TFileReview& html = w.windows.Reviews[0];
        EXPECT_EQ(html.file, TRefFile::HTML);
        std::vector<std::string> lines;
        for (const auto& d : html.differences)
            lines.push_back(RefJson::Line(d));
        EXPECT_EQ(lines, (std::vector<std::string>{"tag A, attribute href: retyped: URL -> Text",
                                                   "tag A, attribute name: removed"}));
        w.windows.ReviewChosen = PlaceOf(html.file, html.differences.at(0));
        return true;
    });
    Action(*window, "actnReviewChanges")->trigger();
    EXPECT_EQ(window->SelectedTag(), "A");
    EXPECT_EQ(window->SelectedAttr(), "href");
    EXPECT_TRUE(w.Ref().Modified(ttHTML));
}
