/*
 * Drives the types list window through its model, tree and actions, and checks both what it shows
 * and what happens to the types behind it. The fixture fills a small set of types, and each test
 * opens a window on it with Open. Messages and child windows are scripted: a test first queues the
 * answer or the expected window, then triggers the command, then looks at what was shown or
 * opened. The fixture's helpers read the window through a pointer that is null until Open has run.
 */
#include "ui/types/TypesList.h"
#include "model/ReferenceModel.h"
#include "platform/FileSystem.h"
#include "platform/Files.h"
#include "platform/Stream.h"
#include "reffiles/RefWorld.h"
#include "shell/Windows.h"
#include "support/ScriptedWindows.h"
#include "types/TypeBuilders.h"
#include "types/TypeRedefine.h"
#include "types/TypesFile.h"
#include "ui/MouseTesting.h"
#include "ui/QtWindows.h"
#include "ui/dialogs/DialogTesting.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An invalid index gives an empty string, since Qt returns an empty variant for it, so a missing
// row shows up as a failed comparison.
std::string Text(const QModelIndex& index) {
    return index.data().toString().toStdString();
}

class TypesList : public ::testing::Test, public TRefWorld {
protected:
    // Five types are defined but four are listed: " Caption", the built-in one, gets no row. It
    // still counts as a duplicate when a type is renamed, and it is the type an attribute falls
    // back to when its own is deleted.
    TypesList() {
        DefineTextType(Types(), "Length", "a length", false, 0, 10);
        DefineTextType(Types(), "width", "a width", false, 0, 10);
        DefineTextType(Types(), " Caption", "", false, -1, 255);
        DefineListType(Types(), "Align", "", nullptr, true, false, false);
        DefineUnionType(Types(), "Size", "", {"l=Length"}, "", false);
        // Cleared last, so that Modified and the question on closing reflect only what a test does
        // itself.
        Types().Modified = false;
    }

    // A second call replaces the window. The new one is built before the old one is destroyed, so
    // for a moment both exist on the same context.
    TfrmTypesList& Open() {
        window = std::make_unique<TfrmTypesList>(context, RealFileSystem());
        window->show();
        return *window;
    }
    // EXPECT and not ASSERT, because the ASSERT macros of googletest return void and this function
    // returns a value. An unknown name therefore records a failure and still gives null.
    QAction* Command(const char* name) {
        auto* a = window->findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // A group number is a top-level row counted from zero, in the order of the captions in
    // FirstOpening: 0 is the text types, 1 the list types, 8 the union types.
    QModelIndex Group(int g) { return window->Model().index(g, 0); }
    // When the name is missing, ASSERT leaves only this helper; the calling test goes on with the
    // focus it had.
    void Focus(const std::string& name) {
        const QModelIndex index = window->IndexOf(name);
        ASSERT_TRUE(index.isValid()) << name;
        window->Tree().setCurrentIndex(index);
    }
    // A group row has no parent, so it gives the empty string just as no current row does: an
    // empty result means that no type is focused.
    std::string Focused() {
        const QModelIndex current = window->Tree().currentIndex();
        return current.isValid() && current.parent().isValid() ? Text(current) : "";
    }
    // Keeps the order of the rows, so a comparison with the result checks the sorting as well.
    std::vector<std::string> Names(int g) {
        std::vector<std::string> names;
        for (int r = 0; r < window->Model().rowCount(Group(g)); ++r)
            names.push_back(Text(window->Model().index(r, 0, Group(g))));
        return names;
    }
    // The delete action stands for all three: the edit action and the Edit menu must have the same
    // state, or the test fails here whatever the caller expects.
    bool Enabled() {
        const bool del = Command("actnDelete")->isEnabled();
        EXPECT_EQ(Command("actnEdit")->isEnabled(), del);
        auto* edit = window->findChild<QMenu*>("mnuEdit");
        EXPECT_TRUE(edit && edit->isEnabled() == del);
        return del;
    }

    // The order of these members matters: the context is built from the windows and the list
    // window from the context. Destruction runs in reverse, so the list window goes first, while
    // what it was given still exists.
    TScriptedWindows windows;
    TTypesContext context{globals, settings, messages, windows};
    std::unique_ptr<TfrmTypesList> window;
};

}  // namespace

