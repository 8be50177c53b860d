/*
 * Holds the rows behind the grids in which filters and parameters are defined, and converts them
 * to and from pairs of texts. Both tables load through AppendStored, which switches off the row
 * events so that stored data is taken as it is. Rows the user enters pass a BeforePost handler
 * instead, which refuses a row by throwing EAbort. Results are read back as pairs, and the free
 * functions at the end turn pairs into text and filter text into pairs.
 */
#include "rows/DefinitionGrids.h"

#include "base/Texts.h"
#include "platform/Collation.h"
#include "platform/Errors.h"
#include "platform/Messages.h"

#include <algorithm>

namespace {

// Blanks as the windows trim them: every control character and the space.
std::string_view Trimmed(std::string_view text) {
    // The result is a view into the argument and lives no longer than its text. The casts matter:
    // where char is signed, bytes from 0x80 up would be negative and count as blanks. A tab before
    // "a b" goes, the space inside stays.
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    return text.substr(begin, end - begin);
}

}  // namespace

// ---- TDefinitionTable ---------------------------------------------------------

bool TDefinitionTable::IsComplete(int row) const {
    // Stricter than TFilterTable::IsFilled, which does not trim: a cell with a single space is
    // filled but does not make a row complete.
    return !Trimmed(rows_.Value(row, first_).Text()).empty() &&
           !Trimmed(rows_.Value(row, second_).Text()).empty();
}

int TDefinitionTable::CompleteRowCount() const {
    int count = 0;
    for (int row = 0; row < rows_.RowCount(); ++row)
        if (IsComplete(row))
            ++count;
    return count;
}

bool TDefinitionTable::DownAppends(bool onLastShownRow) const {
    return rows_.StoredCount() == 0 || onLastShownRow;
}

bool TDefinitionTable::DeleteAllowed(bool ctrl) const {
    // A current row is needed in either case; ctrl only lifts the demand that something is stored.
    return rows_.CurrentIndex() >= 0 && (rows_.StoredCount() > 0 || ctrl);
}

void TDefinitionTable::AppendStored(const TDefinitionPairs& pairs, const std::vector<int>& marked) {
    // Declared before the detached events and so destroyed after them: the handlers are back
    // before this guard ends.
    TDisabledControls quiet(rows_);
    // A type as loaded may break the rules that guard what the user types,
    // and loading it is no change the window has to hear of row by row.
    TDetachedEvents detached(rows_,
                             {&TRowSet::OnNewRecord, &TRowSet::AfterInsert, &TRowSet::BeforeEdit,
                              &TRowSet::BeforePost, &TRowSet::AfterPost, &TRowSet::AfterCancel,
                              &TRowSet::BeforeDelete, &TRowSet::BeforeScroll});
    rows_.Clear();
    rows_.Reserve(static_cast<int>(pairs.size()));
    // A table with more than two fields has its mark in field 0, as TParamTable does with
    // DEFEDITOR. TFilterTable has two fields, gets -1 and stores no marks.
    const int markField = rows_.FieldCount() > 2 ? 0 : -1;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        std::vector<std::pair<int, TFieldValue>> values{{first_, TFieldValue(pairs[i].first)},
                                                        {second_, TFieldValue(pairs[i].second)}};
        if (markField >= 0) {
            // The marks are positions in pairs, not row keys.
            const bool mark =
                std::find(marked.begin(), marked.end(), static_cast<int>(i)) != marked.end();
            values.emplace_back(markField, TFieldValue(mark));
        }
        rows_.AppendRecord(values);
    }
    rows_.First();
}

// ---- TFilterTable -----------------------------------------------------------------

