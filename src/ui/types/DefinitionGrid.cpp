/*
 * Shows a definition table as an editable grid in two forms: filters, and parameters or members
 * with a type list and a check box column. Delegates turn clicks, keys and picks into setData
 * calls on TDefinitionModel, which passes them to the row set or, for the mark, to the parameter
 * table. The row set reports back to TDefinitionGrid as observer and through AfterPost and
 * BeforeDelete, and Notify turns these reports into signals. An edit is stored in two steps, first
 * the open cell, then the row; StorePending does both.
 */
#include "ui/types/DefinitionGrid.h"

#include "base/Texts.h"
#include "platform/Errors.h"
#include "platform/qt/QtText.h"
#include "ui/grid/GridDelegates.h"
#include "ui/grid/GroupedModel.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <map>
#include <utility>

namespace {

constexpr int MarkColumnWidth = 26;

// Arrow keys from the number pad carry KeypadModifier, so that bit is masked out; Shift, Ctrl or
// Alt with the arrow still make the test fail.
bool IsPlainDown(const QKeyEvent* key) {
    return key->key() == Qt::Key_Down && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The down arrow in an open cell leaves the cell for the grid's own down
// arrow: the text is kept, the editor closed, and the key handed to the grid.
bool PassDownToGrid(QAbstractItemDelegate* delegate, QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !IsPlainDown(static_cast<QKeyEvent*>(event)))
        return false;
    auto* editor = qobject_cast<QWidget*>(watched);
    auto* grid = qobject_cast<TDefinitionGrid*>(delegate->parent());
    if (editor == nullptr || grid == nullptr)
        return false;
    if (!grid->CommitEdit())
        return true;  // refused: the text stays in its cell
    // The editor is closed by now, so the grid's keyPressEvent no longer sees EditingState and
    // takes the key through DownArrow. sendEvent handles the event at once, so it can live on the
    // stack.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(grid, &down);
    return true;
}

// Rows high enough for a check box and for the drop-down of type names.
int RowHeight(const QStyleOptionViewItem& option) {
    // The larger of the two wins: an indicator of 13 pixels gives 19, a font height of 16 gives
    // 24, so the row is 24 high.
    const QWidget* widget = option.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    return std::max(style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget) + 6,
                    option.fontMetrics.height() + 8);
}

// Text cells: as in every grid, and the down arrow goes to the grid.
class TDefinitionCellDelegate : public TGridDelegate {
public:
    using TGridDelegate::TGridDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize base = TGridDelegate::sizeHint(option, index);
        return {base.width(), std::max(base.height(), RowHeight(option))};
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return PassDownToGrid(this, watched, event) || TGridDelegate::eventFilter(watched, event);
    }
};

// The default-editor mark: a check box in the middle of a narrow cell,
// switched by a click or the space bar. The model decides what a switch does.
class TMarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints in two layers: first the cell without text or indicator, then the check box in its
    // middle. With the indicator flag left on, the style would draw a second box at its usual
    // place.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        cell.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

        QStyleOptionViewItem check = option;
        check.rect = CheckRect(option);
        check.state &= ~QStyle::State_HasFocus;
        check.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                             : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize base = QStyledItemDelegate::sizeHint(option, index);
        return {MarkColumnWidth, std::max(base.height(), RowHeight(option))};
    }

    // Returns true when the event is used up. A switch needs both the checkable and the enabled
    // flag, and it goes through setData, so the model can still refuse; its false is then passed
    // on.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (!(index.flags() & Qt::ItemIsUserCheckable) || !(index.flags() & Qt::ItemIsEnabled))
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton ||
                !option.rect.contains(mouse->position().toPoint()))
                return false;
            break;
        }
        case QEvent::MouseButtonDblClick:
            return true;  // no editor opens here
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Space && key != Qt::Key_Select)
                return false;
            break;
        }
        default:
            return false;
        }
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    // The style gives the indicator's size, and the box is centred on the cell. In a cell of 26 by
    // 24 at 0,0 the centre is 12,11, so a box of 13 by 13 starts at 6,5.
    static QRect CheckRect(const QStyleOptionViewItem& option) {
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        QStyleOptionButton box;
        const QRect size = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
        QRect rect(QPoint(0, 0), size.size());
        rect.moveCenter(option.rect.center());
        return rect;
    }
};

}  // namespace

// The type names of the Type column: a drop-down list from which a name is
// picked; typing a letter goes to the first name that begins with it. No
// other text can be entered.
class TTypeNameDelegate : public TPickListDelegate {
public:
    using TPickListDelegate::TPickListDelegate;

