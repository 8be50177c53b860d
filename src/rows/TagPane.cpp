/*
 * Moves a tag's settings between the model and a plain record that the page edits, and keeps the
 * per-kind lists of structural names in step. BuildStructuralTags fills those lists from the
 * syntax, LoadTagPane copies them and the tag's rules set into a TTagPaneData, the small editing
 * functions change that record, and ApplyTagPane writes it back. The model holds the end tag as
 * one number, the record as a choice plus two flags, so the switches in LoadTagPane and
 * ApplyTagPane must change together. Until the lists are built, a load leaves AllStructural empty.
 */
#include "rows/TagPane.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "model/ReferenceEntries.h"
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/Collation.h"
#include "platform/Messages.h"

#include <algorithm>

namespace {

// Uses the same LessText order as AddTagName, whose binary search depends on it. Names that differ
// just in case keep their relative order.
void SortNames(std::vector<std::string>& names) {
    std::stable_sort(names.begin(), names.end(), Collation::LessText());
}

}  // namespace

void BuildStructuralTags(const THTMLSyntaxParser2* syntax, TStructuralTags& tags) {
    for (int kind = 0; kind < StructuralKindCount; ++kind) {
        tags[kind].reset();
        const TRefRules* rules =
            syntax != nullptr ? syntax->GetRules(static_cast<TTagType>(kind)) : nullptr;
        // The slot was reset above, so a kind skipped here ends up null even after a rebuild. The
        // test also guards the static_cast below, which is valid only for tag rules sets.
        if (rules == nullptr || !rules->HoldsTagRules())
            continue;
        auto names = std::make_unique<TStringList>();
        for (const TRulesSet* set : *rules)
            if (static_cast<const TTagRulesSet*>(set)->Structural != 0)
                names->Add(set->Name());
        tags[kind] = std::move(names);
    }
}

bool TagPaneShowsHTMLControls(int kind) {
    return kind == ttHTML;
}

// Derived afresh from the record, with no state of its own. With no end tag chosen (None), the
// structural box is still enabled, while the other two boxes are not.
TTagPaneEnabled TagPaneEnabled(const TTagPaneData& data) {
    TTagPaneEnabled e;
    e.StartOptional = data.EndTag == TEndTagChoice::Optional;
    e.Structural = data.EndTag != TEndTagChoice::Forbidden;
    e.DontInterpret = data.EndTag == TEndTagChoice::Required;
    e.Equivalent = data.Structural;
    return e;
}

// The choice is stored first because TagPaneEnabled reads it. Going from Optional to Required, for
// example, clears StartOptional but keeps Structural; going to Forbidden clears all three boxes.
void ChooseEndTag(TTagPaneData& data, TEndTagChoice choice) {
    data.EndTag = choice;
    const TTagPaneEnabled e = TagPaneEnabled(data);
    if (!e.StartOptional)
        data.StartOptional = false;
    if (!e.Structural)
        data.Structural = false;
    if (!e.DontInterpret)
        data.DontInterpret = false;
}

bool AddTagName(std::vector<std::string>& list, const std::string& name) {
    for (const std::string& held : list)
        if (Collation::SameText(held, name))
            return false;
    // The list must already be in LessText order, as LoadTagPane leaves it, for the binary search
    // to find the right place.
    list.insert(std::upper_bound(list.begin(), list.end(), name, Collation::LessText()), name);
    return true;
}

bool RemoveTagName(std::vector<std::string>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size()))
        return false;
    list.erase(list.begin() + index);
    return true;
}

TTagPaneData LoadTagPane(const THTMLReference& ref, const TStructuralTags& structural,
                         const std::string& tag, TTagType kind) {
    TTagPaneData data;
    data.Name = tag;
    // The structural names are filled in before the rules set is looked up, so a tag without one
    // still shows the full list.
    if (kind < StructuralKindCount && structural[kind] != nullptr)
        data.AllStructural = structural[kind]->ToVector();
    SortNames(data.AllStructural);
    const TTagRulesSet* set = TagRulesOf(ref, kind, tag);
    if (set == nullptr)
        return data;
    data.HasRules = true;

    const int code = ref.GetCompatibility(tag);
    // Code 3 becomes entry 2; code 6 becomes -1. ApplyTagPane adds the 1 back.
    data.Compat = code >= 1 && code <= TagCompatEntries ? code - 1 : -1;
    switch (set->GetEndTag()) {
    case 0:
        data.EndTag = TEndTagChoice::Required;
        break;
    case 1:
        data.EndTag = TEndTagChoice::Optional;
        break;
    case 2:
        data.EndTag = TEndTagChoice::Forbidden;
        break;
    case 3:
        data.EndTag = TEndTagChoice::Optional;
        data.StartOptional = true;
        break;
    // EndTag stays None here, and ApplyTagPane leaves the stored number alone for None, so an HTML
    // tag with 4 keeps it unless the user picks an end tag.
    case 4:
        data.EmptyTag = true;
        break;
    default:
        break;
    }
    data.Structural = set->Structural != 0;
    data.DontInterpret = set->DontInterpret != 0;
    for (int i = 0; i < set->RuleCount(); ++i) {
        const TTagRule* rule = set->GetRule(i);
        if (rule->RuleKind() == rkEmbracing)
            data.Embracing.push_back(rule->Name());
        else if (rule->RuleKind() == rkEquivalent)
            data.Equivalent.push_back(rule->Name());
    }
    SortNames(data.Embracing);
    SortNames(data.Equivalent);
    return data;
}

