/*
 * Checks what property types say about values: which sub-properties and value lists they offer,
 * how a value is found by index or text, when it needs quotes and which error text applies. A
 * fixture keeps one collection of types; the tests add types to it, bind them to one another and
 * ask again after a change. Arrays, unions and functions draw many answers from the types bound to
 * them, so the bindings have to stand before the calls. Small helpers turn results handed back
 * through parameters into return values for comparison.
 */
#include "types/PropTypeSupport.h"
#include "types/SystemLists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class TypeValues : public ::testing::Test {
protected:
    TypeValues() : types(TTypeEnvironment{&lists, false, true, &colorNames}) {
        lists.SystemLists[1] = TStringList{"black", "gray", "white"};
        lists.SystemLists[10] = TStringList{"Z=UTC", "+01:00=(GMT+01:00) Amsterdam"};
        lists.URLFilters[2] = "Video (*.avi)|*.avi";
    }

    template <class T> T* Named(const std::string& name) {
        T* t = types.Add<T>();
        types.Rename(t, name);
        return t;
    }

    TListType* List(const std::string& name, std::initializer_list<std::string> values) {
        auto* t = Named<TListType>(name);
        for (const auto& v : values)
            t->Values->Add(v);
        return t;
    }

    static std::vector<std::string> Entries(const TType& t) {
        TStringList list;
        t.GetValueList(list);
        return list.ToVector();
    }

    static std::vector<std::string> Subproperties(const TType& t) {
        TStringList list;
        t.GetSubproperties(list);
        return list.ToVector();
    }

    // The starting text tells two outcomes apart: a type with no value at the index must set it to
    // empty, so "unchanged" coming back is a failure.
    static std::string ValueAt(const TType& t, int index) {
        std::string value = "unchanged";
        t.GetValueAt(index, value);
        return value;
    }

    // Members are built in this order and destroyed in reverse, so lists and colorNames must stay
    // above types, whose environment points to both. Because it holds pointers, the entries that
    // the constructor body adds afterwards are still seen.
    TSystemLists lists;
    TStringList colorNames{"red", "navy"};
    TTypes types;
};

}  // namespace

// ---------------------------------------------------------------------------
// Sub-properties

TEST_F(TypeValues, PlainTypesHaveNoSubproperties) {
    const TTypeClass* classes[] = {
        &TType::StaticClass(),       &TTextType::StaticClass(),      &TURLType::StaticClass(),
        &TListType::StaticClass(),   &TObjectRefType::StaticClass(), &TNumericType::StaticClass(),
        &TObjectType::StaticClass(), &TColorType::StaticClass(),     &TIdentType::StaticClass(),
        &TStyleType::StaticClass(),  &TTZType::StaticClass()};
    for (const TTypeClass* c : classes) {
        TType* t = types.Add(*c);
        // The stale entry proves that these types clear the list first; TDateTimeType, tested
        // further down, appends instead.
        TStringList list{"stale"};
        t->GetSubproperties(list);
        EXPECT_TRUE(list.Empty()) << c->ClassName;
        EXPECT_FALSE(t->HasSubproperties()) << c->ClassName;
        EXPECT_EQ(t->GetSubpropertyType("x"), nullptr) << c->ClassName;
    }
}

TEST_F(TypeValues, ArrayOffersValue1OfItsElementTypeAtEveryLevel) {
    TType* length = Named<TNumericType>("Length");
    auto* inner = Named<TArrayType>("Inner");
    inner->ElementType = length;
    auto* outer = Named<TArrayType>("Outer");
    outer->ElementType = inner;
    EXPECT_EQ(Subproperties(*outer), std::vector<std::string>{"value1"});
    EXPECT_TRUE(outer->HasSubproperties());
    // x.value1.value1 on an array of arrays
    TType* step = outer->GetSubpropertyType("value1");
    ASSERT_EQ(step, inner);
    EXPECT_EQ(step->GetSubpropertyType("value1"), length);
    // The name is not compared for an array: "anything" leads to the element type just as "value1"
    // does.
    EXPECT_EQ(outer->GetSubpropertyType("anything"), inner);
}

