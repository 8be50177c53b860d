/*
 * Runs the commands that open, save, revert and close references, using the globals, settings,
 * messages, dialogs and file system that TFileCommands refers to. The settings hold the path of
 * each reference, while the model and the types hold its modified flag. Opening and Save As change
 * the path first, then load or write, and put the old path back when that step stops. A failure is
 * shown where it happens and comes back as false or nothing, so that SaveAll and QueryClose can
 * chain the single saves and stop without a second message.
 */
#include "shell/FileCommands.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "encoding/RefStream.h"
#include "model/ReferenceModel.h"
#include "platform/CodePage.h"
#include "platform/Collation.h"
#include "platform/Errors.h"
#include "platform/FileDialogs.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "reffiles/RefSave.h"
#include "shell/CompatFiles.h"
#include "shell/Globals.h"
#include "shell/LoadAll.h"
#include "shell/Loading.h"
#include "shell/ReferenceFiles.h"
#include "shell/Settings.h"
#include "types/PropTypeSupport.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

void ShowError(IMessages& messages, const std::string& text) {
    messages.Show(Texts::CaptionError, text, TMsgIcon::Error, TMsgButtons::OK);
}

// The kind's file code, or nothing when the file cannot be opened or read;
// each failure has been shown.
std::optional<std::uint32_t> ReadFileCode(IMessages& messages, const std::string& fileName) {
    const std::string shown = CodePage::ShownPath(fileName);
    // The deleter closes the file on each return below, and unique_ptr does not call it for a null
    // handle.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) {
        ShowError(messages, Format(Texts::CannotOpenReference, {shown}));
        return std::nullopt;
    }
    unsigned char bytes[4];
    // A file shorter than four bytes, an empty one included, counts as a read error.
    if (std::fread(bytes, 1, sizeof bytes, file.get()) != sizeof bytes) {
        ShowError(messages, Format(Texts::ErrorReadingFile, {shown}));
        return std::nullopt;
    }
    // The lowest byte comes first whatever the machine: 01 02 00 00 gives 0x0201, which is 513.
    // Each byte is widened before its shift, because a byte of 0x80 or more moved up 24 bits would
    // not fit a signed int.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The message of a failed save has been shown where it failed; EAbort only
// ends the command.
template <class TSave> bool Saved(TSave save) {
    // Only EAbort turns into false; an exception of another type goes on to the caller.
    try {
        return save();
    } catch (const EAbort&) {
        return false;
    }
}

}  // namespace

// Takes off one extension at most: "html40.ref.BAK" becomes "html40.ref", and "a.org.bak" becomes
// "a.org".
std::string StripBackupExtension(std::string_view fileName) {
    // A name that is only the extension names no file to stand for.
    for (std::string_view ext : {".bak", ".org"})
        if (fileName.size() > ext.size() &&
            Collation::SameText(fileName.substr(fileName.size() - ext.size()), ext))
            return std::string(fileName.substr(0, fileName.size() - ext.size()));
    return std::string(fileName);
}

// Compares the path with that of each reference in turn and stops at the first match, so at most
// one message appears. The reference's own entry is skipped, which lets it be saved to the file it
// already has.
bool RefusedAsAnothersFile(const TSettings& settings, IMessages& messages, TRefFile own,
                           const std::string& path) {
    if (path.empty())
        return false;  // names no file; the save itself says so
    for (std::size_t i = 0; i < RefFileCount; ++i) {
        const auto other = static_cast<TRefFile>(i);
        if (other != own && Files::SameFile(path, settings.Path(other))) {
            // The settings key of a file is the name its reference is shown by.
            ShowError(messages,
                      Format(Texts::FileOfAnotherReference,
                             {CodePage::ShownPath(path), RefFileInfo(other).settingsKey}));
            return true;
        }
    }
    return false;
}