TTagApply ApplyTagPane(THTMLReference& ref, TStructuralTags& structural, IMessages& messages,
                       std::string& tag, TTagType kind, const TTagPaneData& data) {
    // A tag without rules has nothing the page could write (its controls
    // were disabled).
    if (!data.HasRules || TagRulesOf(ref, kind, tag) == nullptr)
        return TTagApply::Applied;
    TStringList* structuralOfKind = kind < StructuralKindCount ? structural[kind].get() : nullptr;

    bool renamed = false;
    // A change of case alone does not count as a rename: no question is asked and the tag keeps
    // its present spelling.
    if (!Collation::SameText(data.Name, tag)) {
        const TMsgAnswer answer = messages.Confirm(
            Format(Texts::RenameTagQuestion, {tag, data.Name}), TMsgButtons::YesNoCancel);
        // Both refusals come before the first write, which is what lets Refused mean an untouched
        // model. After No, the remaining settings are still written, under the old name.
        if (answer == TMsgAnswer::Cancel)
            return TTagApply::Refused;
        if (answer == TMsgAnswer::Yes) {
            // RenameTag would leave both entries as they are; the user hears
            // why, and the page keeps its changes as after Cancel.
            if (ref.Tags(kind).Contains(data.Name)) {
                messages.Error(Format(Texts::DuplicateName, {data.Name}));
                return TTagApply::Refused;
            }
            ref.RenameTag(tag, data.Name, kind);
            // The entry is looked up by the old name, so this must happen before `tag` takes the
            // new one. Everything below then works on the renamed tag.
            if (structuralOfKind != nullptr)
                if (const int at = structuralOfKind->IndexOf(tag); at >= 0)
                    structuralOfKind->SetString(at, data.Name);
            tag = data.Name;
            renamed = true;
        }
    }

    // A list that shows no entry (none chosen, or a code it has no entry
    // for) leaves the tag's code as it is.
    if (data.CompatChosen && data.Compat >= 0)
        ref.SetCompatibility(tag, static_cast<std::uint8_t>(data.Compat + 1));

    // Looked up after the rename, by the name the tag has now.
    TTagRulesSet* set = TagRulesOf(ref, kind, tag);
    if (set != nullptr) {
        switch (data.EndTag) {
        case TEndTagChoice::Required:
            set->EndTag = 0;
            break;
        case TEndTagChoice::Optional:
            set->EndTag = data.StartOptional ? 3 : 1;
            break;
        case TEndTagChoice::Forbidden:
            set->EndTag = 2;
            break;
        case TEndTagChoice::None:
            break;
        }
        // Overrides the switch above for the kinds that show just the "empty tag" box: their
        // number is 4 or 0, whatever EndTag holds.
        if (!TagPaneShowsHTMLControls(kind))
            set->EndTag = data.EmptyTag ? 4 : 0;
        set->Structural = data.Structural ? 1 : 0;
        if (structuralOfKind != nullptr) {
            const int at = structuralOfKind->IndexOf(tag);
            if (data.Structural || kind != ttHTML) {
                if (at < 0)
                    structuralOfKind->Add(tag);
            } else if (at >= 0) {
                structuralOfKind->Delete(at);
            }
        }
        set->DontInterpret = data.DontInterpret ? 1 : 0;
        // Counting down keeps the indexes still to be visited valid after a deletion. Rules that
        // are not tag rules stay, and the page's two lists are then added anew.
        for (int i = set->RuleCount() - 1; i >= 0; --i)
            if (set->GetRule(i)->IsTagRule())
                set->DeleteRule(i);
        for (const std::string& name : data.Embracing)
            set->AddRule(name, rkEmbracing);
        for (const std::string& name : data.Equivalent)
            set->AddRule(name, rkEquivalent);
    }
    ref.SetModified(kind, true);
    return renamed ? TTagApply::Renamed : TTagApply::Applied;
}
