#include "support/ScriptedWindows.h"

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
