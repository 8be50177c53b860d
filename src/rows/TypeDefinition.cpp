/*
 * Moves a type definition between the flat page values in TValues and the type objects of a TTypes
 * collection. LoadType fills the values from an existing type by its class. The completeness,
 * enabling and key rules work on the values while they are edited, and BuildType hands them to the
 * builder of the kind. Before any builder runs, the texts go through CheckStorable, whose walk
 * over the fields follows the same choices as BuildType, so a change to what one of them passes on
 * has to be made in the other. The functions keep no state between calls, and the collection is
 * changed only through BuildType, which ApplyEdit calls when there is something to rebuild.
 */
#include "rows/TypeDefinition.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "encoding/StorableText.h"
#include "platform/Collation.h"
#include "platform/Errors.h"
#include "types/PropTypeSupport.h"
#include "types/TypeBuilders.h"

#include <algorithm>
#include <functional>

namespace TypeDefinition {

namespace {

// The cast matters where char is signed: without it, bytes from 128 up would be negative and count
// as blank, and Trim would eat accented letters at the ends of a text.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

std::string Trim(std::string_view s) {
    auto first = std::find_if_not(s.begin(), s.end(), IsBlank);
    // For a text of blanks only, first stands at the end and last at the beginning, so the
    // comparison below fails and the result is empty instead of a reversed range.
    auto last = std::find_if_not(s.rbegin(), s.rend(), IsBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Zero is left out because the key filters use it as the answer for a dropped key. DEL (127) is
// not covered either, so SeparatorKey tests for it on its own.
bool IsControl(char c) {
    return c >= 1 && c <= 31;
}

// What a number field shows of a stored number: the nearest value it can hold.
int Clamp(std::int64_t value, int low, int high) {
    // The comparison is done in 64 bits and only the limited result is narrowed, so a large stored
    // number cannot wrap. A stored maximum length of 100000 becomes 32767.
    return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
}

// The one test of a usable row, shared by the page rules, the storage check and the builders'
// input. A row with only a name, or with a type of blanks, is passed over and is not an error.
bool IsComplete(const TDefinitionPair& pair) {
    return !Trim(pair.first).empty() && !Trim(pair.second).empty();
}

// The members or parameters handed to a builder: one text name=type per
// complete row, both parts trimmed.
std::vector<std::string> RowTexts(const TDefinitionPairs& rows) {
    TDefinitionPairs complete;
    for (const auto& [name, type] : rows)
        if (IsComplete({name, type}))
            complete.emplace_back(Trim(name), Trim(type));
    return JoinMemberTexts(complete);
}

// A missing type gives an empty name. In a loaded grid such a row is incomplete, so a rebuild
// leaves it out unless a type is picked for it.
std::string TypeName(const TType* t) {
    return t ? t->Name() : std::string();
}

using TTextVisit = std::function<void(const char* field, const std::string& text)>;

// The texts that the builder of the kind would put into the type and the
// types file keeps as short strings, each under the field the file's own
// check names.
void ForEachTextToStore(const TValues& v, const TTextVisit& visit) {
    // Name and description are stored for every kind, so they are visited before the switch. Since
    // CheckStorable stops at the first text that does not fit, the order here also decides which
    // field the message names.
    visit(Texts::FieldName, v.Name);
    visit(Texts::FieldDescription, v.Description);
    // Visits the trimmed parts of complete rows, the same texts RowTexts hands to the builders.
    // Incomplete rows are not built, so an overlong text in one does not block the definition.
    auto pairs = [&](const char* nameField, const char* typeField) {
        for (const auto& [name, type] : v.Parameters)
            if (IsComplete({name, type})) {
                visit(nameField, Trim(name));
                visit(typeField, Trim(type));
            }
    };
    switch (v.Kind) {
    // The box counts only for the user's own list. With a system list chosen, left-over lines in
    // it are not built and so are not checked.
    case tkList:
        if (v.ListChoice < 1 || v.ListChoice > SystemListCount)
            for (const std::string& line : BoxLines(v.ValuesText))
                visit(Texts::FieldValue, line);
        break;
    case tkNumeric:
        // The builder cuts the units at "|" as well as at the line breaks.
        for (const std::string& line : BoxLines(v.UnitsText))
            for (std::size_t start = 0;;) {
                // When no bar is left, bar is npos and the count passed to substr is far larger
                // than the text, which substr cuts at its end. The line "mm|cm|" gives "mm", "cm"
                // and an empty last unit; start may equal the length there, which substr allows.
                const std::size_t bar = line.find('|', start);
                visit(Texts::FieldUnit, line.substr(start, bar - start));
                if (bar == std::string::npos)
                    break;
                start = bar + 1;
            }
        break;
    case tkURL:
        // NoChoice falls in here together with UserDefined, just as BuildType takes the user's own
        // filter for any number outside the presets.
        if (v.FilterChoice < 1 || v.FilterChoice > PresetFilterCount) {
            // The joined filter is one stored text, so its length is checked as a whole: rows that
            // would each fit alone can still be too long together.
            visit(Texts::FieldFilter, JoinFilterText(v.Filters));
            visit(Texts::FieldDefaultExtension, v.DefaultExtension);
        }
        break;
    case tkObject:
        visit(Texts::FieldListName, v.ObjectListName);
        break;
    case tkObjectRef:
        visit(Texts::FieldListName, v.RefListName);
        visit(Texts::FieldPrefix, Trim(v.Prefix));
        break;
    case tkFunction:
        visit(Texts::FieldFunctionName, v.FunctionName);
        pairs(Texts::FieldParameterName, Texts::FieldParameterType);
        break;
    case tkArray:
        visit(Texts::FieldElementType, v.ElementType);
        break;
    case tkUnion:
    case tkCombination:
    case tkRecord:
        pairs(Texts::FieldMemberName, Texts::FieldMemberType);
        visit(Texts::FieldDefaultType, Trim(v.DefaultType));
        break;
    case tkDateTime:
        visit(Texts::FieldFormat, v.DateTimeFormat);
        visit(Texts::FieldDateFormat, v.DateFormat);
        visit(Texts::FieldTimeFormat, v.TimeFormat);
        break;
    // A text type has no texts beyond name and description, so tkText ends here.
    default:
        break;
    }
}

// A text the types file cannot hold would make every later save of the
// types fail: it is refused before the type is built.
void CheckStorable(const TValues& v) {
    // The first text that does not fit throws and ends the walk. The message carries the field and
    // the type's name, the latter through Shown because the name itself may be the overlong text.
    ForEachTextToStore(v, [&v](const char* field, const std::string& text) {
        if (!StorableText::Fits(text))
            throw EError(Format(Texts::TypeTextTooLong, {field, StorableText::Shown(v.Name)}));
    });
}

}  // namespace

TPage PageOfKind(int kind) {
    if (kind < 0 || kind >= KindCount)
        return wpNone;
    // Relies on TKind and TPage listing these kinds in the same order: tkText is 0 and gives
    // wpText (2), tkArray is 7 and gives wpArray (9). A kind inserted in one enum only would shift
    // every page after it.
    if (kind <= tkArray)
        return static_cast<TPage>(kind + wpText);
    // Union, combination and record share one page, which ends the one-to-one numbering.
    if (kind <= tkRecord)
        return wpCompound;
    return wpDateTime;
}

// The index is the entry of the format list. An entry outside the list, such as -1 for none, gives
// the same code as entry 0.
std::int32_t TextFormatCode(int format) {
    static constexpr std::int32_t codes[TextFormatCount] = {-1, 6, 0, 1, 2};
    return format >= 0 && format < TextFormatCount ? codes[format] : -1;
}

// Must stay the inverse of the table in TextFormatCode: entry 3 is stored as 1, and 1 is shown as
// entry 3 again. An unknown code such as 5 is shown as entry 1, so rebuilding that type stores 6
// in its place.
int TextFormatOfCode(std::int32_t code) {
    switch (code) {
    case -1:
        return 0;
    case 0:
        return 2;
    case 1:
        return 3;
    case 2:
        return 4;
    default:
        return 1;
    }
}

std::vector<std::string> BoxLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The loop ends once start reaches the end, which is why a final break adds no line:
    // "a\r\nb\n" gives "a" and "b". An empty text gives no lines, while a lone "\n" gives one
    // empty line.
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        // A "\r\n" pair is skipped as one break; taken as two it would put an empty line after
        // each value. The length test comes before the look at the next character, as the text may
        // end in "\r".
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

// Written so that BoxLines gives the same lines back. The lines "a" and "" join to "a\n", which
// would split into "a" alone; the extra break makes it "a\n\n", which splits into both.
std::string BoxText(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            text += '\n';
        text += lines[i];
    }
    // A last line that is empty still counts in the box.
    if (!lines.empty() && lines.back().empty())
        text += '\n';
    return text;
}

int CompletePairCount(const TDefinitionPairs& pairs) {
    return static_cast<int>(std::count_if(pairs.begin(), pairs.end(), IsComplete));
}

bool GeneralComplete(const std::string& name) {
    return !Trim(name).empty();
}

bool KindComplete(int kind) {
    return kind >= 0 && kind < KindCount;
}

bool TextComplete(int textFormat) {
    return textFormat >= 0 && textFormat < TextFormatCount;
}

// A system list needs no values. Otherwise one line is enough, even an empty one, since lines are
// counted and not looked into.
bool ListComplete(int listChoice, std::string_view valuesText) {
    return (listChoice >= 1 && listChoice <= SystemListCount) || !BoxLines(valuesText).empty();
}

// The limits must differ: 5 and 5 is refused, 5 and 6 is accepted.
bool NumericComplete(int minValue, int maxValue) {
    return minValue < maxValue;
}

bool URLComplete(int filterChoice, int completeFilterRows) {
    return (filterChoice >= 1 && filterChoice <= PresetFilterCount) || completeFilterRows > 0;
}

bool ObjectComplete(const std::string& listName) {
    return !Trim(listName).empty();
}

// Untrimmed, a name of blanks counts as a name; trimmed, it does not. At least one complete
// parameter row is needed in both cases.
bool FunctionComplete(const std::string& functionName, bool trimName, int completeRows) {
    const bool named = trimName ? !Trim(functionName).empty() : !functionName.empty();
    return named && completeRows > 0;
}

bool ArrayComplete(const std::string& elementType, int minCount, int maxCount) {
    return !elementType.empty() && minCount < maxCount;
}

bool CompoundComplete(int completeRows) {
    return completeRows > 0;
}

// NoChoice is -1 and UserDefined is 0, so one comparison covers both; the system lists start at 1.
bool ListValuesEnabled(int listChoice) {
    return listChoice <= UserDefined;
}

// A final line break does not count, so "yes\nno\n" still has two values.
bool LogicalEnabled(std::string_view valuesText) {
    return BoxLines(valuesText).size() == 2;
}

bool FilterRowsEnabled(int filterChoice) {
    return filterChoice <= UserDefined;
}

bool PrefixEnabled(bool selfReference) {
    return !selfReference;
}

bool DateFormatEnabled(std::string_view format) {
    return format.find('d') != std::string_view::npos;
}

// Once the format contains 'd', only the date format decides. The start values, "d t" with no date
// format, are therefore incomplete until one is entered, while "t" alone is complete.
bool DateTimeComplete(std::string_view format, std::string_view dateFormat) {
    if (DateFormatEnabled(format))
        return !dateFormat.empty();
    return !Trim(format).empty();
}

// Judges a page from the values alone, so it can be asked without the page's controls. The
// function page passes false for trimming, the rule for entering the page.
bool PageComplete(TPage page, const TValues& v) {
    switch (page) {
    case wpGeneral:
        return GeneralComplete(v.Name);
    case wpKind:
        return KindComplete(v.Kind);
    case wpText:
        return TextComplete(v.TextFormat);
    case wpList:
        return ListComplete(v.ListChoice, v.ValuesText);
    case wpNumeric:
        return NumericComplete(v.MinValue, v.MaxValue);
    case wpURL:
        return URLComplete(v.FilterChoice, CompletePairCount(v.Filters));
    case wpObject:
        return ObjectComplete(v.ObjectListName);
    case wpObjectRef:
        return ObjectComplete(v.RefListName);
    case wpFunction:
        return FunctionComplete(v.FunctionName, false, CompletePairCount(v.Parameters));
    case wpArray:
        return ArrayComplete(v.ElementType, v.MinCount, v.MaxCount);
    case wpCompound:
        return CompoundComplete(CompletePairCount(v.Parameters));
    case wpDateTime:
        return DateTimeComplete(v.DateTimeFormat, v.DateFormat);
    case wpNone:
        break;
    }
    // Reached for wpNone, so the user cannot go on from a page that does not exist.
    return false;
}

const char* CompoundCaption(int kind) {
    switch (kind) {
    case tkCombination:
        return Texts::WizardPageCombination;
    case tkRecord:
        return Texts::WizardPageRecord;
    default:
        return Texts::WizardPageUnion;
    }
}

const char* CompoundMembersLabel(int kind) {
    switch (kind) {
    case tkCombination:
        return Texts::WizardMembersOfCombination;
    case tkRecord:
        return Texts::WizardMembersOfRecord;
    // Any kind other than the two above gets the union texts, so a new compound kind needs its own
    // case here and in CompoundCaption.
    default:
        return Texts::WizardMembersOfUnion;
    }
}

bool CompoundHasSeparator(int kind) {
    return kind == tkCombination || kind == tkRecord;
}

bool CompoundHasDefaultEditor(int kind) {
    return kind == tkUnion;
}

const char* PageCaption(TPage page, int kind) {
    switch (page) {
    case wpGeneral:
        return Texts::WizardPageGeneral;
    case wpKind:
        return Texts::WizardPageKind;
    case wpText:
        return Texts::WizardPageText;
    case wpList:
        return Texts::WizardPageList;
    case wpNumeric:
        return Texts::WizardPageNumeric;
    case wpURL:
        return Texts::WizardPageURL;
    case wpObject:
        return Texts::WizardPageObject;
    case wpObjectRef:
        return Texts::WizardPageObjectRef;
    case wpFunction:
        return Texts::WizardPageFunction;
    case wpArray:
        return Texts::WizardPageArray;
    case wpCompound:
        return CompoundCaption(kind);
    case wpDateTime:
        return Texts::WizardPageDateTime;
    case wpNone:
        break;
    }
    return "";
}

// Filters single characters and knows nothing of their position, so it lets a name start with a
// digit or '-'; NameRefusal catches that when the whole name is there.
char NameKey(char typed) {
    if (IsControl(typed) || typed == '-' || typed == '_' || (typed >= '0' && typed <= '9') ||
        IsAsciiLetter(typed))
        return typed;
    return '\0';
}

char NumberKey(char typed) {
    return IsControl(typed) || (typed >= '0' && typed <= '9') ? typed : '\0';
}

char DateTimeFormatKey(std::string_view format, char typed) {
    // The letters are compared as typed, so with "d t" a second 'd' is dropped but 'D' goes
    // through. Other characters, such as separators, may repeat.
    if ((typed == 'd' || typed == 't' || typed == 'z') &&
        format.find(typed) != std::string_view::npos)
        return '\0';
    return typed;
}

char DateFormatKey(char typed) {
    return typed == 'm' ? 'M' : typed;
}

std::string SeparatorKey(const std::string& separator, char typed) {
    // Backspace and other control keys, as well as DEL, return the old text, so these keys cannot
    // empty the field.
    if (typed == '\0' || IsControl(typed) || typed == '\x7F')
        return separator;
    return std::string(1, typed);
}

// With 2 chosen, checking 4 gives 4, and unchecking 2 gives -1, no choice.
int SingleChoiceClick(int chosen, int clicked, bool checked) {
    if (chosen < 0 || clicked != chosen) {
        // A box other than the chosen one was clicked: checking it makes it
        // the choice, unchecking it leaves the choice as it was.
        return checked ? clicked : chosen;
    }
    return checked ? chosen : -1;
}

bool IsDuplicateTypeName(const TTypes& types, const std::string& name) {
    // Only user types take part: their names begin with an ASCII letter, and
    // a name that matches one without regard to case begins with one too.
    return !name.empty() && IsAsciiLetter(name[0]) && FindType(types, name) != nullptr;
}

// The two refusals cannot both apply, because a duplicate always begins with a letter. An empty
// name gets the second message.
std::string NameRefusal(const TTypes& types, const std::string& name) {
    if (IsDuplicateTypeName(types, name))
        return Format(Texts::DuplicateTypeName, {name});
    if (name.empty() || !IsAsciiLetter(name[0]))
        return Format(Texts::WizardNameNotLetter, {name});
    return {};
}

std::vector<std::string> OfferedTypeNames(const TTypes& types, const TType* edited) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(types.Count()));
    for (int i = 0; i < types.Count(); ++i) {
        const TType* t = types.Items(i);
        const std::string& name = t->Name();
        // With edited null the first test holds for every type and none is left out. The empty
        // test must come before name[0] is judged.
        if (t != edited && !name.empty() && IsAsciiLetter(name[0]))
            names.push_back(name);
    }
    // Names that compare equal keep their collection order.
    std::stable_sort(names.begin(), names.end(), Collation::LessText());
    return names;
}

