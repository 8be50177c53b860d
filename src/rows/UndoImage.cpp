/*
 * Copies chosen parts of a reference model into an image and later writes them back, so that a
 * step can be undone and redone. Take first merges the units into one selection and then copies
 * what the selection finds; Restore runs the same selection against the model as it then stands
 * and replaces what it finds with the copies. The order in Restore matters: types come first, then
 * entries, rules, styles and compatibility keys, and last the types of attributes, which are
 * addressed by position in lists that must already be back. Differences turns two images of the
 * same units into the set of files they affect. Settle does this for the two images of one step,
 * after cutting both types parts down to what changed.
 */
#include "rows/UndoImage.h"

#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/Collation.h"
#include "types/PropTypeSupport.h"
#include "types/TypeCopy.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// Type is compared by address. A change inside the type itself therefore does not make two
// attributes differ here; the types part notices that one.
struct TAttrImage {
    std::string Name;
    TType* Type = nullptr;
    bool operator==(const TAttrImage&) const = default;
};

// Position and RulesLoaded are read from a TTagList only and keep their defaults for a plain
// TAttrList, so the comparison works for both. TagList also tells Restore which of the two classes
// to create for an entry that has to be inserted.
struct TEntryContent {
    std::vector<TAttrImage> Attrs;
    bool TagList = false;
    std::uint32_t Position = 0;
    bool RulesLoaded = false;
    bool operator==(const TEntryContent&) const = default;
};

struct TRuleImage {
    std::string Name;
    std::uint8_t Kind = 0;
    bool operator==(const TRuleImage&) const = default;
};

struct TOperandImage {
    std::string Name, Prefix, Suffix, Description;
    bool Optional = false;
    bool operator==(const TOperandImage&) const = default;
};

// Serves both classes of rules set: tag sets fill the three flags and Rules, operator sets fill
// Description, Template and Operands. The half that does not apply stays at its defaults and so
// compares equal.
struct TSetContent {
    std::uint8_t EndTag = 0, Structural = 0, DontInterpret = 0;
    std::vector<TRuleImage> Rules;
    std::string Description, Template;
    std::vector<TOperandImage> Operands;
    bool operator==(const TSetContent&) const = default;
};

// An item of an ordered list at its place.
template <class TContent> struct TPlaced {
    // The index in the full list when the image was taken, not the index among the matched items.
    std::size_t Pos = 0;
    std::string Name;
    TContent Content;
    bool operator==(const TPlaced&) const = default;
};

// An embracing or equivalent rule of another tag that names a unit's tag.
struct TNamingRule {
    // A rule is addressed by two indexes, its set's in the rules and its own in that set, so it is
    // found again only while the sets stand in the order they had when the image was taken.
    std::size_t SetPos = 0;
    std::size_t Index = 0;
    std::string Name;
    std::uint8_t Kind = 0;
    bool operator==(const TNamingRule&) const = default;
    bool SamePlace(const TNamingRule& o) const { return SetPos == o.SetPos && Index == o.Index; }
};

using TCompatKeys = std::vector<std::pair<std::string, std::uint8_t>>;

bool SameText(std::string_view a, std::string_view b) {
    return Collation::CompareText(a, b) == 0;
}

