/*
 * Opens cell editors in a focused grid, sends them keys and checks what reaches the row set
 * underneath. Text goes from the editor through the column's delegate into the model, which writes
 * to the current row of rows.rs; storing the row itself is a separate step, so many checks look at
 * the row set's state as well as its value. The answer to a message box is given before the key or
 * call that raises it. A few tests call a delegate directly, without the view, to look at its
 * writing or drawing alone.
 */
#include "ui/grid/GridDelegates.h"

#include "support/ScriptedMessages.h"
#include "ui/grid/CompatIcons.h"
#include "ui/grid/GroupedModelTestRows.h"
#include "ui/grid/GroupedView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using R = TRefRows;

// One stored row A.x (type "Text", compatibility 0) and a row "N/A" whose
// type and compatibility cells are read-only, shown in a focused view with
// the pick list on Type and the compatibility column.
class GridDelegates : public ::testing::Test {
protected:
    void SetUp() override {
        x = rows.Add(0, "A", "x", "Text", 0);
        na = rows.Add(0, "A", "y", "N/A", -1);
        // Add leaves the new row current, so without this the tests would start on the "N/A" row.
        rows.rs.LocateKey(x);
        model = std::make_unique<TGroupedModel>(rows.rs);
        R::Configure(*model);
        model->SetMessages(&messages);
        // The rule reads the row's type at each call instead of comparing keys, so it follows the
        // data. The attribute cell stays editable in both rows.
        model->SetReadOnly([this](int row, int field) {
            return (field == R::TYPE || field == R::COMPAT) &&
                   rows.rs.Value(row, R::TYPE).AsString() == "N/A";
        });
        types.SetItems({"Number", "Text", "URL"});
        view.setModel(model.get());
        // Columns count in the order Configure gives them: 0 attribute, 1 type, 2 compatibility.
        // Column 0 keeps the view's own delegate.
        view.setItemDelegateForColumn(1, &types);
        view.setItemDelegateForColumn(2, &compat);
        view.resize(500, 200);
        view.show();
        QApplication::setActiveWindow(&view);
        view.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    QModelIndex Cell(TRowKey key, int column) const { return model->IndexOfKey(key, column); }
    // Making the cell current also moves the row set to that row. The result is null when F2 opens
    // no editor, which the read-only test relies on.
    QWidget* OpenEditor(TRowKey key, int column) {
        view.setCurrentIndex(Cell(key, column));
        QTest::keyClick(&view, Qt::Key_F2);
        return view.indexWidget(view.currentIndex());
    }

    // Members are destroyed in reverse order, so the view goes first, then the delegates and the
    // model it points to, and the row set last. Keep this order when adding members.
    TRefRows rows;
    TScriptedMessages messages;
    TRowKey x = 0, na = 0;
    std::unique_ptr<TGroupedModel> model;
    TPickListDelegate types;
    TCompatDelegate compat;
    TGroupedView view;
};

// Types the text key by key; QTest::keyClicks takes ASCII only.
void TypeKeys(QWidget* widget, const QString& text) {
    // One event goes out for each UTF-16 unit. U+4E2D is a single unit; a character beyond U+FFFF
    // would arrive as two halves.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Exposes how the compatibility cell is drawn.
class TCompatProbe : public TCompatDelegate {
public:
    using TCompatDelegate::initStyleOption;
};

TEST_F(GridDelegates, TextCellsTakeNoMoreThanTheField) {
    auto* edit = qobject_cast<QLineEdit*>(OpenEditor(x, 0));
    ASSERT_NE(edit, nullptr);
    // 64 is the size TRefRows gives the ATTR field.
    EXPECT_EQ(edit->maxLength(), 64);
}

// A text longer than its field (as a file may hold) comes into its editor
// whole and goes back unchanged; the user may shorten it, never lengthen it.
TEST_F(GridDelegates, ATextLongerThanItsFieldIsNeverCut) {
    // 70 characters are six more than the 64 that both fields declare.
    const std::string attr(70, 'a'), type(70, 't');
    const TRowKey wide = rows.Add(0, "B", attr, type);
    struct TCase {
        int column, field;
        const std::string& text;
    } cases[] = {{0, R::ATTR, attr}, {1, R::TYPE, type}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.column);
        // Column 0 is edited in a plain line edit, column 1 in a combo box with a line edit
        // inside.
        auto lineOf = [](QWidget* editor) {
            auto* combo = qobject_cast<QComboBox*>(editor);
            return combo != nullptr ? combo->lineEdit() : qobject_cast<QLineEdit*>(editor);
        };
        // Reads the current row, which is still the wide one after Tab: from column 0 or 1, Tab
        // goes to the next cell of the same row.
        auto stored = [&] { return rows.rs.Value(rows.rs.CurrentIndex(), c.field).AsString(); };
        QLineEdit* line = lineOf(OpenEditor(wide, c.column));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text().toStdString(), c.text);
        // Clears the selection and puts the cursor at the end. Keys typed over a selection would
        // replace the text instead of trying to lengthen it.
        line->end(false);
        QTest::keyClicks(line, "xy");
        EXPECT_EQ(line->text().toStdString(), c.text);
        QTest::keyClick(line, Qt::Key_Tab);
        // Closes an editor that Tab may have opened in the next cell, so that the next OpenEditor
        // starts afresh.
        view.CommitEdit();
        EXPECT_EQ(stored(), c.text);

        line = lineOf(OpenEditor(wide, c.column));
        ASSERT_NE(line, nullptr);
        line->end(false);
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClick(line, Qt::Key_Tab);
        view.CommitEdit();
        // 70 less one is 69, still over the limit of 64, and it is stored whole.
        EXPECT_EQ(stored(), c.text.substr(0, 69));
    }
    EXPECT_TRUE(messages.Shown().empty());
}

