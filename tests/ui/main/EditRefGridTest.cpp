/*
 * Fills a reference with a few entries of each kind, has the window rebuild its grid from them,
 * and compares the grouped model, the row set and the focused row with what is expected. Most
 * tests run on a fixture whose set-up rebuilds once on an empty reference and once on the filled
 * one; tests that change the reference afterwards call FillGrid before they look at the rows. The
 * free helpers turn the model into text lines and find a node by its values, so a test names rows
 * instead of holding positions. The model groups and shows the rows of the window's row set, and
 * many checks are that the grid's focus and the row set's current row agree. The last test repeats
 * the main checks on the bundled samples and looks at painted pixels.
 */
#include "ui/main/EditRefWorld.h"

#include "rows/RowSet.h"
#include "types/CSSList.h"
#include "ui/grid/GridDelegates.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using TLines = std::vector<std::string>;

// Runs the event loop in steps of 10 ms, up to 100 times, so a condition that stays false costs
// about a second. The condition is called repeatedly and must have no side effects.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 100 && !done(); ++i)
        QTest::qWait(10);
    // Asked once more, so that a condition met during the last wait still counts.
    return done();
}

// A null or invalid value becomes an empty string, which is how the empty cells of a tag without
// attributes come out in the dumps.
std::string Text(const QVariant& v) {
    return v.toString().toStdString();
}

// The grid as text: group captions indented by level, data rows as
// "attribute|type|compatibility" (an empty cell as nothing).
void Dump(const TGroupedModel& m, const QModelIndex& parent, int depth, TLines& out) {
    for (int r = 0; r < m.rowCount(parent); ++r) {
        const QModelIndex i = m.index(r, 0, parent);
        const std::string indent(depth * 2, ' ');
        if (m.IsGroup(i)) {
            out.push_back(indent + Text(i.data()));
            Dump(m, i, depth + 1, out);
        } else {
            // The third column is read with the edit role, which gives the stored number and not
            // the name shown in the cell. The expected lines therefore end in values such as 2, 0
            // or -1.
            out.push_back(indent + Text(i.data()) + "|" + Text(i.siblingAtColumn(1).data()) + "|" +
                          Text(i.siblingAtColumn(2).data(Qt::EditRole)));
        }
    }
}

TLines Dump(const TGroupedModel& m) {
    TLines out;
    Dump(m, {}, 0, out);
    return out;
}

// A node of the grid by its section, tag and attribute values: a section row
// when the tag is absent, a tag row when the attribute is.
QModelIndex Node(const TGroupedModel& m, const std::string& section,
                 std::optional<std::string> tag = {}, std::optional<std::string> attr = {}) {
    // Gives the first child that matches, or an invalid index when none does. The comparisons
    // below are exact, so "twin" and "TWIN" are two different nodes.
    auto child = [&](const QModelIndex& parent, auto match) {
        for (int r = 0; r < m.rowCount(parent); ++r)
            if (match(m.index(r, 0, parent)))
                return m.index(r, 0, parent);
        return QModelIndex();
    };
    // The last step of a group's path is the group's own value. Comparing it avoids the caption:
    // the row captioned "Operator: Math\abs" is found as "Math\abs".
    auto groupValue = [&](const QModelIndex& i) { return m.GroupPath(i).back().Value.AsString(); };
    QModelIndex node = child({}, [&](const QModelIndex& i) { return groupValue(i) == section; });
    // An invalid index stands for the root when used as a parent. Without this check a missing
    // section would send the search for the tag through the sections themselves.
    if (!tag || !node.isValid())
        return node;
    node = child(node, [&](const QModelIndex& i) { return groupValue(i) == *tag; });
    if (!attr || !node.isValid())
        return node;
    // An attribute given as an empty string differs from an absent one: it finds the data row with
    // an empty first cell, such as the one under BR, while an absent one gives the tag row.
    return child(node, [&](const QModelIndex& i) { return Text(i.data()) == *attr; });
}

