/*
 * Moves the attribute page's values between plain data and the rules, types and compatibility
 * codes of a THTMLReference. LoadAttributePane condenses the rules of one attribute into the
 * page's data, and ApplyAttributeRules turns that data back into rules of one tag. For many tags
 * at once, MultipleTagsList builds the check list and ApplyMultipleTags takes it back, calling
 * ApplyAttributeRules for each checked tag. No state is kept here between calls.
 */
#include "rows/AttributePane.h"

#include "model/ReferenceEntries.h"
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/Collation.h"
#include "types/PropTypeSupport.h"

#include <algorithm>
#include <cstdint>

bool AttrMultipleTagsOffered(int kind) {
    return kind == ttHTML || kind == ttSSI || kind == ttWML || kind == ttXML;
}

TAttributePaneData LoadAttributePane(const THTMLReference& ref, const std::string& tag,
                                     const std::string& attribute, TTagType kind) {
    TAttributePaneData data;
    const TTagRulesSet* set = TagRulesOf(ref, kind, tag);
    // HasRules stays false for an empty attribute name too, even if the tag has a rules set.
    if (set == nullptr || attribute.empty())
        return data;
    data.HasRules = true;
    // Choice holds one value, so a later rule overrides an earlier one: rkURL followed by rkAnchor
    // shows Anchor. Mandatory is separate and stays set whatever follows.
    for (int i = 0; i < set->RuleCount(); ++i) {
        const TTagRule* rule = set->GetRule(i);
        if (!Collation::SameText(rule->Name(), attribute))
            continue;
        switch (rule->RuleKind()) {
        case rkURLBase:
            data.Choice = TAttrChoice::URLBase;
            break;
        case rkURL:
            data.Choice = TAttrChoice::URL;
            break;
        case rkURLLoaded:
            // One rule kind fills two fields; ApplyAttributeRules joins them into rkURLLoaded
            // again.
            data.Choice = TAttrChoice::URL;
            data.Loaded = true;
            break;
        case rkMandatory:
            data.Mandatory = true;
            break;
        case rkAnchor:
            data.Choice = TAttrChoice::Anchor;
            break;
        default:
            break;
        }
    }
    // "Loaded with document" only means something for a URL.
    if (data.Choice != TAttrChoice::URL)
        data.Loaded = false;
    return data;
}

void ApplyAttributeRules(THTMLReference& ref, const std::string& tag, const std::string& attribute,
                         TTagType kind, const TAttributePaneData& data) {
    TTagRulesSet* set = TagRulesOf(ref, kind, tag);
    if (set == nullptr)
        return;
    // Runs backwards because a deletion moves later rules down: after deleting rule 2, rules 1 and
    // 0 are still where the loop expects them.
    for (int i = set->RuleCount() - 1; i >= 0; --i) {
        const TTagRule* rule = set->GetRule(i);
        // Relies on the order of the rule kinds: those below rkURLBase are kept even when their
        // name matches.
        if (rule->RuleKind() >= rkURLBase && Collation::SameText(rule->Name(), attribute))
            set->DeleteRule(i);
    }
    // Mandatory is a rule of its own beside the choice, so a mandatory URL loaded with the
    // document gets two rules, rkMandatory and rkURLLoaded.
    if (data.Mandatory)
        set->AddRule(attribute, rkMandatory);
    switch (data.Choice) {
    case TAttrChoice::URL:
        set->AddRule(attribute, data.Loaded ? rkURLLoaded : rkURL);
        break;
    case TAttrChoice::URLBase:
        set->AddRule(attribute, rkURLBase);
        break;
    case TAttrChoice::Anchor:
        set->AddRule(attribute, rkAnchor);
        break;
    case TAttrChoice::None:
        break;
    }
}

TCheckItems MultipleTagsList(const THTMLReference& ref, TTagType kind, const std::string& attribute,
                             const std::string& typeName) {
    // When no type has this name, `wanted` is null and every row comes out unchecked.
    const TType* wanted = TypeNamed(ref, typeName);
    const TKindList& entries = ref.Tags(kind);
    TCheckItems items;
    items.reserve(entries.Count());
    for (const auto& entry : entries) {
        // A tag without the attribute has the fallback type, never the
        // type of a row (whose names begin with a letter).
        bool checked = false;
        if (wanted != nullptr && entry.Object != nullptr) {
            const int at = entry.Object->IndexOf(attribute);
            // Compares type pointers, not names. A negative index means the tag lacks the
            // attribute.
            checked = at >= 0 && entry.Object->Type(at) == wanted;
        }
        items.push_back({entry.Name(), checked, true});
    }
    // Names that compare as equal keep their order from the kind's list, because the sort is
    // stable.
    std::stable_sort(items.begin(), items.end(), [](const TCheckItem& a, const TCheckItem& b) {
        return Collation::CompareText(a.Name, b.Name) < 0;
    });
    return items;
}

void ApplyMultipleTags(THTMLReference& ref, TTagType kind, const std::string& attribute,
                       const std::string& typeName, int compat, const TCheckItems& tags,
                       const TAttributePaneData& data) {
    // The row's name may still be one its store refuses: with a leading "!"
    // the model would write it as a style property of the CSS reference.
    if (attribute.empty() || attribute[0] == '!')
        return;
    TType* type = TypeNamed(ref, typeName);
    for (const TCheckItem& tag : tags) {
        if (tag.Checked) {
            ref.AssignAttributeType(tag.Name, attribute, kind, type);
            // The type is assigned first, then the code, one higher than the row's value: compat 0
            // is stored as 1.
            ref.SetCompatibility(tag.Name + "." + attribute, static_cast<std::uint8_t>(compat + 1));
            ApplyAttributeRules(ref, tag.Name, attribute, kind, data);
        } else if (ref.HasAttribute(tag.Name, attribute, kind) &&
                   ref.GetPathType(tag.Name, attribute, kind) == type) {
            // Reached only if the attribute has this very type, so unchecking a tag does not
            // delete an attribute of the same name with another type.
            ref.DeleteAttribute(tag.Name, kind, attribute);
        }
    }
    // Both flags are set even if no tag changed, but not after the early return above.
    ref.SetModified(kind, true);
    ref.CompatModified = true;
}
