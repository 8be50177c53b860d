#pragma once
#include "rows/Problems.h"

#include <QDockWidget>
#include <cstdint>
#include <memory>
#include <vector>

class QTreeView;
class THTMLReference;
class TProblemsModel;
struct TModelChange;
struct TSettings;

// The "Problems" panel docked in the main window: the problems of the
// reference set, one row each, with its kind, file, place and explanation.
// The panel finds the problems when told the model changed as a whole and
// keeps them current from each stored change it is told of; it copies the
// list into its view only when it has changed.
class TProblemsPanel : public QDockWidget {
    Q_OBJECT
public:
    // The file column names the files of `settings`, which outlive the panel.
    explicit TProblemsPanel(const TSettings& settings, QWidget* parent = nullptr);
    ~TProblemsPanel() override;

    // Finds every problem of the model anew (after loading, reverting or a
    // change of much) and shows them.
    void FindAll(const THTMLReference& ref);
    // Keeps the problems current after one change; nothing while none are
    // kept.
    void Changed(const TModelChange& change);
    // Keeps and shows no problems (the panel is hidden).
    void Drop();
    // Shows the list of `problems` when its generation differs from the one
    // shown, keeping the focused problem (found again by its file, place
    // and kind, or else by its position) and the scroll position.
    void Refill(const TProblems& problems);
    // Shows no problems.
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
    std::unique_ptr<TProblems> problems_;
    // The model the problems were found in.
    const THTMLReference* ref_ = nullptr;
    // The generation shown; none before the first fill.
    std::uint64_t generation_ = 0;
    bool filled_ = false;
};
