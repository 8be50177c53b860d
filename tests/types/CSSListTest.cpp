/*
 * Pins down how the string lists look up, sort and split text, with and without regard to case.
 * Small hand-written lists cover names, duplicates and insertion places. The order of entries that
 * compare equal is part of the expected behaviour, so random lists are also sorted by a plain
 * quicksort written here and compared entry by entry, attached objects included.
 */
#include "types/CSSList.h"
#include "platform/Collation.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>

TEST(StringList2, NamesAndValues) {
    TStringList2 list{"Left=Align left", "right"};
    EXPECT_EQ(list.FindName("LEFT"), 0);
    // An entry without an equals sign has no name, so FindName misses it although IndexOf finds it
    // as a whole text.
    EXPECT_EQ(list.FindName("right"), -1);
    EXPECT_EQ(list.GetValue("left"), "Align left");
    EXPECT_EQ(list.GetValue("nothing"), "");
    EXPECT_EQ(list.IndexOf("RIGHT"), 1);
}

TEST(CaseSensitiveStringList, LookupsKeepCase) {
    TCaseSensitiveStringList list{"Red", "red", "A=1", "a=2"};
    // Each pair differs only in case, so a lookup that ignored case would stop at the first of the
    // two and give the wrong index.
    EXPECT_EQ(list.IndexOf("red"), 1);
    EXPECT_EQ(list.IndexOf("RED"), -1);
    EXPECT_EQ(list.FindName("a"), 3);
    EXPECT_EQ(list.GetValue("A"), "1");
    TCaseSensitiveStringList empty;
    EXPECT_EQ(empty.FindName("a"), -1);
}

TEST(StringListSorting, SortedInsertAndFind) {
    TCaseSensitiveStringList cs;
    cs.SetSorted(true);
    for (const char* s : {"b", "B", "a", "A"})
        cs.Add(s);
    // Capitals have lower byte values than small letters, so B comes before a.
    EXPECT_EQ(cs.ToVector(), (std::vector<std::string>{"A", "B", "a", "b"}));

    TStringList2 ci;
    ci.SetSorted(true);
    for (const char* s : {"b", "B", "a", "c"})
        ci.Add(s);  // "B" is a duplicate of "b" and ignored
    EXPECT_EQ(ci.ToVector(), (std::vector<std::string>{"a", "b", "c"}));
    ci.Duplicates = TStringList::TDuplicates::Error;
    EXPECT_THROW(ci.Add("C"), EError);
    // The list holds no "x", so this is not about duplicates: a sorted list refuses an insertion
    // at a given position.
    EXPECT_THROW(ci.Insert(0, "x"), EError);

    int index = -1;
    TStringList2 empty;
    EXPECT_FALSE(empty.Find("x", index));
    // Even when nothing is found, the index is set to the place where the text would go, here 0.
    EXPECT_EQ(index, 0);
}

TEST(StringListSorting, FindWithDuplicatesGivesFirstEqualOrInsertPlace) {
    TStringList2 list;
    list.Duplicates = TStringList::TDuplicates::Accept;
    list.SetSorted(true);
    for (const char* s : {"b", "b", "b", "a", "c"})
        list.Add(s);
    int index = -1;
    EXPECT_TRUE(list.Find("b", index));
    EXPECT_EQ(list[index], "b");
    EXPECT_FALSE(list.Find("bb", index));
    // The list is a, b, b, b, c, so "bb" belongs after the last b at 3 and before c, at 4.
    EXPECT_EQ(index, 4);
}

TEST(StringListSorting, SortOfAMarkedListDoesNothing) {
    TCaseSensitiveStringList list{"b", "a"};
    // Marking the list as sorted puts it in order at once, giving a, b. Replacing entry 0 then
    // gives z, b, which Sort() leaves alone because the mark is still set.
    list.SetSorted(true);
    list.SetString(0, "z");  // breaks the order behind the list's back
    list.Sort();
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"z", "b"}));
}

TEST(StringListSorting, SortKeepsObjectsWithTheirTexts) {
    int one = 1, two = 2, three = 3;
    TStringList2 list;
    list.AddObject("c", &three);
    list.AddObject("A", &one);
    list.AddObject("b", &two);
    list.Sort();
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"A", "b", "c"}));
    // The objects must move along with their texts: "A" was added second but ends at index 0.
    EXPECT_EQ(list.Objects(0), &one);
    EXPECT_EQ(list.Objects(2), &three);
}

