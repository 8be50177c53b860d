#include "ui/main/UndoHistory.h"

#include "base/Texts.h"
#include "model/ReferenceModel.h"
#include "platform/Collation.h"
#include "platform/qt/QtText.h"
#include "types/PropTypeSupport.h"

#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>

namespace {

// The row the window shows, unless it is not that of a unit (a page
// applied on leaving its row): then the row of the first unit, or the last.
TUndoRow RowOfUnits(TUndoRow row, const std::vector<TUndoUnit>& units, bool last) {
    auto stands = [&](const TUndoUnit& u) {
        if (u.What == TUndoUnit::TWhat::Style)
            return row.Kind == ttCSS && row.Tag == Texts::PropertiesTag &&
                   Collation::SameText(row.Attr, u.Name);
        return u.What == TUndoUnit::TWhat::Entry && DataKind(row.Kind) == u.Kind &&
               Collation::SameText(row.Tag, u.Name);
    };
    if (units.empty() || std::any_of(units.begin(), units.end(), stands))
        return row;
    const TUndoUnit& u = last ? units.back() : units.front();
    if (u.What == TUndoUnit::TWhat::Style)
        return {ttCSS, Texts::PropertiesTag, u.Name};
    if (u.What == TUndoUnit::TWhat::Entry)
        return {u.Kind, u.Name, {}};
    return row;
}

}  // namespace

class TUndoHistory::TStep : public QUndoCommand {
public:
    TStep(TUndoHistory& history, const std::string& text) : history_(history) {
        setText(ToQString(text));
    }

    void undo() override {
        for (auto it = Befores.rbegin(); it != Befores.rend(); ++it)
            it->Restore(history_.ref_);
        history_.restored_ = RowBefore;
        Ran();
    }
    void redo() override {
        // Pushed after it was done.
        if (std::exchange(pushed_, false))
            return;
        After.Restore(history_.ref_);
        history_.restored_ = RowAfter;
        Ran();
    }

    std::vector<TUndoImage> Befores;
    TUndoImage After;
    TUndoFiles Files;
    TUndoRow RowBefore, RowAfter;
    // The state before the step and after it.
    std::uint64_t Prev = 0, State = 0;

private:
    void Ran() {
        const auto& units = After.Units();
        history_.restoredUnits_.insert(history_.restoredUnits_.end(), units.begin(), units.end());
    }
    TUndoHistory& history_;
    bool pushed_ = true;
};

TUndoHistory::TUndoHistory(THTMLReference& ref, QObject* parent)
    : QObject(parent), ref_(ref), stack_(new QUndoStack(this)) {
    stack_->setUndoLimit(Limit);
    // The stack moves its index after the steps have run (all of them, when
    // the history view jumps).
    connect(stack_, &QUndoStack::indexChanged, this, [this] {
        std::vector<TUndoUnit> units = std::exchange(restoredUnits_, {});
        if (auto row = std::exchange(restored_, std::nullopt))
            AfterRestore(*row, units);
    });
    Clear();
}

TUndoHistory::~TUndoHistory() {
    // The stack tells of its steps going; this part of the history is gone by
    // the time the children would be freed.
    disconnect(stack_, nullptr, this, nullptr);
    delete stack_;
}

bool TUndoHistory::FileModified(std::size_t file) const {
    if (file == TypesFile)
        return ref_.Types && ref_.Types->Modified;
    return file == CompatFile ? ref_.CompatModified : ref_.Modified(static_cast<TTagType>(file));
}

void TUndoHistory::SetFileModified(std::size_t file, bool modified) {
    if (file == TypesFile) {
        if (ref_.Types)
            ref_.Types->Modified = modified;
    } else if (file == CompatFile) {
        ref_.CompatModified = modified;
    } else {
        ref_.SetModified(static_cast<TTagType>(file), modified);
    }
}

bool TUndoHistory::StepChanged(const TUndoFiles& files, std::size_t file) {
    if (file == TypesFile)
        return files.Types;
    return file == CompatFile ? files.Compat : files.Kinds[file];
}

std::uint64_t TUndoHistory::CurrentState() const {
    const int index = stack_->index();
    if (index > 0)
        return static_cast<const TStep*>(stack_->command(index - 1))->State;
    // The oldest steps may have been dropped past the limit.
    return stack_->count() > 0 ? static_cast<const TStep*>(stack_->command(0))->Prev : baseState_;
}

// A file not modified now is as saved in the state shown.
void TUndoHistory::MarkCleanNow() {
    const std::uint64_t state = CurrentState();
    for (std::size_t f = 0; f < FileCount; ++f)
        if (f != ttXHTML && f != ttASPLang && !FileModified(f))
            clean_[f] = state;
}

void TUndoHistory::Clear() {
    depth_ = 0;
    befores_.clear();
    joinNext_.reset();
    stack_->clear();
    // No image names a type the collection let go of any more.
    if (ref_.Types)
        ref_.Types->ReleaseFreed();
    baseState_ = nextState_++;
    clean_.fill(std::nullopt);
    MarkCleanNow();
}

void TUndoHistory::Saved() {
    MarkCleanNow();
}

void TUndoHistory::Sync() {
    const std::uint64_t state = CurrentState();
    for (std::size_t f = 0; f < FileCount; ++f)
        if (clean_[f] == state && FileModified(f))
            clean_[f].reset();
}

