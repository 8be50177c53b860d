#include "rows/Problems.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "model/CompatRows.h"
#include "model/ModelLists.h"
#include "model/NameHash.h"
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/Collation.h"
#include "rows/ReferenceRows.h"
#include "types/PropTypeSupport.h"
#include "types/TypesFile.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

// How the problems stay current. The set is cut into units, each looked at on
// its own: an entry of a kind (every entry of one name, equal but for case,
// so that case duplicates are one unit's business), the rules sets of a tag,
// a style property, a type and a compatibility key. A unit keeps what it
// contributes to the counts of the whole set (the types its attributes use,
// the attribute names the general compatibility keys look for, the tags its
// rules name, the style properties its key names) and the problems found in
// it. A change takes the touched units' contributions out of the counts,
// derives the units again from the model and puts the new contributions in;
// a count that crosses zero sends the units that depend on it to be looked
// at again (the type that became used or unused, the general keys of an
// attribute name). The problems themselves stay with their units; List()
// gathers them from the units that hold any.

namespace {

using TProblemList = std::vector<TProblem>;

bool IsRuleKind(TTagType k) {
    return Kinds[k].rules == TRulesKind::Tags;
}

bool IsCompatKind(TTagType k) {
    return k == ttHTML || k == ttCSS;
}

// The attributes that have a row of their own: the "!" entries are the
// style properties a tag takes.
bool HasRow(std::string_view attribute) {
    return attribute.empty() || attribute.front() != '!';
}

// A type of the types file in its own right, as the file writes it: the
// built-in ones (the caption, the time zone, the parts of a date and time
// type) have names beginning with a space or no kind number.
bool IsStoredType(const TType& t) {
    return t.Kind() >= 0 && !t.Name().empty() && static_cast<unsigned char>(t.Name()[0]) > ' ';
}

std::string Dotted(std::string_view a, std::string_view b) {
    std::string out;
    out.reserve(a.size() + b.size() + 1);
    out.append(a).append(1, '.').append(b);
    return out;
}

TProblem RowProblem(TProblemKind kind, TTagType k, std::string_view tag, std::string_view attribute,
                    std::string text) {
    TProblem p;
    p.Kind = kind;
    p.File = Kinds[k].file.value_or(TRefFile::HTML);
    p.Target = TProblemTarget::Row;
    p.RowKind = k;
    p.Tag = tag;
    p.Attr = attribute;
    p.Place = attribute.empty() ? std::string(tag) : Dotted(tag, attribute);
    p.Text = std::move(text);
    return p;
}

TProblem TypeProblem(TProblemKind kind, const std::string& name, std::string text) {
    TProblem p;
    p.Kind = kind;
    p.File = TRefFile::Types;
    p.Target = TProblemTarget::Type;
    p.TypeName = name;
    p.Place = name;
    p.Text = std::move(text);
    return p;
}

TProblem CompatProblem(std::string_view key, std::string text) {
    TProblem p;
    p.Kind = TProblemKind::OrphanCompat;
    p.File = TRefFile::Compat;
    p.Target = TProblemTarget::Compat;
    p.CompatKey = key;
    p.Place = key;
    p.Text = std::move(text);
    return p;
}

// The order of the list: file, place, kind, and the rest only so that the
// order is total (two lists of the same problems are then equal).
bool ProblemBefore(const TProblem& a, const TProblem& b) {
    if (a.File != b.File)
        return a.File < b.File;
    if (int c = Collation::CompareText(a.Place, b.Place))
        return c < 0;
    if (int c = Collation::CompareStr(a.Place, b.Place))
        return c < 0;
    if (a.Kind != b.Kind)
        return a.Kind < b.Kind;
    return std::tie(a.Text, a.Tag, a.Attr, a.TypeName, a.CompatKey, a.RowKind, a.Target) <
           std::tie(b.Text, b.Tag, b.Attr, b.TypeName, b.CompatKey, b.RowKind, b.Target);
}

template <class T> TNameMap<T> NameMap(bool caseSensitive = false) {
    return TNameMap<T>(0, TNameHash{caseSensitive}, TNameEqual{caseSensitive});
}

// The part of the compatibility list a key is looked at again with: a key
// with a tag goes with the tag's keys, a general one with the keys of its
// property (".href", ".!color").
std::string_view GroupOf(std::string_view key) {
    const TCompatKeyViews views = SplitCompatKeyViews(key);
    if (!views.Tag.empty())
        return views.Tag;
    const std::size_t dot = key.find('.', 1);
    return dot == std::string_view::npos ? key : key.substr(0, dot);
}

}  // namespace

