#include "ui/grid/GroupedView.h"

#include "platform/qt/QtText.h"
#include "ui/grid/GridDelegates.h"
#include "ui/grid/GroupedModel.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

// Asks the view before the current index moves, so that the row set can
// store (or refuse to store) the row being left before anything changes on
// the screen.
class TGroupedSelection : public QItemSelectionModel {
public:
    TGroupedSelection(QAbstractItemModel* model, TGroupedView* view)
        : QItemSelectionModel(model, view), view_(view) {}

    void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override {
        QPersistentModelIndex target(index);
        if (index != currentIndex() && !view_->AllowMove(target))
            return;
        QItemSelectionModel::setCurrentIndex(target, command);
        // The row set may have moved the view meanwhile (a row dropped on
        // leaving); once it is done the handlers may hear of the new row.
        if (view_->grouped_ != nullptr && !view_->grouped_->Notifying())
            view_->Announce();
    }

    using QItemSelectionModel::select;
    // A click on a row that the row set refused to move to selects nothing:
    // the selection always holds the current row.
    void select(const QItemSelection& selection, SelectionFlags command) override {
        if (!view_->following_ && (command & (Select | Toggle)) && !selection.isEmpty() &&
            currentIndex().isValid() && !selection.contains(currentIndex()))
            return;
        QItemSelectionModel::select(selection, command);
    }

private:
    TGroupedView* view_;
};

TGroupedView::TGroupedView(QWidget* parent) : QTreeView(parent) {
    setUniformRowHeights(true);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setTextElideMode(Qt::ElideRight);
    setIndentation(16);
    setItemDelegate(new TGridDelegate(this));
    header()->setStretchLastSection(true);
    header()->setSectionsMovable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->viewport()->installEventFilter(this);
    // A moved column keeps its share; the header gives the column that is no
    // longer last its size from before it stretched, and only later stretches
    // the new last one, so the shares are put back once it is done.
    connect(header(), &QHeaderView::sectionMoved, this, [this] {
        QMetaObject::invokeMethod(this, &TGroupedView::FitColumns, Qt::QueuedConnection);
    });
    connect(this, &QTreeView::collapsed, this, &TGroupedView::LeaveCollapsedGroup);
}

void TGroupedView::setModel(QAbstractItemModel* model) {
    if (grouped_ != nullptr)
        disconnect(grouped_.data(), nullptr, this, nullptr);
    grouped_ = qobject_cast<TGroupedModel*>(model);
    QTreeView::setModel(grouped_.data());
    if (grouped_ == nullptr)
        return;
    QItemSelectionModel* created = selectionModel();
    setSelectionModel(new TGroupedSelection(grouped_.data(), this));
    delete created;
    // The row set stores the row being left itself (AllowMove); a store on
    // every change of the current row would also come while it is notifying.
    disconnect(selectionModel(), SIGNAL(currentRowChanged(QModelIndex, QModelIndex)),
               grouped_.data(), SLOT(submit()));
    connect(grouped_.data(), &QAbstractItemModel::modelReset, this, [this] {
        expandAll();
        FollowRowSet();
    });
    connect(grouped_.data(), &QAbstractItemModel::rowsInserted, this, &TGroupedView::ExpandGroups);
    connect(grouped_.data(), &TGroupedModel::RowSetCurrentChanged, this,
            &TGroupedView::FollowRowSet);
    expandAll();
    FollowRowSet();
    weights_.clear();
    FitColumns();
}

TGroupedModel* TGroupedView::GroupedModel() const {
    return grouped_.data();
}

// ---- Current row ------------------------------------------------------------

