/*
 * Reads and writes the main window's place in the settings file and fits a kept place to the
 * present screen. Reading and writing each open the settings file anew, so no state is shared
 * between calls. Lists of sizes are kept as comma-separated text, which one helper builds and the
 * other parses. Fitting works on plain rectangles and touches neither the file nor a window, so
 * the caller has to apply it to what was read.
 */
#include "shell/WindowPlace.h"

#include "platform/IniFile.h"
#include "shell/Settings.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

constexpr const char* Section = "Window";

std::vector<int> ReadNumbers(const TIniFile& ini, const char* key) {
    const std::string text = ini.ReadString(Section, key, "");
    std::vector<int> numbers;
    const char* at = text.data();
    const char* end = at + text.size();
    while (at < end) {
        int n = 0;
        // from_chars skips no blanks and reports overflow as an error, so "200, 300" and a number
        // too large for int both give an empty list. "200,300" gives 200 and 300, and a comma at
        // the very end is accepted.
        const auto [next, error] = std::from_chars(at, end, n);
        // A list the user mended into something else is no list.
        if (error != std::errc() || n <= 0 || (next != end && *next != ','))
            return {};
        numbers.push_back(n);
        at = next == end ? end : next + 1;
    }
    return numbers;
}

std::string Numbers(const std::vector<int>& numbers) {
    std::string text;
    for (int n : numbers) {
        if (!text.empty())
            text += ',';
        text += std::to_string(n);
    }
    return text;
}

}  // namespace

TWindowPlace ReadWindowPlace(const TSettings& settings) {
    const TIniFile ini(settings.SettingsFileName());
    TWindowPlace place;
    // Clamped while still long long, so that the narrowing to int cannot change the value.
    auto number = [&](const char* key) {
        return static_cast<int>(
            std::clamp<long long>(ini.ReadInteger(Section, key, 0), -100000, 100000));
    };
    place.Normal = {number("Left"), number("Top"), number("Width"), number("Height")};
    if (place.Normal.Width <= 0 || place.Normal.Height <= 0)
        place.Normal = {};
    place.Maximized = ini.ReadInteger(Section, "Maximized", 0) != 0;
    place.Splitter = ReadNumbers(ini, "Splitter");
    place.Columns = ReadNumbers(ini, "Columns");
    return place;
}

bool WriteWindowPlace(const TSettings& settings, const TWindowPlace& place) {
    TIniFile ini(settings.SettingsFileName());
    // Without a width the four keys are left alone, so a place written earlier stays in the file.
    if (place.Normal.Width > 0) {
        ini.WriteInteger(Section, "Left", place.Normal.Left);
        ini.WriteInteger(Section, "Top", place.Normal.Top);
        ini.WriteInteger(Section, "Width", place.Normal.Width);
        ini.WriteInteger(Section, "Height", place.Normal.Height);
    }
    ini.WriteInteger(Section, "Maximized", place.Maximized ? 1 : 0);
    if (!place.Splitter.empty())
        ini.WriteString(Section, "Splitter", Numbers(place.Splitter));
    if (!place.Columns.empty())
        ini.WriteString(Section, "Columns", Numbers(place.Columns));
    return ini.UpdateFile();
}

TWindowRect FitOnScreen(const TWindowRect& kept, const TWindowRect& screen, int minWidth,
                        int minHeight) {
    TWindowRect r = kept;
    // Both operands are capped at the screen's width, so the minimum gives way on a narrow screen.
    // The clamps below rely on this: a window larger than the screen would put their upper bound
    // under the lower one, which std::clamp does not allow.
    r.Width = std::max(std::min(r.Width, screen.Width), std::min(minWidth, screen.Width));
    r.Height = std::max(std::min(r.Height, screen.Height), std::min(minHeight, screen.Height));
    // With a screen from 0 to 1920 and a window 800 wide, a Left of 1900 becomes 1120.
    r.Left = std::clamp(r.Left, screen.Left, screen.Left + screen.Width - r.Width);
    r.Top = std::clamp(r.Top, screen.Top, screen.Top + screen.Height - r.Height);
    return r;
}
