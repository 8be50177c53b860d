#pragma once
#include <string>
#include <vector>
// One entry of a check list: its text, whether it is checked, and whether
// the user may change it.
struct TCheckItem {
    std::string Name;
    bool Checked = false;
    bool Enabled = true;
};
using TCheckItems = std::vector<TCheckItem>;