bool TGroupedView::AllowMove(QPersistentModelIndex& target) {
    // While the model passes on a change of the row set (the current row
    // removed), the view picks another row itself; the row set cannot move
    // then, and the view follows the row set once it is done.
    if (following_ || moving_ || grouped_ == nullptr || !target.isValid() || grouped_->Notifying())
        return true;
    // The open cell is stored before another cell becomes current, even one
    // of the same row, so that a text it refuses keeps its cell.
    if (!CommitEdit())
        return false;
    TRowSet& rows = grouped_->RowSet();
    const int row = grouped_->FirstRowOf(target);
    if (row < 0 || rows.KeyAt(row) == rows.CurrentKey())
        return true;
    bool moved = false;
    if (target.isValid()) {
        moving_ = true;
        moved = grouped_->MoveTo(target);
        moving_ = false;
    }
    if (moved && target.isValid())
        return true;
    // Refused, or the target went away while the row set left its row.
    FollowRowSet();
    return false;
}

void TGroupedView::FollowRowSet() {
    if (moving_ || grouped_ == nullptr || holds_ > 0)
        return;
    const TRowSet& rows = grouped_->RowSet();
    const TRowKey key = rows.CurrentKey();
    const QModelIndex current = currentIndex();
    const int shown = grouped_->FirstRowOf(current);
    if (current.isValid() && shown >= 0 && rows.KeyAt(shown) == key)
        return;
    // Possibly inside a row-set notification: the editor's text cannot be
    // stored now, and a changed current row makes it meaningless.
    if (state() == EditingState)
        if (QWidget* editor = indexWidget(current))
            QTreeView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    int column = current.isValid() ? current.column() : 0;
    // The first column shown when that one is hidden.
    for (int visual = 0; isColumnHidden(column) && visual < header()->count(); ++visual)
        column = header()->logicalIndex(visual);
    const QModelIndex target = key != 0 ? grouped_->IndexOfKey(key, column) : QModelIndex();
    following_ = true;
    if (target.isValid()) {
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
        scrollTo(target);
    } else {
        selectionModel()->clear();
    }
    following_ = false;
}

bool TGroupedView::SelectKey(TRowKey key) {
    if (grouped_ == nullptr)
        return false;
    const QModelIndex cur = currentIndex();
    const QModelIndex target =
        grouped_->IndexOfKey(key, cur.isValid() && !grouped_->IsGroup(cur) ? cur.column() : 0);
    if (!target.isValid())
        return false;
    setCurrentIndex(target);
    scrollTo(currentIndex());
    return grouped_->RowSet().CurrentKey() == key && grouped_->KeyOf(currentIndex()) == key;
}

bool TGroupedView::CommitEdit() {
    if (state() != EditingState)
        return true;
    QWidget* editor = indexWidget(currentIndex());
    if (editor == nullptr)
        return true;
    commitData(editor);
    if (editor == refused_) {
        HoldRefused(editor);
        return false;
    }
    QTreeView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

// The current row hidden under a group the user closed: the group's row
// becomes current, as if the user had moved there, so that the commands and
// the arrow keys go on from a row that is seen.
void TGroupedView::LeaveCollapsedGroup(const QModelIndex& group) {
    const QModelIndex current = currentIndex();
    if (grouped_ == nullptr || !current.isValid())
        return;
    const QModelIndex groupRow = group.siblingAtColumn(0);
    QModelIndex above = current.siblingAtColumn(0).parent();
    while (above.isValid() && above != groupRow)
        above = above.parent();
    if (!above.isValid())
        return;
    setCurrentIndex(groupRow.siblingAtColumn(current.column()));
    // The row set kept its row (an edit it could not store): open the group
    // again rather than hide the row that stays current.
    if (currentIndex().siblingAtColumn(0) != groupRow)
        expand(groupRow);
}

void TGroupedView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    if (grouped_ != nullptr && grouped_->Notifying())
        AnnounceLater();
    else
        Announce();
}

void TGroupedView::AnnounceLater() {
    if (announcePending_)
        return;
    announcePending_ = true;
    QMetaObject::invokeMethod(this, &TGroupedView::Announce, Qt::QueuedConnection);
}

