#pragma once
#include "shell/Globals.h"
#include "shell/Program.h"
#include "types/SystemListsFake.h"

// Runs the program's start and exit steps with fresh globals and an empty
// system information source.
inline int RunWith(TSettings& settings, const std::vector<std::string>& args, IMessages& messages,
                   const std::function<int()>& runWindows) {
    TGlobals globals;
    TFakeSystemInfo info;
    TProgramContext context{settings, globals, messages, info};
    return RunProgram(context, args, runWindows);
}