    // The names are read from Items() when the editor is made. The cast is needed because this
    // method is const while commitData is a signal of the non-const object.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                          const QModelIndex& /*index*/) const override {
        auto* combo = new QComboBox(parent);
        combo->setEditable(false);
        combo->setMaxVisibleItems(16);
        combo->addItems(Items());
        // A pick shows in the cell at once.
        connect(combo, &QComboBox::activated, this,
                [this, combo] { emit const_cast<TTypeNameDelegate*>(this)->commitData(combo); });
        return combo;
    }

    // A type that is not in the list gives -1 and the box shows nothing. setModelData then returns
    // without writing, so such a type stays in the cell until a listed one is picked.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentIndex(Items().indexOf(index.data(Qt::EditRole).toString()));
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        auto* combo = qobject_cast<QComboBox*>(editor);
        if (combo == nullptr || combo->currentIndex() < 0)
            return;
        const QString text = combo->currentText();
        if (index.data(Qt::EditRole).toString() != text)
            model->setData(index, text, Qt::EditRole);
    }

protected:
    // Without this the combo box would take the down arrow itself and step to the next type name.
    bool eventFilter(QObject* watched, QEvent* event) override {
        return PassDownToGrid(this, watched, event) ||
               TPickListDelegate::eventFilter(watched, event);
    }
};

// The model of a definition grid: the grouped model without groups, with the
// mark column shown as a check box, captions that the page may change, and
// the filter table's refusal of empty cells.
class TDefinitionModel : public TGroupedModel {
public:
    // The table's actual class decides the form of the model: a TParamTable brings the mark column
    // and keeps entry order, a TFilterTable brings sorting by fldDESCR and the refusal of empty
    // cells. The table must outlive the model.
    TDefinitionModel(TDefinitionTable& table, QObject* parent)
        : TGroupedModel(table.Rows(), parent), table_(table),
          params_(dynamic_cast<TParamTable*>(&table)),
          refuseEmpty_(dynamic_cast<TFilterTable*>(&table) != nullptr) {
        if (params_ != nullptr) {
            // Parameters and members keep the order in which they were entered.
            SetSortFields({});
        } else {
            SetColumns({TFilterTable::fldDESCR, TFilterTable::fldFILTER});
            SetSortFields({TFilterTable::fldDESCR});
        }
    }

    // -1 means there is no mark column. An invalid index also reports column -1, so for filters
    // the comparison alone would match it; that is why data, setData and flags test isValid() as
    // well.
    int MarkColumn() const {
        return params_ != nullptr ? ColumnOfField(TParamTable::fldDEFEDITOR) : -1;
    }

    // Captions are stored by field, so they hold wherever the field's column stands. The signal
    // makes the header repaint; a field without a column is just remembered.
    void SetCaption(int field, const std::string& caption) {
        captions_[field] = ToQString(caption);
        const int column = ColumnOfField(field);
        if (column >= 0)
            emit headerDataChanged(Qt::Horizontal, column, column);
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.column() != MarkColumn() || IsGroup(index))
            return TGroupedModel::data(index, role);
        switch (role) {
        case Qt::CheckStateRole: {
            const TFieldValue& mark = RowSet().Value(RowOf(index), TParamTable::fldDEFEDITOR);
            return mark.IsBoolean() && mark.AsBoolean() ? Qt::Checked : Qt::Unchecked;
        }
        case Qt::DisplayRole:
        case Qt::EditRole:
            return {};
        default:
            return TGroupedModel::data(index, role);
        }
    }

    // A mark goes to SetMark rather than into the row set directly, so the table decides what a
    // switch does. params_ cannot be null there, since MarkColumn() is -1 without it and no valid
    // index matches.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (index.isValid() && index.column() == MarkColumn()) {
            if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
                return false;
            try {
                params_->SetMark(RowOf(index), value.toInt() == Qt::Checked);
                return true;
            } catch (...) {
                ReportFailure();
                return false;
            }
        }
        // An emptied filter cell keeps its text, without a word.
        if (refuseEmpty_ && role == Qt::EditRole && value.toString().isEmpty() &&
            !TFilterTable::Accepts(FieldOfColumn(index.column()), TFieldValue()))
            return false;
        return TGroupedModel::setData(index, value, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = TGroupedModel::flags(index);
        if (index.isValid() && index.column() == MarkColumn() && !IsGroup(index))
            f = (f & ~Qt::ItemIsEditable) | Qt::ItemIsUserCheckable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            if (section == MarkColumn())
                return QString();
            auto it = captions_.find(FieldOfColumn(section));
            if (it != captions_.end())
                return it->second;
        }
        return TGroupedModel::headerData(section, orientation, role);
    }

private:
    TDefinitionTable& table_;
    TParamTable* params_;
    bool refuseEmpty_;
    std::map<int, QString> captions_;  // by field
};