void TGroupedView::Announce() {
    announcePending_ = false;
    const QModelIndex current = currentIndex();
    const QModelIndex node = current.isValid() ? current.siblingAtColumn(0) : QModelIndex();
    if (node == QModelIndex(announced_) && announcedValid_ == node.isValid())
        return;
    announced_ = node;
    announcedValid_ = node.isValid();
    emit NodeChanged(current);
}

// ---- Editing ----------------------------------------------------------------

// A row made current by a command (a find, a step of the history, a row
// another window goes to) is the only one selected, whatever keys are held:
// Shift+F3 must not select every row it passes.
QItemSelectionModel::SelectionFlags TGroupedView::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
    if (event == nullptr && selectionMode() != NoSelection)
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    return QTreeView::selectionCommand(index, event);
}

void TGroupedView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex current = currentIndex();
    const QModelIndex at = indexAt(event->position().toPoint());
    pressedOnCurrent_ = current.isValid() && at.isValid() &&
                        at.siblingAtColumn(0) == current.siblingAtColumn(0) && SelectedCount() <= 1;
    QTreeView::mousePressEvent(event);
}

bool TGroupedView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Only the row set's current row is edited; a double click on a row the
    // row set refused to move to must not open an editor there.
    if (grouped_ != nullptr && index.isValid() &&
        grouped_->KeyOf(index) != grouped_->RowSet().CurrentKey())
        return false;
    // A click edits the row that was current and alone selected before it;
    // a click on another row of many selected makes that row the only one.
    if (trigger == SelectedClicked && !pressedOnCurrent_)
        return false;
    return QTreeView::edit(index, trigger, event);
}

namespace {

// What the editor would store: its user property (a line edit's text, a
// combo box's current text).
QVariant EditorValue(const QWidget* editor) {
    const QMetaProperty property = editor->metaObject()->userProperty();
    return property.isValid() ? property.read(editor) : QVariant();
}

}  // namespace

void TGroupedView::commitData(QWidget* editor) {
    // The message of a refusal takes the focus from the editor, which then
    // asks to be stored and closed again; the store under way decides.
    if (editor == nullptr || committing_ != nullptr)
        return;
    // While the row set tells of a change (a new row taken back moves the
    // current cell off the row going away) nothing can be stored; the text
    // belongs to the row that changes and goes with it.
    if (grouped_ != nullptr && grouped_->Notifying())
        return;
    refused_ = nullptr;
    const QVariant value = EditorValue(editor);
    if (editor == held_ && value == heldValue_) {
        refused_ = editor;
        return;
    }
    const int reported = grouped_ != nullptr ? grouped_->Reported() : 0;
    committing_ = editor;
    QTreeView::commitData(editor);
    committing_ = nullptr;
    if (grouped_ != nullptr && grouped_->Reported() != reported) {
        refused_ = editor;
        // A click elsewhere stores the editor when it takes the focus and
        // again when it moves the row: one message for both. A later try
        // is told again.
        held_ = editor;
        heldValue_ = value;
        QMetaObject::invokeMethod(
            this, [this] { held_ = nullptr; }, Qt::QueuedConnection);
    }
}

bool TGroupedView::DropUnstorableEdit() {
    if (state() != EditingState)
        return false;
    QWidget* editor = indexWidget(currentIndex());
    if (editor == nullptr)
        return false;
    const QVariant value = EditorValue(editor);
    std::string bytes;
    if (value.typeId() != QMetaType::QString || FromQString(value.toString(), bytes))
        return false;
    closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    return true;
}

void TGroupedView::HoldRefused(QWidget* editor) {
    refused_ = nullptr;
    auto select = [editor = QPointer<QWidget>(editor)] {
        if (editor == nullptr || !editor->isVisible())
            return;
        editor->setFocus();
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            line = combo->lineEdit();
        if (line != nullptr)
            line->selectAll();
    };
    select();
    // A refusal on leaving the editor by Tab comes while the focus is on its
    // way out, and the line edit drops its selection once it has left.
    QMetaObject::invokeMethod(this, select, Qt::QueuedConnection);
}

