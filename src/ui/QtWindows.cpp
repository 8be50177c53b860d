#include "ui/QtWindows.h"

#include "shell/qt/about.h"
#include "ui/compat/EditCompatUnit.h"

#include <QApplication>

void TQtWindows::About() {
    TAboutFrm about(QApplication::activeWindow());
    about.exec();
}

bool TQtWindows::Compatibility(TCompatContext& context) {
    TfrmCompatEditor editor(context, QApplication::activeWindow());
    editor.exec();
    return editor.Changed();
}
