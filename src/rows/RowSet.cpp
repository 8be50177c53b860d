/*
 * Keeps rows as small records in display order, each naming a slot in a chunked pool that holds
 * its values, so inserting or removing a row moves no values. An operation typically checks that
 * no notification or calculation is running, raises its before-event, confirms that the handler
 * left the state and the current key as they were, changes the rows and then tells the observers.
 * Rows are followed by key across handlers, since a handler may shift indexes. Calculated fields
 * wait behind a per-row dirty flag until they are read.
 */
#include "rows/RowSet.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "platform/Collation.h"
#include "platform/Errors.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace {

[[noreturn]] void WrongKind(const TFieldDef& def) {
    throw std::logic_error("Value of the wrong kind for field " + def.Name);
}

void CheckFits(const TFieldDef& def, const TFieldValue& value) {
    if (!value.Fits(def.Kind))
        WrongKind(def);
}

// Counts a nesting level for as long as it lives.
class TLevel {
public:
    explicit TLevel(int& level) : level_(level) { ++level_; }
    // Runs during unwinding too, so an observer or calculation that throws does not leave the row
    // set locked.
    ~TLevel() { --level_; }
    TLevel(const TLevel&) = delete;
    TLevel& operator=(const TLevel&) = delete;

private:
    int& level_;
};

}  // namespace

// ---- TFieldValue ----------------------------------------------------------

TFieldValue::TFieldValue(std::string_view text) {
    // The member initializers have already made this a null value with zeroed bytes, which is how
    // an empty text becomes null.
    if (text.empty())
        return;
    if (text.size() <= ShortLength) {
        kind_ = kShortText;
        const std::size_t n = text.size();
        // At most 14, so the length fits one byte and the characters fill the rest. Bytes past the
        // text keep their initial zeros, which the comparison of short texts relies on.
        bytes_[0] = static_cast<char>(n);
        // Two fixed-size copies that may overlap instead of a call per value:
        // grids make tens of thousands of short values at a time.
        char* to = bytes_ + 1;
        const char* from = text.data();
        if (n >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + n - 8, from + n - 8, 8);
        } else if (n >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + n - 4, from + n - 4, 4);
        } else {
            for (std::size_t i = 0; i < n; ++i)
                to[i] = from[i];
        }
        return;
    }
    // The size is stored in 32 bits, so a longer text would be cut silently by the cast below.
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("Field value too long");
    // Holds exactly the text's bytes with no terminating zero; readers must go by the stored size.
    char* block = new char[text.size()];
    text.copy(block, text.size());
    kind_ = kLongText;
    Put(LongSize, static_cast<std::uint32_t>(text.size()));
    Put<const char*>(LongText, block);
}

void TFieldValue::CopyLong(const TFieldValue& other) {
    // The copy constructor has already taken over the long-text kind while this value owns no
    // block. The move assignment below releases the old value first and must find nothing to free.
    kind_ = kNull;  // until the block is there
    *this = TFieldValue(other.Text());
}

TFieldValue& TFieldValue::operator=(const TFieldValue& other) {
    // The copy is built in full before it is moved in, so a failed allocation leaves the old value
    // untouched.
    if (this != &other)
        *this = TFieldValue(other);
    return *this;
}

void TFieldValue::FreeLong() noexcept {
    delete[] Get<const char*>(LongText);
}

std::string TFieldValue::AsString() const {
    switch (kind_) {
    case kShortText:
    case kLongText:
        return std::string(Text());
    case kInteger:
        return std::to_string(Get<int>(0));
    case kBoolean:
        return bytes_[0] ? "True" : "False";
    default:
        return {};
    }
}

// The slower half of AsInteger, reached for anything but an integer. A text is refused even when
// it consists of digits; no conversion is tried.
int TFieldValue::NotInteger() const {
    if (IsNull())
        return 0;
    throw std::logic_error("Field value is not an integer");
}

bool TFieldValue::AsBoolean() const {
    if (IsNull())
        return false;
    if (!IsBoolean())
        throw std::logic_error("Field value is not a boolean");
    return bytes_[0] != 0;
}

// ---- TCalcRow -------------------------------------------------------------

