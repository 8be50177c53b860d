#include "platform/Collation.h"
#include "platform/Errors.h"
#include "platform/Stream.h"
#include "reffiles/RefJson.h"
#include "types/PropTypeSupport.h"
#include "types/SystemLists.h"
#include "types/TypesFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace {

// What FindType answers by its index: the first type in collection order
// whose name matches, found here by a search of the whole collection.
TType* FirstOfName(const TTypes& types, std::string_view name) {
    for (int i = 0; i < types.Count(); ++i)
        if (Collation::SameText(types.Items(i)->Name(), name))
            return types.Items(i);
    return nullptr;
}

// The collection's index of names must answer as a search would, after each
// change that reading a types file, the builders and the type windows make.
TEST(TypesReading, AnswersAsFindTypeThroughTheChangesOfAReading) {
    TSystemLists lists;
    TTypes types{TTypeEnvironment{&lists, false, true, nullptr}};
    auto add = [&](const char* name) {
        TType* t = types.Add<TTextType>();
        types.Rename(t, name);
        return t;
    };
    add("Caption");
    add("Align");
    const std::string damaged = RefJson::Build(R"({"file": "types", "types": [
        {"class": "TTextType", "name": "Align", "description": "", "hasEditor": 0,
         "format": 0, "maxLength": 0},
        {"class": "TDateTimeType", "name": "When", "description": "", "hasEditor": 0,
         "format": "d t", "dateFormat": "d", "timeFormat": "t"}]})");

    struct TStep {
        const char* what;
        std::function<void()> change;
    };
    const TStep steps[] = {
        {"nothing yet", [] {}},
        {"a type appended", [&] { add("Length"); }},
        {"a second type of a name already there", [&] { add("caption"); }},
        {"a type appended, named after it was added",
         [&] { types.Rename(types.Add<TTextType>(), " Date-date"); }},
        {"a type redefined (the old one freed)",
         [&] { types.Redefine(" Date-date", TDateTimeType::StaticClass()); }},
        {"the first of two types of a name freed", [&] { types.Free(FindType(types, "Caption")); }},
        {"a type of a name already there, created earlier, renamed to it",
         [&] { types.Rename(FindType(types, "Align"), "CAPTION"); }},
        {"the first of two types of a name renamed away",
         [&] { types.Rename(FindType(types, "Caption"), "Length"); }},
        {"a type renamed to its own name in other letters",
         [&] { types.Rename(FindType(types, "length"), "LENGTH"); }},
        {"a type renamed to no name", [&] { types.Rename(FindType(types, "Caption"), ""); }},
        {"a type deleted", [&] { types.Delete(FindType(types, "Length")); }},
        {"a damaged file read into the filled collection",
         [&] {
             TMemoryStream content(damaged.substr(0, damaged.size() - 1));
             EXPECT_THROW(LoadTypes(types, content), EAbort);
         }},
        {"the collection cleared", [&] { types.Clear(); }},
        {"a type added to the empty collection", [&] { add("ALIGN"); }},
        {"a damaged file read into a collection of one type",
         [&] {
             TMemoryStream content(damaged.substr(0, damaged.size() - 1));
             EXPECT_THROW(LoadTypes(types, content), EAbort);
         }},
        {"the collection cleared again", [&] { types.Clear(); }},
        {"a damaged file read into the empty collection",
         [&] {
             TMemoryStream content(damaged.substr(0, damaged.size() - 1));
             EXPECT_THROW(LoadTypes(types, content), EAbort);
         }},
        {"a file read",
         [&] {
             TMemoryStream content(damaged);
             LoadTypes(types, content);
         }},
    };
    const char* names[] = {"Caption",    "CAPTION",    "Align",      "align",     "Length",  "When",
                           " When-date", " Date-date", " date-DATE", " TimeZone", "Missing", ""};
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        for (const char* name : names)
            EXPECT_EQ(FindType(types, name), FirstOfName(types, name)) << name;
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
