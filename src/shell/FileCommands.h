#pragma once
// The main window's file commands without their window: opening one reference
// file, reverting, saving one kind, the types and the compatibility
// reference, saving everything, and the questions asked before closing. The
// window posts its edited row and applies its pages first, then calls these,
// then rebuilds its rows.
#include "base/Kinds.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IFileDialogs;
class IFileSystem;
class IMessages;
struct TGlobals;
struct TSettings;

struct TFileCommands {
    TGlobals& Globals;
    TSettings& Settings;
    IMessages& Messages;
    IFileDialogs& Dialogs;
    IFileSystem& FileSystem;
};

// The kinds of the Open, Save and Save As submenus, in menu order.
inline constexpr TTagType MenuKinds[] = {ttHTML, ttCSS, ttASP, ttSSI, ttXML, ttWML, ttJS, ttPHP};

// The file a chosen file stands for: a backup copy (".bak", ".org", in any
// case) stands for the file it was made from; a name that is only the
// extension stays as it is.
std::string StripBackupExtension(std::string_view fileName);
// Whether `path` is the current file of a reference other than `own` (as the
// file system sees it), which a save of either would overwrite; then says so
// and answers true. Every command that gives a reference a file asks first,
// and every save asks again: a settings file may name one file for two.
bool RefusedAsAnothersFile(const TSettings& settings, IMessages& messages, TRefFile own,
                           const std::string& path);
// The kind a reference file's code stands for; nothing for the types, the
// compatibility and the index files, and for any other code.
std::optional<TTagType> KindOfFileCode(std::uint32_t code);

// Lets the user pick a file in the open dialog, with the filter of the menu
// item's kind preselected. Nothing when the dialog is cancelled.
std::optional<std::string> ChooseReferenceFile(TFileCommands& c, TTagType menuKind);
// Opens a reference file of any kind: the kind is that of its file code.
// Asks first whether to save the kind's changes; sets the kind's path (a
// backup or first-time copy stands for the file of its name without the
// extension) and reads the kind again. Returns the kind when its path
// changed, nothing when the command stopped (with its message, if any). A
// file that does not load leaves the kind as it was, its content, changes
// and path alike.
std::optional<TTagType> OpenReferenceFile(TFileCommands& c, const std::string& fileName);

// Asks whether to discard all changes; on Yes reads every reference again.
// Returns whether the references were read again; `terminate` tells that the
// user gave up on a reference and the application is to end.
bool RevertAll(TFileCommands& c, bool& terminate);

// Saves the kind when it has changes (after the types question when the
// types have changes). False when the save was refused or failed; the
// message has been shown.
bool SaveKind(TFileCommands& c, TTagType kind);
// The save dialog for a kind, starting at its path; the chosen name becomes
// the kind's path. False when cancelled.
bool ChooseKindPath(TFileCommands& c, TTagType kind);
// Save As: the save dialog (ChooseKindPath), then `post` (which stores the
// row being edited; false stops), then the kind is written to the chosen
// file, changed or not, since a file that bears the kind's name must hold
// it. When anything stops it, the kind keeps its path and its flag.
bool SaveKindAs(TFileCommands& c, TTagType kind, const std::function<bool()>& post);
// Writes the types reference when it has changes, all or nothing. False,
// with "Error writing file %s." or the reason a type cannot be stored
// shown, when it failed; the types then stay modified.
bool SaveTypesReference(TFileCommands& c);
// The same for a window without file dialogs (the types list).
bool SaveTypesReference(TGlobals& globals, const TSettings& settings, IMessages& messages,
                        IFileSystem& fileSystem);
// Writes the compatibility reference when it has changes, the same way.
bool SaveCompatibilityReference(TFileCommands& c);
// The types, then every kind in menu order, then the compatibility
// reference; stops at the first failure.
bool SaveAll(TFileCommands& c);

// Whether the references (or the compatibility reference) hold unsaved changes.
bool ReferencesModified(const TGlobals& globals);
// The files that hold unsaved changes, in the order "&Save All" writes them:
// the types, the kinds in menu order, the compatibility reference.
std::vector<TRefFile> UnsavedFiles(const TGlobals& globals);
// The names of the files, as the status bar and the questions show them.
std::string FileNames(const TSettings& settings, const std::vector<TRefFile>& files);
// What a save command did, for the status bar: the files unsaved before it
// that it wrote ("Saved html40.ref, compat.ref"), and those it did not.
// Empty when nothing was unsaved.
std::string SaveReport(const TSettings& settings, const std::vector<TRefFile>& before,
                       const std::vector<TRefFile>& after);
// The questions about unsaved types and references before the window closes.
// Returns whether the window may close.
bool QueryClose(TFileCommands& c);
