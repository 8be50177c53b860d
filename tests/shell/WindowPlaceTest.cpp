/*
 * Takes a window's place through the settings file and back, then fits kept rectangles onto a
 * screen. The first two tests write a settings file into a fresh temporary folder and point
 * ConfigDir at it, so WriteWindowPlace and ReadWindowPlace work on that file alone. The last test
 * needs no file: FitOnScreen is given its rectangles directly.
 */
#include "shell/WindowPlace.h"

#include "platform/IniFile.h"
#include "shell/Settings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// The place goes into [Window] and comes back; the rest of the file stays
// as it was, comments and order included.
TEST(WindowPlace, KeptInTheSettingsFileInPlace) {
    TTempDir dir;
    TSettings settings;
    settings.ConfigDir = dir.File("");
    dir.Write("Quorble.ini", "; mine\n[References]\nHTML=h.ref\n\n[Window]\nWidth=5\n[Options]\n"
                             "TagCase=1\n");
    TWindowPlace place;
    place.Normal = {-20, 40, 800, 500};
    place.Maximized = true;
    place.Splitter = {600, 200};
    place.Columns = {220, 180, 160};
    ASSERT_TRUE(WriteWindowPlace(settings, place));
    // Width keeps its line and only changes its value, while the keys that were not there are
    // added at the end of the section, ahead of [Options].
    EXPECT_EQ(dir.Read("Quorble.ini"),
              "; mine\n[References]\nHTML=h.ref\n\n[Window]\nWidth=800\nLeft=-20\nTop=40\n"
              "Height=500\nMaximized=1\nSplitter=600,200\nColumns=220,180,160\n[Options]\n"
              "TagCase=1\n");
    const TWindowPlace back = ReadWindowPlace(settings);
    EXPECT_EQ(back.Normal, place.Normal);
    EXPECT_TRUE(back.Maximized);
    EXPECT_EQ(back.Splitter, place.Splitter);
    EXPECT_EQ(back.Columns, place.Columns);
}

// What a user mended by hand into nonsense is not used.
TEST(WindowPlace, NothingKeptOrNonsenseGivesNothing) {
    TTempDir dir;
    TSettings settings;
    settings.ConfigDir = dir.File("");
    EXPECT_EQ(ReadWindowPlace(settings).Normal.Width, 0);
    // One bad number spoils its whole group: Width=-3 drops the rectangle although Height=400
    // would do, and 600 and 5 go with their bad neighbours.
    dir.Write("Quorble.ini", "[Window]\nWidth=-3\nHeight=400\nSplitter=600,x\nColumns=0,5\n");
    const TWindowPlace place = ReadWindowPlace(settings);
    EXPECT_EQ(place.Normal, TWindowRect{});
    EXPECT_FALSE(place.Maximized);
    EXPECT_TRUE(place.Splitter.empty());
    EXPECT_TRUE(place.Columns.empty());
}

// The size is settled before the position. A 600 by 400 window kept at 2000,1500 moves to 1280 -
// 600 = 680 and 800 - 400 = 400.
TEST(WindowPlace, FitsOnTheScreenAndSmallStaysSmall) {
    const TWindowRect screen{0, 0, 1280, 800};
    struct TCase {
        const char* what;
        TWindowRect kept, fitted;
    } cases[] = {
        {"on the screen", {100, 50, 900, 600}, {100, 50, 900, 600}},
        {"small", {10, 10, 420, 300}, {10, 10, 420, 300}},
        {"below the minimum", {10, 10, 100, 80}, {10, 10, 320, 240}},
        {"larger than the screen", {0, 0, 2400, 1600}, {0, 0, 1280, 800}},
        {"off to the right and below", {2000, 1500, 600, 400}, {680, 400, 600, 400}},
        {"off to the left and above", {-900, -50, 600, 400}, {0, 0, 600, 400}},
        {"half off", {1000, 100, 600, 400}, {680, 100, 600, 400}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FitOnScreen(c.kept, screen, 320, 240), c.fitted) << c.what;
    // A second screen to the left of the first.
    EXPECT_EQ(FitOnScreen({-1500, 0, 600, 400}, {-1920, 0, 1920, 1080}, 320, 240),
              (TWindowRect{-1500, 0, 600, 400}));
}
