#include <QApplication>
#include <gtest/gtest.h>

// One application object for every GUI test; the platform comes from
// QT_QPA_PLATFORM (offscreen under ctest).
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
