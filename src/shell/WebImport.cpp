/*
 * Turns web data sources into a plan of changes to the reference set, applies the checked ones and
 * saves the files they touch. PlanImport runs a TPlanner over the sources; it only reads the set,
 * and pushes changes that name by index the earlier changes they need. SetChecked keeps those
 * needs consistent as the selection changes. ApplyImport then walks the plan in its order, so that
 * a new type or tag is there before the entry that uses it, and reports which kinds of data it
 * changed. SaveImport writes the files for those kinds, building them in memory before any is
 * committed.
 */
#include "shell/WebImport.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "encoding/StorableText.h"
#include "model/EntryDialogs.h"
#include "model/ReferenceEntries.h"
#include "model/ReferenceModel.h"
#include "platform/CodePage.h"
#include "platform/Collation.h"
#include "platform/Errors.h"
#include "reffiles/RefSave.h"
#include "shell/Globals.h"
#include "shell/ReferenceFiles.h"
#include "shell/Settings.h"
#include "shell/WebData.h"
#include "types/CSSList.h"
#include "types/PropTypeSupport.h"
#include "types/TypeBuilders.h"
#include "types/TypesFile.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace {

// The largest size_t, which no index into the plan reaches. It marks a type, tag or style that
// needs no change of the plan, and Need leaves it out.
constexpr std::size_t NoChange = std::numeric_limits<std::size_t>::max();

// The planner's keys for types, tags, attributes, styles and codes go through this, so that "HREF"
// and "href" meet on one entry.
std::string Folded(std::string_view text) {
    return Collation::LowerCase(text);
}

// The code-page text of a source's name; false, with the reason, when the
// files could not hold it.
bool Storable(const std::string& utf8, std::string& text, std::string& reason) {
    // A character without a place in the code page is reported by its number, such as U+20AC; with
    // up to eight digits and the closing zero that takes at most 11 of the 16 bytes.
    CodePage::TDecodeResult r = CodePage::FromUtf8(utf8);
    if (!r.ok) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(r.badChar));
        reason = Format(Texts::ImportRefusedCodePage, {code});
        return false;
    }
    // The length is that of the converted text, which is what gets stored, not that of the UTF-8.
    // On a refusal text is left as it was.
    if (!StorableText::Fits(r.text)) {
        reason = Format(Texts::ImportRefusedTooLong, {std::to_string(StorableText::MaxLength)});
        return false;
    }
    text = std::move(r.text);
    return true;
}

// A name of an entry: the model reads "!" in front as a style property and
// "." as the step to a sub-property, and a blank ends a name in markup.
bool StorableName(const std::string& utf8, std::string& text, std::string& reason) {
    if (!Storable(utf8, text, reason))
        return false;
    // The cast matters where char is signed: code-page characters above 127 would otherwise be
    // negative and count as blanks. When this test fails, text already holds the converted name,
    // so callers must go by the result.
    const bool bad =
        text.empty() || text.front() == '!' || std::any_of(text.begin(), text.end(), [](char c) {
            return c == '.' || static_cast<unsigned char>(c) <= ' ';
        });
    if (bad)
        reason = Texts::ImportRefusedName;
    return !bad;
}

// "accept-charset" -> "AcceptCharset".
std::string Camel(std::string_view name) {
    // Characters other than ASCII letters and digits are dropped and raise the next letter;
    // capitals already there stay. "font_size-2x" gives "FontSize2x", as the digit uses up the
    // raise. A name without letters or digits gives an empty string, which Commit has to fill.
    std::string out;
    bool up = true;
    for (char c : name) {
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) {
            up = true;
            continue;
        }
        out += up && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        up = false;
    }
    return out;
}

