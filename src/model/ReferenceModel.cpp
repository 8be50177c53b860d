/*
 * Answers queries on, and edits, a model whose parts refer to each other by name. A delete or
 * rename therefore changes the main entry first and then follows the name through TagStyles,
 * SubStyles, Compatibility and the Syntax rules, as far as each applies, raising the modified
 * flags of what it touched. AssignAttributeType, SetTagStyle and ReplaceType raise no flag; that
 * is left to their callers. A leading '!' marks a style property, which is looked up in Styles
 * instead of in a tag's attribute list.
 */
#include "model/ReferenceModel.h"

#include "model/SyntaxParser2.h"
#include "platform/Collation.h"
#include "types/PropTypeSupport.h"

#include <memory>
#include <set>

namespace {

bool StartsWith(std::string_view s, char c) {
    return !s.empty() && s.front() == c;
}

// The attribute list a new entry of the kind gets.
std::unique_ptr<TAttrList> NewAttrList(TTagType kind) {
    // These kinds get the list type that carries RulesLoaded. It is set at once, because an entry
    // made here has no stored rules waiting to be read.
    if (kind == ttHTML || kind == ttWML || kind == ttXML) {
        auto list = std::make_unique<TTagList>();
        list->RulesLoaded = true;
        return list;
    }
    return std::make_unique<TAttrList>();
}

// Compatibility keys exist for HTML tags and CSS rules only; the same tag
// name in another kind must not touch them.
bool HasCompatKeys(TTagType kind) {
    return kind == ttHTML || kind == ttCSS;
}

}  // namespace

THTMLReference::THTMLReference(TTypes* types) : Types(types) {}

THTMLReference::~THTMLReference() = default;

// ---- Queries ----

void THTMLReference::GetTags(TStringList& list, TTagType kind) const {
    list.Clear();
    // The list receives plain pointers to objects the entries own, so they must not be used after
    // the entry is deleted.
    for (auto& entry : Tags(kind))
        list.AddObject(entry.Name(), entry.Object.get());
}

void THTMLReference::GetAttributes(std::string_view tag, TTagType kind, TStringList& list) const {
    list.Clear();
    if (const TAttrList* attrs = FindAttributes(tag, kind))
        for (const TAttr& a : *attrs)
            list.AddObject(a.Name, a.Type);
    TTagType k = DataKind(kind);
    // Style properties are offered only to HTML tags and to CSS entries that do not start with
    // '@', and then only if the entry has an attribute named "style".
    bool styled = k == ttHTML || (k == ttCSS && !StartsWith(tag, '@'));
    if (!styled || list.IndexOf("style") < 0)
        return;
    // A tag with its own set gets just the styles in it; a tag without a set gets all of them. A
    // style named in the set but absent from Styles is still listed, with a null type.
    if (const TStyleSet* set = TagStyles.FindObject(tag)) {
        for (const std::string& style : *set) {
            TType* const* type = Styles.Find(style);
            list.AddObject("!" + style, type ? *type : nullptr);
        }
    } else {
        for (const auto& [style, type] : Styles)
            list.AddObject("!" + style, type);
    }
}

bool THTMLReference::HasAttribute(std::string_view tag, std::string_view attribute,
                                  TTagType kind) const {
    const TAttrList* attrs = FindAttributes(tag, kind);
    return attrs && attrs->Contains(attribute);
}

TType* THTMLReference::GetPathType(std::string_view tag, std::string_view path,
                                   TTagType kind) const {
    // An empty path is the one input that skips the fallback type at the end.
    if (path.empty())
        return nullptr;
    // The path is cut at its first dot: "!border.color" gives first "!border" and rest "color".
    // Without a dot, substr(0, npos) takes the whole path and rest stays empty.
    std::size_t dot = path.find('.');
    std::string_view first = path.substr(0, dot);
    std::string_view rest =
        dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);

    TType* type = nullptr;
    if (StartsWith(first, '!')) {
        if (TType* const* t = Styles.Find(first.substr(1)))
            type = *t;
    } else if (const TAttrList* attrs = FindAttributes(tag, kind)) {
        int i = attrs->IndexOf(first);
        if (i >= 0)
            type = attrs->Type(i);
    }
    // Each round takes one more part off rest and steps into that subproperty. A part the type
    // does not know makes type null, which ends the walk.
    while (type && !rest.empty()) {
        dot = rest.find('.');
        std::string part(rest.substr(0, dot));
        rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
        type = type->GetSubpropertyType(part);
    }
    // An unknown tag, attribute, style or subproperty, as well as an attribute without a type,
    // ends up here with the fallback type. The result is null only if that cannot be found either.
    if (!type && Types)
        type = FindType(*Types, FallbackTypeName);
    return type;
}

