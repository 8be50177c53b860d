#include "support/ScriptedWindows.h"

#include "shell/CompatFiles.h"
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
    opened_.push_back(window);
    if (expected_.empty()) {
        ADD_FAILURE() << "unexpected window: " << window;
        return false;
    }
    TExpected next = std::move(expected_.front());
    expected_.pop_front();
    if (next.window != window) {
        ADD_FAILURE() << "the window " << window << " opened where " << next.window
                      << " was expected";
        return false;
    }
    return next.user ? next.user() : true;
}

bool TScriptedWindows::InputLine(const std::string& prompt, const std::string& caption,
                                 std::string& text) {
    Input = {prompt, caption, text};
    if (!Open("InputLine"))
        return false;
    text = Input.text;
    return true;
}

bool TScriptedWindows::AddTag(std::string& name, int& endTagCode) {
    Tag = {name, endTagCode};
    if (!Open("AddTag"))
        return false;
    name = Tag.name;
    endTagCode = Tag.endTagCode;
    return true;
}

bool TScriptedWindows::AddOperator(const THTMLReference& ref, EntryDialogs::TNewOperator& op) {
    Operator = {&ref, op};
    if (!Open("AddOperator"))
        return false;
    op = Operator.op;
    return true;
}

bool TScriptedWindows::Compatibility(TCompatContext& context) {
    CompatKey = context.Selected;
    return Open("Compatibility");
}

void TScriptedWindows::Help(int topic) {
    HelpTopic = topic;
    Open("Help");
}

bool TScriptedWindows::NewType(TTypesContext&, std::string& name) {
    Type = {name};
    if (!Open("NewType"))
        return false;
    name = Type.name;
    return true;
}

bool TScriptedWindows::EditType(TTypesContext&, TType& type) {
    Type = {type.Name(), &type};
    return Open("EditType");
}
