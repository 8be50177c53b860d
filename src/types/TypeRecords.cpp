// The record body each type class reads from and writes to the types file.
#include "base/Texts.h"
#include "encoding/RefStream.h"
#include "platform/Errors.h"
#include "types/PropTypeSupport.h"
#include "types/SystemLists.h"
#include "types/TypesFile.h"

namespace {

// Any non-zero byte reads as true, while WriteFlag writes only 0 or 1: a flag found as 7 loads as
// true and is stored again as 1.
bool ReadFlag(THTMLRefStream& r) {
    return r.ReadByte() != 0;
}
void WriteFlag(THTMLRefStream& w, bool v) {
    w.WriteByte(v ? 1 : 0);
}

// A count that a damaged file could give as negative.
int ReadCount(THTMLRefStream& r) {
    std::int32_t n = r.ReadInt();
    // Without this test the loops of the callers would simply not run and the next field would be
    // read from the wrong place. Zero is a valid count and gives an empty list. The exception
    // leaves a Load halfway, so fields read before the count have already been set.
    if (n < 0)
        throw EAbort();
    return n;
}

// Separators are one character; a zero byte stands for none.
std::string ReadSeparator(THTMLRefStream& r) {
    char c = static_cast<char>(r.ReadByte());
    return c ? std::string(1, c) : std::string();
}

void WriteSeparator(THTMLRefStream& w, const std::string& separator) {
    // One byte goes to the file whatever the length of the text, so "; " comes back as ";". The
    // record keeps its size also without a separator.
    w.WriteByte(separator.empty() ? 0 : static_cast<std::uint8_t>(separator[0]));
}

// Records refer to other types by name, and a missing type is written as an empty name. The Load
// operations hand the name to FindStoredType to get back to a type.
std::string NameOf(const TType* t) {
    return t ? t->Name() : std::string();
}

}  // namespace

// Reads the start that all the records share. The stream has no field marks, so each Load must
// read exactly what its Store writes, in the same order; a field added to one must be added to the
// other at the same place.
void TType::LoadBase(THTMLRefStream& reader) {
    std::string name;
    reader.ReadShortString(name);
    // The type already belongs to the collection when its record is read, so its name is changed
    // through the owner. This comes before anything that derives another name from it, such as the
    // part names of a date-and-time type.
    Owner().Rename(this, std::move(name));
    reader.ReadShortString(Description);
    HasEditor = ReadFlag(reader);
}

void TType::StoreBase(THTMLRefStream& writer) const {
    writer.WriteShortString(Name());
    writer.WriteShortString(Description);
    WriteFlag(writer, HasEditor);
}

void TType::Load(THTMLRefStream& reader) {
    LoadBase(reader);
}
void TType::Store(THTMLRefStream& writer) const {
    StoreBase(writer);
}

void TTextType::Load(THTMLRefStream& reader) {
    LoadBase(reader);
    Format = reader.ReadInt();
    MaxLength = reader.ReadInt();
}

void TTextType::Store(THTMLRefStream& writer) const {
    StoreBase(writer);
    writer.WriteInt(Format);
    writer.WriteInt(MaxLength);
}

void TStyleType::Load(THTMLRefStream& reader) {
    LoadBase(reader);
}
void TStyleType::Store(THTMLRefStream& writer) const {
    StoreBase(writer);
}

// The record extends that of a text type: the common start, Format and MaxLength come before the
// preset byte.
void TURLType::Load(THTMLRefStream& reader) {
    TTextType::Load(reader);
    FilterPreset = reader.ReadByte();
    // Only preset 0 is followed by a filter, an index and an extension. For any other number the
    // record ends with this byte, and reading on would eat into whatever follows it.
    if (FilterPreset == 0) {
        reader.ReadShortString(Filter);
        FilterIndex = reader.ReadInt();
        reader.ReadShortString(DefaultExtension);
    } else {
        // Reading a types file must not build the presets (see CurrentFilter).
        const TSystemLists* lists = Env().Lists;
        // The order of the tests matters: the lists must exist and the number must be in range
        // before the entry is asked for. If one test fails, Filter stays empty but FilterPreset
        // keeps its number, so storing the type again writes the same preset.
        Filter = lists && FilterPreset < lists->URLFilters.size() &&
                         lists->URLFilters.AtHand(FilterPreset)
                     ? lists->URLFilters[FilterPreset]
                     : std::string();
        // These two are not in the file for a preset. They are set here so that values the object
        // held before do not survive the load.
        FilterIndex = 1;
        DefaultExtension.clear();
    }
}

