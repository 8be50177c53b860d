#include "ui/types/DefinitionGrid.h"

#include "support/ScriptedMessages.h"
#include "ui/grid/GroupedModel.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A window with a line edit, the filter grid and the parameter grid, in that
// order of Tab; the line edit has the focus. What the grids tell the page is
// counted.
class DefinitionGrid : public ::testing::Test {
protected:
    struct THeard {
        int evaluate = 0;
        int changed = 0;
        std::vector<int> counts;
    };

    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        filters = new TFilterGrid(messages, &window);
        params = new TParamGrid(messages, &window);
        layout->addWidget(before);
        layout->addWidget(filters);
        layout->addWidget(params);
        params->SetTypeNames({"Color", "Length", "Text"});
        for (TDefinitionGrid* grid :
             {static_cast<TDefinitionGrid*>(filters), static_cast<TDefinitionGrid*>(params)}) {
            THeard& heard = grid == filters ? heardFilters : heardParams;
            QObject::connect(grid, &TDefinitionGrid::EvaluateForward,
                             [&heard] { ++heard.evaluate; });
            QObject::connect(grid, &TDefinitionGrid::DefinitionChanged,
                             [&heard] { ++heard.changed; });
            QObject::connect(grid, &TDefinitionGrid::CompleteRowCountChanged,
                             [&heard](int count) { heard.counts.push_back(count); });
        }
        window.resize(500, 500);
        window.show();
        QApplication::setActiveWindow(&window);
        before->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void Forget() {
        heardFilters = {};
        heardParams = {};
    }

    static QWidget* Focus() { return QApplication::focusWidget(); }
    static void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Focus(), Qt::Key(key), modifiers);
    }
    // Gives the grid the focus as the Tab key does.
    static void Enter(TDefinitionGrid* grid) { grid->setFocus(Qt::TabFocusReason); }

    // Puts the focus on the field's cell of the current row.
    static void GoTo(TDefinitionGrid* grid, int field) {
        TGroupedModel& model = grid->Model();
        grid->setCurrentIndex(
            model.IndexOfKey(grid->Rows().CurrentKey(), model.ColumnOfField(field)));
    }
    // Types into the field's cell of the current row; the editor stays open.
    static QLineEdit* TypeInto(TDefinitionGrid* grid, int field, const QString& text) {
        GoTo(grid, field);
        QTest::keyClick(grid, Qt::Key_F2);
        auto* edit = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
        EXPECT_NE(edit, nullptr);
        if (edit != nullptr) {
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        return edit;
    }
    // Picks a type in the Type cell of the current row.
    void PickType(const QString& type) {
        GoTo(params, TParamTable::fldTYPE);
        QTest::keyClick(params, Qt::Key_F2);
        auto* combo = qobject_cast<QComboBox*>(params->indexWidget(params->currentIndex()));
        ASSERT_NE(combo, nullptr);
        const int at = combo->findText(type);
        ASSERT_GE(at, 0) << type.toStdString();
        combo->setCurrentIndex(at);
        emit combo->activated(at);
        params->CommitEdit();
    }
    // Types a whole parameter row into the current (new) row, leaving it open.
    void TypeParam(const QString& name, const std::optional<QString>& type) {
        if (type)
            PickType(*type);
        TypeInto(params, TParamTable::fldPARAM, name);
        params->CommitEdit();
    }

    // The texts of the grid's rows in the order shown, "first/second", with
    // a "*" after the marked row.
    static std::vector<std::string> Shown(const TDefinitionGrid* grid,
                                          const TDefinitionTable& table) {
        std::vector<std::string> shown;
        TGroupedModel& model = grid->Model();
        for (int i = 0; i < model.rowCount(); ++i) {
            const int row = model.RowOf(model.index(i, 0));
            const TRowSet& rs = grid->Rows();
            std::string text = rs.Value(row, table.FirstField()).AsString() + "/" +
                               rs.Value(row, table.SecondField()).AsString();
            if (rs.FieldCount() > 2 && rs.Value(row, TParamTable::fldDEFEDITOR).AsBoolean())
                text += "*";
            shown.push_back(text);
        }
        return shown;
    }
    std::vector<std::string> ShownFilters() const { return Shown(filters, filters->Filters()); }
    std::vector<std::string> ShownParams() const { return Shown(params, params->Params()); }

    TScriptedMessages messages;
    QWidget window;
    QLineEdit* before = nullptr;
    TFilterGrid* filters = nullptr;
    TParamGrid* params = nullptr;
    THeard heardFilters, heardParams;
};

