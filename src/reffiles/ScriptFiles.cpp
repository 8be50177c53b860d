// The JavaScript, PHP and ASP reference files. Every reader first decodes the
// whole file into plain records and only then replaces the kind's content, so
// a damaged file leaves the model (its modified flag included) untouched.
#include "reffiles/ScriptFiles.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "encoding/RefStream.h"
#include "encoding/StorableText.h"
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/Errors.h"
#include "reffiles/RefJson.h"
#include "types/PropTypeSupport.h"

#include <algorithm>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The operand count is stored as a 16-bit word, so CheckOperator refuses more than 65535 operands.
// Without that limit, the cast in WriteOperator would turn 65536 into 0 and the reader would take
// the operands for the next operator.
constexpr std::size_t MaxOperands = 0xFFFF;

// The types file is loaded first, so a record holds the type its name finds.
// A record's texts stand in the reader's buffer, which outlives the records:
// they are copied once, into the model.
struct TOperandRecord {
    std::string_view Name, Prefix, Suffix, Description;
    TType* Type = nullptr;
    bool Optional = false;
};

struct TOperatorRecord {
    std::string_view Name, Description, Template;
    // A position and a length rather than a pointer, because Operands may move in memory while
    // later operators are still being parsed.
    std::size_t FirstOperand = 0, OperandCount = 0;  // in TOperatorRecords::Operands
};

// The operators of a file, their operands in one array in file order.
struct TOperatorRecords {
    std::vector<TOperatorRecord> Operators;
    std::vector<TOperandRecord> Operands;
};

struct TDirectiveRecord {
    std::string_view Name;
    TType* Type = nullptr;
};

// The smallest size of each record, so that a count read from a damaged file
// never makes us reserve more than the data could hold.
constexpr std::uint32_t MinOperatorSize = 3 + 2 + 4;
// Two strings of at least one byte each and a four-byte checksum, 6 bytes in all. The reservation
// in LoadASP rests on it, so it must not exceed the smallest directive SaveASP can write.
constexpr std::uint32_t MinDirectiveSize = 2 + 4;

// Refuses ttASPLang too, although that kind has operators: they are stored inside the ASP file by
// LoadASP and SaveASP. Callers ask for the code first, so a wrong kind fails before anything is
// read or written.
std::uint32_t OperatorFileCode(TTagType kind) {
    switch (kind) {
    case ttJS:
        return FileCode::JavaScript;
    case ttPHP:
        return FileCode::PHP;
    default:
        throw std::invalid_argument("only JavaScript and PHP have a file of operators");
    }
}

// The HoldsTagRules test is what makes the cast to TOperatorRulesSet in ApplyOperator valid. The
// function changes nothing, so it is also called just for its refusal.
TRefRules& OperatorRules(const TRefTarget& target, TTagType kind) {
    TRefRules* rules = target.Syntax.GetRules(kind);
    if (!rules || rules->HoldsTagRules())
        throw std::invalid_argument("the kind has no operator rules");
    return *rules;
}

// A null type gives the empty name. That string is static because CheckDirectives keeps a pointer
// to the result.
const std::string& TypeName(const TType* type) {
    static const std::string none;
    return type ? type->Name() : none;
}

// Reads the fields in exactly the order WriteOperator writes them; a change to one needs the same
// change in the other. Only `records` is filled here, so a throw halfway leaves the model as it
// was.
void ParseOperator(THTMLRefStream& reader, const TTypes& types, TOperatorRecords& records) {
    TOperatorRecord op;
    op.Name = reader.ReadShortView();
    op.Description = reader.ReadShortView();
    op.Template = reader.ReadShortView();
    std::uint16_t count = reader.ReadWord();
    // Taken before the loop appends: if earlier operators brought 3 operands and this one has 2,
    // FirstOperand is 3 and the operator owns entries 3 and 4.
    op.FirstOperand = records.Operands.size();
    op.OperandCount = count;
    for (std::uint16_t i = 0; i < count; ++i) {
        // This reference holds for one pass only, since the next emplace_back may reallocate the
        // array.
        TOperandRecord& o = records.Operands.emplace_back();
        o.Name = reader.ReadShortView();
        o.Type = FindStoredType(types, reader.ReadShortView());
        o.Optional = reader.ReadByte() != 0;
        o.Prefix = reader.ReadShortView();
        o.Suffix = reader.ReadShortView();
        o.Description = reader.ReadShortView();
    }
    reader.ReadChecksum();
    records.Operators.push_back(op);
}