TFilterTable::TFilterTable() {
    rows_.AddField({.Name = "DESCR", .Size = TextSize, .Title = Texts::ColumnFilterDescription});
    rows_.AddField({.Name = "FILTER", .Size = TextSize, .Title = Texts::ColumnFilter});
    SetTextFields(fldDESCR, fldFILTER);
    // Throwing from BeforePost is what keeps an unfinished row from being stored. AppendStored
    // detaches this handler, so loaded pairs may have empty texts.
    rows_.BeforePost = [this](TRowSet&) {
        const int current = rows_.CurrentIndex();
        if (!IsFilled(rows_.Value(current, fldDESCR)) || !IsFilled(rows_.Value(current, fldFILTER)))
            throw EAbort();
    };
}

bool TFilterTable::IsFilled(const TFieldValue& value) {
    return !value.Text().empty();
}

bool TFilterTable::Accepts(int field, const TFieldValue& value) {
    return (field != fldDESCR && field != fldFILTER) || IsFilled(value);
}

bool TFilterTable::SetCell(int field, TFieldValue value) {
    // A refused value is not written, so the cell keeps what it had.
    if (!Accepts(field, value))
        return false;
    rows_.SetValue(field, std::move(value));
    return true;
}

void TFilterTable::Fill(const TDefinitionPairs& pairs) {
    AppendStored(pairs);
}

TDefinitionPairs TFilterTable::StoredPairs() const {
    TDefinitionPairs pairs;
    for (int row = 0; row < rows_.RowCount(); ++row) {
        // A new row that has not been posted is left out. A stored row being edited is not in the
        // Insert state and stays in.
        if (rows_.State() == TRowSetState::Insert && row == rows_.CurrentIndex())
            continue;
        pairs.emplace_back(std::string(rows_.Value(row, fldDESCR).Text()),
                           std::string(rows_.Value(row, fldFILTER).Text()));
    }
    return pairs;
}

// ---- TParamTable ---------------------------------------------------------------------

TParamTable::TParamTable(IMessages& messages) : messages_(messages) {
    rows_.AddField({.Name = "DEFEDITOR", .Kind = TFieldKind::Boolean});
    rows_.AddField({.Name = "PARAM", .Size = TextSize, .Title = Texts::ColumnParameter});
    rows_.AddField({.Name = "TYPE", .Size = TextSize, .Title = Texts::ColumnParamType});
    SetTextFields(fldPARAM, fldTYPE);
    // Gives a new row a real Boolean, where an unset mark would fail the IsBoolean tests below.
    rows_.OnNewRecord = [](TRowSet& rows) { rows.SetValue(fldDEFEDITOR, TFieldValue(false)); };
    rows_.BeforePost = [this](TRowSet&) { CheckRow(); };
}

void TParamTable::CheckRow() {
    try {
        const int current = rows_.CurrentIndex();
        const std::string_view name = rows_.Value(current, fldPARAM).Text();
        if (name.empty() || rows_.Value(current, fldTYPE).Text().empty())
            throw EAbort();
        // The row is not compared with itself, or each name would be its own duplicate. SameText
        // ignores case, so "Size" and "SIZE" clash.
        for (int row = 0; row < rows_.RowCount(); ++row) {
            if (row != current && Collation::SameText(rows_.Value(row, fldPARAM).Text(), name)) {
                messages_.Show(Texts::CaptionError, Texts::DuplicateParamName, TMsgIcon::Error,
                               TMsgButtons::OK);
                throw EAbort();
            }
        }
    } catch (...) {
        // Whatever went wrong, the row is simply not stored.
        throw EAbort();
    }
}

// Marks at most one row, the first whose type is the default. With the types int, color, color and
// the default color, marked is {1}. An empty default marks nothing, even if a pair has an empty
// type.
void TParamTable::Fill(const TDefinitionPairs& pairs, const std::string& defaultType) {
    std::vector<int> marked;
    if (!defaultType.empty())
        for (std::size_t i = 0; i < pairs.size(); ++i)
            if (pairs[i].second == defaultType) {
                marked.push_back(static_cast<int>(i));
                break;
            }
    AppendStored(pairs, marked);
}