// A little of every kind: HTML with a style attribute and a tag without
// attributes, a CSS rule and style properties, SSI, the ASP directives and an
// ASP operator, JavaScript, WML, XML with its declaration, and !DOCTYPE.
class EditRefGrid : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TfrmEditRef>(w.Context());
        ASSERT_FALSE(window->Terminated());
        // As at start-up, no row is selected before the first rebuild.
        w.ClearModel();
        // This rebuild on the emptied reference drops the row selected when the window was
        // created. The rebuild at the end then starts with nothing remembered and lands on the
        // first HTML row, "!DOCTYPE" with "public", which later tests count on as their starting
        // point.
        window->FillGrid();
        w.Attr(ttHTML, "A", "href", "URL");
        w.Attr(ttHTML, "A", "Name");
        w.Tag(ttHTML, "BR");
        w.Attr(ttHTML, "P", "style");
        w.Attr(ttHTML, "!DOCTYPE", "public");
        w.Style("color");
        w.Style("Border");
        // The grid holds this value less one: 3 here is dumped as 2 for href, and the 2 given to
        // color as 1. HTML attributes and style properties with no value set are dumped as 0.
        w.Ref().SetCompatibility("A.href", 3);
        w.Ref().SetCompatibility(".!color", 2);
        w.Attr(ttCSS, "@media", "screen");
        w.Attr(ttSSI, "#echo", "var");
        w.Attr(ttASP, "@ASP", "LANGUAGE", "N/A");
        // ASP operators are a kind of their own but share the ASP section with the directives,
        // just as rules and style properties share CSS. Emptying such a section takes a deletion
        // in both kinds.
        w.Attr(ttASPLang, "Response\\Write", "text");
        w.Attr(ttJS, "Math\\abs", "x");
        w.Attr(ttWML, "card", "id");
        w.Attr(ttXML, "note", "to");
        w.Attr(ttXML, "?xml", "version");
        window->FillGrid();
    }

    TfrmEditRef& Window() { return *window; }
    const TGroupedModel& Model() { return Window().GridModel(); }
    TRowSet& Rows() { return Window().Rows(); }
    // A failed assertion leaves this helper but not the calling test, which then goes on with the
    // row focused before.
    void Select(const QModelIndex& node) {
        ASSERT_TRUE(node.isValid());
        Window().Grid().setCurrentIndex(node);
    }
    // Tag and attribute of the row set's current row and of the grid's focused row.
    std::pair<std::string, std::string> Current() {
        // On a group row the first data row below it stands for the group, so focusing the
        // Properties row gives {"Properties", "Border"}. The keys are compared, which proves that
        // the grid and the row set are on the same record, and the pair returned is read from the
        // row set.
        const QModelIndex shown = Window().Grid().currentIndex();
        const int row = Model().FirstRowOf(shown);
        EXPECT_TRUE(row >= 0 && Rows().KeyAt(row) == Rows().CurrentKey());
        return {Rows().AsString("TAG"), Rows().AsString("ATTR")};
    }

    // Declared before the window and so destroyed after it, since the window is built on this
    // object's context.
    TEditRefWorld w{TEditRefWorld::Small};
    std::unique_ptr<TfrmEditRef> window;
};

TEST_F(EditRefGrid, RowsGroupedBySectionAndTagWithTheirCaptions) {
    // Rows are ordered by value without regard to case: Border comes before color and href before
    // Name. Captions play no part in the order, as "Rule: @media" stands before "Properties"
    // because "@" sorts before "P".
    EXPECT_EQ(Dump(Model()), (TLines{
                                 "Section: ASP",
                                 "  Directives",
                                 "    LANGUAGE|N/A|-1",
                                 "  Operator: Response\\Write",
                                 "    text|Text|-1",
                                 "Section: CSS",
                                 "  Rule: @media",
                                 "    screen|Text|-1",
                                 "  Properties",
                                 "    Border|Text|0",
                                 "    color|Text|1",
                                 "Section: HTML",
                                 "  Tag: !DOCTYPE",
                                 "    public|Text|0",
                                 "  Tag: A",
                                 "    href|URL|2",
                                 "    Name|Text|0",
                                 "  Tag: BR",
                                 "    ||",
                                 "  Tag: P",
                                 "    style|Text|0",
                                 "Section: JavaScript",
                                 "  Operator: Math\\abs",
                                 "    x|Text|-1",
                                 "Section: SSI",
                                 "  Command: #echo",
                                 "    var|Text|-1",
                                 "Section: WML",
                                 "  Tag: card",
                                 "    id|Text|-1",
                                 "Section: XML",
                                 "  Element: ?xml",
                                 "    version|Text|-1",
                                 "  Element: note",
                                 "    to|Text|-1",
                             }));
}

TEST_F(EditRefGrid, TagWithOnlyHiddenEntriesLooksLikeATagWithoutAttributes) {
    w.Tag(ttXML, "empty");
    // An entry whose name begins with "!" gets no row of its own. The tag then has nothing to show
    // and falls back to the single row with empty cells that BR has too.
    w.Ref().Tags(ttXML).FindObject("empty")->Add("!hidden", nullptr);
    Window().FillGrid();
    const QModelIndex tag = Node(Model(), "XML", "empty");
    ASSERT_EQ(Model().rowCount(tag), 1);
    const int row = Model().RowOf(Model().index(0, 0, tag));
    // The row set must hold nulls here, not empty strings or a zero, which the text of a cell
    // alone might not tell apart.
    for (int field : {fldATTR, fldTYPE, fldCOMPAT})
        EXPECT_TRUE(Rows().Value(row, field).IsNull()) << field;
}

// A tag's attributes out of name order, two of them equal but for case: each
// row shows the type a lookup of its name finds, which for both of the pair
// is the first one's.
TEST_F(EditRefGrid, AttributesOutOfOrderTakeTheTypesTheirNamesFind) {
    w.Tag(ttXML, "mixed");
    TAttrList& list = *w.Ref().Tags(ttXML).FindObject("mixed");
    TType* url = FindType(*w.Ref().Types, "URL");
    TType* text = FindType(*w.Ref().Types, "Text");
    ASSERT_TRUE(url && text);
    list.Add("Alpha", text);
    list.Add("zeta", url);
    list.Add("alpha", url);
    list.Add("beta", url);
    Window().FillGrid();
    const QModelIndex tag = Node(Model(), "XML", "mixed");
    TLines rows;
    for (int r = 0; r < Model().rowCount(tag); ++r) {
        const QModelIndex i = Model().index(r, 0, tag);
        rows.push_back(Text(i.data()) + "|" + Text(i.siblingAtColumn(1).data()));
    }
    // The entry "alpha" was added with URL, yet its row says Text, because a lookup of "alpha"
    // ignores case and stops at "Alpha". The rows themselves come out sorted although zeta was
    // added second.
    EXPECT_EQ(rows, (TLines{"Alpha|Text", "alpha|Text", "beta|URL", "zeta|URL"}));
}

