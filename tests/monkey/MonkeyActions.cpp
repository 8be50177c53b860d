#include "monkey/MonkeyTables.h"

#include "model/ReferenceModel.h"
#include "rows/RowSet.h"
#include "shell/Globals.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"
#include "ui/main/EditRefUnit.h"
#include "ui/pane/PropertyPane.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QWhatsThis>
#include <string>

const std::vector<TMonkeyWindow>& MonkeyWindows() {
    static const std::vector<TMonkeyWindow> windows = {
        {"main window", "TfrmEditRef", nullptr},
        {"property pane", "TPropertyPane", "actnShowProperties"},
        {"find bar", "TFindBar", "actnFind"},
        {"problems panel", "TProblemsPanel", "actnShowProblems"},
        {"tag dialog", "TfrmEditTag", "actnAddHTMLTag"},
        {"operator dialog", "TfrmEditOperator", "actnAddScript"},
        {"one-line input", "TfrmInputLine", "actnAddAttribute"},
        {"type wizard", "TfrmTypeWizard", "actnNewType"},
        {"type editor", "TfrmTypeEditor", "actnEditType"},
        {"types list", "TfrmTypesList", "actnShowTypes"},
        {"compatibility editor", "TfrmCompatEditor", "actnCompatibility"},
        {"about box", "TAboutFrm", "actnAbout"},
        {"help window", "THelpWindow", "actnHelpContents"},
        {"undo history", "QUndoView", "actnShowUndoHistory"},
        {"import window", "TfrmImport", "actnImport"},
        {"review of changes", "TfrmReviewChanges", "actnReviewChanges"},
        {"choice of an item", "TfrmChooseItem", "actnSetType"},
    };
    return windows;
}

namespace {

// Texts that have broken windows before: the limits of a short string,
// names equal but for case, characters outside the code page, a tab.
std::string HardText(TMonkey& m) {
    static const std::vector<std::string> texts = {
        "",
        std::string(255, 'a'),
        std::string(256, 'b'),
        "width",
        "WIDTH",
        "Width",
        " lead",
        "trail ",
        "\xC3\xA9",      // é
        "\xE2\x82\xAC",  // €
        "\xE4\xB8\xAD",  // 中
        "\t",
        "A",
        "a",
        "@media",
        "!x",
        "x.y",
        "1",
        "-1",
        "65536",
        "Text",
        "URL",
        "new",
    };
    int at = m.Decide.Pick(static_cast<int>(texts.size()) + 1, "hard text");
    if (at < static_cast<int>(texts.size()))
        return texts[at];
    // A name already taken: the focused row's tag.
    return m.Window() ? m.Window()->SelectedTag() : "A";
}

// Typing as the keyboard does; QTest's typing knows only ASCII. A key may
// close the control typed into (a menu's mnemonic runs its command and the
// menu goes): a user's next keys no longer reach it, so the typing ends.
void TypeInto(QWidget* w, const std::string& text) {
    QPointer<QWidget> to = w;
    for (QChar c : QString::fromUtf8(text.c_str())) {
        if (!to || !to->isVisible())
            return;
        if (c.unicode() < 0x80)
            QTest::keyClick(w, c.toLatin1());
        else {
            QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), {});
            QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), {});
        }
    }
}

std::string Describe(const QObject* o) {
    if (!o)
        return "<none>";
    std::string name = o->objectName().toStdString();
    return std::string(o->metaObject()->className()) + (name.empty() ? "" : " " + name);
}

template <class T> T* PickOf(TMonkey& m, const QList<T*>& list, const std::string& what) {
    if (list.isEmpty())
        return nullptr;
    return list[m.Decide.Pick(static_cast<int>(list.size()), what)];
}

// The visible, enabled widgets of a window (not those of another window
// inside it).
QList<QWidget*> Controls(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && w->window() == window && w->width() > 0 &&
            w->height() > 0)
            out.push_back(w);
    return out;
}

// Keys go to the focused control of the window acted in, as the platform
// delivers a user's keys. A focus left on a hidden widget or on another
// window's (a closed menu keeps it on the offscreen platform) receives no
// key from a user: typed into, a closed menu would still run the commands
// of its mnemonics, once for each key.
QWidget* Focused(QWidget* window) {
    QWidget* f = QApplication::focusWidget();
    return f && f->isVisible() && (f == window || window->isAncestorOf(f)) ? f : window;
}

