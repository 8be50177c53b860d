#pragma once
#include "rows/GapVector.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The in-memory row set behind every editable grid: named fields, rows with a
// stable key, a current row with the states browse / edit / insert, the row
// events the windows hang their model updates on, and notifications for the
// item model that shows the rows. Plain C++ so that it is tested without widgets.
//
// Event order (what the windows may rely on):
//  - Append / Insert: a pending edit is posted; before-scroll for the row being
//    left; the new row appears (state insert) at the end, or before the
//    current row; new-row; after-insert.
//  - Edit, or the first value set on a stored row: before-edit, then the state
//    becomes edit. No stored row changes before its before-edit has run.
//  - Post: before-post; required fields checked (EError "Field '%s' must have a
//    value" with the field's title); the row is stored, state browse; after-post.
//  - Cancel: the edit is undone, or the new row disappears and the row that was
//    current before the insert is current again; after-cancel.
//  - Delete: before-delete; the row is removed; the next row (or the new last
//    row) becomes current. Deleting the new row of an insert is a Cancel.
//  - Moves (First, Next, Prior, Last, MoveTo, Locate...): a pending edit is
//    posted; before-scroll; the target becomes current. Moving to the current
//    row, or finding no target, does nothing at all (no post).
//  Before-scroll is raised only when a row is left for another row, never
//  when the current row is removed (Delete, Cancel of an insert, Clear).
//  Row events run whether controls are disabled or not; Clear raises none.
//
// Refusal: a before-event (or new-row) that throws EAbort, or any other
// exception, leaves the row set as it was before that event and the exception
// reaches the caller, which ends whatever asked for the operation (a move whose
// post is refused does not move; a post that went through before a refused
// before-scroll stays done). An exception from an after-event leaves the change
// made.
//
// Re-entrancy: a handler may call any operation. An event is never raised from
// inside its own handler (the nested operation skips it). When a handler
// leaves the row set in another state or on another current row than the
// operation expects, the operation stops there with EAbort and the handler's
// changes stand. A move is the exception: when before-scroll changes rows but
// leaves the state browse, the move still goes to its target row if that row
// still exists. Observers and the calculation callback must not change the row
// set; an attempt throws std::logic_error.

// Distinct for every row a row set ever holds (never reused, not even after
// Clear), and unchanged by inserts, deletes or any reordering of the rows.
using TRowKey = std::int64_t;

enum class TFieldKind { Text, Integer, Boolean };
enum class TRowSetState { Browse, Edit, Insert };

struct TFieldDef {
    std::string Name = {};  // matched without regard to case
    TFieldKind Kind = TFieldKind::Text;
    int Size = 0;  // text: the most characters an editor accepts
    bool Required = false;
    bool Calculated = false;  // set only by the calculation callback
    std::string Title = {};   // column title; the name when empty
    const std::string& DisplayName() const { return Title.empty() ? Name : Title; }
};

// A field value: empty (null), a text, an integer or a boolean. An empty text
// is the null value, so a cleared text cell counts as "no value".
// Sixteen bytes: a grid holds eight per row and tens of thousands of rows, so
// short texts sit in the value itself and longer ones in one exact block.
class TFieldValue {
public:
    TFieldValue() noexcept = default;
    TFieldValue(std::string_view text);
    TFieldValue(const std::string& text) : TFieldValue(std::string_view(text)) {}
    TFieldValue(const char* text) : TFieldValue(std::string_view(text)) {}
    TFieldValue(int number) noexcept : kind_(kInteger) { Put(0, number); }
    TFieldValue(bool flag) noexcept : kind_(kBoolean) { bytes_[0] = flag ? 1 : 0; }
    TFieldValue(const TFieldValue& other) : kind_(other.kind_) {
        if (kind_ == kLongText)
            CopyLong(other);
        else
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    }
    TFieldValue(TFieldValue&& other) noexcept : kind_(other.kind_) {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.kind_ = kNull;
    }
    TFieldValue& operator=(const TFieldValue& other);
    TFieldValue& operator=(TFieldValue&& other) noexcept {
        if (this != &other) {
            Release();
            kind_ = other.kind_;
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
            other.kind_ = kNull;
        }
        return *this;
    }
    ~TFieldValue() { Release(); }
    // Null again, as a fresh value.
    void Clear() noexcept {
        Release();
        std::memset(bytes_, 0, sizeof bytes_);
    }

