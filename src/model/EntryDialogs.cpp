/*
 * Holds the acceptance rules for new tags and operators, and prepares the sorted folder list from
 * the model. The functions keep no state and change nothing in the reference.
 */
#include "model/EntryDialogs.h"

#include "model/ReferenceModel.h"
#include "platform/Collation.h"

#include <algorithm>

namespace EntryDialogs {

namespace {
bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

bool IsValidTagName(std::string_view name) {
    // The empty test comes first, as front() and begin() + 1 below need at least one character.
    if (name.empty() || !IsAsciiLetter(name.front()))
        return false;
    return std::all_of(name.begin() + 1, name.end(),
                       [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); });
}

int EndTagCode(TEndTag endTag, bool startOptional) {
    switch (endTag) {
    case TEndTag::Required:
        return 0;
    case TEndTag::Optional:
        // startOptional counts only here: a forbidden end tag gives 2 and a required one 0,
        // whatever its value.
        return startOptional ? 3 : 1;
    case TEndTag::Forbidden:
        return 2;
    }
    return 0;
}

bool OperatorComplete(const TNewOperator& op) {
    // Only emptiness is tested, so a name of blanks passes.
    return !op.Name.empty() && op.Kind.has_value() && !op.Template.empty() && !op.Folder.empty();
}

std::vector<std::string> OperatorFolders(const THTMLReference& ref, std::optional<TTagType> kind) {
    TStringList folders;
    ref.GetOperatorFolders(folders, kind.value_or(ttHTML));
    std::vector<std::string> result;
    for (int i = 0; i < folders.Count(); ++i)
        if (!folders[i].empty())
            result.push_back(folders[i]);
    // GetOperatorFolders keeps each folder once (without regard to case) in
    // the order of the operators; the list shows them sorted.
    std::stable_sort(result.begin(), result.end(), Collation::LessText{});
    return result;
}

}  // namespace EntryDialogs