TEST_F(TypeValues, UnionMembersAndTheCaptionFallback) {
    // The leading space belongs to the name. Unions and functions fall back to this type when no
    // member or parameter has the name asked for.
    TType* caption = Named<TTextType>(" Caption");
    TType* len = Named<TNumericType>("Length");
    TType* col = Named<TColorType>("Color");
    auto* u = Named<TUnionType>("Border");
    u->Members.AddObject("width", len);
    u->Members.AddObject("color", col);

    TStringList list;
    u->GetSubproperties(list);
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"width", "color"}));
    EXPECT_EQ(list.Objects(1), col);
    EXPECT_FALSE(u->HasSubproperties());  // two members but not shown as sub-properties
    // HasSubproperties needs the flag and more than one member, while GetSubproperties above lists
    // the names with the flag off.
    u->ShowAsSubproperties = true;
    EXPECT_TRUE(u->HasSubproperties());
    EXPECT_EQ(u->GetSubpropertyType("COLOR"), col);
    EXPECT_EQ(u->GetSubpropertyType("colour"), caption);
    // The fallback is looked up at the time of the call, so once the type is gone the answer is
    // null. The caption pointer must not be used after this line.
    types.Delete(caption);
    EXPECT_EQ(u->GetSubpropertyType("colour"), nullptr);

    auto* single = Named<TRecordType>("Single");
    single->ShowAsSubproperties = true;
    single->Members.AddObject("only", len);
    EXPECT_FALSE(single->HasSubproperties());
}

TEST_F(TypeValues, FontAlwaysHasSubproperties) {
    auto* font = Named<TFontType>("Font");
    EXPECT_TRUE(font->HasSubproperties());
    EXPECT_EQ(Subproperties(*font).size(), 6u);
}

TEST_F(TypeValues, FunctionSubproperties) {
    TType* caption = Named<TTextType>(" Caption");
    auto* color = List("Colour", {"red"});
    auto* border = Named<TUnionType>("Border");
    border->Members.AddObject("a", color);
    border->Members.AddObject("b", color);
    border->ShowAsSubproperties = true;

    auto* fn = Named<TFunctionType>("Fn");
    EXPECT_FALSE(fn->HasSubproperties());  // no parameters
    // With a single parameter the question passes to its type: a list says no, a union shown as
    // sub-properties says yes, and a null type says no. With two parameters the answer is yes,
    // even though the first is bound to null by then.
    fn->Parameters.AddObject("c", color);
    EXPECT_FALSE(fn->HasSubproperties());  // one parameter: its type decides
    fn->Parameters.SetObject(0, border);
    EXPECT_TRUE(fn->HasSubproperties());
    fn->Parameters.SetObject(0, nullptr);
    EXPECT_FALSE(fn->HasSubproperties());
    fn->Parameters.AddObject("d", color);
    EXPECT_TRUE(fn->HasSubproperties());
    EXPECT_EQ(fn->GetSubpropertyType("D"), color);
    EXPECT_EQ(fn->GetSubpropertyType("e"), caption);
    EXPECT_EQ(Subproperties(*fn), (std::vector<std::string>{"c", "d"}));
}

TEST_F(TypeValues, DateTimeSubpropertiesByFormat) {
    struct Case {
        const char* format;
        std::vector<std::string> parts;
    };
    // A format with one part letter gives no parts, since there is nothing to split. In these
    // cases 'z' counts only beside 't': "t z" gives time and time-zone, but "dz" gives the date
    // alone.
    const Case cases[] = {
        {"d", {}},
        {"t", {}},
        {"z", {}},
        {"t z", {"time", "time-zone"}},
        {"d t", {"date", "time"}},
        {"d-t z", {"date", "time", "time-zone"}},
        {"dz", {"date"}},
        {"D T", {}},  // only lower-case letters count
    };
    auto* dt = Named<TDateTimeType>("Stamp");
    for (const Case& c : cases) {
        dt->Format = c.format;
        TStringList list{"kept"};
        dt->GetSubproperties(list);  // appends without clearing
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.parts.begin(), c.parts.end());
        EXPECT_EQ(list.ToVector(), expected) << c.format;
    }
}

