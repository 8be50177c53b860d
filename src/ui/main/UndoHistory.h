#pragma once
// The main window's history of changes: each step keeps the images of what
// it touched (rows/UndoImage.h) before and after, and going back or forward
// puts the images back. The modified flags follow the steps: a file is
// modified exactly when a step that changed it lies between the state last
// saved (or loaded) and the state shown.
#include "base/Kinds.h"
#include "rows/UndoImage.h"

#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

class QUndoStack;
class THTMLReference;

// The row a step is shown at: before it for undo, after it for redo.
struct TUndoRow {
    TTagType Kind = ttHTML;
    std::string Tag, Attr;
};

class TUndoHistory : public QObject, public IUndoSteps {
    Q_OBJECT
public:
    // The history keeps at least this many steps.
    static constexpr int Limit = 100;

    TUndoHistory(THTMLReference& ref, QObject* parent = nullptr);
    ~TUndoHistory() override;

    QUndoStack& Stack() const { return *stack_; }

    void Begin(const std::string& text, const std::vector<TUndoUnit>& units, bool renamed) override;
    void End() override;
    void JoinNext(TTagType kind, const std::string& tag) override;
    void Reloaded() override { Clear(); }

    // After a reload (Revert, Open, a window that replaced what the images
    // point at): no step is left.
    void Clear();
    // After a save: the files that are not modified now are as saved.
    void Saved() override;
    // A file marked modified by a change outside the history is no longer
    // as saved in any state.
    void Sync();

    // The row the window shows; asked when a step begins and ends.
    std::function<TUndoRow()> CurrentRow;
    // Told after an undo or redo has put images back, with the row to show
    // and the units of every step that ran.
    std::function<void(const TUndoRow&, const std::vector<TUndoUnit>&)> Restored;

private:
    class TStep;
    friend class TStep;
    static constexpr std::size_t CompatFile = TagTypeCount;
    static constexpr std::size_t TypesFile = TagTypeCount + 1;
    static constexpr std::size_t FileCount = TagTypeCount + 2;

    bool FileModified(std::size_t file) const;
    void SetFileModified(std::size_t file, bool modified);
    std::uint64_t CurrentState() const;
    void MarkCleanNow();
    static bool StepChanged(const TUndoFiles& files, std::size_t file);
    void UpdateFlags();
    void AfterRestore(const TUndoRow& row, const std::vector<TUndoUnit>& units);
    static std::string UnitKey(const TUndoUnit& unit);
    // Whether the step being made has an image of the unit already.
    bool Covered(const TUndoUnit& unit) const;

    THTMLReference& ref_;
    QUndoStack* stack_;
    // The state of each file as last saved or loaded; none when that state
    // is no longer in the history.
    std::array<std::optional<std::uint64_t>, FileCount> clean_{};
    std::uint64_t baseState_ = 0;
    std::uint64_t nextState_ = 1;

    // The step being made.
    int depth_ = 0;
    std::string text_;
    std::vector<TUndoUnit> units_;
    std::vector<TUndoImage> befores_;
    std::unordered_set<std::string> imaged_;  // UnitKey of units_
    TUndoRow rowBefore_;
    std::optional<TUndoRow> joinNext_;  // Attr unused
    // Set by a step that was undone or redone, until the stack has moved.
    std::optional<TUndoRow> restored_;
    std::vector<TUndoUnit> restoredUnits_;
};