// Codes and kinds are not one to one: two codes lead to ttASP, so a kind does not tell which code
// its file had.
std::optional<TTagType> KindOfFileCode(std::uint32_t code) {
    switch (code) {
    case FileCode::HTML:
        return ttHTML;
    case FileCode::CSS:
        return ttCSS;
    case FileCode::SSI:
        return ttSSI;
    case FileCode::ASPDirectives:
    case FileCode::ASP:
        return ttASP;
    case FileCode::WML:
        return ttWML;
    case FileCode::XML:
        return ttXML;
    case FileCode::JavaScript:
        return ttJS;
    case FileCode::PHP:
        return ttPHP;
    default:
        return std::nullopt;
    }
}

std::optional<std::string> ChooseReferenceFile(TFileCommands& c, TTagType menuKind) {
    TFileDialogRequest request;
    request.title = Texts::OpenReferenceTitle;
    request.filter = Texts::OpenFilter;
    // The filter index counts from one: ttASP, third in MenuKinds, gets 3. The entries of
    // OpenFilter therefore have to follow the order of MenuKinds. A kind outside that list leaves
    // the request's default.
    for (std::size_t i = 0; i < std::size(MenuKinds); ++i)
        if (MenuKinds[i] == menuKind)
            request.filterIndex = static_cast<int>(i) + 1;
    request.defaultExt = "ref";
    // Where the kind's file is, not wherever the program was started.
    request.initialDir = Files::ExtractFilePath(ReferenceFileName(c.Settings, menuKind));
    std::string chosen;
    if (!c.Dialogs.OpenFile(request, chosen))
        return std::nullopt;
    return chosen;
}

std::optional<TTagType> OpenReferenceFile(TFileCommands& c, const std::string& fileName) {
    const auto code = ReadFileCode(c.Messages, fileName);
    if (!code)
        return std::nullopt;
    const auto kind = KindOfFileCode(*code);
    if (!kind)
        return std::nullopt;
    // The check is made on the name the kind would get, not on the copy that was picked, since
    // that name is where later saves go.
    const std::string target = StripBackupExtension(fileName);
    if (RefusedAsAnothersFile(c.Settings, c.Messages, *Kinds[*kind].file, target))
        return std::nullopt;
    // This has to happen while the settings still hold the old path: Yes writes the changes there.
    // No goes on and lets the load replace them; any other answer ends the command with nothing
    // changed.
    if (c.Globals.HTMLRef->Modified(*kind)) {
        switch (c.Messages.Show(Texts::CaptionConfirm,
                                Format(Texts::KindModifiedSave, {KindNames(*kind)}),
                                TMsgIcon::Question, TMsgButtons::YesNoCancel)) {
        case TMsgAnswer::Yes:
            if (!Saved([&] {
                    return SaveReference(c.Globals, c.Settings, c.Messages, c.FileSystem, *kind);
                }))
                return std::nullopt;
            break;
        case TMsgAnswer::No:
            break;
        default:
            return std::nullopt;
        }
    }
    // The kind keeps its file until another has been read: a file that does
    // not load must not become the one that the kind's changes are saved to.
    std::string& path = c.Settings.Path(*Kinds[*kind].file);
    // A copy is needed here, because `path` refers to the setting itself and changes with the next
    // line.
    const std::string before = path;
    // LoadReference is given no file name, only the settings, so the path must be set before the
    // call.
    path = target;
    try {
        LoadReference(c.Globals, c.Settings, c.Messages, *kind);
    } catch (const EAbort&) {
        path = before;  // reported; the kind holds what it held
        return std::nullopt;
    } catch (...) {
        // The path goes back for unexpected exceptions too, which are then passed on instead of
        // being taken as reported.
        path = before;
        throw;
    }
    return kind;
}

// True only means that the reload was run. The caller must look at `terminate` as well, which can
// be set together with a true result; it is cleared first so that a refusal never leaves an old
// value in it.
bool RevertAll(TFileCommands& c, bool& terminate) {
    terminate = false;
    if (c.Messages.Show(Texts::CaptionConfirm, Texts::DiscardAllChanges, TMsgIcon::None,
                        TMsgButtons::YesNo) != TMsgAnswer::Yes)
        return false;
    TLoadContext load{c.Messages, c.Dialogs};
    LoadAllReferences(c.Globals, c.Settings, load);
    terminate = load.terminate;
    return true;
}