// A value set's name names a type when it is a word, not an abbreviation.
bool IsWord(std::string_view name) {
    // "target" passes, "yn" and "h123" do not; AttributeChoice then builds the type's name from
    // the tag and attribute instead.
    return name.size() >= 3 && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

// Values compared without regard to case and order: the folded names, sorted, once each.
std::string Signature(std::vector<std::string> names) {
    // {"B", "a", "b"} becomes "a\nb\n". The line end after each name keeps the one value "ab"
    // apart from the two values "a" and "b".
    for (std::string& n : names)
        n = Folded(n);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::string out;
    for (const std::string& n : names)
        out.append(n).push_back('\n');
    return out;
}

// The value names of a list type of its own (a value may carry "=description").
std::vector<std::string> ValueNames(const TListType& t) {
    std::vector<std::string> names;
    for (int i = 0; i < t.Values->Count(); ++i) {
        const std::string& v = t.Values->Strings(i);
        names.push_back(v.substr(0, v.find('=')));
    }
    return names;
}

// The CSS value types that a syntax names, and ours they map to.
struct TSyntaxType {
    const char* syntax;
    const char* type;
};
// Read in both directions, so the order of rows counts. Two terms may lead to one type, and
// SyntaxTermOfType takes the first row that fits: URLFunction goes out as "url", not "image", and
// Identifier as "custom-ident".
constexpr TSyntaxType SyntaxTypes[] = {
    {"length", "Length"},
    {"percentage", "Percentage"},
    {"integer", "Integer"},
    {"number", "Number"},
    {"color", "Color"},
    {"url", "URLFunction"},
    {"image", "URLFunction"},
    {"string", "CSSString"},
    {"time", "Time"},
    {"angle", "Angle"},
    {"custom-ident", "Identifier"},
    {"identifier", "Identifier"},
};

// The names between "<" and ">" of a value syntax ("<length [0,inf]>" names length).
std::vector<std::string> SyntaxTerms(const std::string& syntax) {
    std::vector<std::string> terms;
    // "<length [0,inf]> | <color>" gives "length" and "color": a term ends at ">", a blank or "[",
    // and the search goes on from there. A "<" with no such end stops the scan and keeps the terms
    // found so far.
    for (std::size_t at = syntax.find('<'); at != std::string::npos; at = syntax.find('<', at)) {
        const std::size_t end = syntax.find_first_of("> [", at + 1);
        if (end == std::string::npos)
            break;
        std::string term = syntax.substr(at + 1, end - at - 1);
        // A property's own syntax ("<'margin-top'>") names no type of its own.
        if (!term.empty() && term.front() != '\'')
            terms.push_back(term);
        at = end;
    }
    return terms;
}

// The keywords among a property's values (not functions, not phrases).
std::vector<TWebValue> Keywords(const std::vector<TWebValue>& values) {
    // Of "auto", "fit-content(20em)" and "inherit" the first and last remain. PropertyChoice makes
    // a list type from what is left, or looks to the syntax when nothing is.
    std::vector<TWebValue> out;
    for (const TWebValue& v : values)
        if (!v.Name.empty() && v.Name.find_first_of("( ") == std::string::npos)
            out.push_back(v);
    return out;
}

// What an entry's type is to be: an existing type, or a new list type.
struct TTypeChoice {
    bool definite = false;        // the source says it; the caption type is only a fallback
    std::string existing;         // the type's name, when it is there already
    // NoChange also for a type of the set. Commit fills this and existing for a new type, so after
    // it existing names the type in either case.
    std::size_t made = NoChange;  // the change that makes it, when the plan makes it
    // A new list type to make.
    std::vector<std::string> values;
    bool listOnly = true;
    // baseName is the wish for a name, to which Commit may add a number. The signature is kept
    // even when a known type matched, because OtherType compares by it.
    std::string baseName, signature;
    std::string refused;  // why the entry cannot be imported
};

// Collects the changes from the sources one after another. What is planned or dealt with is noted
// under a folded key, so the first source to give an attribute, style or code decides and later
// ones are passed over. It keeps references to the set, the types and the options, which must
// outlive it, and compatibility data has to come after the entries it speaks of.
class TPlanner {
public:
    TPlanner(const THTMLReference& ref, const TTypes& types, const TImportOptions& options)
        : ref_(ref), types_(types), options_(options) {
        // The type for entries whose source says nothing usable about their values; a set without
        // a Caption type gets the fallback name.
        caption_ = types.Find("Caption") ? "Caption" : FallbackTypeName;
        for (int i = 0; i < types.Count(); ++i) {
            const TType* t = types.Items(i);
            // emplace keeps what is there, so of two list types with the same values the one
            // earlier in the set is reused. Types whose name is empty or begins with a blank are
            // not offered.
            const TListType* list = OwnListType(t);
            if (list && !t->Name().empty() && t->Name().front() != ' ')
                lists_.emplace(Signature(ValueNames(*list)), TKnownType{t->Name(), NoChange});
        }
    }

    void PlanHTML(const TWebSource& source) {
        // The map points into this source, so it is rebuilt for each one. Of two sets with one
        // name the first is kept, and the name is looked up with its case.
        valueSets_.clear();
        for (const TWebValueSet& set : source.ValueSets)
            valueSets_.emplace(set.Name, &set);
        for (const TWebTag& tag : source.Tags)
            PlanTag(tag);
        // After the tags, because PlanGlobal goes over the tags planned so far and leaves out
        // those that already have the attribute.
        if (options_.GlobalAttributes)
            for (const TWebAttribute& a : source.GlobalAttributes)
                PlanGlobal(a);
    }

    void PlanCSS(const TWebSource& source) {
        for (const TWebProperty& p : source.Properties)
            PlanProperty(p);
    }

    void PlanCompat(const TWebSource& source) {
        for (const TWebFeature& f : source.Features)
            PlanFeature(f);
    }

    // Moves the plan out, so it belongs after the last Plan call.
    TImportPlan Take() { return std::move(plan_); }

private:
    struct TKnownType {
        std::string name;
        std::size_t made;
    };
    struct TPlannedTag {
        std::string name;
        std::size_t change;  // NoChange for a tag of the set
    };

    // Changes are only appended, so an index stays good for the planner's life. A change's needs
    // are pushed before it, which gives them smaller indexes; the passes in SetChecked and the
    // order of ApplyImport rest on that.
    std::size_t Push(TImportChange change) {
        plan_.Changes.push_back(std::move(change));
        return plan_.Changes.size() - 1;
    }

    // A refusal stays in the plan so that its reason can be shown, but it is unchecked and
    // ApplyImport passes over it.
    void Refuse(std::string shown, std::string reason, const std::string& description) {
        TImportChange c;
        c.Group = TImportGroup::Refused;
        c.Name = std::move(shown);
        c.Reason = std::move(reason);
        c.Description = description;
        c.Checked = false;
        Push(std::move(c));
    }

    // Looks at the planned types as well as those of the set; otherwise two new types could be
    // given the same name.
    bool TypeTaken(const std::string& name) const {
        return types_.Find(name) != nullptr || newTypeNames_.count(Folded(name)) != 0;
    }

    // The value type from a set of values: an existing or planned list type
    // with the same values, else a new one.
    TTypeChoice ListChoice(const std::vector<TWebValue>& values, std::string baseName,
                           bool listOnly) {
        TTypeChoice choice;
        choice.definite = true;
        // Of "Left" and "left" the first spelling is kept, since the folded forms are equal.
        std::unordered_set<std::string> seen;
        for (const TWebValue& v : values) {
            std::string text, reason;
            // A list value's "=" would begin its description.
            if (Storable(v.Name, text, reason) && text.find('=') != std::string::npos)
                reason = Texts::ImportRefusedEquals;
            // One value that cannot be stored refuses the whole entry, rather than giving it a
            // list with a gap. The reason is set either by Storable or by the test for "=".
            if (!reason.empty()) {
                choice.refused = Format(Texts::ImportRefusedValue, {v.Name, reason});
                return choice;
            }
            // Sources repeat a value now and then; a list holds it once.
            if (seen.insert(Folded(text)).second)
                choice.values.push_back(std::move(text));
        }
        choice.signature = Signature(choice.values);
        // The match may be a type that is itself only planned. Its change is passed on in made, so
        // that the new entry comes to need it too.
        if (auto it = lists_.find(choice.signature); it != lists_.end()) {
            choice.existing = it->second.name;
            choice.made = it->second.made;
            return choice;
        }
        choice.baseName = std::move(baseName);
        choice.listOnly = listOnly;
        return choice;
    }

    TTypeChoice AttributeChoice(const TWebAttribute& a, const std::string& tag,
                                const std::string& name) {
        // The attribute's own values come before its value set, which is looked up only when there
        // are none. A set name that is not in the source leaves the list empty.
        const std::vector<TWebValue>* values = &a.Values;
        auto set = valueSets_.end();
        if (values->empty() && !a.ValueSet.empty()) {
            set = valueSets_.find(a.ValueSet);
            if (set != valueSets_.end())
                values = &set->second->Values;
        }
        // With no values known the caption type is taken but not marked definite, so an attribute
        // that already has a type is not changed to it.
        if (values->empty()) {
            TTypeChoice caption;
            caption.existing = caption_;
            return caption;
        }
        // A set named "target" gives "Target". An attribute with its own values, or with a set
        // named "yn", is named after its place: "wrap" of TEXTAREA gives "TextareaWrap".
        // PlanGlobal passes no tag, which leaves "Wrap".
        std::string base = set != valueSets_.end() && IsWord(a.ValueSet)
                               ? Camel(a.ValueSet)
                               : Camel(Collation::LowerCase(tag)) + Camel(name);
        return ListChoice(*values, base, true);
    }

    TTypeChoice PropertyChoice(const TWebProperty& p, const std::string& name) {
        // The restrictions stand in for the terms only when there is no syntax at all.
        std::vector<std::string> terms = SyntaxTerms(p.Syntax);
        if (p.Syntax.empty())
            terms = p.Restrictions;
        const std::vector<TWebValue> keywords = Keywords(p.Values);
        // Keywords go before the terms and make a list type. If terms are named as well, as with
        // "auto" beside <length>, the list is not the whole range of values and listOnly is false.
        if (!keywords.empty())
            return ListChoice(keywords, Camel(name), terms.empty());
        TTypeChoice choice;
        choice.existing = caption_;
        std::string mapped;
        // All terms must lead to one type that the set has. "<url> | <image>" gives URLFunction
        // twice and is taken; "<length> | <percentage>" gives two types, so the caption type
        // stays, as it does for an unknown term.
        for (const std::string& term : terms) {
            const std::string typeName = TypeOfSyntaxTerm(term);
            const TType* t = typeName.empty() ? nullptr : types_.Find(typeName);
            if (!t || (!mapped.empty() && mapped != t->Name()))
                return choice;
            mapped = t->Name();
        }
        // Without any term mapped is still empty, and the caption type remains a mere fallback.
        if (!mapped.empty()) {
            choice.existing = mapped;
            choice.definite = true;
        }
        return choice;
    }

    // Makes the choice's new type part of the plan; the change to need, if any.
    std::size_t Commit(TTypeChoice& choice, const std::string& entry) {
        // Callers run this before they push the entry's own change, so that the type comes first
        // in the plan. A known type needs nothing new: made is its change, or NoChange when the
        // set has it.
        if (!choice.existing.empty())
            return choice.made;
        std::string name = choice.baseName;
        // If "Target" is taken, "Target2" and then "Target3" are tried. An empty base is never
        // used as it stands and begins with "2".
        for (int n = 2; name.empty() || TypeTaken(name); ++n)
            name = choice.baseName + std::to_string(n);
        TImportChange c;
        c.Group = TImportGroup::Types;
        c.Name = name;
        // The entry that first asked for the type. ApplyImport builds the stored description from
        // it again, in the code page, while the Description below is turned into UTF-8.
        c.Tag = entry;
        c.Values = choice.values;
        c.ListOnly = choice.listOnly;
        c.Description = CodePage::ToUtf8(Format(Texts::ImportTypeDescription, {entry}));
        choice.made = Push(std::move(c));
        choice.existing = name;
        newTypeNames_.insert(Folded(name));
        // Later entries with the same values now find this type in ListChoice and share it.
        lists_.emplace(choice.signature, TKnownType{name, choice.made});
        return choice.made;
    }

    static void Need(TImportChange& c, std::size_t change) {
        if (change != NoChange)
            c.Needs.push_back(change);
    }

    // The type an entry has now, and whether the choice would be another.
    bool OtherType(const TType* now, const TTypeChoice& choice) const {
        // A fallback type or a refused choice is no ground to replace what the entry has.
        if (!choice.definite || !choice.refused.empty())
            return false;
        if (now == nullptr)
            return true;
        // Two list types may hold the same values; the entry's own one is as good.
        if (!choice.signature.empty())
            if (const TListType* list = OwnListType(now))
                if (Signature(ValueNames(*list)) == choice.signature)
                    return false;
        // An empty existing means that Commit would make a new type, which is another one by
        // definition.
        return choice.existing.empty() || !Collation::SameText(now->Name(), choice.existing);
    }

    void PlanTag(const TWebTag& tag) {
        std::string name, reason;
        if (!StorableName(tag.Name, name, reason)) {
            Refuse(tag.Name, reason, tag.Description);
            return;
        }
        // The HTML reference writes its tags in capitals.
        name = Collation::UpperCase(name);
        // A tag already known keeps its own data, but its attributes are still gone through below,
        // so several sources can add to one tag.
        const TPlannedTag* known = FindTag(name);
        if (!known) {
            TImportChange c;
            c.Group = TImportGroup::Tags;
            c.Name = name;
            // The sources tell only void elements from the others: void forbids the end tag, and
            // anything else is entered as requiring one.
            c.EndTag = static_cast<std::uint8_t>(EntryDialogs::EndTagCode(
                tag.Void ? EntryDialogs::TEndTag::Forbidden : EntryDialogs::TEndTag::Required,
                false));
            c.Description = tag.Description;
            const std::size_t made = Push(std::move(c));
            known = &(newTags_[Folded(name)] = TPlannedTag{name, made});
            // Planned here for a tag the plan adds. It goes through codes_, so a later code from
            // compatibility data for the same tag is passed over.
            PlanCode(name, MappedCompatCode(tag.Compat), made);
        }
        const TPlannedTag target = *known;
        for (const TWebAttribute& a : tag.Attributes)
            PlanAttribute(target, a);
    }

    // Finds a tag in the plan or the set, or gives null. A tag of the set is noted under its own
    // spelling, with NoChange. The pointer stays good while others are added, as unordered_map
    // does not move its elements.
    const TPlannedTag* FindTag(const std::string& name) {
        if (auto it = newTags_.find(Folded(name)); it != newTags_.end())
            return &it->second;
        if (auto* entry = ref_.Tags(ttHTML).Find(name))
            return &(newTags_[Folded(name)] = TPlannedTag{entry->Name(), NoChange});
        return nullptr;
    }

    // The attribute's index in the set, or the change that adds it.
    bool HasAttribute(const std::string& tag, const std::string& attr, const TType** type) const {
        // The type is handed out only for an attribute of the set. A planned one gives true and
        // leaves *type alone, so the caller must give it a starting value.
        if (const TAttrList* list = ref_.Tags(ttHTML).FindObject(tag)) {
            const int i = list->IndexOf(attr);
            if (i >= 0) {
                if (type)
                    *type = list->Type(i);
                return true;
            }
        }
        return newAttrs_.count(Folded(tag) + '\n' + Folded(attr)) != 0;
    }

    void PlanAttribute(const TPlannedTag& tag, const TWebAttribute& a) {
        std::string name, reason;
        if (!StorableName(a.Name, name, reason)) {
            Refuse(CodePage::ToUtf8(tag.name) + "." + a.Name, reason, a.Description);
            return;
        }
        const TType* now = nullptr;
        const bool exists = HasAttribute(tag.name, name, &now);
        // An attribute already there is left alone unless retyping is on, and even then when
        // newAttrs_ has it: an earlier source has added it or already decided about its type.
        if (exists && (!options_.Retype || newAttrs_.count(Folded(tag.name) + '\n' + Folded(name))))
            return;
        TTypeChoice choice = AttributeChoice(a, tag.name, name);
        if (!choice.refused.empty()) {
            Refuse(CodePage::ToUtf8(tag.name) + "." + a.Name, choice.refused, a.Description);
            return;
        }
        const std::string entry = tag.name + "." + name;
        if (exists) {
            // Once for an entry, whatever case a later source spells it in.
            newAttrs_.insert(Folded(tag.name) + '\n' + Folded(name));
            // An attribute whose type would stay the same gets no change, though it now counts as
            // dealt with.
            if (OtherType(now, choice))
                Retype(tag.name, name, now, choice, entry, a.Description);
            return;
        }
        TImportChange c;
        c.Group = TImportGroup::Attributes;
        c.Tag = tag.name;
        c.Name = name;
        // The attribute needs its tag if the plan adds that, and its type if the plan makes it.
        // Commit pushes the type's change before the attribute's own.
        Need(c, tag.change);
        Need(c, Commit(choice, entry));
        c.Type = choice.existing;
        c.Description = a.Description;
        const std::size_t made = Push(std::move(c));
        newAttrs_.insert(Folded(tag.name) + '\n' + Folded(name));
        // AnyTagHas must know the new names too, or a general code for an attribute that only the
        // plan brings would be dropped.
        attrNames_.insert(Folded(name));
        PlanCode(entry, MappedCompatCode(a.Compat), made);
    }

    // An empty tag stands for a style property; ImportLine and ApplyImport tell the two kinds
    // apart by it. Commit may push the new type first, so the change itself goes in last.
    void Retype(const std::string& tag, const std::string& name, const TType* now,
                TTypeChoice& choice, const std::string& entry, const std::string& description) {
        TImportChange c;
        c.Group = TImportGroup::Retyped;
        c.Tag = tag;
        c.Name = name;
        c.OldType = now ? now->Name() : std::string();
        Need(c, Commit(choice, entry));
        c.Type = choice.existing;
        c.Description = description;
        Push(std::move(c));
    }

    void PlanGlobal(const TWebAttribute& a) {
        std::string name, reason;
        if (!StorableName(a.Name, name, reason)) {
            Refuse(a.Name, reason, a.Description);
            return;
        }
        TImportChange c;
        c.Group = TImportGroup::GlobalAttributes;
        c.Name = name;
        auto lacks = [&](const std::string& tag) {
            // Special entries (comments, declarations) take no attributes.
            const char first = tag.empty() ? '\0' : tag.front();
            const bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
            return letter && !HasAttribute(tag, name, nullptr);
        };
        for (const auto& entry : ref_.Tags(ttHTML))
            if (lacks(entry.Name()))
                c.Tags.push_back(entry.Name());
        // New tags are listed in Tags but not in Needs: unchecking one takes the attribute from
        // that tag alone, not from the others.
        for (const TImportChange& made : plan_.Changes)
            if (made.Group == TImportGroup::Tags && lacks(made.Name))
                c.Tags.push_back(made.Name);
        // Before the choice of a type, so that an attribute no tag lacks brings neither a refusal
        // nor a type that nothing would use.
        if (c.Tags.empty())
            return;
        TTypeChoice choice = AttributeChoice(a, {}, name);
        if (!choice.refused.empty()) {
            Refuse(a.Name, choice.refused, a.Description);
            return;
        }
        Need(c, Commit(choice, "." + name));
        c.Type = choice.existing;
        c.Description = a.Description;
        const std::size_t made = Push(std::move(c));
        // The change has been moved into the plan, so its tags are read from there. Noting each
        // pair keeps a later source from adding the attribute again.
        for (const std::string& tag : plan_.Changes[made].Tags)
            newAttrs_.insert(Folded(tag) + '\n' + Folded(name));
        attrNames_.insert(Folded(name));
        PlanCode("." + name, MappedCompatCode(a.Compat), made);
    }

    void PlanProperty(const TWebProperty& p) {
        std::string name, reason;
        if (!StorableName(p.Name, name, reason)) {
            Refuse("!" + p.Name, reason, p.Description);
            return;
        }
        // Two levels: a null now means that the set has no such property, while a pointer to a
        // null type means a property without a type, which OtherType lets any definite choice
        // fill.
        const TType* const* now = ref_.Styles.Find(name);
        const bool planned = newStyles_.count(Folded(name)) != 0;
        if ((now || planned) && (!options_.Retype || planned))
            return;
        TTypeChoice choice = PropertyChoice(p, name);
        if (!choice.refused.empty()) {
            Refuse("!" + p.Name, choice.refused, p.Description);
            return;
        }
        const std::string entry = "!" + name;
        if (now) {
            // Marks a property of the set as dealt with, so that a second source does not retype
            // it again. NoChange says that the plan does not add it.
            newStyles_.emplace(Folded(name), NoChange);
            if (OtherType(*now, choice))
                Retype({}, name, *now, choice, entry, p.Description);
            return;
        }
        TImportChange c;
        c.Group = TImportGroup::Properties;
        c.Name = name;
        Need(c, Commit(choice, entry));
        c.Type = choice.existing;
        c.Description = p.Description;
        const std::size_t made = Push(std::move(c));
        // The index is kept so that PlanFeature can tie a code found later to the change that adds
        // the property.
        newStyles_.emplace(Folded(name), made);
        PlanCode(".!" + name, MappedCompatCode(p.Compat), made);
    }

    void PlanFeature(const TWebFeature& f) {
        std::string tag, name, reason;
        // Only the parts that this kind of feature uses are checked: the tag for elements and
        // attributes, the name for all but elements.
        if ((f.What != TWebFeature::GlobalAttribute && f.What != TWebFeature::Property &&
             !StorableName(f.Tag, tag, reason)) ||
            (f.What != TWebFeature::Element && !StorableName(f.Name, name, reason)))
            return;  // an entry the set cannot hold has no code to take
        const std::uint8_t code = MappedCompatCode(f.Compat);
        if (code == CompatCode::None)
            return;
        switch (f.What) {
        case TWebFeature::Element:
            // The key takes the tag's spelling from the set or the plan, not from the
            // compatibility data.
            if (const TPlannedTag* t = FindTag(tag))
                PlanCode(t->name, code, t->change);
            break;
        case TWebFeature::Attribute:
            if (const TPlannedTag* t = FindTag(tag); t && HasAttribute(t->name, name, nullptr))
                PlanCode(t->name + "." + name, code, NoChange);
            break;
        case TWebFeature::GlobalAttribute:
            if (AnyTagHas(name))
                PlanCode("." + name, code, NoChange);
            break;
        case TWebFeature::Property:
            // For a property of the set the code stands alone; for a planned one it needs the
            // change that adds it. One found in neither gets no code.
            if (ref_.Styles.Contains(name))
                PlanCode(".!" + name, code, NoChange);
            else if (auto it = newStyles_.find(Folded(name)); it != newStyles_.end())
                PlanCode(".!" + name, code, it->second);
            break;
        }
    }

    bool AnyTagHas(const std::string& attr) {
        // The names of the set are gathered once, at the first question. Planned names go into the
        // same set as they arise, before or after that, so the order does not matter.
        if (!attrNamesOfSet_) {
            for (const auto& entry : ref_.Tags(ttHTML))
                if (const TAttrList* list = entry.Object.get())
                    for (const TAttr& a : *list)
                        attrNames_.insert(Folded(a.Name));
            attrNamesOfSet_ = true;
        }
        return attrNames_.count(Folded(attr)) != 0;
    }

    void PlanCode(const std::string& key, std::uint8_t code, std::size_t entry) {
        // The order of the tests counts: a missing code or a key too long must not use up the key.
        // The key is measured again because tag and attribute may each fit while "tag.attribute"
        // does not. After that, the first code for a key decides.
        if (code == CompatCode::None || !StorableText::Fits(key) ||
            !codes_.insert(Folded(key)).second)
            return;
        // Find gives the key's own code, or null. A code of its own is replaced only if the
        // options allow it, and nothing is planned when the set already answers with the same
        // code.
        const std::uint8_t* own = ref_.Compatibility.Find(key);
        if ((own && !options_.OverwriteCompat) || ref_.GetCompatibility(key) == code)
            return;
        TImportChange c;
        c.Group = TImportGroup::Compatibility;
        c.Name = key;
        c.Code = code;
        c.OldCode = own ? *own : CompatCode::None;
        Need(c, entry);
        // A code found for an entry the plan adds belongs to that entry.
        Push(std::move(c));
    }

    const THTMLReference& ref_;
    const TTypes& types_;
    const TImportOptions& options_;
    TImportPlan plan_;
    std::string caption_;
    std::unordered_map<std::string, TKnownType> lists_;  // by Signature
    std::unordered_set<std::string> newTypeNames_;
    std::unordered_map<std::string, TPlannedTag> newTags_;  // folded; tags of the set once met
    // A source's name cannot hold the line end, as StorableName refuses it, so the two halves
    // cannot run together. Attributes of the set that have been looked at for retyping are noted
    // here too.
    std::unordered_set<std::string> newAttrs_;              // folded "tag\nattribute"
    // By folded name: the change that adds the property, or NoChange for one of the set already
    // dealt with.
    std::unordered_map<std::string, std::size_t> newStyles_;
    std::unordered_set<std::string> codes_;
    std::unordered_set<std::string> attrNames_;  // every attribute name of HTML, for general keys
    bool attrNamesOfSet_ = false;
    std::map<std::string, const TWebValueSet*> valueSets_;
};

std::string Shown(const std::string& text) {
    return CodePage::ToUtf8(text);
}

// Codes count from 1 and the table from 0, so code 1 has the text at index 0. Zero and codes
// beyond the table give the text for none.
std::string CodeText(std::uint8_t code) {
    return code >= 1 && code <= std::size(Texts::CompatDescriptions)
               ? Texts::CompatDescriptions[code - 1]
               : Texts::CompatNone;
}

}  // namespace