TEST_F(TypesList, FirstOpening) {
    Open();
    EXPECT_EQ(window->windowTitle().toStdString(), "Types list");
    QAbstractItemModel& m = window->Model();
    ASSERT_EQ(m.rowCount(), 12);
    const char* captions[] = {"Text types",        "List types",   "Numeric types",
                              "URL types",         "Object types", "Object reference types",
                              "Function types",    "Array types",  "Union types",
                              "Combination types", "Record types", "Date and time types"};
    for (int g = 0; g < 12; ++g) {
        SCOPED_TRACE(captions[g]);
        EXPECT_EQ(Text(Group(g)), captions[g]);
        EXPECT_FALSE(window->Tree().isExpanded(Group(g)));
        // The colours are read from the roles of the model, so this checks what the model offers
        // and not what a style paints.
        EXPECT_EQ(Group(g).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 0, 128));
        EXPECT_EQ(Group(g).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
        EXPECT_FALSE(m.flags(Group(g)) & Qt::ItemIsEditable);
    }
    EXPECT_EQ(Names(0), (std::vector<std::string>{"Length", "width"}));
    EXPECT_EQ(Names(1), (std::vector<std::string>{"Align"}));
    EXPECT_EQ(Names(8), (std::vector<std::string>{"Size"}));
    EXPECT_EQ(m.rowCount(Group(2)), 0);  // an empty group still shows
    EXPECT_EQ(Text(m.index(0, 1, Group(0))), "a length");
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString().toStdString(), "Type name");
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString().toStdString(), "Description");
    // Length, width, Align and Size make four; neither the group rows nor " Caption" are counted.
    EXPECT_EQ(window->StatusText().toStdString(), "4 item(s)");
    EXPECT_FALSE(Enabled());

    // The commands: caption, shortcut, help topic.
    struct TCommand {
        const char* name;
        const char* caption;
        const char* shortcut;
        // Compared with the helpContext property of the action. An action without that property
        // also reads as 0, because an invalid variant converts to 0.
        int help;
    } commands[] = {
        {"actnSave", "&Save", "Ctrl+S", 692},
        {"actnExit", "E&xit", "Alt+F4", 4582},
        {"actnNew", "&New Type...", "Ctrl+Ins", 693},
        {"actnDelete", "&Delete", "Ctrl+Del", 694},
        {"actnEdit", "Show &Properties", "", 695},
        {"actnFind", "&Find...", "Ctrl+F", 7601},
        {"actnFindNext", "Find &Next", "F3", 7601},
        {"actnFindPrevious", "Find Pre&vious", "Shift+F3", 7601},
        {"actnHelpContents", "&Help Contents", "F1", 0},
        {"actnWhatsThis", "&What's this?", "", 0},
    };
    for (const TCommand& c : commands) {
        SCOPED_TRACE(c.name);
        QAction* a = Command(c.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text().toStdString(), c.caption);
        EXPECT_EQ(a->shortcut(), QKeySequence(c.shortcut));
        EXPECT_EQ(a->property("helpContext").toInt(), c.help);
    }
    // A separator becomes "-", so one comparison covers the actions, their order and their
    // grouping.
    auto names = [](const QList<QAction*>& actions) {
        std::vector<std::string> out;
        for (QAction* a : actions)
            out.push_back(a->isSeparator() ? "-" : a->objectName().toStdString());
        return out;
    };
    EXPECT_EQ(
        names(window->findChild<QToolBar*>("barStandard")->actions()),
        (std::vector<std::string>{"actnSave", "-", "actnNew", "actnDelete", "-", "actnEdit"}));
    EXPECT_EQ(names(window->findChild<QMenu*>("popupTypes")->actions()),
              (std::vector<std::string>{"actnDelete", "actnNew", "-", "actnEdit", "-", "actnFind",
                                        "actnFindNext", "actnFindPrevious"}));
}

// Group 3 has no types here; its row can still be made current, and it turns off the commands that
// need a type.
TEST_F(TypesList, CommandsFollowTheFocusedRow) {
    Open();
    Focus("width");
    EXPECT_TRUE(Enabled());
    window->Tree().setCurrentIndex(Group(3));
    EXPECT_FALSE(Enabled());
    EXPECT_TRUE(Command("actnNew")->isEnabled());
    EXPECT_TRUE(Command("actnSave")->isEnabled());
}

