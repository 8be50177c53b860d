/*
 * Checks the type classes themselves: registration, constructors, lookup by name, references
 * between types, and how a TTypes collection deletes and replaces its entries. The tests create
 * bare types with Add, name them with Rename and link them by setting pointers directly. The
 * collection owns the types. A type that loses its last part deletes itself, and once a deletion
 * procedure is installed this spreads to the types that depend on it. Freeing waits for a running
 * ForEach walk to end, which lets types delete themselves and each other in the middle of one.
 */
#include "shell/Globals.h"
#include "types/PropTypeSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Comparing names instead of descriptors makes a failed comparison print something readable.
std::vector<std::string> ClassNames(const TTypeClassList& list) {
    std::vector<std::string> names;
    for (const TTypeClass* c : list)
        names.push_back(c->ClassName);
    return names;
}

std::vector<std::string> Names(const TTypes& types) {
    std::vector<std::string> names;
    for (int i = 0; i < types.Count(); ++i)
        names.push_back(types.Items(i)->Name());
    return names;
}

// The collection owns the new type, so the pointer is valid until the type is deleted or the
// collection ends. Names are not checked for duplicates, which the lookup test uses to have both
// Length and LENGTH.
template <class T> T* Named(TTypes& types, const std::string& name) {
    T* t = types.Add<T>();
    types.Rename(t, name);
    return t;
}

}  // namespace

// Kind is a class's index in the first list and UserKind its index in the second, so inserting or
// moving an entry renumbers those behind it. TUnionType, for example, is kind 3 but user kind 2.
TEST(TypeClasses, KindNumbersAndUserKindsInTheirOrder) {
    TTypeClassList classes, user;
    RegisterTypeClasses(classes, user);
    EXPECT_EQ(
        ClassNames(classes),
        (std::vector<std::string>{"TArrayType", "TColorType", "TCombinedType", "TUnionType",
                                  "TFunctionType", "TListType", "TNumericType", "TObjectRefType",
                                  "TObjectType", "TTextType", "TType", "TURLType", "TFontType",
                                  "TStyleType", "TIdentType", "TRecordType", "TDateTimeType"}));
    // The same relative order as above, without TColorType, TType, TFontType, TStyleType and
    // TIdentType: 17 less 5 leaves 12.
    EXPECT_EQ(ClassNames(user), (std::vector<std::string>{
                                    "TArrayType", "TCombinedType", "TUnionType", "TFunctionType",
                                    "TListType", "TNumericType", "TObjectRefType", "TObjectType",
                                    "TTextType", "TURLType", "TRecordType", "TDateTimeType"}));
    for (std::size_t i = 0; i < classes.size(); ++i) {
        EXPECT_EQ(classes[i]->Kind, static_cast<int>(i));
        EXPECT_EQ(TypeClassOfKind(static_cast<int>(i)), classes[i]);
    }
    for (std::size_t i = 0; i < user.size(); ++i)
        EXPECT_EQ(user[i]->UserKind, static_cast<int>(i));
    // Kinds run from 0 to 16, so these are the nearest numbers outside on either side. Both give
    // null instead of reading past the list.
    EXPECT_EQ(TypeClassOfKind(-1), nullptr);
    EXPECT_EQ(TypeClassOfKind(17), nullptr);
}

TEST(TypeClasses, EveryFactoryCreatesItsExactClassInTheCollection) {
    TTypes types;
    TTypeClassList classes, user;
    RegisterTypeClasses(classes, user);
    // TTZType is not among the registered classes and keeps Kind -1, so it has to be added by hand
    // to be covered here.
    classes.push_back(&TTZType::StaticClass());
    for (const TTypeClass* c : classes) {
        TType* t = types.Add(*c);
        // Compares descriptor addresses, so a factory that created an object of a base class would
        // fail.
        EXPECT_EQ(&t->Class(), c) << c->ClassName;
        EXPECT_EQ(t->Kind(), c->Kind);
        EXPECT_EQ(&t->Owner(), &types);
        EXPECT_EQ(types.Items(types.Count() - 1), t);
    }
    EXPECT_EQ(TTZType::StaticClass().Kind, -1);
}