// The comparison is exact, so "TD" and "td" are both kept. A lookup that ignores case can then
// find one item under two names, which is why the matching functions remove duplicates.
void AddName(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

// ---- Ordered lists of named items ----

template <class TObject>
using TMatches = std::vector<std::pair<std::size_t, typename TNameList<TObject>::TEntry*>>;

// Gives pairs of index and entry in ascending order without duplicates, an order RestorePlaced
// depends on. The entry pointers belong to the list and are of use only until the entry is
// deleted.
template <class TObject>
TMatches<TObject> Matching(const TNameList<TObject>& list, bool whole,
                           const std::vector<std::string>& names) {
    TMatches<TObject> found;
    if (whole) {
        std::size_t i = 0;
        for (auto& entry : list)
            found.emplace_back(i++, &entry);
        return found;
    }
    for (const std::string& name : names)
        for (auto* entry : list.FindAll(name))
            found.emplace_back(list.IndexOf(entry), entry);
    // Hits arrive in the order of the names, not of the list: for names b and a standing at 4 and
    // 1, they come as 4, 1 and leave as 1, 4. Sorting also brings duplicates together, and
    // std::unique removes only neighbours.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

using TSetMatches = std::vector<std::pair<std::size_t, TRulesSet*>>;

// The counterpart of Matching for rules sets, with the same ascending order and the same removal
// of sets found under two names.
TSetMatches MatchingSets(const TRefRules& rules, bool whole,
                         const std::vector<std::string>& names) {
    TSetMatches found;
    if (whole) {
        std::size_t i = 0;
        for (TRulesSet* set : rules)
            found.emplace_back(i++, set);
        return found;
    }
    for (const std::string& name : names)
        for (TRulesSet* set : rules.RulesSetsNamed(name))
            found.emplace_back(rules.IndexOf(set), set);
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// Puts the items of `image` where they were. When the items there now stand
// at the same places (a changed or renamed entry), they are changed in place
// and nothing else in the list moves; otherwise they go and the image's come
// back at their places, in order, so that each lands where it was.
template <class TItem, class TContent, class TName, class TRename, class TAssign, class TRemove,
          class TInsert>
void RestorePlaced(const std::vector<std::pair<std::size_t, TItem>>& current,
                   const std::vector<TPlaced<TContent>>& image, TName name, TRename rename,
                   TAssign assign, TRemove remove, TInsert insert) {
    // Only places are compared, not names, so a renamed entry still counts as being in place. With
    // the image at 3 and 7 and the current items at 3 and 7 they are edited; with no item or
    // another place, such as 3 and 8, the whole group is removed and inserted again.
    bool inPlace = current.size() == image.size();
    for (std::size_t i = 0; inPlace && i < image.size(); ++i)
        inPlace = current[i].first == image[i].Pos;
    if (inPlace) {
        for (std::size_t i = 0; i < image.size(); ++i) {
            if (name(current[i].second) != image[i].Name)
                rename(current[i].second, image[i].Name);
            assign(current[i].second, image[i].Content);
        }
        return;
    }
    // Going from the last to the first leaves the places of the items still to be removed
    // unchanged.
    for (auto it = current.rbegin(); it != current.rend(); ++it)
        remove(it->second);
    // Places count in the complete list, so the lower ones must be filled first. With X and Y left
    // and A and B to return to 2 and 3, inserting A gives X Y A, and only then does place 3 exist
    // for B.
    for (const auto& placed : image)
        assign(insert(placed), placed.Content);
}

// ---- Entries and their rules ----

TEntryContent EntryContent(const TAttrList& list) {
    // Type pointers are copied as they are; the image does not own the types. AssignEntry also
    // calls this to see whether the entry already holds the wanted content.
    TEntryContent c;
    c.Attrs.reserve(static_cast<std::size_t>(list.Count()));
    for (const TAttr& a : list)
        c.Attrs.push_back({a.Name, a.Type});
    if (const auto* tags = dynamic_cast<const TTagList*>(&list)) {
        c.TagList = true;
        c.Position = tags->Position;
        c.RulesLoaded = tags->RulesLoaded;
    }
    return c;
}

void AssignEntry(TAttrList& list, const TEntryContent& c) {
    // An entry that already matches is not cleared and refilled, so restoring an image over an
    // unchanged entry leaves its attributes untouched.
    if (EntryContent(list) == c)
        return;
    list.Clear();
    list.Reserve(c.Attrs.size());
    for (const TAttrImage& a : c.Attrs)
        list.Add(a.Name, a.Type);
    if (auto* tags = dynamic_cast<TTagList*>(&list)) {
        tags->Position = c.Position;
        tags->RulesLoaded = c.RulesLoaded;
    }
}

// A set of neither class yields the default content. AssignSet then finds nothing to change when
// given the same.
TSetContent SetContent(const TRulesSet& set) {
    TSetContent c;
    if (const auto* tag = dynamic_cast<const TTagRulesSet*>(&set)) {
        c.EndTag = tag->EndTag;
        c.Structural = tag->Structural;
        c.DontInterpret = tag->DontInterpret;
        for (int i = 0; i < tag->RuleCount(); ++i)
            c.Rules.push_back({tag->GetRule(i)->Name(), tag->GetRule(i)->RuleKind()});
    } else if (const auto* op = dynamic_cast<const TOperatorRulesSet*>(&set)) {
        c.Description = op->Description;
        c.Template = op->Template;
        for (int i = 0; i < op->RuleCount(); ++i) {
            const TOperandProp& p = *op->GetRule(i);
            c.Operands.push_back({p.Name, p.Prefix, p.Suffix, p.Description, p.Optional});
        }
    }
    return c;
}

// The class of the set, not the content, decides which half of the content is written, so the
// content must come from a set of the same class.
void AssignSet(TRulesSet& set, const TSetContent& c) {
    if (SetContent(set) == c)
        return;
    if (auto* tag = dynamic_cast<TTagRulesSet*>(&set)) {
        tag->EndTag = c.EndTag;
        tag->Structural = c.Structural;
        tag->DontInterpret = c.DontInterpret;
        // The rules are rebuilt from nothing rather than matched one by one, so pointers to the
        // old TTagRule objects must not be held across this call.
        tag->ClearRules();
        tag->ReserveRules(c.Rules.size());
        for (const TRuleImage& r : c.Rules)
            tag->AddRule(r.Name, r.Kind);
    } else if (auto* op = dynamic_cast<TOperatorRulesSet*>(&set)) {
        // An operand that goes takes its placeholders out of the template,
        // which is therefore put back last.
        while (op->RuleCount() > 0)
            op->DeleteOperand(op->RuleCount() - 1);
        op->Description = c.Description;
        // Inserting at RuleCount() appends, which brings the operands back in the order of the
        // image.
        for (const TOperandImage& o : c.Operands) {
            TOperandProp* p = op->InsertOperand(op->RuleCount(), o.Name);
            p->Prefix = o.Prefix;
            p->Suffix = o.Suffix;
            p->Description = o.Description;
            p->Optional = o.Optional;
        }
        op->Template = c.Template;
    }
}

bool IsOwnSet(const TRefRules& rules, const std::string& setName,
              const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return rules.NameMatches(setName, n); });
}

// Collects the rules that name one of the names but sit in the set of some other tag. Sets under
// the names themselves are left out because the image holds them complete in Sets; listing their
// rules here as well would restore them twice.
std::vector<TNamingRule> NamingRules(const TRefRules& rules,
                                     const std::vector<std::string>& names) {
    std::vector<TNamingRule> out;
    if (!rules.HoldsTagRules())
        return out;
    // Guards against a rule being reported under two of the names, for example two spellings of
    // one tag.
    std::set<const TTagRule*> seen;
    for (const std::string& name : names)
        for (TTagRule* rule : rules.TagRulesNaming(name)) {
            auto* owner = static_cast<TTagRulesSet*>(rule->Owner());
            // The order of the two tests matters little for the result, but a rule of an own set
            // is passed over before it is entered in seen.
            if (IsOwnSet(rules, owner->Name(), names) || !seen.insert(rule).second)
                continue;
            // The index is found by walking the owner's rules. The loop has no bound of its own
            // and relies on Owner() being the set that contains the rule.
            std::size_t index = 0;
            while (owner->GetRule(static_cast<int>(index)) != rule)
                ++index;
            out.push_back({rules.IndexOf(owner), index, rule->Name(), rule->RuleKind()});
        }
    // Restore compares two such lists item by item, deletes from the back and inserts from the
    // front, all of which need the order by set and then by index.
    std::sort(out.begin(), out.end(), [](const TNamingRule& a, const TNamingRule& b) {
        return a.SetPos != b.SetPos ? a.SetPos < b.SetPos : a.Index < b.Index;
    });
    return out;
}

// ---- Compatibility keys ----

// Whether a key names the style property: "...!style" at its end or inside.
bool KeyNamesStyle(const std::string& key, const std::string& style) {
    // Both sides are folded to lower case, so case plays no part. For the style "color" the marker
    // is ".!color": "td.!Color" matches at its end, "td.!color.red" matches inside, and
    // "td.!colors" does not match because neither the end nor a dot follows the marker.
    const std::string folded = Collation::LowerCase(key);
    const std::string marker = Collation::LowerCase(".!" + style);
    const std::string inner = marker + ".";
    return (folded.size() >= marker.size() &&
            folded.compare(folded.size() - marker.size(), marker.size(), marker) == 0) ||
           folded.find(inner) != std::string::npos;
}

// The first four fields say which keys are covered and Held stores the covered keys with their
// codes. The selection is kept beside the data because Restore has to find keys that were added
// after the image was taken.
struct TCompatPart {
    bool Whole = false;
    std::vector<std::string> Entries;  // the key itself and the keys below it
    std::vector<std::string> Keys;     // the key itself
    std::vector<std::string> Styles;   // every key that names the style property
    TCompatKeys Held;

    // Asks whether anything was selected, not whether anything was held. A selection that found no
    // keys still has work to do on restore, namely removing keys that appeared since.
    bool Empty() const { return !Whole && Entries.empty() && Keys.empty() && Styles.empty(); }

    // Returns the keys as copies in the list's own spelling, each once although several selections
    // may cover it. Working on copies lets Restore remove keys from the list without disturbing an
    // iteration over it.
    std::vector<std::string> Covered(const TCompatList& list) const {
        std::set<std::string, Collation::LessText> keys;
        if (Whole) {
            for (const auto& [key, code] : list)
                keys.insert(key);
        }
        auto exact = [&](const std::string& name) {
            // A prefix search for "td" may stop at a longer key such as "td.width", so the full
            // text is compared before the key is accepted.
            auto it = list.PrefixBegin(name);
            if (it != list.end() && SameText(it->first, name))
                keys.insert(it->first);
        };
        for (const std::string& name : Entries) {
            exact(name);
            // The dot limits the range to keys below the name: for "td" it takes in "td.width" but
            // not "tdx.width". The key "td" itself has no dot and is covered by the exact lookup
            // above.
            const std::string prefix = name + ".";
            for (auto it = list.PrefixBegin(prefix);
                 it != list.end() && TCompatList::HasPrefix(it->first, prefix); ++it)
                keys.insert(it->first);
        }
        for (const std::string& key : Keys)
            exact(key);
        // The style can stand anywhere in a key, so no prefix search helps and the complete list
        // is scanned for each style.
        if (!Styles.empty())
            for (const auto& [key, code] : list)
                for (const std::string& style : Styles)
                    if (KeyNamesStyle(key, style))
                        keys.insert(key);
        return {keys.begin(), keys.end()};
    }

    // Find is dereferenced without a check because Covered has just read these keys from the same
    // list.
    void Take(const TCompatList& list) {
        for (const std::string& key : Covered(list))
            Held.emplace_back(key, *list.Find(key));
    }

    // Covered is evaluated on the list as it is now. If the image held "td.a" and the list now has
    // "td.b", "td.b" is removed and "td.a" is added back.
    void Restore(TCompatList& list) const {
        for (const std::string& key : Covered(list))
            list.Remove(key);
        for (const auto& [key, code] : Held)
            list.Add(key, code);
    }
};

// ---- The types ----

// The type of one attribute of an entry of a kind.
struct TSlot {
    // Entry and Attr are positions rather than names. A slot is meaningful only while the lists
    // have the shape they had when it was recorded.
    std::uint8_t Kind = 0;
    std::uint32_t Entry = 0;
    std::uint32_t Attr = 0;
    TType* Type = nullptr;
    bool SamePlace(const TSlot& o) const {
        return Kind == o.Kind && Entry == o.Entry && Attr == o.Attr;
    }
};

// Changes to ttASPLang are reported under ttASP, whose modified flag covers both.
TTagType FileKind(TTagType kind) {
    return kind == ttASPLang ? ttASP : kind;
}

// Members and the first halves of Fields point to types owned elsewhere; only the copies in Fields
// belong to the image. Restoring writes a copy's fields into the original object, so the address
// that entries and styles refer to stays the same.
struct TTypesPart {
    bool Taken = false;
    // Set by KeepChanges. From then on the lists hold only the differences, and Files is the
    // answer to what the step changed.
    bool Settled = false;
    // The collection the image was taken from; another one (reloaded) is
    // left alone.
    const TTypes* Collection = nullptr;
    // Tells a member list that need not be restored from one that was really empty. It is false
    // when there was no collection and after settling when the members did not change.
    bool HasMembers = false;
    std::vector<TType*> Members;
    TType* TimeZone = nullptr;
    // Each type of the image with a copy of its fields.
    std::vector<std::pair<TType*, std::unique_ptr<TType>>> Fields;
    std::vector<TSlot> Slots;
    std::vector<std::pair<std::string, TType*>> StyleTypes;
    // Once settled: the files the step changed.
    TUndoFiles Files;

    // `whole`: the kinds whose image is taken whole beside this one, with
    // their attributes' types; the style properties' when CSS is.
    void Take(const THTMLReference& ref, const std::array<bool, TagTypeCount>& whole,
              bool wholeStyles) {
        Taken = true;
        if (TTypes* types = ref.Types) {
            // From now on no type this image names is freed under it.
            types->KeepFreed = true;
            Collection = types;
            HasMembers = true;
            Members.reserve(static_cast<std::size_t>(types->Count()));
            Fields.reserve(static_cast<std::size_t>(types->Count()));
            for (int i = 0; i < types->Count(); ++i) {
                TType* t = types->Items(i);
                Members.push_back(t);
                Fields.emplace_back(t, CopyOfType(*t));
            }
            TimeZone = types->TimeZoneType;
        }
        // The loop stops before the last kind. Kinds taken whole are passed over because their
        // entry images already carry the attribute types, and their entries may be rebuilt with
        // another number of attributes.
        for (std::size_t k = 0; k + 1 < TagTypeCount; ++k) {
            if (whole[k])
                continue;
            // Counts entries over the kind's complete list, to agree with the index that
            // RestoreUses passes to Object.
            std::uint32_t entry = 0;
            for (const auto& e : ref.Tags(static_cast<TTagType>(k))) {
                const TAttrList& attrs = *e.Object;
                for (int a = 0; a < attrs.Count(); ++a)
                    Slots.push_back({static_cast<std::uint8_t>(k), entry,
                                     static_cast<std::uint32_t>(a), attrs.Type(a)});
                ++entry;
            }
        }
        // When the styles are taken whole, the image's own style list already holds their types.
        if (!wholeStyles)
            for (const auto& [key, type] : ref.Styles)
                StyleTypes.emplace_back(key, type);
    }

    // The types themselves come back before the entries, whose images may
    // name them; the attributes' types after, in the entries as they are then.
    void RestoreTypes(THTMLReference& ref) const {
        // The pointers in the image are used only when the model still has the very collection
        // they came from; after a reload the addresses would refer to another set of types.
        TTypes* types = ref.Types;
        if (types && types == Collection) {
            if (HasMembers)
                types->SetMembers(Members);
            types->TimeZoneType = TimeZone;
            for (const auto& [t, copy] : Fields)
                AssignTypeFields(*t, *copy);
        }
    }
    // Positions are used without a check, so the entries must already have the number and order
    // they had at Take. Styles are looked up by key instead, and one that is no longer present is
    // skipped.
    void RestoreUses(THTMLReference& ref) const {
        for (const TSlot& s : Slots)
            ref.Tags(static_cast<TTagType>(s.Kind)).Object(s.Entry)->SetType(s.Attr, s.Type);
        for (const auto& [key, type] : StyleTypes)
            if (TType** at = ref.Styles.Find(key))
                *at = type;
    }
};

// What differs between the images of one step: the files, and which items
// of each image are to be kept once settled.
struct TTypeChanges {
    // FieldsA and FieldsB are separate because the images may list different types. Slots and
    // Styles serve both images at once, since their items pair up index by index.
    TUndoFiles Files;
    bool SameMembers = false;
    std::vector<bool> FieldsA, FieldsB;
    // Empty when the lists do not pair up (then nothing is dropped).
    std::vector<bool> Slots, Styles;
};

// Works out which files a step affected and, in the same pass, which items KeepChanges may drop.
// Types are paired by address, as a renamed type is still the same object.
TTypeChanges CompareTypes(const TTypesPart& a, const TTypesPart& b) {
    TTypeChanges c;
    TUndoFiles& files = c.Files;
    std::unordered_map<const TType*, std::size_t> inB;
    inB.reserve(b.Fields.size());
    for (std::size_t i = 0; i < b.Fields.size(); ++i)
        inB.emplace(b.Fields[i].first, i);
    // Everything counts as changed until a match shows otherwise. A type present in only one
    // image, such as one the step added, thereby keeps its copy.
    c.FieldsA.assign(a.Fields.size(), true);
    c.FieldsB.assign(b.Fields.size(), true);
    // The files of the languages name their attributes' types.
    std::unordered_set<const TType*> renamed;
    for (std::size_t i = 0; i < a.Fields.size(); ++i) {
        auto it = inB.find(a.Fields[i].first);
        if (it == inB.end())
            continue;
        const TType& was = *a.Fields[i].second;
        const TType& now = *b.Fields[it->second].second;
        if (SameTypeFields(was, now)) {
            c.FieldsA[i] = c.FieldsB[it->second] = false;
            continue;
        }
        // A rename leaves the pointers in attributes and styles as they were, yet the files that
        // write the type's name change. These types are remembered to mark those files below.
        if (was.Name() != now.Name())
            renamed.insert(a.Fields[i].first);
    }
    c.SameMembers = a.Members == b.Members;
    auto any = [](const std::vector<bool>& v) {
        return std::find(v.begin(), v.end(), true) != v.end();
    };
    files.Types = !c.SameMembers || any(c.FieldsA) || any(c.FieldsB);

    // The sizes are tested first because this form of std::equal trusts the second range to be at
    // least as long as the first.
    const bool slotPairs =
        a.Slots.size() == b.Slots.size() &&
        std::equal(a.Slots.begin(), a.Slots.end(), b.Slots.begin(),
                   [](const TSlot& x, const TSlot& y) { return x.SamePlace(y); });
    if (slotPairs) {
        c.Slots.assign(a.Slots.size(), false);
        for (std::size_t i = 0; i < a.Slots.size(); ++i) {
            const TSlot& x = a.Slots[i];
            // Only a different pointer makes a slot worth keeping. A slot whose type was merely
            // renamed marks its file but is dropped, because restoring the type's fields brings
            // the old name back.
            c.Slots[i] = x.Type != b.Slots[i].Type;
            if (c.Slots[i] || renamed.count(x.Type) > 0)
                files.Kinds[FileKind(static_cast<TTagType>(x.Kind))] = true;
        }
    } else {
        // Without pairing no single slot can be called unchanged, so each kind that has a slot in
        // either image is marked and c.Slots stays empty, which makes KeepChanges keep them all.
        for (const auto* slots : {&a.Slots, &b.Slots})
            for (const TSlot& x : *slots)
                files.Kinds[FileKind(static_cast<TTagType>(x.Kind))] = true;
    }

    // The same pairing for style properties, by exact key. If the keys differ, the CSS file is
    // marked outright and nothing is dropped.
    const bool stylePairs =
        a.StyleTypes.size() == b.StyleTypes.size() &&
        std::equal(a.StyleTypes.begin(), a.StyleTypes.end(), b.StyleTypes.begin(),
                   [](const auto& x, const auto& y) { return x.first == y.first; });
    if (stylePairs) {
        c.Styles.assign(a.StyleTypes.size(), false);
        for (std::size_t i = 0; i < a.StyleTypes.size(); ++i) {
            c.Styles[i] = a.StyleTypes[i].second != b.StyleTypes[i].second;
            if (c.Styles[i] || renamed.count(a.StyleTypes[i].second) > 0)
                files.Kinds[ttCSS] = true;
        }
    } else {
        files.Kinds[ttCSS] = true;
    }
    return c;
}

// Closes the gaps in one pass and keeps the order. With keep false, true, true, the items at 1 and
// 2 move to 0 and 1 and the size becomes 2. The mask must be at least as long as the list.
template <class TItem> void KeepOnly(std::vector<TItem>& items, const std::vector<bool>& keep) {
    std::size_t to = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!keep[i])
            continue;
        // An item kept where it is must not be moved onto itself: a string
        // moved onto itself may come out empty (a style property's key).
        if (to != i)
            items[to] = std::move(items[i]);
        ++to;
    }
    items.resize(to);
    items.shrink_to_fit();
}