// Two tags equal but for case are two groups, each showing what a lookup of
// its name finds: the first tag's attributes.
TEST_F(EditRefGrid, TagsEqualButForCaseShowTheFirstOnesAttributes) {
    w.Tag(ttXML, "twin");
    w.Ref().Tags(ttXML).FindObject("twin")->Add("first", nullptr);
    auto second = std::make_unique<TAttrList>();
    second->Add("second", nullptr);
    // The list is handed over to the reference, so the pointer is empty from here on. Its
    // attribute "second" must not appear in the grid: each of the two groups has one row, and that
    // row is "first".
    w.Ref().Tags(ttXML).Add("TWIN", std::move(second));
    w.Tag(ttXML, "twins");
    w.Ref().Tags(ttXML).FindObject("twins")->Add("own", nullptr);
    Window().FillGrid();
    for (const char* tag : {"twin", "TWIN"}) {
        const QModelIndex group = Node(Model(), "XML", tag);
        ASSERT_EQ(Model().rowCount(group), 1) << tag;
        EXPECT_EQ(Text(Model().index(0, 0, group).data()), "first") << tag;
    }
    // A longer name that begins like the pair must not be taken for one of them: "twins" shows its
    // own attribute.
    EXPECT_EQ(Text(Model().index(0, 0, Node(Model(), "XML", "twins")).data()), "own");
}

TEST_F(EditRefGrid, EntryWithoutANameGetsNoRowAndBreaksNothing) {
    w.Tag(ttHTML, "");
    Window().FillGrid();
    // The four are !DOCTYPE, A, BR and P; the nameless tag adds no group.
    EXPECT_EQ(Model().rowCount(Node(Model(), "HTML")), 4);
    EXPECT_EQ(Current(), (std::pair<std::string, std::string>{"!DOCTYPE", "public"}));
}

TEST_F(EditRefGrid, CalculatedFieldsSplitScriptNamesAtTheLastBackslash) {
    w.Tag(ttPHP, "\\echo");
    w.Tag(ttJS, "Date\\get\\Day");
    w.Tag(ttHTML, "a\\b");
    Window().FillGrid();
    struct Case {
        const char* tag;
        const char* section;
        const char* name;
        const char* folder;
    } cases[] = {
        {"Math\\abs", "JavaScript", "abs", "Math\\"},
        {"Date\\get\\Day", "JavaScript", "Day", "Date\\get\\"},
        {"\\echo", "PHP", "echo", "\\"},
        {"Response\\Write", "ASP", "Write", "Response\\"},
        {"@ASP", "ASP", "@ASP", ""},
        {"a\\b", "HTML", "a\\b", ""},
        {"Properties", "CSS", "Properties", ""},
    };
    for (const Case& c : cases) {
        // A tag with several rows is checked on the first one found. A negative result means no
        // row has the tag.
        const int row =
            Rows().FindRow([&](int r) { return Rows().Value(r, fldTAG).AsString() == c.tag; });
        ASSERT_GE(row, 0) << c.tag;
        EXPECT_EQ(Rows().Value(row, fldSECTION).AsString(), c.section) << c.tag;
        // The cut is at the last backslash, which stays with the folder: "Date\get\Day" gives
        // "Day" and "Date\get\", and "\echo" gives "echo" and "\". In HTML a backslash is part of
        // the name, so "a\b" stays whole with an empty folder.
        EXPECT_EQ(Rows().Value(row, fldTAGNAME).AsString(), c.name) << c.tag;
        EXPECT_EQ(Rows().Value(row, fldFOLDER).AsString(), c.folder) << c.tag;
    }
}

TEST_F(EditRefGrid, RebuildSelectsTheRememberedRowAgain) {
    struct Case {
        const char* what;
        std::string section, tag, attr;  // the row selected before the rebuild
        std::pair<std::string, std::string> expected;
    } cases[] = {
        {"same tag and attribute", "XML", "note", "to", {"note", "to"}},
        // On a tag's row the user stays there; the row set is on its first row.
        {"a tag row", "CSS", "Properties", "", {"Properties", "Border"}},
        {"a tag without attributes", "HTML", "BR", "", {"BR", ""}},
    };
    for (const Case& c : cases) {
        // Cases without an attribute focus the tag row itself, also for BR, and not the data row
        // under it.
        Select(c.attr.empty() ? Node(Model(), c.section, c.tag)
                              : Node(Model(), c.section, c.tag, c.attr));
        // Taken before the rebuild, because the reset that follows invalidates the model's
        // indexes. The row set cannot tell a tag row from its first data row, so the level is what
        // proves that the user is still on the same kind of row.
        const int level = Model().Level(Window().Grid().currentIndex());
        Window().FillGrid();
        EXPECT_EQ(Current(), c.expected) << c.what;
        EXPECT_EQ(Model().Level(Window().Grid().currentIndex()), level) << c.what;
        EXPECT_EQ(Window().SelectedTag(), c.expected.first) << c.what;
        EXPECT_EQ(Window().SelectedAttr(), c.expected.second) << c.what;
    }
}