// A text the cell cannot store stays in its editor, selected, for the user
// to correct: Tab keeps it there, the row is not left with it, Esc drops it.
TEST_F(GridDelegates, ARefusedTextStaysInItsCell) {
    const TRowKey other = rows.Add(0, "B", "z");
    rows.rs.LocateKey(x);
    const std::string foreign =
        "The text holds a character (U+4E2D) that a reference file cannot store.";
    // The first two cases fail on the character, in both kinds of editor. The third has only
    // storable characters and fails because the list alone is allowed.
    struct TCase {
        int column;
        const char* typed;
        bool listOnly;
        std::string message;
    } cases[] = {
        {0, "data-中", false, foreign},
        {1, "data-中", false, foreign},
        {1, "Custom", true, "\"Custom\" is not in the list."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.typed);
        types.SetListOnly(c.listOnly);
        QWidget* editor = OpenEditor(x, c.column);
        auto* combo = qobject_cast<QComboBox*>(editor);
        QLineEdit* line = combo != nullptr ? combo->lineEdit() : qobject_cast<QLineEdit*>(editor);
        ASSERT_NE(line, nullptr);
        const QString typed = QString::fromUtf8(c.typed);
        line->selectAll();
        TypeKeys(line, typed);
        messages.Answer(TMsgAnswer::OK);
        QTest::keyClick(line, Qt::Key_Tab);
        ASSERT_FALSE(messages.Shown().empty());
        EXPECT_EQ(messages.Shown().back().text, c.message);
        EXPECT_EQ(view.currentIndex(), Cell(x, c.column));
        EXPECT_EQ(view.indexWidget(view.currentIndex()), editor);
        EXPECT_EQ(line->text(), typed);
        // The selection may be set in a posted step, so pending events run before it is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(line->selectedText(), typed);

        // Leaving the row is refused, and told again.
        messages.Answer(TMsgAnswer::OK);
        view.setCurrentIndex(Cell(other, 0));
        // The move to the other row tries to store the open text again, so the second refusal has
        // to hold the row set and the view on x.
        EXPECT_EQ(rows.rs.CurrentKey(), x);
        EXPECT_EQ(view.indexWidget(view.currentIndex()), editor);
        EXPECT_EQ(line->text(), typed);

        QTest::keyClick(line, Qt::Key_Escape);
        EXPECT_EQ(view.indexWidget(view.currentIndex()), nullptr);
        EXPECT_EQ(rows.rs.AsString("ATTR"), "x");
        EXPECT_EQ(rows.rs.AsString("TYPE"), "Text");
    }
    // Three cases, each refused twice: once on Tab and once on leaving the row.
    EXPECT_EQ(messages.Shown().size(), 6u);
}