// Ancestry does not count: TFontType derives from TCombinedType and TTZType from TListType, both
// user kinds, yet the two are not user kinds themselves.
TEST(TypeClasses, IsUserTypeKindMatchesTheExactClass) {
    TTypes types;
    struct Case {
        const TTypeClass& cls;
        bool user;
    };
    const Case cases[] = {
        {TFontType::StaticClass(), false},     {TColorType::StaticClass(), false},
        {TIdentType::StaticClass(), false},    {TStyleType::StaticClass(), false},
        {TType::StaticClass(), false},         {TTZType::StaticClass(), false},
        {TCombinedType::StaticClass(), true},  {TRecordType::StaticClass(), true},
        {TObjectRefType::StaticClass(), true}, {TURLType::StaticClass(), true},
        {TDateTimeType::StaticClass(), true},  {TArrayType::StaticClass(), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUserTypeKind(*types.Add(c.cls)), c.user) << c.cls.ClassName;
}

// A font can be treated as a union or as a combined type, but a plain union or a record must not
// be cast to TCombinedType.
TEST(TypeClasses, InheritanceFollowsTheClassTree) {
    EXPECT_TRUE(TFontType::StaticClass().InheritsFrom(TUnionType::StaticClass()));
    EXPECT_TRUE(TFontType::StaticClass().InheritsFrom(TCombinedType::StaticClass()));
    EXPECT_TRUE(TTZType::StaticClass().InheritsFrom(TListType::StaticClass()));
    EXPECT_TRUE(TURLType::StaticClass().InheritsFrom(TType::StaticClass()));
    EXPECT_FALSE(TUnionType::StaticClass().InheritsFrom(TCombinedType::StaticClass()));
    EXPECT_FALSE(TRecordType::StaticClass().InheritsFrom(TCombinedType::StaticClass()));
}

TEST(TypeConstructors, FixedFieldValues) {
    TTypes types;
    auto* style = types.Add<TStyleType>();
    EXPECT_EQ(style->Format, 2);
    // The largest signed 32-bit value, so in effect there is no limit on the length.
    EXPECT_EQ(style->MaxLength, 2147483647);
    EXPECT_FALSE(style->HasEditor);

    auto* tz = types.Add<TTZType>();
    EXPECT_EQ(tz->SystemList, 10);
    EXPECT_FALSE(tz->ListOnly);
    // Derived from TListType, yet without a list of its own. Code that handles list types in
    // general has to test Values for null.
    EXPECT_EQ(tz->Values, nullptr);
    EXPECT_EQ(types.Add<TObjectRefType>()->Values, nullptr);

    auto* list = types.Add<TListType>();
    ASSERT_NE(list->Values, nullptr);
    EXPECT_FALSE(list->CaseSensitive());

    EXPECT_EQ(types.Add<TUnionType>()->Separator, " ");
    EXPECT_EQ(types.Add<TObjectType>()->CheckState, 0);
    auto* url = types.Add<TURLType>();
    EXPECT_EQ(url->Format, 0);
    EXPECT_EQ(url->MaxLength, 0);
    EXPECT_EQ(url->FilterPreset, 0);
}

// The constructor looks up its member types, so fontstyle and FontFamilies have to be in the
// collection before the font is added. The four members without a matching type stay in the list
// with a null type.
TEST(TypeConstructors, FontBindsItsSixMembersToTheTypesThereNow) {
    TTypes types;
    TType* style = Named<TListType>(types, "fontstyle");  // found without regard to case
    TType* family = Named<TTextType>(types, "FontFamilies");
    auto* font = types.Add<TFontType>();
    EXPECT_EQ(font->Members.ToVector(), (std::vector<std::string>{"style", "weight", "variant",
                                                                  "size", "line-height", "face"}));
    EXPECT_EQ(font->MemberType(0), style);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(font->MemberType(i), nullptr);
    EXPECT_EQ(font->MemberType(5), family);
}

// Names that differ only in case can exist side by side, and the one that comes first in the
// collection is found, whatever spelling is asked for.
TEST(FindType, CaseInsensitiveFirstInCollectionOrder) {
    TTypes types;
    TType* first = Named<TTextType>(types, "Length");
    Named<TTextType>(types, "LENGTH");
    Named<TTextType>(types, "\xC9t\xE9");  // Été in the code page
    EXPECT_EQ(FindType(types, "LENGTH"), first);
    EXPECT_EQ(FindType(types, "length"), first);
    // Each of the three letters has the opposite case to the stored name, so the comparison has to
    // fold letters beyond ASCII too. The type is the third one added, index 2.
    EXPECT_EQ(FindType(types, "\xE9T\xC9"), types.Items(2));
    EXPECT_EQ(FindType(types, "Lengths"), nullptr);
    EXPECT_EQ(FindType(types, ""), nullptr);
}

TEST(GetTypeNames, OnlyNamesBeginningWithAnAsciiLetterInCollectionOrder) {
    TTypes types;
    for (const char* name : {"Zeta", " TimeZone", " Caption", " Stamp-date", "alpha", "9lives",
                             "_x", "", "\xC9t\xE9", "Beta"})
        Named<TType>(types, name);
    // The old entry must be gone afterwards, which shows that the list is emptied before it is
    // filled. The result is not sorted: Zeta stays ahead of alpha.
    TStringList list{"stale"};
    GetTypeNames(types, list);
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"Zeta", "alpha", "Beta"}));
}

