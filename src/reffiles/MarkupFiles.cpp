// The tag files (HTML, WML, XML), the CSS file and the SSI file.
//
// Every reader builds the new content in structures of its own and hands them
// to the model only when the whole file has been read, so a damaged file
// leaves the model untouched, the very same objects included. Every writer
// walks the model twice with the same code: first to check that each text
// fits a short string, then to write, so a file is either written whole or
// not begun.
#include "reffiles/MarkupFiles.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "encoding/RefStream.h"
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/Collation.h"
#include "platform/Errors.h"
#include "platform/Stream.h"
#include "types/PropTypeSupport.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t MaxTextLength = 255;
constexpr std::size_t ShownNameLength = 60;

constexpr const char* DoctypeTag = "!DOCTYPE";
constexpr const char* XmlTag = "?xml";
constexpr const char* BuiltInAttributeType = "Caption";
constexpr std::uint8_t BuiltInEndTag = 2;

// ---- texts ----

// A name too long for the file is also too long to show whole.
std::string Shown(std::string_view name) {
    if (name.size() <= ShownNameLength)
        return std::string(name);
    return std::string(name.substr(0, ShownNameLength)) + Texts::MarkupShortenedName;
}

const std::string& TypeName(const TType* type) {
    // No type is stored as an empty name, which reads back as no type, as in the types file.
    static const std::string none;
    return type ? type->Name() : none;
}

// ---- reading ----

std::uint32_t ReadCount(THTMLRefStream& reader) {
    // A negative count is as damaged as one past the data: as unsigned it
    // runs into the end of the data.
    return static_cast<std::uint32_t>(reader.ReadInt());
}

// One record of a tag file, read whole (check value included) before it
// touches anything. The attribute list is made as the record is read: the
// types file is loaded first, so a type name is looked up where it is read.
// Its texts stand in the reader's buffer until they are copied into the model.
struct TTagRecord {
    std::string_view Name;
    std::uint8_t EndTag = 0;
    std::uint8_t Structural = 0;
    std::uint8_t DontInterpret = 0;
    std::unique_ptr<TTagList> Attributes;
    std::vector<std::pair<std::uint8_t, std::string_view>> Rules;  // kind, name
};

// `r` is reused from record to record (its rules keep their room).
void ReadRecord(THTMLRefStream& reader, const TTypes& types, TTagRecord& r) {
    r.Name = reader.ReadShortView();
    r.EndTag = reader.ReadByte();
    r.Structural = reader.ReadByte();
    r.DontInterpret = reader.ReadByte();
    // An attribute takes two bytes at least, a rule three.
    std::uint32_t n = ReadCount(reader);
    r.Attributes = std::make_unique<TTagList>();
    r.Attributes->RulesLoaded = true;
    r.Attributes->Reserve(reader.Plausible(n, 2));
    for (std::uint32_t i = 0; i < n; ++i) {
        std::string name = reader.ReadString();
        r.Attributes->Add(std::move(name), FindStoredType(types, reader.ReadShortView()));
    }
    n = ReadCount(reader);
    r.Rules.clear();
    r.Rules.reserve(reader.Plausible(n, 3));
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint8_t kind = reader.ReadByte();
        r.Rules.emplace_back(kind, reader.ReadShortView());
    }
    reader.ReadChecksum();
}

void AddRecord(TTagRecord& r, TKindList& list, TRefRules& rules) {
    auto* set = static_cast<TTagRulesSet*>(rules.Add(std::string(r.Name)));
    set->EndTag = r.EndTag;
    set->Structural = r.Structural;
    set->DontInterpret = r.DontInterpret;
    set->ReserveRules(r.Rules.size());
    for (auto [kind, name] : r.Rules)
        set->AddRule(std::string(name), kind);
    list.Add(std::string(r.Name), std::move(r.Attributes));
}