void THTMLReference::GetSubItems(std::string_view tag, std::string_view path, TStringList& list,
                                 TTagType kind) const {
    list.Clear();
    std::string prefix(path);
    TType* type = GetPathType(tag, path, kind);
    // Subproperties of the type extend the path with a dot, while the sub-styles below are styles
    // in their own right and get a fresh "!" name.
    if (type && type->HasSubproperties()) {
        TStringList subs;
        type->GetSubproperties(subs);
        for (int i = 0; i < subs.Count(); ++i)
            list.Add(prefix + "." + subs[i]);
    }
    // With the pair "font-size=font", the path "!font" lists "!font-size".
    if (StartsWith(path, '!')) {
        std::string_view parent = path.substr(1);
        for (int i = 0; i < SubStyles.Count(); ++i)
            if (Collation::SameText(SubStyles.ValueFromIndex(i), parent))
                list.Add(Joined("!", SubStyles.Names(i)));
    }
}

bool THTMLReference::HasStyleAttribute(std::string_view tag) const {
    const TAttrList* attrs = FindAttributes(tag, ttHTML);
    if (!attrs)
        return false;
    int i = attrs->IndexOf("style");
    // The name alone is not enough: an attribute called "style" whose type is not a TStyleType
    // does not count.
    return i >= 0 && dynamic_cast<const TStyleType*>(attrs->Type(i)) != nullptr;
}

void THTMLReference::GetStyles(TStringList& list) const {
    list.Clear();
    for (const auto& [style, type] : Styles)
        list.AddObject(style, type);
}

void THTMLReference::GetStyleTags(TStringList& list, std::string_view style) const {
    list.Clear();
    // Only tags with a set of their own are looked at. Tags without one are not listed, although
    // GetAttributes may offer them every style.
    for (auto& entry : TagStyles)
        if (entry.Object->Contains(style))
            list.Add(entry.Name());
}

int THTMLReference::SubStyleCount(std::string_view style) const {
    // The style may be given with or without its '!'. Only direct children are counted, not the
    // children of those.
    if (StartsWith(style, '!'))
        style.remove_prefix(1);
    int n = 0;
    for (int i = 0; i < SubStyles.Count(); ++i)
        if (Collation::SameText(SubStyles.ValueFromIndex(i), style))
            ++n;
    return n;
}

namespace {

// The pairs are read as the file gave them, so they may form a cycle; a
// parent already walked is not walked again.
bool IsSubStyleWalk(const TStringList& pairs, std::string_view ancestor, const std::string& style,
                    std::set<std::string>& walked) {
    for (int i = 0; i < pairs.Count(); ++i) {
        const std::string& text = pairs[i];
        // The size test comes first so that text[style.size()] stays in range. The '=' at that
        // place makes sure the whole child name matched: "font" does not match "font-size=text".
        if (text.size() <= style.size() || text[style.size()] != '=' ||
            text.compare(0, style.size(), style) != 0)
            continue;
        std::string parent = text.substr(style.size() + 1);
        if (Collation::SameText(parent, ancestor))
            return true;
        // With "font-size=font" and "font=text", asking whether font-size lies under text finds
        // the parent font first, then walks on from font and finds text. Since insert reports
        // false for a parent already walked, the recursion ends even on a cycle.
        if (!parent.empty() && walked.insert(parent).second &&
            IsSubStyleWalk(pairs, ancestor, parent, walked))
            return true;
    }
    return false;
}

}  // namespace

bool THTMLReference::IsSubStyleOf(std::string_view ancestor, std::string_view style) const {
    std::string start(style);
    // The start counts as walked, so a cycle leading back to it is not followed again. A style is
    // its own ancestor only if the pairs lead back to it.
    std::set<std::string> walked{start};
    return IsSubStyleWalk(SubStyles, ancestor, start, walked);
}

void THTMLReference::GetOperatorFolders(TStringList& list, TTagType kind) const {
    list.Clear();
    std::set<std::string, Collation::LessText> seen;
    for (auto& entry : Tags(kind)) {
        const std::string& name = entry.Name();
        std::size_t slash = name.rfind('\\');
        // The folder keeps its closing backslash: "math\add" gives "math\". A name without a
        // backslash gives the empty folder, which is listed like the others.
        std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
        // Folders appear in the order of their first entry and in its spelling. Only the full
        // folder of an entry is listed, so "a\b\c" gives "a\b\" but not "a\".
        if (seen.insert(folder).second)
            list.Add(folder);
    }
}