// Renaming in the cell: a name in another case, or the built-in's, and the
// empty name; a refused name shows the type's own again.
TEST_F(TypesList, RenameInPlace) {
    // The cases run in order on the same type, each starting from the name the one before left.
    // After "LENGTH" is accepted, the three refused names must all leave "LENGTH" in place, and
    // "Extent" then replaces it.
    struct TCase {
        const char* typed;
        const char* shown;
        // Null when the new name is accepted and no message is expected.
        const char* message;
    } cases[] = {
        {"LENGTH", "LENGTH", nullptr},
        {"Width", "LENGTH", "Duplicate type name \"Width\"."},
        {" caption", "LENGTH", "Duplicate type name \" caption\"."},
        {"", "LENGTH", "A type cannot be without a name; the type keeps the name \"LENGTH\"."},
        {"Extent", "Extent", nullptr},
    };
    // Kept through all the renames and read after each one, so a rename has to change this object
    // and not put another in its place.
    TType* length = FindType(Types(), "Length");
    Open();
    window->Tree().expand(Group(0));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // Fetched anew in each pass, because an index should not be kept across changes to the
        // model. Row 0 stays right, as both LENGTH and Extent sort before width.
        const QModelIndex cell = window->Model().index(0, 0, Group(0));
        window->Tree().setCurrentIndex(cell);
        window->Tree().edit(cell);
        auto* editor = window->Tree().findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromUtf8(c.typed));
        // Queued before the key is sent, because the message comes up while the key or the events
        // after it are handled.
        if (c.message)
            messages.Answer(TMsgAnswer::OK);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();  // the delegate stores the text after the key
        EXPECT_EQ(Text(window->Model().index(0, 0, Group(0))), c.shown);
        EXPECT_EQ(length->Name(), c.shown);
        if (c.message) {
            ASSERT_FALSE(messages.Shown().empty());
            EXPECT_EQ(messages.Shown().back().text, c.message);
            EXPECT_EQ(messages.Shown().back().caption, "Error");
            EXPECT_EQ(messages.Shown().back().icon, TMsgIcon::Error);
        }
        // A closed editor is deleted through a deferred event, which processEvents leaves waiting
        // here. Without this line the findChild of the next pass could return the old editor.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(Types().Modified);
    // The description cell.
    ASSERT_TRUE(window->Model().setData(window->Model().index(0, 1, Group(0)), "how far"));
    EXPECT_EQ(length->Description, "how far");
    // A character the files cannot hold is refused.
    messages.Answer(TMsgAnswer::OK);
    EXPECT_FALSE(window->Model().setData(window->Model().index(0, 1, Group(0)),
                                         QString::fromUtf8("\xe2\x86\x92")));
    EXPECT_EQ(length->Description, "how far");
}

// After the wizard and the editor, the open groups stay open and the focused
// type is focused again by its name; a type gone meanwhile leaves no focus.
TEST_F(TypesList, RefreshKeepsOpenGroupsAndFocus) {
    Open();
    window->Tree().expand(Group(0));
    window->Tree().expand(Group(8));
    Focus("width");

    // Stands in for the wizard: it defines the type itself, leaves the name in windows.Type.name
    // and returns true.
    windows.Expect("NewType", [&] {
        DefineTextType(Types(), "Area", "", false, 0, 1);
        windows.Type.name = "Area";
        return true;
    });
    Command("actnNew")->trigger();
    // Area sorts first and pushes width from row 1 to row 2. The focus must follow the name and
    // not the row number, and must not jump to the new type.
    EXPECT_EQ(Names(0), (std::vector<std::string>{"Area", "Length", "width"}));
    EXPECT_EQ(Focused(), "width");
    EXPECT_TRUE(Enabled());
    EXPECT_EQ(window->StatusText().toStdString(), "5 item(s)");

    // The editor rebuilds the type (a new object of the same name, "WIDTH"
    // found by "width").
    windows.Expect("EditType", [&] {
        EXPECT_EQ(windows.Type.name, "width");
        DefineTextType(Types(), "WIDTH", "", false, 0, 1);
        return true;
    });
    Command("actnEdit")->trigger();
    EXPECT_EQ(Focused(), "WIDTH");
    // Checks the closed groups too, so a refresh that simply expanded all twelve would fail.
    for (int g = 0; g < 12; ++g)
        EXPECT_EQ(window->Tree().isExpanded(Group(g)), g == 0 || g == 8) << g;

    windows.Expect("EditType", [&] {
        DeleteType(Types(), FindType(Types(), "WIDTH"));
        return true;
    });
    Command("actnEdit")->trigger();
    // The focus must not slide to a neighbouring type, or the next Delete would hit a type the
    // user never chose.
    EXPECT_EQ(Focused(), "");
    EXPECT_FALSE(Enabled());
    EXPECT_EQ(windows.Opened(), (std::vector<std::string>{"NewType", "EditType", "EditType"}));
}