void TGroupedView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (editor == committing_)
        return;
    if (editor == refused_ && hint != QAbstractItemDelegate::RevertModelCache) {
        HoldRefused(editor);
        return;
    }
    refused_ = nullptr;
    // Esc in a cell drops the cell's text only; a second Esc cancels the row.
    QTreeView::closeEditor(editor, hint == QAbstractItemDelegate::RevertModelCache
                                       ? QAbstractItemDelegate::NoHint
                                       : hint);
}

// Qt lets go of the editors of a reset or of removed rows without taking the
// event filter of a column's own delegate off them: hidden, such an editor
// loses the focus, and the delegate asks the view to store and close an
// editor it no longer knows (with a warning each). Nothing was stored; the
// editor is only kept quiet.
void TGroupedView::Silence(QWidget* editor) const {
    if (editor == nullptr)
        return;
    editor->removeEventFilter(itemDelegate());
    for (int column = 0; column < header()->count(); ++column)
        if (QAbstractItemDelegate* delegate = itemDelegateForColumn(column))
            editor->removeEventFilter(delegate);
}

void TGroupedView::reset() {
    // Every editor goes, and the current cell is already gone.
    for (QWidget* child : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        Silence(child);
    QTreeView::reset();
}

void TGroupedView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    // An editor is open on the current cell, which may lie under a removed row.
    for (QModelIndex row = currentIndex(); row.isValid(); row = row.parent())
        if (row.parent() == parent && row.row() >= start && row.row() <= end) {
            Silence(indexWidget(currentIndex()));
            break;
        }
    QTreeView::rowsAboutToBeRemoved(parent, start, end);
}

// A row moved among many siblings changes every row in between (the model
// shifts the rows through its nodes instead of moving one), and a tree view
// pays for each row of a change it hears of. Data rows have one height and
// no children, so only the rows on the screen, and a cell being edited,
// need to hear of it.
void TGroupedView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                               const QList<int>& roles) {
    constexpr int ManyRows = 64;
    const QModelIndex parent = topLeft.parent();
    if (grouped_ == nullptr || bottomRight.row() - topLeft.row() < ManyRows ||
        bottomRight.parent() != parent || grouped_->IsGroup(topLeft) || !uniformRowHeights()) {
        QTreeView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    auto inRange = [&](const QModelIndex& i) {
        return i.isValid() && i.parent() == parent && i.row() >= topLeft.row() &&
               i.row() <= bottomRight.row();
    };
    int first = -1;
    int last = -1;
    const QModelIndex top = indexAt(QPoint(0, 0));
    const int step = top.isValid() ? std::max(1, rowHeight(top)) : 0;
    for (int y = 0; step > 0 && y < viewport()->height(); y += step) {
        const QModelIndex shown = indexAt(QPoint(0, y));
        if (!inRange(shown))
            continue;
        first = first < 0 ? shown.row() : std::min(first, shown.row());
        last = std::max(last, shown.row());
    }
    if (first >= 0)
        QTreeView::dataChanged(grouped_->index(first, topLeft.column(), parent),
                               grouped_->index(last, bottomRight.column(), parent), roles);
    const QModelIndex current = currentIndex();
    if (inRange(current) && indexWidget(current) != nullptr &&
        (current.row() < first || current.row() > last))
        QTreeView::dataChanged(current, current, roles);
}

// ---- Many rows selected ---------------------------------------------------------

// A selected group row stands for the rows shown under it only while none of
// them is selected or all are: a range selected from a row of one tag to a
// row of the next passes over the next tag's row, which then means no more
// than the rows selected under it.
TGroupedView::TSelection TGroupedView::Selection() const {
    TSelection out;
    std::vector<bool> rows(static_cast<std::size_t>(grouped_->RowSet().RowCount()));
    QHash<const void*, std::pair<int, int>> groups;  // rows selected and shown under it
    QHash<const void*, QModelIndex> groupNodes;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r) {
            const QModelIndex node = grouped_->index(r, 0, range.parent());
            const int row = grouped_->RowOf(node);
            if (row >= 0 && row < static_cast<int>(rows.size())) {
                rows[static_cast<std::size_t>(row)] = true;
            } else if (grouped_->IsGroup(node)) {
                groups.insert(node.internalPointer(), {0, 0});
                groupNodes.insert(node.internalPointer(), node);
            }
        }
    const std::vector<int> shown = grouped_->ShownRows();
    if (!groups.isEmpty())
        for (int row : shown)
            for (QModelIndex at = grouped_->IndexOfRow(row).parent(); at.isValid();
                 at = at.parent())
                if (auto found = groups.find(at.internalPointer()); found != groups.end()) {
                    found->first += rows[static_cast<std::size_t>(row)] ? 1 : 0;
                    ++found->second;
                }
    auto whole = [&](const void* group) {
        const auto [selected, all] = groups.value(group);
        return selected == 0 || selected == all;
    };
    for (auto it = groupNodes.cbegin(); it != groupNodes.cend(); ++it)
        if (whole(it.key()))
            out.Groups.push_back(it.value());
    for (int row : shown) {
        bool selected = rows[static_cast<std::size_t>(row)];
        bool under = false;
        for (QModelIndex at = grouped_->IndexOfRow(row).parent(); !under && at.isValid();
             at = at.parent())
            under = groups.contains(at.internalPointer()) && whole(at.internalPointer());
        if (selected)
            out.Rows.push_back(row);
        if (selected || under)
            out.AllRows.push_back(row);
    }
    return out;
}