const char* ProblemKindName(TProblemKind kind) {
    switch (kind) {
    case TProblemKind::NoType:
        return Texts::ProblemKindNoType;
    case TProblemKind::UnusedType:
        return Texts::ProblemKindUnusedType;
    case TProblemKind::OrphanCompat:
        return Texts::ProblemKindOrphanCompat;
    case TProblemKind::CaseDuplicate:
        return Texts::ProblemKindCaseDuplicate;
    case TProblemKind::MissingRuleTag:
        return Texts::ProblemKindMissingRuleTag;
    }
    return "";
}

struct TProblems::TState {
    // Every entry of a kind under one name (equal but for case).
    struct TEntryUnit {
        std::vector<std::string> names;       // of its entries, where rules tell case apart
        std::vector<const TType*> types;      // of its attributes, each once
        std::vector<std::string> attributes;  // those a general key names (HTML and CSS)
        TProblemList problems;
    };
    // The rules sets of one tag name, equal but for case (a kind whose rules
    // tell case apart may hold several sets under it).
    struct TRulesUnit {
        std::vector<std::string> sets;   // the names of its sets, as they are written
        std::vector<std::string> named;  // the tags its embracing and equivalent rules name
        TProblemList problems;
    };
    struct TStyleUnit {
        const TType* type = nullptr;
        TProblemList problems;
    };
    struct TTypeUnit {
        bool stored = false;
        TProblemList caseProblems;  // found with the whole collection, by FindAll
        TProblemList problems;      // those and the unused type
    };
    struct TCompatUnit {
        std::vector<std::string> styles;  // the style properties its "!" parts name
        TProblemList problems;
    };

    explicit TState(const THTMLReference& r) : ref(r) {}

    const THTMLReference& ref;
    bool found = false;

    std::array<TNameMap<TEntryUnit>, TagTypeCount> entries;
    std::array<TNameMap<TRulesUnit>, TagTypeCount> rules;
    std::array<bool, TagTypeCount> rulesCaseSensitive{};
    // Tag named by a rule, as the rules compare names -> the rules units
    // naming it, with how often.
    std::array<TNameMap<TNameMap<int>>, TagTypeCount> ruleRefs;
    TNameMap<TStyleUnit> styles = NameMap<TStyleUnit>();
    std::unordered_map<const TType*, TTypeUnit> types;
    std::map<std::string, TCompatUnit, Collation::LessText> compat;  // every key
    // Style property -> the keys naming it.
    TNameMap<TNameMap<char>> styleKeys = NameMap<TNameMap<char>>();

    // Users of each type: attributes, style properties and other types.
    std::unordered_map<const TType*, int> users;
    // The attributes that general keys (".href") name -> how many the HTML
    // tags and CSS entries have. Only the compatibility editor adds or
    // removes general keys, and FindAll follows it; other attributes need
    // no count.
    TNameMap<int> attributeCount = NameMap<int>();
    // What crossed zero during a change, settled at its end.
    std::vector<const TType*> touchedTypes;
    std::vector<std::string> touchedAttributes;

    // The units holding problems; List() reads only these.
    std::unordered_set<const TProblemList*> holders;
    std::uint64_t generation = 0;
    mutable bool listStale = true;
    mutable std::vector<TProblem> list;

    // ---- the problems of a unit ----

    void SetProblems(TProblemList& slot, TProblemList&& fresh) {
        if (slot == fresh)
            return;
        slot = std::move(fresh);
        if (slot.empty())
            holders.erase(&slot);
        else
            holders.insert(&slot);
        Changed();
    }
    void DropProblems(TProblemList& slot) {
        holders.erase(&slot);
        if (!slot.empty())
            Changed();
    }
    void Changed() {
        ++generation;
        listStale = true;
    }

    // ---- counts ----

