#include "platform/qt/QtMessages.h"
#include "shell/Texts.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QListView>
#include <QMessageBox>
#include <QTest>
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

// The open dialog starts on the filter it is asked for, so that a file of
// another kind than the first filter's is listed at once.
TEST(QtFileDialogsTest, OpenDialogStartsOnTheAskedFilter) {
    TTempDir dir;
    dir.Write("types.ref", "x");
    dir.Write("html40.ref", "x");
    TQtFileDialogs dialogs;
    TFileDialogRequest request;
    request.filter = Texts::OpenFilter;
    request.filterIndex = 7;
    request.defaultExt = "ref";
    request.fileName = dir.File("types.ref");
    QString filter;
    QStringList listed;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        filter = dialog->selectedNameFilter();
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        if (list != nullptr) {
            // The folder is read in the background.
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) >= 2; }));
            for (int r = 0; r < list->model()->rowCount(list->rootIndex()); ++r)
                listed << list->model()->index(r, 0, list->rootIndex()).data().toString();
        }
        dialog->reject();
    });
    std::string chosen;
    EXPECT_FALSE(dialogs.OpenFile(request, chosen));
    EXPECT_EQ(filter, "All reference files (*.ref)");
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"html40.ref", "types.ref"}));
}