// A row gone by the rebuild leaves the user where it was: on the row now
// there (the only WML entry gone, the next section's first row).
TEST_F(EditRefGrid, RebuildWithoutAMatchStaysWhereTheRowWas) {
    Select(Node(Model(), "WML", "card", "id"));
    const int before = Rows().CurrentIndex();
    w.Ref().DeleteTag("card", ttWML);
    Window().FillGrid();
    // Counting from 0, "id" of card is row 12 and "version" of ?xml row 13. With card deleted,
    // ?xml moves up to 12, so keeping the index puts the user on the next section's first row.
    EXPECT_EQ(Rows().CurrentIndex(), before);
    EXPECT_EQ(Rows().AsInteger("TAGTYPE"), ttXML);
    EXPECT_EQ(Current(), (std::pair<std::string, std::string>{"?xml", "version"}));

    // Nothing selected and no HTML rows: the first row.
    TEditRefWorld other{TEditRefWorld::Small};
    TfrmEditRef second(other.Context());
    other.ClearModel();
    // As in the fixture's set-up, the rebuild on an empty reference clears the remembered row, so
    // that the next one has neither a row nor an HTML section to go by.
    second.FillGrid();
    other.Attr(ttSSI, "#echo", "var");
    other.Attr(ttXML, "note", "to");
    second.FillGrid();
    EXPECT_EQ(second.Rows().CurrentIndex(), 0);
    EXPECT_EQ(second.SelectedTag(), "#echo");
}

TEST_F(EditRefGrid, RebuildIsOneResetWithTheRowEventsDetached) {
    int events = 0;
    auto count = [&](TRowSet&) { ++events; };
    TRowSet& rs = Rows();
    // One counter takes the place of the window's own handlers, so from here on these events are
    // counted and have no other effect. The new-record event has a separate counter because its
    // handler is assigned on its own.
    rs.AfterPost = rs.AfterInsert = rs.BeforeEdit = rs.BeforeDelete = rs.BeforePost =
        rs.BeforeScroll = count;
    int newRows = 0;
    rs.OnNewRecord = [&](TRowSet&) { ++newRows; };
    const TGroupedModel& m = Model();
    Select(Node(m, "SSI", "#echo", "var"));
    // Leaving the starting row has just run before-scroll. The count starts again here, and the
    // spies are set up below, so that they see the rebuild alone.
    events = 0;
    QSignalSpy resets(&m, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&m, &QAbstractItemModel::rowsInserted);
    QSignalSpy removes(&m, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moves(&m, &QAbstractItemModel::rowsMoved);
    QSignalSpy changes(&m, &QAbstractItemModel::dataChanged);

    Window().FillGrid();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count() + removes.count() + moves.count() + changes.count(), 0);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(newRows, 0);
    // An event left empty by the rebuild would go unnoticed in the counts above, which expect zero
    // anyway. So each one is checked to hold a handler again.
    for (const TRowEvent* e : {&rs.OnNewRecord, &rs.AfterPost, &rs.AfterInsert, &rs.BeforeEdit,
                               &rs.BeforeDelete, &rs.BeforePost, &rs.BeforeScroll})
        EXPECT_TRUE(static_cast<bool>(*e));
    // The events are back: leaving the row runs before-scroll.
    Select(Node(m, "XML", "note", "to"));
    EXPECT_EQ(events, 1);
}