// Compares the class itself, so a type of a derived class gives null as well, and the cast below
// rests on that test. A list without values or with a SystemList also gives null, so callers may
// use Values of the result unchecked.
const TListType* OwnListType(const TType* t) {
    if (!t || &t->Class() != &TListType::StaticClass())
        return nullptr;
    auto* list = static_cast<const TListType*>(t);
    return list->Values && list->SystemList == 0 ? list : nullptr;
}

std::string TypeOfSyntaxTerm(const std::string& term) {
    for (const TSyntaxType& s : SyntaxTypes)
        if (term == s.syntax)
            return s.type;
    return {};
}

std::string SyntaxTermOfType(const std::string& typeName) {
    for (const TSyntaxType& s : SyntaxTypes)
        if (Collation::SameText(typeName, s.type))
            return s.syntax;
    return {};
}

void TImportPlan::SetChecked(const std::vector<std::size_t>& changes, bool checked) {
    // Indexes past the end are ignored, and a refusal stays unchecked whatever is asked.
    for (std::size_t i : changes)
        if (i < Changes.size())
            Changes[i].Checked = checked && Changes[i].Group != TImportGroup::Refused;
    // What a change needs comes before it in the plan: one pass each way.
    if (checked) {
        // Backward, so that a chain is followed in one pass: if code 3 needs attribute 2 and that
        // needs type 1, the visit to 3 checks 2, and the visit to 2 then checks 1.
        for (std::size_t i = Changes.size(); i-- > 0;)
            if (Changes[i].Checked)
                for (std::size_t n : Changes[i].Needs)
                    Changes[n].Checked = true;
    } else {
        // Forward for the same reason: with type 1 unchecked, attribute 2 falls at its turn, and
        // code 3 after it.
        for (TImportChange& c : Changes)
            if (c.Checked && std::any_of(c.Needs.begin(), c.Needs.end(),
                                         [&](std::size_t n) { return !Changes[n].Checked; }))
                c.Checked = false;
        // A new type that nothing checked takes any more would only be an unused type.
        std::vector<bool> used(Changes.size());
        // Counted after the pass above, when the checks are final; a type still needed by one
        // checked entry stays.
        for (const TImportChange& c : Changes)
            if (c.Checked)
                for (std::size_t n : c.Needs)
                    used[n] = true;
        for (std::size_t i = 0; i < Changes.size(); ++i)
            if (Changes[i].Group == TImportGroup::Types && !used[i])
                Changes[i].Checked = false;
    }
}

