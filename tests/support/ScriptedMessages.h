#pragma once
#include "platform/FileDialogs.h"
#include "platform/Messages.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

struct TShownMessage {
    std::string caption;
    std::string text;
    TMsgIcon icon;
    TMsgButtons buttons;
};

// Answers message boxes from a queue and records every box shown. A box with
// no queued answer, or an answer left unused at the end, fails the test.
class TScriptedMessages : public IMessages {
public:
    ~TScriptedMessages() override;
    TScriptedMessages& Answer(TMsgAnswer a) {
        answers_.push_back(a);
        return *this;
    }
    TMsgAnswer Show(const std::string& caption, const std::string& text, TMsgIcon icon,
                    TMsgButtons buttons) override;
    const std::vector<TShownMessage>& Shown() const { return shown_; }

private:
    std::deque<TMsgAnswer> answers_;
    std::vector<TShownMessage> shown_;
};

// File dialogs answered from a queue: a path, or nothing for Cancel.
class TScriptedFileDialogs : public IFileDialogs {
public:
    ~TScriptedFileDialogs() override;
    TScriptedFileDialogs& Answer(std::optional<std::string> path) {
        answers_.push_back(std::move(path));
        return *this;
    }
    bool OpenFile(const TFileDialogRequest& request, std::string& chosen) override;
    bool SaveFile(const TFileDialogRequest& request, std::string& chosen) override;
    const std::vector<TFileDialogRequest>& Requests() const { return requests_; }

private:
    bool Next(const TFileDialogRequest& request, std::string& chosen);
    std::deque<std::optional<std::string>> answers_;
    std::vector<TFileDialogRequest> requests_;
};
