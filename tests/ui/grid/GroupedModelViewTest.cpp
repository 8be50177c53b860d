#include "ui/grid/GroupedModelTestRows.h"

#include "platform/Errors.h"
#include "support/ScriptedMessages.h"
#include "ui/grid/GridDelegates.h"
#include "ui/grid/GroupedView.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using R = TRefRows;

// Rows in display order: HTML{A{x z} B{q}}; the view is shown and focused.
class GroupedView : public ::testing::Test {
protected:
    void SetUp() override {
        x = rows.Add(0, "A", "x");
        q = rows.Add(0, "B", "q");
        z = rows.Add(0, "A", "z");
        rows.rs.First();
        model = std::make_unique<TGroupedModel>(rows.rs);
        R::Configure(*model);
        model->SetMessages(&messages);
        view.setModel(model.get());
        view.resize(500, 300);
        view.show();
        QApplication::setActiveWindow(&view);
        view.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    TRowKey ViewKey() const { return model->KeyOf(view.currentIndex()); }
    QModelIndex Cell(TRowKey key, int column) const { return model->IndexOfKey(key, column); }
    void Key(int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); }
    QWidget* Editor() const { return view.indexWidget(view.currentIndex()); }
    void RefuseBad() {
        rows.rs.BeforePost = [](TRowSet& rs) {
            if (rs.AsString("ATTR") == "bad")
                throw EAbort();
        };
    }

    TRefRows rows;
    TScriptedMessages messages;
    TRowKey x = 0, q = 0, z = 0;
    std::unique_ptr<TGroupedModel> model;
    TGroupedView view;
};

TEST_F(GroupedView, GroupsOpenAndTheRowSetsRowIsCurrent) {
    const QModelIndex html = model->index(0, 0);
    EXPECT_TRUE(view.isExpanded(html));
    EXPECT_TRUE(view.isExpanded(model->index(0, 0, html)));
    EXPECT_TRUE(view.isExpanded(model->index(1, 0, html)));
    EXPECT_EQ(ViewKey(), x);

    // A rebuild opens the groups again and follows the row set.
    view.collapse(html);
    {
        TDisabledControls off(rows.rs);
        rows.Add(1, "P", "color");
        rows.rs.LocateKey(q);
    }
    EXPECT_TRUE(view.isExpanded(model->index(1, 0)));
    EXPECT_TRUE(view.isExpanded(model->index(0, 0, model->index(1, 0))));
    EXPECT_EQ(ViewKey(), q);
    // So does a row added by itself.
    rows.Add(2, "#echo", "var");
    EXPECT_TRUE(view.isExpanded(model->index(2, 0)));
    EXPECT_TRUE(view.isExpanded(model->index(0, 0, model->index(2, 0))));
}

TEST_F(GroupedView, ArrowKeysWalkRowsAndOpenAndCloseGroups) {
    const QModelIndex html = model->index(0, 0);
    const QModelIndex tagA = model->index(0, 0, html);
    Key(Qt::Key_Down);
    EXPECT_EQ(ViewKey(), z);
    EXPECT_EQ(rows.rs.CurrentKey(), z);
    Key(Qt::Key_Down);  // the group row of B stands for its first row
    EXPECT_TRUE(model->IsGroup(view.currentIndex()));
    EXPECT_EQ(rows.rs.CurrentKey(), q);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(view.currentIndex().siblingAtColumn(0), tagA);
    EXPECT_EQ(rows.rs.CurrentKey(), x);

    Key(Qt::Key_Left);
    EXPECT_FALSE(view.isExpanded(tagA));
    Key(Qt::Key_Left);  // on a closed group: up to its parent
    EXPECT_EQ(view.currentIndex().siblingAtColumn(0), html);
    Key(Qt::Key_Down);
    Key(Qt::Key_Right);
    EXPECT_TRUE(view.isExpanded(tagA));

    // Left and Right move between the cells of a data row; Tab goes on to the next row.
    Key(Qt::Key_Down);
    ASSERT_EQ(ViewKey(), x);
    view.setCurrentIndex(Cell(x, 0));
    Key(Qt::Key_Right);
    EXPECT_EQ(view.currentIndex(), Cell(x, 1));
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    EXPECT_EQ(view.currentIndex(), Cell(x, 2));
    Key(Qt::Key_Left);
    EXPECT_EQ(view.currentIndex(), Cell(x, 1));
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    EXPECT_EQ(view.currentIndex(), Cell(z, 0));
    EXPECT_EQ(rows.rs.CurrentKey(), z);
}

