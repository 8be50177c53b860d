#include "shell/Program.h"

#include "model/NodesUnit.h"
#include "shell/Settings.h"

int RunProgram(TSettings& settings, const std::vector<std::string>& args, IMessages& messages,
               const std::function<int()>& runWindows) {
    bool usageShown = ReadCommandLine(settings, args, messages);
    // Read once the command line has fixed the settings file, and written back at
    // exit so that the file always ends up with a complete, normalised link tree.
    TNodesDefs nodesDefs;
    nodesDefs.ReadDefinitions(settings.SettingsFileName());
    ReadSettings(settings);
    auto exitSteps = [&] {
        WriteSettings(settings);
        nodesDefs.WriteDefinitions(settings.SettingsFileName());
    };
    int result = 0;
    try {
        if (!usageShown)
            result = runWindows();
    } catch (...) {
        exitSteps();
        throw;
    }
    exitSteps();
    return result;
}