// ---------------------------------------------------------------------------
// Dependencies

TEST(TypeDependencies, UsesAndReplace) {
    TTypes types;
    TType* a = Named<TTextType>(types, "A");
    TType* b = Named<TTextType>(types, "B");
    auto* array = Named<TArrayType>(types, "Arr");
    array->ElementType = a;
    auto* uni = Named<TRecordType>(types, "Rec");
    uni->Members.AddObject("x", a);
    uni->Members.AddObject("y", b);
    // The type a occurs twice, so a replacement has to go on after the first match.
    uni->Members.AddObject("z", a);
    uni->DefaultType = a;
    auto* fn = Named<TFunctionType>(types, "Fn");
    fn->Parameters.AddObject("p", b);
    fn->Parameters.AddObject("q", a);

    EXPECT_TRUE(array->UsesType(a));
    EXPECT_FALSE(array->UsesType(b));
    EXPECT_TRUE(uni->UsesType(b));
    EXPECT_TRUE(fn->UsesType(a));
    EXPECT_FALSE(a->UsesType(a));

    auto* only = Named<TUnionType>(types, "OnlyDefault");
    only->DefaultType = a;
    EXPECT_FALSE(only->UsesType(a));  // the default type is no member

    TType* c = Named<TTextType>(types, "C");
    // Called on each type in turn, also on those that do not refer to a. UsesType must not serve
    // as a filter here: it answers false for OnlyDefault, whose default type still has to be
    // changed.
    for (int i = 0; i < types.Count(); ++i)
        types.Items(i)->ReplaceType(a, c);
    EXPECT_EQ(array->ElementType, c);
    EXPECT_EQ(uni->MemberType(0), c);
    EXPECT_EQ(uni->MemberType(1), b);
    EXPECT_EQ(uni->MemberType(2), c);
    EXPECT_EQ(uni->DefaultType, c);
    EXPECT_EQ(only->DefaultType, c);
    EXPECT_EQ(fn->ParameterType(1), c);
    EXPECT_EQ(fn->ParameterType(0), b);
}

TEST(TypeDependencies, RemoveDropsMembersAndClearsTheDefault) {
    TTypes types;
    TType* a = Named<TTextType>(types, "A");
    TType* b = Named<TTextType>(types, "B");
    auto* uni = Named<TCombinedType>(types, "U");
    uni->Members.AddObject("x", a);
    uni->Members.AddObject("y", b);
    uni->Members.AddObject("z", a);
    uni->DefaultType = a;
    uni->RemoveType(a);
    // A fatal check, because a union that has lost all its members deletes itself and uni could
    // then not be read. The member y keeps it alive here.
    ASSERT_TRUE(types.Contains(uni));
    EXPECT_EQ(uni->Members.ToVector(), (std::vector<std::string>{"y"}));
    EXPECT_EQ(uni->DefaultType, nullptr);

    auto* fn = Named<TFunctionType>(types, "F");
    fn->Parameters.AddObject("p", a);
    fn->Parameters.AddObject("q", b);
    fn->RemoveType(b);
    ASSERT_TRUE(types.Contains(fn));
    EXPECT_EQ(fn->Parameters.ToVector(), (std::vector<std::string>{"p"}));
}

