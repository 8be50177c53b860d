#include "ui/main/EditRefWorld.h"

#include "model/SyntaxParser2.h"
#include "platform/Files.h"
#include "platform/Stream.h"
#include "reffiles/MarkupFiles.h"
#include "reffiles/RefTarget.h"
#include "rows/RowSet.h"
#include "types/PropTypeSupport.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The window on small references, edited as the user edits it: through its
// commands, the dialogs (scripted) and the cells of its grid.
class EditRefEditing : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TfrmEditRef>(w.Context());
        ASSERT_FALSE(window->Terminated());
    }

    TGroupedModel& Model() { return window->GridModel(); }
    // Types a value into a cell of the current row, as its editor stores it.
    void Type(int field, const char* text) { TypeInCell(*window, field, text); }
    // Leaves the current row for the first row of the grid.
    void LeaveRow() { ::LeaveRow(*window); }
    // The window shown, on the row of the attribute.
    void ShowAt(const std::string& attr) {
        window->FillGrid();
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(window->Rows().Locate("ATTR", TFieldValue(attr)));
        window->Grid().SelectKey(window->Rows().CurrentKey());
    }
    // The line edit of the open cell editor (a pick list's too).
    QLineEdit* Editor() {
        QWidget* editor = window->Grid().indexWidget(window->Grid().currentIndex());
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            return combo->lineEdit();
        return qobject_cast<QLineEdit*>(editor);
    }

    TEditRefWorld w{TEditRefWorld::Small};
    std::unique_ptr<TfrmEditRef> window;
};

}  // namespace

// A new tag from the tag dialog, its first attribute typed into its row,
// then the HTML reference saved: the file holds the tag with its rules and
// the attribute with its type, beside its copies and index files.
TEST_F(EditRefEditing, AddATagAndItsFirstAttributeThenSave) {
    w.windows.Expect("AddTag", [&] {
        w.windows.Tag = {"Q", 2};
        return true;
    });
    Action(*window, "actnAddHTMLTag")->trigger();
    TRowSet& rows = window->Rows();
    ASSERT_EQ(rows.State(), TRowSetState::Edit);
    EXPECT_EQ(rows.AsString("TAG"), "Q");
    EXPECT_EQ(window->SelectedTag(), "Q");
    Type(fldATTR, "cite");
    Type(fldTYPE, "URL");
    const QModelIndex compat =
        Model().IndexOfKey(rows.CurrentKey(), Model().ColumnOfField(fldCOMPAT));
    ASSERT_TRUE(Model().setData(compat, 4, Qt::EditRole));  // the code 5
    LeaveRow();
    EXPECT_EQ(rows.State(), TRowSetState::Browse);
    EXPECT_EQ(w.Ref().GetCompatibility("Q.cite"), 5);
    ASSERT_NE(w.Ref().GetPathType("Q", "cite", ttHTML), nullptr);
    EXPECT_EQ(w.Ref().GetPathType("Q", "cite", ttHTML)->Name(), "URL");
    EXPECT_TRUE(w.Ref().Modified(ttHTML));

    Action(*window, "actnSaveHTML")->trigger();
    EXPECT_FALSE(w.Ref().Modified(ttHTML));
    for (const char* file : {"html40.ref.org", "html40.ndx", "html40.ndo"})
        EXPECT_TRUE(Files::FileExists(w.dir.File(file))) << file;

    // Read back into a model of its own.
    THTMLReference reread(&w.Types());
    THTMLSyntaxParser2 syntax;
    reread.Syntax = &syntax;
    TRefTarget target{reread, syntax, w.Types()};
    LoadHTML(target, w.dir.Read("html40.ref"));
    ASSERT_NE(reread.GetPathType("Q", "cite", ttHTML), nullptr);
    EXPECT_EQ(reread.GetPathType("Q", "cite", ttHTML)->Name(), "URL");
    const auto* set = static_cast<const TTagRulesSet*>(syntax.GetRules(ttHTML)->FindRulesSet("Q"));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->EndTag, 2);
    ASSERT_EQ(set->RuleCount(), 1);
    EXPECT_EQ(set->GetRule(0)->Name(), "body");

    // The compatibility reference is saved with the others by Save All.
    EXPECT_TRUE(w.Ref().CompatModified);
    Action(*window, "actnSaveAll")->trigger();
    EXPECT_FALSE(w.Ref().CompatModified);
    TMemoryStream compatFile(w.dir.Read("compat.ref"));
    reread.LoadCompatibility(compatFile);
    EXPECT_EQ(reread.GetCompatibility("Q.cite"), 5);
    EXPECT_TRUE(w.messages.Shown().empty());
}

