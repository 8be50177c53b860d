/*
 * Checks the functions that define named types in a TTypes collection, from plain text types to
 * functions and date-time types. A fixture holds a collection whose environment supplies a few
 * system lists and one URL filter; the tests define types by name and read the fields of the
 * object returned. Types refer to one another by name, so an element or member type has to exist
 * before the type that uses it. Defining a name again replaces the old object and puts the new one
 * behind the others, so pointers obtained earlier are dead after that. The later tests cover that
 * replacement and the refusal of definitions that would close a cycle.
 */
#include "types/TypeBuilders.h"
#include "base/Texts.h"
#include "platform/Errors.h"
#include "types/PropTypeSupport.h"
#include "types/SystemLists.h"
#include "types/TypeRedefine.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// Members are constructed in the order they are declared, lists, env, types, so Env() can fill the
// first two while types is being initialized. With types declared above them, Env() would write to
// objects that do not exist yet. googletest builds a new fixture for each test, so no type carries
// over from one to the next.
class TypeBuildersTest : public ::testing::Test {
protected:
    TypeBuildersTest() : types(Env()) { ConnectTypes(types, nullptr); }

    // Runs inside the constructor's initializer list. The environment returned points at lists, so
    // lists has to outlive the collection; being declared earlier, it is destroyed later.
    const TTypeEnvironment& Env() {
        lists.SystemLists[2] = TStringList{"Arial", "Verdana"};
        lists.SystemLists[3] = TStringList{"en-us=English (United States)"};
        lists.SystemLists[3].SetObject(0, &lists);  // any object: only texts are copied
        // The index is the preset number: DefinePresetURLType is called with 2 below and has to
        // come back with this text.
        lists.URLFilters[2] = "All video files (*.avi)|*.avi";
        env.Lists = &lists;
        return env;
    }

    // Returns the names in collection order, which shows whether a redefined type has moved to the
    // end and where the date and time parts were put.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (int i = 0; i < types.Count(); ++i)
            out.push_back(types.Items(i)->Name());
        return out;
    }

    TSystemLists lists;
    TTypeEnvironment env;
    TTypes types;
};

// Compares the addresses of the class descriptors, so an object of a derived class does not pass
// for T. That exact match is what justifies the static_cast.
template <class T> T* As(TType* t) {
    EXPECT_NE(t, nullptr);
    EXPECT_EQ(&t->Class(), &T::StaticClass());
    return static_cast<T*>(t);
}

// The format alone decides about the editor here, since the other arguments are the same in each
// case: -1 leaves HasEditor false, while 0, 1, 2 and 6 set it. Format and MaxLength are stored as
// passed.
TEST_F(TypeBuildersTest, TextTypeHasAnEditorUnlessItIsACaption) {
    struct TCase {
        std::int32_t format;
        bool hasEditor;
    };
    for (TCase c :
         {TCase{-1, false}, TCase{0, true}, TCase{1, true}, TCase{2, true}, TCase{6, true}}) {
        SCOPED_TRACE(c.format);
        auto* t = DefineTextType(types, "T", "desc", true, c.format, 12);
        EXPECT_EQ(t->HasEditor, c.hasEditor);
        EXPECT_EQ(t->Format, c.format);
        EXPECT_EQ(t->MaxLength, 12);
        EXPECT_EQ(t->Description, "desc");
    }
    EXPECT_EQ(types.Count(), 1);  // every definition replaced the one before
}