std::vector<int> TGroupedView::SelectedRows(bool underGroups) const {
    if (grouped_ == nullptr)
        return {};
    TSelection selection = Selection();
    return underGroups ? std::move(selection.AllRows) : std::move(selection.Rows);
}

std::vector<QModelIndex> TGroupedView::SelectedGroups(int level) const {
    std::vector<QModelIndex> out;
    if (grouped_ == nullptr)
        return out;
    for (const QModelIndex& node : Selection().Groups)
        if (grouped_->Level(node) == level)
            out.push_back(node);
    return out;
}

int TGroupedView::SelectedCount() const {
    int count = 0;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        count += range.height();
    return count;
}

void TGroupedView::Hold(bool hold) {
    holds_ += hold ? 1 : -1;
    if (holds_ == 0)
        FollowRowSet();
}

// ---- Keyboard ---------------------------------------------------------------

QModelIndex TGroupedView::Neighbour(const QModelIndex& index, int step) const {
    const QHeaderView* h = header();
    for (int visual = h->visualIndex(index.column()) + step; visual >= 0 && visual < h->count();
         visual += step) {
        const int logical = h->logicalIndex(visual);
        if (!h->isSectionHidden(logical))
            return index.siblingAtColumn(logical);
    }
    return {};
}

QModelIndex TGroupedView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    if (grouped_ == nullptr || !current.isValid())
        return QTreeView::moveCursor(action, modifiers);
    const bool group = grouped_->IsGroup(current);
    switch (action) {
    case MoveLeft:
    case MoveRight: {
        const bool back = (action == MoveLeft) != (layoutDirection() == Qt::RightToLeft);
        if (group) {
            if (back && isExpanded(current))
                collapse(current);
            else if (!back && !isExpanded(current))
                expand(current);
            else if (back && current.parent().isValid())
                return current.parent().siblingAtColumn(current.column());
            return current;
        }
        const QModelIndex next = Neighbour(current, back ? -1 : 1);
        return next.isValid() ? next : current;
    }
    case MoveNext:
    case MovePrevious: {
        const bool back = action == MovePrevious;
        if (!group) {
            const QModelIndex next = Neighbour(current, back ? -1 : 1);
            if (next.isValid())
                return next;
        }
        const QModelIndex row = QTreeView::moveCursor(back ? MoveUp : MoveDown, modifiers);
        if (!row.isValid() || row.siblingAtColumn(0) == current.siblingAtColumn(0))
            return current;
        const QHeaderView* h = header();
        for (int i = 0; i < h->count(); ++i) {
            const int visual = back ? h->count() - 1 - i : i;
            const int logical = h->logicalIndex(visual);
            if (!h->isSectionHidden(logical))
                return row.siblingAtColumn(logical);
        }
        return row;
    }
    default:
        return QTreeView::moveCursor(action, modifiers);
    }
}