// The slots of both images go through one mask, so they still pair up afterwards. An empty mask
// means that they did not pair, or that there were none, and is passed over.
void KeepChanges(TTypesPart& a, TTypesPart& b, const TTypeChanges& c) {
    KeepOnly(a.Fields, c.FieldsA);
    KeepOnly(b.Fields, c.FieldsB);
    if (!c.Slots.empty()) {
        KeepOnly(a.Slots, c.Slots);
        KeepOnly(b.Slots, c.Slots);
    }
    if (!c.Styles.empty()) {
        KeepOnly(a.StyleTypes, c.Styles);
        KeepOnly(b.StyleTypes, c.Styles);
    }
    // Clearing HasMembers has to go with emptying the list; otherwise RestoreTypes would set the
    // collection to no members at all.
    if (c.SameMembers) {
        a.HasMembers = b.HasMembers = false;
        // Assigning {} would keep the capacity.
        std::vector<TType*>().swap(a.Members);
        std::vector<TType*>().swap(b.Members);
    }
    // The result is stored in both images, so Differences gets it from whichever image is given
    // first.
    a.Settled = b.Settled = true;
    a.Files = b.Files = c.Files;
}

// ---- The parts of an image ----

struct TKindPart {
    TTagType Kind = ttHTML;
    // With Whole set the names no longer limit the entries and rules sets, and Naming is left
    // empty because the complete sets already contain those rules.
    bool Whole = false;
    std::vector<std::string> Names;
    std::vector<TPlaced<TEntryContent>> Entries;
    // False when the kind had no rules at Take. Restore then leaves alone any rules that exist by
    // now, instead of deleting them as additions.
    bool HasRules = false;
    std::vector<TPlaced<TSetContent>> Sets;
    std::vector<TNamingRule> Naming;