// Adds the entry with its three attributes and a rules set unless the list
// has the name; true when it was added.
bool AddBuiltInTag(TKindList& list, TRefRules& rules, const TTypes& types, const char* name,
                   std::initializer_list<const char*> attributes) {
    if (list.Contains(name))
        return false;
    auto attrs = std::make_unique<TTagList>();
    attrs->RulesLoaded = true;
    TType* caption = FindStoredType(types, BuiltInAttributeType);
    for (const char* a : attributes)
        attrs->Add(a, caption);
    list.Add(name, std::move(attrs));
    static_cast<TTagRulesSet*>(rules.Add(name))->EndTag = BuiltInEndTag;
    return true;
}

std::uint32_t TagFileCode(TTagType kind) {
    switch (kind) {
    case ttHTML:
        return FileCode::HTML;
    case ttWML:
        return FileCode::WML;
    case ttXML:
        return FileCode::XML;
    default:
        throw std::invalid_argument("not a kind with a tag file");
    }
}

TRefRules& TagRulesOf(const TRefTarget& target, TTagType kind) {
    TRefRules* rules = target.Syntax.GetRules(kind);
    if (!rules || !rules->HoldsTagRules())
        throw std::invalid_argument("not a kind with tag rules");
    return *rules;
}

// ---- writing ----

// The first pass of every writer: nothing is written, a text that a short
// string cannot hold refuses the save with a text naming the item.
class TLengthCheck {
public:
    explicit TLengthCheck(TTagType kind) : kind_(kind) {}

    template <class TDescribe> void Text(const std::string& text, TDescribe&& describe) {
        if (text.size() > MaxTextLength)
            throw EError(Format(Texts::MarkupTextTooLong, {describe(), KindNames(kind_)}));
    }
    void Byte(std::uint8_t) {}
    void Count(std::size_t) {}
    void Header(std::uint32_t) {}
    void ResetChecksum() {}
    void BeginRecord(const std::string&) {}
    void EndRecord() {}

private:
    TTagType kind_;
};

// The second pass: the same items, written.
class TFileWriter {
public:
    TFileWriter(TStream& target, bool indexed)
        : writer_(THTMLRefStream::CreateWriter(target)), indexed_(indexed) {}

    template <class TDescribe> void Text(const std::string& text, TDescribe&&) {
        writer_.WriteShortString(text);
    }
    void Byte(std::uint8_t value) { writer_.WriteByte(value); }
    void Count(std::size_t count) { writer_.WriteInt(static_cast<std::int32_t>(count)); }
    void Header(std::uint32_t value) { writer_.WriteRawU32(value); }
    void ResetChecksum() { writer_.ResetChecksum(); }
    void BeginRecord(const std::string& name) {
        if (indexed_)
            writer_.AddIndexEntry(name);
    }
    void EndRecord() { writer_.WriteChecksum(); }
    void WriteIndex(TStream& index) const { writer_.WriteIndex(index); }

private:
    THTMLRefStream writer_;
    bool indexed_;
};

// The rules set of each entry of a tag list. Entries of the same name (a
// file may hold them) take the sets of that name in turn, as the reader made
// them; an entry left without one takes the first set of its name.
std::vector<const TTagRulesSet*> PairRulesSets(const TKindList& list, const TRefRules& rules) {
    struct TBucket {
        std::vector<const TTagRulesSet*> sets;
        std::size_t next = 0;
    };
    bool caseSensitive = !rules.NameMatches("a", "A");
    TNameMap<TBucket> byName(0, TNameHash{caseSensitive}, TNameEqual{caseSensitive});
    for (TRulesSet* set : rules)
        byName[set->Name()].sets.push_back(static_cast<const TTagRulesSet*>(set));

    std::vector<const TTagRulesSet*> paired;
    paired.reserve(list.Count());
    for (auto& entry : list) {
        auto it = byName.find(entry.Name());
        const TTagRulesSet* set = nullptr;
        if (it != byName.end()) {
            TBucket& b = it->second;
            set = b.next < b.sets.size() ? b.sets[b.next++] : b.sets.front();
        }
        paired.push_back(set);
    }
    return paired;
}

