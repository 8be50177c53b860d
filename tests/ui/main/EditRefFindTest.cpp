#include "ui/main/EditRefWorld.h"

#include "rows/RowSet.h"
#include "ui/grid/FindBar.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedModelTestRows.h"
#include "ui/grid/GroupedView.h"

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace {

// Small references, the window shown and active so that its shortcuts work.
// In display order: CSS{Properties{color}} HTML{A{href name} BR{_}
// TABLE{border width}} XML{Étiquette{clé}}; seven rows.
class EditRefFind : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TfrmEditRef>(w.Context());
        ASSERT_FALSE(window->Terminated());
        w.ClearModel();
        w.Attr(ttHTML, "TABLE", "border");
        w.Attr(ttHTML, "TABLE", "width");
        w.Attr(ttHTML, "A", "href", "URL");
        w.Attr(ttHTML, "A", "name");
        w.Tag(ttHTML, "BR");
        w.Attr(ttXML, "\xC9tiquette", "cl\xE9");
        w.Style("color");
        w.Ref().SetCompatibility("A.href", 3);  // shown as "Netscape Navigator"
        window->FillGrid();
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    TGroupedModel& Model() { return window->GridModel(); }
    TRowSet& Rows() { return window->Rows(); }
    template <class T> T* Child(const char* name) {
        auto* child = window->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QLineEdit* Field() { return Child<QLineEdit>("edtFind"); }
    // The count follows edits once they are done.
    QString Status() {
        QApplication::processEvents();
        return Child<QLabel>("lblFindCount")->text();
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    // Opens the bar and types the text as the user does, key by key.
    void Find(const QString& text, int column = 0, bool hide = true) {
        Key(Qt::Key_F, Qt::ControlModifier);
        ASSERT_EQ(QApplication::focusWidget(), Field());
        Child<QComboBox>("cboxFindColumn")->setCurrentIndex(column);
        Child<QCheckBox>("chkHideOthers")->setChecked(hide);
        Field()->selectAll();
        if (text.isEmpty())
            Key(Qt::Key_Backspace);
        for (const QChar ch : text) {
            // QTest knows the keys of ASCII only; other letters come as text.
            if (ch.unicode() < 0x80)
                QTest::keyClick(Field(), char(ch.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, Field(), Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
        }
    }
    std::pair<std::string, std::string> Current() {
        return {window->SelectedTag(), window->SelectedAttr()};
    }
    // The focused row of the grid is the row set's current row.
    void ExpectGridOnCurrentRow() {
        const int row = Model().FirstRowOf(window->Grid().currentIndex());
        ASSERT_GE(row, 0);
        EXPECT_EQ(Rows().KeyAt(row), Rows().CurrentKey());
    }

    TEditRefWorld w{TEditRefWorld::Small};
    std::unique_ptr<TfrmEditRef> window;
};

const std::string AllRows = "CSS{Properties{color}} HTML{A{href name} BR{_} TABLE{border width}} "
                            "XML{\xC9tiquette{cl\xE9}}";

}  // namespace

TEST_F(EditRefFind, CommandsInTheEditMenuWithShortcutsAndHelp) {
    struct TCase {
        const char* name;
        const char* caption;
        const char* shortcut;
    } cases[] = {
        {"actnFind", "&Find...", "Ctrl+F"},
        {"actnFindNext", "Find &Next", "F3"},
        {"actnFindPrevious", "Find Pre&vious", "Shift+F3"},
    };
    const QList<QAction*> edit = window->menuBar()->actions()[1]->menu()->actions();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        QAction* action = Action(*window, c.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), c.caption);
        EXPECT_EQ(action->shortcut().toString(), c.shortcut);
        EXPECT_EQ(action->property("helpContext").toInt(), 7601);
        EXPECT_TRUE(edit.contains(action));
    }
}

// Ctrl+F opens the bar, or goes back to its field; the controls are reached
// by Tab and by their mnemonics, and Tab leaves the bar for the grid.
TEST_F(EditRefFind, KeyboardAccessToTheBar) {
    TFindBar& bar = window->FindBar();
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &window->Grid());
    Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Field());
    // Given when the bar first shows.
    EXPECT_TRUE(Field()->isClearButtonEnabled());
    QTest::keyClicks(Field(), "tab");
    window->Grid().setFocus();
    Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), Field());
    EXPECT_EQ(Field()->selectedText(), "tab");

    const char* tabOrder[] = {"cboxFindColumn", "chkHideOthers", "gridReference"};
    for (const char* name : tabOrder) {
        Key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), name);
    }
    struct TMnemonic {
        Qt::Key key;
        const char* focused;
    } mnemonics[] = {
        {Qt::Key_L, "cboxFindColumn"}, {Qt::Key_N, "edtFind"}, {Qt::Key_R, "chkHideOthers"}};
    for (const TMnemonic& m : mnemonics) {
        Key(m.key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), m.focused);
    }
}

