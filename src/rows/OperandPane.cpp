/*
 * Moves one operand's optional flag, prefix, suffix and description between a script operator's
 * rules and the property pane. Loading only reads; applying checks every text before it touches
 * the model, so a refused page leaves the rules as they were.
 */
#include "rows/OperandPane.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "encoding/StorableText.h"
#include "model/ReferenceEntries.h"
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/Messages.h"

TOperandPane LoadOperandPane(const THTMLReference& ref, const std::string& op,
                             const std::string& operand, TTagType kind) {
    const TOperatorRulesSet* set = OperatorRulesOf(ref, kind, op);
    const TOperandProp* found = set ? set->FindOperand(operand) : nullptr;
    return found ? TOperandPane{found->Optional, found->Prefix, found->Suffix, found->Description}
                 : TOperandPane{};
}

bool ApplyOperandPane(THTMLReference& ref, const std::string& op, const std::string& operand,
                      TTagType kind, const TOperandPane& pane, IMessages& messages) {
    // Refused here rather than by every later save of the kind.
    for (const std::string* text : {&pane.Prefix, &pane.Suffix, &pane.Description})
        if (!StorableText::Fits(*text)) {
            messages.Error(Format(Texts::TextTooLong, {std::to_string(StorableText::MaxLength)}));
            return false;
        }
    TRefRules* rules = ref.Syntax ? ref.Syntax->GetRules(kind) : nullptr;
    // True although nothing is written: a kind without rules, or one whose rules belong to tags,
    // has no place for operand settings. The cast below relies on tag rules being ruled out here.
    if (!rules || rules->HoldsTagRules())
        return true;
    // An operator read without rules gets them here rather than losing the
    // page's settings.
    auto* set = static_cast<TOperatorRulesSet*>(rules->AddRulesSet(op));
    TOperandProp* operandRules = set->FindOperand(operand);
    if (!operandRules)
        operandRules = set->AddRule(operand);
    operandRules->Optional = pane.Optional;
    // An operand that is not optional is stored without prefix and suffix, so a "[" still on the
    // page is dropped.
    operandRules->Prefix = pane.Optional ? pane.Prefix : std::string();
    operandRules->Suffix = pane.Optional ? pane.Suffix : std::string();
    operandRules->Description = pane.Description;
    ref.SetModified(kind, true);
    return true;
}
