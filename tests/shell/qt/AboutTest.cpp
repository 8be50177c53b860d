/*
 * Checks the about box from outside, through its window state and through child widgets looked up
 * by object name, so the names used here must match those the form sets. One test compares texts
 * and flags, one feeds the version line a file whose date the test has set, and one closes a fresh
 * box by mouse and by key. Expected dates are formatted with the default locale at run time, so no
 * single date format is assumed.
 */
#include "shell/qt/about.h"
#include "support/TempDir.h"

#include "platform/Files.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A label that is not found gives a text naming it, so a comparison fails with a readable message
// instead of crashing on null.
QString LabelText(const TAboutFrm& box, const char* name) {
    auto* label = box.findChild<QLabel*>(name);
    return label ? label->text() : QString("<missing %1>").arg(name);
}

}  // namespace

TEST(AboutBoxTest, CaptionFlagsAndLines) {
    TAboutFrm box;
    EXPECT_EQ(box.windowTitle(), "About Marovane");
    EXPECT_EQ(box.windowType(), Qt::Dialog);
    Qt::WindowFlags f = box.windowFlags();
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(f & Qt::CustomizeWindowHint);
    for (auto button : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                        Qt::WindowContextHelpButtonHint})
        EXPECT_FALSE(f & button) << int(button);

    EXPECT_EQ(LabelText(box, "lblProduct"), "Marovane for Windows");
    // The file date comes as seconds since the epoch and is turned into a local calendar day.
    QDate programDate =
        QDateTime::fromSecsSinceEpoch(*Files::FileDate(Files::ProgramFile())).date();
    EXPECT_EQ(LabelText(box, "lblVersion"),
              "Version 5.00 - " + QLocale().toString(programDate, QLocale::ShortFormat));
    EXPECT_FALSE(LabelText(box, "lblDescription").isEmpty());
    EXPECT_FALSE(LabelText(box, "lblCredit").isEmpty());
    auto* icon = box.findChild<QLabel*>("imgIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap().isNull());
}

TEST(AboutBoxTest, VersionLineShowsTheFileDate) {
    TTempDir dir;
    dir.Write("prog", "x");
    QFile file(QString::fromStdString(dir.File("prog")));
    // Qt can set a file's time only while the file is open.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(12, 0)),
                                 QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(TAboutFrm::VersionLine(dir.File("prog")),
              "Version 5.00 - " + QLocale().toString(QDate(2001, 2, 3), QLocale::ShortFormat));
    // A file that does not exist leaves out the date and the dash before it.
    EXPECT_EQ(TAboutFrm::VersionLine(dir.File("gone")), "Version 5.00");
}

TEST(AboutBoxTest, OkIsDefaultAndCancelAndCloses) {
    enum class How { Click, Enter, Escape };
    // Each way gets its own box, because the one before is already hidden.
    for (How how : {How::Click, How::Enter, How::Escape}) {
        TAboutFrm box;
        auto* ok = box.findChild<QPushButton*>("btnOk");
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), "Ok");
        EXPECT_TRUE(ok->isDefault());
        box.show();
        ASSERT_TRUE(box.isVisible());
        // The keys go to the box and not to the button, so the dialog's own handling of Return and
        // Escape is what closes it.
        if (how == How::Click)
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            QTest::keyClick(&box, how == How::Enter ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_FALSE(box.isVisible()) << int(how);
    }
}
