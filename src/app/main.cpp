#include "platform/Files.h"
#include "platform/qt/QtMessages.h"
#include "shell/Program.h"
#include "shell/Settings.h"
#include "shell/Texts.h"

#include "ui/main/EditRefUnit.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);  // takes away the arguments that belong to Qt
    QApplication::setApplicationName(Texts::AppTitle);
    QApplication::setApplicationDisplayName(Texts::AppTitle);

    TQtMessages messages;
    TSettings settings;
    settings.ProgramDir = Files::ProgramDir();
    std::vector<std::string> args(argv + 1, argv + argc);

    return RunProgram(settings, args, messages, [&] {
        TfrmEditRef window;
        window.show();
        return QApplication::exec();
    });
}