    // Compares the data only. The selection is assumed equal, since two images are compared when
    // they were taken for the same units.
    bool SameData(const TKindPart& o) const {
        return Entries == o.Entries && Sets == o.Sets && Naming == o.Naming;
    }
    // The names the rules are found by: the units' and the entries' own
    // (a collection may tell case apart where the entries do not).
    std::vector<std::string> RuleNames() const {
        // Uses the entry names stored in the image, so the result is complete only after Entries
        // has been filled.
        std::vector<std::string> names = Names;
        for (const auto& e : Entries)
            AddName(names, e.Name);
        return names;
    }
};

}  // namespace

struct TUndoImage::TData {
    // One part per kind, in the order in which the units first mention the kinds. Two images of
    // the same units therefore have their parts at the same indexes.
    std::vector<TKindPart> Kinds;
    // Style properties with their types, by the exact key.
    bool StylesTaken = false, StylesWhole = false;
    std::vector<std::string> StyleNames;
    std::vector<std::pair<std::string, TType*>> Styles;
    // The style properties of HTML tags' style attributes.
    bool TagStylesTaken = false, TagStylesWhole = false;
    std::vector<std::string> TagStyleNames;
    std::vector<TPlaced<std::vector<std::string>>> TagStyles;
    // The sub-property pairs, all of them (a short list).
    bool SubStylesTaken = false;
    std::vector<std::string> SubStyles;
    TCompatPart Compat;
    TTypesPart Types;

