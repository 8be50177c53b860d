#pragma once
#include "shell/WebImport.h"

#include <iosfwd>
#include <string>
#include <vector>

class IFileSystem;
struct TLocations;

struct TImportRequest {
    std::string ConfigDir;  // empty: the program's folder, as the editor without /i:
    std::vector<std::string> Sources;
    TImportOptions Options;
    bool Apply = false;
    bool Json = false;
};

// `marovane-ref import`: loads the set as the editor does, reads the
// sources (shell/WebData.h), prints the plan grouped by kind (or, with
// Json, as one JSON object) and, with Apply, applies it and saves every
// touched reference in one save, all or nothing. Without Apply nothing is
// written. Returns 0, 1 (a source or a reference is damaged, or the model
// cannot be stored) or 2 (usage, or a file that cannot be opened or
// written).
int RunImport(const TImportRequest& request, const TLocations& where, IFileSystem& fs,
              std::ostream& out, std::ostream& err);
