/*
 * Runs the import from the main window's action through to the files on disk. Answers queued in
 * the world's dialogs choose the source files, WhileModal works the dialog that the action opens,
 * and the outcome is read from the grid, the model's modified flags and the saved files. Answers
 * have to be queued before the action is triggered, since the import asks for its first source
 * before its window is there.
 */
#include "platform/Messages.h"
#include "reffiles/RefJson.h"
#include "shell/WebImport.h"
#include "types/PropTypeSupport.h"
#include "ui/QtWindows.h"
#include "ui/dialogs/DialogTesting.h"
#include "ui/import/ImportUnit.h"
#include "ui/main/EditRefWorld.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace {

// Custom data of both kinds and compatibility data, shaped like the packages'.
const char* const HTMLData = R"({"version": 1.1,
  "tags": [{"name": "dialog", "description": "A dialog box",
            "attributes": [{"name": "mode", "valueSet": "dm"}]}],
  "valueSets": [{"name": "dm", "values": [{"name": "modal"}, {"name": "modeless"}]}]})";
// The listed values have no name of their own here; they come in as a type named after the
// property, Overscroll.
const char* const CSSData = R"({"version": 1.1,
  "properties": [{"name": "overscroll", "values": [{"name": "auto"}, {"name": "contain"}]}]})";
// Both codes belong to entries that the other two sources bring, so leaving out such an entry can
// take its code along.
const char* const CompatData = R"({"__meta": {},
  "html": {"elements": {"dialog": {"__compat": {"status": {"deprecated": true}}}}},
  "css": {"properties": {"overscroll": {"__compat": {"status": {"deprecated": true}}}}}})";

// Matching by prefix lets a caller pass "Types" without the count that follows it in the row's
// text. ADD_FAILURE does not leave the function, so a missing group also gives the caller a null.
QTreeWidgetItem* Group(QTreeWidget* tree, const QString& prefix) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0).startsWith(prefix))
            return tree->topLevelItem(i);
    ADD_FAILURE() << "no group " << prefix.toStdString();
    return nullptr;
}

// The names of the entries of a saved file's text form under `list`.
std::set<std::string> SavedNames(const std::string& path, const char* list, const char* key) {
    std::set<std::string> names;
    // The parsed file is const, so [] cannot add a missing member: `list` and `key` have to exist
    // in the file that is read.
    const auto file = nlohmann::json::parse(RefJson::Dump(*Files::ReadWholeFile(path)));
    for (const auto& e : file[list])
        names.insert(e[key].get<std::string>());
    return names;
}

// Members are built in the order declared: the context refers to the world and the windows, and
// the main window takes the context, so these must stay in this order. The constructor's body runs
// after all of them, when the directory for the sources exists.
struct ImportWindow : ::testing::Test {
    ImportWindow() {
        sources.Write("html.json", HTMLData);
        sources.Write("css.json", CSSData);
        sources.Write("data.json", CompatData);
        main.show();
    }
    TQtWindows windows;
    TEditRefWorld world;
    // The fixture's own TQtWindows goes in here instead of world.windows, so the import opens a
    // real QDialog that the tests can click in.
    TEditRefContext context{world.globals, world.settings, world.messages, world.dialogs, windows};
    TfrmEditRef main{context};
    TTempDir sources;
};

TEST_F(ImportWindow, AppliesTheCheckedChangesAndTheSavedFilesHoldExactlyThose) {
    // One answer is used up by opening the import and one by each of the two clicks on
    // btnAddSource, in this order.
    world.dialogs.Answer(sources.File("html.json"));
    world.dialogs.Answer(sources.File("css.json"));
    world.dialogs.Answer(sources.File("data.json"));
    WhileModal(
        [&](QDialog& dialog) {
            for (int more = 0; more < 2; ++more)
                QTest::mouseClick(Control<QPushButton>(dialog, "btnAddSource"), Qt::LeftButton);
            auto* tree = Control<QTreeWidget>(dialog, "treePlan");
            // The two types are DialogMode, from the value set, and Overscroll, from the
            // property's values; the two codes are those of the tag and the property.
            EXPECT_EQ(Control<QLabel>(dialog, "lblCounts")->text(),
                      "To apply: 1 tag, 1 attribute, 1 property, 2 types, 2 compatibility codes");
            // The user leaves out the CSS property; its type and code go with it.
            QTreeWidgetItem* css = Group(tree, "CSS properties (1)");
            // A fatal assertion returns from this lambda only, not from the test.
            ASSERT_NE(css, nullptr);
            css->setCheckState(0, Qt::Unchecked);
            EXPECT_EQ(Control<QLabel>(dialog, "lblCounts")->text(),
                      "To apply: 1 tag, 1 attribute, 1 type, 1 compatibility code");
            // One of the two types is still checked, so their group is neither full nor empty.
            EXPECT_EQ(Group(tree, "Types")->checkState(0), Qt::PartiallyChecked);
            QTest::mouseClick(Control<QPushButton>(dialog, "btnApply"), Qt::LeftButton);
        },
        [&] {
            Action(main, "actnImport")->trigger();
            return 0;
        });
    EXPECT_EQ(world.windows.Opened(), std::vector<std::string>{});
    EXPECT_TRUE(GridNode(main.GridModel(), "HTML", "DIALOG", "mode").isValid());
    // The flags are looked at before Save All, because writing the files clears them.
    EXPECT_TRUE(world.Ref().Modified(ttHTML) && world.Types().Modified);
    EXPECT_FALSE(world.Ref().Modified(ttCSS));

    Action(main, "actnSaveAll")->trigger();
    EXPECT_TRUE(world.messages.Shown().empty());
    const std::set<std::string> tags = SavedNames(world.Path(TRefFile::HTML), "tags", "name");
    EXPECT_TRUE(tags.count("DIALOG"));
    const std::set<std::string> types = SavedNames(world.Path(TRefFile::Types), "types", "name");
    EXPECT_TRUE(types.count("DialogMode"));
    EXPECT_FALSE(types.count("Overscroll"));
    EXPECT_FALSE(SavedNames(world.Path(TRefFile::CSS), "properties", "name").count("overscroll"));
    const std::set<std::string> keys = SavedNames(world.Path(TRefFile::Compat), "entries", "key");
    EXPECT_TRUE(keys.count("DIALOG"));
    // A code's key is the tag, a dot and the attribute; a style property has an empty tag and a
    // "!" before its name.
    EXPECT_FALSE(keys.count(".!overscroll"));
}