TEST_F(GridDelegates, PickListEditorOffersTheListAndNarrowsItWhileTyping) {
    auto* combo = qobject_cast<QComboBox*>(OpenEditor(x, 1));
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "Number");
    EXPECT_EQ(combo->currentText(), "Text");
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->lineEdit()->maxLength(), 64);

    combo->lineEdit()->selectAll();
    // "nu" differs from "Number" in case and still matches it; "Text" and "URL" drop out, which
    // leaves one completion.
    QTest::keyClicks(combo->lineEdit(), "nu");
    ASSERT_NE(combo->completer(), nullptr);
    EXPECT_EQ(combo->completer()->caseSensitivity(), Qt::CaseInsensitive);
    EXPECT_EQ(combo->completer()->completionCount(), 1);
    EXPECT_EQ(combo->completer()->currentCompletion(), "Number");
    QWidget* popup = combo->completer()->popup();
    ASSERT_TRUE(popup->isVisible());
    // The open popup handles the keys: Down selects its first completion and Return puts it into
    // the combo box.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(combo->currentText(), "Number");

    view.CommitEdit();
    EXPECT_EQ(rows.rs.AsString("TYPE"), "Number");
    // CommitEdit writes the cell into the row but does not post the row.
    EXPECT_EQ(rows.rs.State(), TRowSetState::Edit);
}

TEST_F(GridDelegates, PickListWritesEntriesInTheirSpellingAndRefusesOthersWhenListOnly) {
    struct TCase {
        const char* typed;
        bool listOnly;
        std::optional<std::string> stored;  // nothing: refused with a message
    };
    // A match in any case takes the list's spelling, so "url" becomes "URL". Empty text passes
    // even when list-only, since it clears the cell.
    const TCase cases[] = {
        {"url", false, "URL"}, {"Number", true, "Number"},     {"Custom", false, "Custom"},
        {"", true, ""},        {"Custom", true, std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.listOnly ? " (list only)" : ""));
        types.SetListOnly(c.listOnly);
        rows.rs.LocateKey(x);
        // Drops the unposted type of the case before, so each case starts from "Text" in Browse
        // state.
        rows.rs.Cancel();
        // Create, fill and write back follow the order a view uses. The view does not know this
        // editor, so the test deletes it itself.
        auto* combo = qobject_cast<QComboBox*>(
            types.createEditor(view.viewport(), QStyleOptionViewItem(), Cell(x, 1)));
        ASSERT_NE(combo, nullptr);
        types.setEditorData(combo, Cell(x, 1));
        // This changes the text but not the current index, which still points at "Text"; the
        // delegate has to go by the text.
        combo->setEditText(QString::fromLatin1(c.typed));
        if (!c.stored)
            messages.Answer(TMsgAnswer::OK);
        types.setModelData(combo, model.get(), Cell(x, 1));
        if (c.stored) {
            EXPECT_EQ(rows.rs.AsString("TYPE"), *c.stored);
        } else {
            EXPECT_EQ(rows.rs.AsString("TYPE"), "Text");
            // The refusal comes before the row is put into edit, so nothing is left to cancel.
            EXPECT_EQ(rows.rs.State(), TRowSetState::Browse);
            ASSERT_FALSE(messages.Shown().empty());
            EXPECT_EQ(messages.Shown().back().text, "\"Custom\" is not in the list.");
        }
        delete combo;
    }
}

