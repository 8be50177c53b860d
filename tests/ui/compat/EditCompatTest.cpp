/*
 * Drives the compatibility editor by key presses and actions, and checks what reaches the grid,
 * the key list of the reference and the saved file. Entries given as key and code are written to
 * compat.ref and loaded into the reference; the window is then built on that list, edits go
 * through its row set, and a row reaches the list when it is stored. The fixture holds the window,
 * its context and the scripted answers that the tests share. Entries and the undo history are set
 * before Open, and an answer is queued before the step that asks for it. A cell shows one less
 * than the code in the list, so code 4 reads as 3.
 */
#include "model/ReferenceModel.h"
#include "platform/Stream.h"
#include "reffiles/RefJson.h"
#include "reffiles/RefWorld.h"
#include "rows/RowSet.h"
#include "shell/CompatFiles.h"
#include "support/FaultyFileSystem.h"
#include "support/ScriptedWindows.h"
#include "ui/compat/EditCompatUnit.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"
#include "ui/main/UndoHistory.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using TLines = std::vector<std::string>;
using TEntries = std::vector<std::pair<std::string, int>>;

// The JSON text that RefJson::Build turns into the bytes of a reference file; FileEntries is the
// way back.
std::string CompatJson(const TEntries& entries) {
    // The entries start as an array, so that an empty list still gives a file with an "entries"
    // array in it.
    nlohmann::json json = {{"file", "compat"}, {"entries", nlohmann::json::array()}};
    for (const auto& [key, code] : entries)
        json["entries"].push_back({{"key", key}, {"code", code}});
    return json.dump();
}

// Keeps the order of the file, so a comparison with Model() also checks the order in which the
// entries were saved. The JSON is const, where [] needs the name to exist: the bytes must be those
// of a list with "entries".
TEntries FileEntries(const std::string& bytes) {
    TEntries out;
    const nlohmann::json json = nlohmann::json::parse(RefJson::Dump(bytes));
    for (const auto& e : json["entries"])
        out.emplace_back(e["key"].get<std::string>(), e["code"].get<int>());
    return out;
}

// An invalid variant gives an empty string, so a cell without data dumps as nothing between its
// bars.
std::string Text(const QVariant& v) {
    return v.toString().toStdString();
}

// The grid as text: group captions, then "tag|prop|sub|value" under them.
TLines Dump(const TGroupedModel& m) {
    TLines out;
    for (int g = 0; g < m.rowCount(); ++g) {
        const QModelIndex group = m.index(g, 0);
        out.push_back(Text(group.data()));
        for (int r = 0; r < m.rowCount(group); ++r) {
            const QModelIndex i = m.index(r, 0, group);
            // The last column is read by its edit role, which gives the value of the cell whatever
            // text the display role makes of it.
            out.push_back("  " + Text(i.data()) + "|" + Text(i.siblingAtColumn(1).data()) + "|" +
                          Text(i.siblingAtColumn(2).data()) + "|" +
                          Text(i.siblingAtColumn(3).data(Qt::EditRole)));
        }
    }
    return out;
}