TEST_F(TypesList, DoubleClickOpensATypeOnly) {
    Open();
    // A row in a closed group has no visual rectangle, so the group must be open before a click
    // can be aimed at its rows.
    window->Tree().expand(Group(0));
    QTreeView& tree = window->Tree();
    auto doubleClick = [&](const QModelIndex& index) {
        DoubleClick(tree.viewport(), tree.visualRect(index).center());
    };
    windows.Expect("EditType", [&] {
        EXPECT_EQ(windows.Type.name, "Length");
        return false;
    });
    // Aims at the description, a cell that can also be edited in place, to show that the double
    // click goes to the editor window instead.
    doubleClick(window->IndexOf("Length", 1));
    EXPECT_EQ(windows.Opened().size(), 1u);
    // A cell editor started by a click can be delayed by the double click interval, so its absence
    // means something only after that time. The wait also keeps the next click from being joined
    // to this one.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    EXPECT_EQ(tree.indexWidget(window->IndexOf("Length", 1)), nullptr);  // no cell editor either

    EXPECT_FALSE(tree.isExpanded(Group(1)));
    doubleClick(Group(1));  // opens the group, nothing else
    EXPECT_TRUE(tree.isExpanded(Group(1)));
    EXPECT_EQ(windows.Opened().size(), 1u);
}

// Two types equal but for case are two rows; each opens the editor on its
// own type, by the command and by a double click.
TEST_F(TypesList, EachTwinOpensItsOwnType) {
    // A search that ignores case could return either twin, so the pointers are kept to tell them
    // apart.
    TType* upper = MakeType("Zed");
    TType* lower = MakeType("zed");
    // The first half uses the real Qt windows, where the title of the dialog tells which type it
    // was opened on. The second half uses the scripted ones and compares the pointer.
    TQtWindows qtWindows;
    TTypesContext real{globals, settings, messages, qtWindows};
    TfrmTypesList list(real, RealFileSystem());
    list.show();
    const QModelIndex group = list.Model().index(0, 0);
    list.Tree().expand(group);
    // The twins sort after Length and width: with four rows they are rows 2 and 3, that is rows -
    // 2 and rows - 1.
    const int rows = list.Model().rowCount(group);
    ASSERT_EQ(Text(list.Model().index(rows - 2, 0, group)), "Zed");
    ASSERT_EQ(Text(list.Model().index(rows - 1, 0, group)), "zed");
    for (int twin = 0; twin < 2; ++twin) {
        list.Tree().setCurrentIndex(list.Model().index(rows - 2 + twin, 0, group));
        std::string title;
        // The trigger does not return while the dialog is open, so the title is read from a
        // callback, which then rejects the dialog to let the command finish. If no dialog came up,
        // the title would stay empty and the comparison below would fail.
        WhileModal(
            [&](QDialog& d) {
                title = d.windowTitle().toStdString();
                d.reject();
            },
            [&] {
                list.findChild<QAction*>("actnEdit")->trigger();
                return 0;
            });
        EXPECT_EQ(title, twin == 0 ? "Properties - Zed" : "Properties - zed");
    }

    Open();
    window->Tree().expand(Group(0));
    QTreeView& tree = window->Tree();
    for (TType* twin : {upper, lower}) {
        windows.Expect("EditType", [&] {
            EXPECT_EQ(windows.Type.type, twin);
            return false;
        });
        // The count comes from the first window but holds for this one, as both list the same
        // types.
        const QModelIndex row =
            window->Model().index(twin == upper ? rows - 2 : rows - 1, 0, Group(0));
        DoubleClick(tree.viewport(), tree.visualRect(row).center());
        QTest::qWait(QApplication::doubleClickInterval() + 50);
    }
    EXPECT_EQ(windows.Opened(), (std::vector<std::string>{"EditType", "EditType"}));
}

TEST_F(TypesList, DeleteAsksAndTheRowsFollow) {
    // Gives an attribute the type that is about to go, so that the delete has to reach into the
    // reference as well: afterwards the attribute has the type " Caption".
    Ref().AssignAttributeType("TD", "width", ttHTML, FindType(Types(), "Length"));
    Open();
    window->Tree().expand(Group(0));
    window->Tree().expand(Group(8));
    Focus("Length");
    messages.Answer(TMsgAnswer::No);
    Command("actnDelete")->trigger();
    EXPECT_EQ(Names(0), (std::vector<std::string>{"Length", "width"}));
    EXPECT_FALSE(Types().Modified);

    messages.Answer(TMsgAnswer::Yes);
    Command("actnDelete")->trigger();
    // The union lost its only member and went too.
    EXPECT_EQ(Names(0), (std::vector<std::string>{"width"}));
    EXPECT_EQ(Names(8), std::vector<std::string>{});
    // Of the four types, Length and the union Size are gone; width and Align remain.
    EXPECT_EQ(window->StatusText().toStdString(), "2 item(s)");
    // The focus does not pass to width, which has moved up into row 0.
    EXPECT_FALSE(Enabled());
    EXPECT_TRUE(Types().Modified);
    EXPECT_TRUE(Ref().Modified(ttHTML));
    EXPECT_EQ(Ref().GetPathType("TD", "width", ttHTML)->Name(), " Caption");
    // Goes over all messages, the one answered No and the one answered Yes, so the loss of the
    // union must not raise a differently worded message of its own.
    for (const TShownMessage& m : messages.Shown()) {
        EXPECT_EQ(m.caption, "Confirm");
        EXPECT_EQ(m.text, "Are you sure you want to delete the type \"Length\"?");
        EXPECT_EQ(m.icon, TMsgIcon::Information);
        EXPECT_EQ(m.buttons, TMsgButtons::YesNo);
    }
}