std::size_t TImportPlan::Count(TImportGroup group, bool checkedOnly) const {
    return static_cast<std::size_t>(
        std::count_if(Changes.begin(), Changes.end(), [&](const auto& c) {
            return c.Group == group && (!checkedOnly || c.Checked);
        }));
}

bool TImportPlan::Empty() const {
    // True for a plan with no changes too, and for one that holds nothing but refusals, since
    // neither leaves anything to apply.
    return std::all_of(Changes.begin(), Changes.end(),
                       [](const TImportChange& c) { return c.Group == TImportGroup::Refused; });
}

std::string TImportPlan::Summary(bool checkedOnly) const {
    // One counter for each group, indexed by the group's value; the two text tables must therefore
    // keep the order of TImportGroup.
    std::size_t counts[ImportGroupCount] = {};
    // Refusals are never checked, so they are counted in either case; otherwise they would vanish
    // from the summary of the checked changes.
    for (const TImportChange& c : Changes)
        if (!checkedOnly || c.Checked || c.Group == TImportGroup::Refused)
            ++counts[static_cast<std::size_t>(c.Group)];
    std::string out;
    for (std::size_t g = 0; g < ImportGroupCount; ++g) {
        if (counts[g] == 0)
            continue;
        if (!out.empty())
            out += ", ";
        out += Format(counts[g] == 1 ? Texts::ImportCountsOne[g] : Texts::ImportCountsMany[g],
                      {std::to_string(counts[g])});
    }
    return out.empty() ? Texts::ImportNothing : out;
}

