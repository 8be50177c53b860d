#pragma once
// Opening and saving the compatibility reference from the compatibility
// editor, with its questions and messages.
#include "platform/FileDialogs.h"
#include "rows/UndoImage.h"

#include <string>

class IFileSystem;
class IMessages;
class IWindows;
class THTMLReference;
struct TSettings;

// What the compatibility editor works on; it owns none of it.
struct TCompatContext {
    THTMLReference& Ref;
    TSettings& Settings;
    IMessages& Messages;
    IFileDialogs& Dialogs;
    IFileSystem& Files;
    // The key the editor shows focused when it opens; none when empty.
    std::string Selected{};
    // What the editor's help commands open; without it they are off.
    IWindows* Windows = nullptr;
    // Where each row stored or deleted is recorded as a step; none records nothing.
    IUndoSteps* Steps = nullptr;
};

// The open and save dialogs of the compatibility reference, starting in the
// folder of `path`.
TFileDialogRequest CompatOpenRequest(const std::string& path);
TFileDialogRequest CompatSaveRequest(const std::string& path);

// Writes the list to `path`, all or nothing, keeping the copies of the file
// it replaces, makes `path` the compatibility reference path and tells the
// history (`Steps`) that the list is saved in the state shown. On a
// failure the error is shown, the file and the path stay as they were, and
// CompatModified keeps its value; false then.
bool SaveCompatTo(TCompatContext& context, const std::string& path);

// Asks for a file and saves to it; `pathChanged` tells whether the
// compatibility reference path is now another one. False when cancelled or
// failed.
bool SaveCompatAs(TCompatContext& context, bool& pathChanged);

// Offers to save unsaved changes, asks for a file and reads it into the
// list, making it (without a backup extension) the compatibility reference
// path. True when the list was replaced; a file that cannot be read leaves
// list and path as they were and says so.
bool OpenCompat(TCompatContext& context);