// No at closing keeps the changes: the list opened again shows them, and
// closing asks again; Cancel keeps the window open; Yes saves.
TEST_F(TypesList, ClosingAsksWhileModified) {
    Open();
    Focus("Length");
    ASSERT_TRUE(window->Model().setData(window->IndexOf("Length"), "Extent"));
    messages.Answer(TMsgAnswer::Cancel);
    window->close();
    EXPECT_TRUE(window->isVisible());
    messages.Answer(TMsgAnswer::No);
    Command("actnExit")->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(Types().Modified);

    // A new window on the same types: the rename lives in the types and not in the window, so it
    // outlasts the closed one.
    Open();
    EXPECT_TRUE(window->IndexOf("Extent").isValid());
    messages.Answer(TMsgAnswer::Yes);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(Types().Modified);
    // Modified being false is not enough; the answer Yes must also have left a file on disk.
    EXPECT_TRUE(Files::FileExists(dir.File("types.ref")));
    // One question each for Cancel, No and Yes; the last part of the test relies on this count
    // staying at three.
    ASSERT_EQ(messages.Shown().size(), 3u);
    for (const TShownMessage& m : messages.Shown()) {
        EXPECT_EQ(m.text, "Types reference was modified.\rDo you want to save changes?");
        EXPECT_EQ(m.icon, TMsgIcon::Question);
        EXPECT_EQ(m.buttons, TMsgButtons::YesNoCancel);
    }

    // Unmodified: nothing asked.
    Open();
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(messages.Shown().size(), 3u);
}

TEST_F(TypesList, Help) {
    Open();
    windows.Expect("Help").Expect("WhatsThis");
    Command("actnHelpContents")->trigger();
    // Help opens at the topic of the list window itself, the same number that its helpContext
    // property holds.
    EXPECT_EQ(windows.HelpTopic, 550);
    Command("actnWhatsThis")->trigger();
    EXPECT_EQ(window->property("helpContext").toInt(), 550);
}

// The list of the bundled sample types; with MAROVANE_SCREENSHOT set, its
// picture goes to that file.
TEST_F(TypesList, TheSampleReference) {
    // Drops the types of the fixture, so that the counts below come from the sample alone.
    Types().Clear();
    TMemoryStream content(SampleBytes(TRefFile::Types));
    LoadTypes(Types(), content);
    TStringList names;
    // The expected count is taken from the loaded types and not written as a number, so the test
    // still holds when the sample changes.
    GetTypeNames(Types(), names);
    Open();
    EXPECT_EQ(window->StatusText().toStdString(), std::to_string(names.Count()) + " item(s)");
    int shown = 0;
    for (int g = 0; g < 12; ++g)
        shown += window->Model().rowCount(Group(g));
    EXPECT_GT(shown, 0);
    // An unset variable gives an empty array, so an ordinary run takes no picture.
    const QByteArray shot = qgetenv("MAROVANE_SCREENSHOT");
    if (!shot.isEmpty()) {
        window->resize(620, 700);
        for (int g : {0, 1, 8})
            window->Tree().expand(Group(g));
        window->Tree().setCurrentIndex(window->Model().index(1, 0, Group(1)));
        // Lets pending layout and paint events run before the window is grabbed.
        QTest::qWait(50);
        EXPECT_TRUE(window->grab().save(QString::fromUtf8(shot)));
    }
}

// Opened to show a type (as from the problems of the references): the type
// is focused, found without regard to case, with its group opened.
TEST_F(TypesList, OpensWithATypeFocused) {
    Open();
    window->SelectType("SIZE");
    EXPECT_EQ(Focused(), "Size");
    EXPECT_TRUE(window->Tree().isExpanded(window->IndexOf("Size").parent()));
    // A name that is not found leaves the focus where it was.
    window->SelectType("Nowhere");
    EXPECT_EQ(Focused(), "Size");
}