    bool IsNull() const { return kind_ == kNull; }
    bool IsText() const { return kind_ == kShortText || kind_ == kLongText; }
    bool IsInteger() const { return kind_ == kInteger; }
    bool IsBoolean() const { return kind_ == kBoolean; }
    // Whether a field of the kind can hold the value (null fits every kind).
    bool Fits(TFieldKind kind) const { return (KindsFor(kind) & KindBit()) != 0; }
    // Any value as text: integers in decimal, booleans "True"/"False", null "".
    std::string AsString() const;
    // The text itself, without a copy; empty unless the value is a text.
    std::string_view Text() const {
        if (kind_ == kShortText)
            return {bytes_ + 1, static_cast<std::size_t>(bytes_[0])};
        if (kind_ == kLongText)
            return {Get<const char*>(LongText), Get<std::uint32_t>(LongSize)};
        return {};
    }
    int AsInteger() const {  // 0 when null; std::logic_error for another kind
        return kind_ == kInteger ? Get<int>(0) : NotInteger();
    }
    bool AsBoolean() const;  // false when null; std::logic_error for another kind
    bool operator==(const TFieldValue& other) const {
        // A text is short or long by its length alone, so kinds that differ
        // never hold the same value.
        if (kind_ != other.kind_)
            return false;
        switch (kind_) {
        case kShortText:
            // The bytes after a short text are always zero, so the whole
            // value compares in two words.
            return std::memcmp(bytes_, other.bytes_, sizeof bytes_) == 0;
        case kLongText:
            return Text() == other.Text();
        case kInteger:
            return Get<int>(0) == other.Get<int>(0);
        case kBoolean:
            return bytes_[0] == other.bytes_[0];
        default:
            return true;
        }
    }

private:
    enum : char { kNull, kShortText, kLongText, kInteger, kBoolean };
    // bytes_: a short text is its length, then its characters, then zeros; a
    // long text is its size at LongSize and its block at LongText; an integer
    // its bytes. Values are made whole and copied whole, so the unused bytes
    // of a short text stay zero.
    static constexpr std::size_t ShortLength = 14;
    static constexpr std::size_t LongSize = 1;
    static constexpr std::size_t LongText = 7;

    template <class T> T Get(std::size_t at) const {
        T value;
        std::memcpy(&value, bytes_ + at, sizeof value);
        return value;
    }
    template <class T> void Put(std::size_t at, T value) {
        std::memcpy(bytes_ + at, &value, sizeof value);
    }
    void Release() noexcept {
        if (kind_ == kLongText)
            FreeLong();
        kind_ = kNull;
    }
    friend class TRowSet;
    // One bit per kind of value, and the bits of the kinds a field holds.
    unsigned KindBit() const { return 1u << kind_; }
    static unsigned KindsFor(TFieldKind kind) {
        switch (kind) {
        case TFieldKind::Text:
            return 1u << kNull | 1u << kShortText | 1u << kLongText;
        case TFieldKind::Integer:
            return 1u << kNull | 1u << kInteger;
        case TFieldKind::Boolean:
            return 1u << kNull | 1u << kBoolean;
        }
        return 0;
    }
    void FreeLong() noexcept;
    void CopyLong(const TFieldValue& other);
    int NotInteger() const;

    char kind_ = kNull;
    char bytes_[1 + ShortLength] = {};
};

class TRowSet;