    void Use(const TType* t) {
        if (t != nullptr && ++users[t] == 1)
            touchedTypes.push_back(t);
    }
    void Unuse(const TType* t) {
        if (t != nullptr && --users[t] == 0)
            touchedTypes.push_back(t);
    }
    // False for an attribute no general key names.
    bool CountAttribute(const std::string& name) {
        auto it = attributeCount.find(name);
        if (it == attributeCount.end())
            return false;
        if (++it->second == 1)
            touchedAttributes.push_back(it->first);
        return true;
    }
    void UncountAttribute(const std::string& name) {
        auto it = attributeCount.find(name);
        if (it != attributeCount.end() && --it->second == 0)
            touchedAttributes.push_back(it->first);
    }

    // ---- entries ----

    void DeriveEntry(TTagType k, std::string_view name) {
        auto& units = entries[k];
        auto it = units.find(name);
        if (it != units.end()) {
            for (const TType* t : it->second.types)
                Unuse(t);
            for (const std::string& a : it->second.attributes)
                UncountAttribute(a);
        }
        const auto found = ref.Tags(k).FindAll(name);
        if (found.empty()) {
            if (it != units.end()) {
                DropProblems(it->second.problems);
                units.erase(it);
            }
            return;
        }
        if (it == units.end())
            it = units.try_emplace(found.front()->Name()).first;
        TEntryUnit& unit = it->second;
        unit.names.clear();
        unit.types.clear();
        unit.attributes.clear();
        TProblemList problems;
        const std::string& first = found.front()->Name();
        for (std::size_t i = 0; i < found.size(); ++i) {
            const std::string& entry = found[i]->Name();
            if (rulesCaseSensitive[k])
                unit.names.push_back(entry);
            if (i > 0)
                problems.push_back(RowProblem(
                    TProblemKind::CaseDuplicate, k, entry, {},
                    entry == first
                        ? Format(Texts::ProblemEntryTwice, {KindNames(k), entry})
                        : Format(Texts::ProblemEntriesCase, {KindNames(k), first, entry})));
            const TAttrList* attrs = found[i]->Object.get();
            if (attrs == nullptr)
                continue;
            for (int j = 0; j < attrs->Count(); ++j) {
                const std::string& attribute = attrs->Name(j);
                const TType* type = attrs->Type(j);
                if (type != nullptr)
                    unit.types.push_back(type);
                if (!HasRow(attribute))
                    continue;
                if (IsCompatKind(k) && CountAttribute(attribute))
                    unit.attributes.push_back(attribute);
                // An entry without a name has no row to point at.
                if (entry.empty())
                    continue;
                if (type == nullptr)
                    problems.push_back(
                        RowProblem(TProblemKind::NoType, k, entry, attribute,
                                   Format(Texts::ProblemNoType, {Dotted(entry, attribute)})));
                const int earlier = attrs->IndexOf(attribute);
                if (earlier != j) {
                    const std::string& other = attrs->Name(earlier);
                    problems.push_back(RowProblem(
                        TProblemKind::CaseDuplicate, k, entry, attribute,
                        other == attribute
                            ? Format(Texts::ProblemAttributeTwice, {entry, attribute})
                            : Format(Texts::ProblemAttributesCase, {other, attribute, entry})));
                }
            }
        }
        // A type counts one user per unit: most entries use a type many times.
        std::sort(unit.types.begin(), unit.types.end());
        unit.types.erase(std::unique(unit.types.begin(), unit.types.end()), unit.types.end());
        for (const TType* t : unit.types)
            Use(t);
        SetProblems(unit.problems, std::move(problems));
    }

    // ---- rules ----

    TRefRules* RulesOf(TTagType k) const {
        return ref.Syntax != nullptr && IsRuleKind(k) ? ref.Syntax->GetRules(k) : nullptr;
    }

    // Whether the kind has an entry of that name, as its rules compare names.
    bool Defines(TTagType k, std::string_view name) const {
        const TKindList& list = ref.Tags(k);
        if (!rulesCaseSensitive[k])
            return list.Contains(name);
        for (const auto* entry : list.FindAll(name))
            if (entry->Name() == name)
                return true;
        return false;
    }