// The rows kept as the text is typed, and the count in the status bar.
TEST_F(EditRefFind, TypingFiltersTheRows) {
    struct TCase {
        const char* text;  // UTF-8, as typed
        int column;        // Any, Name, Type, Compatibility
        bool hide;
        std::string rows;
        const char* status;
    };
    const TCase cases[] = {
        {"tab", 0, true, "HTML{TABLE{border width}}", "2 of 7 rows"},
        {"HREF", 1, true, "HTML{A{href}}", "1 of 7 rows"},
        {"url", 2, true, "HTML{A{href}}", "1 of 7 rows"},
        {"url", 1, true, "", "0 of 7 rows"},
        {"netscape", 3, true, "HTML{A{href}}", "1 of 7 rows"},
        {"n/a", 3, true, "XML{\xC9tiquette{cl\xE9}}", "1 of 7 rows"},
        {"standard", 3, true, "CSS{Properties{color}} HTML{A{name} TABLE{border width}}",
         "4 of 7 rows"},
        {"/^(border|name)$", 0, true, "HTML{A{name} TABLE{border}}", "2 of 7 rows"},
        {"\xC3\xA9", 1, true, "XML{\xC9tiquette{cl\xE9}}", "1 of 7 rows"},
        {"/^CL\xC3\x89$", 0, true, "XML{\xC9tiquette{cl\xE9}}", "1 of 7 rows"},
        {"/\\w+\xC3\x89$", 1, true, "XML{\xC9tiquette{cl\xE9}}", "1 of 7 rows"},
        {"tab", 0, false, AllRows, "2 of 7 rows"},
        {"", 0, true, AllRows, "7 rows"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        Find(QString::fromUtf8(c.text), c.column, c.hide);
        EXPECT_EQ(Dump(Model()), c.rows);
        EXPECT_EQ(Status().toStdString(), c.status);
        EXPECT_TRUE(window->FindBar().Error().isEmpty());
        if (!c.rows.empty())
            ExpectGridOnCurrentRow();
    }
}

// A bad expression marks the field and says why, without a message box; the
// rows stay those of the last good text until the expression is whole.
TEST_F(EditRefFind, ABadExpressionIsShownInTheBar) {
    Find("/^border");
    Field()->setText("/^(border|wid");
    EXPECT_EQ(Dump(Model()), "HTML{TABLE{border}}");
    const QString error = window->FindBar().Error();
    EXPECT_TRUE(error.startsWith("Not a valid regular expression: ")) << error.toStdString();
    EXPECT_TRUE(Child<QLabel>("lblFindError")->isVisible());
    EXPECT_EQ(Field()->toolTip(), error);
    Field()->setText("/^(border|width)$");
    EXPECT_TRUE(window->FindBar().Error().isEmpty());
    EXPECT_FALSE(Child<QLabel>("lblFindError")->isVisible());
    EXPECT_EQ(Dump(Model()), "HTML{TABLE{border width}}");
}

// F3 and Shift+F3 anywhere, Enter and Shift+Enter in the field: the rows
// found in display order, round past either end, each selected as a click
// selects it.
TEST_F(EditRefFind, FindNextAndPreviousGoRound) {
    ASSERT_TRUE(window->SelectRow(ttHTML, "A", "href"));
    Find("r", 1, false);  // color, href, BR, border
    ASSERT_EQ(Current(), (std::pair<std::string, std::string>{"A", "href"}));
    struct TStep {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* tag;
        const char* attr;
    } steps[] = {
        {Qt::Key_F3, Qt::NoModifier, "BR", ""},
        {Qt::Key_Return, Qt::NoModifier, "TABLE", "border"},
        {Qt::Key_F3, Qt::NoModifier, "Properties", "color"},
        {Qt::Key_F3, Qt::NoModifier, "A", "href"},
        {Qt::Key_F3, Qt::ShiftModifier, "Properties", "color"},
        {Qt::Key_Return, Qt::ShiftModifier, "TABLE", "border"},
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(std::string(s.tag) + "." + s.attr);
        Key(s.key, s.modifiers);
        EXPECT_EQ(Current(), (std::pair<std::string, std::string>{s.tag, s.attr}));
        ExpectGridOnCurrentRow();
    }
    // From the grid, and from a tag row: its own rows come first.
    window->Grid().setFocus();
    window->Grid().setCurrentIndex(Model().IndexOfRow(0).parent());  // the tag row of A
    Key(Qt::Key_F3);
    EXPECT_EQ(Current(), (std::pair<std::string, std::string>{"A", "href"}));
    EXPECT_EQ(Dump(Model()), AllRows);
}

// Esc clears the text, closes the bar and shows every row, the row found
// still selected and in view.
TEST_F(EditRefFind, EscShowsEveryRowAndKeepsTheRow) {
    Find("width");
    ASSERT_EQ(Current(), (std::pair<std::string, std::string>{"TABLE", "width"}));
    Key(Qt::Key_Escape);
    EXPECT_FALSE(window->FindBar().isVisible());
    EXPECT_TRUE(Field()->text().isEmpty());
    EXPECT_EQ(Dump(Model()), AllRows);
    EXPECT_EQ(Status(), "7 rows");
    EXPECT_EQ(Current(), (std::pair<std::string, std::string>{"TABLE", "width"}));
    ExpectGridOnCurrentRow();
    const QRect shown = window->Grid().visualRect(window->Grid().currentIndex());
    EXPECT_TRUE(window->Grid().viewport()->rect().intersects(shown));
    EXPECT_EQ(QApplication::focusWidget(), &window->Grid());
}

// A row retyped while the others are hidden is stored into the model like any
// other and stays shown, also through a rebuild of every row, until the text
// changes. A row added meanwhile is shown as well.
TEST_F(EditRefFind, EditedAndAddedRowsStayShownUntilTheTextChanges) {
    Find("width");
    ASSERT_EQ(Current(), (std::pair<std::string, std::string>{"TABLE", "width"}));
    const QModelIndex cell =
        Model().IndexOfKey(Rows().CurrentKey(), Model().ColumnOfField(fldATTR));
    ASSERT_TRUE(Model().setData(cell, QStringLiteral("height")));
    ASSERT_TRUE(Model().setData(cell.siblingAtColumn(Model().ColumnOfField(fldTYPE)),
                                QStringLiteral("URL")));
    window->Grid().CommitEdit();
    Rows().Post();
    ASSERT_EQ(Rows().State(), TRowSetState::Browse);
    ASSERT_NE(w.Ref().GetPathType("TABLE", "height", ttHTML), nullptr);
    EXPECT_EQ(w.Ref().GetPathType("TABLE", "height", ttHTML)->Name(), "URL");
    EXPECT_EQ(w.Ref().GetPathType("TABLE", "width", ttHTML), nullptr);
    EXPECT_EQ(Dump(Model()), "HTML{TABLE{height}}");

    Action(*window, "actnAddAttribute")->trigger();
    ASSERT_EQ(Rows().State(), TRowSetState::Insert);
    auto* editor =
        qobject_cast<QLineEdit*>(window->Grid().indexWidget(window->Grid().currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("valign"));
    window->Grid().CommitEdit();
    ASSERT_TRUE(Model().setData(
        Model().IndexOfKey(Rows().CurrentKey(), Model().ColumnOfField(fldTYPE)), "Text"));
    Rows().Post();
    EXPECT_EQ(Dump(Model()), "HTML{TABLE{height valign}}");
    EXPECT_EQ(Status(), "0 of 8 rows");

    window->FillGrid();
    EXPECT_EQ(Dump(Model()), "HTML{TABLE{height valign}}");
    ExpectGridOnCurrentRow();
    QTest::keyClicks(Field(), "x");  // "widthx": the pins go
    EXPECT_EQ(Dump(Model()), "");
}

// A rebuild of every row applies the text to the new rows.
TEST_F(EditRefFind, TheFilterSurvivesARebuild) {
    Find("tab");
    w.Attr(ttHTML, "TABLE", "align");
    w.Attr(ttHTML, "TD", "align");
    window->FillGrid();
    EXPECT_EQ(Dump(Model()), "HTML{TABLE{align border width}}");
    EXPECT_EQ(Status(), "3 of 9 rows");
    EXPECT_EQ(Field()->text(), "tab");
    ExpectGridOnCurrentRow();
}

// The problems panel's way to a row: a row hidden by the bar is shown first;
// a tag row stays where it is while any row of its tag is shown.
TEST_F(EditRefFind, SelectRowShowsAHiddenRow) {
    Find("width");
    const std::string found = "HTML{TABLE{width}}";
    ASSERT_EQ(Dump(Model()), found);
    struct TCase {
        TTagType kind;
        const char* tag;
        const char* attr;
        bool found;
        int level;     // of the grid's focused row
        bool unhides;  // the other rows are shown again
    } cases[] = {
        {ttHTML, "TABLE", "", true, 1, false}, {ttHTML, "A", "href", true, 2, true},
        {ttHTML, "BR", "", true, 1, true},     {ttXML, "\xC9tiquette", "cl\xE9", true, 2, true},
        {ttXML, "A", "href", false, 0, false}, {ttHTML, "A", "lang", false, 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + "." + c.attr);
        EXPECT_EQ(window->SelectRow(c.kind, c.tag, c.attr), c.found);
        if (!c.found)
            continue;
        EXPECT_EQ(Child<QCheckBox>("chkHideOthers")->isChecked(), !c.unhides);
        EXPECT_EQ(Field()->text(), "width");
        EXPECT_EQ(Dump(Model()), c.unhides ? AllRows : found);
        // A tag row's values are those of its first row shown.
        EXPECT_EQ(window->SelectedTag(), c.tag);
        if (c.level == 2) {
            EXPECT_EQ(window->SelectedAttr(), c.attr);
        }
        EXPECT_EQ(Model().Level(window->Grid().currentIndex()), c.level);
        Child<QCheckBox>("chkHideOthers")->setChecked(true);
    }
}

// A section keeps its colour while the sections before it are hidden.
TEST_F(EditRefFind, SectionsKeepTheirColoursWhileOthersAreHidden) {
    Find("cl\xC3\xA9");
    ASSERT_EQ(Dump(Model()), "XML{\xC9tiquette{cl\xE9}}");
    const QModelIndex xml = Model().index(0, 0);
    EXPECT_EQ(xml.data(Qt::BackgroundRole).value<QBrush>().color(), TfrmEditRef::SectionColor(2));
    EXPECT_EQ(Model().index(0, 0, xml).data(Qt::BackgroundRole).value<QBrush>().color(),
              LightenColor(TfrmEditRef::SectionColor(2)));
}

// Copy takes the current row, or the rows shown under a group row, as the
// grid shows them: a find that hides rows leaves them out.
TEST_F(EditRefFind, CopyTakesTheRowsShown) {
    auto copy = [&] {
        QApplication::clipboard()->clear();
        window->Grid().setFocus();
        Key(Qt::Key_C, Qt::ControlModifier);
        return QApplication::clipboard()->text().toStdString();
    };
    ASSERT_TRUE(window->SelectRow(ttHTML, "A", "href"));
    EXPECT_EQ(copy(), "HTML\tA\thref\tURL\tNetscape Navigator\n");
    // In an open cell, Ctrl+C copies the cell's text.
    window->Grid().setCurrentIndex(
        Model().IndexOfKey(Rows().CurrentKey(), Model().ColumnOfField(fldATTR)));
    QTest::keyClick(&window->Grid(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "href");
    QTest::keyClick(editor, Qt::Key_Escape);
    ASSERT_TRUE(window->SelectRow(ttHTML, "TABLE", ""));
    std::string table = copy();
    EXPECT_EQ(table.substr(0, table.find('\n')).substr(0, 18), "HTML\tTABLE\tborder\t");
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 2);
    Find("width");
    ASSERT_TRUE(window->SelectRow(ttHTML, "TABLE", ""));
    table = copy();
    EXPECT_EQ(table.substr(0, 17), "HTML\tTABLE\twidth\t");
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 1);
    EXPECT_EQ(Action(*window, "actnCopy")->property("helpContext").toInt(), 7901);
}