// A kind without changes counts as saved and its file is not touched. The path comes from the
// entry that DataKind gives, so kinds mapped to the same entry share one file.
bool SaveKind(TFileCommands& c, TTagType kind) {
    if (!c.Globals.HTMLRef->Modified(kind))
        return true;
    const TRefFile file = *Kinds[DataKind(kind)].file;
    if (RefusedAsAnothersFile(c.Settings, c.Messages, file, c.Settings.Path(file)))
        return false;
    return Saved(
        [&] { return SaveReference(c.Globals, c.Settings, c.Messages, c.FileSystem, kind); });
}

// Writes no file. The setting changes only after the dialog and the check have both passed, so
// false leaves the path as it was.
bool ChooseKindPath(TFileCommands& c, TTagType kind) {
    TFileDialogRequest request;
    request.title = Texts::SaveReferenceTitle;
    request.filter = Texts::SaveFilter;
    request.fileName = ReferenceFileName(c.Settings, kind);
    request.initialDir = Files::ExtractFilePath(request.fileName);
    std::string chosen;
    if (!c.Dialogs.SaveFile(request, chosen))
        return false;
    const TRefFile file = *Kinds[DataKind(kind)].file;
    if (RefusedAsAnothersFile(c.Settings, c.Messages, file, chosen))
        return false;
    c.Settings.Path(file) = chosen;
    return true;
}

bool SaveKindAs(TFileCommands& c, TTagType kind, const std::function<bool()>& post) {
    std::string& path = c.Settings.Path(*Kinds[DataKind(kind)].file);
    // Taken before the dialog, since ChooseKindPath overwrites the setting that `path` refers to.
    const std::string previous = path;
    if (!ChooseKindPath(c, kind))
        return false;
    THTMLReference& ref = *c.Globals.HTMLRef;
    const bool modified = ref.Modified(kind);
    bool saved = false;
    if (post()) {
        // SaveKind does nothing for a kind without changes, so the flag is set to make it write
        // the newly chosen file.
        ref.SetModified(kind, true);
        // A save that reports success but leaves the flag set does not count as done.
        saved = SaveKind(c, kind) && !ref.Modified(kind);
    }
    if (!saved) {
        // With a.ref as the old path and b.ref chosen, a failed write brings a.ref back, and the
        // next plain save goes there.
        path = previous;
        if (!modified && ref.Modified(kind))
            ref.SetModified(kind, false);
    }
    return saved;
}

bool SaveTypesReference(TFileCommands& c) {
    return SaveTypesReference(c.Globals, c.Settings, c.Messages, c.FileSystem);
}

bool SaveTypesReference(TGlobals& globals, const TSettings& settings, IMessages& messages,
                        IFileSystem& fileSystem) {
    TTypes& types = *globals.HTMLTypes;
    if (!types.Modified)
        return true;
    if (RefusedAsAnothersFile(settings, messages, TRefFile::Types, settings.Path(TRefFile::Types)))
        return false;
    try {
        SaveTypesFile(types, settings.Path(TRefFile::Types), fileSystem);
    } catch (const EError& e) {
        // Set whatever SaveTypesFile did to the flag before it failed, so that the next save tries
        // again.
        types.Modified = true;
        ShowError(messages, e.what());
        return false;
    }
    return true;
}

bool SaveCompatibilityReference(TFileCommands& c) {
    if (!c.Globals.HTMLRef->CompatModified)
        return true;
    // The context is made without Steps, so this save tells no history. SaveCompatTo checks for
    // another reference's file itself.
    TCompatContext compat{*c.Globals.HTMLRef, c.Settings, c.Messages, c.Dialogs, c.FileSystem};
    return SaveCompatTo(compat, c.Settings.Path(TRefFile::Compat));
}