    void Refer(TTagType k, const std::string& named, const std::string& unit, int delta) {
        auto& refs = ruleRefs[k];
        auto it = refs.find(named);
        if (it == refs.end())
            it = refs.try_emplace(named, NameMap<int>()).first;
        auto& counts = it->second;
        auto c = counts.try_emplace(unit, 0).first;
        c->second += delta;
        if (c->second == 0) {
            counts.erase(c);
            if (counts.empty())
                refs.erase(it);
        }
    }

    void DeriveRules(TTagType k, std::string_view name) {
        auto& units = rules[k];
        auto it = units.find(name);
        // The sets of the name: where the rules tell case apart, under each
        // spelling known, the unit's own and its entries'.
        std::vector<std::string> spellings{std::string(name)};
        if (it != units.end()) {
            for (const std::string& named : it->second.named)
                Refer(k, named, it->first, -1);
            if (rulesCaseSensitive[k])
                spellings.insert(spellings.end(), it->second.sets.begin(), it->second.sets.end());
        }
        if (auto e = entries[k].find(name); rulesCaseSensitive[k] && e != entries[k].end())
            spellings.insert(spellings.end(), e->second.names.begin(), e->second.names.end());
        std::vector<const TRulesSet*> sets;
        if (const TRefRules* collection = RulesOf(k); collection && collection->HoldsTagRules())
            for (const std::string& spelling : spellings)
                for (const TRulesSet* set : collection->RulesSetsNamed(spelling))
                    if (std::find(sets.begin(), sets.end(), set) == sets.end())
                        sets.push_back(set);
        std::vector<std::string> named;
        TProblemList problems;
        for (const TRulesSet* set : sets) {
            const auto* tagSet = static_cast<const TTagRulesSet*>(set);
            for (int r = 0; r < tagSet->RuleCount(); ++r) {
                const TTagRule* rule = tagSet->GetRule(r);
                if (!rule->IsTagRule())
                    continue;
                named.push_back(rule->Name());
                if (!Defines(k, rule->Name()))
                    problems.push_back(RowProblem(
                        TProblemKind::MissingRuleTag, k, set->Name(), {},
                        Format(Texts::ProblemRuleMissingTag,
                               {rule->RuleKind() == rkEmbracing ? Texts::ProblemRuleEmbracing
                                                                : Texts::ProblemRuleEquivalent,
                                set->Name(), rule->Name(), KindNames(k)})));
            }
        }
        if (named.empty()) {
            if (it != units.end()) {
                DropProblems(it->second.problems);
                units.erase(it);
            }
            return;
        }
        if (it == units.end())
            it = units.try_emplace(sets.front()->Name()).first;
        for (const std::string& n : named)
            Refer(k, n, it->first, +1);
        it->second.sets.clear();
        for (const TRulesSet* set : sets)
            it->second.sets.push_back(set->Name());
        it->second.named = std::move(named);
        SetProblems(it->second.problems, std::move(problems));
    }

    // Every spelling an entry change may concern: the name given, and the
    // names of the entries before and after the change.
    void RederiveRulesNaming(TTagType k, const std::vector<std::string>& spellings) {
        const TRefRules* collection = RulesOf(k);
        if (collection == nullptr)
            return;
        std::vector<std::string> units;
        for (const std::string& spelling : spellings) {
            units.push_back(spelling);
            // The rules that named it before (as far as this side knows) and
            // those that name it now.
            if (auto it = ruleRefs[k].find(spelling); it != ruleRefs[k].end())
                for (const auto& [unit, count] : it->second)
                    units.push_back(unit);
            for (const TTagRule* rule : collection->TagRulesNaming(spelling))
                units.push_back(rule->Owner()->Name());
        }
        // A set found through both ways, or through several of its rules, is
        // derived once.
        std::sort(units.begin(), units.end());
        units.erase(std::unique(units.begin(), units.end()), units.end());
        for (const std::string& unit : units)
            DeriveRules(k, unit);
    }

    // ---- style properties ----

