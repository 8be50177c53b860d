#pragma once

struct TCompatContext;

// The modal windows and dialogs that a window opens. A window never creates
// another one itself: it asks this interface, so that it can be tested with
// scripted answers and without the windows it opens. A window that opens a
// new kind of dialog adds its method here, to the Qt implementation
// (ui/QtWindows) and to the scripted one of the tests.
class IWindows {
public:
    virtual ~IWindows() = default;

    // The about box.
    virtual void About() = 0;
    // The compatibility editor, modal; true when it changed the compatibility
    // reference (its list, or the file it is kept in).
    virtual bool Compatibility(TCompatContext& context) = 0;
};
