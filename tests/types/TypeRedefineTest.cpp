/*
 * Exercises creating a type under a name in use, renaming and deleting, on a type collection
 * joined to a reference model by ConnectTypes. The checks cover two sides: pointers between types,
 * such as elements, members and parameters, and the types given to attributes and style
 * properties. Redefining hands both over to the new object. Deleting takes along types that cannot
 * stand without the deleted one and gives the attributes the type named " Caption", or null if
 * there is none. TRecordingType logs the RemoveType calls by which types hear of a deletion.
 */
#include "types/TypeRedefine.h"
#include "model/ReferenceModel.h"
#include "types/PropTypeSupport.h"
#include "types/TypeBuilders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// A type that records every RemoveType it receives, by the name of the type
// that goes away, into a log that outlives it.
class TRecordingType : public TType {
public:
    using TType::TType;
    static std::vector<std::string>* Log;
    void RemoveType(TType* t) override {
        if (Log)
            Log->push_back(Name() + "<-" + t->Name());
    }
};
std::vector<std::string>* TRecordingType::Log = nullptr;

const TTypeClass RecordingClass{-1, -1, "TRecordingType", &TType::StaticClass(),
                                [](TTypes& owner) -> std::unique_ptr<TType> {
                                    return std::make_unique<TRecordingType>(owner);
                                }};

class TypeRedefineTest : public ::testing::Test {
protected:
    TypeRedefineTest() : model(&types) {
        ConnectTypes(types, &model);
        TRecordingType::Log = &log;
    }
    // Runs before the members are destroyed, so freeing `types` afterwards finds no log to write
    // to.
    ~TypeRedefineTest() override { TRecordingType::Log = nullptr; }

    TType* Recording(const std::string& name) {
        TType* t = types.Add(RecordingClass);
        types.Rename(t, name);
        return t;
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (int i = 0; i < types.Count(); ++i)
            out.push_back(types.Items(i)->Name());
        return out;
    }

    // A missing tag or attribute fails the expectation and gives null instead of indexing with -1;
    // a null without a failure means the attribute is there but has no type.
    TType* AttributeType(TTagType kind, const std::string& tag, const std::string& attribute) {
        TAttrList* attrs = model.Tags(kind).FindObject(tag);
        int i = attrs ? attrs->IndexOf(attribute) : -1;
        EXPECT_GE(i, 0) << tag << "." << attribute;
        return i >= 0 ? attrs->Type(i) : nullptr;
    }

    TType* StyleType(const std::string& style) {
        TType** t = model.Styles.Find(style);
        EXPECT_NE(t, nullptr) << style;
        return t ? *t : nullptr;
    }

    std::vector<std::string> log;
    TTypes types;
    THTMLReference model;
};

TEST_F(TypeRedefineTest, RedefinitionReplacesTheTypeEverywhere) {
    TType* old = DefineTextType(types, "Length", "", false, 0, 1);
    auto* array = DefineArrayType(types, "Lengths", "", "Length", ',', 0, 1, false, 1);
    auto* u = DefineUnionType(types, "U", "", {"a=Length", "b=Lengths"}, "Length", false);
    DefineTextType(types, "After", "", false, 0, 1);
    model.AssignAttributeType("TD", "width", ttHTML, old);
    // Assigned under ttXHTML but looked up below under ttHTML: both kinds lead to the same
    // attribute.
    model.AssignAttributeType("TD", "height", ttXHTML, old);
    model.AssignAttributeType("@page", "size", ttCSS, old);
    model.AssignAttributeType("abs", "x", ttJS, old);
    // No tag and a leading ! address a style property: this one is found below in Styles as
    // margin.
    model.AssignAttributeType("", "!margin", ttCSS, old);
    model.AssignAttributeType("", "!color", ttCSS, array);

    // The name matches Length without regard to case, so this replaces the old type, and the new
    // spelling is the one kept. The replacement goes to the end: the first entry leaves and LENGTH
    // follows After.
    TType* fresh = CreateType(types, "LENGTH", TNumericType::StaticClass());
    // Compares addresses without touching the old object. It also depends on the new type being
    // created before the old one is freed, as otherwise the allocator could reuse the address.
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->Name(), "LENGTH");
    EXPECT_EQ(types.Items(types.Count() - 1), fresh);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Lengths", "U", "After", "LENGTH"}));
    EXPECT_EQ(array->ElementType, fresh);
    EXPECT_EQ(u->MemberType(0), fresh);
    EXPECT_EQ(u->DefaultType, fresh);
    EXPECT_EQ(AttributeType(ttHTML, "TD", "width"), fresh);
    EXPECT_EQ(AttributeType(ttHTML, "TD", "height"), fresh);
    EXPECT_EQ(AttributeType(ttCSS, "@page", "size"), fresh);
    EXPECT_EQ(AttributeType(ttJS, "abs", "x"), fresh);
    EXPECT_EQ(StyleType("margin"), fresh);
    EXPECT_EQ(StyleType("color"), array);
}