void TUndoHistory::Begin(const std::string& text, const std::vector<TUndoUnit>& units,
                         bool renamed) {
    if (depth_++ == 0) {
        Sync();
        text_ = text;
        units_.clear();
        imaged_.clear();
        befores_.clear();
        rowBefore_ = RowOfUnits(CurrentRow ? CurrentRow() : TUndoRow{}, units, false);
    } else if (renamed) {
        text_ = text;
    }
    // A unit imaged earlier in the step is restored from that older image,
    // which undo puts back last: a later image of it would only be
    // overwritten. A step over many rows names its units once, and the
    // store of each row, begun inside it, then takes no image of its own.
    std::vector<TUndoUnit> fresh;
    for (const TUndoUnit& u : units)
        if (!Covered(u)) {
            fresh.push_back(u);
            units_.push_back(u);
            imaged_.insert(UnitKey(u));
        }
    if (!fresh.empty() || befores_.empty())
        befores_.push_back(TUndoImage::Take(ref_, fresh));
}

std::string TUndoHistory::UnitKey(const TUndoUnit& unit) {
    return std::to_string(static_cast<int>(unit.What)) + ":" +
           std::to_string(static_cast<int>(unit.Kind)) + ":" + unit.Name;
}

bool TUndoHistory::Covered(const TUndoUnit& unit) const {
    if (imaged_.contains(UnitKey(unit)))
        return true;
    // The whole of a kind holds its entries, and that of CSS the style properties.
    const bool inKind =
        unit.What == TUndoUnit::TWhat::Entry || unit.What == TUndoUnit::TWhat::Style;
    return inKind && imaged_.contains(UnitKey(TUndoUnit::WholeKind(unit.Kind)));
}

void TUndoHistory::JoinNext(TTagType kind, const std::string& tag) {
    joinNext_ = TUndoRow{DataKind(kind), tag, {}};
}

void TUndoHistory::End() {
    if (depth_ == 0 || --depth_ > 0)
        return;
    // Run from a destructor, perhaps while a refusal unwinds: nothing leaves here.
    try {
        // Each image before is compared with the same units after, and
        // keeps what the step changed.
        TUndoFiles files;
        std::optional<TUndoImage> after;
        for (TUndoImage& before : befores_) {
            TUndoImage now = TUndoImage::Take(ref_, before.Units());
            files |= TUndoImage::Settle(before, now);
            if (befores_.size() == 1)
                after = std::move(now);
        }
        if (!after)
            after = TUndoImage::Take(ref_, units_);
        std::optional<TUndoRow> join = std::exchange(joinNext_, std::nullopt);
        if (!files.Any()) {
            befores_.clear();
            joinNext_ = join;  // a step that changed nothing joins nothing
            return;
        }
        const TUndoRow rowAfter = RowOfUnits(CurrentRow ? CurrentRow() : TUndoRow{}, units_, true);
        const int index = stack_->index();
        auto* top = index > 0 && index == stack_->count()
                        ? static_cast<TStep*>(const_cast<QUndoCommand*>(stack_->command(index - 1)))
                        : nullptr;
        const bool joins = top != nullptr && join &&
                           std::any_of(units_.begin(), units_.end(), [&](const TUndoUnit& u) {
                               return u.What == TUndoUnit::TWhat::Entry && u.Kind == join->Kind &&
                                      u.Name == join->Tag;
                           });
        if (joins) {
            // The earlier images stay; the step now ends where this one does.
            std::vector<TUndoUnit> all = top->After.Units();
            all.insert(all.end(), units_.begin(), units_.end());
            for (TUndoImage& before : befores_)
                top->Befores.push_back(std::move(before));
            top->After = TUndoImage::Take(ref_, all);
            top->Files |= files;
            top->RowAfter = rowAfter;
            befores_.clear();
            return;
        }
        MarkCleanNow();
        auto* step = new TStep(*this, text_);
        step->Befores = std::move(befores_);
        step->After = std::move(*after);
        step->Files = files;
        step->RowBefore = rowBefore_;
        step->RowAfter = rowAfter;
        step->Prev = CurrentState();
        step->State = nextState_++;
        befores_.clear();
        stack_->push(step);
    } catch (...) {
        befores_.clear();
    }
}

void TUndoHistory::UpdateFlags() {
    // The states in the history, oldest first: before the first step, then
    // after each.
    const int count = stack_->count();
    std::vector<std::uint64_t> states;
    states.reserve(static_cast<std::size_t>(count) + 1);
    states.push_back(count > 0 ? static_cast<const TStep*>(stack_->command(0))->Prev : baseState_);
    for (int i = 0; i < count; ++i)
        states.push_back(static_cast<const TStep*>(stack_->command(i))->State);
    const int shown = stack_->index();
    for (std::size_t f = 0; f < FileCount; ++f) {
        if (f == ttXHTML || f == ttASPLang || !clean_[f])
            continue;
        const auto at = std::find(states.begin(), states.end(), *clean_[f]);
        if (at == states.end()) {
            SetFileModified(f, true);
            continue;
        }
        const int saved = static_cast<int>(at - states.begin());
        bool changed = false;
        for (int i = std::min(saved, shown); i < std::max(saved, shown); ++i) {
            changed =
                changed || StepChanged(static_cast<const TStep*>(stack_->command(i))->Files, f);
        }
        SetFileModified(f, changed);
    }
    MarkCleanNow();
}

void TUndoHistory::AfterRestore(const TUndoRow& row, const std::vector<TUndoUnit>& units) {
    UpdateFlags();
    if (Restored)
        Restored(row, units);
}
