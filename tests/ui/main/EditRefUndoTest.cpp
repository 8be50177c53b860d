#include "ui/main/EditRefWorld.h"

#include "base/Texts.h"
#include "model/SyntaxParser2.h"
#include "platform/FileSystem.h"
#include "platform/Files.h"
#include "reffiles/RefSave.h"
#include "rows/RowSet.h"
#include "shell/CompatFiles.h"
#include "shell/TypeGroups.h"
#include "types/TypesFile.h"
#include "ui/compat/EditCompatUnit.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"
#include "ui/main/UndoHistory.h"

#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QUndoStack>
#include <QUndoView>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The window on references of its own, edited through its commands and the
// cells of its grid, as the user edits it.
class EditRefUndo : public ::testing::Test {
protected:
    explicit EditRefUndo(bool samples = false)
        : w(samples ? std::make_unique<TEditRefWorld>()
                    : std::make_unique<TEditRefWorld>(TEditRefWorld::Small)) {}
    void SetUp() override {
        window = std::make_unique<TfrmEditRef>(w->Context());
        ASSERT_FALSE(window->Terminated());
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    TGroupedModel& Model() { return window->GridModel(); }
    QUndoStack& Stack() { return window->History().Stack(); }
    void Select(const std::string& tag, const std::string& attr) {
        ASSERT_TRUE(window->SelectRow(ttHTML, tag, attr)) << tag << "." << attr;
    }
    void Type(int field, const char* text) { TypeInCell(*window, field, text); }
    void LeaveRow() { ::LeaveRow(*window); }
    // The grid as it shows the rows, node by node.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent,
                                                                int depth) {
            for (int r = 0; r < Model().rowCount(parent); ++r) {
                std::string line(static_cast<std::size_t>(depth), ' ');
                for (int c = 0; c < Model().columnCount(parent); ++c)
                    line += Model().index(r, c, parent).data().toString().toStdString() + "|";
                out.push_back(line);
                walk(Model().index(r, 0, parent), depth + 1);
            }
        };
        walk({}, 0);
        return out;
    }
    // The rows an undo or redo brought up to date are those a fill makes.
    void ExpectFilledRows() {
        const std::vector<std::string> shown = Shown();
        window->FillGrid();
        EXPECT_EQ(shown, Shown());
    }
    // Ctrl+Z and the redo keys where the user presses them: on the grid.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        window->Grid().setFocus();
        QTest::keyClick(&window->Grid(), static_cast<Qt::Key>(key), modifiers);
    }
    // A renamed attribute of the tag "A", stored by leaving its row.
    void Rename(const char* from, const char* to) {
        Select("A", from);
        Type(fldATTR, to);
        LeaveRow();
        ASSERT_TRUE(w->Ref().HasAttribute("A", to, ttHTML)) << to;
    }

    std::unique_ptr<TEditRefWorld> w;
    std::unique_ptr<TfrmEditRef> window;
};

class EditRefUndoSamples : public EditRefUndo {
protected:
    EditRefUndoSamples() : EditRefUndo(true) {}
};

// The grid's own small references: a tag "A" with two attributes.
class EditRefUndoSmall : public EditRefUndo {
protected:
    void SetUp() override {
        EditRefUndo::SetUp();
        w->Attr(ttHTML, "A", "href", "URL");
        w->Attr(ttHTML, "A", "name", "Text");
        w->Ref().SetModified(ttHTML, false);
        window->FillGrid();
        window->History().Clear();
    }
};

}  // namespace

