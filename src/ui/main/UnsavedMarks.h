#pragma once
#include "base/Kinds.h"

#include <QObject>
#include <array>
#include <string_view>
#include <vector>

class QStatusBar;
class QWidget;
struct TGlobals;
struct TSettings;

// What is unsaved, at a glance: the window title's mark ("Marovane*"), the
// mark on the section rows of the kinds with changes, and the status line
// after a save. The model tells nobody of its changes, so the window asks
// for an update after every command and every stored change; an update
// reads a handful of flags and repaints only when a mark has changed.
class TUnsavedMarks : public QObject {
    Q_OBJECT
public:
    // `window` has "[*]" in its title; `grid` is repainted when a section's
    // mark changes.
    TUnsavedMarks(const TGlobals& globals, const TSettings& settings, QWidget& window,
                  QWidget& grid, QStatusBar& status);

    void Update();
    // Whether the section of this name (a kind's display name) is modified.
    bool SectionModified(std::string_view section) const;
    // The files unsaved right now, for a save to report on afterwards.
    std::vector<TRefFile> Unsaved() const;
    // After a save command: the status bar says what it wrote and what not.
    void ReportSave(const std::vector<TRefFile>& before);

private:
    const TGlobals& globals_;
    const TSettings& settings_;
    QWidget& window_;
    QWidget& grid_;
    QStatusBar& status_;
    std::array<bool, TagTypeCount> marked_{};
};
