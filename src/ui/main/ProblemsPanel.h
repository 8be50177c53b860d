#pragma once
#include "rows/Problems.h"

#include <QDockWidget>
#include <cstdint>
#include <vector>

class QTreeView;
class TProblemsModel;
struct TSettings;

// The "Problems" panel docked in the main window: the problems of the
// reference set, one row each, with its kind, file, place and explanation.
// It only shows a list; the window keeps the problems current and refills
// the panel, which then copies the list only when it has changed.
class TProblemsPanel : public QDockWidget {
    Q_OBJECT
public:
    // The file column names the files of `settings`, which outlive the panel.
    explicit TProblemsPanel(const TSettings& settings, QWidget* parent = nullptr);
    ~TProblemsPanel() override;

    // Shows the list of `problems` when its generation differs from the one
    // shown, keeping the focused problem (found again by its file, place
    // and kind, or else by its position) and the scroll position.
    void Refill(const TProblems& problems);
    // Shows no problems (the list is not kept while the panel is hidden).
    void Clear();

    // What the tests read of the panel.
    QTreeView& List() const { return *lvProblems; }
    const std::vector<TProblem>& Shown() const;

signals:
    // A problem was double-clicked, or Enter was pressed on it.
    void Activated(const TProblem& problem);

private:
    QTreeView* lvProblems = nullptr;
    TProblemsModel* mdlProblems = nullptr;
    // The generation shown; none before the first fill.
    std::uint64_t generation_ = 0;
    bool filled_ = false;
};