// The ways to fill a list type differ in what becomes of the objects attached to the texts:
// DefineListType keeps them, while DefineListTypeFromStrings and DefineSystemListType take over
// the texts alone. Of the flags, the second is case sensitivity.
TEST_F(TypeBuildersTest, ListTypes) {
    TStringList values{"a=first", "b"};
    // Any recognizable pointer will do. It is compared further down to tell a list copied with its
    // objects from one copied without them.
    values.SetObject(1, &values);
    auto* own = DefineListType(types, "Own", "", &values, true, false, true);
    EXPECT_EQ(own->Values->ToVector(), values.ToVector());
    EXPECT_EQ(own->Values->Objects(1), &values);
    EXPECT_FALSE(own->CaseSensitive());
    EXPECT_TRUE(own->ListOnly);
    EXPECT_TRUE(own->HasEditor);
    EXPECT_EQ(own->SystemList, 0);

    // An empty input still gives the type a list, with no entries in it, and not a null Values
    // pointer.
    auto* empty = DefineListTypeFromStrings(types, "Empty", "", TStringList(), false, true, false);
    EXPECT_TRUE(empty->Values->Empty());
    EXPECT_TRUE(empty->CaseSensitive());

    auto* fromStrings = DefineListTypeFromStrings(types, "Copy", "", values, false, false, false);
    EXPECT_EQ(fromStrings->Values->ToVector(), values.ToVector());
    EXPECT_EQ(fromStrings->Values->Objects(1), nullptr);  // texts only

    // The 2 selects the system list that Env() filled with two font names. The type records that
    // number and also holds the texts, so Values can be read without going back to the
    // environment.
    auto* fonts = DefineSystemListType(types, "Fonts", "", 2, true, false);
    EXPECT_EQ(fonts->SystemList, 2);
    EXPECT_EQ(fonts->Values->ToVector(), (std::vector<std::string>{"Arial", "Verdana"}));
    EXPECT_TRUE(fonts->ListOnly);
    auto* langs = DefineSystemListType(types, "Langs", "", 3, false, false);
    // Env() attached an object to this entry, so a null here shows that only the text came along.
    EXPECT_EQ(langs->Values->Objects(0), nullptr);
    EXPECT_FALSE(langs->CaseSensitive());
}

// The unit text is split at each '|'. Empty pieces at the front or in the middle stay, but one at
// the end is dropped: "|px" gives "" and "px", "px||%" gives "px", "" and "%", while "px|" gives
// "px" alone. Spaces around a unit are kept, as in " px ". A text that is empty or a single space
// gives one empty unit, so the list has an entry even then.
TEST_F(TypeBuildersTest, NumericUnits) {
    struct TCase {
        std::string units;
        std::vector<std::string> expected;
    };
    for (const TCase& c : {
             TCase{"", {""}},
             TCase{" ", {""}},
             TCase{"px", {"px"}},
             TCase{"px|em", {"px", "em"}},
             TCase{"px||%", {"px", "", "%"}},
             TCase{"|px", {"", "px"}},
             TCase{" px |em", {" px ", "em"}},
             TCase{"px|", {"px"}},
         }) {
        SCOPED_TRACE(c.units);
        // Each turn redefines N, so t is valid only until the next one.
        auto* t = DefineNumericType(types, "N", "", true, c.units, true, -3, 7);
        EXPECT_EQ(t->Units.ToVector(), c.expected);
        EXPECT_TRUE(t->HasEditor);
        EXPECT_TRUE(t->IntegerOnly);
        EXPECT_EQ(t->MinValue, -3);
        EXPECT_EQ(t->MaxValue, 7);
    }
}

// The element type is looked up without regard to case, so "ELEMENT" finds Element. An unknown
// name is no error and leaves ElementType null, which users of an array type have to expect.
TEST_F(TypeBuildersTest, ArrayType) {
    TType* element = DefineTextType(types, "Element", "", false, 0, 1);
    auto* a = DefineArrayType(types, "A", "", "ELEMENT", ',', 2, 9, true, 3);
    EXPECT_EQ(a->ElementType, element);
    EXPECT_FALSE(a->HasEditor);
    EXPECT_EQ(a->Separator, ",");
    EXPECT_EQ(a->MinCount, 2);
    EXPECT_EQ(a->MaxCount, 9);
    EXPECT_TRUE(a->AllowDuplicates);
    EXPECT_EQ(a->GroupSize, 3);

    auto* loose = DefineArrayType(types, "Loose", "", "NoSuchType", '\0', 0, 0x7FFF, false, 1);
    EXPECT_EQ(loose->ElementType, nullptr);
    // The separator is passed as a character and stored as a string; '\0' stands for none and
    // becomes the empty string, not a string holding a zero character.
    EXPECT_EQ(loose->Separator, "");
}

