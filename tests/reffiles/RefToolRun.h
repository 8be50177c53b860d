#pragma once
// Runs marovane-ref with its arguments, as a maintainer runs it, and keeps
// what it printed.
#include "marovane-ref/RefTool.h"

#include <sstream>
#include <string>
#include <vector>

struct TRun {
    int status;
    std::string out, err;
};

inline TRun Tool(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"marovane-ref"};
    for (const auto& a : args)
        argv.push_back(a.c_str());
    std::istringstream in;
    std::ostringstream out, err;
    int status = RunRefTool(static_cast<int>(argv.size()), argv.data(), in, out, err);
    return {status, out.str(), err.str()};
}