template <class TEmit>
void EmitTagFile(TEmit& out, const TKindList& list, const std::vector<const TTagRulesSet*>& sets,
                 std::uint32_t code) {
    out.Header(code);
    out.Header(static_cast<std::uint32_t>(list.Count()));
    out.ResetChecksum();
    std::size_t i = 0;
    for (auto& entry : list) {
        const std::string& tag = entry.Name();
        const TTagRulesSet* set = sets[i++];
        out.BeginRecord(tag);
        out.Text(tag, [&] { return Format(Texts::MarkupItemTag, {Shown(tag)}); });
        out.Byte(set ? set->GetEndTag() : 0);
        out.Byte(set ? set->GetStructural() : 0);
        out.Byte(set ? set->DontInterpret : 0);
        const TAttrList& attrs = *entry.Object;
        out.Count(static_cast<std::size_t>(attrs.Count()));
        for (const TAttr& a : attrs) {
            out.Text(a.Name, [&] {
                return Format(Texts::MarkupItemAttribute, {Shown(a.Name), Shown(tag)});
            });
            out.Text(TypeName(a.Type), [&] {
                return Format(Texts::MarkupItemAttributeType,
                              {Shown(TypeName(a.Type)), Shown(a.Name), Shown(tag)});
            });
        }
        int rules = set ? set->RuleCount() : 0;
        out.Count(static_cast<std::size_t>(rules));
        for (int r = 0; r < rules; ++r) {
            const TTagRule* rule = set->GetRule(r);
            out.Byte(rule->RuleKind());
            out.Text(rule->Name(), [&] {
                return Format(Texts::MarkupItemRule, {Shown(rule->Name()), Shown(tag)});
            });
        }
        out.EndRecord();
    }
}

// Records of a name and its attribute list, as the SSI commands and the CSS
// rules are kept.
template <class TEmit>
void EmitAttrRecords(TEmit& out, const TKindList& list, const char* entryItem, const char* attrItem,
                     const char* typeItem) {
    for (auto& entry : list) {
        const std::string& name = entry.Name();
        out.Text(name, [&] { return Format(entryItem, {Shown(name)}); });
        const TAttrList& attrs = *entry.Object;
        out.Count(static_cast<std::size_t>(attrs.Count()));
        for (const TAttr& a : attrs) {
            out.Text(a.Name, [&] { return Format(attrItem, {Shown(a.Name), Shown(name)}); });
            out.Text(TypeName(a.Type), [&] {
                return Format(typeItem, {Shown(TypeName(a.Type)), Shown(a.Name), Shown(name)});
            });
        }
        out.EndRecord();
    }
}

// What the CSS file says of one style property beyond its name and type.
struct TStyleLinks {
    std::vector<const std::string*> Tags;
    std::vector<std::string> Children;
};

// The tags in TagStyles order and the children in SubStyles order, for
// every style property. Children are taken from the pairs themselves, so
// the count written always matches the names that follow it.
std::vector<TStyleLinks> CollectStyleLinks(const THTMLReference& ref) {
    std::map<std::string, std::vector<std::string>, Collation::LessText> children;
    for (int i = 0; i < ref.SubStyles.Count(); ++i)
        children[ref.SubStyles.ValueFromIndex(i)].push_back(ref.SubStyles.Names(i));

    std::vector<TStyleLinks> links;
    links.reserve(ref.Styles.Count());
    for (const auto& [style, type] : ref.Styles) {
        TStyleLinks l;
        for (auto& entry : ref.TagStyles)
            if (entry.Object->Contains(style))
                l.Tags.push_back(&entry.Name());
        if (auto it = children.find(style); it != children.end())
            l.Children = it->second;
        links.push_back(std::move(l));
    }
    return links;
}