// A filter given as text leaves FilterPreset at 0, which marks the type as having no preset. A
// preset number is recorded and the filter text is taken from the environment, with FilterIndex 1
// and an empty default extension.
TEST_F(TypeBuildersTest, URLTypes) {
    auto* own = DefineURLType(types, "Own", "", true, "Pages|*.htm", "htm", 1);
    EXPECT_EQ(own->Filter, "Pages|*.htm");
    EXPECT_EQ(own->DefaultExtension, "htm");
    EXPECT_EQ(own->FilterIndex, 1);
    EXPECT_EQ(own->FilterPreset, 0);
    // The definition has no arguments for Format and MaxLength, so both keep the 0 that a new URL
    // type starts with.
    EXPECT_EQ(own->Format, 0);
    EXPECT_EQ(own->MaxLength, 0);
    EXPECT_TRUE(own->HasEditor);

    auto* video = DefinePresetURLType(types, "Video", "", true, 2);
    EXPECT_EQ(video->Filter, lists.URLFilters[2]);
    EXPECT_EQ(video->FilterPreset, 2);
    EXPECT_EQ(video->FilterIndex, 1);
    EXPECT_EQ(video->DefaultExtension, "");
}

// Both definitions store the list name as text. The reference type adds a prefix and the
// self-reference flag, and here it has an editor where the object type has none.
TEST_F(TypeBuildersTest, ObjectTypes) {
    auto* id = DefineObjectType(types, "Id", "", "anchors");
    EXPECT_EQ(id->ListName, "anchors");
    EXPECT_FALSE(id->HasEditor);
    auto* ref = DefineObjectRefType(types, "Ref", "", "anchors", "#", true, true);
    EXPECT_EQ(ref->ListName, "anchors");
    EXPECT_EQ(ref->Prefix, "#");
    EXPECT_TRUE(ref->SelfReference);
    EXPECT_TRUE(ref->HasEditor);
    // Unlike an ordinary list type, a reference type has no Values list after its definition, so
    // code that reads Values must test for null.
    EXPECT_EQ(ref->Values, nullptr);
}

// A member is written as name=type, and the name may be missing. A member whose type is not found
// is left out, so positions in Members can differ from positions in the list passed in.
TEST_F(TypeBuildersTest, CompoundMembersAndEditor) {
    TType* length = DefineNumericType(types, "Length", "", true, "px", false, 0, 1);
    TType* plain = DefineTextType(types, "Plain", "", false, -1, 1);

    // Three of the five entries survive. "b=NoSuchType" names an unknown type, and " c = Length"
    // is lost because the text behind '=' is not trimmed and no type is called " Length". "=Plain"
    // and "Plain" mean the same: a member without a name.
    auto* u = DefineUnionType(types, "U", "",
                              {"a=Length", "b=NoSuchType", "=Plain", "Plain", " c = Length"},
                              "Length", true);
    ASSERT_EQ(u->Members.Count(), 3);
    EXPECT_EQ(u->Members.ToVector(), (std::vector<std::string>{"a", "", ""}));
    EXPECT_EQ(u->MemberType(0), length);
    EXPECT_EQ(u->MemberType(1), plain);
    EXPECT_EQ(u->MemberType(2), plain);
    EXPECT_EQ(u->DefaultType, length);
    EXPECT_TRUE(u->HasEditor);  // the default type has one
    EXPECT_TRUE(u->ShowAsSubproperties);
    EXPECT_EQ(u->Separator, " ");

    // The member Length has an editor in both definitions, but members do not count. Only the
    // default type decides: Plain, with format -1, has no editor, and without a default the flag
    // stays false.
    EXPECT_FALSE(DefineUnionType(types, "V", "", {"a=Length"}, "Plain", false)->HasEditor);
    EXPECT_FALSE(DefineUnionType(types, "W", "", {"a=Length"}, "", false)->HasEditor);

    struct TCase {
        std::string separator;
        std::string expected;
    };
    // A separator is exactly one character here: an empty text becomes a space, and a longer one
    // is cut after its first character, so ",;" gives ",".
    for (const TCase& c : {TCase{"", " "}, TCase{"/", "/"}, TCase{",;", ","}}) {
        SCOPED_TRACE(c.separator);
        auto* combined = DefineCombinedType(types, "C", "", {"a=Length"}, "", false, c.separator);
        EXPECT_EQ(combined->Separator, c.expected);
        // A combined type and a record built from nearly the same arguments have matching fields,
        // so the class descriptor is what tells them apart.
        EXPECT_EQ(&combined->Class(), &TCombinedType::StaticClass());
        auto* record = DefineRecordType(types, "R", "", {"a=Length"}, "", true, c.separator);
        EXPECT_EQ(record->Separator, c.expected);
        EXPECT_EQ(&record->Class(), &TRecordType::StaticClass());
        EXPECT_FALSE(record->HasEditor);
    }
}

