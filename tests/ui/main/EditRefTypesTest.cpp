#include "ui/MouseTesting.h"
#include "ui/main/EditRefWorld.h"

#include "platform/FileSystem.h"
#include "rows/RowSet.h"
#include "shell/Windows.h"
#include "types/TypeRedefine.h"
#include "ui/dialogs/DialogTesting.h"
#include "ui/grid/GridDelegates.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"
#include "ui/types/DefinitionGrid.h"
#include "ui/types/TypeWindowsWorld.h"
#include "ui/types/TypeWizard.h"
#include "ui/types/TypesList.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The main window's type commands on small references: the windows they
// open are scripted, or the real types list where a test says so.
class EditRefTypes : public ::testing::Test {
protected:
    void SetUp() override { Open(); }
    void Open() {
        window.reset();
        window = std::make_unique<TfrmEditRef>(w.Context());
        ASSERT_FALSE(window->Terminated());
    }
    void Fill() {
        w.ClearModel();
        w.Attr(ttHTML, "TD", "align", "Text");
        w.Attr(ttHTML, "TD", "href", "URL");
        w.Tag(ttHTML, "BR");
        window->FillGrid();
    }

    TGroupedModel& Model() { return window->GridModel(); }
    // Makes the row of the tag and attribute current; the cell of the field.
    QModelIndex Select(const std::string& tag, const std::string& attr, int field = fldATTR) {
        TRowSet& rs = window->Rows();
        const int row = rs.FindRow([&](int r) {
            return rs.Value(r, fldTAG).Text() == tag && rs.Value(r, fldATTR).Text() == attr;
        });
        EXPECT_GE(row, 0) << tag << "." << attr;
        const TRowKey key = rs.KeyAt(row);
        EXPECT_TRUE(window->Grid().SelectKey(key));
        return Model().IndexOfKey(key, Model().ColumnOfField(field));
    }
    std::string ShownType(const std::string& tag, const std::string& attr) {
        TRowSet& rs = window->Rows();
        const int row = rs.FindRow([&](int r) {
            return rs.Value(r, fldTAG).Text() == tag && rs.Value(r, fldATTR).Text() == attr;
        });
        return row >= 0 ? std::string(rs.Value(row, fldTYPE).Text()) : "(no row)";
    }
    QStringList PickList() {
        auto* pick = qobject_cast<TPickListDelegate*>(
            window->Grid().itemDelegateForColumn(Model().ColumnOfField(fldTYPE)));
        EXPECT_NE(pick, nullptr);
        return pick ? pick->Items() : QStringList();
    }
    // Types a value into a cell of the current row, as its editor stores it.
    void Type(int field, const char* text) { TypeInCell(*window, field, text); }
    void LeaveRow() { ::LeaveRow(*window); }
    TTypesContext TypesContext() { return {w.globals, w.settings, w.messages, w.windows}; }

    TEditRefWorld w{TEditRefWorld::Small};
    std::unique_ptr<TfrmEditRef> window;
};

}  // namespace

TEST_F(EditRefTypes, CommandsAreThere) {
    struct TCommand {
        const char* name;
        const char* shortcut;
        int help;
    } commands[] = {
        {"actnNewType", "Ctrl+Ins", 660},
        {"actnEditType", "Ctrl+E", 659},
        {"actnShowTypes", "Ctrl+T", 661},
    };
    for (const TCommand& c : commands) {
        SCOPED_TRACE(c.name);
        QAction* a = Action(*window, c.name);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        EXPECT_EQ(a->shortcut(), QKeySequence(c.shortcut));
        EXPECT_EQ(a->property("helpContext").toInt(), c.help);
    }
}

// Edit Type opens the editor on the row's type, after storing the row being
// edited; a row without a type, or a tag row, opens nothing.
TEST_F(EditRefTypes, EditTypeOnTheRowsType) {
    Fill();
    Select("TD", "href");
    window->Rows().Edit();
    w.windows.Expect("EditType", [&] {
        EXPECT_EQ(w.windows.Type.name, "URL");
        EXPECT_EQ(window->Rows().State(), TRowSetState::Browse);
        return true;
    });
    Action(*window, "actnEditType")->trigger();

    Select("BR", "");
    Action(*window, "actnEditType")->trigger();
    window->Grid().setCurrentIndex(Model().index(0, 0));  // a section row
    Action(*window, "actnEditType")->trigger();
    EXPECT_EQ(w.windows.Opened(), std::vector<std::string>{"EditType"});
}

// Of two types equal but for case, the editor gets the one the row's
// attribute has, not the first of the name.
TEST_F(EditRefTypes, EditTypeOnATwinOpensTheRowsOwnType) {
    Fill();
    w.MakeType("Zed");
    TType* twin = w.MakeType("zed");
    w.Ref().AssignAttributeType("TD", "size", ttHTML, twin);
    window->FillGrid();
    Select("TD", "size");
    w.windows.Expect("EditType", [&] {
        EXPECT_EQ(w.windows.Type.type, twin);
        return false;
    });
    Action(*window, "actnEditType")->trigger();
    EXPECT_EQ(w.windows.Opened(), std::vector<std::string>{"EditType"});
}