// Renaming an attribute in its cell moves its compatibility with it.
TEST_F(EditRefEditing, RenameAnAttributeInItsCell) {
    w.Attr(ttHTML, "A", "href", "URL");
    w.Ref().SetCompatibility("A.href", 3);
    window->FillGrid();
    TRowSet& rows = window->Rows();
    ASSERT_TRUE(rows.Locate("ATTR", TFieldValue("href")));
    window->Grid().SelectKey(rows.CurrentKey());
    Type(fldATTR, "link");
    LeaveRow();
    EXPECT_EQ(w.Ref().GetPathType("A", "href", ttHTML), nullptr);
    ASSERT_NE(w.Ref().GetPathType("A", "link", ttHTML), nullptr);
    EXPECT_EQ(w.Ref().GetCompatibility("A.link"), 3);
}

// A name typed into a row renames the attribute the row stood for when its
// edit began, also when the property pane was brought up before the row was
// left (which shows the row again): the name typed must not become an
// attribute beside the old one, nor a refused "!x" a style property of the
// CSS reference once another name is typed.
TEST_F(EditRefEditing, ARowShownAgainWhileEditedStillRenames) {
    w.Attr(ttHTML, "A", "href", "URL");
    w.Attr(ttHTML, "A", "title", "Text");
    const struct {
        const char* from;
        std::vector<const char*> typed;  // all but the last are refused
    } cases[] = {{"href", {"link"}}, {"title", {"!x", "caption"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        ShowAt(c.from);
        const TType* type = w.Ref().GetPathType("A", c.from, ttHTML);
        for (const char* name : c.typed) {
            Type(fldATTR, name);
            Action(*window, "actnShowProperties")->trigger();
            if (name != c.typed.back())
                w.messages.Answer(TMsgAnswer::OK);
            LeaveRow();
        }
        EXPECT_EQ(window->Rows().State(), TRowSetState::Browse);
        EXPECT_FALSE(w.Ref().HasAttribute("A", c.from, ttHTML));
        EXPECT_EQ(w.Ref().GetPathType("A", c.typed.back(), ttHTML), type);
        EXPECT_FALSE(w.Ref().Styles.Contains("x"));
        EXPECT_FALSE(w.Ref().Modified(ttCSS));
    }
}

// A rename to a name the tag has, in any case, is refused as the add
// commands refuse it; the row keeps the typed name to be mended, and the
// model keeps both attributes as they were.
TEST_F(EditRefEditing, RenamingAnAttributeToATakenNameSaysSo) {
    w.Attr(ttHTML, "A", "href", "URL");
    w.Attr(ttHTML, "A", "name", "Text");
    window->FillGrid();
    TRowSet& rows = window->Rows();
    ASSERT_TRUE(rows.Locate("ATTR", TFieldValue("name")));
    window->Grid().SelectKey(rows.CurrentKey());
    Type(fldATTR, "HREF");
    w.messages.Answer(TMsgAnswer::OK);
    LeaveRow();
    ASSERT_EQ(w.messages.Shown().size(), 1u);
    EXPECT_EQ(w.messages.Shown()[0].text, "Duplicate name \"HREF\".");
    EXPECT_EQ(w.messages.Shown()[0].icon, TMsgIcon::Error);
    EXPECT_EQ(rows.State(), TRowSetState::Edit);
    EXPECT_EQ(rows.AsString("ATTR"), "HREF");
    auto typeOf = [&](const char* attr) {
        const TType* t = w.Ref().GetPathType("A", attr, ttHTML);
        return t ? t->Name() : "-";
    };
    EXPECT_EQ(typeOf("href"), "URL");
    EXPECT_EQ(typeOf("name"), "Text");

    Type(fldATTR, "target");
    LeaveRow();
    EXPECT_EQ(rows.State(), TRowSetState::Browse);
    EXPECT_EQ(typeOf("target"), "Text");
    EXPECT_EQ(typeOf("name"), "-");
}

// A row whose store was refused stays in editing with what was typed; the
// rename that stores it at last is of the name the row had when its editing
// began, whatever looked at the row meanwhile (the property pane shown and
// hidden takes the focused row afresh).
TEST_F(EditRefEditing, ARefusedRowStillRenamesTheNameItHad) {
    struct TCase {
        const char* what;
        const char* refused;  // typed first, and refused
        std::function<void()> between;
    };
    auto showProperties = [this] {
        Action(*window, "actnShowProperties")->trigger();
        Action(*window, "actnShowProperties")->trigger();
    };
    const TCase cases[] = {
        {"a name with the style mark, the row left again", "!x",
         [this] {
             w.messages.Answer(TMsgAnswer::OK);
             LeaveRow();
         }},
        {"a name with the style mark, the pane shown and hidden", "!x", showProperties},
        {"a taken name, the pane shown and hidden", "HREF", showProperties},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        w.ClearModel();
        w.Ref().Styles.Clear();
        w.Attr(ttHTML, "A", "href", "URL");
        w.Attr(ttHTML, "A", "name", "Text");
        window->FillGrid();
        TRowSet& rows = window->Rows();
        ASSERT_TRUE(rows.Locate("ATTR", TFieldValue("name")));
        window->Grid().SelectKey(rows.CurrentKey());
        Type(fldATTR, c.refused);
        w.messages.Answer(TMsgAnswer::OK);
        LeaveRow();
        c.between();
        ASSERT_EQ(rows.State(), TRowSetState::Edit);
        Type(fldATTR, "title");
        LeaveRow();
        EXPECT_EQ(rows.State(), TRowSetState::Browse);
        auto typeOf = [&](const char* attr) {
            const TType* t = w.Ref().GetPathType("A", attr, ttHTML);
            return t ? t->Name() : "-";
        };
        EXPECT_EQ(typeOf("name"), "-");
        EXPECT_EQ(typeOf("title"), "Text");
        EXPECT_EQ(typeOf("href"), "URL");
        EXPECT_TRUE(w.Ref().Styles.Empty()) << "no style property made of the refused name";
    }
}

// A name longer than its cell takes (read from a file) stays whole when its
// cell is opened and left, and typing cannot lengthen it; a name typed anew
// is stored as the cell shows it.
TEST_F(EditRefEditing, NamesLongerThanTheCellStayWhole) {
    const std::string name(70, 'a');
    w.Attr(ttHTML, "A", name, "URL");
    w.Ref().SetModified(ttHTML, false);
    ShowAt(name);
    QTest::keyClick(&window->Grid(), Qt::Key_F2);
    QLineEdit* line = Editor();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text().toStdString(), name);
    line->end(false);
    QTest::keyClicks(line, "xy");
    EXPECT_EQ(line->text().toStdString(), name);
    QTest::keyClick(line, Qt::Key_Tab);
    LeaveRow();
    EXPECT_NE(w.Ref().GetPathType("A", name, ttHTML), nullptr);
    EXPECT_FALSE(w.Ref().Modified(ttHTML));

    ASSERT_TRUE(window->Rows().Locate("ATTR", TFieldValue(name)));
    window->Grid().SelectKey(window->Rows().CurrentKey());
    Action(*window, "actnAddAttribute")->trigger();
    line = Editor();
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, QString(300, 'b'));
    const std::string shown = line->text().toStdString();
    EXPECT_EQ(shown, std::string(64, 'b'));
    QTest::keyClick(line, Qt::Key_Tab);
    ASSERT_NE(Editor(), nullptr);
    QTest::keyClicks(Editor(), "Text");
    LeaveRow();
    EXPECT_NE(w.Ref().GetPathType("A", shown, ttHTML), nullptr);
    EXPECT_TRUE(w.messages.Shown().empty());
}