TEST_F(TypeRedefineTest, CreatingANewNameOnlyAppends) {
    TType* a = DefineTextType(types, "A", "", false, 0, 1);
    TType* b = CreateType(types, "B", TListType::StaticClass());
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(&b->Class(), &TListType::StaticClass());
    EXPECT_EQ(types.Items(0), a);
}

// Each case builds a small web, deletes one type and names the types that
// must remain and what attributes typed with deleted types get.
TEST_F(TypeRedefineTest, DeletionCascades) {
    struct TCase {
        const char* what;
        bool withCaption;
        std::function<void(TTypes&)> build;
        const char* deleted;
        std::vector<std::string> remaining;
    };
    auto base = [](TTypes& t) {
        DefineTextType(t, "T", "", false, 0, 1);
        DefineTextType(t, "S", "", false, 0, 1);
    };
    const std::vector<TCase> cases{
        {"element of an array",
         true,
         [&](TTypes& t) {
             base(t);
             DefineArrayType(t, "Arr", "", "T", ',', 0, 1, false, 1);
         },
         "T",
         {"S", " Caption"}},
        {"only member of a union",
         false,
         [&](TTypes& t) {
             // The union loses its last member and goes as well. Without a fallback type the
             // attributes of both end up null.
             base(t);
             DefineUnionType(t, "U", "", {"t=T"}, "", false);
         },
         "T",
         {"S"}},
        {"one of two members",
         true,
         [&](TTypes& t) {
             base(t);
             DefineRecordType(t, "R", "", {"t=T", "s=S"}, "", false, ",");
         },
         "T",
         {"S", "R", " Caption"}},
        {"only parameter of a function",
         true,
         [&](TTypes& t) {
             base(t);
             DefineFunctionType(t, "F", "", false, "f", {"x=T"});
             DefineFunctionType(t, "G", "", false, "g", {"x=T", "y=S"});
         },
         "T",
         {"S", "G", " Caption"}},
        {"chain through every kind that cannot stand alone",
         true,
         [&](TTypes& t) {
             // Deleting T takes Arr, which takes C, which takes G. The chain ends at Keep, which
             // still has s, and F stays because its parameter never referred to a type.
             base(t);
             DefineFunctionType(t, "F", "", false, "f", {"u=U"});  // U not there yet: no type
             DefineArrayType(t, "Arr", "", "T", ',', 0, 1, false, 1);
             DefineCombinedType(t, "C", "", {"a=Arr"}, "", false, "");
             DefineFunctionType(t, "G", "", false, "g", {"c=C"});
             DefineUnionType(t, "Keep", "", {"g=G", "s=S"}, "", false);
         },
         "T",
         {"S", "F", "Keep", " Caption"}},
        {"a type without a name",
         true,
         [&](TTypes& t) {
             base(t);
             DefineUnionType(t, "", "", {"t=T"}, "", false);
         },
         "T",
         {"S", " Caption"}},
        {"the fallback type itself", true, base, " Caption", {"T", "S"}},
        {"the fallback type as element",
         true,
         [&](TTypes& t) {
             base(t);
             DefineTextType(t, " Caption", "", false, -1, 1);
             DefineArrayType(t, "Arr", "", " Caption", ',', 0, 1, false, 1);
         },
         " Caption",
         {"T", "S"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TTypes local;
        THTMLReference ref(&local);
        ConnectTypes(local, &ref);
        c.build(local);
        TType* caption = nullptr;
        // Added after the build, so the fallback comes last in the expected lists unless a case
        // has defined it already.
        if (c.withCaption && !FindType(local, " Caption")) {
            caption = DefineTextType(local, " Caption", "", false, -1, 1);
        } else {
            caption = FindType(local, " Caption");
        }
        // Every type gets an attribute and a style property of its own.
        for (int i = 0; i < local.Count(); ++i) {
            // The number in the attribute and style names equals the index in `before`, which lets
            // the checks pair each attribute with its former type.
            TType* t = local.Items(i);
            ref.AssignAttributeType("P", "a" + std::to_string(i), ttHTML, t);
            ref.AssignAttributeType("", "!s" + std::to_string(i), ttCSS, t);
        }
        // After the deletion some of these pointers are stale. They may be compared or passed to
        // Contains and UsesType, but not dereferenced.
        std::vector<TType*> before;
        for (int i = 0; i < local.Count(); ++i)
            before.push_back(local.Items(i));

        TType* doomed = FindType(local, c.deleted);
        DeleteType(local, doomed);

        std::vector<std::string> names;
        for (int i = 0; i < local.Count(); ++i)
            names.push_back(local.Items(i)->Name());
        EXPECT_EQ(names, c.remaining);
        // When the fallback itself is deleted nothing is left to fall back on. Making one side a
        // std::string compares the text and not the pointers.
        TType* fallback = c.deleted == std::string(" Caption") ? nullptr : caption;
        TAttrList* attrs = ref.Tags(ttHTML).FindObject("P");
        for (std::size_t i = 0; i < before.size(); ++i) {
            bool kept = local.Contains(before[i]);
            TType* expected = kept ? before[i] : fallback;
            EXPECT_EQ(attrs->Type(attrs->IndexOf("a" + std::to_string(i))), expected) << i;
            EXPECT_EQ(*ref.Styles.Find("s" + std::to_string(i)), expected) << i;
        }
        // Nothing left refers to a type that is gone.
        for (int i = 0; i < local.Count(); ++i) {
            TType* t = local.Items(i);
            for (TType* other : before) {
                if (!local.Contains(other)) {
                    EXPECT_FALSE(t->UsesType(other)) << t->Name();
                }
            }
            // The default type is checked on its own, because a union may outlive it: it is
            // cleared rather than counted as a member.
            if (auto* u = dynamic_cast<TUnionType*>(t)) {
                EXPECT_TRUE(!u->DefaultType || local.Contains(u->DefaultType));
            }
        }
    }
}

TEST_F(TypeRedefineTest, DeletingADefaultTypeLeavesTheUnionWithoutOne) {
    DefineTextType(types, "T", "", false, 0, 1);
    TType* s = DefineTextType(types, "S", "", false, 0, 1);
    auto* u = DefineUnionType(types, "U", "", {"s=S"}, "T", false);
    DeleteType(types, FindType(types, "T"));
    ASSERT_TRUE(types.Contains(u));
    EXPECT_EQ(u->DefaultType, nullptr);
    EXPECT_EQ(u->MemberType(0), s);
}

// Whatever is deleted on the way, every type that remains hears of every
// deleted type exactly once.
TEST_F(TypeRedefineTest, EveryRemainingTypeIsVisitedOncePerDeletedType) {
    Recording("First");
    DefineTextType(types, "T", "", false, 0, 1);
    Recording("Second");
    // T takes A1, and A1 takes A2 and U. The recording types sit between them, so removals shift
    // the positions of types still to be visited.
    DefineArrayType(types, "A1", "", "T", ',', 0, 1, false, 1);
    DefineArrayType(types, "A2", "", "A1", ',', 0, 1, false, 1);
    Recording("Third");
    DefineUnionType(types, "U", "", {"a=A1"}, "", false);
    Recording("Fourth");

    DeleteType(types, FindType(types, "T"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"First", "Second", "Third", "Fourth"}));
    // The order of the visits is left open, so both lists are sorted. Sorting keeps duplicates, so
    // a second visit would show among the expected 16 entries.
    std::sort(log.begin(), log.end());
    std::vector<std::string> expected;
    for (const char* r : {"First", "Second", "Third", "Fourth"})
        for (const char* d : {"T", "A1", "A2", "U"})
            expected.push_back(std::string(r) + "<-" + d);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(log, expected);
}

TEST_F(TypeRedefineTest, FreeingTheCollectionRunsNoDeletion) {
    {
        // At the end of the scope the model goes first and the collection after it, while the log
        // is still attached; a deletion run for T would leave R<-T in it.
        TTypes local;
        THTMLReference ref(&local);
        ConnectTypes(local, &ref);
        TType* t = DefineTextType(local, "T", "", false, 0, 1);
        DefineArrayType(local, "A", "", "T", ',', 0, 1, false, 1);
        TType* r = local.Add(RecordingClass);
        local.Rename(r, "R");
        ref.AssignAttributeType("P", "a", ttHTML, t);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(TypeRedefineTest, DeletingATypeNotInTheCollectionDoesNothing) {
    TTypes other;
    TType* stranger = DefineTextType(other, "T", "", false, 0, 1);
    DefineTextType(types, "T", "", false, 0, 1);
    Recording("R");
    // The collection holds a type of the same name, so this shows that deletion goes by object and
    // not by name.
    DeleteType(types, stranger);
    EXPECT_EQ(Names(), (std::vector<std::string>{"T", "R"}));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(other.Contains(stranger));
}

TEST_F(TypeRedefineTest, CollectionWithoutConnectionStillKeepsItsTypesConsistent) {
    TTypes local;
    // No ConnectTypes here: the array still goes with its element, though there is no model to
    // update.
    DefineTextType(local, "T", "", false, 0, 1);
    DefineArrayType(local, "A", "", "T", ',', 0, 1, false, 1);
    DeleteType(local, FindType(local, "T"));
    EXPECT_EQ(local.Count(), 0);
}

}  // namespace

// The language files name each attribute's type: renaming or deleting a type
// marks the kinds whose attributes or style properties name it, a
// redefinition under the same name marks none.
TEST_F(TypeRedefineTest, KindsThatNameTheTypeAreMarkedModified) {
    // Assigning types and earlier steps may have set the flags, so they are cleared before a step
    // whose marks are checked.
    auto clear = [&] {
        for (int k = 0; k < 11; ++k)
            model.SetModified(static_cast<TTagType>(k), false);
    };
    // Collects kinds in ascending number, so the expected lists must follow that order. ttASPLang
    // is left out; its attribute appears in the lists as ttASP.
    auto marked = [&] {
        std::vector<int> kinds;
        for (int k = 0; k < 11; ++k)
            if (k != ttASPLang && model.Modified(static_cast<TTagType>(k)))
                kinds.push_back(k);
        return kinds;
    };
    TType* t = DefineTextType(types, "T", "", false, 0, 1);
    TType* s = DefineTextType(types, "S", "", false, 0, 1);
    DefineArrayType(types, "Arr", "", "T", ',', 0, 1, false, 1);
    model.AssignAttributeType("TD", "width", ttXHTML, t);
    model.AssignAttributeType("", "!margin", ttCSS, t);
    // Names Arr, not T: renaming T leaves ttWML unmarked, while deleting T removes the array and
    // marks it.
    model.AssignAttributeType("card", "n", ttWML, FindType(types, "Arr"));
    model.AssignAttributeType("abs", "x", ttJS, s);
    model.AssignAttributeType("if", "c", ttASPLang, t);

    clear();
    RenameType(types, &model, t, "T");  // the same name: nothing
    EXPECT_EQ(marked(), std::vector<int>{});
    RenameType(types, nullptr, t, "T2");  // no model: nothing to mark
    EXPECT_EQ(marked(), std::vector<int>{});
    RenameType(types, &model, t, "t2");  // another case is another name in the file
    EXPECT_EQ(marked(), (std::vector<int>{ttHTML, ttCSS, ttASP}));
    EXPECT_EQ(t->Name(), "t2");

    clear();
    // The returned object replaces the old one, so t has to be reassigned before it is deleted
    // below.
    t = DefineTextType(types, "t2", "", false, 0, 1);  // redefined: the files keep the name
    EXPECT_EQ(marked(), std::vector<int>{});

    DeleteType(types, t);  // the array goes with it
    EXPECT_EQ(marked(), (std::vector<int>{ttHTML, ttCSS, ttASP, ttWML}));
    EXPECT_EQ(FindType(types, "Arr"), nullptr);
}