// What the calculation callback sees: one row, read-only except for its
// calculated fields (all null when the callback starts).
class TCalcRow {
public:
    const TFieldValue& Value(std::string_view field) const;
    std::string AsString(std::string_view field) const { return Value(field).AsString(); }
    int AsInteger(std::string_view field) const { return Value(field).AsInteger(); }
    void SetValue(std::string_view field, TFieldValue value);
    // By field index, for calculations that run on every row of a large set.
    const TFieldValue& Value(int field) const;
    void SetValue(int field, TFieldValue value);

private:
    friend class TRowSet;
    TCalcRow(const TRowSet& set, TFieldValue* values) : set_(set), values_(values) {}
    const TRowSet& set_;
    TFieldValue* values_;
};

// Notifications for a view. They arrive after the change they describe, except
// the "about to" ones, which come just before it. None arrive while controls
// are disabled; one DataReset follows when they are enabled again after any
// change, the current row included.
class IRowSetObserver {
public:
    virtual ~IRowSetObserver() = default;
    virtual void RowAboutToBeInserted(int /*index*/) {}
    virtual void RowInserted(int /*index*/) {}
    virtual void RowAboutToBeRemoved(int /*index*/) {}
    virtual void RowRemoved(int /*index*/) {}
    virtual void RowChanged(int /*index*/) {}
    virtual void DataReset() {}
    virtual void CurrentChanged(int /*index*/) {}  // -1: no current row
    virtual void StateChanged() {}
};

using TRowEvent = std::function<void(TRowSet&)>;
using TCalcFields = std::function<void(TCalcRow&)>;

class TRowSet {
public:
    TRowSet() = default;
    TRowSet(const TRowSet&) = delete;
    TRowSet& operator=(const TRowSet&) = delete;

    // Fields are defined while the row set holds no rows.
    int AddField(TFieldDef def);
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    const TFieldDef& Field(int field) const { return fields_.at(field); }
    int FieldIndex(std::string_view name) const;  // -1 when there is none
    // Calculated fields are computed when a row is read after it changed.
    void SetOnCalcFields(TCalcFields calc);

    // All rows, including the one being inserted.
    int RowCount() const { return static_cast<int>(rows_.size()); }
    int StoredCount() const { return RowCount() - (state_ == TRowSetState::Insert ? 1 : 0); }
    TRowKey KeyAt(int row) const { return rows_.at(row).key; }
    int IndexOfKey(TRowKey key) const;  // -1 when there is none
    const TFieldValue& Value(int row, int field) const {
        // Inline for the plain case: a grid reads every row's values on a rebuild.
        if (static_cast<std::size_t>(row) < rows_.size() &&
            static_cast<std::size_t>(field) < fields_.size()) {
            const TRow& r = rows_[row];
            if (!r.calcDirty || !fields_[field].Calculated)
                return Values(r)[field];
        }
        return ValueSlow(row, field);
    }
    // First row from `from` on for which `match(row)` holds, or -1.
    int FindRow(const std::function<bool(int row)>& match, int from = 0) const;
    void Reserve(int rows) { rows_.reserve(rows); }

    TRowSetState State() const { return state_; }
    int CurrentIndex() const { return cur_; }
    TRowKey CurrentKey() const { return cur_ < 0 ? 0 : rows_[cur_].key; }

    // Values of the current row (std::logic_error when there is none).
    const TFieldValue& Value(std::string_view field) const;
    std::string AsString(std::string_view field) const { return Value(field).AsString(); }
    int AsInteger(std::string_view field) const { return Value(field).AsInteger(); }
    bool AsBoolean(std::string_view field) const { return Value(field).AsBoolean(); }
    bool IsNull(std::string_view field) const { return Value(field).IsNull(); }
    // Setting a different value on a stored row starts its edit; an equal
    // value changes nothing.
    void SetValue(std::string_view field, TFieldValue value);
    void SetValue(int field, TFieldValue value);
    // Writes a value into the current row while it is stored (browse state)
    // without starting an edit and without row events: for the steps after a
    // post that put back into the row what the model made of it.
    void SetStoredValue(int field, TFieldValue value);