std::string ImportLine(const TImportChange& c) {
    switch (c.Group) {
    case TImportGroup::Tags:
        return Format(Texts::ImportLineTag, {Shown(c.Name)});
    case TImportGroup::Attributes:
        return Format(Texts::ImportLineAttribute, {Shown(c.Tag), Shown(c.Name), Shown(c.Type)});
    case TImportGroup::GlobalAttributes:
        return Format(Texts::ImportLineGlobal,
                      {Shown(c.Name), Shown(c.Type), std::to_string(c.Tags.size())});
    case TImportGroup::Properties:
        return Format(Texts::ImportLineProperty, {Shown(c.Name), Shown(c.Type)});
    case TImportGroup::Types: {
        std::string values;
        for (const std::string& v : c.Values)
            values += (values.empty() ? "" : ", ") + Shown(v);
        return Format(Texts::ImportLineType, {Shown(c.Name), values});
    }
    case TImportGroup::Compatibility:
        return Format(Texts::ImportLineCompat,
                      {Shown(c.Name), CodeText(c.Code), CodeText(c.OldCode)});
    case TImportGroup::Retyped:
        // Without a tag it is a property, shown as "!name"; otherwise an attribute, shown as
        // "tag.name".
        return Format(Texts::ImportLineRetyped,
                      {Shown(c.Tag.empty() ? "!" + c.Name : c.Tag + "." + c.Name), Shown(c.Type),
                       Shown(c.OldType)});
    case TImportGroup::Refused:
        // Name is UTF-8 already, as Refuse was given the source's own spelling, so it is not
        // converted again.
        return Format(Texts::ImportLineRefused, {c.Name, c.Reason});
    }
    return {};
}

