/*
 * Turns an unreadable file and a loader that throws into the same question, then goes round again
 * with the file the user picked. The loop ends in only two ways: a loader that returns, or a user
 * who gives up. The loader can therefore run several times in one call, each time after a failed
 * run.
 */
#include "shell/Loading.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "platform/CodePage.h"
#include "platform/FileDialogs.h"
#include "platform/Files.h"
#include "platform/Messages.h"

bool LoadReferenceFile(TLoadContext& context, const std::string& path,
                       const std::string& missingMessage, const TReferenceLoader& loader,
                       int filterIndex, std::string* readFrom) {
    std::string current = path;
    for (;;) {
        std::string error;
        if (auto bytes = Files::ReadWholeFile(current)) {
            try {
                loader(*bytes);
                // Set only on success, so after a false return the caller's string still holds
                // what it held before.
                if (readFrom != nullptr)
                    *readFrom = current;
                return true;
            } catch (...) {
                error = Format(Texts::WrongOrDamagedFile, {CodePage::ShownPath(current)});
            }
        } else {
            error = missingMessage;
        }
        error += Texts::TryToFind;
        if (context.messages.Show(Texts::CaptionError, error, TMsgIcon::Error,
                                  TMsgButtons::YesNo) == TMsgAnswer::Yes) {
            TFileDialogRequest request;
            request.filter = Texts::OpenFilter;
            request.filterIndex = filterIndex;
            request.defaultExt = "ref";
            request.fileName = current;
            std::string chosen;
            // Closing the dialog without a choice falls through to the same end as answering No.
            if (context.dialogs.OpenFile(request, chosen)) {
                current = chosen;
                continue;
            }
        }
        context.terminate = true;
        return false;
    }
}
