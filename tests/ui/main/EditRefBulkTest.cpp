#include "ui/main/EditRefWorld.h"

#include "base/Texts.h"
#include "model/SyntaxParser2.h"
#include "reffiles/RefSave.h"
#include "rows/AttributePane.h"
#include "rows/ReferenceRows.h"
#include "rows/RowSet.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"
#include "ui/main/UndoHistory.h"
#include "ui/pane/PropertyPane.h"

#include <QApplication>
#include <QClipboard>
#include <QStatusBar>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Many rows selected in the grid, and the commands that take them all: a
// small set of HTML tags (one with rules), one without attributes, an entry of
// the type N/A, an XML element (no compatibility codes) and a style property.
class EditRefBulk : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TfrmEditRef>(w.Context());
        ASSERT_FALSE(window->Terminated());
        w.ClearModel();
        AddTag(w.Ref(), "A", ttHTML, 0);
        w.Attr(ttHTML, "A", "href", "URL");
        w.Attr(ttHTML, "A", "name");
        w.Attr(ttHTML, "A", "title");
        ApplyAttributeRules(w.Ref(), "A", "href", ttHTML,
                            {.HasRules = true, .Mandatory = true, .Choice = TAttrChoice::URL});
        w.Ref().SetCompatibility("A.href", 3);
        w.Attr(ttHTML, "B", "align");
        w.Attr(ttHTML, "B", "id");
        w.Tag(ttHTML, "C");
        w.Attr(ttHTML, "D", "lang", "N/A");
        AddTag(w.Ref(), "E", ttHTML, 0);
        w.Attr(ttHTML, "E", "title", "URL");
        w.Attr(ttXML, "note", "from");
        w.Style("color");
        for (int kind = 0; kind < TfrmEditRef::GridKindCount; ++kind)
            w.Ref().SetModified(static_cast<TTagType>(kind), false);
        w.Ref().CompatModified = false;
        window->FillGrid();
        window->History().Clear();
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    TGroupedModel& Model() { return window->GridModel(); }
    TGroupedView& Grid() { return window->Grid(); }
    QUndoStack& Stack() { return window->History().Stack(); }

    // "HTML A.href", or the tag's row as "HTML A".
    QModelIndex Node(const std::string& name) {
        const std::size_t space = name.find(' ');
        const std::string section = name.substr(0, space), rest = name.substr(space + 1);
        const std::size_t dot = rest.find('.');
        if (dot == std::string::npos)
            return GridNode(Model(), section, rest);
        return GridNode(Model(), section, rest.substr(0, dot), rest.substr(dot + 1));
    }
    void Click(const std::string& name, Qt::KeyboardModifiers modifiers = {}) {
        const QModelIndex node = Node(name);
        ASSERT_TRUE(node.isValid()) << name;
        Grid().scrollTo(node);
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, modifiers,
                          Grid().visualRect(node).center());
    }
    // Clicks the first row, then each further one with Ctrl.
    void SelectRows(const std::vector<std::string>& names) {
        for (std::size_t i = 0; i < names.size(); ++i)
            Click(names[i], i == 0 ? Qt::KeyboardModifiers() : Qt::ControlModifier);
    }
    std::string RowName(int row) {
        const TRowSet& rs = window->Rows();
        return rs.Value(row, fldSECTION).AsString() + " " + rs.Value(row, fldTAG).AsString() + "." +
               rs.Value(row, fldATTR).AsString();
    }
    std::vector<std::string> Selected(bool underGroups = true) {
        std::vector<std::string> out;
        for (int row : Grid().SelectedRows(underGroups))
            out.push_back(RowName(row));
        return out;
    }
    std::string Current() { return RowName(window->Rows().CurrentIndex()); }

    // The grid as it shows the rows, a line per node.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int r = 0; r < Model().rowCount(parent); ++r) {
                std::string line;
                for (int c = 0; c < Model().columnCount(parent); ++c)
                    line += Model().index(r, c, parent).data().toString().toStdString() + "|";
                out.push_back(line);
                walk(Model().index(r, 0, parent));
            }
        };
        walk({});
        return out;
    }
    // What the saves would write: every file of the kinds and the compatibility
    // list (writing them clears the modified flags, which are put back).
    std::vector<std::string> Files() {
        std::vector<bool> modified;
        for (int kind = 0; kind < TfrmEditRef::GridKindCount; ++kind)
            modified.push_back(w.Ref().Modified(static_cast<TTagType>(kind)));
        const bool compatModified = w.Ref().CompatModified;
        std::vector<std::string> out;
        TRefTarget target{w.Ref(), w.Syntax(), w.Types()};
        for (TTagType kind : {ttHTML, ttCSS, ttXML})
            for (const auto& file : WriteKindFiles(target, kind, w.Path(kind)))
                out.push_back(file.bytes.Bytes());
        TMemoryStream compat;
        w.Ref().SaveCompatibility(compat);
        out.push_back(compat.Bytes());
        for (int kind = 0; kind < TfrmEditRef::GridKindCount; ++kind)
            w.Ref().SetModified(static_cast<TTagType>(kind),
                                modified[static_cast<std::size_t>(kind)]);
        w.Ref().CompatModified = compatModified;
        return out;
    }
    // The lines of the grid that differ between two pictures of it.
    static std::vector<std::string> Changed(const std::vector<std::string>& before,
                                            const std::vector<std::string>& after) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
            const std::string a = i < before.size() ? before[i] : "";
            const std::string b = i < after.size() ? after[i] : "";
            if (a != b)
                out.push_back(a + " -> " + b);
        }
        return out;
    }
    // One step taken back and done again puts back the grid and the files
    // exactly. The section marks follow the files the step changed: a store
    // marks its kind modified even where only the compatibility list changed,
    // and a redo marks what changed, so they are left out of the comparison
    // after the redo.
    void ExpectUndoRedo(const std::vector<std::string>& shownBefore,
                        const std::vector<std::string>& filesBefore, const std::string& step) {
        auto unmarked = [](std::vector<std::string> lines) {
            for (std::string& line : lines)
                if (const std::size_t mark = line.find(" *|"); mark != std::string::npos)
                    line.erase(mark, 2);
            return lines;
        };
        const std::vector<std::string> shownAfter = Shown(), filesAfter = Files();
        ASSERT_EQ(Stack().count(), 1) << step;
        EXPECT_EQ(Stack().text(0).toStdString(), step);
        Action(*window, "actnUndo")->trigger();
        // What the status bar said of the step is not left standing.
        EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty()) << step;
        EXPECT_EQ(Shown(), shownBefore) << step;
        EXPECT_EQ(Files(), filesBefore) << step;
        EXPECT_FALSE(w.Ref().Modified(ttHTML)) << step;
        EXPECT_FALSE(w.Ref().CompatModified) << step;
        Action(*window, "actnRedo")->trigger();
        EXPECT_EQ(unmarked(Shown()), unmarked(shownAfter)) << step;
        EXPECT_EQ(Files(), filesAfter) << step;
        // The rows an undo or redo brought up to date are those a fill makes.
        const std::vector<std::string> redone = Shown();
        window->FillGrid();
        EXPECT_EQ(Shown(), redone) << step;
    }
    std::string Clipboard() { return QApplication::clipboard()->text().toStdString(); }

    TEditRefWorld w{TEditRefWorld::Small};
    std::unique_ptr<TfrmEditRef> window;
};

}  // namespace

