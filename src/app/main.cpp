#include "base/Texts.h"
#include "platform/qt/QtMessages.h"
#include "platform/qt/QtSystemInfo.h"
#include "shell/Globals.h"
#include "shell/Locations.h"
#include "shell/Program.h"
#include "shell/Settings.h"
#include "shell/qt/loadingdb.h"
#include "ui/QtWindows.h"
#include "ui/main/EditRefUnit.h"

#include <QApplication>
#include <QIcon>
#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);  // takes away the arguments that belong to Qt
    QApplication::setApplicationName(Texts::AppTitle);
    QApplication::setDesktopFileName(MAROVANE_APP_ID);
    // Only the size the windows and the About box draw: every image of a
    // window icon is decoded at start, and the 256 px one alone cost more
    // than the rest of the icon. Desktops take larger sizes from the theme.
    QApplication::setWindowIcon(QIcon(":/icons/marovane-48.png"));

    TQtMessages messages;
    TQtFileDialogs dialogs;
    TQtWindows windows;
    TSettings settings;
    UseLocations(settings, ProgramLocations());
    std::vector<std::string> args(argv + 1, argv + argc);

    TGlobals globals;
    TQtSystemInfo systemInfo;
    TProgramContext context{settings, globals, messages, systemInfo};
    return RunProgram(context, args, [&] {
        auto loading = std::make_unique<TfrmLoading>();
        loading->show();
        TfrmEditRef window({globals, settings, messages, dialogs, windows, loading.get()});
        loading.reset();  // gone as soon as the main window exists
        if (window.Terminated())
            return 0;  // the user gave up on a reference: the window is never shown
        window.show();
        return QApplication::exec();
    });
}
