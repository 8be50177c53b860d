#pragma once
// What the new-type wizard and the type editor hold on their pages, without
// the widgets: the values of every page, the rules that enable their forward
// button, the filters of their typed keys, the hand-over of the values to the
// Define builders, and the reverse for the editor (a type's values by class,
// its dependent types). The windows only move values between their controls
// and these.
#include "rows/DefinitionGrids.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TType;
class TTypes;

namespace TypeDefinition {

// The kinds the user can define, in the order of the kind list.
enum TKind : int {
    tkNone = -1,
    tkText,
    tkList,
    tkNumeric,
    tkURL,
    tkObject,
    tkObjectRef,
    tkFunction,
    tkArray,
    tkUnion,
    tkCombination,
    tkRecord,
    tkDateTime,
};
inline constexpr int KindCount = 12;

// The pages, in their order; the kind pages follow the first two.
enum TPage : int {
    wpNone = -1,
    wpGeneral,
    wpKind,
    wpText,
    wpList,
    wpNumeric,
    wpURL,
    wpObject,
    wpObjectRef,
    wpFunction,
    wpArray,
    wpCompound,
    wpDateTime,
};
inline constexpr int PageCount = 12;

// The page that holds the settings of a kind; wpNone for no kind.
TPage PageOfKind(int kind);

// The text formats, in the order of the format list, and the format code
// each stands for in a text type.
inline constexpr int TextFormatCount = 5;
std::int32_t TextFormatCode(int format);
// The entry a stored format code is shown as; codes the list does not know
// are non-formatted text.
int TextFormatOfCode(std::int32_t code);

// The choice groups: no choice yet, the user's own list or filter, or the
// number of a system list (1 to 10) or of a preset filter (1 to 5).
inline constexpr int NoChoice = -1;
inline constexpr int UserDefined = 0;
inline constexpr int SystemListCount = 10;
inline constexpr int PresetFilterCount = 5;

// The limits of the number fields (their spin ranges), and the values the
// types hold for "no limit".
inline constexpr int MaxLengthLow = 1, MaxLengthHigh = 32767;
inline constexpr int ValueLow = -32768, ValueHigh = 32767;
inline constexpr int CountLow = 0, CountHigh = 32767;
inline constexpr int GroupSizeLow = 1, GroupSizeHigh = 100;
inline constexpr std::int32_t NoMaxLength = 2147483647;
inline constexpr std::int32_t NoMinValue = -2147483647 - 1;
inline constexpr std::int32_t NoMaxValue = 2147483647;
inline constexpr std::int16_t NoMinCount = 0;
inline constexpr std::uint16_t NoMaxCount = 32767;

// Everything the pages hold, with the values they start with. Texts are
// code-page text as typed; the number fields hold their spin positions.
struct TValues {
    // General
    std::string Name;
    std::string Description;
    // Type definition
    int Kind = tkNone;
    // Text
    int TextFormat = -1;  // entry of the format list, -1 none
    bool SetMaxLength = false;
    int MaxLength = 255;
    // List
    int ListChoice = NoChoice;
    std::string ValuesText;  // the values box, one value per line
    bool Logical = false;
    bool CaseSensitive = false;
    bool AllowNotInList = false;
    // Numeric
    bool SetMinValue = false;
    int MinValue = 0;
    bool SetMaxValue = false;
    int MaxValue = 100;
    bool IntegerOnly = true;
    std::string UnitsText;  // the units box, one unit per line
    // URL
    int FilterChoice = NoChoice;
    TDefinitionPairs Filters;  // description and filter, in the order entered
    std::string DefaultExtension;
    // Object
    std::string ObjectListName;
    // Object reference
    std::string RefListName;
    std::string Prefix;
    bool SelfReference = false;
    // Function
    std::string FunctionName;
    bool FreeParameters = false;
    // The shared parameter and member grid, name and type name in row order,
    // and the type of the union member marked as default editor.
    TDefinitionPairs Parameters;
    std::string DefaultType;
    // Array
    std::string ElementType;  // the picked name, empty when none is picked
    bool AllowDuplicates = false;
    std::string ArraySeparator = " ";
    bool SetMinCount = false;
    int MinCount = 0;
    bool SetMaxCount = false;
    int MaxCount = 100;
    int GroupSize = 1;
    // Compound
    bool ShowAsSubproperties = true;
    std::string CompoundSeparator = " ";
    // Date and time
    std::string DateTimeFormat = "d t";
    std::string DateFormat;
    std::string TimeFormat = "HH:mm:ss";

