#pragma once
#include <functional>
#include <string>
#include <vector>

struct TSettings;
class IMessages;

// The whole run of the editor in its fixed order: command line, settings,
// then `runWindows` (unless only the usage box was asked for), then the exit
// steps, which always run, also when `runWindows` throws.
int RunProgram(TSettings& settings, const std::vector<std::string>& args, IMessages& messages,
               const std::function<int()>& runWindows);
