/*
 * Tests the containers that find entries by name, along with the name comparison and hash. Index
 * and order can drift apart after removals, renames, swaps or copies, so the tests make such
 * changes and then compare lookups with positions. Where hand-picked cases are not enough, random
 * names or edits are checked against a simple model, namely the collation itself or a std::map.
 * The random sources have fixed seeds, which makes a failure repeatable.
 */
#include "model/IndexedList.h"
#include "model/ModelLists.h"
#include "platform/Collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// The list takes ownership of the item. The pointer returned lets a test tell two items of the
// same name apart.
TIndexedItem* Append(TIndexedList& list, const std::string& name) {
    return list.Append(std::make_unique<TIndexedItem>(), name);
}

std::vector<std::string> InOrder(const TIndexedList& list) {
    std::vector<std::string> names;
    for (TIndexedItem* item : list)
        names.push_back(item->Name());
    return names;
}

// Reads the same names as InOrder but through At, so comparing both shows whether positions and
// iteration agree.
std::vector<std::string> ByPosition(const TIndexedList& list) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.Count(); ++i)
        names.push_back(list.At(i)->Name());
    return names;
}

}  // namespace

TEST(IndexedList, FindsTheFirstItemOfANameInListOrder) {
    // Short names are kept in the index itself, long ones are read from the items.
    for (std::string p : {"", "a-name-longer-than-the-index-keeps-"}) {
        SCOPED_TRACE(p);
        TIndexedList list;
        TIndexedItem* td = Append(list, p + "td");
        Append(list, p + "TR");
        TIndexedItem* upper = Append(list, p + "TD");
        EXPECT_EQ(list.Find(p + "Td"), td);
        EXPECT_EQ(list.FindAll(p + "tD"), (std::vector<TIndexedItem*>{td, upper}));
        // With td gone, the next item of that name in list order has to take over.
        list.Extract(td);
        EXPECT_EQ(list.Find(p + "td"), upper);
        // A later item renamed into a name keeps its place behind the earlier one, and back.
        TIndexedItem* th = Append(list, p + "th");
        TIndexedItem* tr = list.Find(p + "tr");
        list.Rename(th, p + "TR");
        EXPECT_EQ(list.Find(p + "tr"), tr);
        // In the second round this also turns a long name into a short one, so the item changes
        // from one way of keeping names to the other.
        list.Rename(tr, "x");
        EXPECT_EQ(list.Find(p + "tr"), th);
        EXPECT_EQ(list.Find(p + "t"), nullptr);
        // Renaming does not move an item: the former TR is still first as x, and the former th is
        // still last.
        EXPECT_EQ(InOrder(list), (std::vector<std::string>{"x", p + "TD", p + "TR"}));
    }
}

TEST(IndexedList, ExactCaseListKeepsCaseVariantsApart) {
    TIndexedList list(true);
    TIndexedItem* lower = Append(list, "item");
    TIndexedItem* upper = Append(list, "Item");
    EXPECT_EQ(list.Find("item"), lower);
    EXPECT_EQ(list.Find("Item"), upper);
    EXPECT_EQ(list.Find("ITEM"), nullptr);
}

// Items keep their addresses through the exchange, so a, b and old stay valid and are found in the
// other list.
TEST(IndexedList, SwapExchangesContentsWithTheirIndexesAndPositions) {
    TIndexedList live, fresh;
    TIndexedItem* old = Append(live, "old");
    Append(live, "gone");
    live.Extract(live.Find("gone"));  // a hole, so that slots and positions differ
    TIndexedItem* a = Append(fresh, "A");
    TIndexedItem* b = Append(fresh, "b");
    live.Swap(fresh);
    EXPECT_EQ(live.Find("a"), a);
    EXPECT_EQ(live.IndexOf(b), 1u);
    EXPECT_EQ(live.Find("old"), nullptr);
    EXPECT_EQ(fresh.Find("OLD"), old);
    EXPECT_EQ(ByPosition(fresh), (std::vector<std::string>{"old"}));
    // Both go on working as lists after the exchange.
    Append(live, "c");
    live.Extract(a);
    EXPECT_EQ(ByPosition(live), (std::vector<std::string>{"b", "c"}));
}