    void DeriveStyle(std::string_view name) {
        auto it = styles.find(name);
        if (it != styles.end())
            Unuse(it->second.type);
        auto live = ref.Styles.PrefixBegin(name);
        if (live == ref.Styles.end() || !Collation::SameText(live->first, name)) {
            if (it != styles.end()) {
                DropProblems(it->second.problems);
                styles.erase(it);
            }
            return;
        }
        AddStyle(live->first, live->second, it);
    }
    void AddStyle(const std::string& name, const TType* type, TNameMap<TStyleUnit>::iterator it) {
        if (it == styles.end())
            it = styles.try_emplace(name).first;
        it->second.type = type;
        Use(type);
        TProblemList problems;
        if (type == nullptr)
            problems.push_back(
                RowProblem(TProblemKind::NoType, ttCSS, Texts::PropertiesTag, name,
                           Format(Texts::ProblemNoType, {Dotted(Texts::PropertiesTag, name)})));
        SetProblems(it->second.problems, std::move(problems));
    }

    // ---- types ----

    void FindTypes() {
        if (ref.Types == nullptr)
            return;
        const TTypes& all = *ref.Types;
        auto firstOfName = NameMap<const TType*>();
        for (int i = 0; i < all.Count(); ++i) {
            const TType* t = all.Items(i);
            TTypeUnit& unit = types[t];
            unit.stored = IsStoredType(*t);
            ForEachStoredDependency(*t, [&](TType* d) {
                if (d != t)
                    Use(d);
            });
            if (!unit.stored)
                continue;
            auto [first, added] = firstOfName.try_emplace(t->Name(), t);
            if (!added) {
                const std::string& other = first->second->Name();
                unit.caseProblems.push_back(TypeProblem(
                    TProblemKind::CaseDuplicate, t->Name(),
                    other == t->Name() ? Format(Texts::ProblemTypeTwice, {t->Name()})
                                       : Format(Texts::ProblemTypesCase, {other, t->Name()})));
            }
        }
    }

    void EvaluateType(const TType* t) {
        auto it = types.find(t);
        if (it == types.end())
            return;
        TTypeUnit& unit = it->second;
        TProblemList problems = unit.caseProblems;
        if (unit.stored) {
            auto used = users.find(t);
            if (used == users.end() || used->second == 0)
                problems.push_back(TypeProblem(TProblemKind::UnusedType, t->Name(),
                                               Format(Texts::ProblemUnusedType, {t->Name()})));
        }
        SetProblems(unit.problems, std::move(problems));
    }

    // ---- compatibility keys ----

    static bool HasAttribute(const TKindList& list, std::string_view tag,
                             std::string_view attribute) {
        const TAttrList* attrs = list.FindObject(tag);
        return attrs != nullptr && attrs->Contains(attribute);
    }

    std::string OrphanText(std::string_view key) const {
        const TCompatKeyViews v = SplitCompatKeyViews(key);
        if (!v.Tag.empty() && !ref.Tags(ttHTML).Contains(v.Tag) && !ref.Tags(ttCSS).Contains(v.Tag))
            return Format(Texts::ProblemCompatNoTag, {key, v.Tag});
        // The sub-property is not judged: what a type offers as such is its own business.
        if (v.Prop.empty())
            return {};
        if (v.Css)
            return ref.Styles.Contains(v.Prop) ? std::string()
                                               : Format(Texts::ProblemCompatNoStyle, {key, v.Prop});
        if (v.Tag.empty()) {
            auto count = attributeCount.find(v.Prop);
            return count != attributeCount.end() && count->second > 0
                       ? std::string()
                       : Format(Texts::ProblemCompatNoGeneralAttribute, {key, v.Prop});
        }
        return HasAttribute(ref.Tags(ttHTML), v.Tag, v.Prop) ||
                       HasAttribute(ref.Tags(ttCSS), v.Tag, v.Prop)
                   ? std::string()
                   : Format(Texts::ProblemCompatNoAttribute, {key, v.Prop, v.Tag});
    }

    // `previous`: the problems the key had before it was looked at again.
    void AddCompat(const std::string& key, TProblemList previous = {}) {
        auto it = compat.emplace_hint(compat.end(), key, TCompatUnit());
        TCompatUnit& unit = it->second;
        const TCompatKeyViews v = SplitCompatKeyViews(key);
        if (v.Css && !v.Prop.empty())
            unit.styles.emplace_back(v.Prop);
        for (std::string_view rest = v.Sub; !rest.empty();) {
            const std::size_t dot = rest.find('.');
            const std::string_view part = rest.substr(0, dot);
            if (part.size() > 1 && part.front() == '!')
                unit.styles.emplace_back(part.substr(1));
            rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
        }
        for (const std::string& style : unit.styles)
            styleKeys.try_emplace(style, NameMap<char>()).first->second.try_emplace(key, 0);
        unit.problems = std::move(previous);
        if (!unit.problems.empty())
            holders.insert(&unit.problems);
        TProblemList problems;
        if (std::string text = OrphanText(key); !text.empty())
            problems.push_back(CompatProblem(key, std::move(text)));
        SetProblems(unit.problems, std::move(problems));
    }