TEST_F(TypeValues, DateTimeSubpropertyTypes) {
    // Both names are present to tell them apart: a date and time type falls back to "Caption"
    // without the space, unlike unions and functions.
    TType* caption = Named<TTextType>("Caption");
    Named<TTextType>(" Caption");
    auto* dt = Named<TDateTimeType>("Stamp");
    // Part types are found by name, built from a space, the name of the type, a hyphen and the
    // part. The capitals in " STAMP-TIME" show that this lookup ignores case.
    TType* datePart = Named<TDateTimeType>(" Stamp-date");
    TType* timePart = Named<TDateTimeType>(" STAMP-TIME");
    auto* tz = Named<TTZType>(" TimeZone");
    types.TimeZoneType = tz;
    EXPECT_EQ(dt->GetSubpropertyType("date"), datePart);
    EXPECT_EQ(dt->GetSubpropertyType("time"), timePart);
    EXPECT_EQ(dt->GetSubpropertyType("time-zone"), tz);
    // Part names are matched exactly, so "TIME" is unknown and gets the fallback, although type
    // names are found in either case.
    EXPECT_EQ(dt->GetSubpropertyType("TIME"), caption);
    EXPECT_EQ(dt->GetSubpropertyType("year"), caption);

    EXPECT_FALSE(dt->HasSubproperties());
    // HasSubproperties turns true only when both DateFormat and TimeFormat are filled in. The test
    // leaves Format alone, though that is the field GetSubproperties goes by.
    dt->DateFormat = "dd.MM.yyyy";
    EXPECT_FALSE(dt->HasSubproperties());
    dt->TimeFormat = "HH:mm";
    EXPECT_TRUE(dt->HasSubproperties());
}

// ---------------------------------------------------------------------------
// Error formats

TEST_F(TypeValues, ErrorFormats) {
    struct Case {
        TType* type;
        const char* expected;
    };
    auto* objectDup = Named<TObjectType>("Dup");
    // An object type words its error by CheckState: 1 means a duplicate, the untouched state of
    // "Id" below gives the identifier text, and 7 leaves the caller's text as it was.
    objectDup->CheckState = 1;
    auto* objectOther = Named<TObjectType>("Other");
    objectOther->CheckState = 7;
    const Case cases[] = {
        {Named<TType>("Any"), "\"%v\" is not a valid %d value."},
        {Named<TListType>("List"), "\"%v\" is not a valid %d value."},
        {Named<TUnionType>("Union"), "\"%v\" is not a valid %d value."},
        {Named<TArrayType>("Arr"), "\"%v\" is not valid list of %d."},
        {Named<TObjectType>("Id"), "\"%v\" is not valid identifier."},
        {objectDup, "Duplicate identifier \"%v\"."},
        {objectOther, "unchanged"},
    };
    for (const Case& c : cases) {
        std::string format = "unchanged";
        c.type->GetErrorFormat(format);
        EXPECT_EQ(format, c.expected) << c.type->Name();
    }
}

// ---------------------------------------------------------------------------
// Value lists