    // Finds the part of a kind or adds it, so that several units of one kind merge. The reference
    // is valid only until the next call that adds a part, because the vector may move its items.
    TKindPart& Kind(TTagType kind) {
        for (TKindPart& p : Kinds)
            if (p.Kind == kind)
                return p;
        Kinds.push_back({});
        Kinds.back().Kind = kind;
        return Kinds.back();
    }
};

bool TUndoFiles::Any() const {
    return Compat || Types || std::any_of(Kinds.begin(), Kinds.end(), [](bool b) { return b; });
}

TUndoFiles& TUndoFiles::operator|=(const TUndoFiles& other) {
    for (std::size_t k = 0; k < Kinds.size(); ++k)
        Kinds[k] = Kinds[k] || other.Kinds[k];
    Compat = Compat || other.Compat;
    Types = Types || other.Types;
    return *this;
}

// The special members are defined here, where TData is complete, as unique_ptr needs to destroy
// it. An image that was moved from has no data and must not be restored or compared.
TUndoImage::TUndoImage() : data_(std::make_unique<TData>()) {}
TUndoImage::~TUndoImage() = default;
TUndoImage::TUndoImage(TUndoImage&&) noexcept = default;
TUndoImage& TUndoImage::operator=(TUndoImage&&) noexcept = default;