TEST(StringListSorting, EqualEntriesComeOutAsTheQuicksortLeavesThem) {
    // The order of entries that compare equal is what callers see: a list
    // already in order but holding equal entries is still sorted as before.
    struct Case {
        // In the first case the pivot is "a" at index 0. Both scans stop at once on entries equal
        // to it, and the swap turns a, A into A, a.
        std::vector<std::string> in, out;
    } cases[] = {
        {{"a", "A"}, {"A", "a"}},
        {{"a", "b", "B"}, {"a", "B", "b"}},
        {{"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
        {{"d", "C", "b", "A"}, {"A", "b", "C", "d"}},
    };
    for (const Case& c : cases) {
        TStringList list;
        for (const std::string& s : c.in)
            list.Add(s);
        list.Sort();
        EXPECT_EQ(list.ToVector(), c.out) << c.in.front();
    }
    // With case, byte order: capitals first.
    TCaseSensitiveStringList exact{"b", "\xE9", "B", "a", "\xC9"};
    // The two high bytes end up after the small letters, so bytes are compared as unsigned values.
    exact.Sort();
    EXPECT_EQ(exact.ToVector(), (std::vector<std::string>{"B", "a", "b", "\xC9", "\xE9"}));
}

// The classic quicksort on the entries themselves, as the order of equal
// entries is defined by it.
template <class TCompare>
void ClassicQuickSort(std::vector<std::pair<std::string, int>>& items, int l, int r,
                      TCompare compare) {
    int i, j;
    do {
        i = l;
        j = r;
        // The pivot is a copy because the swaps below may move the entry it came from.
        const std::string pivot = items[(l + r) / 2].first;
        do {
            // Both scans stop at entries equal to the pivot, so equal entries get swapped too.
            // Skipping them would give another order among equals, the very thing compared here.
            while (compare(items[i].first, pivot) < 0)
                ++i;
            while (compare(items[j].first, pivot) > 0)
                --j;
            // When i and j meet, the entry is swapped with itself, but both indexes still move on.
            // With a strict comparison they would stay equal and the loop would never end.
            if (i <= j) {
                std::swap(items[i], items[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        // The left part is sorted by recursion, the right part by going round the outer loop with
        // l moved up to i.
        if (l < j)
            ClassicQuickSort(items, l, j, compare);
        l = i;
    } while (i < r);
}

TEST(StringListSorting, EveryListComesOutAsTheClassicQuicksortLeavesIt) {
    // Holds case pairs, bytes above 127 and a single zero byte. That last one is built with an
    // explicit length, since a plain literal would end at the zero and give an empty string.
    const std::string pieces[] = {"a",    "A",    "b",      "B",
                                  "\xE9", "\xC9", "attrib", std::string(1, '\0')};
    // A fixed seed gives the same lists on every run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        // The remainders by 2 and by 3 are independent, so both kinds of list get both kinds of
        // content: round 2 is folded and distinct, round 5 exact and distinct.
        const bool exact = round % 2 == 1;
        // Lists whose entries all differ (a number of their own at the end)
        // as well as lists with entries equal but for case, or equal.
        const bool distinct = round % 3 == 2;
        const int count = 2 + static_cast<int>(random() % 40);
        std::vector<std::pair<std::string, int>> expected;
        for (int k = 0; k < count; ++k) {
            std::string text;
            // Zero to three pieces are joined, so empty texts and repeated ones occur as well.
            for (unsigned n = random() % 4; n > 0; --n)
                text += pieces[random() % std::size(pieces)];
            if (distinct)
                text += std::to_string(k);
            expected.emplace_back(text, k);
        }
        TStringList folded;
        TCaseSensitiveStringList withCase;
        TStringList& list = exact ? static_cast<TStringList&>(withCase) : folded;
        // The starting index plus one is stored as a pointer value that is never dereferenced.
        // Adding one keeps entry 0 from looking like a null object.
        auto tag = [](int k) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(k + 1)); };
        for (const auto& [text, k] : expected)
            list.AddObject(text, tag(k));
        list.Sort();
        ClassicQuickSort(expected, 0, count - 1,
                         exact ? Collation::CompareStr : Collation::CompareText);
        for (int k = 0; k < count; ++k) {
            ASSERT_EQ(list[k], expected[k].first) << "round " << round << ", entry " << k;
            // Texts alone cannot tell equal entries apart; the tag shows which of the original
            // entries ended up here.
            ASSERT_EQ(list.Objects(k), tag(expected[k].second))
                << "round " << round << ", entry " << k;
        }
    }
}

TEST(StringList, TextSplitsAtEveryLineBreakForm) {
    TStringList list;
    // The carriage return and line feed after "gray" count as one break, or an empty entry would
    // follow it. Text() writes this pair after each entry, the last included, whatever break was
    // read.
    list.SetText("black\rgray\r\nsilver\nwhite");
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"black", "gray", "silver", "white"}));
    EXPECT_EQ(list.Text(), "black\r\ngray\r\nsilver\r\nwhite\r\n");
}
