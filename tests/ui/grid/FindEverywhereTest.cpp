// The find bar of the compatibility editor and of the types list: the main
// window's bar, keys and matching, over their own columns.
#include "model/ReferenceModel.h"
#include "platform/Stream.h"
#include "reffiles/RefJson.h"
#include "reffiles/RefWorld.h"
#include "rows/RowSet.h"
#include "shell/CompatFiles.h"
#include "support/FaultyFileSystem.h"
#include "support/ScriptedWindows.h"
#include "types/TypeBuilders.h"
#include "ui/compat/EditCompatUnit.h"
#include "ui/grid/FindBar.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"
#include "ui/types/TypesList.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using TNames = std::vector<std::string>;

enum class TWindow { Compat, Types };

struct FindEverywhere : ::testing::Test, TRefWorld {
    FindEverywhere() {
        dir.Write("compat.ref", RefJson::Build(R"({"file": "compat", "entries": [
                      {"key": "TABLE.align", "code": 5}, {"key": "TD.align", "code": 2},
                      {"key": "TD.valign", "code": 3}, {"key": "P.!color", "code": 2}]})"));
        TMemoryStream content(dir.Read("compat.ref"));
        Ref().LoadCompatibility(content);
        DefineTextType(Types(), "Length", "a length", false, 0, 10);
        DefineTextType(Types(), "Width", "a length across", false, 0, 10);
        DefineTextType(Types(), "Color", "a colour", false, 0, 10);
        DefineListType(Types(), "Align", "where it goes", nullptr, true, false, false);
        Types().Modified = false;
    }

    QWidget& Open(TWindow which) {
        if (which == TWindow::Compat) {
            compatContext = std::make_unique<TCompatContext>(
                TCompatContext{Ref(), settings, messages, dialogs, fs});
            compat = std::make_unique<TfrmCompatEditor>(*compatContext);
            window = compat.get();
        } else {
            types = std::make_unique<TfrmTypesList>(typesContext, fs);
            window = types.get();
        }
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return *window;
    }
    TFindBar& Bar() { return compat ? compat->FindBar() : types->FindBar(); }
    QLineEdit& Field() { return *Bar().findChild<QLineEdit*>("edtFind"); }
    QWidget& List() {
        return compat ? static_cast<QWidget&>(compat->Grid())
                      : static_cast<QWidget&>(types->Tree());
    }
    // The rows shown, by their first cells: "TD.align" in the editor, a type's
    // name in the list; groups left out.
    TNames Shown() {
        TNames out;
        if (compat) {
            const TRowSet& rs = compat->Rows();
            for (int row : compat->GridModel().ShownRows())
                out.push_back(std::string(rs.Value(row, TfrmCompatEditor::fldTAG).Text()) + "." +
                              std::string(rs.Value(row, TfrmCompatEditor::fldPROP).Text()));
            return out;
        }
        const QTreeView& tree = types->Tree();
        const QAbstractItemModel& m = types->Model();
        for (int g = 0; g < m.rowCount(); ++g) {
            const QModelIndex group = m.index(g, 0);
            if (tree.isRowHidden(g, {}))
                continue;
            for (int r = 0; r < m.rowCount(group); ++r)
                if (!tree.isRowHidden(r, group))
                    out.push_back(m.index(r, 0, group).data().toString().toStdString());
        }
        return out;
    }
    // The first cell of the current row, none when the view has lost it.
    std::string Current() {
        if (compat) {
            const TRowSet& rs = compat->Rows();
            const int row = rs.CurrentIndex();
            return row < 0 || !compat->Grid().currentIndex().isValid()
                       ? std::string()
                       : std::string(rs.Value(row, TfrmCompatEditor::fldTAG).Text()) + "." +
                             std::string(rs.Value(row, TfrmCompatEditor::fldPROP).Text());
        }
        return types->Tree().currentIndex().siblingAtColumn(0).data().toString().toStdString();
    }
    std::string Count() { return types ? types->StatusText().toStdString() : std::string(); }

    TScriptedFileDialogs dialogs;
    TFaultyFileSystem fs;
    TScriptedWindows windows;
    TTypesContext typesContext{globals, settings, messages, windows};
    std::unique_ptr<TCompatContext> compatContext;
    std::unique_ptr<TfrmCompatEditor> compat;
    std::unique_ptr<TfrmTypesList> types;
    QWidget* window = nullptr;
};

