#pragma once
// The attribute page of the property pane without its widgets: what its
// controls show, how they are filled from a tag's rules, the rules that
// show and enable them, and how the page is written back: to the rules of
// one tag, or to every tag of the multiple-tags list.
#include "base/Kinds.h"
#include "rows/CheckItems.h"

#include <string>

class THTMLReference;

// The one choice among "Attribute is URL", "URL base attribute" and
// "Anchor attribute", or none of them.
enum class TAttrChoice { None, URL, URLBase, Anchor };

// What the attribute page shows.
struct TAttributePaneData {
    // The tag has a rules set; without one the rules controls are disabled
    // and applying writes no rule to it.
    bool HasRules = false;
    bool Mandatory = false;
    TAttrChoice Choice = TAttrChoice::None;
    bool Loaded = false;  // "Loaded with document"
};

// "Loaded with document" is enabled, and "None" is shown, exactly while...
inline bool AttrLoadedEnabled(const TAttributePaneData& data) {
    return data.Choice == TAttrChoice::URL;
}
inline bool AttrNoneVisible(const TAttributePaneData& data) {
    return data.Choice != TAttrChoice::None;
}
// "Define multiple tags" is offered for these kinds.
bool AttrMultipleTagsOffered(int kind);

// Fills the page from the rules of `tag` named `attribute` (without regard
// to case); the last rule of a kind wins as the controls would show it.
TAttributePaneData LoadAttributePane(const THTMLReference& ref, const std::string& tag,
                                     const std::string& attribute, TTagType kind);

// Replaces the attribute rules (rule kinds 2 and more) named `attribute` in
// the rules set of `tag` by those the page shows. A tag without a rules set
// is left alone.
void ApplyAttributeRules(THTMLReference& ref, const std::string& tag, const std::string& attribute,
                         TTagType kind, const TAttributePaneData& data);

// The multiple-tags list: every tag of the kind, sorted, checked when its
// attribute `attribute` has the type named `typeName`.
TCheckItems MultipleTagsList(const THTMLReference& ref, TTagType kind, const std::string& attribute,
                             const std::string& typeName);

// Writes the multiple-tags list: a checked tag gets the attribute with the
// type, the compatibility `compat` (the row's COMPAT, stored code minus 1)
// and the page's rules; an unchecked tag that has the attribute with that
// very type loses it. Marks the kind and the compatibility list modified.
void ApplyMultipleTags(THTMLReference& ref, TTagType kind, const std::string& attribute,
                       const std::string& typeName, int compat, const TCheckItems& tags,
                       const TAttributePaneData& data);