TEST_F(DefinitionGrid, EnteringAnEmptyGridAppendsOneRow) {
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focus(), filters);
    EXPECT_EQ(filters->Rows().RowCount(), 1);
    EXPECT_EQ(filters->Rows().State(), TRowSetState::Insert);
    // Typing starts in the description.
    EXPECT_EQ(filters->Model().FieldOfColumn(filters->currentIndex().column()),
              TFilterTable::fldDESCR);
    EXPECT_EQ(filters->CompleteRowCount(), 0);
    EXPECT_GT(heardFilters.evaluate, 0);
    EXPECT_TRUE(heardFilters.counts.empty());
    EXPECT_EQ(heardFilters.changed, 0);

    // Leaving and coming back adds no second row; a grid with rows gets none.
    before->setFocus();
    Enter(filters);
    EXPECT_EQ(filters->Rows().RowCount(), 1);
    params->Fill({{"Size", "Length"}});
    Enter(params);
    EXPECT_EQ(params->Rows().RowCount(), 1);
    EXPECT_EQ(params->Rows().State(), TRowSetState::Browse);
    // The focus is on a cell that is shown (the mark column is hidden here),
    // so typing edits the name.
    ASSERT_TRUE(params->currentIndex().isValid());
    EXPECT_FALSE(params->isColumnHidden(params->currentIndex().column()));
    QTest::keyClick(params, Qt::Key_W);
    params->CommitEdit();
    EXPECT_EQ(params->Rows().AsString("PARAM"), "w");
}

