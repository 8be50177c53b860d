/*
 * Checks the window shown while loading: its flags and place, its progress bar and status label,
 * and its refusal to close. Each test builds its own window, and the children are found by object
 * name.
 */
#include "shell/qt/loadingdb.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <gtest/gtest.h>

TEST(LoadingWindowTest, CaptionFlagsAndPlace) {
    TfrmLoading w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Marovane");
    Qt::WindowFlags f = w.windowFlags();
    EXPECT_EQ(w.windowType(), Qt::Dialog);
    EXPECT_TRUE(f & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(f & Qt::CustomizeWindowHint);
    EXPECT_TRUE(f & Qt::WindowTitleHint);
    for (auto button :
         {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
          Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
        EXPECT_FALSE(f & button) << int(button);

    QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Integer centres are rounded, so each axis may be one pixel off, which gives a Manhattan
    // distance of up to 2.
    EXPECT_LE((w.frameGeometry().center() - screenCentre).manhattanLength(), 2);
    EXPECT_LE(w.width(), 400) << "a small window";
}

TEST(LoadingWindowTest, ProgressAndStatus) {
    TfrmLoading w;
    auto* bar = w.findChild<QProgressBar*>("pbarLoading");
    auto* label = w.findChild<QLabel*>("lblStatus");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 0);

    w.show();
    // Positions are compared after show(), when a layout has had its chance to place the children.
    EXPECT_TRUE(bar->geometry().bottom() < label->geometry().top()) << "the label is under the bar";
    w.SetProgress(10);
    w.SetStatus("Loading Database...");
    EXPECT_EQ(bar->value(), 10);
    EXPECT_EQ(label->text(), "Loading Database...");
    w.SetProgress(60);
    EXPECT_EQ(bar->value(), 60);
}

TEST(LoadingWindowTest, CannotBeClosed) {
    TfrmLoading w;
    w.show();
    // close() returns false when the window ignores the close event. hide() sends no such event,
    // so it still works on a window that refuses to close.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    w.hide();  // how the program takes it away
    EXPECT_FALSE(w.isVisible());
}