// ---- Edits ----

void THTMLReference::DeleteTag(std::string_view nameView, TTagType kind) {
    // The caller's text may be the entry's own name. The model finds names
    // ignoring case, the rules of some kinds with case: the rules that go are
    // those of the very entry that goes, under its exact name.
    std::string name(nameView);
    TTagType k = DataKind(kind);
    TKindList& list = Tags(k);
    if (auto* entry = list.Find(name)) {
        // The name must be copied before Delete, which takes the entry and its text away.
        name = entry->Name();
        list.Delete(entry);
        SetModified(k, true);
    }
    if (k == ttHTML) {
        if (auto* styles = TagStyles.Find(name)) {
            TagStyles.Delete(styles);
            SetModified(ttCSS, true);
        }
        std::size_t removed = Compatibility.Remove(name) ? 1 : 0;
        // The dot in the prefix keeps other tags out: deleting "a" takes "a.href" along but leaves
        // "abbr.title".
        removed += RemoveCompatPrefixed(name + ".");
        if (removed)
            CompatModified = true;
    }
    // This runs even when no entry was found, so rules left without an entry can still be deleted,
    // under the name as the caller gave it.
    if (Syntax)
        Syntax->DeleteTagRule(k, name);
}

void THTMLReference::DeleteAttribute(std::string_view tagView, TTagType kind,
                                     std::string_view attributeView) {
    // Both texts are copied because they may point into the list that is about to change, and they
    // are needed afterwards for the keys and rules.
    const std::string tag(tagView), attribute(attributeView);
    TTagType k = DataKind(kind);
    TAttrList* attrs = Tags(k).FindObject(tag);
    if (!attrs)
        return;
    int i = attrs->IndexOf(attribute);
    if (i < 0)
        return;
    attrs->Delete(i);
    SetModified(k, true);
    if (HasCompatKeys(k)) {
        std::string key = tag + "." + attribute;
        std::size_t removed = Compatibility.Remove(key) ? 1 : 0;
        removed += RemoveCompatPrefixed(key + ".");
        if (removed)
            CompatModified = true;
    }
    if (Syntax)
        Syntax->DeletePropRule(k, tag, attribute);
}

