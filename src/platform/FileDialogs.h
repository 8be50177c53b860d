#pragma once
#include <string>

struct TFileDialogRequest {
    std::string title;
    std::string filter;      // "Description|*.ext|All files|*"
    int filterIndex = 1;     // 1-based, as in the filter text
    std::string defaultExt;  // without the dot
    std::string initialDir;
    std::string fileName;          // proposed name or path
    bool confirmOverwrite = true;  // save: ask before an existing file is chosen
};

// File open and save dialogs. Returns false when the user cancels.
class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    virtual bool OpenFile(const TFileDialogRequest& request, std::string& chosen) = 0;
    virtual bool SaveFile(const TFileDialogRequest& request, std::string& chosen) = 0;
};
