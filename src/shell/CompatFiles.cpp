#include "shell/CompatFiles.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "model/ReferenceModel.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Stream.h"
#include "reffiles/RefSave.h"
#include "shell/FileCommands.h"
#include "shell/Settings.h"

#include <exception>
#include <utility>
#include <vector>

namespace {

TFileDialogRequest CompatRequest(const char* title, const std::string& path) {
    TFileDialogRequest request;
    request.title = title;
    request.filter = Texts::CompatFilter;
    request.defaultExt = "ref";
    request.initialDir = Files::ExtractFilePath(path);
    return request;
}

}  // namespace

TFileDialogRequest CompatOpenRequest(const std::string& path) {
    return CompatRequest(Texts::CompatOpenTitle, path);
}

TFileDialogRequest CompatSaveRequest(const std::string& path) {
    TFileDialogRequest request = CompatRequest(Texts::CompatSaveTitle, path);
    // The backup keeps what the file held.
    request.confirmOverwrite = false;
    return request;
}

bool SaveCompatTo(TCompatContext& context, const std::string& path) {
    if (RefusedAsAnothersFile(context.Settings, context.Messages, TRefFile::Compat, path))
        return false;
    THTMLReference& ref = context.Ref;
    const bool modified = ref.CompatModified;
    try {
        std::vector<TPlannedFile> files(1);
        files[0].path = path;
        ref.SaveCompatibility(files[0].bytes);
        CommitFiles(context.Files, files);
    } catch (const std::exception& e) {
        // Writing to memory cleared the flag before the file was there.
        ref.CompatModified = modified;
        context.Messages.Error(e.what());
        return false;
    }
    context.Settings.Path(TRefFile::Compat) = path;
    // The history learns of the save at the step it follows; told later,
    // after more steps, it would take a changed list for the saved one.
    if (context.Steps)
        context.Steps->Saved();
    return true;
}

bool SaveCompatAs(TCompatContext& context, bool& pathChanged) {
    pathChanged = false;
    std::string& current = context.Settings.Path(TRefFile::Compat);
    std::string chosen;
    if (!context.Dialogs.SaveFile(CompatSaveRequest(current), chosen))
        return false;
    if (RefusedAsAnothersFile(context.Settings, context.Messages, TRefFile::Compat, chosen))
        return false;
    const std::string before = current;
    if (!SaveCompatTo(context, chosen))
        return false;
    pathChanged = current != before;
    return true;
}

bool OpenCompat(TCompatContext& context) {
    THTMLReference& ref = context.Ref;
    std::string& current = context.Settings.Path(TRefFile::Compat);
    if (ref.CompatModified &&
        context.Messages.Confirm(Texts::CompatModifiedSave) == TMsgAnswer::Yes &&
        !SaveCompatTo(context, current))
        return false;  // the changes are neither saved nor to be lost
    std::string chosen;
    if (!context.Dialogs.OpenFile(CompatOpenRequest(current), chosen))
        return false;
    // A file that holds no compatibility list is reported as such; one that
    // does but stands for another reference's file is refused too. Either way
    // the list the model held comes back.
    TCompatList previous = std::move(ref.Compatibility);
    const bool modified = ref.CompatModified;
    auto restore = [&] {
        ref.Compatibility = std::move(previous);
        ref.CompatModified = modified;
    };
    try {
        const std::optional<std::string> bytes = Files::ReadWholeFile(chosen);
        if (!bytes)
            throw EAbort();
        TMemoryStream content(*bytes);
        ref.LoadCompatibility(content);
    } catch (const std::exception&) {
        restore();
        context.Messages.Error(Format(Texts::WrongOrDamagedFile, {CodePage::ShownPath(chosen)}));
        return false;
    }
    const std::string target = StripBackupExtension(chosen);
    if (RefusedAsAnothersFile(context.Settings, context.Messages, TRefFile::Compat, target)) {
        restore();
        return false;
    }
    current = target;
    // A copy's content is not that of the file it now stands for: it is a
    // change to that file, saved on request and asked about at the end.
    ref.CompatModified = current != chosen;
    return true;
}
