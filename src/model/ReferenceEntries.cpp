/*
 * Turns simple requests by name into changes of the reference model and of the rules that hang on
 * its Syntax member. New tags and operators go first into the kind's list and then, where the kind
 * has a fitting rules holder, into a rules set. Types are looked up by name, and the resulting
 * pointer, null included, goes to AssignAttributeType. Types and Syntax may both be null: the
 * look-ups then give null and the rules steps are skipped.
 */
#include "model/ReferenceEntries.h"

#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "types/PropTypeSupport.h"

#include <memory>

namespace {

// The child stands first, so Pair("font", "font-size") gives "font-size=font"; the model reads the
// child as the name and the parent as the value.
std::string Pair(std::string_view parent, std::string_view child) {
    return std::string(child) + "=" + std::string(parent);
}

// The end-tag rule of the tag kinds whose new entries get a rules set: the
// embracing tag every new entry starts with, and whether it is structural.
struct TNewTagRules {
    TTagType kind;
    const char* embracing;
    std::uint8_t structural;
};
constexpr TNewTagRules NewTagRules[] = {
    {ttHTML, "body", 0},
    {ttXML, "Schema", 1},
    {ttWML, "WML", 1},
};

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

void AddTag(THTMLReference& ref, const std::string& name, TTagType kind, int endTagCode) {
    EnsureTag(ref, name, kind);
    for (const TNewTagRules& r : NewTagRules) {
        // At most one row fits the kind. For a kind without a row the loop does nothing, and the
        // tag stays a plain entry.
        TRefRules* rules = r.kind == kind && ref.Syntax ? ref.Syntax->GetRules(r.kind) : nullptr;
        if (rules == nullptr)
            continue;
        // This also runs when EnsureTag found the tag already there, so the fields below are set
        // again for an existing tag. The cast is unchecked and relies on the kinds in the table
        // holding tag rules.
        auto* set = static_cast<TTagRulesSet*>(rules->AddRulesSet(name));
        set->EndTag = static_cast<std::uint8_t>(r.kind == ttHTML ? endTagCode : 0);
        set->Structural = r.structural;
        set->DontInterpret = 0;
        set->AddRule(r.embracing, rkEmbracing);
    }
}

void AddOperator(THTMLReference& ref, const std::string& pathName, const std::string& description,
                 const std::string& templateText, TTagType kind) {
    TKindList& list = ref.Tags(kind);
    if (!list.Contains(pathName))
        list.Add(pathName, std::make_unique<TAttrList>());
    TRefRules* rules = ref.Syntax ? ref.Syntax->GetRules(kind) : nullptr;
    // Without operator rules the entry stays in the list, and the description and template are
    // dropped.
    if (!rules || rules->HoldsTagRules())
        return;
    auto* set = static_cast<TOperatorRulesSet*>(rules->AddRulesSet(pathName));
    set->Description = description;
    set->Template = templateText;
}

void SetAttributeType(THTMLReference& ref, std::string_view tag, std::string_view attribute,
                      TTagType kind, const std::string& typeName) {
    ref.AssignAttributeType(tag, attribute, kind, TypeNamed(ref, typeName));
}

void SetStyleType(THTMLReference& ref, std::string_view style, const std::string& typeName) {
    // The "!" sends the call down the style branch of AssignAttributeType, which looks at neither
    // the tag nor the kind.
    ref.AssignAttributeType({}, Joined("!", style), ttCSS, TypeNamed(ref, typeName));
}

void AddSubStyle(THTMLReference& ref, std::string_view parent, std::string_view child) {
    // The whole pair is looked up, not just the child, so one child can be recorded under several
    // parents.
    std::string pair = Pair(parent, child);
    if (ref.SubStyles.IndexOf(pair) < 0)
        ref.SubStyles.Add(pair);
}

void RemoveSubStyle(THTMLReference& ref, std::string_view parent, std::string_view child) {
    int i = ref.SubStyles.IndexOf(Pair(parent, child));
    if (i >= 0)
        ref.SubStyles.Delete(i);
}