TEST_F(TypeValues, ListValuesFromOwnListSystemListOrProvider) {
    auto* own = List("Align", {"left=Align left", "right"});
    EXPECT_TRUE(own->HasValueList());
    EXPECT_EQ(Entries(*own), (std::vector<std::string>{"left=Align left", "right"}));

    auto* sys = Named<TListType>("Colours");
    sys->SystemList = 1;
    EXPECT_EQ(Entries(*sys), (std::vector<std::string>{"black", "gray", "white"}));
    sys->SystemList = 11;  // beyond the known lists
    EXPECT_TRUE(Entries(*sys).empty());

    auto* tz = Named<TTZType>(" TimeZone");
    EXPECT_TRUE(tz->HasValueList());
    EXPECT_EQ(Entries(*tz).front(), "Z=UTC");

    const std::string text = "one\r\ntwo\r\n";
    std::vector<int> sizes;
    // The provider is called twice. With a null buffer and size 0 it returns the length of its
    // text, here 10 bytes; then it gets a zeroed buffer of one byte more, 11, so that the copied
    // text ends in a zero. The sizes recorded must therefore be 0 and 11.
    own->ValueProvider = [&](char* buffer, int size) {
        sizes.push_back(size);
        if (buffer) {
            for (int i = 0; i < size; ++i)
                EXPECT_EQ(buffer[i], '\0');
            std::memcpy(buffer, text.data(), text.size());
        }
        return static_cast<int>(text.size());
    };
    // The provider wins over the type's own values, "left" and "right", and its text is split at
    // line ends with no empty entry after the last one.
    EXPECT_EQ(Entries(*own), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(sizes, (std::vector<int>{0, static_cast<int>(text.size()) + 1}));

    TTypes bare;  // no system lists at hand
    auto* lonely = bare.Add<TListType>();
    lonely->SystemList = 3;
    EXPECT_TRUE(Entries(*lonely).empty());
}

TEST_F(TypeValues, ListValueAtAndIndexOf) {
    auto* t = List("Align", {"left=Align left", "Right", "top=x=y"});
    struct AtCase {
        int index;
        const char* value;
    };
    for (const AtCase& c : {AtCase{-1, "inherit"}, AtCase{0, "left"}, AtCase{1, "Right"},
                            AtCase{2, "top"}, AtCase{3, ""}, AtCase{-2, ""}})
        EXPECT_EQ(ValueAt(*t, c.index), c.value) << c.index;

    struct IndexCase {
        const char* text;
        int index;
    };
    // The part before the first '=' is compared, ignoring case. The whole entry and the text
    // behind the '=' are therefore not found, nor is an empty text.
    for (const IndexCase& c :
         {IndexCase{"LEFT", 0}, IndexCase{"right", 1}, IndexCase{"top", 2},
          IndexCase{"left=Align left", -1}, IndexCase{"Align left", -1}, IndexCase{"", -1}})
        EXPECT_EQ(t->IndexOfValue(c.text), c.index) << c.text;
}

TEST_F(TypeValues, ObjectReferencePrefixesWhatTheCallerProvides) {
    auto* ref = Named<TObjectRefType>("Ref");
    EXPECT_TRUE(ref->HasValueList());
    // An object reference has no values of its own; it edits the names the caller puts in the
    // list, so "a" becomes "#a" once Prefix is set.
    TStringList list{"a", "b"};
    ref->GetValueList(list);
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"a", "b"}));  // no prefix
    ref->Prefix = "#";
    ref->GetValueList(list);
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"#a", "#b"}));
    EXPECT_TRUE(Entries(*ref).empty());
    EXPECT_EQ(ValueAt(*ref, 0), "");
    EXPECT_EQ(ValueAt(*ref, -1), "");
    EXPECT_EQ(ref->IndexOfValue("#a"), -1);
}

TEST_F(TypeValues, ArrayDelegatesToItsElementType) {
    auto* arr = Named<TArrayType>("Arr");
    EXPECT_FALSE(arr->HasValueList());
    EXPECT_TRUE(Entries(*arr).empty());
    EXPECT_EQ(ValueAt(*arr, 0), "");
    EXPECT_EQ(arr->IndexOfValue("x"), -1);
    arr->ElementType = List("Align", {"left", "right"});
    EXPECT_TRUE(arr->HasValueList());
    EXPECT_EQ(Entries(*arr), (std::vector<std::string>{"left", "right"}));
    EXPECT_EQ(ValueAt(*arr, 1), "right");
    EXPECT_EQ(ValueAt(*arr, -1), "inherit");
    EXPECT_EQ(arr->IndexOfValue("RIGHT"), 1);
}

TEST_F(TypeValues, UnionMergesTheListsOfItsMembers) {
    auto* a = List("A", {"auto", "none"});
    auto* b = List("B", {"NONE", "inherit", "x=y"});
    TType* len = Named<TNumericType>("Length");
    auto* u = Named<TUnionType>("U");
    u->Members.AddObject("len", len);
    u->Members.AddObject("nil", nullptr);
    EXPECT_FALSE(u->HasValueList());
    // With no lists among the members the answer is 0 and not -1, so 0 alone does not prove that
    // the text is a known value.
    EXPECT_EQ(u->IndexOfValue("auto"), 0);  // no member has a value list
    u->Members.AddObject("a", a);
    u->Members.AddObject("b", b);
    EXPECT_TRUE(u->HasValueList());

    TStringList list{"stale"};
    u->GetValueList(list);
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"auto", "none", "inherit", "x=y"}));

    struct AtCase {
        int index;
        const char* value;
    };
    // Indexes run through the members' lists one after another, with no entries for len and the
    // null member. Index 4 passes the two values of a and becomes index 2 in b, which is "x"; 5 is
    // past the end. The merged list drops "NONE" but the indexes count it, so "inherit" is number
    // 2 there and 3 here, and the two countings must not be mixed.
    for (const AtCase& c : {AtCase{0, "auto"}, AtCase{1, "none"}, AtCase{2, "NONE"}, AtCase{4, "x"},
                            AtCase{5, ""}, AtCase{-1, "inherit"}})
        EXPECT_EQ(ValueAt(*u, c.index), c.value) << c.index;

    struct IndexCase {
        const char* text;
        int index;
    };
    for (const IndexCase& c : {IndexCase{"auto", 0}, IndexCase{"none", 1}, IndexCase{"inherit", 3},
                               IndexCase{"x", 4}, IndexCase{"missing", -1}})
        EXPECT_EQ(u->IndexOfValue(c.text), c.index) << c.text;

    auto* rec = Named<TRecordType>("R");
    rec->Members.AddObject("a", a);
    EXPECT_FALSE(rec->HasValueList());
    auto* comb = Named<TCombinedType>("C");
    comb->Members.AddObject("a", a);
    EXPECT_TRUE(comb->HasValueList());
}

