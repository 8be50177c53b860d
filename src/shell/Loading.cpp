#include "shell/Loading.h"

#include "platform/FileDialogs.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "shell/Texts.h"

std::string FormatText(const std::string& format, const std::string& value) {
    auto pos = format.find("%s");
    if (pos == std::string::npos)
        return format;
    return format.substr(0, pos) + value + format.substr(pos + 2);
}

bool LoadReferenceFile(TLoadContext& context, const std::string& path,
                       const std::string& missingMessage, const TReferenceLoader& loader,
                       int filterIndex) {
    std::string current = path;
    for (;;) {
        std::string error;
        if (auto bytes = Files::ReadWholeFile(current)) {
            try {
                loader(*bytes);
                return true;
            } catch (...) {
                error = FormatText(Texts::WrongOrDamagedFile, current);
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
            if (context.dialogs.OpenFile(request, chosen)) {
                current = chosen;
                continue;
            }
        }
        context.terminate = true;
        return false;
    }
}
