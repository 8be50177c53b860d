#include "rows/StylePane.h"

#include "base/Texts.h"
#include "model/NameHash.h"
#include "model/ReferenceEntries.h"
#include "model/ReferenceModel.h"
#include "platform/Collation.h"
#include "platform/Messages.h"
#include "types/CSSList.h"
#include "types/PropTypeSupport.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Names compared without regard to case, as the model finds them.
using TNameSet = std::unordered_set<std::string, TNameHash, TNameEqual>;

// Every parent of the style, the parents of those and so on, as the model's
// ancestry walk finds them: a pair "child=parent" names a parent of the style
// when it begins with the style and "=" in exact case. Asking the model
// whether each property is an ancestor would walk all pairs once per
// property; the page shows every property, so the ancestors are gathered in
// one walk up from the style.
TNameSet StyleAncestors(const TStringList& pairs, const std::string& style) {
    TNameSet ancestors;
    std::unordered_set<std::string> walked{style};
    std::vector<std::string> pending{style};
    while (!pending.empty()) {
        const std::string child = std::move(pending.back());
        pending.pop_back();
        for (int i = 0; i < pairs.Count(); ++i) {
            const std::string& text = pairs[i];
            if (text.size() <= child.size() || text[child.size()] != '=' ||
                text.compare(0, child.size(), child) != 0)
                continue;
            std::string parent = text.substr(child.size() + 1);
            ancestors.insert(parent);
            if (!parent.empty() && walked.insert(parent).second)
                pending.push_back(std::move(parent));
        }
    }
    return ancestors;
}

// THTMLReference::HasStyleAttribute for an entry at hand: the page asks it of
// every HTML tag, and finding each by its name again would cost more than
// the test.
bool HasStyleAttribute(const TAttrList& attrs) {
    const int i = attrs.IndexOf("style");
    return i >= 0 && dynamic_cast<const TStyleType*>(attrs.Type(i)) != nullptr;
}

// The positions of the names in their order without regard to case. The
// file keeps its own order, most often the sorted one already; otherwise
// the names are folded once, rather than in each of the many comparisons of
// a sort of every tag.
std::vector<std::size_t> SortedOrder(const std::vector<const std::string*>& names) {
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        order[i] = i;
    auto byName = [&](std::size_t a, std::size_t b) {
        return Collation::CompareText(*names[a], *names[b]) < 0;
    };
    if (std::is_sorted(order.begin(), order.end(), byName))
        return order;
    std::vector<std::pair<std::string, std::size_t>> keys(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        keys[i].first.resize(names[i]->size());
        Collation::FoldInto(*names[i], keys[i].first.data());
        keys[i].second = i;
    }
    // Folded texts compare as their bytes, which is the order of CompareText.
    std::sort(keys.begin(), keys.end());
    for (std::size_t i = 0; i < keys.size(); ++i)
        order[i] = keys[i].second;
    return order;
}

// The order of the last fill when the tags are those of the last fill, in
// the same order; otherwise the new order, kept for the next fill.
const std::vector<std::size_t>& TagOrder(const std::vector<const std::string*>& names,
                                         TStyleTagOrder& kept) {
    const bool same =
        kept.Names.size() == names.size() &&
        std::equal(names.begin(), names.end(), kept.Names.begin(),
                   [](const std::string* a, const std::string& b) { return *a == b; });
    if (!same) {
        kept.Sorted = SortedOrder(names);
        kept.Names.clear();
        kept.Names.reserve(names.size());
        for (const std::string* name : names)
            kept.Names.push_back(*name);
    }
    return kept.Sorted;
}

}  // namespace

TStylePane LoadStylePane(const THTMLReference& ref, const std::string& property,
                         TStyleTagOrder* tagOrder) {
    TStylePane pane;
    pane.Property = property;

    std::vector<const std::string*> names;
    names.reserve(ref.Tags(ttHTML).Count());
    for (const auto& entry : ref.Tags(ttHTML))
        if (HasStyleAttribute(*entry.Object))
            names.push_back(&entry.Name());
    TStyleTagOrder once;
    const std::vector<std::size_t>& order = TagOrder(names, tagOrder ? *tagOrder : once);
    pane.Tags.reserve(names.size());
    for (const std::size_t i : order)
        pane.Tags.push_back({*names[i], false});
    // The few tags whose own set holds the property, found in the sorted
    // list rather than each of its tags among them.
    TStringList styleTags;
    ref.GetStyleTags(styleTags, property);
    for (int i = 0; i < styleTags.Count(); ++i) {
        const std::string& tag = styleTags[i];
        const auto at = std::lower_bound(pane.Tags.begin(), pane.Tags.end(), tag,
                                         [](const TCheckItem& item, const std::string& name) {
                                             return Collation::CompareText(item.Name, name) < 0;
                                         });
        if (at != pane.Tags.end() && Collation::SameText(at->Name, tag))
            at->Checked = true;
    }

    TStringList subItems;
    ref.GetSubItems({}, "!" + property, subItems, ttCSS);
    TNameSet children;
    for (int i = 0; i < subItems.Count(); ++i)
        children.insert(subItems[i]);
    const TNameSet ancestors = StyleAncestors(ref.SubStyles, property);
    pane.SubStyles.reserve(ref.Styles.Count());
    // The model keeps its style properties sorted.
    for (const auto& [style, type] : ref.Styles) {
        if (style == property)
            continue;
        const bool enabled = !ancestors.contains(style) && !Collation::SameText(style, property);
        pane.SubStyles.push_back({style, children.contains("!" + style), enabled});
    }
    return pane;
}

void AutoDefineSubStyles(TStylePane& pane) {
    const std::string stem = pane.Property + "-";
    for (TCheckItem& item : pane.SubStyles) {
        const std::string_view name = item.Name;
        item.Checked = name.size() >= stem.size() &&
                       Collation::SameText(name.substr(0, stem.size()), stem) &&
                       name.substr(stem.size()).find('-') == std::string_view::npos;
    }
}

bool ApplyStylePane(THTMLReference& ref, const TStylePane& pane, IMessages& messages) {
    if (messages.Confirm(Texts::ConfirmChanges) == TMsgAnswer::No)
        return false;
    const std::string& p = pane.Property;
    // The pairs as recorded, found the way the model finds them, so that
    // each property costs one look-up instead of a walk of every pair.
    TNameSet recorded;
    for (int i = 0; i < ref.SubStyles.Count(); ++i)
        recorded.insert(ref.SubStyles[i]);
    for (const TCheckItem& item : pane.SubStyles) {
        const bool present = recorded.contains(item.Name + "=" + p);
        if (item.Checked && !present)
            AddSubStyle(ref, p, item.Name);
        else if (!item.Checked && present)
            RemoveSubStyle(ref, p, item.Name);
    }
    for (const TCheckItem& tag : pane.Tags)
        ref.SetTagStyle(p, tag.Name, tag.Checked);
    ref.SetModified(ttCSS, true);
    return true;
}
