/*
 * Checks how the values gathered by the pages of a type wizard become a type in a collection, how
 * a type is read back into such values, and how the pages judge, filter and enable their input.
 * Most tests walk a table: a lambda alters start values, the function under test gets them, and
 * the result is compared with text or values in the same row. Tests that need a collection make a
 * fresh TWorld for each case, because a build adds or replaces types and sets Modified. Describe
 * and Contents let types be compared by what they hold, while pointer comparisons show whether a
 * type was replaced or left alone.
 */
#include "rows/TypeDefinition.h"
#include "model/ReferenceModel.h"
#include "platform/Errors.h"
#include "platform/Stream.h"
#include "types/DescribeType.h"
#include "types/PropTypeSupport.h"
#include "types/SystemLists.h"
#include "types/TypeBuilders.h"
#include "types/TypeRedefine.h"
#include "types/TypesFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace TypeDefinition {

// Failures show the values that differ rather than their bytes.
void PrintTo(const TValues& v, std::ostream* os) {
    *os << "{'" << v.Name << "' '" << v.Description << "' kind " << v.Kind << " text "
        << v.TextFormat << ' ' << v.SetMaxLength << ' ' << v.MaxLength << " list " << v.ListChoice
        << " '" << v.ValuesText << "' " << v.Logical << v.CaseSensitive << v.AllowNotInList
        << " num " << v.SetMinValue << ' ' << v.MinValue << ' ' << v.SetMaxValue << ' '
        << v.MaxValue << ' ' << v.IntegerOnly << " '" << v.UnitsText << "' url " << v.FilterChoice
        << " [";
    // Every row ends with a semicolon, so a row of two empty strings still prints as "|;" and can
    // be told from having no rows.
    for (const auto& [description, filter] : v.Filters)
        *os << description << '|' << filter << ';';
    *os << "] '" << v.DefaultExtension << "' obj '" << v.ObjectListName << "' ref '"
        << v.RefListName << "' '" << v.Prefix << "' " << v.SelfReference << " fn '"
        << v.FunctionName << "' " << v.FreeParameters << " rows [";
    // Name and type print in the order of the rows, and an empty type stays visible as "x=;".
    for (const auto& [name, type] : v.Parameters)
        *os << name << '=' << type << ';';
    *os << "] '" << v.DefaultType << "' array '" << v.ElementType << "' " << v.AllowDuplicates
        << " '" << v.ArraySeparator << "' " << v.SetMinCount << ' ' << v.MinCount << ' '
        << v.SetMaxCount << ' ' << v.MaxCount << ' ' << v.GroupSize << " compound "
        << v.ShowAsSubproperties << " '" << v.CompoundSeparator << "' dt '" << v.DateTimeFormat
        << "' '" << v.DateFormat << "' '" << v.TimeFormat << "'}";
}

}  // namespace TypeDefinition

using namespace TypeDefinition;

namespace {

// A collection with a few types to refer to, and the reference model whose
// attributes name them.
struct TWorld {
    // Env() runs while the members are still being initialised. It may fill lists and env because
    // both are declared above types and so already exist; moving them below types would make it
    // write to unconstructed objects.
    TWorld() : types(Env()), model(&types) {
        ConnectTypes(types, &model);
        // The cases name these three types in their rows, so renaming or dropping one turns those
        // references into unknown names.
        DefineNumericType(types, "Length", "", false, "px", true, 0, 100);
        TStringList values{"left", "right"};
        DefineListType(types, "Align", "", &values, true, false, false);
        DefineTextType(types, "Html", "", false, 0, 0x7FFFFFFF);
        // Defining the types above counts as changes. Clearing the flag lets a test take a later
        // true as the effect of its own build.
        types.Modified = false;
    }

    // Entry 2 of both tables is what the system list and preset filter cases choose, so the
    // expected URL text '*.avi' comes from here.
    const TTypeEnvironment& Env() {
        lists.SystemLists[2] = TStringList{"Arial", "Verdana"};
        lists.URLFilters[2] = "All video files (*.avi)|*.avi";
        env.Lists = &lists;
        return env;
    }

    // Sends the collection through the types file format in memory and returns a second,
    // independent collection, so a comparison shows what saving or loading loses. It saves types
    // as they stand, so it has to be called after the build under test.
    std::unique_ptr<TTypes> Reloaded() {
        TMemoryStream out;
        SaveTypes(types, out);
        auto loaded = std::make_unique<TTypes>(env);
        // The reloaded collection gets no reference model, since the comparison concerns the types
        // and not the attributes that name them.
        ConnectTypes(*loaded, nullptr);
        TMemoryStream in(out.Bytes());
        LoadTypes(*loaded, in);
        return loaded;
    }