// A name with a character a reference file cannot store stays in its cell
// after the message, selected for the user to correct; the row is not left
// with it.
TEST_F(EditRefEditing, ANameTheCodePageLacksStaysInItsCell) {
    w.Attr(ttHTML, "A", "href", "URL");
    ShowAt("href");
    Action(*window, "actnAddAttribute")->trigger();
    QLineEdit* line = Editor();
    ASSERT_NE(line, nullptr);
    const QString typed = QString::fromUtf8("data-中");
    for (const QChar c : typed)
        QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(c), Qt::NoModifier);
    w.messages.Answer(TMsgAnswer::OK);
    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_EQ(w.messages.Shown().back().text,
              "The text holds a character (U+4E2D) that a reference file cannot store.");
    EXPECT_EQ(Editor(), line);
    EXPECT_EQ(line->selectedText(), typed);

    QCoreApplication::processEvents();
    w.messages.Answer(TMsgAnswer::OK);
    window->Grid().setCurrentIndex(Model().index(0, 0));
    TRowSet& rows = window->Rows();
    EXPECT_EQ(rows.State(), TRowSetState::Insert);
    EXPECT_EQ(Editor(), line);
    EXPECT_EQ(line->text(), typed);

    QTest::keyClicks(line, "data-x");
    QTest::keyClick(line, Qt::Key_Tab);
    ASSERT_NE(Editor(), nullptr);
    QTest::keyClicks(Editor(), "Text");
    LeaveRow();
    EXPECT_EQ(rows.State(), TRowSetState::Browse);
    EXPECT_NE(w.Ref().GetPathType("A", "data-x", ttHTML), nullptr);
    EXPECT_EQ(w.messages.Shown().size(), 2u);
}