// A list given for later is worked out at its first use, once, and is the
// list the editor offers and stores by; a newer list replaces it unasked.
TEST_F(GridDelegates, APickListForLaterIsWorkedOutOnceAtItsFirstUse) {
    int asked = 0;
    auto later = [&](std::vector<std::string> items) {
        // The list is copied because the parameter is gone by the time the function runs; the
        // counter is shared by reference.
        types.SetItemsLater([&asked, items] {
            ++asked;
            return items;
        });
    };
    later({"Colour", "Number", "Text"});
    EXPECT_EQ(asked, 0);
    auto* combo = qobject_cast<QComboBox*>(OpenEditor(x, 1));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "Colour");
    combo->setEditText("colour");
    view.CommitEdit();
    EXPECT_EQ(rows.rs.AsString("TYPE"), "Colour");
    EXPECT_EQ(types.Items(), (QStringList{"Colour", "Number", "Text"}));
    EXPECT_EQ(asked, 1);

    // This list is replaced before its first use, so its function does not run. Only "Last" adds a
    // call, which brings the count from 1 to 2.
    later({"Other"});
    types.SetItems({"URL"});
    EXPECT_EQ(types.Items(), QStringList{"URL"});
    later({"Last"});
    EXPECT_EQ(types.Items(), QStringList{"Last"});
    EXPECT_EQ(asked, 2);
}

TEST_F(GridDelegates, CompatibilityCellsShowPictureAndDescription) {
    TCompatProbe probe;
    QStyleOptionViewItem option;
    probe.initStyleOption(&option, Cell(x, 2));
    EXPECT_EQ(option.text, "HTML Standard");
    EXPECT_FALSE(option.icon.isNull());
    EXPECT_TRUE(option.features & QStyleOptionViewItem::HasDecoration);

    rows.rs.LocateKey(x);
    // An empty value is not 0: 0 has a description and a picture, an empty cell has neither.
    rows.rs.SetValue(R::COMPAT, TFieldValue());
    QStyleOptionViewItem empty;
    probe.initStyleOption(&empty, Cell(x, 2));
    EXPECT_TRUE(empty.text.isEmpty());
    EXPECT_TRUE(empty.icon.isNull());
}

TEST_F(GridDelegates, CompatibilityEditorOffersTheEightEntriesAndStoresTheChoice) {
    auto* combo = qobject_cast<QComboBox*>(OpenEditor(x, 2));
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    ASSERT_EQ(combo->count(), CompatValueCount);
    // Position and value differ for the last entry: position 7 carries -1. The value has to come
    // from the item data.
    const int values[] = {0, 1, 2, 3, 4, 5, 6, -1};
    for (int i = 0; i < CompatValueCount; ++i) {
        EXPECT_EQ(combo->itemData(i).toInt(), values[i]);
        EXPECT_EQ(combo->itemText(i), CompatDescription(values[i]));
        EXPECT_FALSE(combo->itemIcon(i).isNull());
    }
    EXPECT_EQ(combo->currentData().toInt(), 0);

    // Down picks the next entry; Enter stores the row.
    QTest::keyClick(combo, Qt::Key_Down);
    // Two steps down from value 0 reach value 2.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentText(), "Netscape Navigator");
    QTest::keyClick(combo, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.indexWidget(view.currentIndex()), nullptr);
    EXPECT_EQ(rows.rs.State(), TRowSetState::Browse);
    EXPECT_EQ(rows.rs.AsInteger("COMPAT"), 2);

    // An entry that carries -1 is a value like the others.
    compat.setModelData(
        [&] {
            auto* c = qobject_cast<QComboBox*>(
                compat.createEditor(view.viewport(), QStyleOptionViewItem(), Cell(x, 2)));
            c->setCurrentIndex(c->findData(-1));
            // Deletion waits for the event loop, so the combo box is still alive when setModelData
            // reads it.
            c->deleteLater();
            return c;
        }(),
        model.get(), Cell(x, 2));
    EXPECT_EQ(rows.rs.AsInteger("COMPAT"), -1);
}

TEST_F(GridDelegates, ReadOnlyCellsOpenNoEditor) {
    rows.rs.LocateKey(na);
    EXPECT_EQ(OpenEditor(na, 1), nullptr);
    EXPECT_EQ(OpenEditor(na, 2), nullptr);
    EXPECT_NE(OpenEditor(na, 0), nullptr);
    // An editor is open in column 0 by now, yet the row is not in edit: opening one changes
    // nothing in the row.
    EXPECT_EQ(rows.rs.State(), TRowSetState::Browse);
}

}  // namespace