    // The order of these members is the order of construction: types is made from env, which
    // points to lists, and model is given the address of types. Destruction runs the other way
    // round, so model goes first.
    TSystemLists lists;
    TTypeEnvironment env;
    TTypes types;
    THTMLReference model;
};

// Everything other than the name, description and kind keeps its start value, so a case spells out
// just the fields that matter to it.
TValues Named(int kind) {
    TValues v;
    v.Name = "New";
    v.Description = "d";
    v.Kind = kind;
    return v;
}

// Every kind the wizard builds: what the pages hold, and the type that comes
// out of it as the types file keeps it.
struct TBuildCase {
    const char* what;
    int kind;
    // Applied to Named(kind), as if the user had filled in the pages; it may set fields that the
    // build is expected to ignore.
    std::function<void(TValues&)> pages;
    // The exact text Describe has to give for the built type.
    std::string built;
};

// The table is made once and shared by the build test and the reload test. Its lambdas capture
// nothing, so each can be run again on new values without carrying state from one test to the
// other.
const std::vector<TBuildCase>& BuildCases() {
    static const std::vector<TBuildCase> cases{
        {"caption without a limit", tkText, [](TValues& v) { v.TextFormat = 0; },
         "TTextType 'New' 'd' 0 text -1 2147483647"},
        {"HTML text with a limit", tkText,
         [](TValues& v) {
             // The page's position is not the number stored in the type: position 2 is stored as
             // 0, position 0 as -1 and position 1 as 6. PagesOfTheKinds checks the full mapping.
             v.TextFormat = 2;
             v.SetMaxLength = true;
             v.MaxLength = 80;
         },
         "TTextType 'New' 'd' 1 text 0 80"},
        {"non-formatted text, limit typed but not checked", tkText,
         [](TValues& v) {
             // MaxLength counts only together with SetMaxLength. With the box unchecked the 80 is
             // dropped and the type gets 2147483647, which stands for no limit.
             v.TextFormat = 1;
             v.MaxLength = 80;
         },
         "TTextType 'New' 'd' 1 text 6 2147483647"},
        {"list with no choice made", tkList,
         [](TValues& v) {
             // Both line endings are accepted and the last break adds no value, so this text gives
             // two values. With no choice made the list is built as a user-defined one, with
             // choice 0.
             v.ValuesText = "left=Left\r\nright\n";
             v.CaseSensitive = true;
             v.Logical = true;
         },
         "TListType 'New' 'd' 0 list 1 0 1 1 [left=Left;right;]"},
        {"user-defined list allowing other values", tkList,
         [](TValues& v) {
             // The empty line in the middle is kept as a value of its own, giving three values.
             // Allowing other values turns the first number after "list" from 1 to 0.
             v.ListChoice = UserDefined;
             v.ValuesText = "a\n\nb";
             v.AllowNotInList = true;
         },
         "TListType 'New' 'd' 0 list 0 0 0 0 [a;;b;]"},
        {"system list, case and values ignored", tkList,
         [](TValues& v) {
             // A system list brings its own values, so the typed text and the case flag must not
             // reach the type, where they would be saved with it.
             v.ListChoice = 2;
             v.ValuesText = "ignored";
             v.CaseSensitive = true;
         },
         "TListType 'New' 'd' 0 list 1 2 0 0 []"},
        {"number without limits", tkNumeric,
         [](TValues& v) {
             // Neither limit is checked, so 5 and 10 are ignored and the full 32-bit range is
             // stored. The empty unit between px and % survives as an entry.
             v.MinValue = 5;
             v.MaxValue = 10;
             v.UnitsText = "px\n\n%\n";
         },
         "TNumericType 'New' 'd' 0 num -2147483648 2147483647 1 [px;;%;]"},
        {"real number with both limits and no unit", tkNumeric,
         [](TValues& v) {
             // With no unit typed the type still gets one empty unit, which shows as "[;]" and not
             // as "[]".
             v.SetMinValue = v.SetMaxValue = true;
             v.MinValue = -32768;
             v.MaxValue = 300;
             v.IntegerOnly = false;
         },
         "TNumericType 'New' 'd' 0 num -32768 300 0 [;]"},
        {"URL with no choice made", tkURL,
         [](TValues& v) {
             // The rows are joined into one text with bars between all parts, the form that
             // LoadType later splits into rows again.
             v.Filters = {{"HTML files", "*.htm"}, {"All", "*.*"}};
             v.DefaultExtension = "htm";
         },
         "TURLType 'New' 'd' 1 url 0 0 0 'HTML files|*.htm|All|*.*' 1 'htm'"},
        {"URL with a preset filter", tkURL,
         [](TValues& v) {
             // A preset takes its filter text from entry 2 of the environment's table, and both
             // the rows and the default extension left on the page are dropped.
             v.FilterChoice = 2;
             v.Filters = {{"ignored", "*.x"}};
             v.DefaultExtension = "ignored";
         },
         "TURLType 'New' 'd' 1 url 0 0 2 'All video files (*.avi)|*.avi' 1 ''"},
        {"object identifier", tkObject, [](TValues& v) { v.ObjectListName = " ids"; },
         "TObjectType 'New' 'd' 0 object ' ids'"},
        {"object reference, prefix trimmed", tkObjectRef,
         [](TValues& v) {
             // The prefix loses its surrounding blanks, whereas the list name " ids" in the object
             // identifier case keeps its leading one.
             v.RefListName = "ids";
             v.Prefix = " # ";
         },
         "TObjectRefType 'New' 'd' 0 ref 'ids' '#' 0"},
        {"object reference to itself has no prefix", tkObjectRef,
         [](TValues& v) {
             // A reference to itself takes no prefix, so the "#" still held by the page is dropped
             // by the build.
             v.RefListName = "ids";
             v.Prefix = "#";
             v.SelfReference = true;
         },
         "TObjectRefType 'New' 'd' 0 ref 'ids' '' 1"},
        {"function, complete rows trimmed", tkFunction,
         [](TValues& v) {
             // A row needs both a name and a type after trimming. Here x and z qualify, y has no
             // type and the third row has a blank name, so two of the four rows remain, in their
             // order.
             v.FunctionName = "rgb";
             v.FreeParameters = true;
             v.Parameters = {{" x ", " Length "}, {"y", ""}, {" ", "Html"}, {"z", "Align"}};
             v.DefaultType = "Align";  // functions have no default
         },
         "TFunctionType 'New' 'd' 1 function 'rgb' 1 [x='Length';z='Align';]"},
        {"function of one parameter takes its editor", tkFunction,
         [](TValues& v) {
             v.FunctionName = "f";
             v.Parameters = {{"x", "Html"}};
         },
         "TFunctionType 'New' 'd' 1 function 'f' 0 [x='Html';]"},
        {"array without limits", tkArray,
         [](TValues& v) {
             // MinCount 7 is ignored because its box is not checked, so the counts run from 0 to
             // 32767.
             v.ElementType = "Length";
             v.ArraySeparator = ",";
             v.AllowDuplicates = true;
             v.GroupSize = 3;
             v.MinCount = 7;
         },
         "TArrayType 'New' 'd' 0 array 0 32767 ',' 1 3 'Length'"},
        {"array with both limits", tkArray,
         [](TValues& v) {
             // Fields left alone show the start values for an array: a blank as separator, no
             // duplicates and a group size of 1.
             v.ElementType = "Align";
             v.SetMinCount = v.SetMaxCount = true;
             v.MinCount = 2;
             v.MaxCount = 5;
         },
         "TArrayType 'New' 'd' 0 array 2 5 ' ' 0 1 'Align'"},
        {"union with the marked member as default", tkUnion,
         [](TValues& v) {
             // The row without a type is dropped. A union has no separator of its own, so the "/"
             // is ignored and a blank is stored, while the mark on Html becomes the default type.
             v.Parameters = {{"a", "Length"}, {"b", "Html"}, {"c", " "}};
             v.DefaultType = "Html";
             v.CompoundSeparator = "/";
         },
         "TUnionType 'New' 'd' 1 union [a='Length';b='Html';] 1 ' ' 'Html'"},
        {"union without a mark", tkUnion,
         [](TValues& v) {
             v.Parameters = {{"a", "Length"}};
             v.ShowAsSubproperties = false;
         },
         "TUnionType 'New' 'd' 0 union [a='Length';] 0 ' ' <none>"},
        {"combination ignores the mark", tkCombination,
         [](TValues& v) {
             // The reverse of the union: the separator is kept and the default mark is ignored.
             v.Parameters = {{"a", "Length"}, {"b", "Html"}};
             v.DefaultType = "Html";
             v.CompoundSeparator = "/";
         },
         "TCombinedType 'New' 'd' 0 union [a='Length';b='Html';] 1 '/' <none>"},
        {"record with an empty separator", tkRecord,
         [](TValues& v) {
             // An empty separator is replaced by a blank, so the parts of a record value do not
             // run together.
             v.Parameters = {{"a", "Length"}, {"b", "Align"}};
             v.CompoundSeparator = "";
         },
         "TRecordType 'New' 'd' 0 union [a='Length';b='Align';] 1 ' ' <none>"},
        {"date and time", tkDateTime, [](TValues& v) { v.DateFormat = "yyyy-MM-dd"; },
         "TDateTimeType 'New' 'd' 0 datetime 'd t' 'yyyy-MM-dd' 'HH:mm:ss'"},
        {"time alone drops the date format", tkDateTime,
         [](TValues& v) {
             // The format holds no d, so the date format would have no use and is stored empty.
             // The time format keeps its start value.
             v.DateTimeFormat = "t z";
             v.DateFormat = "yyyy";
         },
         "TDateTimeType 'New' 'd' 0 datetime 't z' '' 'HH:mm:ss'"},
    };
    return cases;
}

}  // namespace