TOperatorRecords ParseOperators(THTMLRefStream& reader, std::uint32_t count, const TTypes& types) {
    TOperatorRecords records;
    // Plausible limits only the reservation. The loop still asks for the full count, so an
    // inflated count is not quietly cut down to what the file holds.
    records.Operators.reserve(reader.Plausible(count, MinOperatorSize));
    for (std::uint32_t i = 0; i < count; ++i)
        ParseOperator(reader, types, records);
    return records;
}

// The rules set of the name is updated in place (or added), so the rules of
// an operator survive a reload; the name is appended with a fresh operand list.
void ApplyOperator(TRefTarget& target, TTagType kind, const TOperatorRecord& op,
                   const TOperatorRecords& records) {
    auto* set = static_cast<TOperatorRulesSet*>(OperatorRules(target, kind).AddRulesSet(op.Name));
    set->Description = op.Description;
    set->Template = op.Template;
    auto list = std::make_unique<TAttrList>();
    list->Reserve(op.OperandCount);
    // A set that survived from before may already hold rules, so room is made for both: 4 present
    // and 3 operands ask for 7.
    set->ReserveRules(static_cast<std::size_t>(set->RuleCount()) + op.OperandCount);
    for (const TOperandRecord& o :
         std::span(records.Operands).subspan(op.FirstOperand, op.OperandCount)) {
        // An operand is split in two: the flag and texts go into the rules set, the name and type
        // into the attribute list. WriteOperator joins them again by name through FindOperand.
        TOperandProp* prop = set->AddOperand(std::string(o.Name));
        prop->Optional = o.Optional;
        prop->Prefix = o.Prefix;
        prop->Suffix = o.Suffix;
        prop->Description = o.Description;
        list->Add(std::string(o.Name), o.Type);
    }
    target.Ref.Tags(kind).Add(std::string(op.Name), std::move(list));
}

// Replaces the list of names but only adds to or updates the rules. The rules are fetched before
// Clear, so a kind without operator rules throws while the old list is still there.
void ReplaceOperators(TRefTarget& target, TTagType kind, const TOperatorRecords& records) {
    TRefRules& rules = OperatorRules(target, kind);
    target.Ref.Tags(kind).Clear();
    target.Ref.Tags(kind).Reserve(records.Operators.size());
    // Sets whose operators are not in the new file stay, hence the sum: 10 old sets and 12
    // operators reserve 22, enough even if no name matches.
    rules.Reserve(rules.Count() + records.Operators.size());
    for (const TOperatorRecord& op : records.Operators)
        ApplyOperator(target, kind, op, records);
}

void RefuseOperatorText(const std::string& text, const char* field, const std::string& op) {
    // The operator's name goes through Shown because it may itself be the text that does not fit.
    if (!StorableText::Fits(text))
        throw EError(Format(Texts::OperatorTextTooLong, {field, StorableText::Shown(op)}));
}

void RefuseOperandText(const std::string& text, const char* field, const std::string& operand,
                       const std::string& op) {
    if (!StorableText::Fits(text))
        throw EError(Format(Texts::OperandTextTooLong,
                            {field, StorableText::Shown(operand), StorableText::Shown(op)}));
}

// Everything the record of one operator would lose: refused before a byte is written.
void CheckOperator(const std::string& name, const TOperatorRulesSet* set,
                   const TAttrList* operands) {
    RefuseOperatorText(name, Texts::FieldName, name);
    if (set) {
        RefuseOperatorText(set->Description, Texts::FieldDescription, name);
        RefuseOperatorText(set->Template, Texts::FieldTemplate, name);
    }
    // No operand list is valid; WriteOperator stores it as a count of 0.
    if (!operands)
        return;
    if (static_cast<std::size_t>(operands->Count()) > MaxOperands)
        throw EError(Format(Texts::OperatorTooManyOperands,
                            {StorableText::Shown(name), std::to_string(operands->Count())}));
    for (const TAttr& a : *operands) {
        RefuseOperandText(a.Name, Texts::FieldName, a.Name, name);
        RefuseOperandText(TypeName(a.Type), Texts::FieldTypeName, a.Name, name);
        // The attribute list decides what is stored. An operand without a rule has no further
        // texts to check, and a rule without an operand in the list is not visited, just as in
        // WriteOperator.
        if (const TOperandProp* prop = set ? set->FindOperand(a.Name) : nullptr) {
            RefuseOperandText(prop->Prefix, Texts::FieldPrefix, a.Name, name);
            RefuseOperandText(prop->Suffix, Texts::FieldSuffix, a.Name, name);
            RefuseOperandText(prop->Description, Texts::FieldDescription, a.Name, name);
        }
    }
}

