/*
 * Saves one reference kind, after settling what happens to modified types, and reads one kind
 * back. Both ways map the kind through DataKind, look up its path and do nothing when that is
 * empty. Saving first builds all bytes in memory and only then commits them, so a model that
 * cannot be stored leaves the files untouched. Failures of building, committing and reading are
 * shown here and leave as EAbort, so a caller must not report them again.
 */
#include "shell/ReferenceFiles.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "model/ReferenceModel.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "reffiles/RefSave.h"
#include "shell/Globals.h"
#include "shell/Settings.h"
#include "types/PropTypeSupport.h"
#include "types/TypesFile.h"

#include <stdexcept>

namespace {

[[noreturn]] void ReportRefusal(IMessages& messages, const std::exception& e,
                                const std::string& path) {
    // A writer's EError says why the model cannot be stored; anything else
    // is a plain failure to write.
    if (dynamic_cast<const EError*>(&e))
        messages.Show(Texts::CaptionError, e.what(), TMsgIcon::Error, TMsgButtons::OK);
    else
        messages.Show(Texts::CaptionError,
                      Format(Texts::ErrorWritingFile, {CodePage::ShownPath(path)}), TMsgIcon::None,
                      TMsgButtons::OK);
    throw EAbort();
}

[[noreturn]] void ReportWriteFailure(IMessages& messages, const EError& e) {
    messages.Show(Texts::CaptionError, e.what(), TMsgIcon::None, TMsgButtons::OK);
    throw EAbort();
}

}  // namespace

// Throws logic_error, not EAbort, when one of the three objects is absent: calling this before
// loading is a programming mistake and gets no message here.
TRefTarget RefTargetOf(TGlobals& globals) {
    if (!globals.HTMLRef || !globals.HTMLSyntax || !globals.HTMLTypes)
        throw std::logic_error("the references are not loaded");
    return TRefTarget{*globals.HTMLRef, *globals.HTMLSyntax, *globals.HTMLTypes};
}

bool SaveReference(TGlobals& globals, const TSettings& settings, IMessages& messages,
                   IFileSystem& fs, TTagType kind) {
    // From here on path, modified flag and written files all belong to the mapped kind, so a save
    // of kind 11 tests and stores kind 0.
    kind = DataKind(kind);
    const std::string path = ReferenceFileName(settings, kind);
    if (path.empty())
        return true;
    TRefTarget target = RefTargetOf(globals);

    // Comes before the test of the kind's own flag, so the question about the types appears even
    // when the kind itself has no changes.
    if (target.Types.Modified) {
        switch (messages.Show(Texts::CaptionConfirm, Texts::TypesModifiedSaveFirst,
                              TMsgIcon::Question, TMsgButtons::YesNoCancel)) {
        case TMsgAnswer::Yes: {
            const std::string& typesPath = settings.Path(TRefFile::Types);
            std::vector<TPlannedFile> files(1);
            files[0].path = typesPath;
            try {
                SaveTypes(target.Types, files[0].bytes);
            } catch (const std::exception& e) {
                ReportRefusal(messages, e, typesPath);
            }
            try {
                CommitFiles(fs, files);
            } catch (const EError& e) {
                // SaveTypes has already run by now. Setting the flag again, whatever that call
                // left in it, makes sure the unsaved types are still offered at the next save.
                target.Types.Modified = true;
                ReportWriteFailure(messages, e);
            }
            // Goes on to the kind itself. If that has no changes, the result is true with only the
            // types written.
            break;
        }
        case TMsgAnswer::No:
            messages.Show(Texts::CaptionError, Texts::MustSaveTypesFirst, TMsgIcon::Error,
                          TMsgButtons::OK);
            return false;
        default:
            return false;
        }
    }

    if (!target.Ref.Modified(kind))
        return true;
    std::vector<TPlannedFile> files;
    try {
        files = WriteKindFiles(target, kind, path);
    } catch (const std::exception& e) {
        ReportRefusal(messages, e, path);
    }
    try {
        // The kind's main file and its index files go into one commit, so that they cannot end up
        // from different saves.
        CommitFiles(fs, files);
    } catch (const EError& e) {
        target.Ref.SetModified(kind, true);
        ReportWriteFailure(messages, e);
    }
    return true;
}

void LoadReference(TGlobals& globals, const TSettings& settings, IMessages& messages,
                   TTagType kind) {
    kind = DataKind(kind);
    const std::string path = ReferenceFileName(settings, kind);
    if (path.empty())
        return;
    TRefTarget target = RefTargetOf(globals);
    try {
        auto bytes = Files::ReadWholeFile(path);
        if (!bytes)
            throw EAbort();
        // A missing file throws just above, inside the try, so that it gets the same message as
        // content that ReadKind rejects.
        ReadKind(target, kind, *bytes);
    } catch (...) {
        messages.Show(Texts::CaptionError, Texts::ReferenceWrongOrDamaged, TMsgIcon::Error,
                      TMsgButtons::OK);
        throw EAbort();
    }
}
