#include "platform/qt/QtMessages.h"

#include "platform/qt/QtText.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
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
        box->button(QMessageBox::No)->click();
    });
    auto answer =
        messages.Show("Confirm", "first\rsecond", TMsgIcon::Question, TMsgButtons::YesNoCancel);
    EXPECT_EQ(answer, TMsgAnswer::No);
    EXPECT_EQ(seenTitle, "Confirm");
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
        QFile f(PathToQString(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString seenDirectory;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        seenDirectory = dlg->directory().absolutePath();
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