template <class TEmit>
void EmitCSSFile(TEmit& out, const THTMLReference& ref, const std::vector<TStyleLinks>& links) {
    out.Header(FileCode::CSS);
    out.Header(static_cast<std::uint32_t>(ref.Styles.Count()));
    out.ResetChecksum();
    std::size_t i = 0;
    for (const auto& property : ref.Styles) {
        // Plain references: clang 14 lets no lambda capture a structured binding.
        const std::string& style = property.first;
        const TType* type = property.second;
        const TStyleLinks& l = links[i++];
        out.Text(style, [&] { return Format(Texts::MarkupItemStyle, {Shown(style)}); });
        out.Text(TypeName(type), [&] {
            return Format(Texts::MarkupItemStyleType, {Shown(TypeName(type)), Shown(style)});
        });
        out.Count(l.Tags.size());
        for (const std::string* tag : l.Tags)
            out.Text(*tag, [&] {
                return Format(Texts::MarkupItemStyleTag, {Shown(*tag), Shown(style)});
            });
        out.Count(l.Children.size());
        for (const std::string& child : l.Children)
            out.Text(child, [&] {
                return Format(Texts::MarkupItemSubStyle, {Shown(child), Shown(style)});
            });
        out.EndRecord();
    }
    const TKindList& rules = ref.Tags(ttCSS);
    out.Header(static_cast<std::uint32_t>(rules.Count()));
    EmitAttrRecords(out, rules, Texts::MarkupItemCSSRule, Texts::MarkupItemDescriptor,
                    Texts::MarkupItemDescriptorType);
}

template <class TEmit> void EmitSSIFile(TEmit& out, const THTMLReference& ref) {
    const TKindList& commands = ref.Tags(ttSSI);
    out.Header(FileCode::SSI);
    out.Header(static_cast<std::uint32_t>(commands.Count()));
    out.ResetChecksum();
    EmitAttrRecords(out, commands, Texts::MarkupItemCommand, Texts::MarkupItemParameter,
                    Texts::MarkupItemParameterType);
}

// Reads records of a name and its attribute list into `list`.
void ReadAttrRecords(THTMLRefStream& reader, std::uint32_t count, TKindList& list,
                     const TTypes& types) {
    // A record: its name, a count and the check value.
    list.Reserve(list.Count() + reader.Plausible(count, 1 + 4 + 4));
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string name = reader.ReadString();
        auto attrs = std::make_unique<TAttrList>();
        for (std::uint32_t a = 0, n = ReadCount(reader); a < n; ++a) {
            std::string attr = reader.ReadString();
            attrs->Add(std::move(attr), FindStoredType(types, reader.ReadShortView()));
        }
        reader.ReadChecksum();
        list.Add(std::move(name), std::move(attrs));
    }
}

}  // namespace

// ---- tag files ----

void ReadTagRecord(TRefTarget& target, TTagType kind, THTMLRefStream& reader) {
    TRefRules& rules = TagRulesOf(target, kind);
    TTagRecord record;
    ReadRecord(reader, target.Types, record);
    AddRecord(record, target.Ref.Tags(kind), rules);
}

void LoadMarkup(TRefTarget& target, const std::string& content, TTagType kind) {
    kind = DataKind(kind);
    std::uint32_t code = TagFileCode(kind);
    TagRulesOf(target, kind);

    // The kind's rules are replaced as a whole: sets of the content held
    // before must not stay behind to be found first under a name of the new.
    auto rules = std::make_unique<TRefRules>(kind);
    TKindList list;
    const TTypes& types = target.Types;

    THTMLRefStream reader = THTMLRefStream::CreateReader(content);
    if (reader.ReadRawU32() != code)
        throw EAbort();
    std::uint32_t count = reader.ReadRawU32();
    reader.ResetChecksum();
    // A record: its name, three flags, two counts and the check value.
    const std::size_t expected = reader.Plausible(count, 1 + 3 + 4 + 4 + 4) + 2;
    list.Reserve(expected);
    rules->Reserve(expected);
    TTagRecord record;
    for (std::uint32_t i = 0; i < count; ++i) {
        ReadRecord(reader, types, record);
        AddRecord(record, list, *rules);
    }
    AddBuiltInTag(list, *rules, types, DoctypeTag, {"dtd", "type", "uri"});
    bool xmlAdded =
        AddBuiltInTag(list, *rules, types, XmlTag, {"encoding", "standalone", "version"});

    target.Ref.Tags(kind).Swap(list);
    target.Syntax.ReplaceRules(kind, std::move(rules));
    if (xmlAdded && kind == ttHTML)
        target.Ref.SetCompatibility(XmlTag, CompatCode::XHTML10);
    target.Ref.SetModified(kind, false);
}