// ---- TDefinitionGrid ------------------------------------------------------------

TDefinitionGrid::TDefinitionGrid(std::unique_ptr<TDefinitionTable> table, IMessages& messages,
                                 QWidget* parent)
    : TGroupedView(parent), table_(std::move(table)), messages_(messages) {
    TRowSet& rows = table_->Rows();
    model_ = new TDefinitionModel(*table_, this);
    model_->SetMessages(&messages_);
    setModel(model_);
    setRootIsDecorated(false);
    setItemDelegate(new TDefinitionCellDelegate(this));
    rows.AddObserver(this);
    rows.AfterPost = [this](TRowSet&) { Notify(true); };
    rows.BeforeDelete = [this](TRowSet&) { removingStored_ = true; };
    announcedCount_ = table_->CompleteRowCount();
}

// The model is deleted by hand because it refers to table_: that member is destroyed before the
// QObject base deletes its children, so a model left to that would outlive its rows. The observer
// and callbacks go first, as they point to this grid.
TDefinitionGrid::~TDefinitionGrid() {
    TRowSet& rows = table_->Rows();
    rows.RemoveObserver(this);
    rows.AfterPost = nullptr;
    rows.BeforeDelete = nullptr;
    setModel(nullptr);
    delete model_;
}

int TDefinitionGrid::CompleteRowCount() const {
    return table_->CompleteRowCount();
}

void TDefinitionGrid::Clear() {
    table_->Clear();
}

// False means that the cell or the row was refused and the edit is still pending. With the row set
// in Browse after the cell is committed, there is nothing left to store and the answer is true.
bool TDefinitionGrid::StorePending() {
    if (!CommitEdit())
        return false;
    if (table_->Rows().State() == TRowSetState::Browse)
        return true;
    return model_->submit();
}

// The editor is closed without taking its text, then the row is reverted; an editor left open
// could still write into the reverted row. Naming QTreeView runs its version of closeEditor and
// not an override from a class in between.
void TDefinitionGrid::DropPending() {
    if (state() == EditingState)
        if (QWidget* editor = indexWidget(currentIndex()))
            QTreeView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (table_->Rows().State() != TRowSetState::Browse)
        model_->revert();
}

TRowSet& TDefinitionGrid::Rows() const {
    return table_->Rows();
}

TGroupedModel& TDefinitionGrid::Model() const {
    return *model_;
}

// The new row is looked up by key, not taken as the last one, because a sorted grid may show it
// elsewhere. A failed Append is reported and the current cell stays.
void TDefinitionGrid::AppendRow() {
    try {
        table_->Rows().Append();
    } catch (...) {
        model_->ReportFailure();
        return;
    }
    // Typing starts in the first text cell of the new row.
    const QModelIndex first = model_->IndexOfKey(table_->Rows().CurrentKey(),
                                                 model_->ColumnOfField(table_->FirstField()));
    if (first.isValid())
        setCurrentIndex(first);
}

// Returns false when the view should move down as usual. Pending edits are stored first, since
// storing can change the row's place in a sorted grid and with it the answer to whether it is the
// last. Without a current cell, onLast is true.
bool TDefinitionGrid::DownArrow() {
    if (!StorePending())
        return true;  // refused: the key does nothing further
    const QModelIndex current = currentIndex();
    const bool onLast = !current.isValid() || !indexBelow(current).isValid();
    if (!table_->DownAppends(onLast))
        return false;
    AppendRow();
    return true;
}

void TDefinitionGrid::DeleteRow(bool ctrl) {
    if (!table_->DeleteAllowed(ctrl))
        return;
    // The row goes with whatever its open cell holds.
    if (state() == EditingState)
        if (QWidget* editor = indexWidget(currentIndex()))
            QTreeView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    try {
        table_->Rows().Delete();
    } catch (...) {
        // BeforeDelete may have set the flag before the failure. Left set, it would make the next
        // RowRemoved report a change that this deletion did not make.
        removingStored_ = false;
        model_->ReportFailure();
    }
}

// While a cell is being edited the keys go to the base class. Otherwise a down arrow that
// DownArrow declines falls through to normal movement, but Delete is accepted even when the table
// does not allow the deletion.
void TDefinitionGrid::keyPressEvent(QKeyEvent* event) {
    if (state() != EditingState) {
        if (IsPlainDown(event)) {
            if (DownArrow()) {
                event->accept();
                return;
            }
        } else if (event->key() == Qt::Key_Delete) {
            DeleteRow(event->modifiers().testFlag(Qt::ControlModifier));
            event->accept();
            return;
        }
    }
    TGroupedView::keyPressEvent(event);
}

void TDefinitionGrid::focusInEvent(QFocusEvent* event) {
    TGroupedView::focusInEvent(event);
    if (table_->WantsFirstRow())
        AppendRow();
}

void TDefinitionGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    TGroupedView::currentChanged(current, previous);
    Notify(false);
}

// The count signal goes out when the number differs: from 2 to 3 it is sent once, and the next
// call at 3 is silent. announcedCount_ is set before the signal, so a slot that leads back here
// does not send it again.
void TDefinitionGrid::Notify(bool changed) {
    if (changed)
        emit DefinitionChanged();
    emit EvaluateForward();
    const int count = table_->CompleteRowCount();
    if (count != announcedCount_) {
        announcedCount_ = count;
        emit CompleteRowCountChanged(count);
    }
}

// The row set's own notifications: a value typed into a cell, a row that
// came or went, a reload. Stores arrive through AfterPost.
void TDefinitionGrid::RowInserted(int /*index*/) {
    Notify(false);
}

// exchange reads the flag and clears it in one step. A row removed through Delete counts as a
// change; one that goes without BeforeDelete does not.
void TDefinitionGrid::RowRemoved(int /*index*/) {
    Notify(std::exchange(removingStored_, false));
}

void TDefinitionGrid::RowChanged(int /*index*/) {
    Notify(true);
}

void TDefinitionGrid::DataReset() {
    Notify(false);
}

// ---- TFilterGrid ------------------------------------------------------------------

TFilterGrid::TFilterGrid(IMessages& messages, QWidget* parent)
    : TDefinitionGrid(std::make_unique<TFilterTable>(), messages, parent) {
    setObjectName("gridFilters");
    header()->setSectionsMovable(true);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(Model().ColumnOfField(TFilterTable::fldDESCR), Qt::AscendingOrder);
    FitColumns();
}

void TFilterGrid::Fill(const TDefinitionPairs& pairs) {
    Filters().Fill(pairs);
}

TDefinitionPairs TFilterGrid::Pairs() const {
    return Filters().StoredPairs();
}

TFilterTable& TFilterGrid::Filters() const {
    return static_cast<TFilterTable&>(Table());
}

// ---- TParamGrid -------------------------------------------------------------------

TParamGrid::TParamGrid(IMessages& messages, QWidget* parent)
    : TDefinitionGrid(std::make_unique<TParamTable>(messages), messages, parent) {
    setObjectName("gridParams");
    auto& model = static_cast<TDefinitionModel&>(Model());
    const int mark = model.MarkColumn();
    header()->setSectionsMovable(false);
    // The minimum has to be lowered first, or a style whose default minimum is larger would keep
    // the section wider than MarkColumnWidth.
    header()->setMinimumSectionSize(MarkColumnWidth);
    header()->setSectionResizeMode(mark, QHeaderView::Fixed);
    header()->resizeSection(mark, MarkColumnWidth);
    setItemDelegateForColumn(mark, new TMarkDelegate(this));
    // The view does not take ownership of delegates; the grid as parent frees them, and
    // PassDownToGrid finds the grid through that same parent.
    typeDelegate_ = new TTypeNameDelegate(this);
    setItemDelegateForColumn(model.ColumnOfField(TParamTable::fldTYPE), typeDelegate_);
    SetUse(TParamGridUse::FunctionParameters);
}

// Switches the caption and the mark column and leaves the rows as they are. The mark column shows
// for union members alone; hiding it does not touch the stored marks.
void TParamGrid::SetUse(TParamGridUse use) {
    use_ = use;
    auto& model = static_cast<TDefinitionModel&>(Model());
    model.SetCaption(TParamTable::fldPARAM, use == TParamGridUse::FunctionParameters
                                                ? Texts::ColumnParameter
                                                : Texts::ColumnMember);
    setColumnHidden(model.MarkColumn(), use != TParamGridUse::UnionMembers);
    // A hidden column cannot be current: the cell to its right is.
    const QModelIndex current = currentIndex();
    if (current.isValid() && isColumnHidden(current.column()))
        setCurrentIndex(current.siblingAtColumn(model.ColumnOfField(TParamTable::fldPARAM)));
    FitColumns();
}

// A list already open keeps its old names, since the delegate copies them into the box when the
// editor is created.
void TParamGrid::SetTypeNames(const std::vector<std::string>& names) {
    typeNames_ = names;
    typeDelegate_->SetItems(names);
}

void TParamGrid::Fill(const TDefinitionPairs& pairs, const std::string& defaultType) {
    Params().Fill(pairs, defaultType);
}

TDefinitionPairs TParamGrid::CompletePairs() const {
    return Params().CompletePairs();
}

std::string TParamGrid::DefaultEditorType() const {
    return Params().DefaultEditorType();
}

TParamTable& TParamGrid::Params() const {
    return static_cast<TParamTable&>(Table());
}