const TFieldValue& TCalcRow::Value(std::string_view field) const {
    // Reads the stored value directly, without starting a calculation: a calculated field that the
    // callback has not set yet reads as null.
    return values_[set_.FieldOrThrow(field)];
}

void TCalcRow::SetValue(std::string_view field, TFieldValue value) {
    SetValue(set_.FieldOrThrow(field), std::move(value));
}

void TRowSet::NoField(int field) const {
    throw std::out_of_range("No field " + std::to_string(field));
}

void TRowSet::NotCalculated(int field) const {
    const TFieldDef& def = fields_.at(field);
    // CheckCalculated fails for two reasons under one test. A field that is not calculated is
    // reported first; what remains is a value of the wrong kind.
    if (!def.Calculated)
        throw std::logic_error("Only calculated fields are set in a calculation: " + def.Name);
    WrongKind(def);
}

// ---- Fields ---------------------------------------------------------------

int TRowSet::AddField(TFieldDef def) {
    CheckUnlocked();
    // The pool is laid out by the number of fields, so a field added later would shift the place
    // of values already stored.
    if (!rows_.empty())
        throw std::logic_error("Fields are defined before the first row");
    if (def.Name.empty() || FieldIndex(def.Name) >= 0)
        throw std::logic_error("Missing or duplicate field name: " + def.Name);
    const int index = FieldCount();
    // A field marked both calculated and required is entered as calculated alone, so Post does not
    // check it for a value.
    if (def.Calculated)
        calculated_.push_back(index);
    else if (def.Required)
        required_.push_back(index);
    // With no bit set, AppendRecord refuses even a null for a calculated field.
    accepts_.push_back(def.Calculated ? 0u : TFieldValue::KindsFor(def.Kind));
    fields_.push_back(std::move(def));
    // The pool's rows are as wide as the fields.
    chunks_.clear();
    // The slot count must restart together with the chunks. NewSlot adds a chunk when slotsUsed_ /
    // RowsPerChunk equals the number of chunks, which holds again as 0 == 0.
    slotsUsed_ = 0;
    staleEnd_ = 0;
    freeSlots_.clear();
    return FieldCount() - 1;
}

int TRowSet::FieldIndex(std::string_view name) const {
    for (int i = 0; i < FieldCount(); ++i)
        if (Collation::SameText(fields_[i].Name, name))
            return i;
    return -1;
}

int TRowSet::FieldOrThrow(std::string_view name) const {
    const int index = FieldIndex(name);
    if (index < 0)
        throw std::logic_error("No field " + std::string(name));
    return index;
}

void TRowSet::SetOnCalcFields(TCalcFields calc) {
    CheckUnlocked();
    calc_ = std::move(calc);
    // Rows are only marked here; the new callback runs for a row when one of its calculated fields
    // is next read.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i].calcDirty = true;
    if (!rows_.empty())
        Notify(TNote::Reset);
}

void TRowSet::Calculate(const TRow& row) const {
    // While this lives, a callback that tries to change the row set gets std::logic_error from
    // CheckUnlocked.
    TLevel lock(locked_);
    TFieldValue* values = Values(row);
    // Old results go first, so a field the callback leaves alone ends as null instead of keeping a
    // value from before the change.
    for (int field : calculated_)
        values[field].Clear();
    if (calc_) {
        TCalcRow calcRow(*this, values);
        calc_(calcRow);
    }
    // Reached only when the callback returns normally. If it throws, the row stays dirty and the
    // next read calculates again.
    row.calcDirty = false;
}

// ---- Reading --------------------------------------------------------------

const TFieldValue& TRowSet::ValueSlow(int row, int field) const {
    // The inline Value also comes here for a bad index, so that at() throws std::out_of_range.
    const TRow& r = rows_.at(row);
    if (fields_.at(field).Calculated && r.calcDirty)
        Calculate(r);
    return Values(r)[field];
}

const TRowSet::TRow& TRowSet::CurrentRow() const {
    if (cur_ < 0)
        throw std::logic_error("The row set has no current row");
    return rows_[cur_];
}

const TFieldValue& TRowSet::Value(std::string_view field) const {
    // Called for its exception alone: without a current row this fails before the field name is
    // looked up.
    CurrentRow();
    return Value(cur_, FieldOrThrow(field));
}

