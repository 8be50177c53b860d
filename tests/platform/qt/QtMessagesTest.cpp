#include "platform/qt/QtMessages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

TEST(QtText, CodePageEdge) {
    std::string bytes = "\x80 \xE9\x81";
    EXPECT_EQ(ToQString(bytes), QString::fromUtf8("\u20AC \u00E9\u0081"));
    std::string back;
    ASSERT_TRUE(FromQString(ToQString(bytes), back));
    EXPECT_EQ(back, bytes);
    back = "unchanged";
    EXPECT_FALSE(FromQString(QString::fromUtf8("\u4E00"), back));
    EXPECT_EQ(back, "unchanged");
}

TEST(QtMessagesTest, ShowsTheBoxAsAskedAndReturnsTheAnswer) {
    TQtMessages messages;
    QString seenTitle, seenText;
    int buttonCount = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenTitle = box->windowTitle();
        seenText = box->text();
        buttonCount = static_cast<int>(box->buttons().size());
        box->button(QMessageBox::No)->click();
    });
    auto answer =
        messages.Show("Confirm", "first\rsecond", TMsgIcon::Question, TMsgButtons::YesNoCancel);
    EXPECT_EQ(answer, TMsgAnswer::No);
    EXPECT_EQ(seenTitle, "Confirm");
    EXPECT_EQ(seenText, "first\nsecond");
    EXPECT_EQ(buttonCount, 3);
}
