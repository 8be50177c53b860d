#pragma once
#include "base/Texts.h"

#include <string>

enum class TMsgIcon { None, Error, Warning, Information, Question };
enum class TMsgButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class TMsgAnswer { OK, Cancel, Yes, No };

// Message boxes. The core never shows a window itself: it asks this interface.
// A "\r" in the text is a line break.
class IMessages {
public:
    virtual ~IMessages() = default;
    virtual TMsgAnswer Show(const std::string& caption, const std::string& text, TMsgIcon icon,
                            TMsgButtons buttons) = 0;

    // The two forms the program uses most.
    void Error(const std::string& text) {
        Show(Texts::CaptionError, text, TMsgIcon::Error, TMsgButtons::OK);
    }
    TMsgAnswer Confirm(const std::string& text, TMsgButtons buttons = TMsgButtons::YesNo) {
        return Show(Texts::CaptionConfirm, text, TMsgIcon::Question, buttons);
    }
};