// An applied import is one step of the history, undone past a save: the
// files saved then are those before the import, and after a redo those the
// import saved.
TEST_F(ImportWindow, AnAppliedImportIsOneStepOfTheHistory) {
    const std::vector<std::string> paths = {
        world.Path(TRefFile::HTML), world.Path(TRefFile::CSS), world.Path(TRefFile::Types),
        world.Path(TRefFile::Compat), world.Path(ttHTML) /* the index files follow it */};
    auto files = [&] {
        std::vector<std::string> bytes;
        for (const std::string& p : paths)
            bytes.push_back(*Files::ReadWholeFile(p));
        return bytes;
    };
    // Taken before the import, as the bytes that the save after the undo must give again.
    const std::vector<std::string> before = files();
    world.dialogs.Answer(sources.File("html.json"));
    world.dialogs.Answer(sources.File("css.json"));
    world.dialogs.Answer(sources.File("data.json"));
    WhileModal(
        [&](QDialog& dialog) {
            for (int more = 0; more < 2; ++more)
                QTest::mouseClick(Control<QPushButton>(dialog, "btnAddSource"), Qt::LeftButton);
            QTest::mouseClick(Control<QPushButton>(dialog, "btnApply"), Qt::LeftButton);
        },
        [&] {
            Action(main, "actnImport")->trigger();
            return 0;
        });
    ASSERT_TRUE(GridNode(main.GridModel(), "HTML", "DIALOG", "mode").isValid());
    QAction* undo = Action(main, "actnUndo");
    EXPECT_EQ(undo->text(), "&Undo Import");
    Action(main, "actnSaveAll")->trigger();
    const std::vector<std::string> imported = files();
    // If the import had left the files alone, the comparisons after undo and redo would hold
    // without proving anything.
    ASSERT_NE(imported, before);

    undo->trigger();
    EXPECT_FALSE(GridNode(main.GridModel(), "HTML", "DIALOG").isValid());
    EXPECT_EQ(FindType(world.Types(), "DialogMode"), nullptr);
    // The save cleared the flags, but the undo makes the model differ from the files again;
    // without the flags set anew, Save All would have no sign that these need writing.
    EXPECT_TRUE(world.Ref().Modified(ttHTML) && world.Ref().Modified(ttCSS));
    EXPECT_TRUE(world.Types().Modified && world.Ref().CompatModified);
    Action(main, "actnSaveAll")->trigger();
    EXPECT_TRUE(world.messages.Shown().empty());
    EXPECT_TRUE(files() == before);

    Action(main, "actnRedo")->trigger();
    EXPECT_TRUE(GridNode(main.GridModel(), "HTML", "DIALOG", "mode").isValid());
    Action(main, "actnSaveAll")->trigger();
    EXPECT_TRUE(files() == imported);
}

TEST_F(ImportWindow, EscChangesNothing) {
    world.dialogs.Answer(sources.File("html.json"));
    WhileModal([&](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
               [&] {
                   Action(main, "actnImport")->trigger();
                   return 0;
               });
    EXPECT_FALSE(GridNode(main.GridModel(), "HTML", "DIALOG").isValid());
    // Reading a source only fills the plan; the model is not touched until btnApply.
    EXPECT_FALSE(world.Ref().Modified(ttHTML) || world.Types().Modified);
    EXPECT_FALSE(world.Ref().CompatModified);
}

TEST_F(ImportWindow, ASourceThatCannotBeReadIsToldAndOpensNothing) {
    sources.Write("bad.json", "{");
    world.dialogs.Answer(sources.File("bad.json"));
    world.messages.Answer(TMsgAnswer::OK);
    // No WhileModal here: the message is answered in advance and no import dialog comes up.
    Action(main, "actnImport")->trigger();
    // Fatal, since the lines below index the first message.
    ASSERT_EQ(world.messages.Shown().size(), 1u);
    EXPECT_EQ(world.messages.Shown()[0].caption, "Error");
    // Only the start is compared, as the parser's own words follow the bracket.
    EXPECT_TRUE(
        world.messages.Shown()[0].text.starts_with(sources.File("bad.json") + ": not JSON ("))
        << world.messages.Shown()[0].text;
    EXPECT_FALSE(world.Ref().Modified(ttHTML));
}

}  // namespace