// A tag deleted with Yes comes back with Ctrl+Z with its attributes, its
// rules, the rules of other tags that name it, its style properties and its
// compatibility codes: the files written then are those read, and nothing is
// modified any more.
TEST_F(EditRefUndoSamples, DeletedTagComesBackWithCtrlZ) {
    const auto original = [&](TTagType kind) { return *Files::ReadWholeFile(w->Path(kind)); };
    const std::string html = original(ttHTML), css = original(ttCSS);
    const std::string compat = *Files::ReadWholeFile(w->Path(TRefFile::Compat));
    const TRefRules& rules = *w->Syntax().GetRules(ttHTML);
    const std::size_t naming = rules.TagRulesNaming("COLGROUP").size();
    ASSERT_GT(naming, 0u);

    const QModelIndex tagRow = GridNode(Model(), "HTML", "COLGROUP");
    ASSERT_TRUE(tagRow.isValid());
    window->Grid().setCurrentIndex(tagRow);
    w->messages.Answer(TMsgAnswer::Yes);
    Action(*window, "actnDelete")->trigger();
    ASSERT_FALSE(w->Ref().Tags(ttHTML).Contains("COLGROUP"));
    EXPECT_EQ(Action(*window, "actnUndo")->text(), "&Undo Delete tag \"COLGROUP\"");

    Key(Qt::Key_Z);
    ASSERT_TRUE(w->Ref().Tags(ttHTML).Contains("COLGROUP"));
    EXPECT_TRUE(w->Ref().HasAttribute("COLGROUP", "span", ttHTML));
    EXPECT_NE(rules.FindTagRules("COLGROUP"), nullptr);
    EXPECT_EQ(rules.TagRulesNaming("COLGROUP").size(), naming);
    EXPECT_EQ(w->Ref().GetCompatibility("COLGROUP"), 4);
    EXPECT_TRUE(GridNode(Model(), "HTML", "COLGROUP").isValid());
    EXPECT_EQ(window->SelectedTag(), "COLGROUP");
    ExpectFilledRows();
    for (TTagType kind : {ttHTML, ttCSS})
        EXPECT_FALSE(w->Ref().Modified(kind)) << KindNames(kind);
    EXPECT_FALSE(w->Ref().CompatModified);
    EXPECT_EQ(Action(*window, "actnRedo")->text(), "&Redo Delete tag \"COLGROUP\"");

    TRefTarget target{w->Ref(), w->Syntax(), w->Types()};
    EXPECT_TRUE(WriteKindFiles(target, ttHTML, w->Path(ttHTML)).front().bytes.Bytes() == html);
    EXPECT_TRUE(WriteKindFiles(target, ttCSS, w->Path(ttCSS)).front().bytes.Bytes() == css);
    TMemoryStream compatBytes;
    w->Ref().SaveCompatibility(compatBytes);
    EXPECT_TRUE(compatBytes.Bytes() == compat);

    // Redo deletes it again, with the same flags as the delete.
    Key(Qt::Key_Y);
    EXPECT_FALSE(w->Ref().Tags(ttHTML).Contains("COLGROUP"));
    EXPECT_TRUE(w->Ref().Modified(ttHTML));
}

// The types list is modal; a rename and a delete there are steps of the
// main window's history, undone once it is closed, together with an older
// step that gave an attribute the deleted type: every file written then is
// the one read, types file included, and nothing is modified any more.
TEST_F(EditRefUndoSamples, TypesListStepsAreUndoneOnceItIsClosed) {
    const auto original = [&](auto file) { return *Files::ReadWholeFile(w->Path(file)); };
    const std::string html = original(ttHTML), css = original(ttCSS);
    const std::string types = original(TRefFile::Types);
    Select("A", "href");
    Type(fldTYPE, "LineStyle");
    LeaveRow();
    TType* lineStyle = FindType(w->Types(), "LineStyle");
    ASSERT_EQ(w->Ref().GetPathType("A", "href", ttHTML), lineStyle);

    w->windows.Expect("ShowTypes", [&] {
        TTypeGroups groups(*w->windows.TypesContext, RealFileSystem());
        groups.Refresh();
        EXPECT_TRUE(groups.SetName(*groups.Find("LineStyle"), "BorderLine"));
        groups.Refresh();
        w->messages.Answer(TMsgAnswer::Yes);
        EXPECT_TRUE(groups.Delete(*groups.Find("BorderLine")));
        return true;
    });
    Action(*window, "actnShowTypes")->trigger();
    ASSERT_EQ(FindType(w->Types(), "BorderLine"), nullptr);
    EXPECT_NE(w->Ref().GetPathType("A", "href", ttHTML), lineStyle);
    ASSERT_EQ(Stack().count(), 3);
    EXPECT_EQ(Action(*window, "actnUndo")->text(), "&Undo Delete type \"BorderLine\"");

    Key(Qt::Key_Z);
    EXPECT_EQ(FindType(w->Types(), "BorderLine"), lineStyle);
    EXPECT_EQ(Action(*window, "actnUndo")->text(), "&Undo Rename type \"LineStyle\"");
    Key(Qt::Key_Z);
    Key(Qt::Key_Z);
    EXPECT_EQ(FindType(w->Types(), "LineStyle"), lineStyle);
    EXPECT_EQ(w->Ref().GetPathType("A", "href", ttHTML)->Name(), "URL");
    ExpectFilledRows();
    for (TTagType kind : {ttHTML, ttCSS})
        EXPECT_FALSE(w->Ref().Modified(kind)) << KindNames(kind);
    EXPECT_FALSE(w->Types().Modified);
    TRefTarget target{w->Ref(), w->Syntax(), w->Types()};
    EXPECT_TRUE(WriteKindFiles(target, ttHTML, w->Path(ttHTML)).front().bytes.Bytes() == html);
    EXPECT_TRUE(WriteKindFiles(target, ttCSS, w->Path(ttCSS)).front().bytes.Bytes() == css);
    TMemoryStream typesBytes;
    SaveTypes(w->Types(), typesBytes);
    EXPECT_TRUE(typesBytes.Bytes() == types);

    for (int i = 0; i < 3; ++i)
        Key(Qt::Key_Y);
    EXPECT_EQ(FindType(w->Types(), "LineStyle"), nullptr);
    EXPECT_EQ(FindType(w->Types(), "BorderLine"), nullptr);
    EXPECT_TRUE(w->Types().Modified);
    EXPECT_TRUE(w->Ref().Modified(ttCSS));
}