// Goes through the whole list before a save creates its writer, so a text refused in the last
// operator does not leave the earlier ones already in the stream.
void CheckOperators(const TRefTarget& target, TTagType kind) {
    const TRefRules& rules = OperatorRules(target, kind);
    const TKindList& list = target.Ref.Tags(kind);
    for (std::size_t i = 0; i < list.Count(); ++i)
        CheckOperator(list.Name(i), rules.FindOperatorRules(list.Name(i)), list.Object(i));
}

void CheckDirectives(const TAttrList* directives) {
    if (!directives)
        return;
    for (const TAttr& d : *directives) {
        // Pairs each text with the field name for the message, so one test serves both. The
        // pointers avoid copying the strings.
        for (auto [text, field] : {std::pair{&d.Name, Texts::FieldName},
                                   std::pair{&TypeName(d.Type), Texts::FieldTypeName}})
            if (!StorableText::Fits(*text))
                throw EError(
                    Format(Texts::DirectiveTextTooLong, {field, StorableText::Shown(d.Name)}));
    }
}

std::uint32_t CountOf(const TKindList& list) {
    return static_cast<std::uint32_t>(list.Count());
}

void WriteOperators(TRefTarget& target, TTagType kind, THTMLRefStream& writer) {
    const TKindList& list = target.Ref.Tags(kind);
    for (std::size_t i = 0; i < list.Count(); ++i)
        WriteOperator(target, kind, static_cast<int>(i), writer);
}

}  // namespace

// Appends one operator to those present, without clearing the list or touching the modified flag.
// The record is parsed in full before ApplyOperator changes the model.
void ReadOperator(TRefTarget& target, THTMLRefStream& reader, TTagType kind) {
    OperatorRules(target, kind);  // refuses a kind without operators before reading
    TOperatorRecords records;
    ParseOperator(reader, target.Types, records);
    // ParseOperator either adds exactly one operator or throws, so front() exists here.
    ApplyOperator(target, kind, records.Operators.front(), records);
}

void WriteOperator(TRefTarget& target, TTagType kind, int index, THTMLRefStream& writer) {
    const TKindList& list = target.Ref.Tags(kind);
    // The sign is tested first, because a negative index cast to size_t would become a huge
    // number.
    if (index < 0 || static_cast<std::size_t>(index) >= list.Count())
        throw std::out_of_range("no operator at that index");
    const std::string& name = list.Name(static_cast<std::size_t>(index));
    const TAttrList* operands = list.Object(static_cast<std::size_t>(index));
    const TOperatorRulesSet* set = OperatorRules(target, kind).FindOperatorRules(name);
    // Repeats the check that the save functions make for the whole list, since this function can
    // also be called by itself. It comes before the first write, so a refused operator adds
    // nothing to the stream.
    CheckOperator(name, set, operands);

    static const std::string empty;
    writer.WriteShortString(name);
    writer.WriteShortString(set ? set->Description : empty);
    writer.WriteShortString(set ? set->Template : empty);
    writer.WriteWord(static_cast<std::uint16_t>(operands ? operands->Count() : 0));
    if (operands) {
        for (const TAttr& a : *operands) {
            writer.WriteShortString(a.Name);
            writer.WriteShortString(TypeName(a.Type));
            const TOperandProp* prop = set ? set->FindOperand(a.Name) : nullptr;
            writer.WriteByte(prop && prop->Optional ? 1 : 0);
            writer.WriteShortString(prop ? prop->Prefix : empty);
            writer.WriteShortString(prop ? prop->Suffix : empty);
            writer.WriteShortString(prop ? prop->Description : empty);
        }
    }
    // Closes the record at the point where ParseOperator calls ReadChecksum.
    writer.WriteChecksum();
}