// The order of the sources counts: where two give the same new attribute or property, the earlier
// one sets its type and description.
TImportPlan PlanImport(const std::vector<TWebSource>& sources, const THTMLReference& ref,
                       const TTypes& types, const TImportOptions& options) {
    TPlanner planner(ref, types, options);
    // Entries first, so that the compatibility data finds the new ones too.
    for (const TWebSource& s : sources) {
        if (s.Kind == TWebSource::HTMLData)
            planner.PlanHTML(s);
        else if (s.Kind == TWebSource::CSSData)
            planner.PlanCSS(s);
    }
    for (const TWebSource& s : sources)
        if (s.Kind == TWebSource::CompatData)
            planner.PlanCompat(s);
    return planner.Take();
}

// Carries out the checked changes in plan order and returns which kinds of data were touched, for
// SaveImport. The set changes only in memory here. A type or tag that has come to exist since the
// plan was made is left as it is.
TImportApplied ApplyImport(const TImportPlan& plan, THTMLReference& ref, TTypes& types) {
    TImportApplied applied;
    const auto& changes = plan.Changes;
    // A change is passed over if one it needs is unchecked, for a plan whose checks were not set
    // through SetChecked. Only direct needs are looked at.
    for (const TImportChange& c : changes) {
        if (!c.Checked || c.Group == TImportGroup::Refused ||
            std::any_of(c.Needs.begin(), c.Needs.end(),
                        [&](std::size_t n) { return !changes[n].Checked; }))
            continue;
        switch (c.Group) {
        case TImportGroup::Types: {
            // Never in place of a type of the set.
            if (types.Find(c.Name))
                break;
            TStringList values;
            for (const std::string& v : c.Values)
                values.Add(v);
            DefineListTypeFromStrings(types, c.Name, Format(Texts::ImportTypeDescription, {c.Tag}),
                                      values, c.ListOnly, false, false);
            types.Modified = applied.Types = true;
            break;
        }
        case TImportGroup::Tags:
            if (ref.Tags(ttHTML).Contains(c.Name))
                break;
            AddTag(ref, c.Name, ttHTML, c.EndTag);
            applied.HTML = true;
            break;
        case TImportGroup::Attributes:
            // The type is given by name; if the plan makes it, its change came earlier in this
            // loop.
            SetAttributeType(ref, c.Tag, c.Name, ttHTML, c.Type);
            applied.HTML = true;
            break;
        case TImportGroup::GlobalAttributes:
            // The tags were listed when the plan was made, so each is tested again: one that has
            // the attribute by now keeps it with its present type.
            for (const std::string& tag : c.Tags)
                // A new tag left unchecked is not there to take it.
                if (ref.Tags(ttHTML).Contains(tag) && !ref.HasAttribute(tag, c.Name, ttHTML)) {
                    SetAttributeType(ref, tag, c.Name, ttHTML, c.Type);
                    applied.HTML = true;
                }
            break;
        case TImportGroup::Properties:
            SetStyleType(ref, c.Name, c.Type);
            applied.CSS = true;
            break;
        case TImportGroup::Retyped:
            if (c.Tag.empty()) {
                SetStyleType(ref, c.Name, c.Type);
                applied.CSS = true;
            } else {
                SetAttributeType(ref, c.Tag, c.Name, ttHTML, c.Type);
                applied.HTML = true;
            }
            break;
        case TImportGroup::Compatibility:
            ref.SetCompatibility(c.Name, c.Code);
            applied.Compat = true;
            break;
        case TImportGroup::Refused:
            break;
        }
    }
    // Marked once at the end, and only for a kind that really changed.
    if (applied.HTML)
        ref.SetModified(ttHTML, true);
    if (applied.CSS)
        ref.SetModified(ttCSS, true);
    return applied;
}