    // Takes the key out; its problems go to `previous`.
    using TCompatMap = std::map<std::string, TCompatUnit, Collation::LessText>;
    TCompatMap::iterator EraseCompat(TCompatMap::iterator it,
                                     std::vector<std::pair<std::string, TProblemList>>& previous) {
        for (const std::string& style : it->second.styles) {
            auto keys = styleKeys.find(style);
            if (keys == styleKeys.end())
                continue;
            keys->second.erase(it->first);
            if (keys->second.empty())
                styleKeys.erase(keys);
        }
        holders.erase(&it->second.problems);
        previous.emplace_back(it->first, std::move(it->second.problems));
        return compat.erase(it);
    }

    // Looks again at the key `head` and every key beginning with it and ".":
    // the keys of a tag, or the general keys of one property. Edits of the
    // model add, remove and rename such keys, so what was there goes and what
    // is there now comes in; a key found again starts from its old problems,
    // so that only a real difference counts as a change.
    void ResyncCompat(std::string_view head) {
        if (head.empty())
            return;
        const std::string dotted = Joined(head, ".");
        std::vector<std::pair<std::string, TProblemList>> previous;
        if (auto it = compat.find(head); it != compat.end())
            EraseCompat(it, previous);
        for (auto it = compat.lower_bound(dotted);
             it != compat.end() && TCompatList::HasPrefix(it->first, dotted);)
            it = EraseCompat(it, previous);
        std::vector<const std::string*> live;
        if (auto it = ref.Compatibility.PrefixBegin(head);
            it != ref.Compatibility.end() && Collation::SameText(it->first, head))
            live.push_back(&it->first);
        for (auto it = ref.Compatibility.PrefixBegin(dotted);
             it != ref.Compatibility.end() && TCompatList::HasPrefix(it->first, dotted); ++it)
            live.push_back(&it->first);
        for (const std::string* key : live) {
            auto old = std::find_if(previous.begin(), previous.end(),
                                    [&](const auto& p) { return p.first == *key; });
            if (old == previous.end()) {
                AddCompat(*key);
            } else {
                AddCompat(*key, std::move(old->second));
                previous.erase(old);
            }
        }
        for (const auto& [key, problems] : previous)
            if (!problems.empty())
                Changed();
    }

    // ---- after a change ----

    void Settle() {
        std::sort(touchedTypes.begin(), touchedTypes.end());
        touchedTypes.erase(std::unique(touchedTypes.begin(), touchedTypes.end()),
                           touchedTypes.end());
        for (const TType* t : touchedTypes)
            EvaluateType(t);
        touchedTypes.clear();
        std::vector<std::string> attributes;
        attributes.swap(touchedAttributes);
        for (const std::string& a : attributes)
            ResyncCompat(Joined(".", a));
    }

    void Clear() {
        for (auto& units : entries)
            units.clear();
        for (auto& units : rules)
            units.clear();
        for (auto& refs : ruleRefs)
            refs.clear();
        styles.clear();
        types.clear();
        compat.clear();
        styleKeys.clear();
        users.clear();
        attributeCount.clear();
        touchedTypes.clear();
        touchedAttributes.clear();
        holders.clear();
    }
};

TProblems::TProblems(const THTMLReference& ref) : state_(std::make_unique<TState>(ref)) {}

TProblems::~TProblems() = default;