TEST(TypeDependencies, ATypeLeftWithoutItsPartsDeletesItself) {
    TTypes types;
    TType* a = Named<TTextType>(types, "A");
    TType* b = Named<TTextType>(types, "B");
    auto* array = Named<TArrayType>(types, "Arr");
    array->ElementType = a;
    auto* uni = Named<TUnionType>(types, "U");
    uni->Members.AddObject("x", a);
    auto* fn = Named<TFunctionType>(types, "F");
    fn->Parameters.AddObject("p", a);
    auto* keep = Named<TUnionType>(types, "Keep");
    keep->Members.AddObject("y", b);
    auto* empty = Named<TUnionType>(types, "Empty");  // nothing to lose, so nothing to die of

    // Arr, U and F delete themselves while the walk is running. ForEach allows for that, whereas a
    // plain index loop would skip the entry that moves into a freed place.
    types.ForEach([&](TType* t) {
        if (t != a)
            t->RemoveType(a);
    });
    // RemoveType(a) makes the others forget a but does not delete it, so A is still listed.
    EXPECT_EQ(Names(types), (std::vector<std::string>{"A", "B", "Keep", "Empty"}));
    EXPECT_TRUE(types.Contains(keep));
    EXPECT_TRUE(types.Contains(empty));
}

// ---------------------------------------------------------------------------
// The collection's deletion primitive

namespace {

// The cascade the deletion procedure runs: every other named type forgets t.
void InstallCascade(TTypes& types, std::vector<std::string>* deleted = nullptr) {
    // RemoveType can make a type delete itself, which calls this procedure again from inside the
    // walk, so calls nest as deep as the chain of dependent types. The function keeps the
    // addresses of types and deleted, and both have to be valid whenever something is deleted.
    types.OnDelete = [&types, deleted](TType* t) {
        if (deleted)
            deleted->push_back(t->Name());
        types.ForEach([t](TType* other) {
            if (other != t && !other->Name().empty())
                other->RemoveType(t);
        });
    };
}

}  // namespace

TEST(TypesDelete, CascadeVisitsEveryRemainingTypeOnceAndFreesSafely) {
    TTypes types;
    std::vector<std::string> deleted;
    InstallCascade(types, &deleted);
    TType* base = Named<TTextType>(types, "Base");
    auto* arr1 = Named<TArrayType>(types, "Arr1");
    arr1->ElementType = base;
    auto* arr2 = Named<TArrayType>(types, "Arr2");  // an array of an array of Base
    arr2->ElementType = arr1;
    auto* uni = Named<TUnionType>(types, "U");
    uni->Members.AddObject("a", arr2);
    uni->Members.AddObject("b", base);
    auto* survivor = Named<TUnionType>(types, "Survivor");
    TType* other = Named<TTextType>(types, "Other");
    survivor->Members.AddObject("a", arr1);
    survivor->Members.AddObject("o", other);
    survivor->DefaultType = arr1;

    // Without Base, Arr1 has no element and goes, and Arr2 follows it. That takes member a from U,
    // which lives on through b until the outer walk reaches it and removes Base. U is therefore
    // last in the list of deletions. Survivor loses Arr1 as member and default but keeps o.
    types.Delete(base);
    EXPECT_EQ(Names(types), (std::vector<std::string>{"Survivor", "Other"}));
    EXPECT_EQ(deleted, (std::vector<std::string>{"Base", "Arr1", "Arr2", "U"}));
    EXPECT_EQ(survivor->Members.ToVector(), (std::vector<std::string>{"o"}));
    EXPECT_EQ(survivor->DefaultType, nullptr);
}

// Pointers set directly can form a ring that the define functions would refuse. Deleting V takes
// the only member from U, so U deletes itself, and its own walk comes back to V, whose deletion
// must not start a second time.
TEST(TypesDelete, TypesThatContainEachOtherEndWithoutLooping) {
    TTypes types;
    InstallCascade(types);
    TType* a = Named<TTextType>(types, "A");
    auto* u = Named<TUnionType>(types, "U");
    auto* v = Named<TUnionType>(types, "V");
    u->Members.AddObject("v", v);
    v->Members.AddObject("u", u);
    v->Members.AddObject("a", a);
    types.Delete(a);  // V loses a, keeps u
    EXPECT_EQ(Names(types), (std::vector<std::string>{"U", "V"}));
    types.Delete(v);  // U dies of it; V is already on its way
    EXPECT_EQ(types.Count(), 0);
}