int TRowSet::FindRow(const std::function<bool(int row)>& match, int from) const {
    for (int row = std::max(from, 0); row < RowCount(); ++row)
        if (match(row))
            return row;
    return -1;
}

int TRowSet::IndexOfKey(TRowKey key) const {
    return FindKey(key, -1);
}

// The hint is a guess at the index, tried first and harmless when wrong or -1. Keys start at 1, so
// key 0, used for "no row", is not found.
int TRowSet::FindKey(TRowKey key, int hint) const {
    if (hint >= 0 && hint < RowCount() && rows_[hint].key == key)
        return hint;
    // Keys are handed out in rising order, so appending and removing keep them sorted; InsertRow
    // clears the flag when a row goes in before others. With keys 2, 5, 9 and target 5, the range
    // 0..3 shrinks to 0..1, then low becomes 1, where the key matches. Target 6 ends at index 2,
    // whose key 9 differs, giving -1.
    if (keysAscending_) {
        std::size_t low = 0, high = rows_.size();
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (rows_[middle].key < key)
                low = middle + 1;
            else
                high = middle;
        }
        // low equals the row count when the target is above all keys, so the bound is tested
        // before the row is read.
        return low < rows_.size() && rows_[low].key == key ? static_cast<int>(low) : -1;
    }
    for (int i = 0; i < RowCount(); ++i)
        if (rows_[i].key == key)
            return i;
    return -1;
}

// ---- Events and notifications ----------------------------------------------

void TRowSet::CheckUnlocked() const {
    // Row event handlers do not raise this count, which is why they may call operations while
    // observers and calculations may not.
    if (locked_ > 0)
        throw std::logic_error("The row set is changed from an observer or a calculation");
}

void TRowSet::Raise(TEventId id, const TRowEvent& slot) {
    const unsigned bit = 1u << id;
    // The second test stops an event from being raised inside its own handler; the nested
    // operation goes on without it.
    if (!slot || (running_ & bit) != 0)
        return;
    // A copy, because the handler may detach or replace the slot while it runs.
    const TRowEvent handler = slot;
    running_ |= bit;
    // Clears the bit on an exception as well; otherwise one refusal would silence this event from
    // then on. Bits of other running events stay set.
    struct TDone {
        unsigned& running;
        unsigned bit;
        ~TDone() { running &= ~bit; }
    } done{running_, bit};
    handler(*this);
}

void TRowSet::Notify(TNote note, int index) {
    if (disabled_ > 0) {
        // However many changes happen while controls are disabled, they leave this one flag, and
        // the kind and index of each are dropped.
        resetPending_ = true;
        return;
    }
    if (observersDirty_) {
        std::erase(observers_, nullptr);
        observersDirty_ = false;
    }
    TLevel lock(locked_);
    // By index: an observer may add or remove observers meanwhile.
    for (std::size_t i = 0; i < observers_.size(); ++i) {
        IRowSetObserver* o = observers_[i];
        // A null marks an observer removed during the round.
        if (o == nullptr)
            continue;
        switch (note) {
        case TNote::AboutToInsert:
            o->RowAboutToBeInserted(index);
            break;
        case TNote::Inserted:
            o->RowInserted(index);
            break;
        case TNote::AboutToRemove:
            o->RowAboutToBeRemoved(index);
            break;
        case TNote::Removed:
            o->RowRemoved(index);
            break;
        case TNote::Changed:
            o->RowChanged(index);
            break;
        case TNote::Reset:
            o->DataReset();
            break;
        case TNote::Current:
            o->CurrentChanged(index);
            break;
        case TNote::State:
            o->StateChanged();
            break;
        }
    }
}

void TRowSet::EnableControls() {
    // A call without a matching DisableControls is ignored, so the count does not go below zero.
    if (disabled_ == 0)
        return;
    // From a count of 2, the first call reaches 1 and stays quiet; the second reaches 0 and sends
    // the reset if anything changed.
    if (--disabled_ == 0 && resetPending_) {
        resetPending_ = false;
        Notify(TNote::Reset);
    }
}