void TURLType::Store(THTMLRefStream& writer) const {
    TTextType::Store(writer);
    writer.WriteByte(FilterPreset);
    // Must test the same condition as Load, or the reader would expect fields that were not
    // written.
    if (FilterPreset == 0) {
        writer.WriteShortString(Filter);
        writer.WriteInt(FilterIndex);
        writer.WriteShortString(DefaultExtension);
    }
}

void TListType::Load(THTMLRefStream& reader) {
    LoadBase(reader);
    ListOnly = ReadFlag(reader);
    SystemList = reader.ReadByte();
    // The flag has no field of its own: it selects the class of the list, so it has to be read
    // before the list is created and its entries are added. Store gets it back through
    // CaseSensitive().
    bool caseSensitive = ReadFlag(reader);
    Logical = ReadFlag(reader);
    std::unique_ptr<TStringList2> values;
    if (caseSensitive)
        values = std::make_unique<TCaseSensitiveStringList>();
    else
        values = std::make_unique<TStringList2>();
    // For a system list the file holds only the number, not the entries. Values then becomes an
    // empty list of the chosen class, not null.
    if (SystemList == 0) {
        int n = ReadCount(reader);
        // A value takes its length byte at least.
        values->Reserve(reader.Plausible(static_cast<std::uint32_t>(n), 1));
        for (int i = 0; i < n; ++i)
            values->Add(reader.ReadString());
    }
    // The new list replaces the old one only after every entry has been read; an exception on the
    // way leaves the old Values in place.
    Values = std::move(values);
}

void TListType::Store(THTMLRefStream& writer) const {
    StoreBase(writer);
    WriteFlag(writer, ListOnly);
    writer.WriteByte(SystemList);
    WriteFlag(writer, CaseSensitive());
    WriteFlag(writer, Logical);
    if (SystemList == 0) {
        // A null list is written as a count of 0 and therefore comes back as an empty list.
        int n = Values ? Values->Count() : 0;
        writer.WriteInt(n);
        for (int i = 0; i < n; ++i)
            writer.WriteShortString((*Values)[i]);
    }
}

void TObjectRefType::Load(THTMLRefStream& reader) {
    LoadBase(reader);
    reader.ReadShortString(ListName);
    reader.ReadShortString(Prefix);
    SelfReference = ReadFlag(reader);
}

void TObjectRefType::Store(THTMLRefStream& writer) const {
    StoreBase(writer);
    writer.WriteShortString(ListName);
    writer.WriteShortString(Prefix);
    WriteFlag(writer, SelfReference);
}

void TNumericType::Load(THTMLRefStream& reader) {
    LoadBase(reader);
    MinValue = reader.ReadInt();
    MaxValue = reader.ReadInt();
    IntegerOnly = ReadFlag(reader);
    // Add appends, so units from before the load would otherwise stay in front of those read.
    Units.Clear();
    int n = ReadCount(reader);
    for (int i = 0; i < n; ++i)
        Units.Add(reader.ReadString());
}

void TNumericType::Store(THTMLRefStream& writer) const {
    StoreBase(writer);
    writer.WriteInt(MinValue);
    writer.WriteInt(MaxValue);
    WriteFlag(writer, IntegerOnly);
    writer.WriteInt(Units.Count());
    for (int i = 0; i < Units.Count(); ++i)
        writer.WriteShortString(Units[i]);
}

void TArrayType::Load(THTMLRefStream& reader) {
    LoadBase(reader);
    // Overrides the flag that LoadBase has just read: an array has no editor after loading,
    // whatever the file says.
    HasEditor = false;
    // The signed value travels as an unsigned word: -1 is written as 65535 and the cast turns it
    // back into -1. MaxCount is unsigned and uses the whole range up to 65535 as it is.
    MinCount = static_cast<std::int16_t>(reader.ReadWord());
    MaxCount = reader.ReadWord();
    Separator = ReadSeparator(reader);
    AllowDuplicates = ReadFlag(reader);
    GroupSize = reader.ReadByte();
    ElementType = FindStoredType(Owner(), reader.ReadShortView());
}

