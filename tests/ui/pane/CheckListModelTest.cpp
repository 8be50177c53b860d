#include "ui/pane/CheckListModel.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>

namespace {

TCheckItems Entries(int count) {
    TCheckItems items;
    for (int i = 0; i < count; ++i)
        items.push_back({"tag" + std::to_string(i), i % 3 == 0, i % 5 != 4});
    return items;
}

}  // namespace

// Entries run along the rows of the columns; the cells after the last
// entry are empty and do nothing.
TEST(CheckListModel, EntriesLaidOutAlongTheRows) {
    struct TCase {
        int columns, count, rows;
    } cases[] = {{1, 3, 3}, {2, 0, 0}, {2, 4, 2}, {2, 5, 3}, {3, 7, 3}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.count));
        TCheckListModel model(c.columns);
        model.SetItems(Entries(c.count));
        EXPECT_EQ(model.rowCount(), c.rows);
        EXPECT_EQ(model.columnCount(), c.columns);
        for (int i = 0; i < c.count; ++i) {
            const QModelIndex cell = model.IndexOf(i);
            EXPECT_EQ(cell.row(), i / c.columns);
            EXPECT_EQ(cell.column(), i % c.columns);
            EXPECT_EQ(model.ItemAt(cell), i);
            EXPECT_EQ(cell.data().toString().toStdString(), "tag" + std::to_string(i));
        }
        if (c.count % c.columns != 0) {
            const QModelIndex empty = model.index(c.rows - 1, c.columns - 1);
            EXPECT_EQ(model.ItemAt(empty), -1);
            EXPECT_FALSE(empty.data().isValid());
            EXPECT_EQ(model.flags(empty), Qt::NoItemFlags);
            EXPECT_FALSE(model.setData(empty, Qt::Checked, Qt::CheckStateRole));
        }
    }
}

// The user checks an enabled entry (and is told of it); a disabled entry
// stays as it is; the program's own changes are not the user's.
TEST(CheckListModel, DisabledEntriesCannotBeChecked) {
    TCheckListModel model(2);
    model.SetItems(Entries(10));
    QSignalSpy toggled(&model, &TCheckListModel::ItemToggled);
    struct TCase {
        int item;
        bool accepted, checkedAfter;
    } cases[] = {{1, true, true}, {4, false, false}, {3, true, false}, {9, false, true}};
    for (const TCase& c : cases) {
        const bool was = model.Items()[c.item].Checked;
        const QVariant state = was ? Qt::Unchecked : Qt::Checked;
        EXPECT_EQ(model.setData(model.IndexOf(c.item), state, Qt::CheckStateRole), c.accepted)
            << c.item;
        EXPECT_EQ(model.Items()[c.item].Checked, c.checkedAfter) << c.item;
        EXPECT_EQ(bool(model.flags(model.IndexOf(c.item)) & Qt::ItemIsUserCheckable), c.accepted);
    }
    EXPECT_EQ(toggled.count(), 2);
    model.SetChecked(5, true);
    EXPECT_TRUE(model.Items()[5].Checked);
    EXPECT_EQ(toggled.count(), 2);
}

// A refill keeps the list where it was scrolled to when asked, and starts
// at the top otherwise.
TEST(CheckListModel, RefillKeepsTheScrollPositionWhenAsked) {
    TCheckList list(2);
    list.resize(300, 200);
    list.show();
    list.Fill(Entries(5000));
    QApplication::processEvents();
    list.verticalScrollBar()->setValue(1000);
    const int scrolled = list.verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    list.Fill(Entries(5000), true);
    EXPECT_EQ(list.verticalScrollBar()->value(), scrolled);
    list.Fill(Entries(5000));
    QApplication::processEvents();
    EXPECT_EQ(list.verticalScrollBar()->value(), 0);
}