void SaveMarkup(TRefTarget& target, TStream& stream, TTagType kind, TStream* index) {
    kind = DataKind(kind);
    std::uint32_t code = TagFileCode(kind);
    const TKindList& list = target.Ref.Tags(kind);
    std::vector<const TTagRulesSet*> sets = PairRulesSets(list, TagRulesOf(target, kind));

    TLengthCheck check(kind);
    EmitTagFile(check, list, sets, code);
    TFileWriter writer(stream, index != nullptr);
    EmitTagFile(writer, list, sets, code);
    if (index)
        writer.WriteIndex(*index);
    target.Ref.SetModified(kind, false);
}

// ---- CSS ----

void LoadCSS(TRefTarget& target, const std::string& content) {
    TStyleList styles;
    TNameList<TStyleSet> tagStyles;
    // The pairs are those of the file just read: pairs kept from earlier
    // content would come back in the next save of this one.
    TStringList subStyles;
    std::set<std::string, Collation::LessText> pairs;
    TKindList rules;
    const TTypes& types = target.Types;

    THTMLRefStream reader = THTMLRefStream::CreateReader(content);
    if (reader.ReadRawU32() != FileCode::CSS)
        throw EAbort();
    std::uint32_t count = reader.ReadRawU32();
    reader.ResetChecksum();
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string style = reader.ReadString();
        styles.Add(style, FindStoredType(types, reader.ReadShortView()));
        for (std::uint32_t t = 0, n = ReadCount(reader); t < n; ++t) {
            std::string tag = reader.ReadString();
            TStyleSet* set = tagStyles.FindObject(tag);
            if (!set)
                set = tagStyles.Add(std::move(tag), std::make_unique<TStyleSet>())->Object.get();
            if (!set->Contains(style))
                set->Add(style);
        }
        for (std::uint32_t c = 0, n = ReadCount(reader); c < n; ++c) {
            std::string pair = Joined(Joined(reader.ReadString(), "="), style);
            if (pairs.insert(pair).second)
                subStyles.Add(pair);
        }
        reader.ReadChecksum();
    }
    ReadAttrRecords(reader, reader.ReadRawU32(), rules, types);

    THTMLReference& ref = target.Ref;
    ref.Styles = std::move(styles);
    ref.TagStyles.Swap(tagStyles);
    ref.SubStyles.Assign(subStyles);
    ref.Tags(ttCSS).Swap(rules);
    ref.SetModified(ttCSS, false);
}

void SaveCSS(TRefTarget& target, TStream& stream) {
    std::vector<TStyleLinks> links = CollectStyleLinks(target.Ref);
    TLengthCheck check(ttCSS);
    EmitCSSFile(check, target.Ref, links);
    TFileWriter writer(stream, false);
    EmitCSSFile(writer, target.Ref, links);
    target.Ref.SetModified(ttCSS, false);
}

// ---- SSI ----

void LoadSSI(TRefTarget& target, const std::string& content) {
    TKindList commands;
    const TTypes& types = target.Types;
    THTMLRefStream reader = THTMLRefStream::CreateReader(content);
    if (reader.ReadRawU32() != FileCode::SSI)
        throw EAbort();
    std::uint32_t count = reader.ReadRawU32();
    reader.ResetChecksum();
    ReadAttrRecords(reader, count, commands, types);

    target.Ref.Tags(ttSSI).Swap(commands);
    target.Ref.SetModified(ttSSI, false);
}

void SaveSSI(TRefTarget& target, TStream& stream) {
    TLengthCheck check(ttSSI);
    EmitSSIFile(check, target.Ref);
    TFileWriter writer(stream, false);
    EmitSSIFile(writer, target.Ref);
    target.Ref.SetModified(ttSSI, false);
}