void TArrayType::Store(THTMLRefStream& writer) const {
    StoreBase(writer);
    writer.WriteWord(static_cast<std::uint16_t>(MinCount));
    writer.WriteWord(MaxCount);
    WriteSeparator(writer, Separator);
    WriteFlag(writer, AllowDuplicates);
    writer.WriteByte(GroupSize);
    writer.WriteShortString(NameOf(ElementType));
}

void TFunctionType::Load(THTMLRefStream& reader) {
    LoadBase(reader);
    reader.ReadShortString(FunctionName);
    FreeParameters = ReadFlag(reader);
    Parameters.Clear();
    int n = ReadCount(reader);
    for (int i = 0; i < n; ++i) {
        // The name is read in a statement of its own because C++ does not fix the order in which
        // the arguments of a call are evaluated. With both reads inside AddObject, the type name
        // could be taken from the stream first.
        std::string name = reader.ReadString();
        Parameters.AddObject(std::move(name), FindStoredType(Owner(), reader.ReadShortView()));
    }
}

void TFunctionType::Store(THTMLRefStream& writer) const {
    StoreBase(writer);
    writer.WriteShortString(FunctionName);
    WriteFlag(writer, FreeParameters);
    writer.WriteInt(Parameters.Count());
    for (int i = 0; i < Parameters.Count(); ++i) {
        writer.WriteShortString(Parameters[i]);
        writer.WriteShortString(NameOf(ParameterType(i)));
    }
}

void TUnionType::Load(THTMLRefStream& reader) {
    LoadBase(reader);
    Members.Clear();
    int n = ReadCount(reader);
    for (int i = 0; i < n; ++i) {
        // Read before the call for the same reason as a function's parameter name: the member's
        // name comes first in the stream, its type name second.
        std::string name = reader.ReadString();
        Members.AddObject(std::move(name), FindStoredType(Owner(), reader.ReadShortView()));
    }
    ShowAsSubproperties = ReadFlag(reader);
    Separator = ReadSeparator(reader);
    DefaultType = FindStoredType(Owner(), reader.ReadShortView());
}

void TUnionType::Store(THTMLRefStream& writer) const {
    StoreBase(writer);
    writer.WriteInt(Members.Count());
    for (int i = 0; i < Members.Count(); ++i) {
        writer.WriteShortString(Members[i]);
        writer.WriteShortString(NameOf(MemberType(i)));
    }
    WriteFlag(writer, ShowAsSubproperties);
    WriteSeparator(writer, Separator);
    writer.WriteShortString(NameOf(DefaultType));
}

// Members of a font are not part of its record, only the common start is. ForEachStoredText
// therefore keeps fonts out of its union branch.
void TFontType::Load(THTMLRefStream& reader) {
    LoadBase(reader);
}
void TFontType::Store(THTMLRefStream& writer) const {
    StoreBase(writer);
}

void TObjectType::Load(THTMLRefStream& reader) {
    LoadBase(reader);
    reader.ReadShortString(ListName);
}

void TObjectType::Store(THTMLRefStream& writer) const {
    StoreBase(writer);
    writer.WriteShortString(ListName);
}

namespace {

// The hidden type that holds the date or the time part of a date-and-time
// type, built the way the date-and-time builder builds it.
void RebuildPart(TTypes& types, const std::string& name, const char* format,
                 const std::string& dateFormat, const std::string& timeFormat) {
    // The cast relies on Redefine returning a type of the class passed to it. Every field is then
    // set, so the part takes nothing over from an earlier type of that name.
    auto* part = static_cast<TDateTimeType*>(types.Redefine(name, TDateTimeType::StaticClass()));
    part->Description.clear();
    part->HasEditor = false;
    part->Format = format;
    part->DateFormat = dateFormat;
    part->TimeFormat = timeFormat;
}

}  // namespace