// Each case is built in its own world, described, found by name and sent through the types file.
// The build is expected to put the type into the collection itself, not just to return it.
TEST(TypeDefinitionTest, EveryKindIsBuiltAndReadsBackFromTheTypesFile) {
    // Collects the kinds seen, so that the count at the end fails when a kind is added without a
    // case for it.
    std::set<int> kinds;
    for (const TBuildCase& c : BuildCases()) {
        SCOPED_TRACE(c.what);
        kinds.insert(c.kind);
        TWorld w;
        TValues v = Named(c.kind);
        c.pages(v);
        TType* built = BuildType(w.types, v);
        // Stops the test here on null, because the next line dereferences the pointer.
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(Describe(*built), c.built);
        EXPECT_EQ(FindType(w.types, "New"), built);
        EXPECT_TRUE(w.types.Modified);

        auto loaded = w.Reloaded();
        // The two collections hold different objects, so they are compared by contents. All types
        // are covered, so damage to Length, Align or Html would show as well.
        EXPECT_EQ(Contents(*loaded), Contents(w.types));
    }
    EXPECT_EQ(kinds.size(), std::size_t(KindCount));
}

// Takes a type through LoadType and BuildType and expects the same description, so opening a type
// in the wizard and accepting it loses nothing. Values the first build normalised, such as trimmed
// rows, must stay the same on the second.
TEST(TypeDefinitionTest, ALoadedTypeBuildsTheSameTypeAgain) {
    for (const TBuildCase& c : BuildCases()) {
        SCOPED_TRACE(c.what);
        TWorld w;
        TValues v = Named(c.kind);
        c.pages(v);
        // Kept as text, because the second build uses the same name and puts another object in the
        // place of this one.
        const std::string before = Describe(*BuildType(w.types, v));

        TValues loaded = LoadType(*FindType(w.types, "New"));
        EXPECT_EQ(loaded.Kind, c.kind);
        // Loaded values must also satisfy the rule of their own page, or an existing type could
        // not be accepted as it stands.
        EXPECT_TRUE(PageComplete(PageOfKind(loaded.Kind), loaded));
        EXPECT_EQ(Describe(*BuildType(w.types, loaded)), before);
    }
}

// BuildType has to detect a circle of references before it touches the collection. The checks
// after the throw cover the flag, the array and the class of the type that was to be replaced.
TEST(TypeDefinitionTest, ABuildThatWouldReferToItselfChangesNothing) {
    TWorld w;
    TValues v = Named(tkArray);
    v.ElementType = "Length";
    TType* array = BuildType(w.types, v);
    // The array build has just set the flag; without the reset the check after the refused build
    // could not tell the two apart.
    w.types.Modified = false;

    // Length made a union of arrays of itself.
    TValues u = LoadType(*FindType(w.types, "Length"));
    // New already has Length as its element type, so a union Length with the member New would
    // close the circle Length, New, Length.
    u.Kind = tkUnion;
    u.Parameters = {{"a", "New"}};
    EXPECT_THROW(BuildType(w.types, u), EError);
    EXPECT_FALSE(w.types.Modified);
    EXPECT_EQ(FindType(w.types, "New"), array);
    EXPECT_EQ(&FindType(w.types, "Length")->Class(), &TNumericType::StaticClass());

    // Values without a kind are refused in the same way, even under a name that already exists.
    EXPECT_THROW(BuildType(w.types, Named(tkNone)), EError);
    EXPECT_EQ(FindType(w.types, "New"), array);
}