void TGroupedView::keyPressEvent(QKeyEvent* event) {
    if (grouped_ != nullptr && state() != EditingState &&
        grouped_->RowSet().State() != TRowSetState::Browse) {
        switch (event->key()) {
        case Qt::Key_Escape:
            grouped_->revert();
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            grouped_->submit();
            event->accept();
            return;
        default:
            break;
        }
    }
    QTreeView::keyPressEvent(event);
}

// Like the tree view's own search (keys typed quickly enough add up, the same
// key repeated goes on to the next row), but a group row is found by its own
// value: its caption begins with words such as "Tag: " that nobody types.
void TGroupedView::keyboardSearch(const QString& search) {
    if (grouped_ == nullptr) {
        QTreeView::keyboardSearch(search);
        return;
    }
    const bool goOn = !search.isEmpty() && searchTime_.isValid() &&
                      searchTime_.elapsed() <= QApplication::keyboardInputInterval();
    searchTime_.start();
    searchText_ = goOn ? searchText_ + search : search;
    if (searchText_.isEmpty() || grouped_->rowCount() == 0)
        return;
    const bool sameKey = searchText_.count(searchText_.back()) == searchText_.size();
    const QString wanted = sameKey ? QString(searchText_.front()) : searchText_;

    const QModelIndex current = currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    const QModelIndex origin =
        current.isValid() ? current.siblingAtColumn(0) : grouped_->index(0, 0);
    // The first row shown below, after the last one the first one again.
    int wraps = 0;
    auto next = [&](const QModelIndex& row) {
        const QModelIndex below = indexBelow(row);
        if (below.isValid())
            return below;
        ++wraps;
        return grouped_->index(0, 0);
    };
    // A new search, or a key repeated, starts below the current row.
    const QModelIndex first = current.isValid() && (!goOn || sameKey) ? next(origin) : origin;
    wraps = 0;
    QModelIndex row = first;
    do {
        if (SearchMatches(row, column, wanted)) {
            setCurrentIndex(row.siblingAtColumn(column));
            return;
        }
        row = next(row);
    } while (row != first && wraps < 2);
}

bool TGroupedView::SearchMatches(const QModelIndex& row, int column, const QString& text) const {
    if (!grouped_->IsGroup(row))
        return row.siblingAtColumn(column).data().toString().startsWith(text, Qt::CaseInsensitive);
    // A caption that does not end with the value is a name of its own
    // ("Directives"), and is found by that name too.
    const QString value = row.data(TGroupedModel::GroupValueRole).toString();
    const QString caption = row.data().toString();
    return value.startsWith(text, Qt::CaseInsensitive) ||
           (!caption.endsWith(value) && caption.startsWith(text, Qt::CaseInsensitive));
}

// ---- Layout and drawing -------------------------------------------------------

void TGroupedView::ExpandGroups(const QModelIndex& parent, int first, int last) {
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = grouped_->index(row, 0, parent);
        if (!grouped_->IsGroup(index))
            continue;
        expand(index);
        const int count = grouped_->rowCount(index);
        if (count > 0)
            ExpandGroups(index, 0, count - 1);
    }
}