TType* BuildType(TTypes& types, const TValues& v) {
    // Runs before any builder, so a refused text leaves the collection as it was. Without a valid
    // kind it is skipped, and the error is then the missing kind, not a text's length.
    if (KindComplete(v.Kind))
        CheckStorable(v);
    const std::string& name = v.Name;
    const std::string& descr = v.Description;
    TType* built = nullptr;
    switch (v.Kind) {
    case tkText:
        // An unset limit is passed as NoMaxLength, the value LoadType reads back as unset. The
        // numeric and array limits work the same way.
        built = DefineTextType(types, name, descr, false, TextFormatCode(v.TextFormat),
                               v.SetMaxLength ? v.MaxLength : NoMaxLength);
        break;
    case tkList: {
        TListType* list;
        // System lists bring their own values, so neither the box nor the case setting is passed
        // for them.
        if (v.ListChoice >= 1 && v.ListChoice <= SystemListCount) {
            list = DefineSystemListType(types, name, descr, v.ListChoice, !v.AllowNotInList, false);
        } else {
            TStringList lines;
            for (std::string& line : BoxLines(v.ValuesText))
                lines.Add(std::move(line));
            list = DefineListTypeFromStrings(types, name, descr, lines, !v.AllowNotInList,
                                             v.CaseSensitive, false);
        }
        // Set afterwards on the finished type for both sorts of list, since neither builder call
        // passes it.
        list->Logical = v.Logical;
        built = list;
        break;
    }
    case tkNumeric: {
        std::string units;
        for (const std::string& line : BoxLines(v.UnitsText))
            units += line + '|';
        // Each unit was followed by a bar and the last one is surplus: "mm" and "cm" make
        // "mm|cm|", then "mm|cm". The guard is needed because pop_back on an empty string is
        // undefined, and an empty box leaves one.
        if (!units.empty())
            units.pop_back();
        built = DefineNumericType(types, name, descr, false, units, v.IntegerOnly,
                                  v.SetMinValue ? v.MinValue : NoMinValue,
                                  v.SetMaxValue ? v.MaxValue : NoMaxValue);
        break;
    }
    case tkURL:
        if (v.FilterChoice >= 1 && v.FilterChoice <= PresetFilterCount)
            built = DefinePresetURLType(types, name, descr, true, v.FilterChoice);
        else
            built = DefineURLType(types, name, descr, true, JoinFilterText(v.Filters),
                                  v.DefaultExtension, 1);
        break;
    case tkObject:
        built = DefineObjectType(types, name, descr, v.ObjectListName);
        break;
    case tkObjectRef:
        // A reference to the object itself gets no prefix, whatever text is still in the disabled
        // field.
        built = DefineObjectRefType(types, name, descr, v.RefListName,
                                    v.SelfReference ? std::string() : Trim(v.Prefix),
                                    v.SelfReference, false);
        break;
    case tkFunction:
        built = DefineFunctionType(types, name, descr, v.FreeParameters, v.FunctionName,
                                   RowTexts(v.Parameters));
        break;
    case tkArray:
        // Only the first character of the separator is used, and zero stands for an empty field.
        // The casts below rely on the spin ranges: counts up to 32767 and group sizes up to 100
        // fit the narrower types. A maximum set to 32767 equals NoMaxCount and so means no limit.
        built = DefineArrayType(types, name, descr, v.ElementType,
                                v.ArraySeparator.empty() ? '\0' : v.ArraySeparator[0],
                                static_cast<std::int16_t>(v.SetMinCount ? v.MinCount : NoMinCount),
                                static_cast<std::uint16_t>(v.SetMaxCount ? v.MaxCount : NoMaxCount),
                                v.AllowDuplicates, static_cast<std::uint8_t>(v.GroupSize));
        break;
    case tkUnion:
        // Only a union passes on a default type, and it takes no separator; combination and record
        // are the other way round.
        built = DefineUnionType(types, name, descr, RowTexts(v.Parameters), Trim(v.DefaultType),
                                v.ShowAsSubproperties);
        break;
    case tkCombination:
        built = DefineCombinedType(types, name, descr, RowTexts(v.Parameters), std::string(),
                                   v.ShowAsSubproperties, v.CompoundSeparator);
        break;
    case tkRecord:
        built = DefineRecordType(types, name, descr, RowTexts(v.Parameters), std::string(),
                                 v.ShowAsSubproperties, v.CompoundSeparator);
        break;
    case tkDateTime:
        built =
            DefineDateTimeType(types, name, descr, v.DateTimeFormat, v.DateFormat, v.TimeFormat);
        break;
    default:
        throw EError(Texts::WizardNoKind);
    }
    // Reached only when a builder has returned, so an exception leaves the flag untouched.
    types.Modified = true;
    return built;
}

