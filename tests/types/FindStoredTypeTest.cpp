#include "platform/Collation.h"
#include "types/PropTypeSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A search of the whole collection: the first type of a name, in any case.
TType* FirstOfName(const TTypes& types, const std::string& name) {
    for (int i = 0; i < types.Count(); ++i)
        if (Collation::SameText(types.Items(i)->Name(), name))
            return types.Items(i);
    return nullptr;
}

// The readers' lookup answers what a search of the collection answers,
// however often and in whatever order names come; the empty name, which files
// write for no type, names none.
TEST(FindStoredType, AnswersAsTheCollectionDoesForEveryName) {
    TTypes types;
    auto add = [&](const std::string& name) {
        auto* type = types.Add<TTextType>();
        types.Rename(type, name);
        return type;
    };
    TType* first = add("Text");
    add("TEXT");                   // a second type of the same name is never the answer
    for (int i = 0; i < 200; ++i)  // enough names for the index to grow
        add("T" + std::to_string(i));
    // Names around the lengths that the hash takes eight bytes at a time.
    for (std::size_t length : {29, 30, 31, 64, 255})
        add(std::string(length - 1, 'L') + "x");
    std::vector<std::string> names = {"text", "Text", "TEXT", "", "NoSuchType", "t7", "T199"};
    for (std::size_t length : {29, 30, 31, 64, 255}) {
        names.push_back(std::string(length - 1, 'L') + "x");
        names.push_back(std::string(length - 1, 'l') + "X");
        names.push_back(std::string(length - 1, 'L') + "y");
    }
    for (int i = 0; i < 200; i += 3)
        names.push_back((i % 2 ? "t" : "T") + std::to_string(i));

    types.Rename(types.Add<TTextType>(), "");  // a type without a name is not what "" names
    for (int round = 0; round < 3; ++round)
        for (const std::string& name : names)
            EXPECT_EQ(FindStoredType(types, name),
                      name.empty() ? nullptr : FirstOfName(types, name))
                << name << " in round " << round;
    EXPECT_EQ(FindStoredType(types, "tExT"), first);
}

}  // namespace
