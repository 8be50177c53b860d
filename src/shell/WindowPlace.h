#pragma once
// Where the user left the main window, kept between runs in the settings
// file's [Window] section, which is updated in place like the others.
#include <vector>

struct TSettings;

struct TWindowRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TWindowRect&) const = default;
};

struct TWindowPlace {
    // The window's place when not maximised; a width of 0 when none is kept.
    TWindowRect Normal;
    bool Maximized = false;
    // The sizes the splitter gives the grid and the pane; the widths of the
    // grid's columns. Empty when none are kept.
    std::vector<int> Splitter;
    std::vector<int> Columns;
};

TWindowPlace ReadWindowPlace(const TSettings& settings);
// False when the settings file could not be written.
bool WriteWindowPlace(const TSettings& settings, const TWindowPlace& place);

// A kept place on the screen there is now: as large as it was, but no larger
// than the screen's free area (nor smaller than the window's minimum), and
// moved onto it where it would lie off it. A small window stays small.
TWindowRect FitOnScreen(const TWindowRect& kept, const TWindowRect& screen, int minWidth,
                        int minHeight);
