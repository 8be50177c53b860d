/*
 * Feeds TfrmReviewChanges with differences between two reference texts and checks the rows of its
 * tree, its summary and the place it holds once closed. Review() builds the input by editing a
 * copy of the JSON from Html() and diffing it against the unedited one, so a test states just its
 * edit. Rows() flattens the tree to strings, so a whole listing is compared at once, order
 * included. Controls are looked up by name, so renaming one in the window fails here at run time,
 * not when compiling.
 */
#include "ui/main/ReviewWindow.h"

#include "reffiles/DiffFiles.h"
#include "reffiles/RefJson.h"
#include "ui/MouseTesting.h"
#include "ui/dialogs/DialogTesting.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

using json = nlohmann::ordered_json;
using DiffFiles::Html;

// The window's rows: a file's row, then one row per difference with its
// two columns.
std::vector<std::string> Rows(const QTreeWidget& tree) {
    std::vector<std::string> rows;
    for (int f = 0; f < tree.topLevelItemCount(); ++f) {
        const QTreeWidgetItem* file = tree.topLevelItem(f);
        rows.push_back(file->text(0).toStdString());
        for (int r = 0; r < file->childCount(); ++r) {
            const QTreeWidgetItem* row = file->child(r);
            // The indent sets a child row apart from a file's row. A note has an empty second
            // column and so gets no " | ".
            rows.push_back("  " + row->text(0).toStdString() +
                           (row->text(1).isEmpty() ? "" : " | " + row->text(1).toStdString()));
        }
    }
    return rows;
}

// The unedited text goes first in the diff, as the side on disk; swapped, an added tag would be
// listed as removed. The empty third field means that the file was read without an error.
TFileReview Review(const std::function<void(json&)>& edit) {
    json after = Html();
    edit(after);
    return {TRefFile::HTML,
            "/refs/html40.ref",
            {},
            RefJson::Diff(RefJson::Build(Html().dump()), RefJson::Build(after.dump()))};
}

}  // namespace

// Each kind of change of a tag file once; the window lists the text form's
// differences under their file.
TEST(ReviewWindow, ListsEachKindOfChangeUnderItsFile) {
    struct TCase {
        const char* what;
        std::function<void(json&)> edit;
        std::vector<std::string> rows;
    } cases[] = {
        {"tag added",
         [](json& j) {
             // Html() holds two tags, A and P, so the copy of A lands at index 2. It brings A's
             // attributes along, yet the new tag is still listed as one row.
             j["tags"].push_back(j["tags"][0]);
             j["tags"][2]["name"] = "B";
         },
         {"  tag B | added"}},
        {"tag removed", [](json& j) { j["tags"].erase(1); }, {"  tag P | removed"}},
        {"tag renamed",
         [](json& j) { j["tags"][1]["name"] = "PARA"; },
         {"  tag P | renamed to PARA"}},
        {"attribute added",
         [](json& j) {
             j["tags"][0]["attributes"].push_back({{"name", "rel"}, {"type", "Text"}});
         },
         {"  tag A, attribute rel | added as Text"}},
        {"attribute removed",
         [](json& j) { j["tags"][0]["attributes"].erase(0); },
         {"  tag A, attribute href | removed"}},
        {"attribute retyped",
         [](json& j) { j["tags"][0]["attributes"][1]["type"] = "URL"; },
         {"  tag A, attribute name | retyped: Text -> URL"}},
        {"rules changed",
         [](json& j) { j["tags"][0]["rules"].clear(); },
         {"  tag A | rules changed"}},
        {"nothing", [](json&) {}, {"  No differences from the file on disk."}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TFileReview review = Review(c.edit);
        TfrmReviewChanges window({review});
        // Each edit is one difference.
        std::vector<std::string> expected{review.differences.empty()
                                              ? "HTML: html40.ref (0 differences)"
                                              : "HTML: html40.ref (1 difference)"};
        // With no edit the heading counts 0 differences but a note row still follows, so child
        // rows are not a measure of the count.
        expected.insert(expected.end(), c.rows.begin(), c.rows.end());
        EXPECT_EQ(Rows(*Control<QTreeWidget>(window, "treeChanges")), expected);
    }
}

TEST(ReviewWindow, SaysWhatItCannotListAndWhenNothingIsUnsaved) {
    TfrmReviewChanges nothing({});
    EXPECT_EQ(Control<QLabel>(nothing, "lblSummary")->text(), "Nothing is unsaved.");
    EXPECT_EQ(Control<QTreeWidget>(nothing, "treeChanges")->topLevelItemCount(), 0);

    // A review with an error text has no differences: it adds nothing to the summary's count, 0 +
    // 1 = 1, but is still one of its 2 files.
    const TFileReview failed{
        TRefFile::Compat, "/refs/compat.ref", "The file /refs/compat.ref cannot be read.", {}};
    TfrmReviewChanges window({failed, Review([](json& j) { j["tags"].erase(0); })});
    EXPECT_EQ(Rows(*Control<QTreeWidget>(window, "treeChanges")),
              (std::vector<std::string>{"Compatibility: compat.ref (0 differences)",
                                        "  The file /refs/compat.ref cannot be read.",
                                        "HTML: html40.ref (1 difference)", "  tag A | removed"}));
    EXPECT_EQ(Control<QLabel>(window, "lblSummary")->text().toStdString(),
              "1 difference in 2 files with unsaved changes, against their files on disk. "
              "Double-click a difference, or press Enter on it, to go to it.");
}

// A double click or Enter on a difference closes the window with its place;
// on a file's row or a note nothing happens.
TEST(ReviewWindow, GoesToTheDifferenceChosen) {
    // Two differences, in the order of the tags: the retyped attribute of A is child 0, the
    // renamed P child 1. Choosing the second shows that the place follows the row.
    const TFileReview review = Review([](json& j) {
        j["tags"][0]["attributes"][0]["type"] = "Text";
        j["tags"][1]["name"] = "PARA";
    });
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Enter" : "double click");
        TfrmReviewChanges window({review});
        window.show();
        auto* tree = Control<QTreeWidget>(window, "treeChanges");
        // The rows need their final geometry before visualItemRect() can give a point to click.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto act = [&](QTreeWidgetItem* item) {
            // Enter acts on the current item, whereas the double click finds its row by position.
            tree->setCurrentItem(item);
            tree->setFocus();
            if (byKey) {
                QTest::keyClick(tree, Qt::Key_Return);
                return;
            }
            DoubleClick(tree->viewport(), tree->visualItemRect(item).center());
        };
        // The file's row comes first because the next choice closes the window.
        act(tree->topLevelItem(0));
        EXPECT_TRUE(window.isVisible());
        act(tree->topLevelItem(0)->child(1));
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Accepted);
        EXPECT_EQ(window.Chosen().Target, TReviewPlace::Row);
        EXPECT_EQ(window.Chosen().Kind, ttHTML);
        // The place carries the new name, since the unsaved data no longer has a tag P.
        EXPECT_EQ(window.Chosen().Tag, "PARA");
        EXPECT_EQ(window.Chosen().Attr, "");
    }
}
