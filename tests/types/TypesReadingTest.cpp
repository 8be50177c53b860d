#include "platform/Errors.h"
#include "platform/Stream.h"
#include "reffiles/RefJson.h"
#include "types/PropTypeSupport.h"
#include "types/SystemLists.h"
#include "types/TypesFile.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The index must answer as FindType would, after each change that reading a
// types file makes to the collection.
TEST(TypesReading, AnswersAsFindTypeThroughTheChangesOfAReading) {
    TSystemLists lists;
    TTypes types{TTypeEnvironment{&lists, false, true, nullptr}};
    auto add = [&](const char* name) {
        TType* t = types.Add<TTextType>();
        t->Name = name;
        return t;
    };
    add("Caption");
    add("Align");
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
        for (const char* name : names)
            EXPECT_EQ(index.Find(name), FindType(types, name)) << name;
    }
}

// Every start-up reads the types into an empty collection, in one pass: a
// damaged file, wherever it ends, must leave the collection empty again.
TEST(TypesReading, AFailedReadIntoAnEmptyCollectionLeavesItEmpty) {
    const std::string good = RefJson::Build(R"({"file": "types", "types": [
        {"class": "TTextType", "name": " Stamp-date", "description": "", "hasEditor": 0,
         "format": 0, "maxLength": 0},
        {"class": "TDateTimeType", "name": "Stamp", "description": "", "hasEditor": 0,
         "format": "d t", "dateFormat": "d", "timeFormat": "t"},
        {"class": "TArrayType", "name": "Stamps", "description": "", "hasEditor": 0,
         "minCount": 0, "maxCount": 2, "separator": ",", "allowDuplicates": 0, "groupSize": 1,
         "elementType": "stamp"}]})");
    TSystemLists lists;
    std::size_t failed = 0;
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        TTypes types{TTypeEnvironment{&lists, false, true, nullptr}};
        types.Modified = true;
        TMemoryStream content(good.substr(0, cut));
        try {
            LoadTypes(types, content);
            continue;  // cut between two records: a shorter sound file
        } catch (const EAbort&) {
            ++failed;
        }
        EXPECT_EQ(types.Count(), 0) << cut;
        EXPECT_TRUE(types.Modified);
        EXPECT_EQ(types.TimeZoneType, nullptr);
    }
    EXPECT_EQ(failed, good.size() - 2);  // all but the cuts after the first two records
    TTypes types{TTypeEnvironment{&lists, false, true, nullptr}};
    TMemoryStream content(good);
    LoadTypes(types, content);
    // The part type of the file was replaced by the rebuilt one, which the array names.
    auto* array = static_cast<TArrayType*>(FindType(types, "Stamps"));
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->ElementType, FindType(types, "Stamp"));
    EXPECT_NE(dynamic_cast<TDateTimeType*>(FindType(types, " Stamp-date")), nullptr);
}

}  // namespace