TEST_F(TypeValues, FunctionValuesWrapTheFirstParametersValues) {
    auto* color = List("Colour", {"red", "blue=Blue colour"});
    auto* f = Named<TFunctionType>("F");
    f->FunctionName = "f";
    EXPECT_FALSE(f->HasValueList());
    EXPECT_TRUE(Entries(*f).empty());
    f->Parameters.AddObject("color", color);
    EXPECT_TRUE(f->HasValueList());

    // The value is wrapped and the text kept: "blue=Blue colour" becomes "f(blue)=Blue colour". An
    // entry without text gets its bare value as the text, so "red" becomes "f(red)=red".
    EXPECT_EQ(Entries(*f), (std::vector<std::string>{"f(red)=red", "f(blue)=Blue colour"}));
    f->FreeParameters = true;
    EXPECT_EQ(Entries(*f),
              (std::vector<std::string>{"f(color=red)=red", "f(color=blue)=Blue colour"}));
    EXPECT_EQ(ValueAt(*f, 0), "");  // no value of its own at an index
    EXPECT_EQ(f->IndexOfValue("f(red)"), -1);

    f->Parameters.AddObject("other", color);
    EXPECT_FALSE(f->HasValueList());  // more than one parameter
    // GetValueList still wraps the first parameter's two values, so a filled list does not mean
    // that HasValueList is true.
    EXPECT_EQ(Entries(*f).size(), 2u);
}

TEST_F(TypeValues, FindTypeOfKindLooksThroughContainers) {
    auto* font = Named<TFontType>("Font");
    auto* url = Named<TURLType>("Url");
    auto* arr = Named<TArrayType>("Arr");
    arr->ElementType = url;
    auto* u = Named<TUnionType>("U");
    u->Members.AddObject("n", nullptr);
    u->Members.AddObject("a", arr);
    u->Members.AddObject("f", font);
    auto* fn = Named<TFunctionType>("Fn");
    fn->Parameters.AddObject("u", url);

    EXPECT_EQ(url->FindTypeOfKind(TTextType::StaticClass()), url);
    EXPECT_EQ(url->FindTypeOfKind(TStyleType::StaticClass()), nullptr);
    EXPECT_EQ(arr->FindTypeOfKind(TTextType::StaticClass()), url);
    EXPECT_EQ(u->FindTypeOfKind(TURLType::StaticClass()), url);
    EXPECT_EQ(u->FindTypeOfKind(TCombinedType::StaticClass()), font);
    // A type is tested before its members, so u answers for itself and the font inside is not
    // reached.
    EXPECT_EQ(u->FindTypeOfKind(TUnionType::StaticClass()), u);
    EXPECT_EQ(font->FindTypeOfKind(TUnionType::StaticClass()), font);
    EXPECT_EQ(fn->FindTypeOfKind(TURLType::StaticClass()),
              nullptr);  // functions do not look inside
}