// A double click on a Type cell opens the editor instead of the cell; on
// another cell it edits the cell.
TEST_F(EditRefTypes, DoubleClickOnATypeCell) {
    Fill();
    window->show();
    QTreeView& grid = window->Grid();
    const QModelIndex type = Select("TD", "align", fldTYPE);
    w.windows.Expect("EditType", [&] {
        EXPECT_EQ(w.windows.Type.name, "Text");
        return false;
    });
    DoubleClick(grid.viewport(), grid.visualRect(type).center());
    EXPECT_EQ(w.windows.Opened(), std::vector<std::string>{"EditType"});
    QTest::qWait(QApplication::doubleClickInterval() + 50);  // no delayed cell editor either
    EXPECT_EQ(grid.indexWidget(type), nullptr);

    const QModelIndex attr = Select("TD", "align", fldATTR);
    DoubleClick(grid.viewport(), grid.visualRect(attr).center());
    EXPECT_NE(grid.indexWidget(attr), nullptr);
    EXPECT_EQ(w.windows.Opened().size(), 1u);
}

// After the wizard the Type column offers the new type.
TEST_F(EditRefTypes, NewTypeRefillsThePickList) {
    EXPECT_FALSE(PickList().contains("Angle"));
    w.windows.Expect("NewType", [&] {
        w.Type("Angle");
        w.windows.Type.name = "Angle";
        return true;
    });
    Action(*window, "actnNewType")->trigger();
    EXPECT_TRUE(PickList().contains("Angle"));
}

// After the types list the pick list and the rows show the types as they
// are now.
TEST_F(EditRefTypes, ShowTypesRefillsPickListAndRows) {
    Fill();
    w.windows.Expect("ShowTypes", [&] {
        RenameType(w.Types(), &w.Ref(), FindType(w.Types(), "URL"), "Link");
        return true;
    });
    Action(*window, "actnShowTypes")->trigger();
    EXPECT_TRUE(PickList().contains("Link"));
    EXPECT_FALSE(PickList().contains("URL"));
    EXPECT_EQ(ShownType("TD", "href"), "Link");
}

// From the wizard to the files: a union type made in the wizard, given to an
// attribute in the grid and saved; then renamed in the types list and
// everything saved again; read again from the files, the attribute has the
// renamed type.
TEST_F(EditRefTypes, UnionTypeRenamedInTheListReachesTheFiles) {
    Fill();
    // In the real wizard: a union of two types.
    w.windows.Expect("NewType", [&] {
        TTypesContext context = TypesContext();
        TfrmTypeWizard wizard(context);
        wizard.show();
        auto* next = Control<QPushButton>(wizard, "btnNext");
        ::Type(Control<QLineEdit>(wizard, "editTypeName"), "Measure");
        QTest::mouseClick(next, Qt::LeftButton);
        ClickCheck(Control<QListWidget>(wizard, "lboxTypeKinds"), TypeDefinition::tkUnion);
        QTest::mouseClick(next, Qt::LeftButton);
        wizard.ParamGrid().Fill({{"t", "Text"}, {"u", "URL"}});
        QTest::mouseClick(next, Qt::LeftButton);  // Finish
        w.windows.Type.name = wizard.BuiltName();
        return wizard.result() == QDialog::Accepted;
    });
    Action(*window, "actnNewType")->trigger();

    Select("TD", "align", fldTYPE);
    Type(fldTYPE, "Measure");
    LeaveRow();
    Action(*window, "actnSaveAll")->trigger();
    ASSERT_FALSE(w.Ref().Modified(ttHTML));
    ASSERT_FALSE(w.Types().Modified);

    // In the real types list: the name changed in its cell, the list closed
    // without saving.
    w.windows.Expect("ShowTypes", [&] {
        TTypesContext context = TypesContext();
        TfrmTypesList list(context, RealFileSystem());
        list.show();
        EXPECT_TRUE(list.Model().setData(list.IndexOf("Measure"), "Extent"));
        w.messages.Answer(TMsgAnswer::No);
        list.close();
        return true;
    });
    Action(*window, "actnShowTypes")->trigger();
    EXPECT_EQ(ShownType("TD", "align"), "Extent");
    // The HTML file names the type: it has changed.
    EXPECT_TRUE(w.Ref().Modified(ttHTML));
    Action(*window, "actnSaveAll")->trigger();

    Open();  // everything read again from the files
    const TType* t = w.Ref().GetPathType("TD", "align", ttHTML);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Name(), "Extent");
    ASSERT_NE(dynamic_cast<const TUnionType*>(t), nullptr);
    EXPECT_EQ(static_cast<const TUnionType*>(t)->Members.Count(), 2);
    EXPECT_EQ(FindType(w.Types(), "Measure"), nullptr);
    EXPECT_EQ(ShownType("TD", "align"), "Extent");
    EXPECT_EQ(w.messages.Shown().size(), 1u);  // the one question of the list
}
