#pragma once
#include "platform/FileSystem.h"

#include <functional>
#include <iostream>
#include <string>
#include <vector>

struct TSettings;
struct TGlobals;
class IMessages;
class ISystemInfo;

// What a run of the editor works on; the caller owns all of it.
struct TProgramContext {
    TSettings& Settings;
    TGlobals& Globals;
    IMessages& Messages;
    const ISystemInfo& SystemInfo;
    // Where the usage goes when it is asked for in a terminal.
    std::ostream& Console = std::cout;
    // Where an installed program's first start copies the samples.
    IFileSystem& FileSystem = RealFileSystem();
};

// The whole run of the editor in its fixed order: command line, international
// tables, link tree, global objects, an installed program's first start
// (shell/Locations.h), settings, then `runWindows` (unless only
// the usage was asked for), then the exit steps, which always run, also
// when `runWindows` throws.
int RunProgram(TProgramContext& context, const std::vector<std::string>& args,
               const std::function<int()>& runWindows);