const std::vector<TUndoUnit>& TUndoImage::Units() const {
    return units_;
}

// The units are gathered completely before anything is copied, so overlapping units copy an item
// once and a whole kind can replace the single names. The units themselves are kept with the
// image.
TUndoImage TUndoImage::Take(const THTMLReference& ref, const std::vector<TUndoUnit>& units) {
    TUndoImage image;
    image.units_ = units;
    TData& d = *image.data_;
    // Sets both flags, because TagStylesWhole alone has no effect: copying and restoring depend on
    // TagStylesTaken.
    auto wholeTagStyles = [&] { d.TagStylesTaken = d.TagStylesWhole = true; };
    for (const TUndoUnit& u : units) {
        switch (u.What) {
        case TUndoUnit::TWhat::Entry: {
            TKindPart& part = d.Kind(u.Kind);
            AddName(part.Names, u.Name);
            if (u.Kind == ttHTML) {
                d.TagStylesTaken = true;
                AddName(d.TagStyleNames, u.Name);
            }
            // Of the entries, only those of HTML and CSS bring in compatibility keys. The name
            // covers its own key and the keys below it.
            if (u.Kind == ttHTML || u.Kind == ttCSS)
                AddName(d.Compat.Entries, u.Name);
            break;
        }
        case TUndoUnit::TWhat::Kind:
            d.Kind(u.Kind).Whole = true;
            if (u.Kind == ttHTML || u.Kind == ttCSS) {
                wholeTagStyles();
                d.Compat.Whole = true;
            }
            if (u.Kind == ttCSS)
                d.StylesTaken = d.StylesWhole = d.SubStylesTaken = true;
            break;
        case TUndoUnit::TWhat::Style:
            d.StylesTaken = true;
            AddName(d.StyleNames, u.Name);
            // A style property can be listed under any number of tags, so no single tag name would
            // cover what its change touches.
            wholeTagStyles();
            d.SubStylesTaken = true;
            AddName(d.Compat.Styles, u.Name);
            break;
        case TUndoUnit::TWhat::Compat:
            AddName(d.Compat.Keys, u.Name);
            break;
        case TUndoUnit::TWhat::Types:
            d.Types.Taken = true;
            break;
        }
    }

    for (TKindPart& part : d.Kinds) {
        for (const auto& [pos, entry] : Matching(ref.Tags(part.Kind), part.Whole, part.Names))
            part.Entries.push_back({pos, entry->Name(), EntryContent(*entry->Object)});
        // Both the syntax and the rules of a kind may be absent; the part then holds entries only.
        const TRefRules* rules = ref.Syntax ? ref.Syntax->GetRules(part.Kind) : nullptr;
        part.HasRules = rules != nullptr;
        if (!rules)
            continue;
        // Must follow the loop over the entries, whose spelling of the names is added here for a
        // rules collection that tells case apart.
        const std::vector<std::string> names = part.RuleNames();
        for (const auto& [pos, set] : MatchingSets(*rules, part.Whole, names))
            part.Sets.push_back({pos, set->Name(), SetContent(*set)});
        if (!part.Whole)
            part.Naming = NamingRules(*rules, names);
    }
    if (d.StylesTaken) {
        if (d.StylesWhole) {
            for (const auto& [key, type] : ref.Styles)
                d.Styles.emplace_back(key, type);
        } else {
            // A name that is not found leaves nothing in Styles. That absence is the record: for a
            // property added by the step, Restore removes the name and has nothing to put back.
            for (const std::string& name : d.StyleNames) {
                auto it = ref.Styles.PrefixBegin(name);
                if (it != ref.Styles.end() && SameText(it->first, name))
                    d.Styles.emplace_back(it->first, it->second);
            }
        }
    }
    // Each set is copied to a plain vector of strings, so the image compares by content and keeps
    // no hold on the model's set.
    if (d.TagStylesTaken)
        for (const auto& [pos, entry] : Matching(ref.TagStyles, d.TagStylesWhole, d.TagStyleNames))
            d.TagStyles.push_back(
                {pos, entry->Name(), {entry->Object->begin(), entry->Object->end()}});
    if (d.SubStylesTaken)
        for (int i = 0; i < ref.SubStyles.Count(); ++i)
            d.SubStyles.push_back(ref.SubStyles[i]);
    if (!d.Compat.Empty())
        d.Compat.Take(ref.Compatibility);
    if (d.Types.Taken) {
        // Kinds that no unit mentions stay false here, so their attribute types are recorded slot
        // by slot.
        std::array<bool, TagTypeCount> whole{};
        for (const TKindPart& part : d.Kinds)
            whole[part.Kind] = part.Whole;
        d.Types.Take(ref, whole, d.StylesWhole);
    }
    return image;
}

