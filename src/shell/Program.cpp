#include "shell/Program.h"

#include "shell/Settings.h"

int RunProgram(TSettings& settings, const std::vector<std::string>& args, IMessages& messages,
               const std::function<int()>& runWindows) {
    bool usageShown = ReadCommandLine(settings, args, messages);
    ReadSettings(settings);
    int result = 0;
    try {
        if (!usageShown)
            result = runWindows();
    } catch (...) {
        WriteSettings(settings);
        throw;
    }
    WriteSettings(settings);
    return result;
}
