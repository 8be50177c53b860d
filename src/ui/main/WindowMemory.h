#pragma once
#include "shell/WindowPlace.h"

#include <QObject>

class QMainWindow;
class QSplitter;
class TGroupedView;
struct TSettings;

// The main window's place, maximised state, splitter and grid column widths,
// restored from the settings file before the window is shown and kept there
// when it closes. The splitter's sizes are those last seen with the pane
// shown, since a hidden pane has none.
class TWindowMemory : public QObject {
    Q_OBJECT
public:
    TWindowMemory(const TSettings& settings, QMainWindow& window, QSplitter& splitter,
                  TGroupedView& grid);

    void Restore();
    void Keep();

private:
    const TSettings& settings_;
    QMainWindow& window_;
    QSplitter& splitter_;
    TGroupedView& grid_;
    TWindowPlace place_;

    void NoteSplitter();
};
