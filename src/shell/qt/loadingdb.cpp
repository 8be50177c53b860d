#include "shell/qt/loadingdb.h"

#include "base/Texts.h"
#include "platform/qt/QtText.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TfrmLoading::TfrmLoading(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("frmLoading");
    setWindowTitle(ToQString(Texts::AppTitle));

    pbarLoading = new QProgressBar(this);
    pbarLoading->setObjectName("pbarLoading");
    pbarLoading->setRange(0, 100);
    pbarLoading->setValue(0);
    pbarLoading->setTextVisible(false);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    layout->addWidget(pbarLoading);
    layout->addWidget(lblStatus);

    // Wide enough for the longest status line without being resized by it.
    setFixedSize(320, sizeHint().height());
}

void TfrmLoading::showEvent(QShowEvent* event) {
    // The frame is known only once the window exists, and it is the frame that is centred.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QWidget::showEvent(event);
}

void TfrmLoading::SetProgress(int percent) {
    pbarLoading->setValue(percent);
    Refresh();
}

void TfrmLoading::SetStatus(const QString& text) {
    lblStatus->setText(text);
    Refresh();
}

void TfrmLoading::Refresh() {
    if (isVisible())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmLoading::closeEvent(QCloseEvent* event) {
    // Nobody may close it, not even by keyboard; the program hides and destroys it.
    event->ignore();
}