// A text the types file cannot hold is refused before anything is built:
// every later save of the types would fail on it.
TEST(TypeDefinitionTest, ABuildWithATextTooLongForTheFileChangesNothing) {
    // One character more than the 255 that a single text may have.
    const std::string long256(256, 'x');
    // Short enough alone, but three rows joined as "A|f...|B|f...|C|f..." come to 3 * 102 + 2 =
    // 308 characters, which is too long for the one text they are stored as.
    const std::string filter100(100, 'f');
    struct TCase {
        const char* what;
        int kind;
        std::function<void(TValues&)> pages;
        // Also the word that the error message uses for the text that is too long.
        const char* field;  // nullptr: built
    };
    // The limit holds for each stored text, not for the whole box: two values of 255 pass, and a
    // unit line of 401 characters passes because the bar cuts it into two of 200. The lambdas
    // capture the long strings by reference, so those must outlive this table.
    const std::vector<TCase> cases{
        {"a value", tkList, [&](TValues& v) { v.ValuesText = "a\n" + long256; }, "value"},
        {"values of 255 each", tkList,
         [&](TValues& v) { v.ValuesText = std::string(255, 'a') + "\n" + std::string(255, 'b'); },
         nullptr},
        {"the values of a system list", tkList,
         [&](TValues& v) {
             // Text that the build ignores is not measured, so a long remainder in the values box
             // does not block a system list.
             v.ListChoice = 1;
             v.ValuesText = long256;
         },
         nullptr},
        {"a unit", tkNumeric, [&](TValues& v) { v.UnitsText = "px\n" + long256; }, "unit"},
        {"units cut at the bar", tkNumeric,
         [&](TValues& v) { v.UnitsText = std::string(200, 'a') + "|" + std::string(200, 'b'); },
         nullptr},
        {"filters joined", tkURL,
         [&](TValues& v) {
             v.Filters = {{"A", filter100}, {"B", filter100}, {"C", filter100}};
         },
         "filter"},
        {"a preset's rows", tkURL,
         [&](TValues& v) {
             // The same three rows that fail above are harmless here, because the preset's own
             // filter text is stored in their place.
             v.FilterChoice = 2;
             v.Filters = {{"A", filter100}, {"B", filter100}, {"C", filter100}};
         },
         nullptr},
        {"the description", tkObject,
         [&](TValues& v) {
             v.ObjectListName = "ids";
             v.Description = long256;
         },
         "description"},
        {"a date format", tkDateTime, [&](TValues& v) { v.DateFormat = long256; }, "date format"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TWorld w;
        TValues v = Named(c.kind);
        c.pages(v);
        // The cases that must succeed leave here, as the checks below hold for refused builds.
        if (!c.field) {
            EXPECT_NE(BuildType(w.types, v), nullptr);
            continue;
        }
        // Caught by hand and not with EXPECT_THROW, because the message is compared too. The
        // failure inside the block reports a build that did not throw.
        try {
            BuildType(w.types, v);
            ADD_FAILURE() << "built";
        } catch (const EError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "The " + std::string(c.field) +
                          " of the type \"New\" is longer than 255 characters and cannot be "
                          "saved. Nothing was written.");
        }
        // A refusal must leave no half-made type behind and must not mark the collection as
        // changed.
        EXPECT_EQ(FindType(w.types, "New"), nullptr);
        EXPECT_FALSE(w.types.Modified);
    }
}