// Deleting asks first; No keeps the entry.
TEST_F(EditRefEditing, DeleteAskedWithTheNounOfTheRow) {
    w.Attr(ttHTML, "A", "href", "URL");
    w.Attr(ttHTML, "A", "name", "Text");
    window->FillGrid();
    TRowSet& rows = window->Rows();
    ASSERT_TRUE(rows.Locate("ATTR", TFieldValue("name")));
    window->Grid().SelectKey(rows.CurrentKey());
    w.messages.Answer(TMsgAnswer::No).Answer(TMsgAnswer::Yes);
    Action(*window, "actnDelete")->trigger();
    EXPECT_NE(w.Ref().GetPathType("A", "name", ttHTML), nullptr);
    Action(*window, "actnDelete")->trigger();
    EXPECT_EQ(w.Ref().GetPathType("A", "name", ttHTML), nullptr);
    // The grid follows the row the row set moved to.
    QApplication::processEvents();
    EXPECT_EQ(Model().KeyOf(window->Grid().currentIndex()), rows.CurrentKey());
    ASSERT_EQ(w.messages.Shown().size(), 2u);
    EXPECT_EQ(w.messages.Shown()[0].text,
              "Are you sure you want to delete HTML attribute \"name\"?");
    EXPECT_EQ(w.messages.Shown()[0].buttons, TMsgButtons::YesNo);
}

