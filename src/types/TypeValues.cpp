// Sub-properties, value operations and dependency operations of the types.
#include "base/Texts.h"
#include "platform/Collation.h"
#include "types/PropTypeSupport.h"
#include "types/SystemLists.h"

#include <cstring>

namespace {

bool Contains(const std::string& s, char c) {
    return s.find(c) != std::string::npos;
}

// Without a "=" find gives npos and substr returns the whole entry: "Z=UTC" gives "Z", "Z" gives
// "Z".
std::string BeforeEquals(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

// An entry of a value list matches a text when its value part (the text
// before its first "=", or the whole entry) equals it without regard to case.
int IndexInValueList(const TStringList& list, const std::string& text) {
    // The first match wins when several entries share a value part.
    for (int i = 0; i < list.Count(); ++i)
        if (Collation::SameText(BeforeEquals(list[i]), text))
            return i;
    return -1;
}

// Builds the whole list just to count it, so the cost is that of GetValueList. The list starts
// empty, which matters for types that only alter the entries they are given.
int ValueListSize(const TType& t) {
    TStringList list;
    t.GetValueList(list);
    return list.Count();
}

}  // namespace

// ---------------------------------------------------------------------------
// TType: the answers of a type without rules

void TType::GetErrorFormat(std::string& format) const {
    format = Texts::InvalidValueFormat;
}

bool TType::HasValueList() const {
    return false;
}

// A type without rules knows no values, and a class that only supplies a
// value list (functions) has no value of its own at an index.
void TType::GetValueList(TStringList& list) const {
    list.Clear();
}
void TType::GetValueAt(int, std::string& value) const {
    value.clear();
}
int TType::IndexOfValue(const std::string&) const {
    return -1;
}

TType* TType::FindTypeOfKind(const TTypeClass& cls) const {
    // A const method hands out a modifiable type, hence the cast. Types that refer to others
    // override this to search those as well.
    return Class().InheritsFrom(cls) ? const_cast<TType*>(this) : nullptr;
}

void TType::GetSubproperties(TStringList& list) const {
    list.Clear();
}
bool TType::HasSubproperties() const {
    return false;
}
TType* TType::GetSubpropertyType(const std::string&) const {
    return nullptr;
}

bool TType::UsesType(const TType*) const {
    return false;
}
void TType::ReplaceType(TType*, TType*) {}
void TType::RemoveType(TType*) {}

bool TType::UseQuotes(const std::string&) const {
    return true;
}

void TType::ForEachReferencedType(const std::function<void(TType*)>&) const {}

// ---------------------------------------------------------------------------
// Lists, object references, time zones

bool TListType::HasValueList() const {
    return true;
}

void TListType::GetValueList(TStringList& list) const {
    // The sources have a fixed precedence: a provider hides the system list, and a system list
    // number hides the type's own Values.
    if (ValueProvider) {
        // The provider is called twice: with no buffer to learn the length, then with room for the
        // text and its terminator. A length of 5 gives a buffer of 6; zero or less still gives one
        // byte, so the second call has a valid buffer.
        int length = ValueProvider(nullptr, 0);
        std::string buffer(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, '\0');
        ValueProvider(buffer.data(), static_cast<int>(buffer.size()));
        // Cuts the terminator and unused room off, so that no null characters end up in the list's
        // text.
        buffer.resize(std::strlen(buffer.c_str()));
        list.SetText(buffer);
    } else if (SystemList >= 1) {
        // A number beyond the known system lists offers no values.
        if (Env().Lists && SystemList < Env().Lists->SystemLists.size())
            list.Assign(Env().Lists->SystemLists[SystemList]);
        else
            list.Clear();
    } else if (Values) {
        list.Assign(*Values);
    } else {
        list.Clear();
    }
}

void TListType::GetValueAt(int index, std::string& value) const {
    // -1 is also what IndexOfValue returns for an unknown value, so feeding that result back in
    // here yields "inherit". Any other index outside the list yields an empty text.
    if (index == -1) {
        value = "inherit";
        return;
    }
    TStringList list;
    GetValueList(list);
    value = index >= 0 && index < list.Count() ? BeforeEquals(list[index]) : std::string();
}

// Case is ignored here even when Values is a case-sensitive list, because the search runs over a
// plain copy and compares with SameText.
int TListType::IndexOfValue(const std::string& value) const {
    TStringList list;
    GetValueList(list);
    return IndexInValueList(list, value);
}

bool TListType::UseQuotes(const std::string&) const {
    // Only a closed list can be relied on to hold identifiers, so only there does the quoting
    // setting decide; a list open to other texts is quoted.
    return ListOnly ? Env().QuoteIdentifiers : true;
}

// The caller fills the list with the identifiers of ListName.
void TObjectRefType::GetValueList(TStringList& list) const {
    // The list is input and output: it is not cleared, and its entries are changed in place. With
    // the prefix "#" the entry "top" becomes "#top", and a second call on the same list would add
    // the prefix again.
    if (Prefix.empty())
        return;
    for (int i = 0; i < list.Count(); ++i)
        list.SetString(i, Prefix + list[i]);
}

// The type knows no identifiers of its own, so no index names a value.
void TObjectRefType::GetValueAt(int, std::string& value) const {
    value.clear();
}

int TObjectRefType::IndexOfValue(const std::string& value) const {
    std::string text = value;
    if (!Prefix.empty() && text.compare(0, Prefix.size(), Prefix) == 0)
        text.erase(0, Prefix.size());
    TStringList list;
    GetValueList(list);
    return IndexInValueList(list, text);
}

bool TObjectRefType::UseQuotes(const std::string&) const {
    return Env().QuoteIdentifiers;
}

// ---------------------------------------------------------------------------
// Numbers, identifiers, objects, colours

bool TNumericType::UseQuotes(const std::string&) const {
    return Env().QuoteNumbers;
}
bool TIdentType::UseQuotes(const std::string&) const {
    return Env().QuoteIdentifiers;
}
bool TObjectType::UseQuotes(const std::string&) const {
    return Env().QuoteIdentifiers;
}

void TObjectType::GetErrorFormat(std::string& format) const {
    // For any other CheckState the format keeps what the caller passed in, so the caller should
    // set it beforehand.
    if (CheckState == 0)
        format = Texts::InvalidIdentifierFormat;
    else if (CheckState == 1)
        format = Texts::DuplicateIdentifierFormat;
}

bool TColorType::IsColorValue(const std::string& value) const {
    if (Env().ColorNames && Env().ColorNames->IndexOf(value) >= 0)
        return true;
    // A lone "#" is no colour. The number of digits is not fixed, so "#F" passes as well as
    // "#00FF00".
    if (value.size() < 2 || value[0] != '#')
        return false;
    std::uint32_t number = 0;
    for (std::size_t i = 1; i < value.size(); ++i) {
        char c = value[i];
        std::uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else
            return false;
        number = number * 16 + digit;
        // Checked after each digit, so the number is at most 0xFFFFFF before the next
        // multiplication and cannot overflow 32 bits. "#1000000" fails at its seventh digit, while
        // leading zeros do no harm: "#000000FF" passes.
        if (number > 0xFFFFFF)
            return false;
    }
    return true;
}

bool TColorType::UseQuotes(const std::string& value) const {
    if (!IsColorValue(value))
        return true;
    // At this point the value is a colour, by name or by number. Names are quoted whatever the
    // settings say; only the "#" form follows QuoteNumbers.
    if (Env().ColorNames && Env().ColorNames->IndexOf(value) >= 0)
        return true;
    return Env().QuoteNumbers;
}

// ---------------------------------------------------------------------------
// Arrays

void TArrayType::GetErrorFormat(std::string& format) const {
    format = Texts::InvalidListFormat;
}

bool TArrayType::HasValueList() const {
    // When the guard is not entered, the array answers as if it had no element type, which ends
    // the recursion through ElementType. The other methods here that pass a question on to a
    // referenced type use the guard in the same way.
    TWalkGuard guard(*this);
    return guard.Entered() && ElementType && ElementType->HasValueList();
}

void TArrayType::GetValueList(TStringList& list) const {
    TWalkGuard guard(*this);
    if (guard.Entered() && ElementType)
        ElementType->GetValueList(list);
    else
        list.Clear();
}

void TArrayType::GetValueAt(int index, std::string& value) const {
    TWalkGuard guard(*this);
    if (guard.Entered() && ElementType)
        ElementType->GetValueAt(index, value);
    else
        value.clear();
}

int TArrayType::IndexOfValue(const std::string& value) const {
    TWalkGuard guard(*this);
    return guard.Entered() && ElementType ? ElementType->IndexOfValue(value) : -1;
}

TType* TArrayType::FindTypeOfKind(const TTypeClass& cls) const {
    // The array itself is tried first, so asking an array of arrays for an array gives the outer
    // one.
    if (TType* self = TType::FindTypeOfKind(cls))
        return self;
    TWalkGuard guard(*this);
    return guard.Entered() && ElementType ? ElementType->FindTypeOfKind(cls) : nullptr;
}

void TArrayType::GetSubproperties(TStringList& list) const {
    list.Clear();
    // One fixed name stands for the elements, whatever MinCount and MaxCount allow;
    // GetSubpropertyType accordingly ignores the name it is given.
    list.Add("value1");
}

bool TArrayType::HasSubproperties() const {
    return true;
}

TType* TArrayType::GetSubpropertyType(const std::string&) const {
    return ElementType;
}

// Sees the direct reference only; a type used further down, by the element type, is not reported.
bool TArrayType::UsesType(const TType* t) const {
    return ElementType == t;
}

void TArrayType::ReplaceType(TType* oldType, TType* newType) {
    if (ElementType == oldType)
        ElementType = newType;
}

void TArrayType::RemoveType(TType* t) {
    // Without the test for null, a call with null would match an array that has no element type
    // and delete it.
    if (t && ElementType == t)
        Owner().Delete(this);  // last act: this may be gone afterwards
}

// Several values joined by the separator need quotes to stay one value; a
// single value is written as its element type writes it.
bool TArrayType::UseQuotes(const std::string& value) const {
    if (!Separator.empty() && value.find(Separator[0]) != std::string::npos)
        return true;
    TWalkGuard guard(*this);
    return !guard.Entered() || !ElementType || ElementType->UseQuotes(value);
}

void TArrayType::ForEachReferencedType(const std::function<void(TType*)>& visit) const {
    if (ElementType)
        visit(ElementType);
}

// ---------------------------------------------------------------------------
// Unions, combinations, records, fonts

bool TUnionType::HasValueList() const {
    TWalkGuard guard(*this);
    if (!guard.Entered())
        return false;
    for (int i = 0; i < Members.Count(); ++i)
        if (TType* m = MemberType(i); m && m->HasValueList())
            return true;
    return false;
}

// A record that is a member of a union is therefore passed over by the union's list, index and
// quoting methods, which ask this first.
bool TRecordType::HasValueList() const {
    return false;
}

void TUnionType::GetValueList(TStringList& list) const {
    list.Clear();
    TWalkGuard guard(*this);
    if (!guard.Entered())
        return;
    for (int i = 0; i < Members.Count(); ++i) {
        TType* m = MemberType(i);
        if (!m || !m->HasValueList())
            continue;
        TStringList values;
        m->GetValueList(values);
        // A text that several members offer appears once, with the object of the first member that
        // brought it.
        for (int j = 0; j < values.Count(); ++j)
            if (list.IndexOf(values[j]) < 0)
                list.AddObject(values[j], values.Objects(j));
    }
}

void TUnionType::GetValueAt(int index, std::string& value) const {
    value.clear();
    TWalkGuard guard(*this);
    if (!guard.Entered())
        return;
    for (int i = 0; i < Members.Count(); ++i) {
        TType* m = MemberType(i);
        if (!m || !m->HasValueList())
            continue;
        // The index is tried on each member in turn and lowered by the size of those passed. With
        // members of 3 and 4 values, index 4 finds nothing in the first, becomes 1 and gives the
        // second value of the second member. An empty text means "not here", so the walk goes on.
        m->GetValueAt(index, value);
        if (!value.empty())
            return;
        index -= ValueListSize(*m);
    }
}

int TUnionType::IndexOfValue(const std::string& value) const {
    TWalkGuard guard(*this);
    if (!guard.Entered())
        return -1;
    int offset = 0;
    bool anyList = false;
    for (int i = 0; i < Members.Count(); ++i) {
        TType* m = MemberType(i);
        if (!m || !m->HasValueList())
            continue;
        anyList = true;
        int index = m->IndexOfValue(value);
        // Uses the numbering of GetValueAt, with each member's list counted in full: a value at
        // index 1 of the second member, after a first member with 3 values, gives 4.
        if (index >= 0)
            return index + offset;
        offset += ValueListSize(*m);
    }
    // -1 means that there are lists and none knows the value. A union without any list gives 0
    // instead, so a caller that takes 0 or more as a match must ask HasValueList first.
    return anyList ? -1 : 0;
}

TType* TUnionType::FindTypeOfKind(const TTypeClass& cls) const {
    if (TType* self = TType::FindTypeOfKind(cls))
        return self;
    TWalkGuard guard(*this);
    if (!guard.Entered())
        return nullptr;
    // Depth first in member order: a match deep inside the first member wins over a direct match
    // in the second.
    for (int i = 0; i < Members.Count(); ++i)
        if (TType* m = MemberType(i))
            if (TType* found = m->FindTypeOfKind(cls))
                return found;
    return nullptr;
}

void TUnionType::GetSubproperties(TStringList& list) const {
    list.Assign(Members);
}

bool TUnionType::HasSubproperties() const {
    return Members.Count() > 1 && ShowAsSubproperties;
}
bool TFontType::HasSubproperties() const {
    return true;
}

TType* TUnionType::GetSubpropertyType(const std::string& name) const {
    int i = Members.IndexOf(name);
    // An unknown name falls back to the collection's fallback type, but a known member without a
    // type gives null, so callers need to handle both.
    return i >= 0 ? MemberType(i) : FindType(Owner(), FallbackTypeName);
}

bool TUnionType::UsesType(const TType* t) const {
    for (int i = 0; i < Members.Count(); ++i)
        if (MemberType(i) == t)
            return true;
    return false;
}

void TUnionType::ReplaceType(TType* oldType, TType* newType) {
    // Does not stop at the first match, as several members may have the same type.
    for (int i = 0; i < Members.Count(); ++i)
        if (MemberType(i) == oldType)
            Members.SetObject(i, newType);
    if (DefaultType == oldType)
        DefaultType = newType;
}

void TUnionType::RemoveType(TType* t) {
    // Members without a type hold null, so a null `t` would match and remove them.
    if (!t)
        return;
    bool removed = false;
    // Runs backwards because Delete moves the later members down; going forwards would skip the
    // one after each deleted member.
    for (int i = Members.Count() - 1; i >= 0; --i)
        if (MemberType(i) == t) {
            Members.Delete(i);
            removed = true;
        }
    if (DefaultType == t)
        DefaultType = nullptr;
    // The flag keeps a union that had no members to begin with from being deleted merely because
    // some unrelated type goes away.
    if (removed && Members.Count() == 0)
        Owner().Delete(this);  // last act: this may be gone afterwards
}

// The member that knows the value as one of its own decides; any other value
// is quoted.
bool TUnionType::UseQuotes(const std::string& value) const {
    TWalkGuard guard(*this);
    if (!guard.Entered())
        return true;
    for (int i = 0; i < Members.Count(); ++i) {
        TType* m = MemberType(i);
        // HasValueList must come first: a nested union without lists answers 0 from IndexOfValue,
        // which would look like a match.
        if (m && m->HasValueList() && m->IndexOfValue(value) >= 0)
            return m->UseQuotes(value);
    }
    return true;
}

void TUnionType::ForEachReferencedType(const std::function<void(TType*)>& visit) const {
    for (int i = 0; i < Members.Count(); ++i)
        if (TType* m = MemberType(i))
            visit(m);
}

// ---------------------------------------------------------------------------
// Functions

bool TFunctionType::HasValueList() const {
    TWalkGuard guard(*this);
    // With several parameters, one value would not make a complete call, so only a function of
    // exactly one parameter offers values.
    if (!guard.Entered() || Parameters.Count() != 1)
        return false;
    TType* p = ParameterType(0);
    return p && p->HasValueList();
}

void TFunctionType::GetValueList(TStringList& list) const {
    TWalkGuard guard(*this);
    // The emptiness test protects the access to parameter 0. Nothing here checks that it is the
    // only parameter; that condition is in HasValueList.
    TType* first = Parameters.Empty() ? nullptr : ParameterType(0);
    if (!guard.Entered() || !first) {
        list.Clear();
        return;
    }
    first->GetValueList(list);
    // Wraps both kinds of entry into a call while keeping the description after "=". For function
    // f, "a=B" becomes "f(a)=B" and a plain "a" becomes "f(a)=a"; with FreeParameters and a
    // parameter p, the first becomes "f(p=a)=B".
    std::string head = FunctionName + "(";
    if (FreeParameters)
        head += Parameters[0] + "=";
    for (int i = 0; i < list.Count(); ++i) {
        const std::string entry = list[i];
        auto eq = entry.find('=');
        if (eq != std::string::npos)
            list.SetString(i, head + entry.substr(0, eq) + ")=" + entry.substr(eq + 1));
        else
            list.SetString(i, head + entry + ")=" + entry);
    }
}

void TFunctionType::GetSubproperties(TStringList& list) const {
    list.Assign(Parameters);
}

bool TFunctionType::HasSubproperties() const {
    if (Parameters.Count() > 1)
        return true;
    if (Parameters.Count() == 0)
        return false;
    // A single parameter adds no level of its own worth opening, so its type decides.
    TWalkGuard guard(*this);
    TType* p = ParameterType(0);
    return guard.Entered() && p && p->HasSubproperties();
}

TType* TFunctionType::GetSubpropertyType(const std::string& name) const {
    int i = Parameters.IndexOf(name);
    return i >= 0 ? ParameterType(i) : FindType(Owner(), FallbackTypeName);
}

bool TFunctionType::UsesType(const TType* t) const {
    for (int i = 0; i < Parameters.Count(); ++i)
        if (ParameterType(i) == t)
            return true;
    return false;
}

void TFunctionType::ReplaceType(TType* oldType, TType* newType) {
    for (int i = 0; i < Parameters.Count(); ++i)
        if (ParameterType(i) == oldType)
            Parameters.SetObject(i, newType);
}

void TFunctionType::RemoveType(TType* t) {
    // A parameter whose type was not found stays in the list with null, so a null `t` would
    // wrongly remove it.
    if (!t)
        return;
    bool removed = false;
    for (int i = Parameters.Count() - 1; i >= 0; --i)
        if (ParameterType(i) == t) {
            Parameters.Delete(i);
            removed = true;
        }
    // As with unions, only a function that loses its last parameter here is deleted; one defined
    // without parameters stays.
    if (removed && Parameters.Count() == 0)
        Owner().Delete(this);  // last act: this may be gone afterwards
}

bool TFunctionType::UseQuotes(const std::string&) const {
    return false;
}

void TFunctionType::ForEachReferencedType(const std::function<void(TType*)>& visit) const {
    for (int i = 0; i < Parameters.Count(); ++i)
        if (TType* p = ParameterType(i))
            visit(p);
}

// ---------------------------------------------------------------------------
// Date and time

void TDateTimeType::GetSubproperties(TStringList& list) const {
    // Adds to the list without clearing it, so the caller passes an empty one. A format of just
    // "d" or "t" has no parts; "dt" gives date and time, and "tz" gives time and time-zone. A "z"
    // counts only together with "t".
    if (Format != "d" && Contains(Format, 'd'))
        list.Add("date");
    if (Format != "t" && Contains(Format, 't')) {
        list.Add("time");
        if (Contains(Format, 'z'))
            list.Add("time-zone");
    }
}

bool TDateTimeType::HasSubproperties() const {
    // Decided by the two part formats, not by Format, from which GetSubproperties takes the names.
    return !DateFormat.empty() && !TimeFormat.empty();
}

TType* TDateTimeType::GetSubpropertyType(const std::string& name) const {
    // The time zone type is one shared by the whole collection, while the date and time parts are
    // types of this type's own, found by names derived from it.
    if (name == "time-zone")
        return Owner().TimeZoneType;
    if (name == "date")
        return FindType(Owner(), DatePartName());
    if (name == "time")
        return FindType(Owner(), TimePartName());
    return FindType(Owner(), "Caption");
}
