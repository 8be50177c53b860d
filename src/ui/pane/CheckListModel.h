#pragma once
#include "rows/CheckItems.h"

#include <QAbstractTableModel>
#include <QTableView>

// A check list as a model over its entries, for lists of tens of thousands
// of entries (every tag of a reference): the entries are one vector, never
// one item object each, and a refill is one reset. The entries are laid out
// in `columns` columns, read along the rows (entry 0 and 1 side by side in a
// two-column list), so that the list scrolls only up and down.
// A disabled entry is shown greyed and cannot be checked by the user.
class TCheckListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TCheckListModel(int columns = 1, QObject* parent = nullptr);

    int Columns() const { return columns_; }
    const TCheckItems& Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }
    // Replaces every entry at once.
    void SetItems(TCheckItems items);
    // Checks or unchecks one entry as the program does (no ItemToggled).
    void SetChecked(int item, bool checked);
    // The entry at a cell, or -1 for the empty cells after the last entry.
    int ItemAt(const QModelIndex& index) const;
    QModelIndex IndexOf(int item) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The user checked or unchecked an entry.
    void ItemToggled(int item, bool checked);

private:
    int columns_;
    TCheckItems items_;
};

// The view of a check list: no headers, no grid, equal columns that share
// the width, rows of one height.
class TCheckList : public QTableView {
    Q_OBJECT
public:
    explicit TCheckList(int columns = 1, QWidget* parent = nullptr);

    TCheckListModel& Model() const { return *model_; }
    const TCheckItems& Items() const { return model_->Items(); }
    // Refills the list; with keepScroll, the rows stay where they were
    // scrolled to (as far as the new entries reach).
    void Fill(TCheckItems items, bool keepScroll = false);

signals:
    void ItemToggled(int item, bool checked);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitColumns();
    TCheckListModel* model_;
};