// Unlike StoredPairs, this does not look at the row state: a row still being entered counts once
// both texts are there. Half-filled rows are dropped and the texts are trimmed.
TDefinitionPairs TParamTable::CompletePairs() const {
    TDefinitionPairs pairs;
    for (int row = 0; row < rows_.RowCount(); ++row)
        if (IsComplete(row))
            pairs.emplace_back(std::string(Trimmed(rows_.Value(row, fldPARAM).Text())),
                               std::string(Trimmed(rows_.Value(row, fldTYPE).Text())));
    return pairs;
}

std::string TParamTable::DefaultEditorType() const {
    for (int row = 0; row < rows_.RowCount(); ++row) {
        const TFieldValue& mark = rows_.Value(row, fldDEFEDITOR);
        // IsBoolean is asked first because a mark may hold no Boolean. A marked row that is
        // incomplete is passed over, and the search goes on.
        if (mark.IsBoolean() && mark.AsBoolean() && IsComplete(row))
            return std::string(Trimmed(rows_.Value(row, fldTYPE).Text()));
    }
    return {};
}

void TParamTable::SetMark(int row, bool mark) {
    if (row < 0 || row >= rows_.RowCount())
        return;
    if (!mark) {
        if (rows_.CurrentIndex() != row)
            rows_.MoveTo(row);
        rows_.SetValue(fldDEFEDITOR, TFieldValue(false));
        return;
    }
    // The checked row is stored first, so that leaving it for the other
    // marks cannot lose it; a refusal leaves every mark as it was.
    if (rows_.CurrentIndex() != row)
        rows_.MoveTo(row);
    // Runs CheckRow through BeforePost. Its EAbort leaves this method before another row has been
    // touched.
    rows_.Post();
    // Kept as a key so that the row can be recognised in the loop and found again after the moves.
    const TRowKey checked = rows_.CurrentKey();
    {
        // The other rows only lose their marks: they were stored under the
        // rules already (or came from a type, which need not meet them).
        TDetachedEvents detached(rows_, {&TRowSet::BeforePost});
        for (int other = 0; other < rows_.RowCount(); ++other) {
            if (rows_.KeyAt(other) == checked)
                continue;
            const TFieldValue& value = rows_.Value(other, fldDEFEDITOR);
            if (!value.IsBoolean() || !value.AsBoolean())
                continue;
            rows_.MoveTo(other);
            rows_.SetValue(fldDEFEDITOR, TFieldValue(false));
            rows_.Post();
        }
    }
    rows_.LocateKey(checked);
    // The guard's scope has ended, so CheckRow applies again when this change is posted; it is not
    // posted here.
    rows_.SetValue(fldDEFEDITOR, TFieldValue(true));
}

// ---- Filter text ------------------------------------------------------------------------

TDefinitionPairs SplitFilterText(std::string_view text) {
    TDefinitionPairs pairs;
    if (text.empty())
        return pairs;
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        parts.emplace_back(
            text.substr(start, bar == std::string_view::npos ? text.npos : bar - start));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    for (std::size_t i = 0; i < parts.size(); i += 2)
        pairs.emplace_back(parts[i], i + 1 < parts.size() ? parts[i + 1] : std::string());
    return pairs;
}

std::string JoinFilterText(const TDefinitionPairs& pairs) {
    std::string text;
    for (const auto& [description, filter] : pairs) {
        text += description;
        text += '|';
        text += filter;
        text += '|';
    }
    // Drops just the bar after the last filter. The pairs ("A", "*.a") and ("B", "") build
    // "A|*.a|B||" and return "A|*.a|B|", which SplitFilterText turns back into the same two pairs.
    if (!text.empty())
        text.pop_back();
    return text;
}

// The equals sign is written even for an empty type, giving "name=".
std::vector<std::string> JoinMemberTexts(const TDefinitionPairs& pairs) {
    std::vector<std::string> texts;
    texts.reserve(pairs.size());
    for (const auto& [name, type] : pairs)
        texts.push_back(name + "=" + type);
    return texts;
}