// The compatibility editor is modal too: a row deleted there, the list
// saved by the editor's Save and another row deleted after it. Undoing the
// later delete in the main window comes back to the list as saved; undoing
// the first goes past the save, and the list is modified again, so that Save
// All writes it and closing asks. Whenever the list is not modified, the file
// holds it.
TEST_F(EditRefUndoSamples, UndoPastASaveInTheCompatibilityEditorModifiesTheList) {
    const std::string path = w->Path(TRefFile::Compat);
    auto expectFileHeldUnlessModified = [&] {
        const bool modified = w->Ref().CompatModified;
        TMemoryStream bytes;
        w->Ref().SaveCompatibility(bytes);
        w->Ref().CompatModified = modified;
        if (!modified) {
            EXPECT_TRUE(bytes.Bytes() == *Files::ReadWholeFile(path));
        }
    };
    std::vector<std::string> deleted;
    w->windows.Expect("Compatibility", [&] {
        TfrmCompatEditor editor(*w->windows.CompatContext);
        editor.show();
        for (int i = 0; i < 2; ++i) {
            TRowSet& rows = editor.Rows();
            EXPECT_GE(rows.CurrentIndex(), 0);
            deleted.push_back(rows.AsString("TAG"));
            w->messages.Answer(TMsgAnswer::Yes);
            editor.findChild<QAction*>("actnDelRow")->trigger();
            if (i == 0)
                editor.findChild<QAction*>("actnSave")->trigger();
        }
        EXPECT_TRUE(w->Ref().CompatModified);
        editor.close();
        return true;
    });
    Action(*window, "actnCompatibility")->trigger();
    ASSERT_EQ(Stack().count(), 2);

    Key(Qt::Key_Z);
    EXPECT_FALSE(w->Ref().CompatModified);
    expectFileHeldUnlessModified();
    Key(Qt::Key_Z);
    EXPECT_TRUE(w->Ref().CompatModified);
    expectFileHeldUnlessModified();
    Key(Qt::Key_Y);
    EXPECT_FALSE(w->Ref().CompatModified);
    Key(Qt::Key_Y);
    EXPECT_TRUE(w->Ref().CompatModified);
    expectFileHeldUnlessModified();

    // Save All writes the list undone past the save.
    Key(Qt::Key_Z);
    Key(Qt::Key_Z);
    ASSERT_TRUE(w->Ref().CompatModified);
    Action(*window, "actnSaveAll")->trigger();
    EXPECT_FALSE(w->Ref().CompatModified);
    expectFileHeldUnlessModified();
}