struct TKey {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* name;
};
const TKey Keys[] = {
    {Qt::Key_Up, {}, "Up"},
    {Qt::Key_Down, {}, "Down"},
    {Qt::Key_Left, {}, "Left"},
    {Qt::Key_Right, {}, "Right"},
    {Qt::Key_Tab, {}, "Tab"},
    {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
    {Qt::Key_Return, {}, "Enter"},
    {Qt::Key_Escape, {}, "Esc"},
    {Qt::Key_F2, {}, "F2"},
    {Qt::Key_Delete, {}, "Delete"},
    {Qt::Key_Space, {}, "Space"},
    {Qt::Key_Home, {}, "Home"},
    {Qt::Key_End, {}, "End"},
    {Qt::Key_PageDown, {}, "PageDown"},
    {Qt::Key_A, {}, "a"},
    {Qt::Key_Z, Qt::ShiftModifier, "Z"},
    {Qt::Key_Backspace, {}, "Backspace"},
    {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
    {Qt::Key_Down, Qt::ControlModifier, "Ctrl+Down"},
    {Qt::Key_Down, Qt::ShiftModifier, "Shift+Down"},
};

void Key(TMonkey& m, QWidget* window) {
    const TKey& k = Keys[m.Decide.Pick(std::size(Keys), "key")];
    QWidget* to = Focused(window);
    m.Decide.Note(std::string("key ") + k.name + " to " + Describe(to));
    QTest::keyClick(to, k.key, k.mods);
}

void Type(TMonkey& m, QWidget* window) {
    QWidget* to = Focused(window);
    if (m.Decide.Chance(50, "select all first"))
        QTest::keyClick(to, Qt::Key_A, Qt::ControlModifier);
    const std::string text = HardText(m);
    m.Decide.Note("type " + std::to_string(text.size()) + " bytes '" + text.substr(0, 20) +
                  "' to " + Describe(to));
    TypeInto(to, text);
}

// A command of the window: its own actions, those of its menus and its tool
// bar; only enabled ones, as the user can reach no other.
void Command(TMonkey& m, QWidget* window) {
    QList<QAction*> actions;
    for (QAction* a : window->findChildren<QAction*>())
        if (a->isEnabled() && !a->isSeparator() && !a->menu() && !a->text().isEmpty())
            actions.push_back(a);
    // A popup menu: one of its items.
    if (auto* menu = qobject_cast<QMenu*>(window)) {
        actions.clear();
        for (QAction* a : menu->actions())
            if (a->isEnabled() && !a->isSeparator())
                actions.push_back(a);
    }
    QAction* a = PickOf(m, actions, "command");
    if (!a)
        return;
    m.Decide.Note("command " + Describe(a) + " '" + a->text().toStdString() + "'");
    if (auto* menu = qobject_cast<QMenu*>(window)) {
        if (a->menu())
            return;
        menu->close();
    }
    a->trigger();
}

QPoint PointIn(TMonkey& m, QWidget* w) {
    return {m.Decide.Pick(std::max(1, w->width()), "x"),
            m.Decide.Pick(std::max(1, w->height()), "y")};
}

void Click(TMonkey& m, QWidget* window, bool twice) {
    QWidget* w = PickOf(m, Controls(window), "widget to click");
    if (!w)
        return;
    // Buttons mostly in their middle, where a click takes.
    QPoint at = qobject_cast<QAbstractButton*>(w) && m.Decide.Chance(70, "middle")
                    ? w->rect().center()
                    : PointIn(m, w);
    m.Decide.Note(std::string(twice ? "double click " : "click ") + Describe(w) + " at " +
                  std::to_string(at.x()) + "," + std::to_string(at.y()));
    if (twice)
        QTest::mouseDClick(w, Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(w, m.Decide.Chance(10, "right button") ? Qt::RightButton : Qt::LeftButton,
                          {}, at);
}

void PressButton(TMonkey& m, QWidget* window) {
    QList<QAbstractButton*> buttons;
    for (QWidget* w : Controls(window))
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            buttons.push_back(b);
    QAbstractButton* b = PickOf(m, buttons, "button");
    if (!b)
        return;
    m.Decide.Note("press " + Describe(b) + " '" + b->text().toStdString() + "'");
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

// A random node of a view, found by descending from the top.
QModelIndex RandomNode(TMonkey& m, QAbstractItemModel& model) {
    QModelIndex node;
    for (int depth = 0; depth < 4; ++depth) {
        const int rows = model.rowCount(node);
        if (rows == 0)
            break;
        QModelIndex child = model.index(m.Decide.Pick(rows, "row"), 0, node);
        node = child;
        if (model.rowCount(node) == 0 || m.Decide.Chance(15, "stop here"))
            break;
    }
    if (node.isValid()) {
        const int columns = model.columnCount(node.parent());
        node = node.siblingAtColumn(m.Decide.Pick(std::max(1, columns), "column"));
    }
    return node;
}

// Clicks a node of a view (the main grid or any list of the window).
bool ClickNode(TMonkey& m, QAbstractItemView& view, bool twice) {
    QAbstractItemModel* model = view.model();
    if (!model)
        return false;
    const QModelIndex node = RandomNode(m, *model);
    if (!node.isValid())
        return false;
    view.scrollTo(node);
    const QRect r = view.visualRect(node);
    if (!r.isValid() || !view.viewport()->rect().intersects(r))
        return false;
    // Now and then with Ctrl or Shift, which select many rows where the view allows it.
    static constexpr Qt::KeyboardModifier Modifiers[] = {Qt::NoModifier, Qt::ControlModifier,
                                                         Qt::ShiftModifier};
    const Qt::KeyboardModifier modifier = twice || !m.Decide.Chance(25, "with a key held")
                                              ? Qt::NoModifier
                                              : Modifiers[1 + m.Decide.Pick(2, "key")];
    m.Decide.Note(std::string(twice ? "double click " : "click ") + Describe(&view) + " node '" +
                  node.data().toString().toStdString() + "' column " +
                  std::to_string(node.column()) +
                  (modifier == Qt::ControlModifier ? " with Ctrl"
                   : modifier == Qt::ShiftModifier ? " with Shift"
                                                   : ""));
    if (twice)
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, r.center());
    else
        QTest::mouseClick(view.viewport(), Qt::LeftButton, modifier, r.center());
    return true;
}

void ClickView(TMonkey& m, QWidget* window) {
    QList<QAbstractItemView*> views;
    for (QWidget* w : Controls(window))
        if (auto* v = qobject_cast<QAbstractItemView*>(w))
            views.push_back(v);
    if (QAbstractItemView* v = PickOf(m, views, "view"))
        ClickNode(m, *v, m.Decide.Chance(20, "twice"));
}

QAction* MainAction(TMonkey& m, const char* name) {
    return m.Window()->findChild<QAction*>(name);
}

void Trigger(TMonkey& m, const char* name) {
    QAction* a = MainAction(m, name);
    if (a && a->isEnabled()) {
        m.Decide.Note(std::string("command ") + name);
        a->trigger();
    }
}

// How users leave what they changed in a row: stay, move, store, take back,
// delete it, or hide the pane.
void LeaveRow(TMonkey& m) {
    TGroupedView& grid = m.Window()->Grid();
    switch (m.Decide.Pick(8, "leave the row")) {
    case 0:
        m.Decide.Note("stay");
        break;
    case 1:
        m.Decide.Note("key Down to the grid");
        QTest::keyClick(&grid, Qt::Key_Down);
        break;
    case 2:
        m.Decide.Note("key Up to the grid");
        QTest::keyClick(&grid, Qt::Key_Up);
        break;
    case 3:
        m.Decide.Note("key Enter");
        QTest::keyClick(Focused(m.Window()), Qt::Key_Return);
        break;
    case 4:
        m.Decide.Note("key Esc");
        QTest::keyClick(Focused(m.Window()), Qt::Key_Escape);
        break;
    case 5:
        Trigger(m, "actnDelete");
        break;
    case 6:
        Trigger(m, "actnShowProperties");
        break;
    default:
        ClickNode(m, grid, false);
        break;
    }
}

// Edit a cell of a row, then leave it one of the ways.
void EditRow(TMonkey& m, QWidget*) {
    TGroupedView& grid = m.Window()->Grid();
    if (!ClickNode(m, grid, false))
        return;
    if (m.Decide.Chance(50, "F2 rather than a double click"))
        QTest::keyClick(&grid, Qt::Key_F2);
    else
        ClickNode(m, grid, true);
    QWidget* editor = Focused(m.Window());
    if (editor != &grid && editor != m.Window()) {
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        const std::string text = HardText(m);
        m.Decide.Note("type into the cell '" + text.substr(0, 20) + "'");
        TypeInto(editor, text);
    }
    LeaveRow(m);
}

// Change something on a page of the property pane, then leave the row.
void ChangePage(TMonkey& m, QWidget*) {
    QAction* show = MainAction(m, "actnShowProperties");
    if (show && !show->isChecked())
        show->trigger();
    TGroupedView& grid = m.Window()->Grid();
    ClickNode(m, grid, false);
    TPropertyPane& pane = m.Window()->Pane();
    if (!pane.isVisible())
        return;
    for (int i = 0, n = 1 + m.Decide.Pick(3, "changes on the page"); i < n; ++i) {
        QList<QWidget*> controls;
        for (QWidget* w : pane.findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && w->width() > 0)
                controls.push_back(w);
        QWidget* w = PickOf(m, controls, "control of the page");
        if (!w)
            return;
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            ClickNode(m, *view, false);
            QTest::keyClick(view, Qt::Key_Space);
        } else {
            m.Decide.Note("click " + Describe(w));
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
            if (m.Decide.Chance(40, "type there")) {
                const std::string text = HardText(m);
                TypeInto(Focused(m.Window()), text);
            }
        }
    }
    LeaveRow(m);
}

void OpenWindow(TMonkey& m, QWidget*) {
    const auto& windows = MonkeyWindows();
    const TMonkeyWindow& w = windows[m.Decide.Pick(static_cast<int>(windows.size()), "window")];
    if (!w.opener)
        return;
    // The type editor needs a typed row, the attribute input a tag: a row first.
    if (m.Decide.Chance(50, "a row first"))
        ClickNode(m, m.Window()->Grid(), false);
    Trigger(m, w.opener);
}

void ArmFault(TMonkey& m, QWidget*) {
    if (m.Decide.Chance(50, "fail a call rather than a byte count")) {
        m.FileSystem.FailAtCall = m.FileSystem.Calls + 1 + m.Decide.Pick(8, "failing call");
        m.Decide.Note("the file system fails its call " + std::to_string(m.FileSystem.FailAtCall));
    } else {
        m.FileSystem.FailAfterBytes =
            m.FileSystem.BytesWritten + m.Decide.Pick(200000, "failing byte");
        m.Decide.Note("the file system fails after byte " +
                      std::to_string(m.FileSystem.FailAfterBytes));
    }
    Trigger(m, m.Decide.Chance(50, "save all") ? "actnSaveAll" : "actnSaveHTML");
}

void CloseWindow(TMonkey& m, QWidget* window) {
    if (m.Decide.Chance(60, "Esc rather than the close button")) {
        m.Decide.Note("key Esc to " + Describe(window));
        QTest::keyClick(Focused(window), Qt::Key_Escape);
    } else {
        m.Decide.Note("close " + Describe(window));
        window->close();
    }
}

struct TMonkeyAction {
    const char* name;
    // How often, among the actions that apply, in the main window and in
    // another window (a dialog, a popup).
    int mainWeight, otherWeight;
    void (*act)(TMonkey&, QWidget*);
};

const TMonkeyAction Actions[] = {
    {"command", 14, 8, Command},
    {"key", 14, 20, Key},
    {"type", 6, 14, Type},
    {"click", 8, 16, [](TMonkey& m, QWidget* w) { Click(m, w, false); }},
    {"double click", 2, 4, [](TMonkey& m, QWidget* w) { Click(m, w, true); }},
    {"button", 0, 14, PressButton},
    {"view", 10, 10, ClickView},
    {"edit row", 14, 0, EditRow},
    {"change page", 10, 0, ChangePage},
    {"open window", 8, 0, OpenWindow},
    {"fault", 2, 0, ArmFault},
    {"close", 1, 4, CloseWindow},
};

}  // namespace

void MonkeyAct(TMonkey& m, QWidget* active, bool nested) {
    if (!active)
        return;
    const bool main = !nested && active == m.Window();
    int total = 0;
    for (const TMonkeyAction& a : Actions)
        total += main ? a.mainWeight : a.otherWeight;
    // Where the main window stands, for whoever reads the log.
    const TRowSet& rows = m.Window()->Rows();
    static const char* states[] = {"browse", "edit", "insert"};
    m.Decide.Note(std::string("state ") + states[static_cast<int>(rows.State())] + " row " +
                  std::to_string(rows.CurrentIndex()) + " '" + m.Window()->SelectedTag() + "' '" +
                  m.Window()->SelectedAttr() + "', focus " + Describe(QApplication::focusWidget()));
    int at = m.Decide.Pick(total, "action in " + Describe(active));
    for (const TMonkeyAction& a : Actions) {
        at -= main ? a.mainWeight : a.otherWeight;
        if (at < 0) {
            m.Decide.Note(std::string("action ") + std::to_string(m.ActionCount()) + ": " + a.name);
            a.act(m, active);
            return;
        }
    }
}

bool MonkeyWindowAtRest(const TfrmEditRef& window) {
    if (window.Rows().State() != TRowSetState::Browse)
        return false;
    for (QWidget* w : window.Grid().viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            return false;  // a cell editor
    return true;
}

void MonkeyLeaveEditing(TMonkey& m) {
    m.Decide.Note("finishing: Esc twice");
    QTest::keyClick(&m.Window()->Grid(), Qt::Key_Escape);
    QTest::keyClick(Focused(m.Window()), Qt::Key_Escape);
    if (m.Window()->Rows().State() != TRowSetState::Browse)
        m.Window()->Rows().Cancel();
}

void MonkeyCloseActive(TMonkey& m) {
    QWidget* active = m.ActiveWindow();
    m.Decide.Note("closing " + Describe(active));
    // Esc first: it drops the text of an open cell, which a dialog would
    // otherwise try to store (and keep the dialog open when it cannot).
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == active) {
        QPointer<QWidget> still = active;
        QTest::keyClick(focus, Qt::Key_Escape);
        if (!still || !still->isVisible())
            return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(active))
        dialog->reject();
    else if (active && active != m.Window())
        active->close();
}
