#pragma once
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>
#include <string>
#include <vector>

// Plain text cells: a line edit that takes no more characters than the field
// holds (the model's MaxLengthRole), or than the cell held when it was opened.
class TGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

// Pick-list cells: an editable combo box over a list of texts. Typing narrows
// a drop-down of the entries that begin with the typed text (any case), and a
// text that names an entry in another case is stored in the entry's spelling.
class TPickListDelegate : public TGridDelegate {
    Q_OBJECT
public:
    explicit TPickListDelegate(QObject* parent = nullptr);
    // The entries in display order, as model (code-page) texts.
    void SetItems(const std::vector<std::string>& items);
    // The entries worked out only when first needed (an editor opened, a
    // text stored, Items()): `source` is asked then, once, and its answer is
    // kept until the next SetItems or SetItemsLater.
    void SetItemsLater(std::function<std::vector<std::string>()> source);
    const QStringList& Items() const;
    // Only entries (or an empty cell) may be stored; another text is refused
    // with a message and the cell keeps its value.
    void SetListOnly(bool listOnly) { listOnly_ = listOnly; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    mutable QStringList items_;
    mutable std::function<std::vector<std::string>()> source_;  // pending until asked
    bool listOnly_ = false;
};

// Compatibility cells (values -1..6): drawn as the value's picture and
// description, edited through a drop-down of the eight entries. An empty
// cell is drawn blank.
class TCompatDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The values in the order of the drop-down.
    static const std::vector<int>& Values();

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