// A web of types may hold cycles: through the file (a type whose member has
// its own name) or through redefinitions. The operations must end.
TEST_F(TypeValues, CyclesEndWithTheAnswerOfAnEmptyType) {
    auto* u = Named<TUnionType>("U");
    auto* arr = Named<TArrayType>("Arr");
    auto* fn = Named<TFunctionType>("Fn");
    u->Members.AddObject("self", u);
    u->Members.AddObject("arr", arr);
    arr->ElementType = fn;
    fn->Parameters.AddObject("u", u);

    EXPECT_FALSE(u->HasValueList());
    EXPECT_FALSE(arr->HasValueList());
    EXPECT_TRUE(Entries(*u).empty());
    EXPECT_TRUE(Entries(*fn).empty());
    EXPECT_EQ(ValueAt(*u, 0), "");
    EXPECT_EQ(u->IndexOfValue("x"), 0);
    EXPECT_EQ(arr->FindTypeOfKind(TListType::StaticClass()), nullptr);
    EXPECT_TRUE(u->UseQuotes("x"));

    auto* self = Named<TFunctionType>("Self");
    // With one parameter the question goes to its type, which is the function again, so this would
    // never end without a stop.
    self->Parameters.AddObject("me", self);
    EXPECT_FALSE(self->HasSubproperties());

    auto* list = List("L", {"a"});
    // A real list beside the cycles must still be found, so breaking off a loop may not end the
    // whole search.
    u->Members.AddObject("l", list);
    EXPECT_TRUE(u->HasValueList());
    EXPECT_EQ(Entries(*u), std::vector<std::string>{"a"});
    EXPECT_EQ(u->FindTypeOfKind(TListType::StaticClass()), list);
}

// ---------------------------------------------------------------------------
// Quotes

TEST_F(TypeValues, UseQuotesByClass) {
    auto* listOnly = List("Closed", {"a"});
    listOnly->ListOnly = true;
    auto* element = Named<TNumericType>("N");
    auto* arr = Named<TArrayType>("Arr");
    arr->ElementType = element;
    arr->Separator = ",";
    auto* emptyArr = Named<TArrayType>("EmptyArr");
    auto* u = Named<TUnionType>("U");
    // A union quotes a value that a member's list knows, and also one that no list knows: "12" is
    // quoted here although the numeric member alone would leave it bare.
    u->Members.AddObject("l", List("Open", {"auto"}));
    u->Members.AddObject("n", element);
    auto* fnList = Named<TFunctionType>("Fn");
    fnList->Parameters.AddObject("p", element);

    struct Case {
        TType* type;
        const char* value;
        bool quoted;
    };
    const Case cases[] = {
        {Named<TType>("Any"), "x", true},
        {Named<TTextType>("Text"), "x", true},
        {List("Open2", {"a"}), "a", true},
        {listOnly, "a", true},  // the identifiers flag, which is set
        {Named<TTZType>("TZ"), "Z", true},
        {element, "12", false},
        {Named<TObjectType>("Obj"), "id", true},
        {Named<TObjectRefType>("Ref"), "id", true},
        {Named<TIdentType>("Ident"), "id", true},
        {fnList, "f(1)", false},
        {arr, "12", false},  // one value: as its element
        {arr, "1,2", true},  // joined values
        {emptyArr, "1", true},
        {u, "auto", true},  // known by the list member
        {u, "12", true},    // known by no member with a list
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.type->UseQuotes(c.value), c.quoted) << c.type->Name() << " " << c.value;
}

TEST_F(TypeValues, ColourValuesAndQuotes) {
    auto* color = Named<TColorType>("Color");
    struct Case {
        const char* value;
        bool isColor;
        bool quoted;
    };
    // A number is '#' and hexadecimal digits with a value up to FFFFFF; the count of digits is
    // free, so "#00ffffff" passes while "#1000000", one above the limit, fails. Names are looked
    // up in the fixture's colorNames ignoring case, so "blue" is no colour here. Among these cases
    // only the number form goes without quotes.
    const Case cases[] = {
        {"red", true, true},  {"NAVY", true, true},       {"#FFFFFF", true, false},
        {"#0", true, false},  {"#00ffffff", true, false}, {"#1000000", false, true},
        {"#", false, true},   {"", false, true},          {"#12G", false, true},
        {"#-1", false, true}, {"blue", false, true},      {"FFFFFF", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(color->IsColorValue(c.value), c.isColor) << c.value;
        EXPECT_EQ(color->UseQuotes(c.value), c.quoted) << c.value;
    }

    // The second field, false in the fixture, is what makes even a number quoted; the null at the
    // end takes away the colour names.
    TTypes quoting(TTypeEnvironment{nullptr, true, true, nullptr});
    auto* strict = quoting.Add<TColorType>();
    EXPECT_TRUE(strict->UseQuotes("#FFF"));
    EXPECT_FALSE(strict->IsColorValue("red"));  // no colour names supplied
}
