#pragma once
#include <functional>
#include <string>

class IMessages;
class IFileDialogs;

// What loading needs from the user interface, and what it tells back.
struct TLoadContext {
    IMessages& messages;
    IFileDialogs& dialogs;
    // Set when the user declined to look for a missing or damaged file: the
    // application is to end, and the references after this one stay unread.
    bool terminate = false;
};

// Hands the whole content of a file to a loader; throws (EAbort or any other
// exception) when the content is wrong.
using TReferenceLoader = std::function<void(const std::string& bytes)>;

// Reads `path` and hands it to `loader`. On a missing or damaged file asks
// whether to look for the right one and offers the open dialog on the
// filter `filterIndex` of Texts::OpenFilter (1-based), the one that lists
// files of the reference's kind; a picked file is only read (the configured
// path stays), and `readFrom`, when given, is set to the file read. Returns
// false, with `terminate` set, when the user gives up.
bool LoadReferenceFile(TLoadContext& context, const std::string& path,
                       const std::string& missingMessage, const TReferenceLoader& loader,
                       int filterIndex, std::string* readFrom = nullptr);
