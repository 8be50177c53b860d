#include "shell/Program.h"

#include "model/NodesUnit.h"
#include "shell/Globals.h"
#include "shell/Locations.h"
#include "shell/Settings.h"

int RunProgram(TProgramContext& context, const std::vector<std::string>& args,
               const std::function<int()>& runWindows) {
    TSettings& settings = context.Settings;
    TGlobals& globals = context.Globals;
    bool usageShown = ReadCommandLine(settings, args, context.Messages, context.Console);
    BuildIntTables(globals.IntTables, context.SystemInfo);
    // Read once the command line has fixed the settings file, and written back at
    // exit so that the file always ends up with a complete, normalised link tree.
    TNodesDefs nodesDefs;
    nodesDefs.ReadDefinitions(settings.SettingsFileName());
    CreateGlobals(globals, context.SystemInfo);
    const bool firstStart =
        !usageShown && PrepareFirstStart(settings, context.FileSystem, context.Messages);
    ReadSettings(settings);
    // At once, so that the copied set is the user's even if this run ends badly.
    if (firstStart)
        WriteSettings(settings);
    auto exitSteps = [&] {
        FreeGlobals(globals);
        WriteSettings(settings);
        nodesDefs.WriteDefinitions(settings.SettingsFileName());
        FreeIntTables(globals.IntTables);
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
