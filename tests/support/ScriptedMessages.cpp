/*
 * Plays the user for message boxes and file dialogs by taking answers from the front of a queue
 * filled beforehand. Too few or too many answers are reported as test failures without throwing,
 * so the code under test runs on with a fallback answer.
 */
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

TScriptedMessages::~TScriptedMessages() {
    if (!answers_.empty())
        ADD_FAILURE() << answers_.size() << " scripted message answer(s) were never used";
}

TMsgAnswer TScriptedMessages::Show(const std::string& caption, const std::string& text,
                                   TMsgIcon icon, TMsgButtons buttons) {
    // Recorded before an answer is looked for, so an unexpected box appears in Shown() too.
    shown_.push_back({caption, text, icon, buttons});
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected message box: [" << caption << "] " << text;
        // The fallback is OK where that is the only button, and Cancel otherwise.
        return buttons == TMsgButtons::OK ? TMsgAnswer::OK : TMsgAnswer::Cancel;
    }
    TMsgAnswer a = answers_.front();
    answers_.pop_front();
    return a;
}

TScriptedFileDialogs::~TScriptedFileDialogs() {
    if (!answers_.empty())
        ADD_FAILURE() << answers_.size() << " scripted file dialog answer(s) were never used";
}

bool TScriptedFileDialogs::Next(const TFileDialogRequest& request, std::string& chosen) {
    requests_.push_back(request);
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << request.title << " " << request.fileName;
        return false;
    }
    auto a = answers_.front();
    answers_.pop_front();
    // A queued empty optional is the user's Cancel; the caller's path is left as it was.
    if (!a)
        return false;
    chosen = *a;
    return true;
}

bool TScriptedFileDialogs::OpenFile(const TFileDialogRequest& request, std::string& chosen) {
    return Next(request, chosen);
}

bool TScriptedFileDialogs::SaveFile(const TFileDialogRequest& request, std::string& chosen) {
    return Next(request, chosen);
}
