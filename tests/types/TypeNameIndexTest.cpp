/*
 * Takes one name index through a series of changes to its collection and, after each, compares its
 * answers with those of FindType. The steps run in order on the same collection, so each one
 * starts from what the step before left behind.
 */
#include "types/PropTypeSupport.h"
#include "types/SystemLists.h"
#include "types/TypesFile.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The index must answer as FindType would, after each change that reading a
// types file makes to the collection.
TEST(TypeNameIndex, AnswersAsFindTypeThroughTheChangesOfAReading) {
    TSystemLists lists;
    TTypes types{TTypeEnvironment{&lists, false, true, nullptr}};
    auto add = [&](const char* name) {
        TType* t = types.Add<TTextType>();
        t->Name = name;
        return t;
    };
    add("Caption");
    add("Align");
    // Built once, while the collection holds two types, and kept through all the steps, so later
    // answers cannot come from a rebuilt index.
    TTypeNameIndex index(types);

    struct TStep {
        const char* what;
        std::function<void()> change;
    };
    const TStep steps[] = {
        {"nothing yet", [] {}},
        {"a type appended", [&] { add("Length"); }},
        {"a second type of a name already there", [&] { add("caption"); }},
        {"a type appended, named after it was added",
         [&] { types.Add<TTextType>()->Name = " Date-date"; }},
        {"a type redefined (the old one freed)",
         [&] { types.Redefine(" Date-date", TDateTimeType::StaticClass()); }},
        {"the first of two types of a name freed", [&] { types.Free(FindType(types, "Caption")); }},
        {"the collection cleared", [&] { types.Clear(); }},
        {"a type added to the empty collection", [&] { add("ALIGN"); }},
    };
    const char* names[] = {"Caption",    "CAPTION",    "Align",   "align", "Length",
                           " Date-date", " date-DATE", "Missing", ""};
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Pointers are compared, so where two types share a name the index has to pick the same
        // object as FindType.
        for (const char* name : names)
            EXPECT_EQ(index.Find(name), FindType(types, name)) << name;
    }
}

}  // namespace