// The base TRefWorld brings the reference, the settings, the messages and the directory of the
// files. Each test starts from the seven entries of SetUp, unless it installs others before it
// opens the window.
struct EditCompat : ::testing::Test, TRefWorld {
    // The list of the window, and a few HTML tags and styles for the pick lists.
    void SetUp() override {
        // The codes run from 1 to 6 without a repeat except 2, and the order is not that of the
        // keys: tests can tell the file as installed (TD.align sixth) from the list in key order
        // (TD.align last).
        Install({{".align", 5},
                 {"P.!color", 2},
                 {"TABLE", 1},
                 {"TABLE.align", 4},
                 {"TABLE.style.color", 3},
                 {"TD.align", 2},
                 {"?xml", 6}});
        Entry(ttHTML, "TABLE", {{"border", nullptr}, {"align", nullptr}});
        // Spelled in lower case while the list holds TD.align: tests rely on this to see that tags
        // match in any case and that a typed "TD" takes the spelling of the pick list.
        Entry(ttHTML, "td", {{"valign", nullptr}, {"align", nullptr}});
        // Here to be left out: PickLists expects no !DOCTYPE among the tags.
        Entry(ttHTML, "!DOCTYPE");
        Ref().Styles.Add("color", nullptr);
        Ref().Styles.Add("Border", nullptr);
    }
    // Writes the file and loads the list from the same bytes, so that both agree when the window
    // opens. A second call replaces the list.
    void Install(const TEntries& entries) {
        dir.Write("compat.ref", RefJson::Build(CompatJson(entries)));
        TMemoryStream content(dir.Read("compat.ref"));
        Ref().LoadCompatibility(content);
    }
    // Builds the context anew from the fixture, so steps must be set before the call to have an
    // effect. Key presses need an active window, hence the wait.
    TfrmCompatEditor& Open() {
        context = std::make_unique<TCompatContext>(
            TCompatContext{Ref(), settings, messages, dialogs, fs});
        context->Windows = &windows;
        context->Steps = steps;
        window = std::make_unique<TfrmCompatEditor>(*context);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }
    // The list in its own order, by key: "?xml" is installed last and comes second, after
    // ".align".
    TEntries Model() const {
        TEntries out;
        for (const auto& [key, code] : globals.HTMLRef->Compatibility)
            out.emplace_back(key, code);
        return out;
    }
    // A missing action fails the test but does not stop it: the caller gets null and has to check
    // before using it if the name is in doubt.
    QAction* Action(const char* name) {
        auto* a = window->findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    TGroupedView& Grid() { return window->Grid(); }
    TGroupedModel& GridModel() { return window->GridModel(); }
    TRowSet& Rows() { return window->Rows(); }

    // Makes the row of the key current, with the cell of the column focused.
    void Select(const std::string& key, int column = 0) {
        // The key is put together from the cells of each row, as the list spells it, and compared
        // exactly: after TD has become td, "TD.align" finds no row. Values of an edit not yet
        // stored count too.
        const int row = Rows().FindRow([&](int r) {
            TCompatKeyParts p;
            p.Css = Rows().Value(r, TfrmCompatEditor::fldSECTION).Text() == "CSS";
            p.Tag = Rows().Value(r, TfrmCompatEditor::fldTAG).Text();
            p.Prop = Rows().Value(r, TfrmCompatEditor::fldPROP).Text();
            p.Sub = Rows().Value(r, TfrmCompatEditor::fldSUB).Text();
            return CompatKey(p) == key;
        });
        // An ASSERT in a helper leaves the helper alone; the test goes on with the row that was
        // current before.
        ASSERT_GE(row, 0) << key;
        Grid().setCurrentIndex(GridModel().IndexOfRow(row, column));
        // The row set has to follow the grid, since the actions and Leave work on its current row.
        ASSERT_EQ(Rows().CurrentIndex(), row) << key;
    }
    // Null when no editor is open on the current cell. Tab moves the current cell, so the editor
    // is to be fetched anew for each cell.
    QWidget* Editor() { return Grid().indexWidget(Grid().currentIndex()); }
    // Types into the focused text cell and leaves it with Tab.
    void Type(const std::string& text) {
        // Tab stores the text and moves on to the next cell, so calls in a row fill a row:
        // Type("H1"), Type("border"), Type("") and Choose(1) go through Tag, Property, Subproperty
        // and Compatibility.
        QTest::keyClick(&Grid(), Qt::Key_F2);
        QWidget* editor = Editor();
        ASSERT_NE(editor, nullptr);
        // A cell opens either a plain line edit or a combo box with one inside; the keys go to the
        // line edit in both cases.
        QLineEdit* line = qobject_cast<QLineEdit*>(editor);
        if (line == nullptr)
            if (auto* combo = qobject_cast<QComboBox*>(editor))
                line = combo->lineEdit();
        ASSERT_NE(line, nullptr);
        // Emptied by hand, because keyClicks sends nothing for an empty text: without this
        // Type("") would leave the old text in place.
        line->selectAll();
        line->del();
        QTest::keyClicks(line, QString::fromStdString(text));
        QTest::keyClick(line, Qt::Key_Tab);
    }
    // Opens the focused text cell and leaves it with Tab, untouched.
    void Pass() {
        // Goes the same way as Type but changes no text, which shows whether merely opening a cell
        // alters its value.
        QTest::keyClick(&Grid(), Qt::Key_F2);
        QWidget* editor = Editor();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Tab);
    }
    // Picks a value in the focused compatibility cell.
    void Choose(int value) {
        QTest::keyClick(&Grid(), Qt::Key_F2);
        auto* combo = qobject_cast<QComboBox*>(Editor());
        ASSERT_NE(combo, nullptr);
        // Looked up by the value and not by the caption. The value is one less than the code it
        // stores: Choose(3) ends as code 4 in the list.
        const int item = combo->findData(value);
        ASSERT_GE(item, 0);
        combo->setCurrentIndex(item);
        // QComboBox sends activated for a choice of the user and not for setCurrentIndex, so the
        // signal is sent here as a click would.
        emit combo->activated(item);
    }
    // Leaves the current row for another one.
    void Leave() {
        // Moving to another row is what stores a pending edit. A refused row stays current and in
        // editing. With a single row there is nowhere to go and the call does nothing, so such a
        // test needs another way to store.
        const TRowKey from = Rows().CurrentKey();
        for (int i = 0; i < Rows().RowCount(); ++i)
            if (Rows().KeyAt(i) != from) {
                Grid().setCurrentIndex(GridModel().IndexOfRow(i));
                return;
            }
    }

    TScriptedFileDialogs dialogs;
    // Fails at the call set in FailAtCall, counted by Calls.
    TFaultyFileSystem fs;
    TScriptedWindows windows;
    std::unique_ptr<TCompatContext> context;
    // Null unless a test sets it: the window then works without a history.
    IUndoSteps* steps = nullptr;
    // Declared after the context it is built on, so that it is destroyed first.
    std::unique_ptr<TfrmCompatEditor> window;
};

}  // namespace