// Writes the files for the kinds marked in applied and returns their paths. All texts are built in
// memory first and handed to CommitFiles together, so an error in a writer comes before anything
// is written. On failure the set counts as modified again and the exception goes on to the caller.
std::vector<std::string> SaveImport(TGlobals& globals, const TSettings& settings, IFileSystem& fs,
                                    const TImportApplied& applied) {
    TRefTarget target = RefTargetOf(globals);
    std::vector<TPlannedFile> files;
    // The stream lies inside the vector, so the reference is good only until the next file is
    // added; each writer ends before that. The path is set first so that an error while writing
    // can name the file.
    auto plan = [&](const std::string& path) -> TStream& {
        files.emplace_back();
        files.back().path = path;
        return files.back().bytes;
    };
    try {
        // The inner try turns other standard exceptions into an EError with the path of the last
        // file begun; an EError passes unchanged. The outer one puts the flags back for either.
        try {
            if (applied.Types)
                SaveTypes(target.Types, plan(settings.Path(TRefFile::Types)));
            // One kind may need several files, which are moved into the common list to be
            // committed with the rest.
            for (TTagType kind : {ttHTML, ttCSS})
                if (kind == ttHTML ? applied.HTML : applied.CSS)
                    for (TPlannedFile& f :
                         WriteKindFiles(target, kind, ReferenceFileName(settings, kind)))
                        files.push_back(std::move(f));
            if (applied.Compat)
                target.Ref.SaveCompatibility(plan(settings.Path(TRefFile::Compat)));
        } catch (const EError&) {
            throw;
        } catch (const std::exception&) {
            throw EError(Format(Texts::ErrorWritingFile,
                                {CodePage::ShownPath(files.empty() ? "" : files.back().path)}));
        }
        // Inside the outer try, because the writers have finished by now and a failure here must
        // restore the flags too.
        CommitFiles(fs, files);
    } catch (...) {
        // The writers clear the flags as they finish; nothing reached the disk.
        target.Types.Modified = target.Types.Modified || applied.Types;
        if (applied.HTML)
            target.Ref.SetModified(ttHTML, true);
        if (applied.CSS)
            target.Ref.SetModified(ttCSS, true);
        target.Ref.CompatModified = target.Ref.CompatModified || applied.Compat;
        throw;
    }
    std::vector<std::string> written;
    // The paths come in the order of writing: types, HTML, CSS, compatibility. With nothing
    // applied the list is empty.
    for (const TPlannedFile& f : files)
        written.push_back(f.path);
    return written;
}