// Ctrl and Shift with clicks and arrows and Ctrl+A select many rows; the
// current row stays the one the pane and the row's editing follow, and a
// group row taken in passing by a range stands for no more than the rows
// selected under it.
TEST_F(EditRefBulk, SelectionFollowsClicksAndKeys) {
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> selected;
        std::string current;
    } cases[] = {
        {"a click", [&] { Click("HTML A.name"); }, {"HTML A.name"}, "HTML A.name"},
        {"Ctrl+click adds",
         [&] {
             SelectRows({"HTML A.name", "HTML B.id"});
         },
         {"HTML A.name", "HTML B.id"},
         "HTML B.id"},
        {"Ctrl+click on a selected row takes it out",
         [&] {
             SelectRows({"HTML A.name", "HTML B.id", "HTML A.name"});
         },
         {"HTML B.id"},
         "HTML A.name"},
        {"Shift+click takes the rows between, tag B's row in passing",
         [&] {
             Click("HTML A.title");
             Click("HTML B.align", Qt::ShiftModifier);
         },
         {"HTML A.title", "HTML B.align"},
         "HTML B.align"},
        {"Shift+Down",
         [&] {
             Click("HTML A.href");
             QTest::keyClick(&Grid(), Qt::Key_Down, Qt::ShiftModifier);
             QTest::keyClick(&Grid(), Qt::Key_Down, Qt::ShiftModifier);
         },
         {"HTML A.href", "HTML A.name", "HTML A.title"},
         "HTML A.title"},
        // The last click left Shift held, as far as the application knows.
        {"a row a command goes to is the only one selected",
         [&] {
             Click("HTML A.title");
             Click("HTML A.href", Qt::ShiftModifier);
             ASSERT_TRUE(window->SelectRow(ttHTML, "B", "id"));
         },
         {"HTML B.id"},
         "HTML B.id"},
        {"a tag row stands for its rows",
         [&] {
             SelectRows({"HTML B", "HTML A.name"});
         },
         {"HTML A.name", "HTML B.align", "HTML B.id"},
         "HTML A.name"},
        {"Ctrl+A",
         [&] {
             Click("HTML B.id");
             QTest::keyClick(&Grid(), Qt::Key_A, Qt::ControlModifier);
         },
         {"CSS Properties.color", "HTML A.href", "HTML A.name", "HTML A.title", "HTML B.align",
          "HTML B.id", "HTML C.", "HTML D.lang", "HTML E.title", "XML note.from"},
         "HTML B.id"},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(Selected(), c.selected) << c.what;
        EXPECT_EQ(Current(), c.current) << c.what;
        // The pane and the row protocol are on the current row.
        const TPaneRow pane = window->CurrentPaneRow();
        EXPECT_EQ("HTML " + pane.Tag + "." + pane.Attr, c.current) << c.what;
        EXPECT_EQ("HTML " + window->SelectedTag() + "." + window->SelectedAttr(), c.current)
            << c.what;
    }
    // Copy takes the union of the selection, each row once, in grid order.
    SelectRows({"HTML B.id", "HTML A", "HTML A.name"});
    Action(*window, "actnCopy")->trigger();
    EXPECT_EQ(Clipboard(),
              "HTML\tA\tname\tText\tHTML Standard\nHTML\tB\tid\tText\tHTML Standard\n");
    SelectRows({"HTML B.id", "HTML A"});
    Action(*window, "actnCopy")->trigger();
    EXPECT_EQ(Clipboard(),
              "HTML\tA\thref\tURL\tNetscape Navigator\nHTML\tA\tname\tText\tHTML Standard\n"
              "HTML\tA\ttitle\tText\tHTML Standard\nHTML\tB\tid\tText\tHTML Standard\n");
}

