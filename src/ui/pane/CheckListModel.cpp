/*
 * Lays a flat vector of check entries out in a grid of cells and shows it in a plain table view.
 * ItemAt and IndexOf turn cells into entry numbers and back, and reading, editing and flags all go
 * through ItemAt. A tick by the user arrives in setData and is announced by ItemToggled, which the
 * view passes on as its own signal; SetItems and SetChecked change entries without it, so a
 * listener hears of user edits only.
 */
#include "ui/pane/CheckListModel.h"

#include "platform/qt/QtText.h"

#include <QHeaderView>
#include <QScrollBar>
#include <utility>

// At least one column, because the cell arithmetic divides by columns_.
TCheckListModel::TCheckListModel(int columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(columns < 1 ? 1 : columns) {}

void TCheckListModel::SetItems(TCheckItems items) {
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

void TCheckListModel::SetChecked(int item, bool checked) {
    if (item < 0 || item >= Count() || items_[item].Checked == checked)
        return;
    items_[item].Checked = checked;
    const QModelIndex cell = IndexOf(item);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
}

int TCheckListModel::ItemAt(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this)
        return -1;
    // With five entries in two columns, cell (2, 0) is entry 4, while cell (2, 1) would be entry 5
    // and gives -1.
    const int item = index.row() * columns_ + index.column();
    return item < Count() ? item : -1;
}

QModelIndex TCheckListModel::IndexOf(int item) const {
    if (item < 0 || item >= Count())
        return {};
    // The reverse of ItemAt: in two columns, entry 3 is at row 1, column 1.
    return index(item / columns_, item % columns_);
}

int TCheckListModel::rowCount(const QModelIndex& parent) const {
    // Rounds up, so a last row that is partly filled counts: five entries in two columns make (5 +
    // 1) / 2 = 3 rows, and no entries make none.
    return parent.isValid() ? 0 : (Count() + columns_ - 1) / columns_;
}

int TCheckListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant TCheckListModel::data(const QModelIndex& index, int role) const {
    const int item = ItemAt(index);
    if (item < 0)
        return {};
    const TCheckItem& entry = items_[item];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return ToQString(entry.Name);
    case Qt::CheckStateRole:
        return entry.Checked ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool TCheckListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int item = ItemAt(index);
    // Enabled binds the user only; SetChecked does not look at it.
    if (item < 0 || role != Qt::CheckStateRole || !items_[item].Enabled)
        return false;
    const bool checked = value.toInt() == Qt::Checked;
    // The wanted state is already there: a success, but no ItemToggled, so it does not count as a
    // change.
    if (items_[item].Checked == checked)
        return true;
    items_[item].Checked = checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    // Sent after the entry is stored, so a slot that reads Items sees the new state.
    emit ItemToggled(item, checked);
    return true;
}

Qt::ItemFlags TCheckListModel::flags(const QModelIndex& index) const {
    const int item = ItemAt(index);
    if (item < 0)
        return Qt::NoItemFlags;
    // A disabled entry can still be selected, so that the keyboard passes it.
    return items_[item].Enabled ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
                                : Qt::ItemIsSelectable;
}

TCheckList::TCheckList(int columns, QWidget* parent)
    : QTableView(parent), model_(new TCheckListModel(columns, this)) {
    setModel(model_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setShowGrid(false);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Check boxes still work, since the delegate handles their clicks and the space key without
    // opening an editor.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One height for every row: the view then never measures the entries,
    // whatever their number.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(model_, &TCheckListModel::ItemToggled, this, &TCheckList::ItemToggled);
    FitColumns();
}

void TCheckList::Fill(TCheckItems items, bool keepScroll) {
    // Read before SetItems, whose reset may move the scroll bar.
    const int scrolled = verticalScrollBar()->value();
    model_->SetItems(std::move(items));
    if (!keepScroll) {
        scrollToTop();
        return;
    }
    // The scroll range follows the new rows only once the view has laid
    // them out, which it would otherwise do later.
    updateGeometries();
    verticalScrollBar()->setValue(scrolled);
}

void TCheckList::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    FitColumns();
}

// The division rounds down, so the columns together are never wider than the viewport: 301 pixels
// give two columns of 150 and leave one pixel free. Wider ones would be cut off, as there is no
// horizontal scroll bar.
void TCheckList::FitColumns() {
    const int columns = model_->Columns();
    const int width = viewport()->width();
    for (int c = 0; c < columns; ++c)
        setColumnWidth(c, width / columns);
}