void TDateTimeType::Load(THTMLRefStream& reader) {
    LoadBase(reader);
    reader.ReadShortString(Format);
    reader.ReadShortString(DateFormat);
    reader.ReadShortString(TimeFormat);
    // The parts are derived from the formats just read. With Format "dt" both are built, with "tz"
    // only the time part, and with "d" or "t" alone none, as the type is then itself such a part.
    // The parts get "d" and "t" as their own Format, so they never need parts in turn.
    if (Format != "d" && Format.find('d') != std::string::npos)
        RebuildPart(Owner(), DatePartName(), "d", DateFormat, std::string());
    if (Format != "t" && Format.find('t') != std::string::npos)
        RebuildPart(Owner(), TimePartName(), "t", std::string(), TimeFormat);
}

void TDateTimeType::Store(THTMLRefStream& writer) const {
    StoreBase(writer);
    writer.WriteShortString(Format);
    writer.WriteShortString(DateFormat);
    writer.WriteShortString(TimeFormat);
}

// The short strings of each record, as the Store operations above write them.
void ForEachStoredText(
    const TType& t, const std::function<void(const char* field, const std::string& text)>& visit) {
    // The visits follow the Store operations field by field. A short string added to a record
    // needs a visit here under the same condition; numbers, flags and separators are not visited,
    // as they are not written as short strings.
    visit(Texts::FieldName, t.Name());
    visit(Texts::FieldDescription, t.Description);
    const TTypeClass& cls = t.Class();
    // Classes derived from the URL type are meant too, so this asks for inheritance. The branches
    // that compare addresses accept exactly one class and pass over classes derived from it.
    if (cls.InheritsFrom(TURLType::StaticClass())) {
        const auto& url = static_cast<const TURLType&>(t);
        if (url.FilterPreset == 0) {
            visit(Texts::FieldFilter, url.Filter);
            visit(Texts::FieldDefaultExtension, url.DefaultExtension);
        }
    } else if (&cls == &TListType::StaticClass()) {
        const auto& list = static_cast<const TListType&>(t);
        // Entries count only when Store writes them, so a system list yields none, and neither
        // does a missing list.
        if (list.SystemList == 0 && list.Values)
            for (int i = 0; i < list.Values->Count(); ++i)
                visit(Texts::FieldValue, (*list.Values)[i]);
    } else if (&cls == &TObjectRefType::StaticClass()) {
        const auto& ref = static_cast<const TObjectRefType&>(t);
        visit(Texts::FieldListName, ref.ListName);
        visit(Texts::FieldPrefix, ref.Prefix);
    } else if (&cls == &TNumericType::StaticClass()) {
        const auto& numeric = static_cast<const TNumericType&>(t);
        for (int i = 0; i < numeric.Units.Count(); ++i)
            visit(Texts::FieldUnit, numeric.Units[i]);
    } else if (&cls == &TArrayType::StaticClass()) {
        // Names of referenced types are visited as well, since they are stored as short strings
        // like the type's own name. A missing type gives an empty text.
        visit(Texts::FieldElementType, NameOf(static_cast<const TArrayType&>(t).ElementType));
    } else if (&cls == &TFunctionType::StaticClass()) {
        const auto& function = static_cast<const TFunctionType&>(t);
        visit(Texts::FieldFunctionName, function.FunctionName);
        for (int i = 0; i < function.Parameters.Count(); ++i) {
            visit(Texts::FieldParameterName, function.Parameters[i]);
            visit(Texts::FieldParameterType, NameOf(function.ParameterType(i)));
        }
    } else if (cls.InheritsFrom(TUnionType::StaticClass()) &&
               !cls.InheritsFrom(TFontType::StaticClass())) {
        const auto& u = static_cast<const TUnionType&>(t);
        for (int i = 0; i < u.Members.Count(); ++i) {
            visit(Texts::FieldMemberName, u.Members[i]);
            visit(Texts::FieldMemberType, NameOf(u.MemberType(i)));
        }
        visit(Texts::FieldDefaultType, NameOf(u.DefaultType));
    } else if (&cls == &TDateTimeType::StaticClass()) {
        const auto& dateTime = static_cast<const TDateTimeType&>(t);
        visit(Texts::FieldFormat, dateTime.Format);
        visit(Texts::FieldDateFormat, dateTime.DateFormat);
        visit(Texts::FieldTimeFormat, dateTime.TimeFormat);
    } else if (&cls == &TObjectType::StaticClass()) {
        visit(Texts::FieldListName, static_cast<const TObjectType&>(t).ListName);
    }
}