// Set Type and Set Compatibility take every selected row that allows it,
// stored as its cell would be, as one step; the rows that refuse are listed
// after it, and nothing else changes.
TEST_F(EditRefBulk, SetTypeAndCompatibilityOfTheSelectedRows) {
    struct Case {
        const char* what;
        const char* command;
        std::vector<std::string> rows;
        std::string chosen;
        std::vector<std::string> changed;  // the grid's lines before -> after
        std::vector<std::string> refused;
        std::string step;
    } cases[] = {
        {"type of attributes of two tags",
         "actnSetType",
         {"HTML A.name", "HTML B.align", "HTML B.id"},
         "URL",
         {"Section: HTML||| -> Section: HTML *|||", "align|Text|0| -> align|URL|0|",
          "id|Text|0| -> id|URL|0|", "name|Text|0| -> name|URL|0|"},
         {},
         "Set type of 3 rows"},
        {"a row of that type already, an XML element and a style property",
         "actnSetType",
         {"HTML A.href", "XML note.from", "CSS Properties.color", "HTML A.title"},
         "URL",
         {"Section: CSS||| -> Section: CSS *|||", "Section: HTML||| -> Section: HTML *|||",
          "Section: XML||| -> Section: XML *|||", "color|Text|0| -> color|URL|0|",
          "title|Text|0| -> title|URL|0|", "from|Text|-1| -> from|URL|-1|"},
         {},
         "Set type of 3 rows"},
        {"type: N/A and an entry without attributes refuse",
         "actnSetType",
         {"HTML C.", "HTML D.lang", "HTML B.id"},
         "URL",
         {"Section: HTML||| -> Section: HTML *|||", "id|Text|0| -> id|URL|0|"},
         {"HTML C: no attribute", "HTML D.lang: the type is fixed"},
         "Set type of 1 rows"},
        {"compatibility: XML has no codes",
         "actnSetCompat",
         {"HTML A.href", "HTML A.name", "XML note.from", "CSS Properties.color"},
         "Microsoft Internet Explorer",
         {"Section: CSS||| -> Section: CSS *|||", "Section: HTML||| -> Section: HTML *|||",
          "color|Text|0| -> color|Text|1|", "href|URL|2| -> href|URL|1|",
          "name|Text|0| -> name|Text|1|"},
         {"XML note.from: this kind has no compatibility codes"},
         "Set compatibility of 3 rows"},
    };
    for (const Case& c : cases) {
        if (&c != &cases[0])
            SetUp();
        SelectRows(c.rows);
        const std::string current = Current();
        const std::vector<std::string> shown = Shown(), files = Files();
        w.windows.Expect("ChooseItem", [&] {
            const auto& items = w.windows.Choice.Items;
            const auto at = std::find(items.begin(), items.end(), c.chosen);
            EXPECT_NE(at, items.end()) << c.what;
            w.windows.ChosenItem = static_cast<int>(at - items.begin());
            return true;
        });
        if (!c.refused.empty())
            w.messages.Answer(TMsgAnswer::OK);
        Action(*window, c.command)->trigger();
        std::vector<std::string> changed = Changed(shown, Shown());
        std::sort(changed.begin(), changed.end());
        std::vector<std::string> expected = c.changed;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(changed, expected) << c.what;
        if (!c.refused.empty()) {
            ASSERT_FALSE(w.messages.Shown().empty()) << c.what;
            std::string listed = "These were left as they were:";
            for (const std::string& r : c.refused)
                listed += "\r" + r;
            EXPECT_EQ(w.messages.Shown().back().text, listed) << c.what;
        }
        // The user stays on the row and the selection.
        EXPECT_EQ(Current(), current) << c.what;
        std::vector<std::string> selected = Selected();
        EXPECT_EQ(selected.size(), c.rows.size()) << c.what;
        ExpectUndoRedo(shown, files, c.step);
        window.reset();
        ASSERT_FALSE(HasFailure()) << c.what;
    }
}