void THTMLReference::DeleteStyle(std::string_view styleView) {
    const std::string style(styleView);
    // A style that does not exist ends the call before any set, pair or key is touched.
    if (!Styles.Remove(style))
        return;
    SetModified(ttCSS, true);

    for (auto& entry : TagStyles)
        for (int i = entry.Object->IndexOf(style); i >= 0; i = entry.Object->IndexOf(style))
            entry.Object->Delete(i);

    // Walking backwards keeps the indexes still to come valid after a deletion. A pair goes if the
    // style is on either side of it.
    for (int i = SubStyles.Count() - 1; i >= 0; --i)
        if (Collation::SameText(SubStyles.Names(i), style) ||
            Collation::SameText(SubStyles.ValueFromIndex(i), style))
            SubStyles.Delete(i);

    // Keys name a style as ".!" and its name, at the end or followed by a dot. For "color", the
    // keys "body.!color" and "body.!color.red" go, while "body.!color-index" stays. Both sides are
    // lower-cased, so case does not matter.
    const std::string marker = Collation::LowerCase(".!" + style);
    const std::string inner = marker + ".";
    bool removed = false;
    for (auto it = Compatibility.begin(); it != Compatibility.end();) {
        std::string key = Collation::LowerCase(it->first);
        bool named = (key.size() >= marker.size() &&
                      key.compare(key.size() - marker.size(), marker.size(), marker) == 0) ||
                     key.find(inner) != std::string::npos;
        if (named) {
            // Erase gives the next position, which is why only the other branch advances the
            // iterator.
            it = Compatibility.Erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (removed)
        CompatModified = true;
}

bool THTMLReference::RenameTag(std::string_view oldView, const std::string& newName,
                               TTagType kind) {
    const std::string oldName(oldView);
    TTagType k = DataKind(kind);
    TKindList& list = Tags(k);
    // A name already taken is refused before anything changes, so a rename cannot merge two
    // entries.
    if (list.Contains(newName))
        return false;
    auto* entry = list.Find(oldName);
    if (!entry)
        return false;
    // The rules renamed are those of the entry renamed, under its exact name.
    const std::string entryName = entry->Name();
    list.Rename(entry, newName);
    SetModified(k, true);
    if (Syntax)
        Syntax->RenameTagRule(k, entryName, newName);
    // For the other kinds the work ends here, and the result is false although the entry already
    // has its new name.
    if (k != ttHTML)
        return false;

    if (auto* styles = TagStyles.Find(oldName)) {
        TagStyles.Rename(styles, newName);
        SetModified(ttCSS, true);
    }
    // The key of the tag itself and the keys below it are moved separately: renaming "a" to "link"
    // turns "a" into "link" and "a.href" into "link.href".
    bool changed = Compatibility.Rekey(oldName, newName);
    if (RekeyCompatPrefixed(oldName + ".", newName + ".") > 0)
        changed = true;
    if (changed)
        CompatModified = true;
    return true;
}

bool THTMLReference::RenameAttribute(std::string_view tagView, TTagType kind,
                                     std::string_view oldView, const std::string& newName) {
    const std::string tag(tagView), oldName(oldView);
    TTagType k = DataKind(kind);
    TAttrList* attrs = Tags(k).FindObject(tag);
    // The new name is checked along with the list, so neither a missing tag nor a taken name
    // changes anything.
    if (!attrs || attrs->Contains(newName))
        return false;
    int i = attrs->IndexOf(oldName);
    if (i < 0)
        return false;
    attrs->Rename(i, newName);
    SetModified(k, true);
    if (HasCompatKeys(k) && Compatibility.Rekey(tag + "." + oldName, tag + "." + newName))
        CompatModified = true;
    if (Syntax)
        Syntax->RenamePropRule(k, tag, oldName, newName);
    return true;
}

bool THTMLReference::RenameStyle(std::string_view oldView, const std::string& newName) {
    const std::string oldName(oldView);
    // The new name must be free and the old one present, or nothing is touched.
    if (Styles.Contains(newName) || !Styles.Contains(oldName))
        return false;
    Styles.Rekey(oldName, newName);
    SetModified(ttCSS, true);

    const std::string marker = Collation::LowerCase(".!" + oldName);
    // The renamed keys are gathered here and added after the walk, so that nothing is inserted
    // while the iterator is in use.
    std::vector<std::pair<std::string, std::uint8_t>> moved;
    for (auto it = Compatibility.begin(); it != Compatibility.end();) {
        const std::string& key = it->first;
        std::string folded = Collation::LowerCase(key);
        std::size_t at = folded.find(marker);
        while (at != std::string::npos) {
            std::size_t after = at + marker.size();
            // A hit counts only if the style name ends there. In "p.!font-size.!font" the first
            // ".!font" is followed by '-', so the search goes on and stops at the second. Places
            // found in the folded text are used in the original key, which relies on LowerCase
            // keeping the length.
            if (after == key.size() || key[after] == '.')
                break;
            at = folded.find(marker, at + 1);
        }
        if (at == std::string::npos) {
            ++it;
            continue;
        }
        // Only the style name is replaced: with "font" renamed to "face", "p.!font.x" becomes
        // "p.!face.x". The new key and its code must be stored before Erase, since key refers into
        // the element being erased.
        moved.emplace_back(key.substr(0, at) + ".!" + newName + key.substr(at + marker.size()),
                           it->second);
        it = Compatibility.Erase(it);
    }
    for (auto& [key, code] : moved)
        Compatibility.Add(std::move(key), code);
    if (!moved.empty())
        CompatModified = true;

    for (auto& entry : TagStyles)
        for (int i = 0; i < entry.Object->Count(); ++i)
            if (Collation::SameText(entry.Object->Name(i), oldName))
                entry.Object->Rename(i, newName);

    // The old name may be the child, the parent or both, so the two sides are tested independently
    // and the pair is rebuilt once.
    for (int i = 0; i < SubStyles.Count(); ++i) {
        std::string child = SubStyles.Names(i), parent = SubStyles.ValueFromIndex(i);
        bool changed = false;
        if (Collation::SameText(child, oldName)) {
            child = newName;
            changed = true;
        }
        if (Collation::SameText(parent, oldName)) {
            parent = newName;
            changed = true;
        }
        if (changed)
            SubStyles.SetString(i, child + "=" + parent);
    }
    return true;
}

void THTMLReference::AssignAttributeType(std::string_view tag, std::string_view name, TTagType kind,
                                         TType* type) {
    // On this branch a null type takes the style out of Styles only; DeleteStyle is the call that
    // also cleans up the sets, pairs and compatibility keys.
    if (StartsWith(name, '!')) {
        std::string_view style = name.substr(1);
        if (!type)
            Styles.Remove(style);
        else if (TType** current = Styles.Find(style))
            *current = type;
        else
            Styles.Add(std::string(style), type);
        return;
    }
    TTagType k = DataKind(kind);
    TAttrList* attrs = Tags(k).FindObject(tag);
    if (!attrs) {
        // Removing an attribute from an unknown tag must not create that tag; only a real type
        // adds the missing entry.
        if (!type)
            return;
        attrs = Tags(k).Add(std::string(tag), NewAttrList(k))->Object.get();
    }
    int i = attrs->IndexOf(name);
    if (type) {
        if (i >= 0)
            attrs->SetType(i, type);
        else
            attrs->Add(std::string(name), type);
    } else if (i >= 0) {
        attrs->Delete(i);
    }
}

void THTMLReference::SetTagStyle(std::string_view style, std::string_view tag, bool include) {
    auto* entry = TagStyles.Find(tag);
    if (include) {
        if (!entry)
            entry = TagStyles.Add(std::string(tag), std::make_unique<TStyleSet>());
        if (!entry->Object->Contains(style))
            entry->Object->Add(std::string(style));
        return;
    }
    if (!entry)
        return;
    int i = entry->Object->IndexOf(style);
    if (i >= 0)
        entry->Object->Delete(i);
    // An empty set must not stay behind: GetAttributes takes a set as the full choice for its tag
    // and would offer no styles at all. With the entry gone, the tag is offered every style again,
    // so excluding the last one lifts the restriction.
    if (entry->Object->Empty())
        TagStyles.Delete(entry);
}

void THTMLReference::ReplaceType(const TType* oldType, TType* newType) {
    // Types are compared by pointer, in the attributes of every kind and in Styles. Afterwards
    // oldType is no longer found there, so MarkKindsUsingType(oldType) has an effect only if it is
    // called before this.
    for (auto& list : tags_)
        for (auto& entry : list) {
            TAttrList& attrs = *entry.Object;
            for (int i = 0; i < attrs.Count(); ++i)
                if (attrs.Type(i) == oldType)
                    attrs.SetType(i, newType);
        }
    for (auto& [style, type] : Styles)
        if (type == oldType)
            type = newType;
}

void THTMLReference::MarkKindsUsingType(const TType* t) {
    // Attributes and styles may have no type, and a null would match those.
    if (t == nullptr)
        return;
    // The place in tags_ is the kind's number, which the cast below turns back into a TTagType.
    // One use is enough to flag a kind, so both loops stop at the first.
    for (std::size_t kind = 0; kind < tags_.size(); ++kind) {
        bool uses = false;
        for (const auto& entry : tags_[kind]) {
            const TAttrList* attrs = entry.Object.get();
            for (int i = 0; !uses && attrs && i < attrs->Count(); ++i)
                uses = attrs->Type(i) == t;
            if (uses)
                break;
        }
        if (uses)
            SetModified(static_cast<TTagType>(kind), true);
    }
    // Styles are kept outside tags_ but share the CSS flag, so CSS can be flagged by its entries,
    // by a style or by both.
    for (const auto& [style, type] : Styles)
        if (type == t) {
            SetModified(ttCSS, true);
            break;
        }
}

// ---- Compatibility keys that follow their tag or attribute ----

std::size_t THTMLReference::RemoveCompatPrefixed(std::string_view prefix) {
    std::size_t n = 0;
    // Keys with the same prefix lie next to each other, so the walk starts at the first and ends
    // at the first key without it. Erase supplies the next position; the loop header only counts.
    for (auto it = Compatibility.PrefixBegin(prefix);
         it != Compatibility.end() && TCompatList::HasPrefix(it->first, prefix); ++n)
        it = Compatibility.Erase(it);
    return n;
}

std::size_t THTMLReference::RekeyCompatPrefixed(std::string_view oldPrefix,
                                                std::string_view newPrefix) {
    std::vector<std::pair<std::string, std::uint8_t>> moved;
    for (auto it = Compatibility.PrefixBegin(oldPrefix);
         it != Compatibility.end() && TCompatList::HasPrefix(it->first, oldPrefix);) {
        // Only the front of the key changes: from "a." to "link.", the key "a.href" becomes
        // "link.href" and keeps its code.
        moved.emplace_back(std::string(newPrefix) + it->first.substr(oldPrefix.size()), it->second);
        it = Compatibility.Erase(it);
    }
    // The count is taken before the vector is moved from.
    std::size_t n = moved.size();
    // The keys keep their order among themselves under the new prefix.
    Compatibility.AddSorted(std::move(moved));
    return n;
}