void TProblems::FindAll() {
    TState& s = *state_;
    const THTMLReference& ref = s.ref;
    s.Clear();
    s.found = true;
    s.Changed();
    s.FindTypes();
    // The attributes general keys name, counted as the entries come.
    for (auto it = ref.Compatibility.PrefixBegin(".");
         it != ref.Compatibility.end() && TCompatList::HasPrefix(it->first, "."); ++it)
        if (const TCompatKeyViews v = SplitCompatKeyViews(it->first); !v.Css && !v.Prop.empty())
            s.attributeCount.try_emplace(std::string(v.Prop), 0);
    for (int k = 0; k < RowKindCount; ++k) {
        const auto kind = static_cast<TTagType>(k);
        if (!Kinds[kind].file)
            continue;
        const TRefRules* rules = s.RulesOf(kind);
        s.rulesCaseSensitive[kind] = rules != nullptr && !rules->NameMatches("a", "A");
        s.ruleRefs[kind] = NameMap<TNameMap<int>>(s.rulesCaseSensitive[kind]);
        s.entries[kind] = NameMap<TState::TEntryUnit>();
        s.entries[kind].reserve(ref.Tags(kind).Count());
        for (const auto& entry : ref.Tags(kind))
            if (!s.entries[kind].contains(entry.Name()))
                s.DeriveEntry(kind, entry.Name());
    }
    for (const auto& [name, type] : ref.Styles)
        s.AddStyle(name, type, s.styles.end());
    for (int k = 0; k < RowKindCount; ++k) {
        const auto kind = static_cast<TTagType>(k);
        if (const TRefRules* rules = Kinds[kind].file ? s.RulesOf(kind) : nullptr)
            for (const TRulesSet* set : *rules) {
                auto it = s.rules[kind].find(set->Name());
                if (it == s.rules[kind].end() ||
                    std::find(it->second.sets.begin(), it->second.sets.end(), set->Name()) ==
                        it->second.sets.end())
                    s.DeriveRules(kind, set->Name());
            }
    }
    for (const auto& [key, code] : ref.Compatibility)
        s.AddCompat(key);
    for (const auto& [t, unit] : s.types)
        s.EvaluateType(t);
    s.touchedTypes.clear();
    s.touchedAttributes.clear();
}

void TProblems::EntryChanged(TTagType kind, std::string_view name) {
    TState& s = *state_;
    const TTagType k = DataKind(kind);
    if (!s.found || !Kinds[k].file)
        return;
    std::vector<std::string> spellings{std::string(name)};
    auto names = [&] {
        if (auto it = s.entries[k].find(name); s.rulesCaseSensitive[k] && it != s.entries[k].end())
            spellings.insert(spellings.end(), it->second.names.begin(), it->second.names.end());
    };
    names();
    s.DeriveEntry(k, name);
    names();
    std::sort(spellings.begin(), spellings.end());
    spellings.erase(std::unique(spellings.begin(), spellings.end()), spellings.end());
    s.RederiveRulesNaming(k, spellings);
    if (IsCompatKind(k))
        s.ResyncCompat(name);
    s.Settle();
}

void TProblems::StyleChanged(std::string_view style) {
    TState& s = *state_;
    if (!s.found)
        return;
    s.DeriveStyle(style);
    // The general keys of the property, and the groups of the keys that
    // named it: a rename moves a key within its group.
    std::vector<std::string> groups{Joined(".!", style)};
    if (auto it = s.styleKeys.find(style); it != s.styleKeys.end())
        for (const auto& [key, unused] : it->second)
            groups.emplace_back(GroupOf(key));
    // Each group once: the keys of one tag share it.
    std::sort(groups.begin(), groups.end(), Collation::LessText());
    groups.erase(std::unique(groups.begin(), groups.end(),
                             [](const std::string& a, const std::string& b) {
                                 return Collation::SameText(a, b);
                             }),
                 groups.end());
    for (const std::string& group : groups)
        s.ResyncCompat(group);
    s.Settle();
}

const std::vector<TProblem>& TProblems::List() const {
    const TState& s = *state_;
    if (s.listStale) {
        // Sorted by address, then copied once into place.
        std::vector<const TProblem*> order;
        for (const TProblemList* problems : s.holders)
            for (const TProblem& p : *problems)
                order.push_back(&p);
        std::sort(order.begin(), order.end(),
                  [](const TProblem* a, const TProblem* b) { return ProblemBefore(*a, *b); });
        s.list.clear();
        s.list.reserve(order.size());
        for (const TProblem* p : order)
            s.list.push_back(*p);
        s.listStale = false;
    }
    return s.list;
}

std::uint64_t TProblems::Generation() const {
    return state_->generation;
}