void TRowSet::AddObserver(IRowSetObserver* observer) {
    // The pointer is kept without ownership, so an observer must be removed before it is
    // destroyed. Adding it twice has no effect.
    if (observer != nullptr &&
        std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void TRowSet::RemoveObserver(IRowSetObserver* observer) {
    auto it = std::find(observers_.begin(), observers_.end(), observer);
    if (it == observers_.end())
        return;
    // Erasing during a round would shift the later observers down and make the index loop skip
    // one: if A of A, B, C removed itself at 0, B would move to 0 and the loop would go on with C.
    if (locked_ > 0) {
        *it = nullptr;
        observersDirty_ = true;
    } else {
        observers_.erase(it);
    }
}

void TRowSet::SetCurrent(int index) {
    // Compares indexes, not rows. Operations that put a different row at the same index set cur_
    // and notify themselves.
    if (index == cur_)
        return;
    cur_ = index;
    Notify(TNote::Current, cur_);
}

void TRowSet::SetState(TRowSetState state) {
    if (state == state_)
        return;
    state_ = state;
    Notify(TNote::State);
}

// ---- Changing values ------------------------------------------------------

void TRowSet::SetValue(std::string_view field, TFieldValue value) {
    SetValue(FieldOrThrow(field), std::move(value));
}

void TRowSet::SetValue(int field, TFieldValue value) {
    const TFieldDef& def = fields_.at(field);
    if (def.Calculated)
        throw std::logic_error("A calculated field is set by the calculation: " + def.Name);
    CheckFits(def, value);
    CurrentRow();
    CheckUnlocked();
    // Compared before Edit, so that setting an equal value raises no before-edit event and leaves
    // the state alone.
    if (Values(rows_[cur_])[field] == value)
        return;
    if (state_ == TRowSetState::Browse)
        Edit();
    // Looked up after Edit, because the before-edit handler may have shifted rows and moved their
    // records.
    TRow& row = rows_[cur_];
    Values(row)[field] = std::move(value);
    row.calcDirty = true;
    Notify(TNote::Changed, cur_);
}

// ---- Row operations -------------------------------------------------------

std::uint32_t TRowSet::NewSlot() {
    if (!freeSlots_.empty()) {
        // FreeSlot has already nulled these values, so the slot can be handed out as it is.
        const std::uint32_t slot = freeSlots_.back();
        freeSlots_.pop_back();
        return slot;
    }
    if (slotsUsed_ == std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("Too many rows");
    // With 1024 slots used and one chunk, 1024 / 1024 equals 1 and a second chunk is added. After
    // Clear the quotient starts from 0 again, below the number of chunks kept, so those are filled
    // first.
    if (slotsUsed_ / RowsPerChunk == chunks_.size())
        chunks_.push_back(std::make_unique<TFieldValue[]>(RowsPerChunk * fields_.size()));
    if (slotsUsed_ < staleEnd_)
        ResetSlot(slotsUsed_);
    return slotsUsed_++;
}

// Memory is found before the views hear of a row: once announced, putting it
// in its place cannot fail.
TRowSet::TRow TRowSet::NewRow() {
    TRow row;
    row.slot = NewSlot();
    try {
        rows_.ReserveMore(1);
    } catch (...) {
        FreeSlot(row.slot);
        throw;
    }
    // Taken last, so a failed allocation uses up no key.
    row.key = nextKey_++;
    return row;
}

void TRowSet::ResetSlot(std::uint32_t slot) noexcept {
    TFieldValue* values = SlotValues(slot);
    const std::size_t count = fields_.size();
    for (std::size_t i = 0; i < count; ++i)
        values[i].Clear();
}

void TRowSet::FreeSlot(std::uint32_t slot) noexcept {
    // Long texts are freed at once, even if the slot then cannot be remembered for reuse.
    ResetSlot(slot);
    // A removed row's slot comes back first, so slots stay few.
    try {
        freeSlots_.push_back(slot);
    } catch (...) {
        // The slot is lost to reuse, not its values.
    }
}

void TRowSet::SetStoredValue(int field, TFieldValue value) {
    const TFieldDef& def = fields_.at(field);
    if (def.Calculated)
        throw std::logic_error("A calculated field is set by the calculation: " + def.Name);
    // A row being edited or inserted is refused: there Cancel restores or drops values, and a
    // value written as stored would be lost with them.
    if (state_ != TRowSetState::Browse)
        throw std::logic_error("Only a stored row takes a stored value: " + def.Name);
    CheckFits(def, value);
    CurrentRow();
    CheckUnlocked();
    if (Values(rows_[cur_])[field] == value)
        return;
    TRow& row = rows_[cur_];
    Values(row)[field] = std::move(value);
    row.calcDirty = true;
    Notify(TNote::Changed, cur_);
}

void TRowSet::Append() {
    InsertRow(true);
}

void TRowSet::RefuseValue(int field, const TFieldValue& value) const {
    // Works out why AppendRecord's quick mask test failed. An index out of range throws
    // std::out_of_range from at(), then come calculated fields and wrong kinds.
    const TFieldDef& def = fields_.at(field);
    if (def.Calculated)
        throw std::logic_error("A calculated field is set by the calculation: " + def.Name);
    CheckFits(def, value);
    throw std::logic_error("Value refused for field " + def.Name);
}

void TRowSet::AppendRecord(std::span<std::pair<int, TFieldValue>> values) {
    // The whole list is checked before anything changes. A negative field turns into a huge number
    // in the cast and fails the same bound.
    for (const auto& [field, value] : values)
        if (static_cast<std::size_t>(field) >= accepts_.size() ||
            !(accepts_[field] & value.KindBit()))
            RefuseValue(field, value);
    if (StoreQuietly(values))
        return;
    // StoreQuietly has moved nothing when it returns false, so the values are still complete for
    // this path.
    InsertRow(true);
    TRow& row = rows_[cur_];
    TFieldValue* stored = Values(row);
    for (auto& [field, value] : values)
        stored[field] = std::move(value);
    row.calcDirty = true;
    Notify(TNote::Changed, cur_);
    // May throw for a missing required value or a refusing handler. The row then stays in the
    // insert state, for the caller to complete or cancel.
    Post();
}

// A fill with controls disabled and no row event attached: nothing could
// observe the steps of Append, SetValue and Post, so the row is stored at
// once, leaving exactly what they would. False, with nothing done, when an
// event, a notification or a missing required value needs the full path.
bool TRowSet::StoreQuietly(std::span<std::pair<int, TFieldValue>> values) {
    // BeforeScroll matters only when there is a row to leave. BeforeEdit is not tested because
    // appending does not pass through Edit.
    if (disabled_ == 0 || state_ != TRowSetState::Browse || locked_ > 0 || running_ != 0 ||
        OnNewRecord || AfterInsert || BeforePost || AfterPost || (cur_ >= 0 && BeforeScroll))
        return false;
    // When a field is given twice the last value counts: a text followed by null leaves it
    // missing, and the full path then fails in Post with the usual error.
    for (int f : required_) {
        bool present = false;  // as the last value given for the field leaves it
        for (const auto& [field, value] : values)
            if (field == f)
                present = !value.IsNull();
        if (!present)
            return false;
    }
    const TRow row = NewRow();
    rows_.push_back(row);
    TFieldValue* stored = Values(row);
    for (auto& [field, value] : values)
        stored[field] = std::move(value);
    // From here the fields match what Append and Post leave behind: the new row current, browse
    // state, no row to return to, and a reset owed to the observers.
    cur_ = RowCount() - 1;
    returnKey_ = 0;
    resetPending_ = true;
    return true;
}

void TRowSet::Insert() {
    InsertRow(false);
}

void TRowSet::InsertRow(bool append) {
    CheckUnlocked();
    if (state_ != TRowSetState::Browse) {
        Post();
        // An after-post handler may have started another edit or insert, which this operation must
        // not override.
        if (state_ != TRowSetState::Browse)
            throw EAbort();
    }
    if (cur_ >= 0) {
        Raise(evBeforeScroll, BeforeScroll);
        if (state_ != TRowSetState::Browse)
            throw EAbort();
    }
    // Worked out after the handlers have run, as they may move rows. With five rows and row 2
    // current, Append gives 5 and Insert gives 2; an empty set gives 0.
    const int index = append || cur_ < 0 ? RowCount() : cur_;
    const TRow row = NewRow();
    // Remembered for cancelling; 0 when there was no current row.
    returnKey_ = CurrentKey();
    // The new key is the highest so far, so placing it before another row ends the rising order
    // that FindKey uses.
    if (index < RowCount())
        keysAscending_ = false;
    Notify(TNote::AboutToInsert, index);
    rows_.insert(index, row);
    const TRowKey key = row.key;
    // Set directly, not through SetState and SetCurrent. An insert before the current row keeps
    // the same index, and SetCurrent would then say nothing although another row is current.
    state_ = TRowSetState::Insert;
    cur_ = index;
    Notify(TNote::Inserted, index);
    Notify(TNote::Current, index);
    Notify(TNote::State);

    try {
        Raise(evNewRecord, OnNewRecord);
    } catch (...) {
        // The new row is taken out only if it is still the pending one; a handler that posted it
        // or moved away before throwing keeps its result. No after-cancel is raised here.
        if (state_ == TRowSetState::Insert && CurrentKey() == key)
            DiscardNewRow();
        throw;
    }
    if (state_ != TRowSetState::Insert || CurrentKey() != key)
        throw EAbort();
    Raise(evAfterInsert, AfterInsert);
}

void TRowSet::Edit() {
    if (state_ != TRowSetState::Browse)
        return;
    CurrentRow();
    CheckUnlocked();
    const TRowKey key = CurrentKey();
    Raise(evBeforeEdit, BeforeEdit);
    // The key shows whether the same row is still current, even if rows inserted or removed above
    // it changed its index.
    if (state_ != TRowSetState::Browse || CurrentKey() != key)
        throw EAbort();
    const TRow& row = rows_[cur_];
    const TFieldValue* values = Values(row);
    // Copied before the state changes, so a failed allocation leaves the row in browse state.
    // Calculated values are included, which is why their dirty flag is saved with them.
    saved_.assign(values, values + FieldCount());
    savedCalcDirty_ = row.calcDirty;
    SetState(TRowSetState::Edit);
}

void TRowSet::CheckRequired() const {
    const TFieldValue* values = Values(rows_[cur_]);
    for (int i : required_) {
        const TFieldDef& def = fields_[i];
        // Null alone counts as missing: 0 and False pass, an empty text does not. The first
        // missing field in definition order is the one reported.
        if (values[i].IsNull())
            throw EError(Format(Texts::FieldMustHaveValue, {def.DisplayName()}));
    }
}

void TRowSet::Post() {
    if (state_ == TRowSetState::Browse)
        return;
    CheckUnlocked();
    const TRowSetState state = state_;
    const TRowKey key = CurrentKey();
    Raise(evBeforePost, BeforePost);
    if (state_ != state || CurrentKey() != key)
        throw EAbort();
    // Comes after before-post, so that handler can still fill in required fields.
    CheckRequired();
    saved_.clear();
    returnKey_ = 0;
    // The state is browse before after-post runs, so its handler may use SetStoredValue.
    SetState(TRowSetState::Browse);
    Raise(evAfterPost, AfterPost);
}

void TRowSet::Cancel() {
    if (state_ == TRowSetState::Browse)
        return;
    CheckUnlocked();
    if (state_ == TRowSetState::Edit) {
        TRow& row = rows_[cur_];
        std::move(saved_.begin(), saved_.end(), Values(row));
        row.calcDirty = savedCalcDirty_;
        saved_.clear();
        SetState(TRowSetState::Browse);
        Notify(TNote::Changed, cur_);
    } else {
        DiscardNewRow();
    }
    Raise(evAfterCancel, AfterCancel);
}

void TRowSet::DiscardNewRow() {
    const int index = cur_;
    // The key is taken and the field reset before observers hear anything, so no later cancel goes
    // back to an outdated row.
    const TRowKey back = returnKey_;
    returnKey_ = 0;
    Notify(TNote::AboutToRemove, index);
    // Must precede the erase, since the record is what names the slot.
    FreeSlot(rows_[index].slot);
    rows_.erase(index);
    state_ = TRowSetState::Browse;
    // After an insert before row 2, removing the new row brings the old one back to index 2 and
    // the hint hits. After an append the old row lies elsewhere and is searched for.
    const int found = FindKey(back, index);
    // Without a row to return to, the one now at this place is taken, or the last, or -1 when none
    // is left.
    cur_ = found >= 0 ? found : std::min(index, RowCount() - 1);
    Notify(TNote::Removed, index);
    Notify(TNote::State);
    Notify(TNote::Current, cur_);
}

void TRowSet::Delete() {
    if (cur_ < 0)
        return;
    CheckUnlocked();
    // A row not yet stored goes through Cancel, so after-cancel is raised and before-delete is
    // not.
    if (state_ == TRowSetState::Insert) {
        Cancel();
        return;
    }
    const TRowSetState state = state_;
    const TRowKey key = CurrentKey();
    Raise(evBeforeDelete, BeforeDelete);
    if (state_ != state || CurrentKey() != key)
        throw EAbort();
    RemoveRow(cur_);
}

void TRowSet::RemoveRow(int index) {
    Notify(TNote::AboutToRemove, index);
    FreeSlot(rows_[index].slot);
    rows_.erase(index);
    const bool wasEditing = state_ != TRowSetState::Browse;
    state_ = TRowSetState::Browse;
    saved_.clear();
    // Removing index 1 of five makes the next row current at 1; removing index 4 gives 3; removing
    // a single row gives -1.
    cur_ = std::min(index, RowCount() - 1);
    Notify(TNote::Removed, index);
    if (wasEditing)
        Notify(TNote::State);
    // Sent even when the index is unchanged, because a different row now stands there.
    Notify(TNote::Current, cur_);
}

void TRowSet::Clear() {
    CheckUnlocked();
    rows_.clear();
    // The values of the rows cleared away are dropped when their places are
    // used again, which the next fill touches anyway, not in a pass of their own.
    staleEnd_ = std::max(staleEnd_, slotsUsed_);
    // staleEnd_ keeps the highest mark: after fills of 5000 and then 100 rows it stays 5000, as
    // slots 100 to 4999 may still hold values of the first fill.
    slotsUsed_ = 0;
    // Slots are counted from 0 again, so a free slot kept here would be handed out twice.
    freeSlots_.clear();
    saved_.clear();
    returnKey_ = 0;
    keysAscending_ = true;
    state_ = TRowSetState::Browse;
    cur_ = -1;
    Notify(TNote::Reset);
}

// ---- Moving ---------------------------------------------------------------

bool TRowSet::MoveToKey(TRowKey target, int hint) {
    // Looked up before anything else, so a missing target leaves a pending edit unposted.
    int index = FindKey(target, hint);
    if (index < 0)
        return false;
    if (target == CurrentKey())
        return true;
    CheckUnlocked();
    if (state_ != TRowSetState::Browse) {
        Post();
        if (state_ != TRowSetState::Browse)
            throw EAbort();
    }
    // The handlers of the post may already have moved to the target; then no row is left and
    // before-scroll is not raised.
    if (CurrentKey() != target) {
        Raise(evBeforeScroll, BeforeScroll);
        if (state_ != TRowSetState::Browse)
            throw EAbort();
    }
    // The handlers may have removed or shifted rows; the target is found again.
    index = FindKey(target, index);
    // The target was removed by a handler, so there is nowhere to go, and the handler's changes
    // stand.
    if (index < 0)
        throw EAbort();
    SetCurrent(index);
    return true;
}

bool TRowSet::First() {
    return !rows_.empty() && MoveToKey(rows_.front().key, 0);
}

bool TRowSet::Last() {
    return !rows_.empty() && MoveToKey(rows_.back().key, RowCount() - 1);
}

bool TRowSet::Next() {
    return cur_ >= 0 && cur_ + 1 < RowCount() && MoveTo(cur_ + 1);
}

bool TRowSet::Prior() {
    return cur_ > 0 && MoveTo(cur_ - 1);
}

bool TRowSet::MoveTo(int index) {
    // The index is turned into a key here, so the move still reaches the same row if a handler
    // shifts the others.
    return index >= 0 && index < RowCount() && MoveToKey(rows_[index].key, index);
}

bool TRowSet::LocateKey(TRowKey key) {
    return MoveToKey(key, -1);
}

bool TRowSet::Locate(std::string_view field, const TFieldValue& value) {
    const int f = FieldOrThrow(field);
    // Equality includes the kind: integer 5 does not find the text "5", while null finds the first
    // empty value. Searching a calculated field calculates dirty rows along the way.
    const int row = FindRow([&](int r) { return Value(r, f) == value; });
    return row >= 0 && MoveToKey(rows_[row].key, row);
}
