/*
 * Creates the editors for grid cells and carries values between them and the model. A view asks
 * for an editor, has it filled from the cell's EditRole, and on commit has setModelData write the
 * content back, which calls the model when the value differs. The pick list matches typed text
 * against entries that are worked out on first use and then shared by the drop-down, the completer
 * and the check made on storing. Compatibility cells turn a number into an icon and a description,
 * both when painted and when edited.
 */
#include "ui/grid/GridDelegates.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "platform/qt/QtMessages.h"
#include "platform/qt/QtText.h"
#include "ui/grid/CompatIcons.h"
#include "ui/grid/GroupedModel.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <algorithm>
#include <utility>

namespace {

// A text read from a file may be longer than the field: opening its cell must
// not cut it (a line edit cuts its text to the limit), so the limit is the
// longer of the two and refuses only what the user adds.
void LimitLength(QLineEdit* edit, const QModelIndex& index) {
    // A cell without a limit reads as 0 here, and the editor keeps its own default. With a limit
    // of 10 and a stored text of 14 characters the edit takes 14; with a stored text of 3 it takes
    // 10.
    const int most = index.data(TGroupedModel::MaxLengthRole).toInt();
    if (edit != nullptr && most > 0)
        edit->setMaxLength(
            std::max(most, static_cast<int>(index.data(Qt::EditRole).toString().size())));
}

// Refusals go through the grouped model when the editor works directly on one, so that they are
// counted and shown where that model shows its errors. With another model the cast gives null and
// the text is shown through a temporary message object.
void Refuse(QAbstractItemModel* model, const std::string& text) {
    if (auto* grouped = qobject_cast<TGroupedModel*>(model)) {
        grouped->ReportError(text);
    } else {
        TQtMessages fallback;
        fallback.Error(text);
    }
}

}  // namespace

// ---- TGridDelegate ------------------------------------------------------------

QWidget* TGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The base class chooses the editor by the type of the value, so it may not be a line edit.
    // The cast then gives null, which LimitLength accepts.
    LimitLength(qobject_cast<QLineEdit*>(editor), index);
    return editor;
}

// ---- TPickListDelegate ----------------------------------------------------------

TPickListDelegate::TPickListDelegate(QObject* parent) : TGridDelegate(parent) {}

void TPickListDelegate::SetItems(const std::vector<std::string>& items) {
    // The list is captured by copy, so the caller's vector may go away before the entries are
    // first needed.
    SetItemsLater([items] { return items; });
}

void TPickListDelegate::SetItemsLater(std::function<std::vector<std::string>()> source) {
    // Items() appends to items_, so entries left from an earlier list would be mixed with the new
    // ones.
    items_.clear();
    source_ = std::move(source);
}

const QStringList& TPickListDelegate::Items() const {
    if (source_) {
        // The exchange empties source_ before the source runs, so a call of Items() from inside
        // the source returns the still empty list instead of asking again.
        const std::vector<std::string> items = std::exchange(source_, nullptr)();
        items_.reserve(static_cast<qsizetype>(items.size()));
        for (const std::string& item : items)
            items_.push_back(ToQString(item));
    }
    return items_;
}

QWidget* TPickListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                         const QModelIndex& index) const {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // Without this, pressing Return on a free text would add it to the entries of this combo box.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(16);
    combo->addItems(Items());
    LimitLength(combo->lineEdit(), index);
    auto* completer = new QCompleter(Items(), combo);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setFilterMode(Qt::MatchStartsWith);
    combo->setCompleter(completer);
    // A pick from the drop-down shows in the cell at once.
    connect(combo, &QComboBox::activated, this,
            [this, combo] { emit const_cast<TPickListDelegate*>(this)->commitData(combo); });
    return combo;
}

void TPickListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (combo == nullptr)
        return;
    const QString text = index.data(Qt::EditRole).toString();
    // The search ignores case, so a stored "abc" selects the entry "ABC". Selecting an entry also
    // overwrites the edit text, which is why the cell's own spelling is put back afterwards.
    combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
    combo->setEditText(text);
}

void TPickListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (combo == nullptr)
        return;
    QString text = combo->currentText();
    // An empty text skips the lookup, so a cell can be cleared even when it takes only entries.
    if (!text.isEmpty()) {
        const QStringList& items = Items();
        // An exact match wins: with both "Ab" and "AB" in the list, typing "AB" stores "AB".
        // Typing "ab" finds no exact match and takes whichever comes first.
        qsizetype found = items.indexOf(text);
        for (qsizetype i = 0; found < 0 && i < items.size(); ++i)
            if (items[i].compare(text, Qt::CaseInsensitive) == 0)
                found = i;
        if (found >= 0) {
            text = items[found];
        } else if (listOnly_) {
            std::string typed;
            if (FromQString(text, typed))
                Refuse(model, Format(Texts::NotInPickList, {typed}));
            else
                Refuse(model, Format(Texts::NotInPickList, {"?"}));
            return;
        }
    }
    // A pick commits at once and the editor commits again when it closes; the comparison keeps the
    // second commit from reaching the model.
    if (index.data(Qt::EditRole).toString() != text)
        model->setData(index, text, Qt::EditRole);
}

// ---- TCompatDelegate -------------------------------------------------------------

const std::vector<int>& TCompatDelegate::Values() {
    static const std::vector<int> values{0, 1, 2, 3, 4, 5, 6, -1};
    return values;
}

void TCompatDelegate::initStyleOption(QStyleOptionViewItem* option,
                                      const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant value = index.data(Qt::EditRole);
    // An empty value would read as 0 through toInt and be drawn like a real 0.
    if (value.isNull() || !value.isValid()) {
        option->text.clear();
        return;
    }
    const int v = value.toInt();
    option->text = CompatDescription(v);
    option->icon = CompatIcon(v);
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationSize = QSize(16, 16);
}

QWidget* TCompatDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                       const QModelIndex& /*index*/) const {
    auto* combo = new QComboBox(parent);
    combo->setIconSize(QSize(16, 16));
    // The number goes along as item data, so lookups do not depend on the position: -1 stands at
    // index 7, not at an index of its own value.
    for (int v : Values())
        combo->addItem(CompatIcon(v), CompatDescription(v), v);
    connect(combo, &QComboBox::activated, this,
            [this, combo] { emit const_cast<TCompatDelegate*>(this)->commitData(combo); });
    return combo;
}

void TCompatDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (combo == nullptr)
        return;
    const QVariant value = index.data(Qt::EditRole);
    // Index -1 leaves the combo box without a choice, and setModelData then leaves the empty cell
    // alone.
    combo->setCurrentIndex(value.isNull() ? -1 : combo->findData(value.toInt()));
}

void TCompatDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (combo == nullptr || combo->currentIndex() < 0)
        return;
    const QVariant value = combo->currentData();
    if (index.data(Qt::EditRole) != value)
        model->setData(index, value, Qt::EditRole);
}