// Setting or clearing one bit is not enough to fold case. D7 and F7, "@" and "`", and "[" and "{"
// differ by 0x20 just as "A" and "a" do, yet they must not match, while 8A and 9A differ by 0x10
// and must.
TEST(NameEqual, MatchesUnderTheCollationOfTheList) {
    struct Case {
        const char* a;
        const char* b;
        bool caseless, exact;
    } cases[] = {
        {"attribute1", "attribute1", true, true},
        {"attribute1", "attribute2", false, false},  // same beginning, last byte differs
        {"attribute1", "bttribute1", false, false},  // same end, first byte differs
        {"ATTRIBUTE1", "attribute1", true, false},
        {"\xC9t\xC9", "\xE9t\xE9", true, false},  // accented letters have case
        {"\x8A", "\x9A", true, false},            // and so do the extra Latin letters
        {"\xD7", "\xF7", false, false},           // multiplication and division signs do not
        {"ab", "abc", false, false},
        {"", "", true, true},
        // Past the first eight bytes, and the bytes beside the letters.
        {"Attribute-Long-Name", "attribute-long-NAME", true, false},
        {"prefixes\xC9SUFFIX", "PREFIXES\xE9suffix", true, false},
        {"@[`{@[`{x", "@[`{@[`{X", true, false},
        {"@", "`", false, false},
        {"[[[[[[[[", "{{{{{{{{", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(TNameEqual{false}(c.a, c.b), c.caseless);
        EXPECT_EQ(TNameEqual{true}(c.a, c.b), c.exact);
        if (c.caseless) {
            // Names that compare equal must share a hash, or a hashed lookup would search the
            // wrong bucket and miss them.
            EXPECT_EQ(TNameHash{false}(c.a), TNameHash{false}(c.b));
        }
    }
}

// Names that match get one hash, and matching is the collation's own
// equality, over random names of every length from bytes near the letters.
TEST(NameEqual, AgreesWithTheCollationOverRandomNames) {
    // The literal is split before the 0 because a hex escape takes all hex digits that follow, and
    // \xFF0 would be read as one value too large for a byte.
    const std::string bytes = "aAzZ@[`{\xC0\xE0\xDE\xFE\xD7\xF7\x8A\x9A\x9F\xFF"
                              "0\x7F";
    std::mt19937 random(11);
    auto name = [&](std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += bytes[random() % bytes.size()];
        return text;
    };
    for (int round = 0; round < 4000; ++round) {
        const std::string a = name(random() % 20);
        std::string b = a;
        // The same name with some bytes changed in case or replaced.
        for (char& c : b) {
            // A byte is replaced with a chance of 1 in 32 and otherwise changes at most in case.
            // Even at 19 bytes about half of the names stay untouched by replacement, so both
            // equal and unequal pairs come up often.
            const unsigned pick = random() % 4;
            if (pick == 0)
                c = static_cast<char>(Collation::UpperByte(static_cast<unsigned char>(c)));
            else if (pick == 1)
                c = static_cast<char>(Collation::FoldByte(static_cast<unsigned char>(c)));
            else if (pick == 2 && random() % 8 == 0)
                c = bytes[random() % bytes.size()];
        }
        // PrintToString escapes the bytes that could not be read in a plain message.
        SCOPED_TRACE(::testing::PrintToString(a) + " / " + ::testing::PrintToString(b));
        const bool same = Collation::SameText(a, b);
        ASSERT_EQ(TNameEqual{false}(a, b), same);
        ASSERT_EQ(TNameEqual{true}(a, b), a == b);
        if (same) {
            ASSERT_EQ(TNameHash{false}(a), TNameHash{false}(b));
        }
    }
}

// The first round leaves 334 of 1000 names and adds 50, the second leaves 128 of those 384 and
// adds 50 more. The plain vector gets the same edits and serves as the expected order.
TEST(IndexedList, PositionsStayRightThroughRemovalsAndCompaction) {
    TIndexedList list;
    std::vector<std::string> expected;
    for (int i = 0; i < 1000; ++i) {
        expected.push_back("n" + std::to_string(i));
        Append(list, expected.back());
    }
    // Remove two of every three, from the middle outwards, so that holes pile
    // up past the compaction point and appends land behind them.
    for (int round = 0; round < 2; ++round) {
        // Going from the end down keeps the positions still to be visited valid, since an erase
        // shifts only what lies behind it.
        for (std::size_t i = expected.size(); i-- > 0;)
            if (i % 3 != 0) {
                list.Extract(list.Find(expected[i]));
                expected.erase(expected.begin() + static_cast<long>(i));
            }
        for (int i = 0; i < 50; ++i) {
            expected.push_back("m" + std::to_string(round) + "_" + std::to_string(i));
            Append(list, expected.back());
        }
        ASSERT_EQ(list.Count(), expected.size());
        EXPECT_EQ(ByPosition(list), expected);
        EXPECT_EQ(InOrder(list), expected);
        for (std::size_t i = 0; i < expected.size(); i += 7)
            EXPECT_EQ(list.IndexOf(list.Find(expected[i])), i);
    }
    EXPECT_EQ(list.At(expected.size()), nullptr);
}

// The duplicate A5 sits at 40 behind a0 to a39. Deleting the first entry moves the pair to 4 and
// 39, and once the one at 4 is renamed, the lookup must move on to 39. The late entry then brings
// the count to 41, so 40 is the last valid index and Delete(41) throws.
TEST(AttrList, LongListsFindTheFirstNameAfterEveryKindOfChange) {
    TAttrList list;
    for (int i = 0; i < 40; ++i)
        list.Add("a" + std::to_string(i), nullptr);
    list.Add("A5", nullptr);  // a duplicate from a file: the first one counts
    EXPECT_EQ(list.IndexOf("a5"), 5);
    list.Delete(0);
    EXPECT_EQ(list.IndexOf("A5"), 4);
    list.Rename(4, "renamed");
    EXPECT_EQ(list.IndexOf("a5"), 39);
    EXPECT_EQ(list.IndexOf("RENAMED"), 4);
    list.Add("late", nullptr);
    EXPECT_EQ(list.IndexOf("LATE"), 40);
    EXPECT_EQ(list.IndexOf("none"), -1);
    EXPECT_THROW(list.Delete(41), std::out_of_range);
}

// A copy needs a lookup of its own. If it shared one with its source, renaming entry 7 in the copy
// would also make the source lose p7.
TEST(StyleSet, CopiesAndMovesFindTheirOwnNames) {
    TStyleSet set;
    for (int i = 0; i < 30; ++i)
        set.Add("p" + std::to_string(i));
    EXPECT_EQ(set.IndexOf("P7"), 7);  // long enough to be searched through its map

    TStyleSet copy = set;
    copy.Rename(7, "moved");
    copy.Add("p7");
    EXPECT_EQ(copy.IndexOf("p7"), 30);
    EXPECT_EQ(set.IndexOf("p7"), 7);
    set.Add("late");
    EXPECT_EQ(copy.IndexOf("late"), -1);

    TStyleSet moved = std::move(copy);
    EXPECT_EQ(moved.IndexOf("MOVED"), 7);
    set = moved;
    EXPECT_EQ(set.IndexOf("p7"), 30);
    EXPECT_EQ(set.IndexOf("late"), -1);
    // Emptying the source after the assignment shows that set does not depend on it.
    moved = TStyleSet();
    EXPECT_EQ(moved.IndexOf("p7"), -1);
    EXPECT_EQ(set.IndexOf("moved"), 7);
}

TEST(SortedList, StaysSortedAndFindsEveryKeyThroughRandomEdits) {
    TCompatList list;
    std::map<std::string, std::uint8_t, Collation::LessText> expected;
    std::uint32_t seed = 7;
    // The unsigned 32-bit arithmetic wraps around by definition, so the sequence is the same on
    // each platform.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int step = 0; step < 20000; ++step) {
        std::string key = (next() % 2 ? "T" : "t") + std::to_string(next() % 700);
        auto code = static_cast<std::uint8_t>(next() % 8);
        switch (next() % 3) {
        case 0:
            // emplace leaves an existing entry alone, so Add must likewise return false and keep
            // the first code when the key is present in any case.
            EXPECT_EQ(list.Add(key, code), expected.emplace(key, code).second);
            break;
        case 1:
            EXPECT_EQ(list.Remove(key), expected.erase(key) == 1);
            break;
        default: {
            std::string to = "r" + key;
            auto it = expected.find(key);
            // The target key may already exist. The entry under it then keeps its code and the
            // rekeyed one disappears, yet Rekey still returns true.
            EXPECT_EQ(list.Rekey(key, to), it != expected.end());
            if (it != expected.end()) {
                std::uint8_t c = it->second;
                expected.erase(it);
                expected.emplace(to, c);
            }
        }
        }
    }
    // This has to stop the test on a mismatch, because the loop below advances the map's iterator
    // without checking for its end.
    ASSERT_EQ(list.Count(), expected.size());
    auto it = expected.begin();
    for (const auto& [key, code] : list) {
        EXPECT_EQ(key, it->first);
        EXPECT_EQ(code, it->second);
        ++it;
    }
    // Only keys starting with t or T are rekeyed, so "rrT" keys are never created and serve as
    // sure misses.
    for (int i = 0; i < 700; ++i)
        for (const char* p : {"t", "rt", "rrT"}) {
            std::string key = p + std::to_string(i);
            auto found = expected.find(key);
            const std::uint8_t* code = list.Find(key);
            ASSERT_EQ(code != nullptr, found != expected.end()) << key;
            if (code) {
                EXPECT_EQ(*code, found->second);
            }
        }
}