// Changes only the model, so the same image can be restored again on a later undo or redo.
void TUndoImage::Restore(THTMLReference& ref) const {
    const TData& d = *data_;
    if (d.Types.Taken)
        d.Types.RestoreTypes(ref);
    for (const TKindPart& part : d.Kinds) {
        TKindList& list = ref.Tags(part.Kind);
        // Matches the list as it is now, which may lack entries of the image or have new ones;
        // comparing the two is left to RestorePlaced.
        const auto current = Matching(list, part.Whole, part.Names);
        // The names now in the list are added before RestorePlaced runs, since it may rename or
        // delete these entries. They make sure that rules sets under a changed spelling are found
        // as well.
        std::vector<std::string> ruleNames = part.RuleNames();
        for (const auto& [pos, entry] : current)
            AddName(ruleNames, entry->Name());

        using TEntry = TKindList::TEntry;
        RestorePlaced(
            current, part.Entries, [](TEntry* e) -> const std::string& { return e->Name(); },
            [&](TEntry* e, const std::string& name) { list.Rename(e, name); },
            [](TEntry* e, const TEntryContent& c) { AssignEntry(*e->Object, c); },
            [&](TEntry* e) { list.Delete(e); },
            [&](const TPlaced<TEntryContent>& e) {
                // The new entry is empty but of the right class. RestorePlaced passes it on to
                // AssignEntry, which fills in the attributes.
                std::unique_ptr<TAttrList> object;
                if (e.Content.TagList)
                    object = std::make_unique<TTagList>();
                else
                    object = std::make_unique<TAttrList>();
                return list.Insert(e.Pos, e.Name, std::move(object));
            });

        TRefRules* rules = ref.Syntax ? ref.Syntax->GetRules(part.Kind) : nullptr;
        if (!rules || !part.HasRules)
            continue;
        RestorePlaced(
            MatchingSets(*rules, part.Whole, ruleNames), part.Sets,
            [](TRulesSet* s) -> const std::string& { return s->Name(); },
            [](TRulesSet* s, const std::string& name) { s->SetName(name); },
            [](TRulesSet* s, const TSetContent& c) { AssignSet(*s, c); },
            [&](TRulesSet* s) { rules->Delete(s); },
            [&](const TPlaced<TSetContent>& s) { return rules->Insert(s.Pos, s.Name); });
        if (part.Whole)
            continue;
        // Read only after the rules sets are back at their places, because SetPos counts all sets.
        // With a deleted set at 2 still missing, a rule recorded in set 5 would be looked for in
        // the wrong one.
        const std::vector<TNamingRule> now = NamingRules(*rules, ruleNames);
        bool inPlace = now.size() == part.Naming.size();
        for (std::size_t i = 0; inPlace && i < now.size(); ++i)
            inPlace = now[i].SamePlace(part.Naming[i]);
        // Gives the set that contains the rule, not the rule. The cast holds because naming rules
        // are collected only from rules for which HoldsTagRules is true.
        auto ruleAt = [&](const TNamingRule& r) {
            auto* set = static_cast<TTagRulesSet*>(rules->RulesSetAt(static_cast<int>(r.SetPos)));
            return set;
        };
        if (inPlace) {
            // The places agree, so at most the kind or the name differs, and a rule is written
            // only where it does.
            for (const TNamingRule& r : part.Naming) {
                TTagRule* rule = ruleAt(r)->GetRule(static_cast<int>(r.Index));
                if (rule->RuleKind() != r.Kind)
                    rule->SetRuleKind(r.Kind);
                if (rule->Name() != r.Name)
                    rule->SetName(r.Name);
            }
            continue;
        }
        // Deleting from the back keeps the remaining indexes right: of rules 1 and 4 in one set,
        // removing 4 first leaves 1 where it was, while removing 1 first would shift 4 to 3.
        for (auto it = now.rbegin(); it != now.rend(); ++it)
            ruleAt(*it)->DeleteRule(static_cast<int>(it->Index));
        // Ascending order again, so that each index already counts the rules restored before it in
        // the same set.
        for (const TNamingRule& r : part.Naming)
            ruleAt(r)->InsertRule(static_cast<int>(r.Index), r.Name, r.Kind);
    }

    if (d.StylesTaken) {
        if (d.StylesWhole) {
            ref.Styles.Clear();
        } else {
            // Removing by unit name takes out properties that came after the image, and removing
            // by stored key takes out those about to be added, so that Add does not meet an older
            // entry under the same key.
            for (const std::string& name : d.StyleNames)
                ref.Styles.Remove(name);
            for (const auto& [key, type] : d.Styles)
                ref.Styles.Remove(key);
        }
        for (const auto& [key, type] : d.Styles)
            ref.Styles.Add(key, type);
    }
    if (d.TagStylesTaken) {
        using TEntry = TNameList<TStyleSet>::TEntry;
        RestorePlaced(
            Matching(ref.TagStyles, d.TagStylesWhole, d.TagStyleNames), d.TagStyles,
            [](TEntry* e) -> const std::string& { return e->Name(); },
            [&](TEntry* e, const std::string& name) { ref.TagStyles.Rename(e, name); },
            [](TEntry* e, const std::vector<std::string>& styles) {
                TStyleSet& set = *e->Object;
                // This form of std::equal compares the lengths too, so a set with one more or one
                // less property is rebuilt.
                if (std::equal(set.begin(), set.end(), styles.begin(), styles.end()))
                    return;
                while (!set.Empty())
                    set.Delete(set.Count() - 1);
                for (const std::string& s : styles)
                    set.Add(s);
            },
            [&](TEntry* e) { ref.TagStyles.Delete(e); },
            [&](const TPlaced<std::vector<std::string>>& s) {
                return ref.TagStyles.Insert(s.Pos, s.Name, std::make_unique<TStyleSet>());
            });
    }
    // Cleared and refilled as a whole, which also brings back the order of the pairs.
    if (d.SubStylesTaken) {
        ref.SubStyles.Clear();
        for (const std::string& pair : d.SubStyles)
            ref.SubStyles.Add(pair);
    }
    // Goes by the selection, so it also runs when the image held no keys and the step's added ones
    // have to go.
    if (!d.Compat.Empty())
        d.Compat.Restore(ref.Compatibility);
    // Comes last because slots are indexes into the entries, which the loop above may have removed
    // and inserted again.
    if (d.Types.Taken)
        d.Types.RestoreUses(ref);
}