// What is found and kept, for each window: the main grid's matching over
// the window's own columns.
TEST_F(FindEverywhere, FindsHidesAndCountsOverTheWindowsColumns) {
    struct TCase {
        TWindow window;
        const char* text;
        const char* column;  // as "Look in" shows it
        TNames shown;        // with "Hide other rows"
        const char* count;   // the types list's status line
    };
    const TCase cases[] = {
        {TWindow::Compat, "td", "Any column", {"TD.align", "TD.valign"}, ""},
        {TWindow::Compat, "ALIGN", "Property", {"TABLE.align", "TD.align", "TD.valign"}, ""},
        {TWindow::Compat, "align", "Tag", {}, ""},
        // The compatibility as the grid shows it; P's is a CSS key.
        {TWindow::Compat, "obsolete", "Compatibility", {"TABLE.align"}, ""},
        {TWindow::Compat, "/^v", "Any column", {"TD.valign"}, ""},
        {TWindow::Types, "LENGTH", "Any column", {"Length", "Width"}, "2 of 4 types"},
        {TWindow::Types, "length", "Type name", {"Length"}, "1 of 4 types"},
        {TWindow::Types, "/^a c", "Description", {"Color"}, "1 of 4 types"},
        {TWindow::Types, "nothing", "Any column", {}, "0 of 4 types"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        Open(c.window);
        auto* column = Bar().findChild<QComboBox*>("cboxFindColumn");
        column->setCurrentIndex(column->findText(c.column));
        ASSERT_GE(column->currentIndex(), 0) << c.column;
        Bar().findChild<QCheckBox*>("chkHideOthers")->setChecked(true);
        QTest::keyClicks(&Field(), c.text);
        TNames shown = Shown();
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(Count(), c.count);
        // The current row is one shown (in the list, a group row may be), or
        // none when nothing is.
        if (c.shown.empty())
            EXPECT_EQ(Current(), "");
        else if (compat || types->Tree().currentIndex().parent().isValid())
            EXPECT_NE(std::find(shown.begin(), shown.end(), Current()), shown.end()) << Current();
        else
            EXPECT_FALSE(types->Tree().isRowHidden(types->Tree().currentIndex().row(), {}));
        compat.reset();
        types.reset();
    }
}

// The keys and the commands: Ctrl+F opens the bar on its field, F3 and
// Shift+F3 step round the rows found, Esc shows every row again.
TEST_F(FindEverywhere, KeysAndCommands) {
    struct TCase {
        TWindow window;
        const char* text;
        TNames forward;  // the rows F3 visits from the top, round the end
        std::size_t all;
        const char* count;
    };
    const TCase cases[] = {
        // The CSS section first, then by compatibility; the editor opens on P's row.
        {TWindow::Compat, "align", {"TD.align", "TD.valign", "TABLE.align", "TD.align"}, 4, ""},
        {TWindow::Types, "a l", {"Length", "Width", "Length"}, 4, "4 item(s)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.window));
        Open(c.window);
        EXPECT_FALSE(Bar().isVisible());
        QTest::keyClick(&List(), Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(Bar().isVisible());
        EXPECT_TRUE(Field().hasFocus());
        QTest::keyClicks(&Field(), c.text);
        List().setFocus();
        for (const std::string& expected : c.forward) {
            QTest::keyClick(&List(), Qt::Key_F3);
            EXPECT_EQ(Current(), expected);
        }
        QTest::keyClick(&List(), Qt::Key_F3, Qt::ShiftModifier);
        EXPECT_EQ(Current(), c.forward[c.forward.size() - 2]);
        // Enter in the field steps as F3 does.
        Field().setFocus();
        QTest::keyClick(&Field(), Qt::Key_Return);
        EXPECT_EQ(Current(), c.forward.back());
        // Hidden rows come back when the bar closes, the current row stays.
        Bar().findChild<QCheckBox*>("chkHideOthers")->setChecked(true);
        EXPECT_LT(Shown().size(), c.all);
        QTest::keyClick(&Field(), Qt::Key_Escape);
        EXPECT_FALSE(Bar().isVisible());
        EXPECT_TRUE(window->isVisible());  // Esc closed the bar, not the window
        EXPECT_EQ(Shown().size(), c.all);
        EXPECT_EQ(Current(), c.forward.back());
        EXPECT_TRUE(List().hasFocus());
        EXPECT_EQ(Count(), c.count);
        compat.reset();
        types.reset();
    }
}

// A type renamed while the others are hidden stays in sight, and the count
// follows it.
TEST_F(FindEverywhere, ARenamedTypeStaysShown) {
    Open(TWindow::Types);
    types->Tree().setFocus();
    QTest::keyClick(&types->Tree(), Qt::Key_F, Qt::ControlModifier);
    Bar().findChild<QCheckBox*>("chkHideOthers")->setChecked(true);
    QTest::keyClicks(&Field(), "width");
    types->SelectType("Width");
    ASSERT_TRUE(types->Model().setData(types->Tree().currentIndex(), "Breadth", Qt::EditRole));
    types->Refresh();
    EXPECT_EQ(Shown(), TNames{"Breadth"});
    EXPECT_EQ(Current(), "Breadth");
    EXPECT_EQ(Count(), "0 of 4 types");
}

// An editor opened on a key the bar hides shows it.
TEST_F(FindEverywhere, TheCompatibilityEditorGoesToAHiddenKey) {
    Open(TWindow::Compat);
    compat->FindBar().findChild<QCheckBox*>("chkHideOthers")->setChecked(true);
    compat->FindBar().show();
    QTest::keyClicks(&Field(), "valign");
    ASSERT_EQ(Shown(), TNames{"TD.valign"});
    EXPECT_TRUE(compat->SelectKey("TABLE.align"));
    EXPECT_EQ(Current(), "TABLE.align");
    EXPECT_EQ(Shown().size(), 4u);
}

}  // namespace