TEST_F(DefinitionGrid, DownArrowStoresTheRowThenAppendsOnTheLastRow) {
    struct TCase {
        const char* what;
        QString name;
        std::optional<QString> type;
        bool fromEditor;  // the key pressed in the open name cell
        std::vector<std::string> shown;
        TRowSetState state;
        std::vector<std::string> messages;
    } cases[] = {
        {"complete",
         "Height",
         "Length",
         false,
         {"Size/Length", "Height/Length", "/"},
         TRowSetState::Insert,
         {}},
        {"from the cell",
         "Height",
         "Length",
         true,
         {"Size/Length", "Height/Length", "/"},
         TRowSetState::Insert,
         {}},
        {"no type",
         "Height",
         std::nullopt,
         false,
         {"Size/Length", "Height/"},
         TRowSetState::Insert,
         {}},
        {"duplicate",
         "SIZE",
         "Text",
         true,
         {"Size/Length", "SIZE/Text"},
         TRowSetState::Insert,
         {"Duplicate name."}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        params->Fill({{"Size", "Length"}});
        Enter(params);
        Key(Qt::Key_Down);  // on the last row: appends
        ASSERT_EQ(params->Rows().State(), TRowSetState::Insert);
        const std::size_t shownBefore = messages.Shown().size();
        for (std::size_t i = 0; i < c.messages.size(); ++i)
            messages.Answer(TMsgAnswer::OK);
        if (c.type)
            PickType(*c.type);
        QLineEdit* edit = TypeInto(params, TParamTable::fldPARAM, c.name);
        if (c.fromEditor) {
            QTest::keyClick(edit, Qt::Key_Down);
        } else {
            params->CommitEdit();
            Key(Qt::Key_Down);
        }
        EXPECT_EQ(ShownParams(), c.shown);
        EXPECT_EQ(params->Rows().State(), c.state);
        std::vector<std::string> shown;
        for (std::size_t i = shownBefore; i < messages.Shown().size(); ++i) {
            EXPECT_EQ(messages.Shown()[i].caption, "Error");
            EXPECT_EQ(messages.Shown()[i].icon, TMsgIcon::Error);
            EXPECT_EQ(messages.Shown()[i].buttons, TMsgButtons::OK);
            shown.push_back(messages.Shown()[i].text);
        }
        EXPECT_EQ(shown, c.messages);
        before->setFocus();
        params->Clear();
    }
}

TEST_F(DefinitionGrid, DownArrowFollowsTheOrderShown) {
    // Entered Text then Images; shown Images, Text.
    filters->Fill({{"Text", "*.txt"}, {"Images", "*.png"}});
    EXPECT_EQ(ShownFilters(), (std::vector<std::string>{"Images/*.png", "Text/*.txt"}));
    Enter(filters);
    // The last row entered is the first shown: the arrow moves down.
    filters->SelectKey(filters->Rows().KeyAt(1));
    Key(Qt::Key_Down);
    EXPECT_EQ(filters->Rows().CurrentIndex(), 0);
    EXPECT_EQ(filters->Rows().RowCount(), 2);
    // On the last row shown it appends.
    Key(Qt::Key_Down);
    EXPECT_EQ(filters->Rows().RowCount(), 3);
    EXPECT_EQ(filters->Rows().State(), TRowSetState::Insert);
    // An incomplete new row: nothing happens.
    TypeInto(filters, TFilterTable::fldDESCR, "Audio");
    filters->CommitEdit();
    Key(Qt::Key_Down);
    EXPECT_EQ(filters->Rows().RowCount(), 3);
    EXPECT_EQ(filters->Rows().State(), TRowSetState::Insert);
    // Complete: stored, sorted into place, then (no longer last) the arrow moves.
    TypeInto(filters, TFilterTable::fldFILTER, "*.wav");
    filters->CommitEdit();
    Key(Qt::Key_Down);
    EXPECT_EQ(ShownFilters(),
              (std::vector<std::string>{"Audio/*.wav", "Images/*.png", "Text/*.txt"}));
    EXPECT_EQ(filters->Rows().State(), TRowSetState::Browse);
    EXPECT_EQ(filters->Rows().AsString("DESCR"), "Images");
    // The hand-over keeps the order of entry.
    EXPECT_EQ(filters->Pairs(),
              (TDefinitionPairs{{"Text", "*.txt"}, {"Images", "*.png"}, {"Audio", "*.wav"}}));
}

TEST_F(DefinitionGrid, DeleteAndCtrlDelete) {
    enum class TStart { NewRowOnly, StoredRows, StoredAndNewRow, EditedRow };
    struct TCase {
        TStart start;
        bool ctrl;
        std::vector<std::string> shown;
        bool changed;  // the definition changed (a stored row went)
    } cases[] = {
        {TStart::NewRowOnly, false, {"/"}, false},
        {TStart::NewRowOnly, true, {}, false},
        {TStart::StoredRows, false, {"Images/*.png"}, true},
        {TStart::StoredRows, true, {"Images/*.png"}, true},
        {TStart::StoredAndNewRow, false, {"Images/*.png", "Text/*.txt"}, false},
        {TStart::EditedRow, false, {"Images/*.png"}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.start) * 2 + c.ctrl);
        before->setFocus();
        filters->Clear();
        if (c.start != TStart::NewRowOnly)
            filters->Fill({{"Text", "*.txt"}, {"Images", "*.png"}});
        Enter(filters);
        if (c.start == TStart::StoredAndNewRow)
            Key(Qt::Key_Down);  // on Text, the last row shown
        if (c.start == TStart::StoredRows || c.start == TStart::EditedRow)
            filters->SelectKey(filters->Rows().KeyAt(0));
        if (c.start == TStart::EditedRow) {
            TypeInto(filters, TFilterTable::fldFILTER, "*.text");
            filters->CommitEdit();  // the row is being edited, the cell closed
        }
        Forget();
        Key(Qt::Key_Delete, c.ctrl ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(ShownFilters(), c.shown);
        EXPECT_EQ(heardFilters.changed > 0, c.changed);
        EXPECT_EQ(filters->Rows().State(), c.start == TStart::NewRowOnly && !c.ctrl
                                               ? TRowSetState::Insert
                                               : TRowSetState::Browse);
    }
}

TEST_F(DefinitionGrid, AFilterCellCannotBeEmptied) {
    filters->Fill({{"Images", "*.png"}});
    Enter(filters);
    QLineEdit* edit = TypeInto(filters, TFilterTable::fldFILTER, "x");
    edit->clear();
    filters->CommitEdit();
    EXPECT_EQ(ShownFilters(), std::vector<std::string>{"Images/*.png"});
    EXPECT_EQ(filters->Rows().State(), TRowSetState::Browse);
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(DefinitionGrid, TypeCellOffersOnlyTheNamesOfTheList) {
    params->SetTypeNames({"Length", "Text"});  // as the editor of "Color" gives them
    Enter(params);
    GoTo(params, TParamTable::fldTYPE);
    QTest::keyClick(params, Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(params->indexWidget(params->currentIndex()));
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    EXPECT_EQ(items, (QStringList{"Length", "Text"}));
    // A typed letter picks the first name that begins with it.
    QTest::keyClick(combo, Qt::Key_T);
    params->CommitEdit();
    EXPECT_EQ(params->Rows().AsString("TYPE"), "Text");
}

TEST_F(DefinitionGrid, UsesShowTheirCaptionAndTheMarkColumn) {
    const int mark = params->Model().ColumnOfField(TParamTable::fldDEFEDITOR);
    const int name = params->Model().ColumnOfField(TParamTable::fldPARAM);
    const int type = params->Model().ColumnOfField(TParamTable::fldTYPE);
    struct TCase {
        TParamGridUse use;
        QString caption;
        bool markShown;
    } cases[] = {
        {TParamGridUse::FunctionParameters, "Parameter", false},
        {TParamGridUse::UnionMembers, "Member", true},
        {TParamGridUse::OtherMembers, "Member", false},
    };
    params->Fill({{"Size", "Length"}});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        params->SetUse(c.use);
        EXPECT_EQ(params->model()->headerData(name, Qt::Horizontal).toString(), c.caption);
        EXPECT_EQ(params->model()->headerData(type, Qt::Horizontal).toString(), "Type");
        EXPECT_EQ(params->model()->headerData(mark, Qt::Horizontal).toString(), "");
        EXPECT_EQ(params->isColumnHidden(mark), !c.markShown);
        // The rows stay whatever the page.
        EXPECT_EQ(ShownParams(), std::vector<std::string>{"Size/Length"});
    }
    // The mark column is narrow and keeps its width; the others share the rest.
    params->SetUse(TParamGridUse::UnionMembers);
    params->resize(400, 200);
    params->FitColumns();
    EXPECT_LT(params->header()->sectionSize(mark), 40);
    EXPECT_GT(params->header()->sectionSize(name), 100);
    EXPECT_EQ(params->Model().index(0, mark).data(Qt::DisplayRole).toString(), "");
    EXPECT_TRUE(params->Model().index(0, mark).flags() & Qt::ItemIsUserCheckable);
}

TEST_F(DefinitionGrid, CheckingAMarkClearsTheOthers) {
    params->SetUse(TParamGridUse::UnionMembers);
    params->Fill({{"a", "Color"}, {"b", "Length"}, {"c", "Text"}}, "Color");
    Enter(params);
    const int mark = params->Model().ColumnOfField(TParamTable::fldDEFEDITOR);
    auto click = [&](int row) {
        const QRect cell = params->visualRect(params->Model().index(row, mark));
        QTest::mouseClick(params->viewport(), Qt::LeftButton, {}, cell.center());
    };
    Forget();
    click(1);
    EXPECT_EQ(ShownParams(), (std::vector<std::string>{"a/Color", "b/Length*", "c/Text"}));
    EXPECT_EQ(params->Rows().CurrentIndex(), 1);
    EXPECT_EQ(params->Rows().State(), TRowSetState::Edit);
    EXPECT_GT(heardParams.changed, 0);
    EXPECT_EQ(params->DefaultEditorType(), "Length");
    // The space bar unchecks the current row's mark, and only that.
    Key(Qt::Key_Space);
    EXPECT_EQ(ShownParams(), (std::vector<std::string>{"a/Color", "b/Length", "c/Text"}));
    click(2);
    click(0);
    EXPECT_EQ(ShownParams(), (std::vector<std::string>{"a/Color*", "b/Length", "c/Text"}));
    EXPECT_EQ(params->DefaultEditorType(), "Color");
}

TEST_F(DefinitionGrid, NotificationsToThePage) {
    params->SetUse(TParamGridUse::FunctionParameters);
    Enter(params);
    Forget();
    // A picked type is a change of a cell: the page re-evaluates.
    PickType("Length");
    EXPECT_GT(heardParams.evaluate, 0);
    EXPECT_GT(heardParams.changed, 0);
    EXPECT_TRUE(heardParams.counts.empty());
    // The name makes the row complete before it is stored.
    Forget();
    TypeInto(params, TParamTable::fldPARAM, "Size");
    params->CommitEdit();
    EXPECT_EQ(heardParams.counts, std::vector<int>{1});
    EXPECT_EQ(params->CompleteRowCount(), 1);
    // Storing it is a change; moving between cells only asks again.
    Forget();
    ASSERT_TRUE(params->StorePending());
    EXPECT_GT(heardParams.changed, 0);
    Forget();
    GoTo(params, TParamTable::fldTYPE);
    EXPECT_GT(heardParams.evaluate, 0);
    EXPECT_EQ(heardParams.changed, 0);
    // A reload is no change of the user's, but the count follows it.
    Forget();
    params->Fill({{"a", "Color"}, {"b", "Length"}});
    EXPECT_EQ(heardParams.changed, 0);
    EXPECT_EQ(heardParams.counts, std::vector<int>{2});
    params->Clear();
    EXPECT_EQ(heardParams.counts, (std::vector<int>{2, 0}));
    EXPECT_TRUE(heardFilters.counts.empty());
}

TEST_F(DefinitionGrid, StorePendingTakesTheOpenCellAndReportsARefusal) {
    params->Fill({{"Size", "Length"}});
    Enter(params);
    Key(Qt::Key_Down);
    PickType("Text");
    TypeInto(params, TParamTable::fldPARAM, "size");  // still open
    messages.Answer(TMsgAnswer::OK);
    EXPECT_FALSE(params->StorePending());
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, "Duplicate name.");
    EXPECT_EQ(params->Rows().State(), TRowSetState::Insert);
    EXPECT_EQ(params->CompletePairs(), (TDefinitionPairs{{"Size", "Length"}, {"size", "Text"}}));
    TypeInto(params, TParamTable::fldPARAM, "Width");
    EXPECT_TRUE(params->StorePending());
    EXPECT_EQ(ShownParams(), (std::vector<std::string>{"Size/Length", "Width/Text"}));
}

}  // namespace
