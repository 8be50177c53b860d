#pragma once
// What one stored change touched in the model, for what is kept up to date
// from the model without looking at all of it (the problems of the set).
#include "base/Kinds.h"

#include <string>
#include <utility>

struct TModelChange {
    enum class TWhat : unsigned char {
        Entry,  // an entry of Kind (a tag, rule, command or operator) or its attributes
        Style,  // a style property
        Many,   // more than can be named: everything is to be looked at again
    };
    TWhat What = TWhat::Entry;
    TTagType Kind = ttHTML;
    // The entry's or style property's name before and after the change;
    // they differ only for a rename.
    std::string OldName, NewName;

    static TModelChange Entry(TTagType kind, std::string oldName, std::string newName) {
        return {TWhat::Entry, kind, std::move(oldName), std::move(newName)};
    }
    static TModelChange Style(std::string oldName, std::string newName) {
        return {TWhat::Style, ttCSS, std::move(oldName), std::move(newName)};
    }
    static TModelChange Many() { return {TWhat::Many, ttHTML, {}, {}}; }
};