// The exact results matter, rounding included. A simple blend with white for each channel, c / 5 +
// 204, would turn the second colour into 212, 220, 228 where 213, 218, 227 is expected.
TEST(EditRefColours, LightenColor) {
    struct Case {
        QColor in, out;
    } cases[] = {
        {QColor(0, 128, 255), QColor(204, 228, 255)},
        {QColor(41, 82, 123), QColor(213, 218, 227)},
        {QColor(254, 1, 139), QColor(254, 205, 231)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LightenColor(c.in), c.out) << c.in.name().toStdString();
}

TEST_F(EditRefGrid, SectionsColouredByPositionAndAnAbsentSectionShiftsTheColours) {
    // A row without a background of its own gives an invalid colour, which differs from every
    // section colour.
    auto background = [&](const QModelIndex& i) {
        const QVariant v = i.data(Qt::BackgroundRole);
        return v.isValid() ? v.value<QBrush>().color() : QColor();
    };
    auto check = [&](const std::vector<std::string>& sections) {
        for (int pos = 0; pos < static_cast<int>(sections.size()); ++pos) {
            const QModelIndex section = Node(Model(), sections[pos]);
            // The row number of a missing section is -1, so it fails here before its children are
            // looked up. The assertion leaves the lambda, not the test.
            ASSERT_EQ(section.row(), pos);
            EXPECT_EQ(background(section), TfrmEditRef::SectionColor(pos)) << sections[pos];
            EXPECT_EQ(section.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
            const QModelIndex tag = Model().index(0, 0, section);
            // The tag row's colour is derived from that of its section, while the data rows below
            // it keep the default background.
            EXPECT_EQ(background(tag), LightenColor(TfrmEditRef::SectionColor(pos)));
            EXPECT_EQ(tag.data(Qt::ForegroundRole).value<QBrush>().color(),
                      Window().Grid().palette().color(QPalette::ButtonText));
            EXPECT_FALSE(Model().index(0, 0, tag).data(Qt::BackgroundRole).isValid());
        }
    };
    check({"ASP", "CSS", "HTML", "JavaScript", "SSI", "WML", "XML"});
    EXPECT_EQ(TfrmEditRef::SectionColor(1), QColor(0, 0, 128));
    EXPECT_EQ(TfrmEditRef::SectionColor(8), QColor(102, 153, 102));

    // Both ASP kinds have to be emptied for the section to disappear. After the rebuild CSS is at
    // position 0 and takes the colour ASP had, and each later section moves up one as well.
    w.Ref().DeleteTag("@ASP", ttASP);
    w.Ref().DeleteTag("Response\\Write", ttASPLang);
    Window().FillGrid();
    check({"CSS", "HTML", "JavaScript", "SSI", "WML", "XML"});
}

TEST_F(EditRefGrid, ColoredSectionsOffDrawsDefaultsAndToggleRepaints) {
    TfrmEditRef& win = Window();
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    struct TPaints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            // Adds 1 for a paint event and 0 for any other. The false returned next lets the
            // viewport handle the event as usual.
            count += e->type() == QEvent::Paint;
            return false;
        }
    } paints;
    win.Grid().viewport()->installEventFilter(&paints);
    QApplication::processEvents();
    // Paints still due from showing the window were handled just before. Had they been left in the
    // queue, they could meet the wait below without any repaint by the toggle.
    paints.count = 0;

    Action(win, "actnColoredSections")->trigger();
    EXPECT_FALSE(Action(win, "actnColoredSections")->isChecked());
    EXPECT_TRUE(WaitFor([&] { return paints.count > 0; }));
    // This index is read again after the second toggle, so the test relies on the toggle
    // repainting the rows without resetting the model.
    const QModelIndex html = Node(Model(), "HTML");
    EXPECT_FALSE(html.data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(Model().index(0, 0, html).data(Qt::BackgroundRole).isValid());

    paints.count = 0;
    Action(win, "actnColoredSections")->trigger();
    EXPECT_TRUE(WaitFor([&] { return paints.count > 0; }));
    EXPECT_TRUE(html.data(Qt::BackgroundRole).isValid());
}

TEST_F(EditRefGrid, PropertyPaneAndDeleteFollowTheFocusedNode) {
    Action(Window(), "actnShowProperties")->setChecked(true);
    struct Case {
        const char* what;
        std::string section;
        std::optional<std::string> tag, attr;
        bool pane, canDelete;
    } cases[] = {
        {"section row", "HTML", {}, {}, false, false},
        {"HTML tag row", "HTML", "A", {}, true, true},
        {"HTML attribute", "HTML", "A", "href", true, true},
        // Loading puts them back: their tag rows cannot be deleted.
        {"!DOCTYPE", "HTML", "!DOCTYPE", {}, false, false},
        {"?xml", "XML", "?xml", {}, false, false},
        {"!DOCTYPE attribute", "HTML", "!DOCTYPE", "public", false, true},
        {"?xml in any case", "XML", "?xml", "version", false, true},
        {"XML element", "XML", "note", {}, true, true},
        {"WML attribute", "WML", "card", "id", true, true},
        {"SSI command", "SSI", "#echo", {}, false, true},
        {"SSI attribute", "SSI", "#echo", "var", false, true},
        {"ASP directives row", "ASP", "@ASP", {}, false, false},
        {"ASP directive", "ASP", "@ASP", "LANGUAGE", false, true},
        {"ASP operator", "ASP", "Response\\Write", {}, true, true},
        {"CSS rule", "CSS", "@media", {}, false, true},
        {"CSS rule descriptor", "CSS", "@media", "screen", false, true},
        {"style properties row", "CSS", "Properties", {}, false, false},
        {"style property", "CSS", "Properties", "color", true, true},
        {"JavaScript operand", "JavaScript", "Math\\abs", "x", true, true},
        {"JavaScript section", "JavaScript", {}, {}, false, false},
    };
    for (const Case& c : cases) {
        Select(Node(Model(), c.section, c.tag, c.attr));
        // The window is not shown in this test, so isVisible() would be false whatever the pane
        // does. isHidden() tells whether the pane itself was hidden.
        EXPECT_EQ(!Window().findChild<QWidget*>("pnlProperties")->isHidden(), c.pane) << c.what;
        // Sections, the directives row, the style properties row and the rows of !DOCTYPE and ?xml
        // cannot be deleted, though the entries under those tags can. Pane and deletion vary
        // independently: an SSI command can be deleted but has no pane.
        EXPECT_EQ(Action(Window(), "actnDelete")->isEnabled(), c.canDelete) << c.what;
    }

    // Unchecking hides the pane on the focused row at once; checking shows it again.
    Select(Node(Model(), "HTML", "A", "href"));
    // The action is checked at this point, so the first trigger unchecks it and the second checks
    // it again, with the focus staying on href throughout.
    Action(Window(), "actnShowProperties")->trigger();
    EXPECT_TRUE(Window().findChild<QWidget*>("pnlProperties")->isHidden());
    Action(Window(), "actnShowProperties")->trigger();
    EXPECT_FALSE(Window().findChild<QWidget*>("pnlProperties")->isHidden());
}

TEST_F(EditRefGrid, CurrentTagAndAttributeFollowTheFocusedNode) {
    // A tag row reports its first attribute as the current one, here href. For BR, whose one row
    // has no attribute, the result is an empty string.
    Select(Node(Model(), "HTML", "A"));
    EXPECT_EQ(Window().SelectedTag(), "A");
    EXPECT_EQ(Window().SelectedAttr(), "href");
    Select(Node(Model(), "CSS", "Properties", "color"));
    EXPECT_EQ(Window().SelectedTag(), "Properties");
    EXPECT_EQ(Window().SelectedAttr(), "color");
    Select(Node(Model(), "HTML", "BR"));
    EXPECT_EQ(Window().SelectedTag(), "BR");
    EXPECT_EQ(Window().SelectedAttr(), "");
}

TEST_F(EditRefGrid, TypeAndCompatibilityOfNARowsAreReadOnly) {
    auto editable = [&](const QModelIndex& cell) {
        return Model().flags(cell).testFlag(Qt::ItemIsEditable);
    };
    // This row has the type "N/A"; its name can still be edited, but type and compatibility
    // cannot.
    const QModelIndex na = Node(Model(), "ASP", "@ASP", "LANGUAGE");
    const QModelIndex normal = Node(Model(), "HTML", "A", "href");
    EXPECT_TRUE(editable(na.siblingAtColumn(0)));
    EXPECT_FALSE(editable(na.siblingAtColumn(1)));
    EXPECT_FALSE(editable(na.siblingAtColumn(2)));
    for (int column = 0; column < 3; ++column)
        EXPECT_TRUE(editable(normal.siblingAtColumn(column))) << column;
}

TEST_F(EditRefGrid, ColumnsAndTheirEditors) {
    TfrmEditRef& win = Window();
    QStringList titles;
    for (int c = 0; c < Model().columnCount(); ++c)
        titles << Model().headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Attribute", "Type", "Compatibility"}));
    // The casts check the kind of delegate on each column. The pick list is kept because its items
    // are compared again after types have been added.
    auto* pickType = dynamic_cast<TPickListDelegate*>(win.Grid().itemDelegateForColumn(1));
    ASSERT_NE(pickType, nullptr);
    EXPECT_NE(dynamic_cast<TCompatDelegate*>(win.Grid().itemDelegateForColumn(2)), nullptr);
    EXPECT_EQ(pickType->Items(), (QStringList{"N/A", "Text", "URL"}));

    // Hidden types and names that do not begin with a letter stay out.
    for (const char* name : {" Hidden", "alpha", "9lives", "Zone"})
        w.Type(name);
    // The list is filled again by hand, since the types were added after the window had built it.
    // " Hidden" begins with a space and "9lives" with a digit, so both are left out. The others
    // sort without regard to case, with "N/A" among them: alpha, N/A, Text, URL, Zone.
    win.FillTypePickList();
    EXPECT_EQ(pickType->Items(), (QStringList{"alpha", "N/A", "Text", "URL", "Zone"}));
}

TEST(EditRefStructuralTags, BuiltFromTheLoadedRulesOfTheKindsWithTagRules) {
    TEditRefWorld w{TEditRefWorld::Small};
    // Builds the JSON of one tag rule; the cases differ in the name and the structural flag alone.
    auto tag = [](const char* name, int structural) {
        return std::string(R"({"name": ")") + name + R"(", "endTag": 0, "structural": )" +
               std::to_string(structural) +
               R"(, "dontInterpret": 0, "attributes": [], "rules": []})";
    };
    // B has the flag at 0 and stays out of the list. HTML and BODY are expected in the order of
    // the file, which is not alphabetical. The rules are installed before the window is created,
    // as the lists are read from it without a further step.
    w.Install(TRefFile::HTML, R"({"file": "html", "tags": [)" + tag("HTML", 1) + "," + tag("B", 0) +
                                  "," + tag("BODY", 1) + "]}");
    w.Install(TRefFile::WML, R"({"file": "wml", "tags": [)" + tag("card", 0) + "]}");
    TfrmEditRef win(w.Context());
    ASSERT_TRUE(win.StructuralTagsOf(ttHTML));
    EXPECT_EQ(win.StructuralTagsOf(ttHTML)->ToVector(), (std::vector<std::string>{"HTML", "BODY"}));
    ASSERT_TRUE(win.StructuralTagsOf(ttWML));
    // An empty list and no list are different answers. WML has rules but no structural tag, and
    // for XML no rules are installed here; both still have a list. The kinds in the loop below
    // have none.
    EXPECT_TRUE(win.StructuralTagsOf(ttWML)->Empty());
    ASSERT_TRUE(win.StructuralTagsOf(ttXML));
    EXPECT_TRUE(win.StructuralTagsOf(ttXML)->Empty());
    for (TTagType none : {ttCSS, ttSSI, ttASP, ttJS, ttASPLang, ttPHP})
        EXPECT_FALSE(win.StructuralTagsOf(none)) << int(none);
}

TEST_F(EditRefGrid, GridHasFocusAndArrowsMoveThroughTheRows) {
    TfrmEditRef& win = Window();
    win.show();
    QApplication::setActiveWindow(&win);
    // Qt reports a focus widget while one of its windows is active, so the check below depends on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    EXPECT_EQ(QApplication::focusWidget(), &win.Grid());
    EXPECT_EQ(Current(), (std::pair<std::string, std::string>{"!DOCTYPE", "public"}));

    QTest::keyClick(&win.Grid(), Qt::Key_Down);  // the tag row of A
    EXPECT_EQ(Model().Level(win.Grid().currentIndex()), 1);
    QTest::keyClick(&win.Grid(), Qt::Key_Down);
    EXPECT_EQ(Current(), (std::pair<std::string, std::string>{"A", "href"}));
    EXPECT_EQ(win.SelectedAttr(), "href");
    QTest::keyClick(&win.Grid(), Qt::Key_Up);
    QTest::keyClick(&win.Grid(), Qt::Key_Left);  // closes the group of A
    EXPECT_FALSE(win.Grid().isExpanded(win.Grid().currentIndex()));
    // With the group closed, Down passes over href and Name and lands on the tag row of BR.
    QTest::keyClick(&win.Grid(), Qt::Key_Down);
    EXPECT_EQ(Current().first, "BR");
}

// A click on the open/closed sign of a group row.
void ClickSign(TGroupedView& grid, const QModelIndex& group) {
    // The sign is in the middle of the indentation step that belongs to the group's level. With an
    // indentation of 20, that is 10 pixels into the column for a section (level 0) and 30 for a
    // tag (level 1). The position is in viewport coordinates, so the click goes to the viewport
    // and not to the grid.
    const int level = grid.GroupedModel()->Level(group);
    const QPoint at(grid.columnViewportPosition(0) + grid.indentation() * (level + 1) -
                        grid.indentation() / 2,
                    grid.visualRect(group).center().y());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
}

TEST_F(EditRefGrid, ClosingTheGroupOfTheCurrentRowKeepsTheUsersPlace) {
    TfrmEditRef& win = Window();
    Action(win, "actnShowProperties")->setChecked(true);
    win.show();
    QApplication::setActiveWindow(&win);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    TGroupedView& grid = win.Grid();
    struct Case {
        const char* what;
        QModelIndex from, group;
        std::string tag, attr;  // the group's first row
        bool pane, canDelete;
        std::string below;  // the tag of the row set's row after Down
    } cases[] = {
        {"tag", Node(Model(), "HTML", "A", "Name"), Node(Model(), "HTML", "A"), "A", "href", true,
         true, "BR"},
        {"section", Node(Model(), "HTML", "P", "style"), Node(Model(), "HTML"), "!DOCTYPE",
         "public", false, false, "Math\\abs"},
    };
    for (const Case& c : cases) {
        Select(c.from);
        ClickSign(grid, c.group);
        EXPECT_FALSE(grid.isExpanded(c.group)) << c.what;
        // Hiding the focused data row must move the focus to the group just closed. The focus may
        // be in another column, so the comparison is made on the first one.
        EXPECT_EQ(grid.currentIndex().siblingAtColumn(0), c.group) << c.what;
        EXPECT_EQ(Current(), (std::pair{c.tag, c.attr})) << c.what;
        EXPECT_EQ(win.SelectedTag(), c.tag) << c.what;
        EXPECT_EQ(win.SelectedAttr(), c.attr) << c.what;
        EXPECT_EQ(!win.findChild<QWidget*>("pnlProperties")->isHidden(), c.pane) << c.what;
        EXPECT_EQ(Action(win, "actnDelete")->isEnabled(), c.canDelete) << c.what;
        // Down goes to the next row still shown: from the closed A to BR, and from the closed HTML
        // section to the JavaScript section, whose first row is Math\abs.
        QTest::keyClick(&grid, Qt::Key_Down);
        EXPECT_EQ(Current().first, c.below) << c.what;
        EXPECT_EQ(win.SelectedTag(), c.below) << c.what;
        // Opens the group again, so that the next case starts with its row shown.
        grid.expandAll();
    }
}

TEST_F(EditRefGrid, TypingATagsNameFindsItsRow) {
    TfrmEditRef& win = Window();
    win.show();
    QApplication::setActiveWindow(&win);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    TGroupedView& grid = win.Grid();
    struct Case {
        const char* typed;
        QModelIndex found;
        std::string tag;
    } cases[] = {
        {"p", Node(Model(), "HTML", "P"), "P"},  // not the "Properties" of CSS
        {"note", Node(Model(), "XML", "note"), "note"},
        {"card", Node(Model(), "WML", "card"), "card"},
        {"math", Node(Model(), "JavaScript", "Math\\abs"), "Math\\abs"},
        {"#e", Node(Model(), "SSI", "#echo"), "#echo"},
        {"@m", Node(Model(), "CSS", "@media"), "@media"},
        {"xml", Node(Model(), "XML"), "?xml"},
    };
    for (const Case& c : cases) {
        Select(Node(Model(), "HTML", "!DOCTYPE", "public"));
        // Letters typed shortly after one another are joined into one search text. Without this
        // reset the second case could look for "pnote" instead of "note".
        grid.keyboardSearch({});  // a new search
        QTest::keyClicks(&grid, c.typed);
        // Names are matched without regard to case and without their captions: "math" finds the
        // row shown as "Operator: Math\abs". For "xml" the section row is the match, and the tag
        // expected is that of its first row, "?xml".
        EXPECT_EQ(grid.currentIndex().siblingAtColumn(0), c.found) << c.typed;
        EXPECT_EQ(win.SelectedTag(), c.tag) << c.typed;
        EXPECT_EQ(Current().first, c.tag) << c.typed;
    }
}

}  // namespace

namespace {

// The window as the program starts it, on every bundled sample reference.
TEST(EditRefSamples, EverySectionInOrderWithTheFirstHTMLRowSelected) {
    TEditRefWorld w;
    TfrmEditRef win(w.Context());
    ASSERT_FALSE(win.Terminated());
    const TGroupedModel& m = win.GridModel();
    QStringList sections;
    for (int r = 0; r < m.rowCount(); ++r)
        sections << m.index(r, 0).data().toString();
    EXPECT_EQ(sections,
              (QStringList{"Section: ASP", "Section: CSS", "Section: HTML", "Section: JavaScript",
                           "Section: PHP", "Section: SSI", "Section: WML", "Section: XML"}));
    EXPECT_EQ(Node(m, "ASP", "@ASP").data().toString(), "Directives");
    EXPECT_EQ(Node(m, "CSS", "Properties").data().toString(), "Properties");

    // One row per attribute that is not a "!" entry, one for each tag without
    // any, one per style property.
    const THTMLReference& ref = w.Ref();
    TStringList names;
    TStringList attributes;
    int expected = 0;
    // The number of rows is worked out from the reference itself, apart from the code that fills
    // the grid. Style properties are not among these kinds and are added after the loop.
    for (int k = 0; k < TfrmEditRef::GridKindCount; ++k) {
        ref.GetTags(names, static_cast<TTagType>(k));
        for (int i = 0; i < names.Count(); ++i) {
            ref.GetAttributes(names[i], static_cast<TTagType>(k), attributes);
            int shown = 0;
            for (int j = 0; j < attributes.Count(); ++j)
                shown += attributes[j][0] != '!';
            // A tag with three attributes, one of them beginning with "!", counts 2. A tag with
            // none, or with such entries alone, still counts 1 for its empty row.
            expected += std::max(shown, 1);
        }
    }
    ref.GetStyles(names);
    expected += names.Count();
    const TRowSet& rs = win.Rows();
    EXPECT_EQ(rs.RowCount(), expected);
    // A negative result means that no row matched, so no "!" entry has reached the grid.
    EXPECT_LT(
        rs.FindRow([&](int row) { return rs.Value(row, fldATTR).Text().substr(0, 1) == "!"; }), 0);
    EXPECT_EQ(rs.AsString("SECTION"), "HTML");
    EXPECT_EQ(win.SelectedTag(), rs.AsString("TAG"));

    // Shown, the selected row stands under its tag and section rows.
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    TGroupedView& grid = win.Grid();
    const QRect viewport = grid.viewport()->rect();
    // Scrolling to the selected row alone could leave its section row above the visible area, so
    // both are checked.
    EXPECT_TRUE(viewport.contains(grid.visualRect(Node(m, "HTML")).center()));
    EXPECT_TRUE(viewport.contains(grid.visualRect(grid.currentIndex()).center()));

    // The group rows are painted in their colours across the whole width.
    grid.scrollToTop();
    const QImage picture = grid.viewport()->grab().toImage();
    // Left in the temporary directory for a person to look at; the test passes whether or not it
    // can be written.
    picture.save(QDir::temp().filePath("marovane-main-window.png"));
    auto colourAt = [&](const QModelIndex& row) {
        // The picture is in device pixels and the row's rectangle in logical ones, so the height
        // is scaled: on a display with a ratio of 2, y = 10 is read at 20. The pixel is 3 from the
        // right edge, away from the caption, which shows that the colour covers the full width.
        const int y = grid.visualRect(row).center().y();
        return QColor(picture.pixel(picture.width() - 3, y * picture.height() / viewport.height()));
    };
    EXPECT_EQ(colourAt(Node(m, "ASP")), QColor(128, 0, 0));
    // The lightened form of the section's colour: 128 becomes 228 and 0 becomes 204, as in the
    // first case of the LightenColor test.
    EXPECT_EQ(colourAt(Node(m, "ASP", "@ASP")), QColor(228, 204, 204));
}

}  // namespace