// Parameters follow other rules than union members. Name and type are trimmed, so " x = Length "
// gives x with type Length, and a parameter of unknown type stays in the list with a null type.
// Positions therefore match the list passed in, and callers have to check ParameterType for null.
TEST_F(TypeBuildersTest, FunctionParametersAndEditor) {
    TType* length = DefineNumericType(types, "Length", "", true, "px", false, 0, 1);
    TType* plain = DefineTextType(types, "Plain", "", false, -1, 1);

    auto* f = DefineFunctionType(types, "F", "", true, "rgb", {" x = Length ", "y=NoSuchType"});
    EXPECT_EQ(f->FunctionName, "rgb");
    EXPECT_TRUE(f->FreeParameters);
    EXPECT_EQ(f->Parameters.ToVector(), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(f->ParameterType(0), length);
    EXPECT_EQ(f->ParameterType(1), nullptr);

    struct TCase {
        std::vector<std::string> parameters;
        bool hasEditor;
    };
    // With exactly one parameter the editor depends on that parameter's type: Length gives one,
    // Plain or an unknown type gives none. With no parameters, or with two, the function has an
    // editor of its own, even if both are Plain.
    for (const TCase& c :
         {TCase{{"x=Length"}, true}, TCase{{"x=Plain"}, false}, TCase{{"x=NoSuchType"}, false},
          TCase{{}, true}, TCase{{"x=Plain", "y=Plain"}, true}}) {
        auto* g = DefineFunctionType(types, "G", "", false, "g", c.parameters);
        EXPECT_EQ(g->HasEditor, c.hasEditor) << ::testing::PrintToString(c.parameters);
    }
    (void)plain;
}

// A format that asks for date and time creates two more types, placed directly behind the main one
// and named with a leading space and "-date" or "-time". Each part gets only its own half: "
// Stamp-date" has format "d" and the date format, " Stamp-time" has "t" and the time format.
TEST_F(TypeBuildersTest, DateTimePartTypes) {
    auto* stamp = DefineDateTimeType(types, "Stamp", "when", "d t z", "yyyy-MM-dd", "HH:mm");
    EXPECT_EQ(stamp->Format, "d t z");
    EXPECT_EQ(stamp->DateFormat, "yyyy-MM-dd");
    EXPECT_EQ(stamp->TimeFormat, "HH:mm");
    EXPECT_FALSE(stamp->HasEditor);
    // A fatal check, because the lines below read items 1 and 2 and rely on this order.
    ASSERT_EQ(Names(), (std::vector<std::string>{"Stamp", " Stamp-date", " Stamp-time"}));
    auto* date = As<TDateTimeType>(types.Items(1));
    EXPECT_EQ(date->Format, "d");
    EXPECT_EQ(date->DateFormat, "yyyy-MM-dd");
    EXPECT_EQ(date->TimeFormat, "");
    // The description "when" belongs to the main type and is not passed on to its parts.
    EXPECT_EQ(date->Description, "");
    auto* time = As<TDateTimeType>(types.Items(2));
    EXPECT_EQ(time->Format, "t");
    EXPECT_EQ(time->DateFormat, "");
    EXPECT_EQ(time->TimeFormat, "HH:mm");

    // Exactly "d": no parts; the earlier parts stay.
    auto* day = DefineDateTimeType(types, "Stamp", "", "d", "dd", "HH:mm");
    EXPECT_EQ(day->TimeFormat, "");
    // Only Stamp was redefined, so it moved behind the two parts left from the first definition.
    EXPECT_EQ(Names(), (std::vector<std::string>{" Stamp-date", " Stamp-time", "Stamp"}));

    // Upper-case letters are separators; formats not asked for are dropped.
    auto* upper = DefineDateTimeType(types, "Upper", "", "D T", "dd", "tt");
    EXPECT_EQ(upper->DateFormat, "");
    EXPECT_EQ(upper->TimeFormat, "");
    // The four are the two old parts, Stamp and Upper, so Upper brought no parts of its own.
    EXPECT_EQ(types.Count(), 4);

    // Again with both parts: the parts are replaced by name, not added.
    DefineDateTimeType(types, "Stamp", "", "t-d", "d", "t");
    // Neither the order of the letters nor the sign between them matters: "t-d" asks for both
    // parts just as "d t z" does. Upper was not touched and so comes first now.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Upper", "Stamp", " Stamp-date", " Stamp-time"}));
}

// The type editor redefines a type with the texts it shows, which are the
// type's own: every definition must take what it needs before the type it
// replaces is freed (the sanitizers see any read after that).
TEST_F(TypeBuildersTest, RedefiningWithTheReplacedTypesOwnTextsAndLists) {
    // Longer than the buffer that common standard libraries keep inside the string object, so the
    // characters live on the heap and a read after the type is freed becomes visible.
    const std::string name = "A type with a name of some length";
    const std::string description = "A description long enough to live on the heap";
    // Used as element, member and parameter type in the cases below. No case redefines it, so it
    // stays in the collection throughout.
    DefineTextType(types, "Element type of some length", "", false, 0, 1);
    // Checks that the texts survived, that the name leads to the new object and that this object
    // is last. Cases that use the description for something else do their own checks, and so does
    // the date-time case, since such a type can be followed by its parts.
    auto base = [&](TType* t) {
        EXPECT_EQ(t->Name(), name);
        EXPECT_EQ(t->Description, description);
        EXPECT_EQ(FindType(types, name), t);
        EXPECT_EQ(types.Items(types.Count() - 1), t);
    };
    // The functions capture the locals above by reference, so they may only run while this test
    // body is active.
    struct TCase {
        const char* what;
        std::function<void()> run;
    };
    // The cases share one name and one collection, so each begins by replacing what the case
    // before it left. Within a case, old is dead as soon as the second definition returns; nothing
    // after that call may read it.
    const TCase cases[] = {
        {"Redefine",
         [&] {
             TType* old = DefineTextType(types, name, description, true, 0, 1);
             // Only a name and a class are passed at this level, so the description has no part in
             // the check.
             TType* t = types.Redefine(old->Name(), TTextType::StaticClass());
             EXPECT_EQ(t->Name(), name);
         }},
        {"CreateType",
         [&] {
             TType* old = DefineTextType(types, name, description, true, 0, 1);
             TType* t = CreateType(types, old->Name(), TTextType::StaticClass());
             EXPECT_EQ(t->Name(), name);
         }},
        {"DefineTextType",
         [&] {
             TType* old = DefineTextType(types, name, description, true, 0, 1);
             base(DefineTextType(types, old->Name(), old->Description, true, 0, 1));
         }},
        {"DefineListType",
         [&] {
             TStringList values{"first value of some length", "second value of some length"};
             auto* old = DefineListType(types, name, description, &values, true, false, true);
             // The list passed in belongs to old, so its entries have to be taken over before old
             // goes. The result is compared with the local values, which are still alive.
             auto* t = DefineListType(types, old->Name(), old->Description, old->Values.get(), true,
                                      false, true);
             base(t);
             EXPECT_EQ(t->Values->ToVector(), values.ToVector());
         }},
        {"DefineListTypeFromStrings",
         [&] {
             TStringList values{"first value of some length", "second value of some length"};
             auto* old = DefineListType(types, name, description, &values, true, false, true);
             // The same situation with the list passed by reference: *old->Values disappears
             // together with old.
             auto* t = DefineListTypeFromStrings(types, old->Name(), old->Description, *old->Values,
                                                 true, true, true);
             base(t);
             EXPECT_EQ(t->Values->ToVector(), values.ToVector());
         }},
        {"DefineSystemListType",
         [&] {
             TType* old = DefineSystemListType(types, name, description, 2, true, false);
             base(DefineSystemListType(types, old->Name(), old->Description, 2, true, false));
         }},
        {"DefineNumericType",
         [&] {
             // The units text is the old type's description here.
             TType* old =
                 DefineNumericType(types, name, "pixels of some length|em", true, "px", true, 0, 1);
             // One text of the old type serves as both description and units. Split at '|', it
             // gives "pixels of some length" and "em".
             auto* t = DefineNumericType(types, old->Name(), old->Description, true,
                                         old->Description, true, 0, 1);
             EXPECT_EQ(t->Name(), name);
             EXPECT_EQ(t->Units.ToVector(),
                       (std::vector<std::string>{"pixels of some length", "em"}));
         }},
        {"DefineArrayType",
         [&] {
             // The element type is named by the old type's description.
             TType* old = DefineArrayType(types, name, "Element type of some length",
                                          "Element type of some length", ',', 0, 1, false, 1);
             auto* t = DefineArrayType(types, old->Name(), old->Description, old->Description, ',',
                                       0, 1, false, 1);
             EXPECT_EQ(t->Name(), name);
             // The element is found only if the lookup by name happens while the old description
             // still exists.
             EXPECT_EQ(t->ElementType, FindType(types, "Element type of some length"));
         }},
        {"DefineURLType",
         [&] {
             auto* old = DefineURLType(types, name, description, true, "Pages of some length|*.htm",
                                       "html of some length", 1);
             auto* t = DefineURLType(types, old->Name(), old->Description, true, old->Filter,
                                     old->DefaultExtension, 1);
             base(t);
             EXPECT_EQ(t->Filter, "Pages of some length|*.htm");
             EXPECT_EQ(t->DefaultExtension, "html of some length");
         }},
        {"DefinePresetURLType",
         [&] {
             TType* old = DefinePresetURLType(types, name, description, true, 2);
             base(DefinePresetURLType(types, old->Name(), old->Description, true, 2));
         }},
        {"DefineObjectType",
         [&] {
             auto* old = DefineObjectType(types, name, description, "anchors of some length");
             auto* t = DefineObjectType(types, old->Name(), old->Description, old->ListName);
             base(t);
             EXPECT_EQ(t->ListName, "anchors of some length");
         }},
        {"DefineObjectRefType",
         [&] {
             auto* old = DefineObjectRefType(types, name, description, "anchors of some length",
                                             "a prefix of some length", true, true);
             auto* t = DefineObjectRefType(types, old->Name(), old->Description, old->ListName,
                                           old->Prefix, true, true);
             base(t);
             EXPECT_EQ(t->ListName, "anchors of some length");
             EXPECT_EQ(t->Prefix, "a prefix of some length");
         }},
        {"DefineUnionType",
         [&] {
             TType* old = DefineUnionType(types, name, description,
                                          {"m=Element type of some length"}, "", false);
             // The member texts are written out anew; only the name and the description come from
             // old. The count of 1 below shows that the member type is still found after the
             // replacement.
             auto* t = DefineUnionType(types, old->Name(), old->Description,
                                       {"m=Element type of some length"}, "", false);
             base(t);
             EXPECT_EQ(t->Members.Count(), 1);
         }},
        {"DefineCombinedType",
         [&] {
             auto* old = DefineCombinedType(types, name, description,
                                            {"m=Element type of some length"}, "", false, "/");
             // A one-character separator usually sits inside the string object itself, so it
             // disappears with old even though it owns no heap memory.
             auto* t =
                 DefineCombinedType(types, old->Name(), old->Description,
                                    {"m=Element type of some length"}, "", false, old->Separator);
             base(t);
             EXPECT_EQ(t->Separator, "/");
         }},
        {"DefineRecordType",
         [&] {
             auto* old = DefineRecordType(types, name, description,
                                          {"m=Element type of some length"}, "", false, "/");
             auto* t =
                 DefineRecordType(types, old->Name(), old->Description,
                                  {"m=Element type of some length"}, "", false, old->Separator);
             base(t);
             EXPECT_EQ(t->Separator, "/");
         }},
        {"DefineDateTimeType",
         [&] {
             auto* old = DefineDateTimeType(types, name, description, "d t z with some length",
                                            "yyyy-MM-dd of some length", "HH:mm of some length");
             // All five texts come from old, so each has to be taken over before the replacement.
             auto* t = DefineDateTimeType(types, old->Name(), old->Description, old->Format,
                                          old->DateFormat, old->TimeFormat);
             EXPECT_EQ(t->Name(), name);
             EXPECT_EQ(t->Description, description);
             EXPECT_EQ(t->Format, "d t z with some length");
             EXPECT_EQ(t->DateFormat, "yyyy-MM-dd of some length");
             EXPECT_EQ(t->TimeFormat, "HH:mm of some length");
         }},
        {"DefineFunctionType",
         [&] {
             auto* old = DefineFunctionType(types, name, description, true,
                                            "a function name of some length",
                                            {"x=Element type of some length"});
             auto* t = DefineFunctionType(types, old->Name(), old->Description, true,
                                          old->FunctionName, {"x=Element type of some length"});
             base(t);
             EXPECT_EQ(t->FunctionName, "a function name of some length");
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
    }
}

// A type with an empty name does exist here, so a plain search for "" could find it. An empty name
// counts as no type instead: the array has no element type, the union drops the member, and the
// function keeps the parameter with a null type.
TEST_F(TypeBuildersTest, EmptyTypeNameIsNoType) {
    DefineTextType(types, "", "", false, 0, 1);
    EXPECT_EQ(DefineArrayType(types, "A", "", "", ',', 0, 1, false, 1)->ElementType, nullptr);
    EXPECT_EQ(DefineUnionType(types, "U", "", {"a="}, "", false)->Members.Count(), 0);
    EXPECT_EQ(DefineFunctionType(types, "F", "", false, "f", {"a="})->ParameterType(0), nullptr);
}

// Definitions that would make a type refer to itself are refused before
// anything changes, with a text the windows show as it is.
TEST_F(TypeBuildersTest, DefinitionsThatReferToThemselvesAreRefused) {
    // The collection is a parameter because each case runs on a local one, not on the fixture's.
    struct TCase {
        const char* what;
        std::function<void(TTypes&)> define;
        std::string message;
    };
    // References are followed through several levels. F has a parameter of type Arr and Arr has
    // elements of type T, so a record T with a member of type F would close the ring T, F, Arr, T.
    // A default type counts as a reference as well. The messages spell the name as the definition
    // gives it, so the element "a" is reported as "A".
    const std::vector<TCase> cases{
        {"array of itself",
         [](TTypes& t) { DefineArrayType(t, "A", "", "a", ',', 0, 1, false, 1); },
         "Type \"A\" cannot refer to itself."},
        {"new union among its own members",
         [](TTypes& t) {
             // New is not in the collection yet, so "NEW" has to be compared with the name being
             // defined, without regard to case. A lookup alone would find nothing and silently
             // drop the member.
             DefineUnionType(t, "New", "", {"x=T", "me=NEW"}, "", false);
         },
         "Type \"New\" cannot refer to itself."},
        {"function with itself as parameter",
         [](TTypes& t) { DefineFunctionType(t, "F", "", false, "f", {" p = F "}); },
         "Type \"F\" cannot refer to itself."},
        {"redefined union with itself as default",
         [](TTypes& t) { DefineUnionType(t, "U", "", {"t=T"}, "U", false); },
         "Type \"U\" cannot refer to itself."},
        {"redefined member that contains its union",
         [](TTypes& t) { DefineUnionType(t, "T", "", {"u=U"}, "", false); },
         "Type \"T\" cannot refer to type \"U\", because \"U\" already refers to \"T\"."},
        {"redefined element through two levels",
         [](TTypes& t) { DefineRecordType(t, "T", "", {"f=F"}, "", false, ","); },
         "Type \"T\" cannot refer to type \"F\", because \"F\" already refers to \"T\"."},
        {"redefined member as a default type only",
         [](TTypes& t) { DefineCombinedType(t, "T", "", {}, "Arr", false, ""); },
         "Type \"T\" cannot refer to type \"Arr\", because \"Arr\" already refers to \"T\"."},
        {"built-in time zone as member",
         [](TTypes& t) { DefineUnionType(t, "Z", "", {"z= TimeZone"}, "", false); },
         "Type \" TimeZone\" is built in and cannot be part of another type."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh collection, so none depends on what another one left behind.
        TTypes local(env);
        ConnectTypes(local, nullptr);
        // Defined in order of use, since each definition looks up the types it names: U and Arr
        // refer to T, and F refers to Arr.
        DefineTextType(local, "T", "", false, 0, 1);
        DefineUnionType(local, "U", "", {"t=T"}, "", false);
        DefineArrayType(local, "Arr", "", "T", ',', 0, 1, false, 1);
        DefineFunctionType(local, "F", "", false, "f", {"x=Arr"});
        // The name starts with a space, and "z= TimeZone" matches it because the type name of a
        // member is not trimmed.
        local.Rename(local.Add<TTZType>(), " TimeZone");
        // Compares pointers and positions, not names: a type replaced by another of the same name
        // would move to the end and show up as a difference.
        std::vector<TType*> before;
        for (int i = 0; i < local.Count(); ++i)
            before.push_back(local.Items(i));
        try {
            c.define(local);
            // Reached only if the definition returned. The failure is recorded without leaving the
            // loop, so the comparison below still runs.
            ADD_FAILURE() << "accepted";
        } catch (const EError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        std::vector<TType*> after;
        for (int i = 0; i < local.Count(); ++i)
            after.push_back(local.Items(i));
        EXPECT_EQ(after, before);
    }
}

TEST_F(TypeBuildersTest, RedefinitionThatBreaksNoCycleIsAccepted) {
    DefineTextType(types, "T", "", false, 0, 1);
    DefineUnionType(types, "U", "", {"t=T"}, "", false);
    // U refers to T, not the reverse: T may become anything that does not use U.
    EXPECT_NO_THROW(DefineArrayType(types, "T", "", "Other", ',', 0, 1, false, 1));
    DefineTextType(types, "Other", "", false, 0, 1);
    // T is both a member and the default of U. Both references lead away from U, and T does not
    // lead back, so no ring is closed.
    EXPECT_NO_THROW(DefineUnionType(types, "U", "", {"t=T", "o=Other"}, "T", false));
    // Two types that only share a member.
    EXPECT_NO_THROW(DefineUnionType(types, "V", "", {"o=Other", "u=U"}, "", false));
}

}  // namespace
