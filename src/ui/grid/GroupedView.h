#pragma once
#include "rows/RowSet.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTreeView>
#include <QVariant>
#include <vector>

class TGroupedModel;

// The grid over a TGroupedModel: group rows drawn across the whole width and
// expanded, one current row shared with the row set, cells edited in place.
//
// The view's current row and the row set's current row are the same row: a
// move in the view first moves the row set (which stores a pending edit);
// when the row set refuses, the view stays on the edited row. A group row
// stands for the first data row under it. When the row set moves by itself,
// the view follows (an open editor is then closed without storing its text:
// call CommitEdit first where a command should keep it).
//
// Keys: arrows move through the rows, Left and Right close and open groups
// and move between the cells of a data row, Tab moves to the next cell; F2 or
// typing edits a cell; Enter stores the row, Esc cancels its edit. Typing
// where no edit starts searches the rows shown: a data row by the text of
// its cell in the current column, a group row by its own value ("table", not
// the caption "Tag: table").
//
// A text the model refuses (a character the code page lacks, a text longer
// than the field) stays in its open editor, selected: the cell is left only
// once the text is corrected, or dropped with Esc.
//
// A group closed over the current row makes the group's row current.
class TGroupedView : public QTreeView {
    Q_OBJECT
public:
    explicit TGroupedView(QWidget* parent = nullptr);

    // Takes a TGroupedModel (others are refused).
    void setModel(QAbstractItemModel* model) override;
    TGroupedModel* GroupedModel() const;

    // Makes the row with this key current in the row set and the view;
    // false when there is no such row or the row set refused.
    bool SelectKey(TRowKey key);
    // Stores the text of an open cell editor into the row set and closes the
    // editor. False when the text was refused: the editor then stays open
    // with its text selected, for the user to correct.
    bool CommitEdit();
    // Closes an open cell editor without storing its text, as Esc does, when
    // the text holds a character the code page lacks; true when it did.
    bool DropUnstorableEdit();
    // Shares the width of the view among the columns: equally at first, then
    // in the proportions the user left them in, whatever their order. A
    // column whose header section is of fixed size keeps that size.
    void FitColumns();
    // The columns' shares as given by widths, one per column (kept from
    // another run); a list of another length is ignored.
    void SetColumnShares(const std::vector<int>& widths);

    void keyboardSearch(const QString& search) override;
    void reset() override;

    // ---- Many rows selected (in an extended selection mode) ----
    // The row-set rows of the selection, each once, in display order: the
    // data rows selected and, with `underGroups`, the rows shown under a
    // selected group row that stands for them: one under which no row, or
    // every row, is selected too (a range from a row of one tag to a row of
    // the next takes the next tag's row in passing).
    std::vector<int> SelectedRows(bool underGroups) const;
    // The group rows selected at a level (0 the outermost) that stand for
    // their rows, in no order.
    std::vector<QModelIndex> SelectedGroups(int level) const;
    // How many rows are selected, group rows among them.
    int SelectedCount() const;
    // While a command works through many rows of the row set, moving it from
    // row to row, the view stays on its current row and keeps its
    // selection; once the hold ends it follows the row set again (which the
    // command has put back on the view's row, or the selection goes).
    void Hold(bool hold);

signals:
    // The focused row changed (also after a rebuild). Sent once the row set
    // has finished the change, so a handler may change the row set.
    void NodeChanged(const QModelIndex& current);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    friend class TGroupedSelection;
    // The selection model asks before the current index moves.
    bool AllowMove(QPersistentModelIndex& target);
    struct TSelection {
        std::vector<int> Rows, AllRows;   // display order
        std::vector<QModelIndex> Groups;  // that stand for their rows
    };
    TSelection Selection() const;
    void FollowRowSet();
    void ExpandGroups(const QModelIndex& parent, int first, int last);
    void AnnounceLater();
    void Announce();
    QModelIndex Neighbour(const QModelIndex& index, int step) const;
    void KeepColumnShares();
    void LeaveCollapsedGroup(const QModelIndex& group);
    bool SearchMatches(const QModelIndex& row, int column, const QString& text) const;
    void HoldRefused(QWidget* editor);
    void Silence(QWidget* editor) const;

    QPointer<TGroupedModel> grouped_;  // gone with the model, which may die first
    bool moving_ = false;              // inside AllowMove
    bool following_ = false;           // inside FollowRowSet
    int holds_ = 0;                    // Hold
    bool pressedOnCurrent_ = false;    // the last press was on the current row, alone selected
    bool announcePending_ = false;
    QPersistentModelIndex announced_;  // the node NodeChanged last named
    bool announcedValid_ = false;
    std::vector<double> weights_;  // each column's share of the width, by logical index
    QString searchText_;           // typed so far, while the keys come quickly enough
    QElapsedTimer searchTime_;     // since the last key of the search

    QPointer<QWidget> committing_;  // the editor whose text is being stored
    QPointer<QWidget> refused_;     // the editor whose text was just refused
    // The editor kept open after a refusal, and the value it was refused
    // with, until the event that stored it is done: the same value is then
    // refused again without a second message.
    QPointer<QWidget> held_;
    QVariant heldValue_;
};