TEST_F(EditCompat, ShowsEveryKeyGroupedBySection) {
    Open();
    EXPECT_EQ(window->windowTitle(), "Compatibility Editor");
    // A "!" before the property puts a key in the CSS section: "P.!color" is tag P, property
    // color. Without it the parts are tag, property and subproperty, and an empty tag stays empty,
    // as in ".align". Under a caption the rows stand by their value: code 1 shows as 0 and comes
    // first, code 6 shows as 5 and comes last.
    EXPECT_EQ(Dump(GridModel()), (TLines{
                                     "Section: CSS",
                                     "  P|color||1",
                                     "Section: HTML",
                                     "  TABLE|||0",
                                     "  TD|align||1",
                                     "  TABLE|style|color|2",
                                     "  TABLE|align||3",
                                     "  |align||4",
                                     "  ?xml|||5",
                                 }));
    // The section column is the grouping only.
    QStringList headers;
    for (int c = 0; c < GridModel().columnCount(); ++c)
        headers << GridModel().headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"Tag", "Property", "Subproperty", "Compatibility"}));
    // White on navy, then on green.
    const QModelIndex css = GridModel().index(0, 0), html = GridModel().index(1, 0);
    EXPECT_EQ(css.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 0, 128));
    EXPECT_EQ(html.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 128, 0));
    EXPECT_EQ(html.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
    EXPECT_TRUE(Grid().isExpanded(css));
    EXPECT_TRUE(Grid().isExpanded(html));
    // A row of code 6 shows its entry as the main window does.
    Select("?xml", 3);
    EXPECT_EQ(Grid().currentIndex().data(Qt::DisplayRole).toString().toStdString(), "5");
    EXPECT_FALSE(window->Changed());
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(EditCompat, CommandsMenusAndBars) {
    Open();
    struct TCase {
        const char* name;
        const char* caption;
        const char* shortcut;
        int help;
    } cases[] = {
        {"actnOpen", "&Open...", "Ctrl+O", 676},
        {"actnSave", "&Save", "Ctrl+S", 677},
        {"actnSaveAs", "Save &as...", "", 2447},
        {"actnExit", "E&xit", "Alt+F4", 4582},
        {"actnAddRow", "&Add row", "", 678},
        {"actnDelRow", "&Delete row", "", 679},
        {"actnFind", "&Find...", "Ctrl+F", 7601},
        {"actnFindNext", "Find &Next", "F3", 7601},
        {"actnFindPrevious", "Find Pre&vious", "Shift+F3", 7601},
        {"actnHelpContents", "&Help Contents", "F1", 6},
        {"actnWhatsThis", "&What's this?", "", 10},
    };
    for (const TCase& c : cases) {
        QAction* a = Action(c.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text().toStdString(), c.caption);
        // An empty shortcut in the table checks that the action has none.
        EXPECT_EQ(a->shortcut().toString().toStdString(), c.shortcut) << c.name;
        EXPECT_EQ(a->property("helpContext").toInt(), c.help) << c.name;
    }
    EXPECT_EQ(window->property("helpContext").toInt(), 549);
    QStringList menus;
    for (QAction* a : window->findChild<QMenuBar*>("barMenu")->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&Help"}));
    auto* bar = window->findChild<QToolBar*>("barStandard");
    ASSERT_NE(bar, nullptr);
    QStringList tools;
    // Separators are actions as well; written as "|" they keep their place in the comparison.
    for (QAction* a : bar->actions())
        tools << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    EXPECT_EQ(tools, (QStringList{"actnOpen", "actnSave", "|", "actnAddRow", "actnDelRow"}));
}

TEST_F(EditCompat, PickLists) {
    Open();
    // The tags are spelled as the HTML reference has them, not as the keys of the list.
    EXPECT_EQ(window->TagChoices(), (QStringList{"TABLE", "td"}));
    // What the Property cell offers depends on the row: styles for a CSS row, the properties of
    // all tags, each once, for a row without a tag, and those of its own tag for the others. TD
    // finds the entry "td".
    Select("P.!color");
    EXPECT_EQ(window->PropChoices(), (QStringList{"Border", "color"}));
    Select(".align");
    EXPECT_EQ(window->PropChoices(), (QStringList{"align", "border", "valign"}));
    Select("TD.align");
    EXPECT_EQ(window->PropChoices(), (QStringList{"align", "valign"}));
    // A tag typed into the row changes the list at once.
    Select("TD.align", 0);
    // The row is still in editing here; the choices come from the cell and not from the list,
    // which still holds TD.align.
    Type("TABLE");
    EXPECT_EQ(window->PropChoices(), (QStringList{"align", "border"}));
}

TEST_F(EditCompat, ARenamedTagMovesTheKey) {
    Open();
    Select("TD.align", 0);
    // TH is not among the tags of the reference, so the cell takes a text its pick list lacks. The
    // old key goes, and code 2 moves on to the new one.
    Type("TH");
    Leave();
    EXPECT_EQ(Model(), (TEntries{{".align", 5},
                                 {"?xml", 6},
                                 {"P.!color", 2},
                                 {"TABLE", 1},
                                 {"TABLE.align", 4},
                                 {"TABLE.style.color", 3},
                                 {"TH.align", 2}}));
    EXPECT_TRUE(window->Changed());
}

TEST_F(EditCompat, ACodeChangeKeepsTheKey) {
    Open();
    struct TCase {
        const char* key;
        int value;
        int code;
    } cases[] = {
        {"TD.align", 3, 4},
        {"TABLE.align", 4, 5},  // "Obsolete"
        {"P.!color", 5, 6},     // "W3C XHTML 1.0"
        {".align", 6, 7},       // "WAPForum WML 1.0"
    };
    // The changes add up over the passes, each on a row of its own. Finding the code under the old
    // key, with the count still at seven, shows that no key was moved or added.
    for (const TCase& c : cases) {
        Select(c.key, 3);
        Choose(c.value);
        Leave();
        EXPECT_EQ(*Ref().Compatibility.Find(c.key), c.code) << c.key;
    }
    EXPECT_EQ(Model().size(), 7u);
}

// Keys longer than their cells (a file may hold them) survive their cells
// being opened and left.
TEST_F(EditCompat, LongKeysOpenedAndLeftStayWhole) {
    const std::string tag(30, 'T'), prop(40, 'p');
    const TEntries entries{{".!" + prop, 3}, {tag + "." + prop, 4}};
    Install(entries);
    Open();
    for (const auto& [key, code] : entries) {
        SCOPED_TRACE(key);
        Select(key, 0);
        // Two calls because Tab leads from the Tag cell to the Property cell, the two that hold
        // the long texts.
        Pass();
        Pass();
        Leave();
    }
    Action("actnSave")->trigger();
    // A text cut to the width of its cell would come back here as a shorter key.
    EXPECT_EQ(FileEntries(dir.Read("compat.ref")), entries);
    EXPECT_FALSE(window->Changed());
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(EditCompat, ARowStoredUnchangedKeepsItsCode) {
    Open();
    Select("?xml", 0);
    Type("?xml");  // the same text: the row is not even edited
    Select("?xml", 0);
    // Typing the same text never starts an edit, so the row is put into editing and stored by hand
    // to cover the storing of equal values as well.
    Rows().Edit();
    Rows().Post();
    EXPECT_EQ(*Ref().Compatibility.Find("?xml"), 6);
    EXPECT_FALSE(window->Changed());
}

// A row whose key another row holds is refused and stays in editing; a
// change of case alone is a new spelling of the row's own key.
TEST_F(EditCompat, ARowCannotTakeTheKeyOfAnother) {
    Open();
    const TEntries before = Model();
    Select("TD.align", 0);
    Type("table");
    // Queued first, since the message is shown and answered inside Leave.
    messages.Answer(TMsgAnswer::OK);
    Leave();
    ASSERT_EQ(messages.Shown().size(), 1u);
    const TShownMessage& shown = messages.Shown().back();
    EXPECT_EQ(shown.caption, "Error");
    EXPECT_EQ(shown.text, "Duplicate name \"TABLE.align\".");
    EXPECT_EQ(shown.icon, TMsgIcon::Error);
    EXPECT_EQ(Rows().State(), TRowSetState::Edit);
    // The typed "table" has become the spelling of the pick list, and the message names the key
    // built from it.
    EXPECT_EQ(Rows().AsString("TAG"), "TABLE");
    Rows().Cancel();

    // Keys are the same in any case.
    Select("P.!color");
    Action("actnAddRow")->trigger();
    // The new row takes its section from the CSS row it was added at, so the two cells make
    // "p.!color", which collides with "P.!color".
    Type("p");
    Type("color");
    messages.Answer(TMsgAnswer::OK);
    Leave();
    ASSERT_EQ(messages.Shown().size(), 2u);
    EXPECT_EQ(messages.Shown().back().text, "Duplicate name \"p.!color\".");
    EXPECT_EQ(Rows().State(), TRowSetState::Insert);
    Rows().Cancel();
    // The refused change and the refused new row have left no trace in the list.
    EXPECT_EQ(Model(), before);
    EXPECT_FALSE(window->Changed());

    Select("TD.align", 0);
    Type("td");
    Leave();
    EXPECT_EQ(Rows().State(), TRowSetState::Browse);
    TEntries respelled = before;
    // Only the spelling changes: the entry keeps its place and its code, so the expected list is
    // the old one with that key replaced.
    for (auto& entry : respelled)
        if (entry.first == "TD.align")
            entry.first = "td.align";
    EXPECT_EQ(Model(), respelled);
    EXPECT_TRUE(window->Changed());
}

TEST_F(EditCompat, AnEmptiedRowDisappearsAndItsKeyStays) {
    Open();
    Select("TD.align", 0);
    Type("");
    Type("");  // the Property cell, reached with Tab
    // The row stays in the grid while it is edited, and goes when it is left with neither tag nor
    // property.
    EXPECT_EQ(Rows().RowCount(), 7);
    Leave();
    EXPECT_EQ(Rows().RowCount(), 6);
    EXPECT_EQ(*Ref().Compatibility.Find("TD.align"), 2);
    EXPECT_EQ(Model().size(), 7u);
}

TEST_F(EditCompat, DeleteRowAsksFirst) {
    Open();
    // No comes first, so that the row is still there for Yes.
    for (TMsgAnswer answer : {TMsgAnswer::No, TMsgAnswer::Yes}) {
        Select("TABLE.align");
        messages.Answer(answer);
        Action("actnDelRow")->trigger();
        const TShownMessage& shown = messages.Shown().back();
        EXPECT_EQ(shown.caption, "Error");
        EXPECT_EQ(shown.text, "Do you really want to delete data?");
        EXPECT_EQ(shown.icon, TMsgIcon::Question);
        EXPECT_EQ(shown.buttons, TMsgButtons::YesNo);
        const bool deleted = answer == TMsgAnswer::Yes;
        EXPECT_EQ(Ref().Compatibility.Contains("TABLE.align"), !deleted);
        EXPECT_EQ(Rows().RowCount(), deleted ? 6 : 7);
        EXPECT_EQ(window->Changed(), deleted);
    }
}

TEST_F(EditCompat, DeletingARowBeingEditedRemovesTheKeyItHad) {
    Open();
    // The new property is in the row but not yet stored, so the list holds TABLE.align when the
    // row is deleted. That is the key to remove, and TABLE.valign never gets in.
    Select("TABLE.align", 1);
    Type("valign");
    messages.Answer(TMsgAnswer::Yes);
    Action("actnDelRow")->trigger();
    EXPECT_FALSE(Ref().Compatibility.Contains("TABLE.align"));
    EXPECT_FALSE(Ref().Compatibility.Contains("TABLE.valign"));
}

TEST_F(EditCompat, AnAddedRowTakesTheSectionAndReachesTheModelWhenStored) {
    Open();
    Select("P.!color");
    Action("actnAddRow")->trigger();
    EXPECT_EQ(Rows().State(), TRowSetState::Insert);
    EXPECT_EQ(Rows().AsString("SECTION"), "CSS");
    Type("H1");
    Type("border");
    // Passes the Subproperty cell, so that the Compatibility cell is the one focused for Choose.
    Type("");
    Choose(1);
    Leave();
    EXPECT_EQ(*Ref().Compatibility.Find("H1.!border"), 2);
    EXPECT_TRUE(window->Changed());
}

TEST_F(EditCompat, ARowAddedToAnEmptyGridHasNoSection) {
    Install({});
    Open();
    // There is no current row to take a section from, so the row cannot be stored.
    Action("actnAddRow")->trigger();
    EXPECT_EQ(Rows().State(), TRowSetState::Insert);
    Type("TD");
    messages.Answer(TMsgAnswer::OK);
    Action("actnSave")->trigger();  // stores the row first, which is refused
    EXPECT_EQ(messages.Shown().back().text, "Field 'Section' must have a value");
    EXPECT_TRUE(Model().empty());
    // The refused row stops the save, and the file keeps the empty list it was installed with.
    EXPECT_EQ(FileEntries(dir.Read("compat.ref")), TEntries{});
}

TEST_F(EditCompat, EditAddDeleteAndSave) {
    Open();
    Select("TD.align", 3);
    Choose(2);
    // Selecting another row stores the one before: value 2 becomes code 3 for TD.align. The new
    // row below is stored the same way when TABLE.style.color is selected.
    Select("TABLE", 0);
    Action("actnAddRow")->trigger();
    Type("TD");  // stored as the pick list spells it
    Type("valign");
    Type("");
    Choose(4);
    Select("TABLE.style.color");
    messages.Answer(TMsgAnswer::Yes);
    Action("actnDelRow")->trigger();
    Action("actnSave")->trigger();
    // One row added and one deleted, so seven again, now in key order.
    const TEntries expected{{".align", 5},      {"?xml", 6},     {"P.!color", 2}, {"TABLE", 1},
                            {"TABLE.align", 4}, {"TD.align", 3}, {"td.valign", 5}};
    EXPECT_EQ(FileEntries(dir.Read("compat.ref")), expected);
    EXPECT_EQ(Model(), expected);
    EXPECT_FALSE(Ref().CompatModified);
    // A save over an existing file leaves a file with .org added to its name.
    EXPECT_FALSE(dir.Read("compat.ref.org").empty());
    // Saved again under another name: the path follows.
    dialogs.Answer(dir.File("compat2.ref"));
    Action("actnSaveAs")->trigger();
    EXPECT_EQ(settings.Path(TRefFile::Compat), dir.File("compat2.ref"));
    EXPECT_EQ(FileEntries(dir.Read("compat2.ref")), expected);
    EXPECT_EQ(dialogs.Requests().back().title, "Save compatibility reference");
}

TEST_F(EditCompat, AFailedSaveSaysSoAndKeepsTheChanges) {
    Open();
    Select("TD.align", 3);
    Choose(2);
    // Makes the very next call to the file system fail. It is set right before the save, since
    // earlier calls have already been counted.
    fs.FailAtCall = fs.Calls + 1;
    messages.Answer(TMsgAnswer::OK);
    Action("actnSave")->trigger();
    EXPECT_EQ(messages.Shown().back().text, "Error writing file " + dir.File("compat.ref") + ".");
    EXPECT_TRUE(Ref().CompatModified);
    // Sixth as SetUp wrote it; a file saved by the editor would have TD.align last. The old code 2
    // is still on disk while the list holds the change.
    EXPECT_EQ(FileEntries(dir.Read("compat.ref"))[5], (std::pair<std::string, int>{"TD.align", 2}));
}

TEST_F(EditCompat, OpenReadsAFileAndShowsItsRows) {
    Open();
    dir.Write("compat.ref.bak", RefJson::Build(CompatJson({{"B", 3}, {".!x", 1}})));
    dialogs.Answer(dir.File("compat.ref.bak"));
    Action("actnOpen")->trigger();
    EXPECT_EQ(dialogs.Requests().back().title, "Open compatibility reference");
    // The rows come from the .bak file but the path stays with compat.ref, and the list counts as
    // changed. A file such as other.ref below does become the path.
    EXPECT_EQ(settings.Path(TRefFile::Compat), dir.File("compat.ref"));
    EXPECT_EQ(Dump(GridModel()), (TLines{"Section: CSS", "  |x||0", "Section: HTML", "  B|||2"}));
    EXPECT_TRUE(window->Changed());

    // After a change a second Open asks first; No drops the change.
    Select("B", 3);
    Choose(3);
    Leave();
    dir.Write("other.ref", RefJson::Build(CompatJson({{"C", 4}})));
    messages.Answer(TMsgAnswer::No);
    dialogs.Answer(dir.File("other.ref"));
    Action("actnOpen")->trigger();
    EXPECT_EQ(messages.Shown().back().text,
              "Compatibility reference was modified.\rDo you want to save changes?");
    EXPECT_EQ(Model(), (TEntries{{"C", 4}}));
    EXPECT_EQ(settings.Path(TRefFile::Compat), dir.File("other.ref"));
}

TEST_F(EditCompat, ADamagedFileLeavesListPathAndRows) {
    Open();
    const TLines rows = Dump(GridModel());
    const TEntries list = Model();
    std::string damaged = RefJson::Build(CompatJson({{"B", 3}}));
    // One byte short is enough for the file to be refused as a whole.
    damaged.resize(damaged.size() - 1);
    dir.Write("damaged.ref", damaged);
    dialogs.Answer(dir.File("damaged.ref"));
    messages.Answer(TMsgAnswer::OK);
    Action("actnOpen")->trigger();
    EXPECT_EQ(messages.Shown().back().text,
              "Reference file " + dir.File("damaged.ref") + " is wrong or damaged.");
    EXPECT_EQ(Dump(GridModel()), rows);
    EXPECT_EQ(Model(), list);
    EXPECT_EQ(settings.Path(TRefFile::Compat), dir.File("compat.ref"));
    EXPECT_FALSE(window->Changed());
}

TEST_F(EditCompat, ClosingStoresThePendingEdit) {
    Open();
    Select("TD.align", 0);
    Type("TH");
    EXPECT_EQ(Rows().State(), TRowSetState::Edit);
    // Exit stores the row as leaving it would, and asks nothing.
    Action("actnExit")->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(Ref().Compatibility.Contains("TH.align"));
    EXPECT_TRUE(window->Changed());
    EXPECT_TRUE(messages.Shown().empty());
}

// A character the code page lacks never holds the window open: every way of
// closing drops that text, as Esc in its cell does, and stores the rest of
// the row; a save refuses it and leaves it to be corrected.
TEST_F(EditCompat, ClosingDropsATextTheFileCannotStore) {
    struct TCase {
        const char* how;
        std::function<void(TfrmCompatEditor&)> act;
        bool closes;
    };
    const TCase cases[] = {
        {"E&xit", [](TfrmCompatEditor& w) { w.findChild<QAction*>("actnExit")->trigger(); }, true},
        {"the close button", [](TfrmCompatEditor& w) { w.close(); }, true},
        {"Esc", [](TfrmCompatEditor& w) { w.reject(); }, true},
        {"Save", [](TfrmCompatEditor& w) { w.findChild<QAction*>("actnSave")->trigger(); }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.how);
        // The messages add up over the cases, so each one counts from here.
        const std::size_t shown = messages.Shown().size();
        Install({{"TD.align", 2}});
        Open();
        Select("TD.align", 0);
        Type("TH");  // stored into the row; the Property cell is next
        QTest::keyClick(&Grid(), Qt::Key_F2);
        QWidget* editor = Editor();
        // Type cannot be used here: it would leave the cell with Tab, and the text has to be still
        // open when the window is closed or saved.
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            line = combo->lineEdit();
        ASSERT_NE(line, nullptr);
        line->insert(QString::fromUtf8("\u4e2d"));
        if (!c.closes)
            messages.Answer(TMsgAnswer::OK);
        c.act(*window);
        EXPECT_EQ(window->isVisible(), !c.closes);
        if (c.closes) {
            EXPECT_EQ(messages.Shown().size(), shown);
            // The tag stored into the row before is kept, and the property falls back to "align".
            EXPECT_EQ(Model(), (TEntries{{"TH.align", 2}}));
        } else {
            ASSERT_EQ(messages.Shown().size(), shown + 1);
            EXPECT_EQ(messages.Shown().back().text,
                      "The text holds a character (U+4E2D) that a reference file cannot store.");
            // The same editor as before: the cell was neither closed nor opened anew.
            EXPECT_EQ(Editor(), editor) << "the text stays to be corrected";
            EXPECT_EQ(Model(), (TEntries{{"TD.align", 2}}));
        }
        // Destroyed before the next case loads another list and builds another context.
        window.reset();
    }
}

TEST_F(EditCompat, Help) {
    Open();
    windows.Expect("Help").Expect("WhatsThis");
    QTest::keyClick(&Grid(), Qt::Key_F1);
    // F1 in the grid gives the topic of the window and not the 6 of the contents action, whose
    // shortcut is also F1.
    EXPECT_EQ(windows.HelpTopic, 549);
    Action("actnWhatsThis")->trigger();
}

// The window on the bundled sample; with MAROVANE_SCREENSHOT set, its picture
// goes to that file.
TEST_F(EditCompat, TheSampleReference) {
    dir.Write("compat.ref", SampleBytes(TRefFile::Compat));
    TMemoryStream content(dir.Read("compat.ref"));
    Ref().LoadCompatibility(content);
    Open();
    EXPECT_EQ(Rows().RowCount(), static_cast<int>(Ref().Compatibility.Count()));
    EXPECT_EQ(GridModel().rowCount(), 2);
    const QByteArray shot = qgetenv("MAROVANE_SCREENSHOT");
    if (!shot.isEmpty()) {
        window->resize(900, 640);
        // Lets the window lay itself out and paint in its new size before the picture is taken.
        QTest::qWait(50);
        EXPECT_TRUE(window->grab().save(QString::fromUtf8(shot)));
    }
}

// Opened for a key (as from the problems of the references): its row is
// focused; a key the list lacks leaves the first row focused.
TEST_F(EditCompat, OpensAtTheKeyItWasGiven) {
    struct TCase {
        const char* key;
        bool found;
    } cases[] = {
        {"TABLE.style.color", true}, {"P.!color", true}, {"?xml", true}, {"TABLE.nothing", false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.key);
        // The old window goes before the context it was built on is replaced.
        window.reset();
        // Built here and not by Open, which passes no key. The window is not shown either: the row
        // has to be current once it is constructed.
        context = std::make_unique<TCompatContext>(
            TCompatContext{Ref(), settings, messages, dialogs, fs, c.key});
        window = std::make_unique<TfrmCompatEditor>(*context);
        const int row = Rows().CurrentIndex();
        ASSERT_GE(row, 0);
        if (!c.found) {
            EXPECT_EQ(row, 0);
            continue;
        }
        TCompatKeyParts p;
        p.Css = Rows().Value(row, TfrmCompatEditor::fldSECTION).Text() == "CSS";
        p.Tag = Rows().Value(row, TfrmCompatEditor::fldTAG).Text();
        p.Prop = Rows().Value(row, TfrmCompatEditor::fldPROP).Text();
        p.Sub = Rows().Value(row, TfrmCompatEditor::fldSUB).Text();
        EXPECT_EQ(CompatKey(p), c.key);
        // Row set and grid must point at the same row, or the first action would work on another
        // one than the one seen.
        EXPECT_EQ(GridModel().KeyOf(Grid().currentIndex()), Rows().CurrentKey());
    }
}

// A CSS row's key is that of its section: the step of a change or delete
// covers the key the row had, so that taking it back brings that key back.
TEST_F(EditCompat, TakingBackAChangedCssRowBringsItsKeyBack) {
    TUndoHistory history(Ref());
    const TEntries start = Model();
    steps = &history;
    // Undo brings the starting list back, so the second pass deletes the very row the first one
    // changed.
    for (bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "deleted" : "changed");
        Open();
        Select("P.!color", 0);
        if (remove) {
            messages.Answer(TMsgAnswer::Yes);
            Action("actnDelRow")->trigger();
        } else {
            Type("DIV");
            Leave();
        }
        window->close();
        // Makes sure there was a change to take back; otherwise the check after undo would prove
        // nothing.
        ASSERT_NE(Model(), start);
        history.Stack().undo();
        EXPECT_EQ(Model(), start);
        EXPECT_FALSE(Ref().CompatModified);
    }
}

// Each row stored or deleted is a step of the history it was given, taken
// back once the editor is closed; Open leaves no step.
TEST_F(EditCompat, RowsAreStepsOfTheHistory) {
    TUndoHistory history(Ref());
    const TEntries start = Model();
    // Set before Open, which hands it to the window with the context.
    steps = &history;
    Open();
    Select("TD.align", 0);
    Type("TH");
    Leave();
    messages.Answer(TMsgAnswer::Yes);
    Select("TABLE.align");
    Action("actnDelRow")->trigger();
    window->close();
    QUndoStack& stack = history.Stack();
    ASSERT_EQ(stack.count(), 2);
    // A step is named by the key the row had, not by TH.align, which it got.
    EXPECT_EQ(stack.text(0).toStdString(), "Change compatibility \"TD.align\"");
    EXPECT_EQ(stack.text(1).toStdString(), "Delete compatibility \"TABLE.align\"");
    stack.undo();
    EXPECT_TRUE(Ref().Compatibility.Contains("TABLE.align"));
    stack.undo();
    EXPECT_EQ(Model(), start);
    EXPECT_FALSE(Ref().CompatModified);

    // One step is done again and one still waits, so the stack holds two. Open then reads another
    // file, and both go, since they belong to the list that was replaced.
    stack.redo();
    Open();
    dir.Write("other.ref", RefJson::Build(CompatJson({{"C", 4}})));
    dialogs.Answer(dir.File("other.ref"));
    messages.Answer(TMsgAnswer::No);
    Action("actnOpen")->trigger();
    EXPECT_EQ(stack.count(), 0);
}

// A save in the editor is a save of the history at the step it follows,
// told when it is made: taking back a step past it marks the list modified,
// so that the file is saved again, and coming back to it leaves the list
// unmodified, whatever the editor did after the save. Whenever the list is
// not modified, the file holds it.
TEST_F(EditCompat, TheModifiedFlagFollowsASaveInTheEditor) {
    struct TCase {
        const char* name;
        bool savedByOpen;  // saved when Open asks, not by Save
        bool stepAfterSave;
    } cases[] = {
        {"Save", false, false},
        {"Save, then a change", false, true},
        {"saved when Open asks", true, false},
        {"saved when Open asks, then a change", true, true},
    };
    std::string damaged = RefJson::Build(CompatJson({{"B", 3}}));
    // Opening a damaged file asks to save first and then fails. The list saved on the way and its
    // steps stay, which a readable file would have replaced.
    damaged.resize(damaged.size() - 1);
    dir.Write("damaged.ref", damaged);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        Install({{"P.!color", 2}, {"TABLE", 1}, {"TD.align", 2}});
        // The pass before can end past its save with the flag set; each history is to start from
        // an unmodified list.
        Ref().CompatModified = false;
        TUndoHistory history(Ref());
        steps = &history;
        Open();
        Select("P.!color");
        messages.Answer(TMsgAnswer::Yes);
        Action("actnDelRow")->trigger();
        if (c.savedByOpen) {
            // Yes to saving the changes, then OK to the message that the file is damaged.
            messages.Answer(TMsgAnswer::Yes).Answer(TMsgAnswer::OK);
            dialogs.Answer(dir.File("damaged.ref"));
            Action("actnOpen")->trigger();
        } else {
            Action("actnSave")->trigger();
        }
        ASSERT_FALSE(Ref().CompatModified);
        if (c.stepAfterSave) {
            Select("TD.align", 0);
            Type("TH");
            Leave();
        }
        window->close();
        QUndoStack& stack = history.Stack();
        ASSERT_EQ(stack.count(), c.stepAfterSave ? 2 : 1);
        // The save follows the delete, the first step.
        auto expect = [&] {
            // The index counts the steps done: 0 before the delete, 1 where the save was made, 2
            // after the change. With a change after the save the walk is 2, 1, 0, 1, 2, and the
            // flag is off at 1 alone.
            const int index = stack.index();
            EXPECT_EQ(Ref().CompatModified, index != 1) << "at step " << index;
            if (!Ref().CompatModified) {
                // Checked just where the list is unmodified: elsewhere the file may differ from
                // it.
                EXPECT_EQ(FileEntries(dir.Read("compat.ref")), Model()) << "at step " << index;
            }
        };
        expect();
        while (stack.canUndo()) {
            stack.undo();
            expect();
        }
        while (stack.canRedo()) {
            stack.redo();
            expect();
        }
        // The context points at the history, which ends with this pass, so the window goes first.
        window.reset();
    }
}

namespace {

// Shared through a variable of the file, because a Qt message handler is a plain function and
// cannot capture.
QStringList qtWarnings;
// While installed it takes the place of the usual output: warnings are collected, and messages of
// other types are dropped.
void KeepQtWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg)
        qtWarnings << text;
}

}  // namespace

// The rows made anew under an open cell editor let it go: the editor, hidden,
// asks nothing more of the grid (Qt warned of an editor that did not belong
// to the view, for the cells whose delegate is the column's own).
TEST_F(EditCompat, RowsMadeAnewUnderAnOpenEditorLetItGo) {
    Open();
    const TEntries before = Model();
    // All four columns, since their cells differ in the editor they open.
    for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE(column);
        Select("TD.align", column);
        QTest::keyClick(&Grid(), Qt::Key_F2);
        ASSERT_NE(Editor(), nullptr);
        qtWarnings.clear();
        // Installed just around the reload and put back before the checks, so that later messages
        // take their usual way.
        const QtMessageHandler previous = qInstallMessageHandler(KeepQtWarning);
        window->ReloadCompatRows();
        // Events posted by the reload run while the handler is still in place, so a late warning
        // is caught too.
        QCoreApplication::processEvents();
        qInstallMessageHandler(previous);
        // Other warnings do not count; the text is compared, not the number, so that a failure
        // shows what Qt said.
        EXPECT_EQ(qtWarnings.filter("QAbstractItemView").join("\n").toStdString(), "");
        // The open editor must not write its text back as it goes.
        EXPECT_EQ(Model(), before);
    }
}