// A walk covers the types present at its start, less those deleted before their turn. A deletes B,
// so A and C are visited, and New is in the collection afterwards without having been visited.
TEST(TypesDelete, DeletingAWalkedTypeDuringAWalkSkipsIt) {
    TTypes types;
    TType* a = Named<TType>(types, "A");
    TType* b = Named<TType>(types, "B");
    TType* c = Named<TType>(types, "C");
    std::vector<std::string> visited;
    types.ForEach([&](TType* t) {
        visited.push_back(t->Name());  // still alive: freeing waits for the walk
        if (t == a)
            types.Delete(b);
        if (t == c)
            types.Rename(types.Add<TType>(), "New");  // created during the walk: not visited
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Names(types), (std::vector<std::string>{"A", "C", "New"}));
}

TEST(TypesDelete, UnknownOrRepeatedDeletesDoNothing) {
    TTypes types;
    TTypes elsewhere;
    TType* stranger = Named<TType>(elsewhere, "S");
    TType* a = Named<TType>(types, "A");
    // Delete acts only on types of its own collection. A type owned by another one is left alone,
    // as is a null pointer.
    types.Delete(stranger);
    types.Delete(nullptr);
    EXPECT_EQ(types.Count(), 1);
    // The collection also keeps a separate pointer to the time zone type. Deleting that type has
    // to clear it, or it would point at freed memory.
    types.TimeZoneType = a;
    types.Delete(a);
    EXPECT_EQ(types.TimeZoneType, nullptr);
    EXPECT_EQ(types.Count(), 0);
}

// The procedure runs before the type is taken out, so an exception from it leaves the type in
// place. The mark for a deletion under way has to be cleared too, or the second Delete would be
// ignored as a repeat.
TEST(TypesDelete, AFailingProcedureKeepsTheType) {
    TTypes types;
    TType* a = Named<TType>(types, "A");
    types.OnDelete = [](TType*) { throw std::runtime_error("refused"); };
    EXPECT_THROW(types.Delete(a), std::runtime_error);
    EXPECT_TRUE(types.Contains(a));
    types.OnDelete = nullptr;
    types.Delete(a);  // no longer marked as under way
    EXPECT_EQ(types.Count(), 0);
}

TEST(TypesRedefine, ReplacesEverywhereAndAppends) {
    TTypes types;
    std::vector<std::pair<TType*, TType*>> told;
    types.OnReplace = [&](TType* o, TType* n) { told.emplace_back(o, n); };
    TType* old = Named<TTextType>(types, "Length");
    auto* array = Named<TArrayType>(types, "Lengths");
    array->ElementType = old;
    // The old type is found without regard to case, but the new one takes the spelling passed in,
    // so Length becomes LENGTH. The class may change as well, here from text to numeric, and
    // references such as the array's element type follow to the new object.
    TType* fresh = types.Redefine("LENGTH", TNumericType::StaticClass());
    EXPECT_EQ(&fresh->Class(), &TNumericType::StaticClass());
    EXPECT_EQ(fresh->Name(), "LENGTH");
    EXPECT_EQ(array->ElementType, fresh);
    EXPECT_EQ(types.Items(types.Count() - 1), fresh);
    EXPECT_EQ(Names(types), (std::vector<std::string>{"Lengths", "LENGTH"}));
    ASSERT_EQ(told.size(), 1u);
    // Only the new pointer is compared, since the first of the pair belongs to the type that was
    // replaced.
    EXPECT_EQ(told[0].second, fresh);

    TType* brandNew = types.Redefine("Other", TType::StaticClass());
    EXPECT_EQ(told.size(), 1u);  // nothing replaced
    EXPECT_EQ(brandNew->Name(), "Other");
}

// The registered lists match the counts of the first test, 17 classes and 12 user kinds.
// TimeZoneType() answers null until a collection is set up and its pointer assigned, and then
// passes that pointer on.
TEST(Globals, OwnTheTypeModel) {
    TGlobals g;
    RegisterTypeClasses(g.TypeClasses, g.UserTypeKinds);
    EXPECT_EQ(g.TypeClasses.size(), 17u);
    EXPECT_EQ(g.UserTypeKinds.size(), 12u);
    EXPECT_EQ(g.TimeZoneType(), nullptr);
    // The environment holds the address of g.SystemLists, so the collection may only be used while
    // g exists.
    g.HTMLTypes = std::make_unique<TTypes>(
        TTypeEnvironment{&g.SystemLists, g.QuoteNumbers, g.QuoteIdentifiers, nullptr});
    auto* tz = g.HTMLTypes->Add<TTZType>();
    g.HTMLTypes->TimeZoneType = tz;
    EXPECT_EQ(g.TimeZoneType(), tz);
}