// A save in the types list is a save of the history: undoing back to it
// leaves the types unmodified, undoing past it modifies them again.
TEST_F(EditRefUndoSmall, TheTypesFlagFollowsASaveInTheTypesList) {
    w->windows.Expect("ShowTypes", [&] {
        TTypeGroups groups(*w->windows.TypesContext, RealFileSystem());
        groups.Refresh();
        EXPECT_TRUE(groups.SetName(*groups.Find("Text"), "Plain"));
        EXPECT_TRUE(groups.Save());
        EXPECT_FALSE(w->Types().Modified);
        EXPECT_TRUE(groups.SetDescription(*groups.Find("URL"), "An address"));
        return true;
    });
    Action(*window, "actnShowTypes")->trigger();
    ASSERT_EQ(Stack().count(), 2);
    EXPECT_EQ(Action(*window, "actnUndo")->text(), "&Undo Describe type \"URL\"");
    EXPECT_TRUE(w->Types().Modified);
    Key(Qt::Key_Z);
    EXPECT_EQ(FindType(w->Types(), "URL")->Description, "");
    EXPECT_FALSE(w->Types().Modified);
    // The attributes name the type: the HTML file, not saved in the list,
    // still names "Text", and holds what is shown again once undone.
    EXPECT_TRUE(w->Ref().Modified(ttHTML));
    Key(Qt::Key_Z);
    EXPECT_NE(FindType(w->Types(), "Text"), nullptr);
    EXPECT_TRUE(w->Types().Modified);
    EXPECT_FALSE(w->Ref().Modified(ttHTML));
    Key(Qt::Key_Y);
    EXPECT_FALSE(w->Types().Modified);
    EXPECT_TRUE(w->Ref().Modified(ttHTML));
}

// The commands name the step, are off without one, and a stored row is one
// step: the row comes back, and is current.
TEST_F(EditRefUndoSmall, RowStepsAreNamedAndUndoneInTurn) {
    QAction* undo = Action(*window, "actnUndo");
    QAction* redo = Action(*window, "actnRedo");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(undo->text(), "&Undo");
    EXPECT_TRUE(window->findChild<QToolBar*>("barStandard")->actions().contains(undo));
    Rename("href", "src");
    Select("A", "name");
    Type(fldTYPE, "URL");
    LeaveRow();
    EXPECT_EQ(undo->text(), "&Undo Change attribute \"name\"");
    EXPECT_EQ(Stack().count(), 2);

    undo->trigger();
    EXPECT_EQ(w->Ref().GetPathType("A", "name", ttHTML)->Name(), "Text");
    EXPECT_EQ(window->SelectedAttr(), "name");
    ExpectFilledRows();
    EXPECT_EQ(undo->text(), "&Undo Rename attribute \"href\"");
    undo->trigger();
    EXPECT_TRUE(w->Ref().HasAttribute("A", "href", ttHTML));
    EXPECT_FALSE(w->Ref().HasAttribute("A", "src", ttHTML));
    EXPECT_EQ(window->SelectedAttr(), "href");
    ExpectFilledRows();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(w->Ref().Modified(ttHTML));

    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(w->Ref().HasAttribute("A", "src", ttHTML));
    EXPECT_EQ(window->SelectedAttr(), "src");
    EXPECT_EQ(redo->text(), "&Redo Change attribute \"name\"");
}

// A row being edited is stored before the undo runs, and that edit is the
// step taken back; a row that cannot be stored stops the undo.
TEST_F(EditRefUndoSmall, PendingRowIsStoredFirst) {
    Rename("href", "src");
    Select("A", "name");
    Type(fldATTR, "title");
    Action(*window, "actnUndo")->trigger();
    EXPECT_TRUE(w->Ref().HasAttribute("A", "name", ttHTML));
    EXPECT_TRUE(w->Ref().HasAttribute("A", "src", ttHTML));
    EXPECT_EQ(Action(*window, "actnRedo")->text(), "&Redo Rename attribute \"name\"");

    Select("A", "name");
    Type(fldTYPE, "NoSuchType");
    w->messages.Answer(TMsgAnswer::OK);
    Action(*window, "actnUndo")->trigger();
    EXPECT_EQ(w->messages.Shown().back().text, "Type \"NoSuchType\" does not exist.");
    EXPECT_TRUE(w->Ref().HasAttribute("A", "src", ttHTML));
    window->Rows().Cancel();
}