void LoadOperators(TRefTarget& target, const std::string& content, TTagType kind) {
    std::uint32_t code = OperatorFileCode(kind);
    OperatorRules(target, kind);
    THTMLRefStream reader = THTMLRefStream::CreateReader(content);
    // A file of the other language is refused like a damaged one: PHP content loaded as ttJS stops
    // here.
    if (reader.ReadRawU32() != code)
        throw EAbort();
    std::uint32_t count = reader.ReadRawU32();
    // The checksum starts after the two header numbers. SaveOperators resets it at the same point,
    // and both sides must keep to that.
    reader.ResetChecksum();
    const TOperatorRecords ops = ParseOperators(reader, count, target.Types);

    // The model changes only from here on, when the last record has been read.
    ReplaceOperators(target, kind, ops);
    target.Ref.SetModified(kind, false);
}

void SaveOperators(TRefTarget& target, TStream& stream, TTagType kind) {
    std::uint32_t code = OperatorFileCode(kind);
    // Must stay ahead of the first write, so that a refusal leaves the stream empty-handed and the
    // modified flag set.
    CheckOperators(target, kind);
    THTMLRefStream writer = THTMLRefStream::CreateWriter(stream);
    writer.WriteRawU32(code);
    writer.WriteRawU32(CountOf(target.Ref.Tags(kind)));
    writer.ResetChecksum();
    WriteOperators(target, kind, writer);
    target.Ref.SetModified(kind, false);
}

void LoadASP(TRefTarget& target, const std::string& content) {
    // Called only for its refusal: without it, ReplaceOperators could throw near the end, after
    // the directives had already been replaced.
    OperatorRules(target, ttASPLang);
    THTMLRefStream reader = THTMLRefStream::CreateReader(content);
    std::uint32_t code = reader.ReadRawU32();
    if (code != FileCode::ASP && code != FileCode::ASPDirectives)
        throw EAbort();
    std::uint32_t count = reader.ReadRawU32();
    reader.ResetChecksum();
    const TTypes& types = target.Types;
    std::vector<TDirectiveRecord> directives;
    directives.reserve(reader.Plausible(count, MinDirectiveSize));
    for (std::uint32_t i = 0; i < count; ++i) {
        TDirectiveRecord& d = directives.emplace_back();
        d.Name = reader.ReadShortView();
        d.Type = FindStoredType(types, reader.ReadShortView());
        reader.ReadChecksum();
    }
    // Stays empty when the file has no operator part. ReplaceOperators then still runs and clears
    // the ttASPLang list, so no operators of an earlier load remain.
    TOperatorRecords ops;
    // Files written before the language operators existed end here.
    if (code == FileCode::ASP && !reader.AtEnd())
        ops = ParseOperators(reader, reader.ReadRawU32(), types);

    TKindList& asp = target.Ref.Tags(ttASP);
    // Removes only the old directives entry, so that a reload does not add a second one; other
    // entries of ttASP are kept.
    if (auto* entry = asp.Find(DirectivesEntry))
        asp.Delete(entry);
    auto list = std::make_unique<TAttrList>();
    list->Reserve(directives.size());
    for (const TDirectiveRecord& d : directives)
        list->Add(std::string(d.Name), d.Type);
    asp.Add(DirectivesEntry, std::move(list));
    ReplaceOperators(target, ttASPLang, ops);
    target.Ref.SetModified(ttASP, false);
}

void SaveASP(TRefTarget& target, TStream& stream) {
    // Without the entry there are no directives to write; the file still
    // reads back with an empty "@ASP" entry.
    const TAttrList* directives = target.Ref.Tags(ttASP).FindObject(DirectivesEntry);
    // Both parts are checked before the writer exists, so a bad operator cannot leave a file
    // holding just the directives.
    CheckDirectives(directives);
    CheckOperators(target, ttASPLang);

    THTMLRefStream writer = THTMLRefStream::CreateWriter(stream);
    // The code is ASP even when the content was loaded from an ASPDirectives file, because the
    // operator part below is written in every case, if only as a count of 0.
    writer.WriteRawU32(FileCode::ASP);
    writer.WriteRawU32(directives ? static_cast<std::uint32_t>(directives->Count()) : 0);
    writer.ResetChecksum();
    if (directives) {
        for (const TAttr& d : *directives) {
            writer.WriteShortString(d.Name);
            writer.WriteShortString(TypeName(d.Type));
            writer.WriteChecksum();
        }
    }
    // The checksum is not reset between the two parts. LoadASP does not reset it there either, and
    // a reset on one side alone could make the checksums disagree.
    writer.WriteRawU32(CountOf(target.Ref.Tags(ttASPLang)));
    WriteOperators(target, ttASPLang, writer);
    target.Ref.SetModified(ttASP, false);
}