// The chosen type reaches the model as the cell's store does: the attribute's
// own type, the compatibility code and the modified flags.
TEST_F(EditRefBulk, SetTypeStoresIntoTheModel) {
    SelectRows({"HTML A.name", "CSS Properties.color"});
    w.windows.Expect("ChooseItem", [&] {
        EXPECT_EQ(w.windows.Choice.Caption, "Set Type");
        EXPECT_EQ(w.windows.Choice.Prompt, "&Type of the 2 selected rows:");
        // The current row's type is offered first.
        EXPECT_EQ(w.windows.Choice.Items.at(w.windows.ChosenItem), "Text");
        const auto& items = w.windows.Choice.Items;
        w.windows.ChosenItem =
            static_cast<int>(std::find(items.begin(), items.end(), "URL") - items.begin());
        return true;
    });
    Action(*window, "actnSetType")->trigger();
    const std::string chosen = "URL";
    EXPECT_EQ(w.Ref().GetPathType("A", "name", ttHTML)->Name(), chosen);
    EXPECT_EQ(w.Ref().GetPathType({}, "!color", ttCSS)->Name(), chosen);
    EXPECT_TRUE(w.Ref().Modified(ttHTML));
    EXPECT_TRUE(w.Ref().Modified(ttCSS));
    EXPECT_FALSE(w.Ref().Modified(ttXML));
    // Cancel changes nothing.
    w.windows.Expect("ChooseItem", [] { return false; });
    Action(*window, "actnSetCompat")->trigger();
    EXPECT_EQ(Stack().count(), 1);
}

// Delete on several rows asks once, naming how many, and deletes them as one
// step: a tag row that stands for its rows takes the whole tag; the tags a
// single Delete refuses are listed and left.
TEST_F(EditRefBulk, DeleteOfTheSelectedRows) {
    // The kinds get back their built-in entries when loaded.
    EnsureTag(w.Ref(), "!DOCTYPE", ttHTML);
    window->FillGrid();
    SelectRows({"HTML A.name", "HTML B", "HTML !DOCTYPE", "CSS Properties.color"});
    const std::vector<std::string> shown = Shown(), files = Files();
    w.messages.Answer(TMsgAnswer::Yes).Answer(TMsgAnswer::OK);
    Action(*window, "actnDelete")->trigger();
    ASSERT_EQ(w.messages.Shown().size(), 2u);
    EXPECT_EQ(w.messages.Shown()[0].text,
              "Are you sure you want to delete the 3 selected rows?\rA selected tag is deleted "
              "with all its attributes.");
    EXPECT_EQ(w.messages.Shown()[1].text,
              "These were left as they were:\rHTML !DOCTYPE: cannot be deleted as a whole");
    EXPECT_FALSE(w.Ref().HasAttribute("A", "name", ttHTML));
    EXPECT_TRUE(w.Ref().HasAttribute("A", "href", ttHTML));
    EXPECT_FALSE(w.Ref().Tags(ttHTML).Contains("B"));
    EXPECT_TRUE(w.Ref().Tags(ttHTML).Contains("!DOCTYPE"));
    EXPECT_FALSE(w.Ref().Styles.Contains("color"));
    // A.name, tag B with its two rows, and the CSS section with its one property.
    EXPECT_EQ(Shown().size(), shown.size() - 7);
    ExpectUndoRedo(shown, files, "Delete 3 rows");

    // No deletes nothing.
    Action(*window, "actnUndo")->trigger();
    SelectRows({"HTML A.name", "HTML A.title"});
    const std::size_t asked = w.messages.Shown().size();
    w.messages.Answer(TMsgAnswer::No);
    Action(*window, "actnDelete")->trigger();
    // Without a tag in the selection nothing is said of tags.
    ASSERT_EQ(w.messages.Shown().size(), asked + 1);
    EXPECT_EQ(w.messages.Shown().back().text,
              "Are you sure you want to delete the 2 selected rows?");
    EXPECT_TRUE(w.Ref().HasAttribute("A", "name", ttHTML));
    EXPECT_EQ(Stack().index(), 0);
}

