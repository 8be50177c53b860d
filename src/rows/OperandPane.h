#pragma once
// What the operand page of the property pane shows for one operand of a
// script operator, filled from the operator's rules and written back to them
// without any widget.
#include "base/Kinds.h"

#include <string>

class IMessages;
class THTMLReference;

struct TOperandPane {
    bool Optional = false;
    // One character each; they count only while the operand is optional.
    std::string Prefix, Suffix;
    std::string Description;
};

// An operand the rules do not know shows as not optional with empty texts.
TOperandPane LoadOperandPane(const THTMLReference& ref, const std::string& op,
                             const std::string& operand, TTagType kind);

// Writes the page to the operand, which is added to the operator's rules
// when they lack it, and marks the kind modified. False, with a message and
// nothing written, when a text is too long for the files.
bool ApplyOperandPane(THTMLReference& ref, const std::string& op, const std::string& operand,
                      TTagType kind, const TOperandPane& pane, IMessages& messages);
