/*
 * Plays the user for code that opens windows, from a queue of expected windows and actions. Each
 * window method puts what it was given into a public member, then calls Open, which notes the
 * window and lets Act run the next queued action. The action may read or change those members, and
 * the method copies them back to its caller only when the window was accepted. Dialogs with a
 * check go through OpenChecked, which repeats the action while the check refuses.
 */
#include "support/ScriptedWindows.h"

#include "shell/CompatFiles.h"
#include "shell/WebImport.h"
#include "types/PropTypeSupport.h"

#include <gtest/gtest.h>

TScriptedWindows::~TScriptedWindows() {
    for (const TExpected& e : expected_)
        ADD_FAILURE() << "the window " << e.window << " was expected but never opened";
}

TScriptedWindows& TScriptedWindows::Expect(std::string window, TUser user) {
    expected_.push_back({std::move(window), std::move(user)});
    return *this;
}

bool TScriptedWindows::Open(const std::string& window) {
    // Noted before the queue is looked at, so an unexpected window is listed too.
    opened_.push_back(window);
    return Act(window);
}

bool TScriptedWindows::Act(const std::string& window) {
    if (expected_.empty()) {
        ADD_FAILURE() << "unexpected window: " << window;
        return false;
    }
    // Taken off the queue before the action runs, because the action may itself open windows and
    // those must find their own entries in front.
    TExpected next = std::move(expected_.front());
    expected_.pop_front();
    if (next.window != window) {
        ADD_FAILURE() << "the window " << window << " opened where " << next.window
                      << " was expected";
        return false;
    }
    return next.user ? next.user() : true;
}

bool TScriptedWindows::OpenChecked(const std::string& window, const std::function<bool()>& check) {
    bool ok = Open(window);
    // Each refused Ok uses up another entry of the same dialog. With two InputLine entries and a
    // check that refuses the first text, both actions run, but Opened lists the dialog once. An
    // action that returns false ends the loop like Cancel, without a check.
    while (ok && !check()) {
        if (expected_.empty() || expected_.front().window != window) {
            ADD_FAILURE() << "the dialog " << window
                          << " stayed open after its check refused Ok, but nothing more was "
                             "expected of the user in it";
            return false;
        }
        ok = Act(window);
    }
    return ok;
}

bool TScriptedWindows::InputLine(const std::string& prompt, const std::string& caption,
                                 std::string& text, const TNameCheck& check) {
    Input = {prompt, caption, text};
    // The check reads Input.text afresh on every Ok, so it sees what the latest action left there.
    if (!OpenChecked("InputLine", [&] { return !check || check(Input.text); }))
        return false;
    text = Input.text;
    return true;
}

bool TScriptedWindows::AddTag(std::string& name, int& endTagCode, const TNameCheck& check) {
    Tag = {name, endTagCode};
    if (!OpenChecked("AddTag", [&] { return !check || check(Tag.name); }))
        return false;
    name = Tag.name;
    endTagCode = Tag.endTagCode;
    return true;
}

bool TScriptedWindows::AddOperator(const THTMLReference& ref, EntryDialogs::TNewOperator& op,
                                   const TOperatorCheck& check) {
    Operator = {&ref, op};
    if (!OpenChecked("AddOperator", [&] { return !check || check(Operator.op); }))
        return false;
    op = Operator.op;
    return true;
}

bool TScriptedWindows::ChooseItem(const TItemChoice& choice, int& chosen) {
    Choice = choice;
    ChosenItem = choice.Chosen;
    // An index outside the offered items counts as no choice, and the caller's value stays as it
    // was.
    if (!Open("ChooseItem") || ChosenItem < 0 ||
        ChosenItem >= static_cast<int>(choice.Items.size()))
        return false;
    chosen = ChosenItem;
    return true;
}

bool TScriptedWindows::Compatibility(TCompatContext& context) {
    CompatKey = context.Selected;
    // Points at the caller's object, so it is only good while that object lives.
    CompatContext = &context;
    return Open("Compatibility");
}

bool TScriptedWindows::ReviewChanges(const std::vector<TFileReview>& reviews,
                                     TReviewPlace& chosen) {
    Reviews = reviews;
    // Cleared so that a place chosen in an earlier review is not handed back again.
    ReviewChosen = {};
    if (!Open("ReviewChanges"))
        return false;
    chosen = ReviewChosen;
    return true;
}

bool TScriptedWindows::Import(TImportContext& context) {
    ImportSources = context.Sources;
    return Open("Import");
}

void TScriptedWindows::Help(int topic) {
    HelpTopic = topic;
    Open("Help");
}

bool TScriptedWindows::NewType(TTypesContext& context, std::string& name) {
    // This also resets the type pointer to null, so nothing is left from an earlier EditType.
    Type = {name};
    TypesContext = &context;
    if (!Open("NewType"))
        return false;
    name = Type.name;
    return true;
}

bool TScriptedWindows::EditType(TTypesContext& context, TType& type) {
    Type = {type.Name(), &type};
    TypesContext = &context;
    return Open("EditType");
}