// Each add command asks through its dialog, applies its name rule, and says
// when the kind has the name already; the dialog then stays open with what
// was typed, and the user can cancel it.
TEST_F(EditRefEditing, AddCommandsAskApplyTheirRuleAndRefuseDuplicates) {
    struct TCase {
        const char* command;
        const char* dialog;
        const char* typed;
        const char* folder;  // operators only
        TTagType kind;
        const char* name;
    } cases[] = {
        {"actnAddHTMLTag", "AddTag", "q", nullptr, ttHTML, "q"},
        {"actnAddCSSRule", "InputLine", "media", nullptr, ttCSS, "@media"},
        {"actnAddSSICommand", "InputLine", "#echo", nullptr, ttSSI, "#echo"},
        {"actnAddXMLElement", "InputLine", "note", nullptr, ttXML, "note"},
        {"actnAddWMLTag", "InputLine", "card", nullptr, ttWML, "card"},
        {"actnAddScript", "AddOperator", "max", "Math", ttJS, "Math\\max"},
        {"actnAddScript", "AddOperator", "echo", "", ttJS, "\\echo"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool again : {false, true}) {
            w.windows.Expect(c.dialog, [&] {
                if (c.folder) {
                    w.windows.Operator.op.Name = c.typed;
                    w.windows.Operator.op.Kind = c.kind;
                    w.windows.Operator.op.Folder = c.folder;
                    w.windows.Operator.op.Template = "t";
                } else if (c.kind == ttHTML) {
                    w.windows.Tag.name = c.typed;
                } else {
                    w.windows.Input.text = c.typed;
                }
                return true;
            });
            if (again) {
                w.messages.Answer(TMsgAnswer::OK);
                w.windows.Expect(c.dialog, [&] {
                    const std::string kept = c.folder           ? w.windows.Operator.op.Name
                                             : c.kind == ttHTML ? w.windows.Tag.name
                                                                : w.windows.Input.text;
                    EXPECT_EQ(kept, c.typed);
                    EXPECT_EQ(w.messages.Shown().back().text,
                              std::string("Duplicate name \"") + c.name + "\".");
                    return false;
                });
            }
            const std::size_t entries = w.Ref().Tags(c.kind).Count();
            Action(*window, c.command)->trigger();
            if (!again) {
                EXPECT_NE(w.Ref().Tags(c.kind).FindObject(c.name), nullptr);
                EXPECT_EQ(window->Rows().AsString("TAG"), c.name);
                ASSERT_TRUE(window->Rows().State() == TRowSetState::Edit);
                LeaveRow();
            } else {
                EXPECT_EQ(w.Ref().Tags(c.kind).Count(), entries);
            }
        }
    }
}

// A name that the rule of its kind makes too long for the files would stop
// every later save: its dialog says so and stays open with what was typed,
// and a shorter name then goes in.
TEST_F(EditRefEditing, ANameTooLongForTheFilesKeepsItsDialogOpen) {
    const std::string long255(255, 'm');
    struct TCase {
        const char* command;
        const char* dialog;
        std::string typed, folder;  // folder: operators only
        TTagType kind;
        std::string name;  // once the last character typed is taken away
    } cases[] = {
        {"actnAddCSSRule", "InputLine", long255, "", ttCSS, "@" + long255.substr(1)},
        {"actnAddSSICommand", "InputLine", long255, "", ttSSI, "#" + long255.substr(1)},
        {"actnAddScript", "AddOperator", std::string(55, 'n'), std::string(200, 'F'), ttPHP,
         std::string(200, 'F') + "\\" + std::string(54, 'n')},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.command);
        const bool op = !c.folder.empty();
        auto typed = [&]() -> std::string& {
            return op ? w.windows.Operator.op.Name : w.windows.Input.text;
        };
        w.windows.Expect(c.dialog, [&] {
            if (op) {
                w.windows.Operator.op.Kind = c.kind;
                w.windows.Operator.op.Folder = c.folder;
                w.windows.Operator.op.Template = "t";
            }
            typed() = c.typed;
            return true;
        });
        w.messages.Answer(TMsgAnswer::OK);
        w.windows.Expect(c.dialog, [&] {
            EXPECT_EQ(w.messages.Shown().back().text, "The text is longer than 255 characters.");
            EXPECT_EQ(w.messages.Shown().back().icon, TMsgIcon::Error);
            EXPECT_EQ(typed(), c.typed);
            typed().pop_back();
            return true;
        });
        Action(*window, c.command)->trigger();
        EXPECT_NE(w.Ref().Tags(c.kind).FindObject(c.name), nullptr);
        EXPECT_EQ(window->Rows().AsString("TAG"), c.name);
        LeaveRow();
    }
    EXPECT_EQ(w.messages.Shown().size(), 3u);
}