// Meant for two images of the same units, as parts are compared index by index and a part without
// a counterpart is not looked at.
TUndoFiles TUndoImage::Differences(const TUndoImage& a, const TUndoImage& b) {
    TUndoFiles files;
    const TData& x = *a.data_;
    const TData& y = *b.data_;
    for (std::size_t i = 0; i < x.Kinds.size() && i < y.Kinds.size(); ++i)
        if (!x.Kinds[i].SameData(y.Kinds[i])) {
            const TTagType kind = x.Kinds[i].Kind;
            files.Kinds[kind == ttASPLang ? ttASP : kind] = true;
        }
    // Style types are compared by address here; a change to the fields of a type shows only
    // through the types part.
    if (x.Styles != y.Styles || x.TagStyles != y.TagStyles || x.SubStyles != y.SubStyles)
        files.Kinds[ttCSS] = true;
    files.Compat = x.Compat.Held != y.Compat.Held;
    // After Settle the stored files are used, since the trimmed lists no longer describe the
    // complete state.
    if (x.Types.Taken && y.Types.Taken)
        files |= x.Types.Settled ? x.Types.Files : CompareTypes(x.Types, y.Types).Files;
    return files;
}

TUndoFiles TUndoImage::Settle(TUndoImage& before, TUndoImage& after) {
    TTypesPart& x = before.data_->Types;
    TTypesPart& y = after.data_->Types;
    // Settled images are not compared again: HasMembers and the dropped items are gone by then,
    // and a second comparison would overwrite Files with a result drawn from the remains.
    if (x.Taken && y.Taken && !x.Settled)
        KeepChanges(x, y, CompareTypes(x, y));
    return Differences(before, after);
}

// Equal means that no file would differ. The units of the two images are not compared.
bool TUndoImage::operator==(const TUndoImage& other) const {
    return !Differences(*this, other).Any();
}
