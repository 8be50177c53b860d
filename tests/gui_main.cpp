#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

// One application object for every GUI test; the platform comes from
// QT_QPA_PLATFORM (offscreen under ctest).
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Settings written by the windows go to a test location, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