    void Append();  // the new row goes at the end
    // A whole row at the end in one call: the same as Append, SetValue for
    // each pair and Post, events included, for fills of many rows. The values
    // are moved from; a wrong field or kind of value fails before the row exists.
    void AppendRecord(std::span<std::pair<int, TFieldValue>> values);
    void Insert();  // the new row goes before the current row
    void Edit();
    void Post();    // nothing to do in browse state
    void Cancel();  // nothing to do in browse state
    void Delete();  // nothing to do without a current row
    // Removes every row without row events and drops a pending edit: a reload,
    // not the user deleting.
    void Clear();

    // True when the target row is current afterwards; false, with nothing
    // done, when there is no such row.
    bool First();
    bool Last();
    bool Next();
    bool Prior();
    bool MoveTo(int index);
    bool LocateKey(TRowKey key);
    bool Locate(std::string_view field, const TFieldValue& value);  // first exact match

    // Nest; observers hear nothing until the outermost EnableControls.
    void DisableControls() { ++disabled_; }
    void EnableControls();
    bool ControlsDisabled() const { return disabled_ > 0; }
    void AddObserver(IRowSetObserver* observer);
    void RemoveObserver(IRowSetObserver* observer);

    // Row events; assign to attach, assign nullptr to detach. A handler may
    // detach or replace itself while it runs.
    TRowEvent OnNewRecord;
    TRowEvent AfterInsert;
    TRowEvent BeforeEdit;
    TRowEvent BeforePost;
    TRowEvent AfterPost;
    TRowEvent AfterCancel;
    TRowEvent BeforeDelete;
    TRowEvent BeforeScroll;

private:
    friend class TCalcRow;
    // A row's values sit in the value pool at its slot, FieldCount() of them.
    struct TRow {
        TRowKey key = 0;
        std::uint32_t slot = 0;
        // The calculated values are filled lazily by const readers.
        mutable bool calcDirty = true;
    };
    enum TEventId : unsigned {
        evNewRecord,
        evAfterInsert,
        evBeforeEdit,
        evBeforePost,
        evAfterPost,
        evAfterCancel,
        evBeforeDelete,
        evBeforeScroll
    };
    enum class TNote {
        AboutToInsert,
        Inserted,
        AboutToRemove,
        Removed,
        Changed,
        Reset,
        Current,
        State
    };

    int FieldOrThrow(std::string_view name) const;
    const TRow& CurrentRow() const;
    TFieldValue* SlotValues(std::uint32_t slot) const {
        const std::size_t at = static_cast<std::size_t>(slot % RowsPerChunk) * fields_.size();
        return chunks_[slot / RowsPerChunk].get() + at;
    }
    TFieldValue* Values(const TRow& row) const { return SlotValues(row.slot); }
    void ResetSlot(std::uint32_t slot) noexcept;
    std::uint32_t NewSlot();
    TRow NewRow();
    void FreeSlot(std::uint32_t slot) noexcept;
    void Calculate(const TRow& row) const;
    const TFieldValue& ValueSlow(int row, int field) const;
    [[noreturn]] void NoField(int field) const;
    // That a calculation may set the field to the value; throws otherwise.
    void CheckCalculated(int field, const TFieldValue& value) const {
        if (static_cast<std::size_t>(field) >= fields_.size())
            NoField(field);
        if (!fields_[field].Calculated || !value.Fits(fields_[field].Kind))
            NotCalculated(field);
    }
    [[noreturn]] void NotCalculated(int field) const;
    // Throws what a row given this value for the field is refused with.
    [[noreturn]] void RefuseValue(int field, const TFieldValue& value) const;
    void CheckUnlocked() const;
    void Raise(TEventId id, const TRowEvent& slot);
    void Notify(TNote note, int index = -1);
    void InsertRow(bool append);
    bool StoreQuietly(std::span<std::pair<int, TFieldValue>> values);
    void DiscardNewRow();
    void RemoveRow(int index);
    void SetCurrent(int index);
    void SetState(TRowSetState state);
    bool MoveToKey(TRowKey target, int hint);
    int FindKey(TRowKey key, int hint) const;
    void CheckRequired() const;