// Copy Attributes From gives the current tag what the chosen one has and it
// lacks: type, rules and compatibility; what it has stays as it is.
TEST_F(EditRefBulk, CopyAttributesFromAnotherTag) {
    Click("HTML E.title");
    const std::vector<std::string> shown = Shown(), files = Files();
    w.windows.Expect("ChooseItem", [&] {
        EXPECT_EQ(w.windows.Choice.Items, (std::vector<std::string>{"A", "B", "C", "D"}));
        EXPECT_EQ(w.windows.Choice.Prompt, "Copy to \"E\" the attributes it lacks of this &entry:");
        w.windows.ChosenItem = 0;
        return true;
    });
    Action(*window, "actnCopyAttributes")->trigger();
    EXPECT_EQ(w.Ref().GetPathType("E", "href", ttHTML)->Name(), "URL");
    EXPECT_EQ(w.Ref().GetPathType("E", "name", ttHTML)->Name(), "Text");
    // Its own title keeps its type.
    EXPECT_EQ(w.Ref().GetPathType("E", "title", ttHTML)->Name(), "URL");
    EXPECT_EQ(w.Ref().GetCompatibility("E.href"), 3);
    const TAttributePaneData rules = LoadAttributePane(w.Ref(), "E", "href", ttHTML);
    EXPECT_TRUE(rules.Mandatory);
    EXPECT_EQ(rules.Choice, TAttrChoice::URL);
    EXPECT_FALSE(LoadAttributePane(w.Ref(), "E", "name", ttHTML).Mandatory);
    // Only the lines of E changed: two rows more.
    EXPECT_EQ(Shown().size(), shown.size() + 2);
    EXPECT_EQ(Current(), "HTML E.title");
    ExpectUndoRedo(shown, files, "Copy attributes from \"A\" to \"E\"");
    // Nothing on the style properties' group.
    Click("CSS Properties.color");
    EXPECT_FALSE(Action(*window, "actnCopyAttributes")->isEnabled());
}

// A step over more tags than are imaged one by one takes the whole kind; its
// undo and redo are as exact.
TEST_F(EditRefBulk, SetTypeOverManyTagsIsOneStepOfTheWholeKind) {
    for (int t = 0; t < 80; ++t)
        w.Attr(ttHTML, "T" + std::to_string(t), "width");
    w.Ref().SetModified(ttHTML, false);
    window->FillGrid();
    Click("HTML A.name");
    QTest::keyClick(&Grid(), Qt::Key_A, Qt::ControlModifier);
    const std::vector<std::string> shown = Shown(), files = Files();
    w.windows.Expect("ChooseItem", [&] {
        const auto& items = w.windows.Choice.Items;
        w.windows.ChosenItem =
            static_cast<int>(std::find(items.begin(), items.end(), "URL") - items.begin());
        return true;
    });
    w.messages.Answer(TMsgAnswer::OK);  // C and D are listed
    Action(*window, "actnSetType")->trigger();
    EXPECT_EQ(w.Ref().GetPathType("T79", "width", ttHTML)->Name(), "URL");
    EXPECT_EQ(w.Ref().GetPathType({}, "!color", ttCSS)->Name(), "URL");
    EXPECT_EQ(w.Ref().GetPathType("note", "from", ttXML)->Name(), "URL");
    EXPECT_EQ(
        w.messages.Shown().back().text,
        "These were left as they were:\rHTML C: no attribute\rHTML D.lang: the type is fixed");
    // Two rows have the type already.
    ExpectUndoRedo(shown, files, "Set type of 86 rows");
}