// Types are made directly in the collection, some with contents the wizard's fields cannot hold,
// and LoadType has to pick the right kind and bring the numbers into range. A derived class tested
// after its base would come out as the base's kind.
TEST(TypeDefinitionTest, LoadingRecognisesAClassBeforeItsBase) {
    struct TCase {
        const char* what;
        std::function<TType*(TTypes&)> make;
        std::function<void(TValues&)> expected;  // applied to the start values
    };
    // Gives each type the same name and description, which the loop at the end also puts into the
    // expected values. It returns the base pointer, so cases that set fields cast it to the class
    // they asked for.
    auto add = [](TTypes& types, const TTypeClass& cls) {
        TType* t = types.Add(cls);
        types.Rename(t, "T");
        t->Description = "about";
        return t;
    };
    const std::vector<TCase> cases{
        {"inline style is a script text",
         [&](TTypes& t) { return add(t, TStyleType::StaticClass()); },
         [](TValues& v) { v.Kind = tkText, v.TextFormat = 4; }},
        {"unknown text format is non-formatted, long limits shown at the field's",
         [&](TTypes& t) {
             // 7 is none of the stored codes -1, 6, 0, 1 and 2, so the page falls back to position
             // 1. The length 50000 is a real limit, so its box is checked, but the field shows its
             // own highest value, 32767.
             auto* x = static_cast<TTextType*>(add(t, TTextType::StaticClass()));
             x->Format = 7;
             x->MaxLength = 50000;
             return x;
         },
         [](TValues& v) {
             v.Kind = tkText, v.TextFormat = 1;
             v.SetMaxLength = true, v.MaxLength = 32767;
         }},
        {"URL before text",
         [&](TTypes& t) {
             auto* x = static_cast<TURLType*>(add(t, TURLType::StaticClass()));
             // Five parts make two full rows and a third whose pattern is empty: the odd part is
             // shown and not thrown away.
             x->Filter = "A|*.a|B|*.b|odd";
             x->DefaultExtension = "a";
             return x;
         },
         [](TValues& v) {
             v.Kind = tkURL, v.FilterChoice = 0;
             v.Filters = {{"A", "*.a"}, {"B", "*.b"}, {"odd", ""}};
             v.DefaultExtension = "a";
         }},
        {"time zones are the system list 10",
         [&](TTypes& t) { return add(t, TTZType::StaticClass()); },
         [](TValues& v) { v.Kind = tkList, v.ListChoice = 10, v.AllowNotInList = true; }},
        {"object reference before list",
         [&](TTypes& t) {
             auto* x = static_cast<TObjectRefType*>(add(t, TObjectRefType::StaticClass()));
             x->ListName = "ids", x->Prefix = "#", x->ListOnly = true;
             return x;
         },
         [](TValues& v) { v.Kind = tkObjectRef, v.RefListName = "ids", v.Prefix = "#"; }},
        {"numbers beyond the fields",
         [&](TTypes& t) {
             auto* x = static_cast<TNumericType*>(add(t, TNumericType::StaticClass()));
             // 2147483646 is one below the value that stands for no maximum, so it still counts as
             // a limit. Both limits are shown cut to the field's range, -32768 and 32767.
             x->MinValue = -100000, x->MaxValue = 2147483646;
             x->Units.SetText("px\r\nem\r\n");
             return x;
         },
         [](TValues& v) {
             v.Kind = tkNumeric, v.IntegerOnly = false;
             v.SetMinValue = true, v.MinValue = -32768;
             v.SetMaxValue = true, v.MaxValue = 32767;
             v.UnitsText = "px\nem";
         }},
        {"array counts beyond the fields",
         [&](TTypes& t) {
             auto* x = static_cast<TArrayType*>(add(t, TArrayType::StaticClass()));
             // The minimum -3 is raised to 0 and its box stays checked, and the group size 0 is
             // raised to 1. Unlike a numeric maximum, the count 40000 is not cut to 32767 but
             // leaves its box unchecked.
             x->MinCount = -3, x->MaxCount = 40000, x->GroupSize = 0, x->Separator = ";";
             return x;
         },
         [](TValues& v) {
             // A maximum above the field's range reads as none.
             v.Kind = tkArray, v.ArraySeparator = ";", v.GroupSize = 1;
             v.SetMinCount = true, v.MinCount = 0;
         }},
        {"font is a combination", [&](TTypes& t) { return add(t, TFontType::StaticClass()); },
         [](TValues& v) {
             v.Kind = tkCombination, v.ShowAsSubproperties = false;
             // Its fixed members name types this collection lacks.
             for (const char* member :
                  {"style", "weight", "variant", "size", "line-height", "face"})
                 v.Parameters.emplace_back(member, "");
         }},
        {"colour is no kind", [&](TTypes& t) { return add(t, TColorType::StaticClass()); },
         [](TValues&) {}},
        {"any value is no kind", [&](TTypes& t) { return add(t, TType::StaticClass()); },
         [](TValues&) {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TWorld w;
        // Begins with the start values, so a field that LoadType fills without need makes the case
        // fail, also where a class belongs to no kind.
        TValues expected;
        expected.Name = "T";
        expected.Description = "about";
        c.expected(expected);
        EXPECT_EQ(LoadType(*c.make(w.types)), expected);
    }
}

// The mark is restored when the default type is among the members of a union. Otherwise it loads
// as empty, as no row could show it.
TEST(TypeDefinitionTest, OnlyAMemberOfAUnionCarriesTheDefaultMark) {
    struct TCase {
        const char* what;
        std::function<TType*(TTypes&)> make;
        std::string defaultType;
    };
    const std::vector<TCase> cases{
        {"a member",
         [](TTypes& t) {
             // Two members share the type Html. The mark holds the name of the type and not of the
             // member, so it cannot tell b from c.
             return DefineUnionType(t, "U", "", {"a=Align", "b=Html", "c=Html"}, "Html", true);
         },
         "Html"},
        {"no member",
         [](TTypes& t) { return DefineUnionType(t, "U", "", {"a=Align"}, "Html", true); }, ""},
        {"a record",
         [](TTypes& t) {
             auto* r = DefineRecordType(t, "R", "", {"a=Align"}, "", true, ",");
             // Set directly on the object to give a record a default type, which loading must then
             // ignore.
             r->DefaultType = FindType(t, "Align");
             return r;
         },
         ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TWorld w;
        EXPECT_EQ(LoadType(*c.make(w.types)).DefaultType, c.defaultType);
    }
}

// ApplyEdit builds when told that something changed, even if the values are equal, and otherwise
// returns null and leaves the collection and its flag alone.
TEST(TypeDefinitionTest, OkWithoutAChangeRebuildsNothing) {
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed);
        TWorld w;
        TType* align = FindType(w.types, "Align");
        TValues v = LoadType(*align);
        TType* built = ApplyEdit(w.types, v, changed);
        EXPECT_EQ(built != nullptr, changed);
        EXPECT_EQ(w.types.Modified, changed);
        // Object identity tells a rebuild from an untouched type, as the description would be the
        // same in both cases. The old pointer is compared, not followed.
        EXPECT_EQ(FindType(w.types, "Align") == align, !changed);
    }
}

// Replacing a type under the same name makes a new object, so each pointer to the old one has to
// be moved: array elements, union members and defaults, and the attributes and styles of the
// reference model. One left behind would point to a type the collection no longer holds.
TEST(TypeDefinitionTest, AListMadeNumericIsReplacedEverywhere) {
    TWorld w;
    TType* list = FindType(w.types, "Align");
    auto* array = DefineArrayType(w.types, "Aligns", "", "Align", ',', 0, 9, false, 1);
    auto* u = DefineUnionType(w.types, "U", "", {"a=Align", "l=Length"}, "Align", true);
    w.model.AssignAttributeType("TD", "align", ttHTML, list);
    // Assigned with a leading "!" and no element, yet found below in Styles under the plain name
    // "text-align".
    w.model.AssignAttributeType("", "!text-align", ttCSS, list);

    TValues v = LoadType(*list);
    // The values still carry the list's own fields, such as its value text; changing the kind is
    // enough for the build to ignore them.
    v.Kind = tkNumeric;
    v.UnitsText = "px";
    TType* numeric = ApplyEdit(w.types, v, true);

    ASSERT_NE(numeric, nullptr);
    EXPECT_EQ(Describe(*numeric), "TNumericType 'Align' '' 0 num -2147483648 2147483647 1 [px;]");
    EXPECT_EQ(FindType(w.types, "Align"), numeric);
    // The old pointer serves as a key to search for and is not dereferenced, since the list may no
    // longer exist.
    EXPECT_FALSE(w.types.Contains(list));
    EXPECT_EQ(array->ElementType, numeric);
    EXPECT_EQ(u->MemberType(0), numeric);
    EXPECT_EQ(u->DefaultType, numeric);
    EXPECT_EQ(w.model.GetPathType("TD", "align", ttHTML), numeric);
    EXPECT_EQ(*w.model.Styles.Find("text-align"), numeric);
    EXPECT_TRUE(w.types.Modified);
}

// Offered names are sorted without regard to case, so align2 comes before beta and beta before
// Html. A name that starts with a blank is left out.
TEST(TypeDefinitionTest, ATypeIsNeverOfferedForItself) {
    TWorld w;
    DefineTextType(w.types, "align2", "", false, 0, 1);
    DefineTextType(w.types, " Hidden", "", false, 0, 1);
    DefineTextType(w.types, "beta", "", false, 0, 1);
    const std::vector<std::string> all{"Align", "align2", "beta", "Html", "Length"};
    EXPECT_EQ(OfferedTypeNames(w.types), all);
    // The type being edited is left out of its own list, which keeps the user from making it refer
    // to itself directly.
    EXPECT_EQ(OfferedTypeNames(w.types, FindType(w.types, "Html")),
              (std::vector<std::string>{"Align", "align2", "beta", "Length"}));
    // Leaving out a type that is not offered anyway must not remove another one.
    EXPECT_EQ(OfferedTypeNames(w.types, FindType(w.types, " Hidden")), all);
}

// Dependents come in the order in which the types were defined, and names with a leading blank are
// reported here although they are not offered for choice. Being the default type alone does not
// count: Either depends on Align, its member, and not on Length.
TEST(TypeDefinitionTest, DependentTypesOfAnArrayAndAUnion) {
    TWorld w;
    DefineArrayType(w.types, "Lengths", "", "Length", ',', 0, 9, false, 1);
    DefineFunctionType(w.types, "f", "", false, "f", {"x=Align"});
    DefineUnionType(w.types, " Both", "", {"a=Align", "l=Length"}, "", false);
    DefineUnionType(w.types, "Either", "", {"a=Align"}, "Length", false);  // default only
    EXPECT_EQ(DependentTypes(w.types, *FindType(w.types, "Length")),
              (std::vector<std::string>{"Lengths", " Both"}));
    EXPECT_EQ(DependentTypes(w.types, *FindType(w.types, "Align")),
              (std::vector<std::string>{"f", " Both", "Either"}));
    EXPECT_TRUE(DependentTypes(w.types, *FindType(w.types, "Html")).empty());
}

// Case is ignored but blanks are not trimmed, so "LENGTH" is taken and "length " is free. "
// Caption" exists in exactly this form and still does not count, as it begins with a blank.
TEST(TypeDefinitionTest, DuplicateNamesAreUserTypesWhateverTheirCase) {
    TWorld w;
    DefineTextType(w.types, " Caption", "", false, -1, 1);
    struct TCase {
        const char* name;
        bool duplicate;
    };
    for (TCase c : {TCase{"Length", true}, TCase{"LENGTH", true}, TCase{"length ", false},
                    TCase{" Caption", false}, TCase{"Lengths", false}, TCase{"", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsDuplicateTypeName(w.types, c.name), c.duplicate);
    }
}

// The first page lets a name go on only when a user type could bear it:
// no other type's name in any case, and an ASCII letter first, as every
// list of types shows only such names.
TEST(TypeDefinitionTest, NamesTheFirstPageRefuses) {
    TWorld w;
    struct TCase {
        const char* name;
        const char* refusal;
    };
    // An empty refusal means that the name is accepted. Hyphens, digits and underscores are fine
    // later in a name but not at its start, and the message quotes the name as it was typed.
    for (TCase c : {TCase{"my-type_2", ""}, TCase{"Zed", ""},
                    TCase{"LENGTH", "Duplicate type name \"LENGTH\"."},
                    TCase{"2col", "The type name \"2col\" does not begin with a letter (A to Z "
                                  "or a to z)."},
                    TCase{"-x", "The type name \"-x\" does not begin with a letter (A to Z or a "
                                "to z)."},
                    TCase{"_x", "The type name \"_x\" does not begin with a letter (A to Z or a "
                                "to z)."},
                    TCase{" Size", "The type name \" Size\" does not begin with a letter (A to "
                                   "Z or a to z)."}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NameRefusal(w.types, c.name), c.refusal);
    }
}

// PageComplete is asked about one page at a time, with values that may be empty elsewhere, so each
// rule has to depend on the fields of its own page.
TEST(TypeDefinitionTest, EnablingRulesOfThePages) {
    struct TCase {
        const char* what;
        TPage page;
        std::function<void(TValues&)> pages;
        bool complete;
    };
    // Checks a page in the state in which it first opens.
    auto none = [](TValues&) {};
    // Limits are compared even when their boxes are unchecked: a minimum of 100 alone is refused
    // because the start maximum is 100 too, and equal counts of 4 are refused for an array. A
    // blank name counts as none, but a single empty line counts as a list value.
    const std::vector<TCase> cases{
        {"no name", wpGeneral, [](TValues& v) { v.Name = " \t"; }, false},
        {"a name", wpGeneral, [](TValues& v) { v.Name = "x"; }, true},
        {"no kind", wpKind, none, false},
        {"a kind", wpKind, [](TValues& v) { v.Kind = tkRecord; }, true},
        {"no format", wpText, none, false},
        {"a format", wpText, [](TValues& v) { v.TextFormat = 0; }, true},
        {"no list, no values", wpList, none, false},
        {"no choice, one empty line", wpList, [](TValues& v) { v.ValuesText = "\n"; }, true},
        {"user-defined without values", wpList, [](TValues& v) { v.ListChoice = 0; }, false},
        {"a system list", wpList, [](TValues& v) { v.ListChoice = 10; }, true},
        {"start values", wpNumeric, none, true},
        {"minimum equal to maximum, neither checked", wpNumeric,
         [](TValues& v) { v.MinValue = 100; }, false},
        {"minimum below", wpNumeric, [](TValues& v) { v.MinValue = -32768, v.MaxValue = -1; },
         true},
        {"no filter", wpURL, none, false},
        {"an incomplete filter row", wpURL,
         [](TValues& v) {
             // A pattern of blanks counts as missing, so this row does not make the page complete.
             v.Filters = {{"HTML", " "}};
         },
         false},
        {"a complete filter row", wpURL,
         [](TValues& v) {
             v.Filters = {{"HTML", "*.htm"}};
         },
         true},
        {"a preset", wpURL, [](TValues& v) { v.FilterChoice = 5; }, true},
        {"no list name", wpObject, [](TValues& v) { v.ObjectListName = " "; }, false},
        {"a list name", wpObject, [](TValues& v) { v.ObjectListName = "x"; }, true},
        {"a reference's list name", wpObjectRef, [](TValues& v) { v.RefListName = "x"; }, true},
        {"no reference list name", wpObjectRef, [](TValues& v) { v.ObjectListName = "x"; }, false},
        {"a function without rows", wpFunction, [](TValues& v) { v.FunctionName = "f"; }, false},
        {"a function with a row of blank name", wpFunction,
         [](TValues& v) {
             v.FunctionName = "f", v.Parameters = {{" ", "Html"}};
         },
         false},
        {"a function with a complete row", wpFunction,
         [](TValues& v) {
             v.FunctionName = "f", v.Parameters = {{"x", "Html"}};
         },
         true},
        {"a row without a function name", wpFunction,
         [](TValues& v) {
             // A function needs both parts: this row would do, but the name is missing.
             v.Parameters = {{"x", "Html"}};
         },
         false},
        {"no element type", wpArray, none, false},
        {"an element type", wpArray, [](TValues& v) { v.ElementType = "Html"; }, true},
        {"counts equal", wpArray,
         [](TValues& v) { v.ElementType = "Html", v.MinCount = v.MaxCount = 4; }, false},
        {"no member", wpCompound,
         [](TValues& v) {
             // The type alone does not make a member; the row needs a name as well.
             v.Parameters = {{"", "Html"}};
         },
         false},
        {"a member", wpCompound,
         [](TValues& v) {
             v.Parameters = {{"m", "Html"}};
         },
         true},
        {"start values need a date format", wpDateTime, none, false},
        {"a date format", wpDateTime, [](TValues& v) { v.DateFormat = "d"; }, true},
        {"no date, a time", wpDateTime, [](TValues& v) { v.DateTimeFormat = "t"; }, true},
        {"no date, only separators", wpDateTime, [](TValues& v) { v.DateTimeFormat = "-/"; }, true},
        {"nothing but blanks", wpDateTime, [](TValues& v) { v.DateTimeFormat = "  "; }, false},
        {"D is a separator", wpDateTime, [](TValues& v) { v.DateTimeFormat = "D"; }, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Start values without a name or kind, so nothing outside the page under test can make it
        // complete.
        TValues v;
        c.pages(v);
        EXPECT_EQ(PageComplete(c.page, v), c.complete);
    }
}

// These predicates decide which controls can be used once another one changes, apart from any
// collection of types.
TEST(TypeDefinitionTest, ControlsThatFollowAChoice) {
    // The values box and the filter grid stay open while nothing is chosen.
    for (int choice : {NoChoice, UserDefined})
        EXPECT_TRUE(ListValuesEnabled(choice) && FilterRowsEnabled(choice)) << choice;
    for (int choice : {1, 5})
        EXPECT_FALSE(ListValuesEnabled(choice) || FilterRowsEnabled(choice)) << choice;

    struct TLogical {
        const char* values;
        bool enabled;
    };
    // Logical needs exactly two lines, counted as BoxLines counts them: the break after "no" adds
    // none, a second break adds a third line, and two breaks alone make two empty lines.
    for (TLogical c : {TLogical{"", false}, TLogical{"yes", false}, TLogical{"yes\nno", true},
                       TLogical{"yes\r\nno\r\n", true}, TLogical{"yes\nno\n\n", false},
                       TLogical{"yes\nno\nmaybe", false}, TLogical{"\n\n", true}})
        EXPECT_EQ(LogicalEnabled(c.values), c.enabled) << '"' << c.values << '"';

    EXPECT_TRUE(PrefixEnabled(false));
    EXPECT_FALSE(PrefixEnabled(true));
    EXPECT_TRUE(DateFormatEnabled("t d"));
    // The search for d respects case. A capital D is a mere separator, so this format has no date
    // part.
    EXPECT_FALSE(DateFormatEnabled("D t"));

    // The function name is trimmed when it changes, not when the grid does.
    EXPECT_FALSE(FunctionComplete(" ", true, 1));
    // When the grid changes, the name is taken as it stands, so a blank passes, but an empty one
    // fails either way. The last argument is the number of complete rows.
    EXPECT_TRUE(FunctionComplete(" ", false, 1));
    EXPECT_FALSE(FunctionComplete("", false, 1));

    // One page serves three kinds, so its caption, label and controls follow the kind. Separator
    // and default marks exclude each other here: a union has the marks, the other two have the
    // separator.
    struct TCompound {
        int kind;
        const char* caption;
        const char* label;
        bool separator, marks;
    };
    for (TCompound c :
         {TCompound{tkUnion, "Union", "Members of union:", false, true},
          TCompound{tkCombination, "Combination", "Members of combination:", true, false},
          TCompound{tkRecord, "Record", "Members of record:", true, false}}) {
        SCOPED_TRACE(c.kind);
        EXPECT_STREQ(PageCaption(wpCompound, c.kind), c.caption);
        EXPECT_STREQ(CompoundMembersLabel(c.kind), c.label);
        EXPECT_EQ(CompoundHasSeparator(c.kind), c.separator);
        EXPECT_EQ(CompoundHasDefaultEditor(c.kind), c.marks);
    }
}

TEST(TypeDefinitionTest, PagesOfTheKinds) {
    // Indexed by kind, so it has to follow the numbering of the kinds; the three compound kinds
    // share one page.
    const TPage pages[KindCount] = {wpText,     wpList,      wpNumeric,  wpURL,
                                    wpObject,   wpObjectRef, wpFunction, wpArray,
                                    wpCompound, wpCompound,  wpCompound, wpDateTime};
    for (int kind = 0; kind < KindCount; ++kind)
        EXPECT_EQ(PageOfKind(kind), pages[kind]) << kind;
    // Numbers just outside the range on either side give no page and no read beyond a table.
    EXPECT_EQ(PageOfKind(tkNone), wpNone);
    EXPECT_EQ(PageOfKind(KindCount), wpNone);

    // Indexed by the position on the text page. The loop checks both directions, so each code has
    // to be unique or the way back would give another position.
    const std::int32_t codes[TextFormatCount] = {-1, 6, 0, 1, 2};
    for (int format = 0; format < TextFormatCount; ++format) {
        EXPECT_EQ(TextFormatCode(format), codes[format]);
        EXPECT_EQ(TextFormatOfCode(codes[format]), format);
    }
}

// A filter returns the key to accept it, perhaps altered, or a zero character to swallow it.
TEST(TypeDefinitionTest, KeyFilters) {
    struct TCase {
        const char* field;
        std::function<char(char)> filter;
        std::string kept, dropped;
    };
    // Control characters such as backspace must pass, or the field could not be edited, while 0x7F
    // is dropped. A date and time format takes one d and one t: once both are present further ones
    // are swallowed, but D and T pass as separators.
    const std::vector<TCase> cases{
        {"name", NameKey, "aZ09-_\b\x01\x1F", " .\x7F\x80\xE9+=/"},
        {"number", NumberKey, "0189\b\x1B", "-+. a\x7F"},
        {"format with d and t", [](char c) { return DateTimeFormatKey("d t", c); }, "zDT /:x",
         "dt"},
        {"empty format", [](char c) { return DateTimeFormatKey("", c); }, "dtz", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.field);
        // The cast keeps characters above 0x7F, such as 0xE9, from printing as negative numbers
        // where char is signed.
        for (char k : c.kept)
            EXPECT_EQ(c.filter(k), k) << int(static_cast<unsigned char>(k));
        for (char k : c.dropped)
            EXPECT_EQ(c.filter(k), '\0') << int(static_cast<unsigned char>(k));
    }
    // A small m is turned into M, the letter for months as in yyyy-MM-dd, since m stands for
    // minutes in a time format.
    EXPECT_EQ(DateFormatKey('m'), 'M');
    EXPECT_EQ(DateFormatKey('M'), 'M');
    EXPECT_EQ(DateFormatKey('y'), 'y');

    struct TSeparator {
        const char* before;
        char typed;
        const char* after;
    };
    // The separator field holds one character: a typed key replaces it, while backspace and delete
    // leave it as it is, so these keys cannot empty the field.
    for (TSeparator c :
         {TSeparator{" ", ',', ","}, TSeparator{",", '\b', ","}, TSeparator{",", '\x7F', ","},
          TSeparator{",", ' ', " "}, TSeparator{"", ';', ";"}})
        EXPECT_EQ(SeparatorKey(c.before, c.typed), c.after) << c.before << " + " << int(c.typed);
}

// Makes a list of check boxes behave as a single choice in which -1 means nothing is chosen.
// Unchecking clears the choice only when the chosen box itself was clicked; unchecking box 5 while
// 3 is chosen leaves 3.
TEST(TypeDefinitionTest, SingleChoiceCheckLists) {
    struct TCase {
        const char* what;
        int chosen, clicked;
        bool checked;
        int choice;
    };
    for (TCase c : {TCase{"first choice", -1, 3, true, 3},
                    TCase{"a second box replaces the first", 3, 5, true, 5},
                    TCase{"unchecking the choice", 3, 3, false, -1},
                    TCase{"unchecking another box", 3, 5, false, 3},
                    TCase{"unchecking with no choice", -1, 2, false, -1}}) {
        EXPECT_EQ(SingleChoiceClick(c.chosen, c.clicked, c.checked), c.choice) << c.what;
    }
}

// A break ends a line and does not open a new one, so "a" and "a\n" are both one line and "\n" is
// one empty line. A carriage return alone, a line feed alone and the pair each count as one break.
TEST(TypeDefinitionTest, LinesOfABox) {
    struct TCase {
        const char* text;
        std::vector<std::string> lines;
    };
    const std::vector<TCase> cases{
        {"", {}},
        {"\n", {""}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n\n", {"a", ""}},
    };
    // The way back through BoxText is checked on the lines, not on the text, because the kind of
    // break may change. The hard case is a single empty line, which must not turn into an empty
    // text with no lines.
    for (const TCase& c : cases) {
        EXPECT_EQ(BoxLines(c.text), c.lines) << '"' << c.text << '"';
        // What a box is given back shows the same lines.
        EXPECT_EQ(BoxLines(BoxText(c.lines)), c.lines) << '"' << c.text << '"';
    }
}