// Esc in the first attribute's cell of a new tag and again in the grid gives
// back the row as the tag was stored; a name and a type typed there later are
// the tag's first attribute all the same.
TEST_F(EditRefEditing, ANewTagsCancelledRowTakesItsFirstAttribute) {
    window->show();
    QApplication::setActiveWindow(window.get());
    w.windows.Expect("AddTag", [&] {
        w.windows.Tag.name = "Q";
        return true;
    });
    Action(*window, "actnAddHTMLTag")->trigger();
    TRowSet& rows = window->Rows();
    ASSERT_EQ(rows.State(), TRowSetState::Edit);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Escape);
    QTest::keyClick(&window->Grid(), Qt::Key_Escape);
    ASSERT_EQ(rows.State(), TRowSetState::Browse);
    EXPECT_EQ(rows.AsString("TAG"), "Q");

    Type(fldATTR, "cite");
    Type(fldTYPE, "URL");
    LeaveRow();
    EXPECT_EQ(rows.State(), TRowSetState::Browse);
    const TType* type = w.Ref().GetPathType("Q", "cite", ttHTML);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->Name(), "URL");
    EXPECT_TRUE(w.messages.Shown().empty());
}

// Closing stores the row being edited first: a row that cannot be stored
// keeps the window open without a question; then the questions follow.
TEST_F(EditRefEditing, ClosingStoresTheRowThenAsks) {
    w.Attr(ttHTML, "A", "href", "URL");
    window->FillGrid();
    window->show();
    TRowSet& rows = window->Rows();
    ASSERT_TRUE(rows.Locate("ATTR", TFieldValue("href")));
    window->Grid().SelectKey(rows.CurrentKey());
    Action(*window, "actnAddAttribute")->trigger();
    Type(fldATTR, "rel");
    w.messages.Answer(TMsgAnswer::OK);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(w.messages.Shown().back().text, "Enter type before.");

    Type(fldTYPE, "Text");
    w.messages.Answer(TMsgAnswer::Cancel);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(w.messages.Shown().back().text,
              "References were not saved: html40.ref.\rDo you want to save changes?");
    EXPECT_EQ(rows.State(), TRowSetState::Browse);
    ASSERT_NE(w.Ref().GetPathType("A", "rel", ttHTML), nullptr);

    w.messages.Answer(TMsgAnswer::No);
    EXPECT_TRUE(window->close());
}

// Opening a file through another kind's menu item, and reverting, replace
// the model as a whole: the rows, the type pick list and the structural tags
// are filled again, and editing goes on with the new types (the old ones are
// gone; the sanitizers see any use of them).
TEST_F(EditRefEditing, OpeningAndRevertingRefillTheWindow) {
    w.Attr(ttHTML, "OURS", "cite", "URL");
    w.Ref().SetModified(ttHTML, true);
    window->FillGrid();
    TRowSet& rows = window->Rows();
    auto rowOfTag = [&](const char* tag) {
        return rows.FindRow([&](int r) { return rows.Value(r, fldTAG).Text() == tag; });
    };
    ASSERT_GE(rowOfTag("OURS"), 0);

    w.dir.Write("other.ref", TEditRefWorld::SampleBytes(TRefFile::HTML));
    w.dialogs.Answer(w.dir.File("other.ref"));
    w.messages.Answer(TMsgAnswer::No);  // the HTML changes are not saved first
    Action(*window, "actnOpenCSS")->trigger();
    EXPECT_EQ(w.settings.Path(TRefFile::HTML), w.dir.File("other.ref"));
    EXPECT_EQ(rowOfTag("OURS"), -1);
    const int body = rowOfTag("BODY");
    ASSERT_GE(body, 0);
    EXPECT_NE(window->StructuralTagsOf(ttHTML), nullptr);

    w.messages.Answer(TMsgAnswer::Yes);
    Action(*window, "actnRevert")->trigger();
    EXPECT_EQ(w.messages.Shown().back().text, "Are you sure you want to discard all changes?");
    ASSERT_GE(rowOfTag("BODY"), 0);

    // An attribute typed after the revert takes a type of the new collection.
    rows.MoveTo(rowOfTag("BODY"));
    window->Grid().SelectKey(rows.CurrentKey());
    Action(*window, "actnAddAttribute")->trigger();
    Type(fldATTR, "marovane");
    Type(fldTYPE, "URL");
    LeaveRow();
    const TType* type = w.Ref().GetPathType("BODY", "marovane", ttHTML);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type, FindType(w.Types(), "URL"));
    EXPECT_EQ(w.messages.Shown().size(), 2u);
}
