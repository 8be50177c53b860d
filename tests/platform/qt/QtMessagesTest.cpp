/*
 * Drives real modal dialogs through TQtMessages and TQtFileDialogs. Each test queues a zero-length
 * timer before the blocking call; it fires inside the dialog's own event loop, where the lambda
 * finds the dialog as the active modal widget, records what it shows and closes it. Only then does
 * the call return and the recorded values get compared. The lambda has to close the dialog,
 * because the call waits until that happens.
 */
#include "platform/qt/QtMessages.h"
#include "base/Texts.h"
#include "support/TempDir.h"

#include "platform/qt/QtText.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QListView>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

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
        // Clicking closes the box, so what it shows has to be read before.
        box->button(QMessageBox::No)->click();
    });
    auto answer =
        messages.Show("Confirm", "first\rsecond", TMsgIcon::Question, TMsgButtons::YesNoCancel);
    EXPECT_EQ(answer, TMsgAnswer::No);
    EXPECT_EQ(seenTitle, "Confirm");
    // The carriage return in the message reaches the box as a line feed.
    EXPECT_EQ(seenText, "first\nsecond");
    EXPECT_EQ(buttonCount, 3);
}

// A folder whose name is not ASCII reaches the dialog as that folder, and the
// file picked there comes back as the path the file system knows.
TEST(QtFileDialogsTest, PathsKeepTheirNames) {
    TTempDir dir;
    const std::string folder = dir.Path() + "Donn\xC3\xA9"
                                            "es";
    ASSERT_TRUE(QDir().mkpath(PathToQString(folder)));
    const std::string file = folder + "/html.ref";
    {
        // The inner block ends before the dialog opens, so the file has been created and closed by
        // then.
        QFile f(PathToQString(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString seenDirectory;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        seenDirectory = dlg->directory().absolutePath();
        // accept() is protected in QFileDialog but public in QDialog, hence the cast.
        static_cast<QDialog*>(dlg)->accept();  // as the Open button does
    });
    TQtFileDialogs dialogs;
    TFileDialogRequest request;
    request.title = "Open";
    request.filter = "All reference files (*.ref)|*.ref";
    request.initialDir = folder;
    request.fileName = file;
    std::string chosen;
    ASSERT_TRUE(dialogs.OpenFile(request, chosen));
    EXPECT_EQ(seenDirectory, QString::fromUtf8(folder.c_str()));
    EXPECT_EQ(chosen, file);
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
        // Found by its object name inside Qt's own dialog. Without such a view, listed stays empty
        // and the comparison at the end fails.
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        if (list != nullptr) {
            // The folder is read in the background.
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) >= 2; }));
            for (int r = 0; r < list->model()->rowCount(list->rootIndex()); ++r)
                listed << list->model()->index(r, 0, list->rootIndex()).data().toString();
        }
        // Cancelling makes OpenFile return false; the filter and the rows must have been taken
        // before.
        dialog->reject();
    });
    std::string chosen;
    EXPECT_FALSE(dialogs.OpenFile(request, chosen));
    EXPECT_EQ(filter, "All reference files (*.ref)");
    // Sorted, so that the order of rows in the view does not matter.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"html40.ref", "types.ref"}));
}