// Nothing is rolled back: if CSS fails, the types and HTML stay written and the later kinds are
// not tried.
bool SaveAll(TFileCommands& c) {
    if (!SaveTypesReference(c))
        return false;
    for (TTagType kind : MenuKinds)
        if (!SaveKind(c, kind))
            return false;
    return SaveCompatibilityReference(c);
}

// Leaves the types out; QueryClose asks about them in a question of their own.
bool ReferencesModified(const TGlobals& globals) {
    const THTMLReference& ref = *globals.HTMLRef;
    for (TTagType kind : MenuKinds)
        if (ref.Modified(kind))
            return true;
    return ref.CompatModified;
}

// Can be called while the types or the model do not exist: a null pointer adds no files.
std::vector<TRefFile> UnsavedFiles(const TGlobals& globals) {
    std::vector<TRefFile> files;
    if (globals.HTMLTypes != nullptr && globals.HTMLTypes->Modified)
        files.push_back(TRefFile::Types);
    if (const THTMLReference* ref = globals.HTMLRef.get()) {
        for (TTagType kind : MenuKinds)
            if (ref->Modified(kind))
                files.push_back(*Kinds[kind].file);
        if (ref->CompatModified)
            files.push_back(TRefFile::Compat);
    }
    return files;
}

// Shows names without their folders; an empty list gives an empty string.
std::string FileNames(const TSettings& settings, const std::vector<TRefFile>& files) {
    std::string names;
    for (TRefFile f : files) {
        if (!names.empty())
            names += Texts::ListSeparator;
        names += CodePage::ShownPath(Files::ExtractFileName(settings.Path(f)));
    }
    return names;
}

// Both lists are meant to come from UnsavedFiles, taken before and after the command. With types
// and compatibility before and only compatibility after, the types are reported as saved and
// compatibility as not saved. Names are read from the settings now, so a path changed by the
// command shows its new name.
std::string SaveReport(const TSettings& settings, const std::vector<TRefFile>& before,
                       const std::vector<TRefFile>& after) {
    std::vector<TRefFile> saved;
    for (TRefFile f : before)
        if (std::find(after.begin(), after.end(), f) == after.end())
            saved.push_back(f);
    if (after.empty())
        return saved.empty() ? std::string()
                             : Format(Texts::SavedFiles, {FileNames(settings, saved)});
    if (saved.empty())
        return Format(Texts::NotSavedFiles, {FileNames(settings, after)});
    return Format(Texts::SavedFilesNotAll,
                  {FileNames(settings, saved), FileNames(settings, after)});
}

bool QueryClose(TFileCommands& c) {
    bool mayClose = true;
    if (c.Globals.HTMLTypes->Modified) {
        switch (c.Messages.Show(Texts::CaptionConfirm, Texts::TypesModifiedClose,
                                TMsgIcon::Question, TMsgButtons::YesNoCancel)) {
        case TMsgAnswer::Yes:
            // A failed save keeps the window open, so the changes are still there to be saved
            // elsewhere.
            if (!SaveTypesReference(c))
                return false;
            break;
        case TMsgAnswer::No:
            // Unsaved references are still asked about: closing must not drop
            // them without a word.
            break;
        default:
            mayClose = false;
            break;
        }
    }
    if (ReferencesModified(c.Globals)) {
        std::vector<TRefFile> unsaved = UnsavedFiles(c.Globals);
        // The types have had their own question above, so this one names only the other files.
        std::erase(unsaved, TRefFile::Types);
        switch (c.Messages.Show(Texts::CaptionConfirm,
                                Format(Texts::ReferencesNotSaved, {FileNames(c.Settings, unsaved)}),
                                TMsgIcon::Question, TMsgButtons::YesNoCancel)) {
        case TMsgAnswer::Yes:
            if (!SaveAll(c))
                return false;
            break;
        case TMsgAnswer::No:
            break;
        default:
            return false;
        }
    }
    return mayClose;
}
