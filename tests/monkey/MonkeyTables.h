#pragma once
// The tables of the monkey: the windows it reaches, the actions it takes and
// the checks it runs. A new window is covered by a line in MonkeyWindows();
// a new check by a line in the table of MonkeyChecks.cpp.
#include "monkey/Monkey.h"

#include <vector>

class QWidget;
class TfrmEditRef;

struct TMonkeyWindow {
    const char* name;
    // The class of the window or of the part of the main window; a part
    // counts as reached when it is shown.
    const char* className;
    // The command of the main window that opens or shows it; none for the
    // main window itself.
    const char* opener;
};
const std::vector<TMonkeyWindow>& MonkeyWindows();

// One random action in the active window; `nested` when a modal window is
// open over the main window.
void MonkeyAct(TMonkey& monkey, QWidget* active, bool nested);
// No cell editor open and no row in editing.
bool MonkeyWindowAtRest(const TfrmEditRef& window);
// Closes an open cell editor and takes back a row in editing.
void MonkeyLeaveEditing(TMonkey& monkey);
// Closes the active popup or modal window.
void MonkeyCloseActive(TMonkey& monkey);

// The checks of the main window at rest; `all` checks every file kind.
void MonkeyRunChecks(TMonkey& monkey, bool all);
// What changed on disk between two steps: only the files the kinds are kept
// in, each replaced one with its ".org" or ".bak" copy.
void MonkeyCheckFileChanges(TMonkey& monkey, const TWatchedFiles& before,
                            const TWatchedFiles& after);