void TGroupedView::FitColumns() {
    QHeaderView* h = header();
    if (static_cast<int>(weights_.size()) != h->count())
        weights_.assign(h->count(), 1.0);
    // A column of fixed size (a check column) keeps it; the others share the rest.
    auto shares = [h](int logical) {
        return !h->isSectionHidden(logical) && h->sectionResizeMode(logical) != QHeaderView::Fixed;
    };
    int width = viewport()->width();
    double total = 0;
    int lastVisual = -1;
    for (int visual = 0; visual < h->count(); ++visual) {
        const int logical = h->logicalIndex(visual);
        if (shares(logical)) {
            total += weights_[logical];
            lastVisual = visual;
        } else if (!h->isSectionHidden(logical)) {
            width -= h->sectionSize(logical);
        }
    }
    if (total <= 0 || width <= 0)
        return;
    // The last column takes what is left. It stretches, but never below the
    // size it was last given: that is given too, or a column that came last
    // by a move would keep its width from then and stop shrinking.
    int used = 0;
    for (int visual = 0; visual <= lastVisual; ++visual) {
        const int logical = h->logicalIndex(visual);
        if (!shares(logical))
            continue;
        const int share = visual == lastVisual
                              ? width - used
                              : static_cast<int>(width * weights_[logical] / total);
        const int size = std::max(h->minimumSectionSize(), share);
        h->resizeSection(logical, size);
        used += size;
    }
}

void TGroupedView::SetColumnShares(const std::vector<int>& widths) {
    if (static_cast<int>(widths.size()) != header()->count())
        return;
    weights_.assign(widths.begin(), widths.end());
    FitColumns();
}

void TGroupedView::KeepColumnShares() {
    QHeaderView* h = header();
    weights_.assign(h->count(), 1.0);
    for (int logical = 0; logical < h->count(); ++logical)
        if (!h->isSectionHidden(logical) && h->sectionSize(logical) > 0)
            weights_[logical] = h->sectionSize(logical);
}

bool TGroupedView::eventFilter(QObject* watched, QEvent* event) {
    // A column the user has resized keeps its share of the width from then on.
    if (watched == header()->viewport() && event->type() == QEvent::MouseButtonRelease)
        KeepColumnShares();
    return QTreeView::eventFilter(watched, event);
}

void TGroupedView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    FitColumns();
}

// Group rows are drawn across every column: the branch sign, then the
// caption on the group's colours.
void TGroupedView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    if (grouped_ == nullptr || index.model() != grouped_ || !grouped_->IsGroup(index)) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    const QModelIndex caption = index.siblingAtColumn(0);
    const QRect row(0, option.rect.y(), viewport()->width(), option.rect.height());
    const QVariant background = caption.data(Qt::BackgroundRole);
    if (background.isValid())
        painter->fillRect(row, background.value<QBrush>());

    const int indent = indentation() * (grouped_->Level(caption) + (rootIsDecorated() ? 1 : 0));
    const int treeX = columnViewportPosition(0);
    if (indent > 0) {
        // The open/closed sign in the group's own text colour, so that it
        // shows on a dark group colour too.
        QStyleOption branch;
        branch.initFrom(this);
        branch.rect = QRect(treeX + indent - indentation(), row.y(), indentation(), row.height());
        branch.state = QStyle::State_Item | QStyle::State_Children | QStyle::State_Enabled;
        if (isExpanded(caption))
            branch.state |= QStyle::State_Open;
        const QVariant foreground = caption.data(Qt::ForegroundRole);
        if (foreground.isValid()) {
            const QColor color = foreground.typeId() == QMetaType::QColor
                                     ? foreground.value<QColor>()
                                     : foreground.value<QBrush>().color();
            for (QPalette::ColorRole role :
                 {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
                branch.palette.setColor(role, color);
        }
        style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter, this);
    }

    QStyleOptionViewItem opt = option;
    opt.rect =
        QRect(treeX + indent, row.y(), std::max(0, row.right() - treeX - indent + 1), row.height());
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    if (selectionModel()->isSelected(caption) ||
        selectionModel()->isRowSelected(caption.row(), caption.parent()))
        opt.state |= QStyle::State_Selected;
    if (hasFocus() && currentIndex().siblingAtColumn(0) == caption)
        opt.state |= QStyle::State_HasFocus;
    itemDelegateForIndex(caption)->paint(painter, opt, caption);
}
