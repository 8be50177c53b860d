#pragma once
// The rules of the small dialogs that collect a new entry for the main window:
// the tag dialog, the operator dialog and the one-line input. The dialogs only
// move values between their controls and these rules; checking a name against
// the reference is the opener's business.
#include "base/Kinds.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class THTMLReference;

namespace EntryDialogs {

// A tag name is an ASCII letter followed by ASCII letters and digits.
bool IsValidTagName(std::string_view name);

// The end-tag choices of the tag dialog, in the order it shows them.
enum class TEndTag { Required, Optional, Forbidden };

// The start/end-tag code of a tag's rules set: 0 end tag required, 1 end tag
// optional, 2 end tag forbidden, 3 start and end tag optional. The start tag
// can only be optional where the end tag is.
int EndTagCode(TEndTag endTag, bool startOptional);

// The references the operator dialog offers, in list order; it shows them by
// their kind names.
inline constexpr std::array<TTagType, 3> OperatorKinds{ttASPLang, ttJS, ttPHP};

// What the operator dialog collects. The texts are code-page text, as typed;
// nothing is trimmed.
struct TNewOperator {
    std::string Name;
    std::optional<TTagType> Kind;  // none until the user picks a reference
    std::string Description;
    std::string Template;
    std::string Folder;
};

// The operator dialog accepts when the name, a reference, the template and
// the folder are given; the description may be empty.
bool OperatorComplete(const TNewOperator& op);

// The folders already used by the operators of a kind (without a kind, those
// of kind 0), each once and sorted without regard to case. Operators outside
// any folder add nothing: an empty entry could not be chosen anyway.
std::vector<std::string> OperatorFolders(const THTMLReference& ref, std::optional<TTagType> kind);

// The one-line input accepts any text that is not empty; blanks count.
inline bool InputLineComplete(std::string_view text) {
    return !text.empty();
}

}  // namespace EntryDialogs