// A rebuild stores what the fields could show, so a number LoadType had to limit would be stored
// limited. Skipping it when nothing changed lets an untouched type keep its own numbers.
TType* ApplyEdit(TTypes& types, const TValues& values, bool typeChanged) {
    return typeChanged ? BuildType(types, values) : nullptr;
}

TValues LoadType(const TType& type) {
    TValues v;
    v.Name = type.Name();
    v.Description = type.Description;
    // The first matching branch wins, so the order of the tests is part of the result. Each
    // static_cast is valid only because the InheritsFrom test before it succeeded.
    const TTypeClass& cls = type.Class();
    // A class is recognised before its base class.
    if (cls.InheritsFrom(TURLType::StaticClass())) {
        const auto& t = static_cast<const TURLType&>(type);
        v.Kind = tkURL;
        v.FilterChoice = t.FilterPreset;
        // Filled for a preset as well, but BuildType ignores these rows as long as a preset is
        // chosen.
        v.Filters = SplitFilterText(t.CurrentFilter());
        v.DefaultExtension = t.DefaultExtension;
    } else if (cls.InheritsFrom(TTextType::StaticClass())) {
        const auto& t = static_cast<const TTextType&>(type);
        v.Kind = tkText;
        v.TextFormat = TextFormatOfCode(t.Format);
        // Without a limit the box stays unset and the number keeps its start value of 255, so the
        // field does not show the "no limit" number.
        if (t.MaxLength < NoMaxLength) {
            v.SetMaxLength = true;
            v.MaxLength = Clamp(t.MaxLength, MaxLengthLow, MaxLengthHigh);
        }
    } else if (cls.InheritsFrom(TDateTimeType::StaticClass())) {
        const auto& t = static_cast<const TDateTimeType&>(type);
        v.Kind = tkDateTime;
        v.DateTimeFormat = t.Format;
        v.DateFormat = t.DateFormat;
        v.TimeFormat = t.TimeFormat;
    } else if (cls.InheritsFrom(TObjectRefType::StaticClass())) {
        const auto& t = static_cast<const TObjectRefType&>(type);
        v.Kind = tkObjectRef;
        v.RefListName = t.ListName;
        v.Prefix = t.Prefix;
        v.SelfReference = t.SelfReference;
    } else if (cls.InheritsFrom(TListType::StaticClass())) {
        const auto& t = static_cast<const TListType&>(type);
        v.Kind = tkList;
        v.ListChoice = t.SystemList;
        if (t.Values)
            v.ValuesText = BoxText(t.Values->ToVector());
        v.CaseSensitive = t.CaseSensitive();
        v.AllowNotInList = !t.ListOnly;
        v.Logical = t.Logical;
    } else if (cls.InheritsFrom(TNumericType::StaticClass())) {
        const auto& t = static_cast<const TNumericType&>(type);
        v.Kind = tkNumeric;
        // The two limits are read separately, so a type may have just one of them. A stored
        // minimum of -100000 is shown as -32768.
        if (t.MinValue != NoMinValue) {
            v.SetMinValue = true;
            v.MinValue = Clamp(t.MinValue, ValueLow, ValueHigh);
        }
        if (t.MaxValue < NoMaxValue) {
            v.SetMaxValue = true;
            v.MaxValue = Clamp(t.MaxValue, ValueLow, ValueHigh);
        }
        v.IntegerOnly = t.IntegerOnly;
        v.UnitsText = BoxText(t.Units.ToVector());
    } else if (cls.InheritsFrom(TFunctionType::StaticClass())) {
        const auto& t = static_cast<const TFunctionType&>(type);
        v.Kind = tkFunction;
        v.FunctionName = t.FunctionName;
        v.FreeParameters = t.FreeParameters;
        for (int i = 0; i < t.Parameters.Count(); ++i)
            v.Parameters.emplace_back(t.Parameters[i], TypeName(t.ParameterType(i)));
    } else if (cls.InheritsFrom(TObjectType::StaticClass())) {
        v.Kind = tkObject;
        v.ObjectListName = static_cast<const TObjectType&>(type).ListName;
    } else if (cls.InheritsFrom(TArrayType::StaticClass())) {
        const auto& t = static_cast<const TArrayType&>(type);
        v.Kind = tkArray;
        v.ElementType = TypeName(t.ElementType);
        v.AllowDuplicates = t.AllowDuplicates;
        v.ArraySeparator = t.Separator;
        // Zero is the stored form of no minimum, so a minimum set to 0 loads as unset.
        if (t.MinCount != 0) {
            v.SetMinCount = true;
            v.MinCount = Clamp(t.MinCount, CountLow, CountHigh);
        }
        if (t.MaxCount < NoMaxCount) {
            v.SetMaxCount = true;
            v.MaxCount = Clamp(t.MaxCount, CountLow, CountHigh);
        }
        v.GroupSize = Clamp(t.GroupSize, GroupSizeLow, GroupSizeHigh);
    } else if (cls.InheritsFrom(TUnionType::StaticClass())) {
        // Combinations and records pass the union test too, so one branch reads all three and then
        // tells them apart by class.
        const auto& t = static_cast<const TUnionType&>(type);
        if (cls.InheritsFrom(TCombinedType::StaticClass()))
            v.Kind = tkCombination;
        else if (cls.InheritsFrom(TRecordType::StaticClass()))
            v.Kind = tkRecord;
        else
            v.Kind = tkUnion;
        for (int i = 0; i < t.Members.Count(); ++i) {
            // The default editor is matched by type name. If no member has the default's type,
            // DefaultType stays empty and a rebuild passes none.
            std::string typeName = TypeName(t.MemberType(i));
            // Only a member can carry the mark of the default editor.
            if (v.Kind == tkUnion && t.DefaultType && v.DefaultType.empty() &&
                typeName == t.DefaultType->Name())
                v.DefaultType = typeName;
            // The name is moved from here, so this has to follow the comparison and the copy into
            // DefaultType.
            v.Parameters.emplace_back(t.Members[i], std::move(typeName));
        }
        v.ShowAsSubproperties = t.ShowAsSubproperties;
        v.CompoundSeparator = t.Separator;
    }
    // For an unrecognised class Kind is still tkNone, and BuildType would refuse these values.
    return v;
}

// Asks each type in the collection in turn through UsesType. Names are not filtered as in
// OfferedTypeNames, so a user of the type that is not offered there is still reported. The result
// is empty when nothing uses the type.
std::vector<std::string> DependentTypes(const TTypes& types, const TType& type) {
    std::vector<std::string> names;
    for (int i = 0; i < types.Count(); ++i) {
        const TType* t = types.Items(i);
        if (t->UsesType(&type))
            names.push_back(t->Name());
    }
    return names;
}

}  // namespace TypeDefinition