    bool operator==(const TValues&) const = default;
};

// The lines of a multi-line box as its text splits them: at each line break
// ("\r\n", "\r" or "\n"), a final line break adding no line.
std::vector<std::string> BoxLines(std::string_view text);
// The lines joined for a multi-line box.
std::string BoxText(const std::vector<std::string>& lines);

// Pairs whose two texts, trimmed, are not empty: the complete rows.
int CompletePairCount(const TDefinitionPairs& pairs);

// The enabling rules of the forward button, one per page.
bool GeneralComplete(const std::string& name);
bool KindComplete(int kind);
bool TextComplete(int textFormat);
bool ListComplete(int listChoice, std::string_view valuesText);
bool NumericComplete(int minValue, int maxValue);
bool URLComplete(int filterChoice, int completeFilterRows);
bool ObjectComplete(const std::string& listName);
// The function page trims the name when the name changes, and takes it as
// it is when the grid changes or the page is entered.
bool FunctionComplete(const std::string& functionName, bool trimName, int completeRows);
bool ArrayComplete(const std::string& elementType, int minCount, int maxCount);
bool CompoundComplete(int completeRows);
// Whether the page of `page` lets the user go on, from the values.
bool PageComplete(TPage page, const TValues& values);

// The enabling of the controls that follow a choice.
// The values label and box: for the user's own list, or while nothing is chosen.
bool ListValuesEnabled(int listChoice);
// "Logical values": exactly two values.
bool LogicalEnabled(std::string_view valuesText);
// The filter grid and the default extension.
bool FilterRowsEnabled(int filterChoice);
// The prefix: not for a reference to the object itself.
bool PrefixEnabled(bool selfReference);
// The date format: when the format holds a date.
bool DateFormatEnabled(std::string_view format);
bool DateTimeComplete(std::string_view format, std::string_view dateFormat);

// The compound page by kind: its caption, the label of its grid, and whether
// it shows the separator and the default-editor marks.
const char* CompoundCaption(int kind);
const char* CompoundMembersLabel(int kind);
bool CompoundHasSeparator(int kind);
bool CompoundHasDefaultEditor(int kind);
// The caption of a page ("General" ...); the compound page's by the kind.
const char* PageCaption(TPage page, int kind);

// The key filters of the fields. Each answers the character the field
// receives for a typed character, or '\0' when the key is dropped.
// Type names: control characters, '-', digits, ASCII letters and '_'.
char NameKey(char typed);
// Number fields: digits and control characters.
char NumberKey(char typed);
// The date and time format: 'd', 't' and 'z' at most once each.
char DateTimeFormatKey(std::string_view format, char typed);
// The date format: 'm' is entered as 'M'.
char DateFormatKey(char typed);
// The one-character separator fields always hold one character: a typed
// character replaces it, and keys that would delete it do nothing. The
// field's text after the key.
std::string SeparatorKey(const std::string& separator, char typed);

// The check lists that allow one choice: the choice after the user clicked
// the box of `clicked`, which is now `checked`; the previous choice was
// `chosen`. The caller unchecks every box but that of the answer.
int SingleChoiceClick(int chosen, int clicked, bool checked);

// Whether the wizard refuses the name on its first page: it is the name of a
// user type, compared without regard to case.
bool IsDuplicateTypeName(const TTypes& types, const std::string& name);
// Why the wizard's first page keeps the name back, or empty when it may go
// on: a user type's name in any letter case, or a name that does not begin
// with an ASCII letter (the lists that offer types, the types list among
// them, show no other, so such a type could never be used, renamed or
// deleted).
std::string NameRefusal(const TTypes& types, const std::string& name);

// The names the array page and the Type column offer: the user types, sorted
// without regard to case, without the type being edited (may be null), so
// that a type is never made of itself.
std::vector<std::string> OfferedTypeNames(const TTypes& types, const TType* edited = nullptr);

// Builds the type of `values` in the collection (replacing a type of the same
// name everywhere) with the builder of its kind, then sets Modified. Throws
// EError, changing nothing, when the definition would make the type refer to
// itself, when a text of it is longer than the types file holds; and for no
// kind chosen.
TType* BuildType(TTypes& types, const TValues& values);

// The editor's Ok: the type is built anew from the values only when the user
// changed something since it was loaded. The new type, or nullptr when
// nothing was rebuilt (the collection's Modified stays as it was then).
TType* ApplyEdit(TTypes& types, const TValues& values, bool typeChanged);

// The values of an existing type as the editor shows them: its name and
// description, the kind its class is recognised as (tkNone for a class that
// is none of the kinds) and that kind's page; the other pages keep their
// start values. Numbers beyond a field's range are shown at its limit.
TValues LoadType(const TType& type);

// The names of the types that use `type`, in collection order, hidden ones
// included.
std::vector<std::string> DependentTypes(const TTypes& types, const TType& type);

}  // namespace TypeDefinition
