#include "ui/grid/GroupedView.h"
#include "ui/main/EditRefUnit.h"
#include "ui/main/EditRefWorld.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSettings>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// A separator comes out as "-", so comparing one list checks the grouping as well as the captions.
// The mnemonic mark stays in the text, as in "E&xit".
QStringList Captions(const QList<QAction*>& actions) {
    QStringList out;
    for (auto* a : actions)
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

QToolBar* Bar(const TfrmEditRef& w) {
    return w.findChild<QToolBar*>("barStandard");
}

void ClearLayout() {
    // A bar left hidden by an earlier run would otherwise be restored, and the first window would
    // not start with the bar shown.
    QSettings s(TfrmEditRef::LayoutOrganization, TfrmEditRef::LayoutApplication);
    s.remove(TfrmEditRef::LayoutGroup);
}

// Drags a tool bar by its handle, with the left button held, to `to` (in the
// bar's coordinates); out of the window's bar area it floats there.
void DragBar(QToolBar* bar, QPoint to) {
    // The style places the handle from this option alone, so it has to describe a movable,
    // horizontal bar at the top; without the movable feature there is no handle to take hold of.
    QStyleOptionToolBar opt;
    opt.initFrom(bar);
    opt.features = QStyleOptionToolBar::Movable;
    opt.toolBarArea = Qt::TopToolBarArea;
    opt.state |= QStyle::State_Horizontal;
    const QPoint from = bar->style()->subElementRect(QStyle::SE_ToolBarHandle, &opt, bar).center();
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, bar->mapToGlobal(at), Qt::LeftButton, buttons, {});
        QApplication::sendEvent(bar, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // The last step lands exactly on the target. From (5, 10) to (45, 310) the first move is at
    // (9, 40).
    for (int step = 1; step <= 10; ++step)
        send(QEvent::MouseMove, from + (to - from) * step / 10, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

}  // namespace

TEST(EditRefFrame, MenusInOrderWithShortcutsAndHelpContexts) {
    TEditRefWorld env;
    TfrmEditRef w(env.Context());
    // The desktop shows "Marovane*" while anything is unsaved.
    EXPECT_EQ(w.windowTitle(), "Marovane[*]");
    EXPECT_FALSE(w.isWindowModified());
    EXPECT_EQ(Captions(w.menuBar()->actions()),
              (QStringList{"&File", "&Edit", "&Types", "&Options", "&Help"}));
    auto* file = w.menuBar()->actions()[0]->menu();
    EXPECT_EQ(Captions(file->actions()),
              (QStringList{"&Open...", "&Revert", "-", "&Save", "Save &As", "&Save All",
                           "&Review Changes...", "-", "&Import...", "-", "E&xit"}));
    EXPECT_EQ(Captions(file->actions()[0]->menu()->actions()),
              (QStringList{"&HTML", "&CSS", "&ASP", "&SSI", "&XML", "&WML", "JavaScript", "PHP"}));

    struct Case {
        QAction* action;
        const char* shortcut;
        int help;
    } cases[] = {
        {Action(w, "actnRevert"), "Ctrl+Shift+R", 4562},
        {Action(w, "actnUndo"), "Ctrl+Z", 4922},
        {Action(w, "actnRedo"), "Ctrl+Y", 4932},
        {Action(w, "actnShowUndoHistory"), "", 4942},
        {Action(w, "actnSaveAll"), "Ctrl+Shift+T", 655},
        {Action(w, "actnImport"), "", 7701},
        {Action(w, "actnExit"), "Alt+F4", 4582},
        {Action(w, "actnReviewChanges"), "", 7801},
        {Action(w, "actnAddAttribute"), "Ctrl+Shift+A", 656},
        {Action(w, "actnDelete"), "Ctrl+Shift+D", 657},
        {Action(w, "actnCopy"), "Ctrl+C", 7901},
        {Action(w, "actnSetType"), "", 7902},
        {Action(w, "actnSetCompat"), "", 7903},
        {Action(w, "actnCopyAttributes"), "", 7904},
        {Action(w, "actnCompatibility"), "", 702},
        {Action(w, "actnNewType"), "Ctrl+Ins", 660},
        {Action(w, "actnEditType"), "Ctrl+E", 659},
        {Action(w, "actnShowTypes"), "Ctrl+T", 661},
        {Action(w, "actnShowProperties"), "Ctrl+P", 658},
        {Action(w, "actnColoredSections"), "", 4552},
        {Action(w, "actnHelpContents"), "F1", 6},
        {Action(w, "actnWhatsThis"), "", 10},
        {Action(w, "actnAbout"), "", 2446},
        {Action(w, "actnOpenPHP"), "", 653},
        {Action(w, "actnSaveHTML"), "", 654},
        {Action(w, "actnSaveAsSSI"), "", 4572},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.action->shortcut().toString(), c.shortcut) << c.action->text().toStdString();
        EXPECT_EQ(c.action->property("helpContext").toInt(), c.help)
            << c.action->text().toStdString();
    }
    EXPECT_FALSE(Action(w, "actnShowProperties")->isChecked());
    EXPECT_TRUE(Action(w, "actnColoredSections")->isChecked());
    EXPECT_EQ(Captions(w.findChild<QMenu*>("popupGrid")->actions()),
              (QStringList{"&Edit Type", "&Delete", "-", "Set &Type...", "Set &Compatibility...",
                           "&Copy Attributes From...", "-", "&Add", "&Add Attribute"}));
}

TEST(EditRefFrame, BarLayoutIsRestoredWhenPresentAndAlwaysSaved) {
    ClearLayout();
    {
        TEditRefWorld env;
        TfrmEditRef w(env.Context());
        // In a window that is not shown no child is visible, so the test asks isHidden, which
        // tells whether the bar itself was hidden.
        EXPECT_FALSE(w.findChild<QToolBar*>("barStandard")->isHidden());
        w.findChild<QToolBar*>("barStandard")->setVisible(false);
    }  // destroying the window stores the layout
    {
        QSettings s(TfrmEditRef::LayoutOrganization, TfrmEditRef::LayoutApplication);
        EXPECT_TRUE(s.childGroups().contains("Marovane"));
    }
    {
        TEditRefWorld env;
        TfrmEditRef w(env.Context());
        EXPECT_TRUE(w.findChild<QToolBar*>("barStandard")->isHidden());
    }
    ClearLayout();
}

TEST(EditRefFrame, AboutOpensTheAboutBox) {
    TEditRefWorld env;
    TfrmEditRef w(env.Context());
    env.windows.Expect("About");
    Action(w, "actnAbout")->trigger();
    EXPECT_EQ(env.windows.Opened(), std::vector<std::string>{"About"});
}

// The layout is kept when the window is closed, while a floating bar is still
// shown: by the time the window is destroyed that bar's window is closed too.
TEST(EditRefFrame, AFloatingBarFloatsAgainWhereTheUserLeftIt) {
    ClearLayout();
    QRect where;
    {
        TEditRefWorld env;
        TfrmEditRef w(env.Context());
        w.move(100, 100);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        DragBar(Bar(w), {40, 300});
        ASSERT_TRUE(Bar(w)->isFloating());
        QTest::qWait(50);  // the bar settles where it was left
        where = Bar(w)->geometry();
        // As the program runs: closing the window ends the message loop, and
        // the application closes its other windows on the way out.
        QTimer::singleShot(0, &w, [&] { Action(w, "actnExit")->trigger(); });
        // If closing the window does not end the loop, this timer does after ten seconds. A
        // single-shot timer is inactive once it has fired, which is how the check after the loop
        // tells the two endings apart.
        QTimer stuck;  // should the loop not end
        stuck.setSingleShot(true);
        QObject::connect(&stuck, &QTimer::timeout, qApp, &QCoreApplication::quit);
        stuck.start(10000);
        QApplication::exec();
        // A quit still queued would be delivered in the waits for the second window below.
        QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
        EXPECT_TRUE(stuck.isActive()) << "the loop ended by the close";
        EXPECT_FALSE(w.isVisible());
    }
    TEditRefWorld env;
    TfrmEditRef w(env.Context());
    w.move(100, 100);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(100);  // the bars settle as they were restored
    EXPECT_TRUE(Bar(w)->isFloating());
    EXPECT_FALSE(Bar(w)->isHidden());
    // A floating bar is a window of its own, so these are screen coordinates. The position is
    // compared and the size is not.
    EXPECT_EQ(Bar(w)->geometry().topLeft(), where.topLeft());
    ClearLayout();
}

// The window comes back where the user left it, with its splitter and column
// widths, from the settings file; closing keeps them there. A small window
// stays small.
TEST(EditRefFrame, TheWindowRemembersItsPlaceSplitterAndColumns) {
    TEditRefWorld env;
    env.dir.Write("Quorble.ini", "[Window]\nLeft=40\nTop=30\nWidth=520\nHeight=380\n"
                                 "Maximized=0\nSplitter=300,180\nColumns=150,90,120\n");
    int first = 0, grid = 0;
    {
        TfrmEditRef w(env.Context());
        EXPECT_EQ(w.geometry(), QRect(40, 30, 520, 380));
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // The columns share the grid's width as they did; a rebuild keeps it.
        QHeaderView* header = w.Grid().header();
        w.FillGrid();
        const double width =
            header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2);
        EXPECT_NEAR(header->sectionSize(0) / width, 150.0 / 360, 0.02);
        EXPECT_NEAR(header->sectionSize(1) / width, 90.0 / 360, 0.02);
        // The user widens the first column.
        header->resizeSection(0, header->sectionSize(0) + 40);
        first = header->sectionSize(0);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1),
                            Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(header->viewport(), &release);
        Action(w, "actnShowProperties")->setChecked(true);
        ASSERT_TRUE(w.SelectRow(ttHTML, "A", "href"));  // a row the pane shows
        // Room for the pane beside the grid.
        w.setGeometry(60, 50, 1000, 650);
        QApplication::processEvents();
        auto* split = w.findChild<QSplitter*>();
        ASSERT_NE(split, nullptr);
        grid = split->sizes()[0] + split->sizes()[1] - 400;
        split->setSizes({grid, 400});
        emit split->splitterMoved(grid, 1);
        first = header->sectionSize(0);
        EXPECT_TRUE(w.close());
    }
    const std::string ini = env.dir.Read("Quorble.ini");
    EXPECT_NE(ini.find("Left=60\nTop=50\nWidth=1000\nHeight=650\nMaximized=0\n"), std::string::npos)
        << ini;
    EXPECT_NE(ini.find("Splitter=" + std::to_string(grid) + ",400\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Columns=" + std::to_string(first) + ","), std::string::npos) << ini;
    // The rest of the settings is written as before.
    EXPECT_NE(ini.find("[Window]\n"), std::string::npos) << ini;
}