TEST_F(GroupedView, F2EditsAndEnterStoresTheRow) {
    view.setCurrentIndex(Cell(x, 0));
    Key(Qt::Key_F2);
    auto* edit = qobject_cast<QLineEdit*>(Editor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->maxLength(), 64);
    EXPECT_EQ(edit->text(), "x");
    edit->selectAll();
    QTest::keyClicks(edit, "href");
    EXPECT_EQ(rows.rs.State(), TRowSetState::Browse);  // nothing stored while typing
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor closes once the key is handled
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(rows.rs.State(), TRowSetState::Browse);
    EXPECT_EQ(rows.rs.AsString("ATTR"), "href");
    // Stored, so the row took its sorted place.
    EXPECT_EQ(Dump(*model), "HTML{A{href z} B{q}}");
    EXPECT_EQ(ViewKey(), x);
}

TEST_F(GroupedView, TypingStartsAnEditAndEscCancelsIt) {
    view.setCurrentIndex(Cell(z, 1));
    QTest::keyClicks(&view, "N");
    auto* edit = qobject_cast<QLineEdit*>(Editor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "N");
    QTest::keyClicks(edit, "umber");
    QTest::keyClick(edit, Qt::Key_Tab);  // stored in the row, the row still being edited
    EXPECT_EQ(rows.rs.State(), TRowSetState::Edit);
    EXPECT_EQ(rows.rs.AsString("TYPE"), "Number");

    // The first Esc drops only the text of the open cell, the second the row's edit.
    if (Editor() == nullptr)
        Key(Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    Key(Qt::Key_Escape);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(rows.rs.State(), TRowSetState::Edit);
    Key(Qt::Key_Escape);
    EXPECT_EQ(rows.rs.State(), TRowSetState::Browse);
    EXPECT_EQ(rows.rs.AsString("TYPE"), "Text");
    EXPECT_EQ(model->IndexOfKey(z, 1).data().toString(), "Text");

    // Enter with no cell open stores the row.
    ASSERT_TRUE(model->setData(Cell(z, 1), QStringLiteral("URL")));
    Key(Qt::Key_Return);
    EXPECT_EQ(rows.rs.State(), TRowSetState::Browse);
    EXPECT_EQ(rows.rs.AsString("TYPE"), "URL");
}

TEST_F(GroupedView, ARefusedStoreKeepsTheSelectionOnTheEditedRow) {
    RefuseBad();
    view.setCurrentIndex(Cell(x, 0));
    Key(Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    QTest::keyClicks(Editor(), "bad");
    qobject_cast<QLineEdit*>(Editor())->setText("bad");
    Key(Qt::Key_Down);
    EXPECT_EQ(rows.rs.CurrentKey(), x);
    EXPECT_EQ(rows.rs.State(), TRowSetState::Edit);
    EXPECT_EQ(rows.rs.AsString("ATTR"), "bad");
    EXPECT_EQ(ViewKey(), x);

    // A click on another row is refused the same way, and selects nothing there.
    const QRect other = view.visualRect(Cell(q, 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, other.center());
    EXPECT_EQ(ViewKey(), x);
    EXPECT_EQ(rows.rs.CurrentKey(), x);
    const QModelIndexList selected = view.selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(model->KeyOf(selected[0]), x);
    // A double click there opens no editor on a row that is not current.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, other.center());
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(ViewKey(), x);

    view.setCurrentIndex(Cell(x, 0));
    Key(Qt::Key_F2);
    qobject_cast<QLineEdit*>(Editor())->setText("good");
    Key(Qt::Key_Down);
    EXPECT_EQ(rows.rs.State(), TRowSetState::Browse);
    EXPECT_EQ(rows.rs.Value(rows.rs.IndexOfKey(x), R::ATTR).AsString(), "good");
    EXPECT_EQ(ViewKey(), rows.rs.CurrentKey());
    EXPECT_NE(ViewKey(), x);
}

TEST_F(GroupedView, FollowsTheRowSetAndTellsWhenTheNodeChanged) {
    QSignalSpy changed(&view, &TGroupedView::NodeChanged);
    Key(Qt::Key_Down);  // by the user: at once
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(model->KeyOf(changed.last()[0].toModelIndex()), z);

    rows.rs.LocateKey(q);  // by the row set: the view at once, the signal once it is done
    EXPECT_EQ(ViewKey(), q);
    EXPECT_EQ(changed.count(), 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(model->KeyOf(changed.last()[0].toModelIndex()), q);

    // The current row deleted: the view goes where the row set goes.
    rows.rs.Delete();
    EXPECT_EQ(ViewKey(), rows.rs.CurrentKey());
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 3);

    // A rebuild that reselects the same row still tells.
    const TRowKey before = rows.rs.CurrentKey();
    {
        TDisabledControls off(rows.rs);
        rows.rs.SetValue(R::TYPE, "Number");
        rows.rs.Post();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(ViewKey(), before);
    EXPECT_TRUE(view.SelectKey(x));
    EXPECT_EQ(rows.rs.CurrentKey(), x);
    EXPECT_FALSE(view.SelectKey(12345));
}

TEST_F(GroupedView, CommitEditStoresTheOpenCellBeforeACommand) {
    view.setCurrentIndex(Cell(q, 0));
    Key(Qt::Key_F2);
    qobject_cast<QLineEdit*>(Editor())->setText("qq");
    view.CommitEdit();
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(rows.rs.AsString("ATTR"), "qq");
    // A row set that moves by itself drops an open cell's text, never stores it elsewhere.
    Key(Qt::Key_F2);
    qobject_cast<QLineEdit*>(Editor())->setText("lost");
    rows.rs.LocateKey(z);
    EXPECT_EQ(ViewKey(), z);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(rows.rs.Value(rows.rs.IndexOfKey(q), R::ATTR).AsString(), "qq");
    EXPECT_EQ(rows.rs.AsString("ATTR"), "z");
}

TEST_F(GroupedView, ARowThatTheRowSetDropsOnLeavingDoesNotLoseTheMove) {
    // The window deletes an empty attribute row when it is left.
    rows.rs.BeforeScroll = [](TRowSet& rs) {
        if (rs.IsNull("ATTR"))
            rs.Delete();
    };
    rows.rs.LocateKey(x);
    rows.rs.Insert();
    rows.rs.SetValue(R::TAG, "A");
    rows.rs.Post();
    const TRowKey empty = rows.rs.CurrentKey();
    ASSERT_EQ(Dump(*model), "HTML{A{_ x z} B{q}}");
    ASSERT_EQ(ViewKey(), empty);
    QCoreApplication::processEvents();
    QSignalSpy changed(&view, &TGroupedView::NodeChanged);
    Key(Qt::Key_Down);
    EXPECT_EQ(Dump(*model), "HTML{A{x z} B{q}}");
    EXPECT_EQ(rows.rs.CurrentKey(), x);
    EXPECT_EQ(ViewKey(), x);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(model->KeyOf(changed.last()[0].toModelIndex()), x);
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
}

// A new row taken back while a cell of it is open (the window cancels an
// insert once the row event that refused it has finished): the open text
// goes with the row, it is not stored into a row set that is telling of the
// change.
TEST_F(GroupedView, AnInsertTakenBackWithItsCellOpenDropsTheCell) {
    rows.rs.LocateKey(x);
    rows.rs.Insert();
    rows.rs.SetValue(R::TAG, "A");
    ASSERT_EQ(Dump(*model), "HTML{A{_ x z} B{q}}");
    view.setCurrentIndex(Cell(rows.rs.CurrentKey(), 0));
    Key(Qt::Key_F2);
    auto* edit = qobject_cast<QLineEdit*>(Editor());
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "typed");
    EXPECT_NO_THROW(rows.rs.Cancel());
    QCoreApplication::processEvents();
    EXPECT_EQ(rows.rs.State(), TRowSetState::Browse);
    EXPECT_EQ(Dump(*model), "HTML{A{x z} B{q}}");
    EXPECT_EQ(Editor(), nullptr);
}

// A click on the open/closed sign of a group row, where the view draws it.
void ClickSign(TGroupedView& view, const QModelIndex& group) {
    const int level = view.GroupedModel()->Level(group);
    const QPoint at(view.columnViewportPosition(0) + view.indentation() * (level + 1) -
                        view.indentation() / 2,
                    view.visualRect(group).center().y());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
}

TEST_F(GroupedView, ClosingTheGroupOfTheCurrentRowMakesTheGroupCurrent) {
    const QModelIndex html = model->index(0, 0);
    const QModelIndex tagA = model->index(0, 0, html);
    struct Case {
        const char* what;
        QModelIndex group;
        TRowKey from;
        TRowKey next;  // the row set's row after Down from the closed group
    } cases[] = {
        {"tag", tagA, z, q},
        {"section", html, q, 0},  // nothing below
        {"tag, the current cell in another column", tagA, x, q},
    };
    for (const Case& c : cases) {
        view.expandAll();
        view.setCurrentIndex(Cell(c.from, c.from == x ? 2 : 0));
        ASSERT_EQ(rows.rs.CurrentKey(), c.from) << c.what;
        QSignalSpy changed(&view, &TGroupedView::NodeChanged);
        ClickSign(view, c.group);
        EXPECT_FALSE(view.isExpanded(c.group)) << c.what;
        EXPECT_EQ(view.currentIndex().siblingAtColumn(0), c.group) << c.what;
        EXPECT_EQ(view.currentIndex().column(), c.from == x ? 2 : 0) << c.what;
        // The group's row stands for its first row, as after any move there.
        EXPECT_EQ(rows.rs.CurrentKey(), x) << c.what;
        EXPECT_TRUE(view.selectionModel()->isRowSelected(c.group.row(), c.group.parent()))
            << c.what;
        ASSERT_EQ(changed.count(), 1) << c.what;
        EXPECT_EQ(changed.last()[0].toModelIndex().siblingAtColumn(0), c.group) << c.what;
        Key(Qt::Key_Down);
        EXPECT_EQ(rows.rs.CurrentKey(), c.next == 0 ? x : c.next) << c.what;
    }

    // Closing a group the current row is not in leaves the current row alone.
    view.expandAll();
    view.setCurrentIndex(Cell(q, 0));
    view.collapse(tagA);
    EXPECT_EQ(ViewKey(), q);
}

TEST_F(GroupedView, AGroupClosedOverARowThatCannotBeStoredOpensAgain) {
    RefuseBad();
    const QModelIndex tagA = model->index(0, 0, model->index(0, 0));
    view.setCurrentIndex(Cell(z, 0));
    Key(Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    qobject_cast<QLineEdit*>(Editor())->setText("bad");
    view.collapse(tagA);
    EXPECT_TRUE(view.isExpanded(tagA));
    EXPECT_EQ(ViewKey(), z);
    EXPECT_EQ(rows.rs.CurrentKey(), z);
    EXPECT_EQ(rows.rs.State(), TRowSetState::Edit);
    EXPECT_EQ(rows.rs.AsString("ATTR"), "bad");
}

TEST(GroupedViewSearch, TypingFindsGroupRowsByTheirOwnValue) {
    TRefRows rows;
    {
        TDisabledControls off(rows.rs);
        rows.Add(0, "A", "tabindex");
        rows.Add(0, "A", "href");
        rows.Add(0, "TABLE", "border");
        rows.Add(0, "TD", "align");
        rows.Add(3, "@ASP", "LANGUAGE");
        rows.Add(5, "note", "to");
        rows.rs.First();
    }
    TGroupedModel model(rows.rs);
    R::Configure(model);
    model.SetGroupCaption([](const TGroupPath& path) -> std::string {
        const std::string value = path.back().Value.AsString();
        if (path.size() == 1)
            return "Section: " + value;
        if (value == "@ASP")
            return "Directives";
        return (path[0].Value.AsString() == "XML" ? "Element: " : "Tag: ") + value;
    });
    TGroupedView view;
    view.setModel(&model);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);  // as the main window browses
    view.resize(500, 400);
    view.show();
    QApplication::setActiveWindow(&view);
    view.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));

    auto shown = [&] {
        const QModelIndex i = view.currentIndex();
        return (model.IsGroup(i) ? "group " : "row ") + i.siblingAtColumn(0).data().toString();
    };
    struct Case {
        const char* typed;
        QString found;
    } cases[] = {
        {"table", "group Tag: TABLE"},      // not A's "tabindex"
        {"td", "group Tag: TD"},            // another tag
        {"TaBlE", "group Tag: TABLE"},      // in any case
        {"tab", "row tabindex"},            // from the top, A's attribute comes first
        {"html", "group Section: HTML"},    // a section by its name
        {"note", "group Element: note"},    // whatever the caption's words
        {"xml", "group Section: XML"},      // a section again
        {"@", "group Directives"},          // by its value
        {"dir", "group Directives"},        // and by a caption that is a name of its own
        {"border", "row border"},           // data rows by their text, as before
        {"element", "group Section: ASP"},  // the words of the captions find nothing
    };
    for (const Case& c : cases) {
        view.setCurrentIndex(model.index(0, 0));  // the first row: ASP's section
        view.keyboardSearch({});                  // a new search
        QTest::keyClicks(&view, c.typed);
        EXPECT_EQ(shown(), c.found) << c.typed;
    }

    // The same key again goes on to the next row that begins with it.
    view.setCurrentIndex(model.index(0, 0));
    view.keyboardSearch({});
    QTest::keyClicks(&view, "ttt");
    EXPECT_EQ(shown(), "group Tag: TD");
    EXPECT_EQ(rows.rs.AsString("ATTR"), "align") << "the row set follows the find";

    // Keys that come slowly start a new search each.
    view.setCurrentIndex(model.index(0, 0));
    view.keyboardSearch({});
    QTest::keyClicks(&view, "b");
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(&view, "n");
    EXPECT_EQ(shown(), "group Element: note");
}

TEST_F(GroupedView, ColumnsFitTheWidthAfterAMoveAndOnEveryResize) {
    QHeaderView* h = view.header();
    auto widths = [&] {
        std::vector<int> out;
        for (int visual = 0; visual < h->count(); ++visual)
            out.push_back(h->sectionSize(h->logicalIndex(visual)));
        return out;
    };
    auto fits = [&](const std::vector<double>& shares) {
        // The view lays out and shows or hides its scroll bars in posted
        // steps, which a busy machine runs late; the checks below say what
        // is wrong when waiting does not help.
        (void)QTest::qWaitFor(
            [&] {
                const std::vector<int> w = widths();
                return w[0] + w[1] + w[2] == view.viewport()->width() &&
                       !view.horizontalScrollBar()->isVisible();
            },
            2000);
        const std::vector<int> w = widths();
        const int width = view.viewport()->width();
        EXPECT_EQ(w[0] + w[1] + w[2], width);
        for (std::size_t i = 0; i < shares.size(); ++i)
            EXPECT_NEAR(w[i], width * shares[i], 2) << "visual column " << i;
        EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    };
    // A drag with the left button held, as the user does it.
    auto drag = [&](QPoint from, QPoint to) {
        QWidget* port = h->viewport();
        auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent e(type, at, port->mapToGlobal(at), Qt::LeftButton, buttons, {});
            QApplication::sendEvent(port, &e);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int step = 1; step <= 10; ++step)
            send(QEvent::MouseMove, from + (to - from) * step / 10, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
        QTest::qWait(20);
    };
    const int mid = h->height() / 2;
    fits({1 / 3.0, 1 / 3.0, 1 / 3.0});

    // The user makes Attribute wider: shares 2 : 1 : 1 or so.
    const int attrRight = h->sectionViewportPosition(0) + h->sectionSize(0);
    drag({attrRight - 1, mid}, {attrRight - 1 + view.viewport()->width() / 6, mid});
    const std::vector<int> before = widths();
    const double total = before[0] + before[1] + before[2];
    const std::vector<double> shares = {before[0] / total, before[1] / total, before[2] / total};
    fits(shares);

    // Type dragged behind Compatibility: each column keeps its width.
    const int typeAt = h->sectionViewportPosition(1) + h->sectionSize(1) / 2;
    drag({typeAt, mid}, {view.viewport()->width() - 5, mid});
    ASSERT_EQ(h->visualIndex(1), 2) << "Type moved";
    fits({shares[0], shares[2], shares[1]});

    for (int width : {900, 420, 700}) {
        view.resize(width, 300);
        QTest::qWait(20);
        fits({shares[0], shares[2], shares[1]});
    }
}

TEST_F(GroupedView, OutlivesItsModel) {
    model.reset();
    view.repaint();
    Key(Qt::Key_Down);
    EXPECT_EQ(view.GroupedModel(), nullptr);
    EXPECT_FALSE(view.SelectKey(x));
}

// Section colours through the hook, as the main window sets them; the
// picture is kept for a look.
TEST(GroupedViewPicture, GroupRowsSpanTheWidthInTheirColours) {
    TRefRows rows;
    {
        TDisabledControls off(rows.rs);
        for (int i = 0; i < 300; ++i)
            rows.Add(i % 3, "tag" + std::to_string(i % 11), "attribute" + std::to_string(i),
                     i % 5 == 0 ? "N/A" : "Text", i % 8 - 1);
        rows.rs.First();
    }
    const QColor sections[] = {{128, 0, 0}, {0, 0, 128}, {0, 128, 0}};
    auto lighten = [](const QColor& c) {
        auto up = [](int v) { return v + ((256 - v) / 5) * 4; };
        return QColor(std::min(255, up(c.red())), std::min(255, up(c.green())),
                      std::min(255, up(c.blue())));
    };
    TGroupedModel model(rows.rs);
    R::Configure(model);
    model.SetGroupStyle([&](const TGroupPath& path, int role) -> QVariant {
        const QColor base = sections[path[0].Position % 3];
        if (role == Qt::BackgroundRole)
            return path.size() == 1 ? base : lighten(base);
        if (role == Qt::ForegroundRole)
            return path.size() == 1 ? QColor(Qt::white) : QColor(Qt::black);
        return {};
    });
    TPickListDelegate types;
    types.SetItems({"Number", "Text", "URL"});
    TCompatDelegate compat;
    TGroupedView view;
    view.setModel(&model);
    view.setItemDelegateForColumn(1, &types);
    view.setItemDelegateForColumn(2, &compat);
    view.resize(640, 480);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.scrollToTop();
    const QImage picture = view.grab().toImage();
    picture.save(QDir::temp().filePath("marovane-grouped-grid.png"));

    const QModelIndex css = model.index(0, 0);
    const QRect sectionRow = view.visualRect(css);
    const QRect tagRow = view.visualRect(model.index(0, 0, css));
    const QPoint offset = view.viewport()->mapTo(&view, QPoint(0, 0));
    const int right = view.viewport()->width() - 3;
    EXPECT_EQ(picture.pixelColor(offset + QPoint(right, sectionRow.center().y())), sections[0]);
    EXPECT_EQ(picture.pixelColor(offset + QPoint(right, tagRow.center().y())),
              lighten(sections[0]));

    // Where the first section ends and the second begins, with the current row.
    const QModelIndex html = model.index(1, 0);
    view.scrollTo(model.index(model.rowCount(css) - 1, 0, css), QAbstractItemView::PositionAtTop);
    view.SelectKey(model.KeyOf(model.index(1, 0, model.index(0, 0, html))));
    const QImage second = view.grab().toImage();
    second.save(QDir::temp().filePath("marovane-grouped-grid-2.png"));
    const QRect htmlRow = view.visualRect(html);
    ASSERT_TRUE(view.viewport()->rect().contains(htmlRow.center()));
    EXPECT_EQ(second.pixelColor(offset + QPoint(right, htmlRow.center().y())), sections[1]);
}

}  // namespace
