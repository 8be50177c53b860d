/*
 * Looks up types and rules sets by name and writes names and types into the THTMLReference the
 * caller passes; nothing is kept between calls. A missing Types, Syntax or rules holder makes the
 * look-ups give null. Typing runs through TypeNamed into AssignAttributeType, where null means
 * removal, while tags, operators and sub-style pairs go straight into the model's lists.
 */
#include "model/ReferenceEntries.h"

#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "types/PropTypeSupport.h"

#include <memory>

namespace {

// The arguments come parent first but the text is child first: Pair("font", "font-size") gives
// "font-size=font".
std::string Pair(std::string_view parent, std::string_view child) {
    return std::string(child) + "=" + std::string(parent);
}

}  // namespace

TType* TypeNamed(const THTMLReference& ref, const std::string& name) {
    return ref.Types ? FindType(*ref.Types, name) : nullptr;
}

TTagRulesSet* TagRulesOf(const THTMLReference& ref, TTagType kind, std::string_view tag) {
    const TRefRules* rules = ref.Syntax ? ref.Syntax->GetRules(kind) : nullptr;
    return rules && rules->HoldsTagRules() ? rules->FindTagRules(tag) : nullptr;
}

TOperatorRulesSet* OperatorRulesOf(const THTMLReference& ref, TTagType kind, std::string_view op) {
    const TRefRules* rules = ref.Syntax ? ref.Syntax->GetRules(kind) : nullptr;
    return rules && !rules->HoldsTagRules() ? rules->FindOperatorRules(op) : nullptr;
}

void EnsureTag(THTMLReference& ref, const std::string& name, TTagType kind) {
    TKindList& list = ref.Tags(kind);
    if (list.Contains(name))
        return;
    // A new tag has no record in any file to read later.
    auto attrs = std::make_unique<TTagList>();
    attrs->RulesLoaded = true;
    list.Add(name, std::move(attrs));
}

void AddOperator(THTMLReference& ref, const std::string& pathName, const std::string& description,
                 const std::string& templateText, TTagType kind) {
    TKindList& list = ref.Tags(kind);
    if (!list.Contains(pathName))
        list.Add(pathName, std::make_unique<TAttrList>());
    TRefRules* rules = ref.Syntax ? ref.Syntax->GetRules(kind) : nullptr;
    // The operator's entry in the list stays even when there is no holder to take its description
    // and template.
    if (!rules || rules->HoldsTagRules())
        return;
    // The cast relies on the check above: a holder with tag rules never gets here.
    auto* set = static_cast<TOperatorRulesSet*>(rules->AddRulesSet(pathName));
    set->Description = description;
    set->Template = templateText;
}

void SetAttributeType(THTMLReference& ref, std::string_view tag, std::string_view attribute,
                      TTagType kind, const std::string& typeName) {
    ref.AssignAttributeType(tag, attribute, kind, TypeNamed(ref, typeName));
}

void SetStyleType(THTMLReference& ref, std::string_view style, const std::string& typeName) {
    // The leading ! sends the call to the style list, where tag and kind play no part.
    ref.AssignAttributeType({}, Joined("!", style), ttCSS, TypeNamed(ref, typeName));
}

void AddSubStyle(THTMLReference& ref, std::string_view parent, std::string_view child) {
    std::string pair = Pair(parent, child);
    // The whole text is compared, so one child may be recorded under several parents.
    if (ref.SubStyles.IndexOf(pair) < 0)
        ref.SubStyles.Add(pair);
}

void RemoveSubStyle(THTMLReference& ref, std::string_view parent, std::string_view child) {
    int i = ref.SubStyles.IndexOf(Pair(parent, child));
    if (i >= 0)
        ref.SubStyles.Delete(i);
}