    std::vector<TFieldDef> fields_;
    TCalcFields calc_;
    std::vector<int> calculated_;  // the calculated fields
    std::vector<int> required_;    // the fields a stored row must have, calculated ones aside
    // By field, the kinds of value a row may be given (none for calculated fields).
    std::vector<unsigned> accepts_;
    // In display order; edits in the middle of a long grid shift only the
    // rows between one edit and the next.
    TGapVector<TRow> rows_;
    // The values of all rows in chunks that never move, so that a value read
    // stays where it is while rows come and go. Slots of removed rows are
    // reused; Clear keeps the chunks for the next fill.
    static constexpr std::uint32_t RowsPerChunk = 1024;
    std::vector<std::unique_ptr<TFieldValue[]>> chunks_;
    std::uint32_t slotsUsed_ = 0;  // slots from 0 on ever handed out since Clear
    std::uint32_t staleEnd_ = 0;   // slots below this may still hold cleared rows' values
    std::vector<std::uint32_t> freeSlots_;
    bool keysAscending_ = true;  // lets IndexOfKey search by halves
    TRowKey nextKey_ = 1;
    int cur_ = -1;
    TRowSetState state_ = TRowSetState::Browse;
    std::vector<TFieldValue> saved_;  // the stored row's values while it is edited
    bool savedCalcDirty_ = true;
    TRowKey returnKey_ = 0;   // the row to go back to when an insert is cancelled
    unsigned running_ = 0;    // bit per event whose handler is running
    mutable int locked_ = 0;  // inside a notification or a calculation
    int disabled_ = 0;
    bool resetPending_ = false;
    std::vector<IRowSetObserver*> observers_;
    bool observersDirty_ = false;
};

// Inline: the calculation runs for every row of a grid on a rebuild.
inline const TFieldValue& TCalcRow::Value(int field) const {
    if (static_cast<std::size_t>(field) >= set_.fields_.size())
        set_.NoField(field);
    return values_[field];
}
inline void TCalcRow::SetValue(int field, TFieldValue value) {
    set_.CheckCalculated(field, value);
    values_[field] = std::move(value);
}

// Disables the controls of a row set for its lifetime.
class TDisabledControls {
public:
    explicit TDisabledControls(TRowSet& set) : set_(set) { set_.DisableControls(); }
    ~TDisabledControls() { set_.EnableControls(); }
    TDisabledControls(const TDisabledControls&) = delete;
    TDisabledControls& operator=(const TDisabledControls&) = delete;

private:
    TRowSet& set_;
};

// Takes row events off a row set for its lifetime and puts them back when it
// ends, also when the work in between throws: a bulk rebuild of the rows must
// not run the steps that carry a user's edit into the model.
class TDetachedEvents {
public:
    TDetachedEvents(TRowSet& set, std::initializer_list<TRowEvent TRowSet::*> events) : set_(set) {
        saved_.reserve(events.size());
        for (TRowEvent TRowSet::*event : events)
            saved_.emplace_back(event, std::exchange(set_.*event, nullptr));
    }
    ~TDetachedEvents() {
        for (auto& [event, slot] : saved_)
            set_.*event = std::move(slot);
    }
    TDetachedEvents(const TDetachedEvents&) = delete;
    TDetachedEvents& operator=(const TDetachedEvents&) = delete;

private:
    TRowSet& set_;
    std::vector<std::pair<TRowEvent TRowSet::*, TRowEvent>> saved_;
};