// In an open cell editor Ctrl+Z undoes the typing there, not a step.
TEST_F(EditRefUndoSmall, CtrlZInACellEditorUndoesTheTyping) {
    Rename("href", "src");
    Select("A", "name");
    const QModelIndex cell =
        Model().IndexOfKey(window->Rows().CurrentKey(), Model().ColumnOfField(fldATTR));
    window->Grid().setCurrentIndex(cell);
    window->Grid().setFocus();
    QTest::keyClick(&window->Grid(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(window->Grid().indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "x");
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "name");
    EXPECT_TRUE(w->Ref().HasAttribute("A", "src", ttHTML));
    EXPECT_EQ(Stack().index(), 1);
    QTest::keyClick(editor, Qt::Key_Escape);
}

// An added entry and its first attribute are one step.
TEST_F(EditRefUndoSmall, AddedEntryWithItsFirstAttributeIsOneStep) {
    Select("A", "href");
    w->windows.Expect("AddTag", [&] {
        w->windows.Tag = {"P", 0};
        return true;
    });
    Action(*window, "actnAddHTMLTag")->trigger();
    Type(fldATTR, "align");
    Type(fldTYPE, "Text");
    LeaveRow();
    ASSERT_TRUE(w->Ref().HasAttribute("P", "align", ttHTML));
    EXPECT_EQ(Stack().count(), 1);
    EXPECT_EQ(Action(*window, "actnUndo")->text(), "&Undo Add tag \"P\"");
    Action(*window, "actnUndo")->trigger();
    EXPECT_FALSE(w->Ref().Tags(ttHTML).Contains("P"));
    EXPECT_FALSE(GridNode(Model(), "HTML", "P").isValid());
    ExpectFilledRows();
}

// A reference read at the start from a file picked for its damaged one is a
// change to its own file from the first: no undo clears that, the close
// query asks, and Save All writes the file it belongs to.
TEST(EditRefUndoPicked, AReferenceReadFromAPickedFileStaysModifiedThroughUndo) {
    TEditRefWorld w;
    const std::string html = Files::ExtractFileName(w.Path(TRefFile::HTML));
    w.dir.Write("picked.ref", TEditRefWorld::SampleBytes(TRefFile::HTML));
    w.dir.Write(html, "damaged");
    w.messages.Answer(TMsgAnswer::Yes);
    w.dialogs.Answer(w.dir.File("picked.ref"));
    TfrmEditRef window(w.Context());
    ASSERT_FALSE(window.Terminated());
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(w.Ref().Modified(ttHTML));

    ASSERT_TRUE(window.SelectRow(ttHTML, "A", "href"));
    TypeInCell(window, fldTYPE, "Text");
    LeaveRow(window);
    ASSERT_EQ(window.History().Stack().count(), 1);
    Action(window, "actnUndo")->trigger();
    EXPECT_EQ(window.History().Stack().index(), 0);
    EXPECT_TRUE(w.Ref().Modified(ttHTML)) << "the start is not as the file holds";

    const std::size_t shown = w.messages.Shown().size();
    w.messages.Answer(TMsgAnswer::Cancel);
    EXPECT_FALSE(window.close());
    ASSERT_EQ(w.messages.Shown().size(), shown + 1);
    EXPECT_NE(w.messages.Shown().back().text.find(html), std::string::npos);

    Action(window, "actnSaveAll")->trigger();
    EXPECT_EQ(w.dir.Read(html), TEditRefWorld::SampleBytes(TRefFile::HTML));
    EXPECT_FALSE(w.Ref().Modified(ttHTML));
    EXPECT_EQ(w.dir.Read("picked.ref"), TEditRefWorld::SampleBytes(TRefFile::HTML));
    EXPECT_TRUE(window.close());
}

// The modified flag follows the steps over a save, and so does the close
// query.
TEST_F(EditRefUndoSmall, ModifiedFlagsFollowTheStepsPastASave) {
    struct TCase {
        const char* what;
        std::vector<const char*> moves;  // "step", "save", "undo", "redo"
        bool modified;
    };
    const TCase cases[] = {
        {"undone back to the load", {"step", "undo"}, false},
        {"redone after that", {"step", "undo", "redo"}, true},
        {"undone past a save", {"step", "save", "undo"}, true},
        {"redone to the save", {"step", "save", "undo", "redo"}, false},
        {"a step after the save undone", {"step", "save", "step", "undo"}, false},
        {"undone twice past the save", {"step", "save", "step", "undo", "undo"}, true},
        {"a new step after undoing past the save", {"step", "save", "undo", "step", "undo"}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        int renames = 0;
        for (const char* move : c.moves) {
            const std::string m = move;
            if (m == "step") {
                Select("A", "href");
                Type(fldTYPE, renames++ % 2 == 0 ? "Text" : "URL");
                LeaveRow();
            } else if (m == "save") {
                Action(*window, "actnSaveHTML")->trigger();
                ASSERT_FALSE(w->Ref().Modified(ttHTML));
            } else {
                Action(*window, m == "undo" ? "actnUndo" : "actnRedo")->trigger();
            }
        }
        EXPECT_EQ(w->Ref().Modified(ttHTML), c.modified);
        const std::size_t shown = w->messages.Shown().size();
        if (c.modified)
            w->messages.Answer(TMsgAnswer::Cancel);
        EXPECT_FALSE(window->close() && c.modified);
        EXPECT_EQ(w->messages.Shown().size(), shown + (c.modified ? 1 : 0));
        if (!c.modified) {
            window->show();
            QApplication::setActiveWindow(window.get());
        }
        // The next case starts from the references as loaded.
        w->messages.Answer(TMsgAnswer::Yes);
        Action(*window, "actnRevert")->trigger();
        EXPECT_EQ(Stack().count(), 0);
        w->Attr(ttHTML, "A", "href", "URL");
        w->Attr(ttHTML, "A", "name", "Text");
        w->Ref().SetModified(ttHTML, false);
        window->FillGrid();
        window->History().Clear();
    }
}

// The close question may save some files and then fail on another, keeping
// the window: undoing past what it saved leaves that file modified.
TEST_F(EditRefUndoSmall, TheHistoryKnowsWhatTheCloseQuestionSaved) {
    Select("A", "href");
    Type(fldTYPE, "Text");
    LeaveRow();
    // The compatibility list names the XML file: Save All writes the HTML
    // and then refuses the list.
    w->settings.Path(TRefFile::Compat) = w->Path(TRefFile::XML);
    w->Ref().CompatModified = true;
    w->messages.Answer(TMsgAnswer::Yes).Answer(TMsgAnswer::OK);
    EXPECT_FALSE(window->close());
    ASSERT_FALSE(w->Ref().Modified(ttHTML));
    Action(*window, "actnUndo")->trigger();
    EXPECT_TRUE(w->Ref().Modified(ttHTML));
    Action(*window, "actnRedo")->trigger();
    EXPECT_FALSE(w->Ref().Modified(ttHTML));
    w->Ref().CompatModified = false;
}

// The history dock lists the steps under "Options"; a click on the start
// takes every step back, after the row being edited is stored.
TEST_F(EditRefUndoSmall, HistoryDockGoesBackToAClickedStep) {
    Rename("href", "src");
    Rename("name", "title");
    QAction* show = Action(*window, "actnShowUndoHistory");
    auto* dock = window->findChild<QDockWidget*>("dockUndoHistory");
    ASSERT_NE(dock, nullptr);
    // Hidden unless a layout kept from an earlier window shows it.
    if (show->isChecked())
        show->trigger();
    EXPECT_TRUE(dock->isHidden());
    show->trigger();
    EXPECT_FALSE(dock->isHidden());
    auto* view = window->findChild<QUndoView*>("lviewUndoHistory");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->model()->rowCount(), 3);
    EXPECT_EQ(view->model()->index(0, 0).data().toString(), "<start>");
    EXPECT_EQ(view->model()->index(2, 0).data().toString(), "Rename attribute \"name\"");

    Select("A", "src");
    Type(fldATTR, "lowsrc");
    const QRect start = view->visualRect(view->model()->index(0, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, start.center());
    EXPECT_EQ(Stack().index(), 0);
    EXPECT_TRUE(w->Ref().HasAttribute("A", "href", ttHTML));
    EXPECT_TRUE(w->Ref().HasAttribute("A", "name", ttHTML));
    EXPECT_EQ(Stack().count(), 3);  // the stored row is the third step
    show->trigger();
    EXPECT_TRUE(dock->isHidden());
}

// A style property renamed in its row comes back under its name.
TEST_F(EditRefUndoSmall, StyleRowStepsComeBack) {
    w->Style("color");
    w->Style("margin");
    w->Ref().SetModified(ttCSS, false);
    window->FillGrid();
    window->History().Clear();
    ASSERT_TRUE(window->SelectRow(ttCSS, Texts::PropertiesTag, "color"));
    Type(fldATTR, "colour");
    LeaveRow();
    ASSERT_TRUE(w->Ref().Styles.Contains("colour"));
    EXPECT_EQ(Action(*window, "actnUndo")->text(), "&Undo Rename style property \"color\"");
    Action(*window, "actnUndo")->trigger();
    EXPECT_TRUE(w->Ref().Styles.Contains("color"));
    EXPECT_FALSE(w->Ref().Styles.Contains("colour"));
    EXPECT_EQ(window->SelectedAttr(), "color");
    EXPECT_FALSE(w->Ref().Modified(ttCSS));
    ExpectFilledRows();
}
