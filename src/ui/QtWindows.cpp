#include "ui/QtWindows.h"

#include "shell/qt/about.h"

#include <QApplication>

void TQtWindows::About() {
    TAboutFrm about(QApplication::activeWindow());
    about.exec();
}
