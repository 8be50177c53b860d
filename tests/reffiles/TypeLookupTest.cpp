#include "reffiles/TypeLookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The lookup answers what a search of the collection answers, however often
// and in whatever order names come: the first type of a name, in any case.
TEST(TypeLookup, AnswersAsTheCollectionDoesForEveryName) {
    TTypes types;
    auto add = [&](const std::string& name) {
        auto* type = types.Add<TTextType>();
        type->Name = name;
        return type;
    };
    TType* first = add("Text");
    add("TEXT");                   // a second type of the same name is never the answer
    for (int i = 0; i < 200; ++i)  // enough names for the index to grow
        add("T" + std::to_string(i));
    // Names around the length the lookup remembers by their bytes.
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

    TTypeLookup lookup(types);
    for (int round = 0; round < 3; ++round)
        for (const std::string& name : names)
            EXPECT_EQ(lookup.Find(name), FindType(types, name)) << name << " in round " << round;
    EXPECT_EQ(lookup.Find("tExT"), first);
}

}  // namespace
