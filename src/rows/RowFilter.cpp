/*
 * Turns the typed text into a prepared search and asks it of rows one at a time. SetQuery either
 * folds plain text and builds a byte folding table, or has the caller compile a regular
 * expression; TextMatches then runs whichever was prepared. The row and cell tests pick their
 * cells through Choice, so the field list handed to the constructor decides where a find looks.
 * Pins live beside the query, under the row's key and under its identifying values, and go when
 * the query changes or is cleared.
 */
#include "rows/RowFilter.h"

#include "base/Texts.h"
#include "platform/Collation.h"
#include "rows/ReferenceRows.h"

#include <algorithm>
#include <iterator>

const char* CompatShownText(int value) {
    if (value >= 0 && value < static_cast<int>(std::size(Texts::CompatDescriptions)))
        return Texts::CompatDescriptions[value];
    // Values outside the table land here, -1 among them.
    return Texts::CompatNone;
}

const TFindFields& ReferenceFindFields() {
    // Static because each TRowFind keeps only a pointer to its fields.
    static const TFindFields fields{
        .Choices =
            {
                {Texts::FindColumns[0], {fldTAG, fldATTR, fldTYPE}, fldCOMPAT},
                {Texts::FindColumns[1], {fldTAG, fldATTR}},
                {Texts::FindColumns[2], {fldTYPE}},
                {Texts::FindColumns[3], {}, fldCOMPAT},
            },
        .SectionField = fldSECTION,
        .KindField = fldTAGTYPE,
        .IdFields = {fldTAG, fldATTR},
    };
    return fields;
}

bool TRowFind::SetQuery(std::string_view text, int column, const TRegexCompiler& compile) {
    // Done before the comparison below, so an out-of-range column counts as the same query as
    // column 0.
    if (column < 0 || column >= static_cast<int>(fields_->Choices.size()))
        column = 0;
    error_.clear();
    // Returning here keeps the pins and spares a second compilation.
    if (active_ && text == query_ && column == column_)
        return true;
    // "/ab" gives the pattern "ab"; a lone "/" gives an empty pattern, which ends up inactive
    // without reaching the compiler.
    const bool regex = !text.empty() && text.front() == '/';
    const std::string_view pattern = regex ? text.substr(1) : text;
    TTextTest test;
    if (regex && !pattern.empty()) {
        // Compiled into a local, so that a refusal leaves the query, column, test and pins in
        // force untouched.
        test = compile ? compile(pattern, error_) : TTextTest();
        if (!test) {
            if (error_.empty())
                error_ = Texts::FindNoRegex;
            return false;
        }
    }
    active_ = !pattern.empty();
    query_ = active_ ? std::string(text) : std::string();
    column_ = column;
    regex_ = std::move(test);
    folded_.resize(regex ? 0 : pattern.size());
    if (!regex) {
        Collation::FoldInto(pattern, folded_.data());
        // Depends only on the byte, so the search can fold cell text by table lookup.
        for (int c = 0; c < 256; ++c)
            fold_[c] = Collation::FoldByte(static_cast<unsigned char>(c));
    }
    byKey_.clear();
    pinned_.clear();
    return true;
}

void TRowFind::Clear() {
    active_ = false;
    query_.clear();
    folded_.clear();
    regex_ = nullptr;
    error_.clear();
    byKey_.clear();
    pinned_.clear();
}

const TFindChoice& TRowFind::Choice() const {
    static const TFindChoice none;
    // With no choices at all the empty one is used, which names no field and so matches nothing.
    return column_ < static_cast<int>(fields_->Choices.size()) ? fields_->Choices[column_] : none;
}

bool TRowFind::CellMatches(int field, std::string_view text) const {
    if (!active_)
        return false;
    const TFindChoice& choice = Choice();
    return std::find(choice.Fields.begin(), choice.Fields.end(), field) != choice.Fields.end() &&
           TextMatches(text);
}

bool TRowFind::TextMatches(std::string_view text) const {
    if (regex_)
        return regex_(text);
    // Cells are short: a plain search that folds as it goes beats folding
    // every cell first.
    const std::size_t n = folded_.size();
    // Also keeps the unsigned subtraction below from wrapping. The callers check active_ first, so
    // n is at least 1 here and f[0] exists.
    if (text.size() < n)
        return false;
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    const auto* f = reinterpret_cast<const unsigned char*>(folded_.data());
    for (std::size_t i = 0, last = text.size() - n; i <= last; ++i) {
        if (fold_[t[i]] != f[0])
            continue;
        std::size_t j = 1;
        while (j < n && fold_[t[i + j]] == f[j])
            ++j;
        if (j == n)
            return true;
    }
    return false;
}

bool TRowFind::Matches(const TRowSet& rows, int row) const {
    if (!active_)
        return false;
    const TFindChoice& choice = Choice();
    for (const int field : choice.Fields)
        if (TextMatches(rows.Value(row, field).Text()))
            return true;
    if (choice.CompatField >= 0) {
        // An empty cell shows no text at all.
        const TFieldValue& compat = rows.Value(row, choice.CompatField);
        // AsInteger gives 0 for null, so without the null check an empty cell would match the text
        // of value 0.
        if (!compat.IsNull() && TextMatches(CompatShownText(compat.AsInteger())))
            return true;
    }
    return false;
}

bool TRowFind::Keeps(const TRowSet& rows, int row) const {
    return !active_ || Matches(rows, row) || Pinned(rows, row);
}

int TRowFind::MatchAll(const TRowSet& rows, std::vector<char>& matches) const {
    matches.assign(rows.RowCount(), 0);
    int count = 0;
    for (int row = 0; row < rows.RowCount(); ++row)
        if (Matches(rows, row)) {
            matches[row] = 1;
            ++count;
        }
    return count;
}

int TRowFind::CountMatches(const TRowSet& rows) const {
    int count = 0;
    for (int row = 0; row < rows.RowCount(); ++row)
        count += Matches(rows, row) ? 1 : 0;
    return count;
}

// The texts are views into the row set's values, good only while those stay unchanged. Unused
// places stay empty and so compare equal.
TRowFind::TRowIdView TRowFind::IdOf(const TRowSet& rows, int row) const {
    TRowIdView id{-1, {}};
    if (fields_->KindField >= 0) {
        const TFieldValue& kind = rows.Value(row, fields_->KindField);
        id.kind = kind.IsInteger() ? kind.AsInteger() : -1;
    }
    const std::size_t n = std::min(fields_->IdFields.size(), IdTexts);
    for (std::size_t i = 0; i < n; ++i)
        id.texts[i] = rows.Value(row, fields_->IdFields[i]).Text();
    return id;
}

void TRowFind::Pin(const TRowSet& rows, int row) {
    if (!active_)
        return;
    const TRowIdView id = IdOf(rows, row);
    // Copied, since a pin must outlive the row's present values.
    TRowId pin{id.kind, {}};
    for (std::size_t i = 0; i < IdTexts; ++i)
        pin.texts[i] = id.texts[i];
    const TRowKey key = rows.KeyAt(row);
    auto it = byKey_.find(key);
    if (it != byKey_.end()) {
        auto old = pinned_.find(it->second);
        // Erases one entry by iterator, not by value: two pinned rows may hold equal ids, and the
        // other row's pin has to stay.
        if (old != pinned_.end())
            pinned_.erase(old);
        it->second = pin;
    } else {
        byKey_.emplace(key, pin);
    }
    pinned_.insert(std::move(pin));
}

bool TRowFind::Pinned(const TRowSet& rows, int row) const {
    return !pinned_.empty() && pinned_.find(IdOf(rows, row)) != pinned_.end();
}

int NextMatch(const std::vector<int>& order, int from, int step,
              const std::function<bool(int row)>& match) {
    const int n = static_cast<int>(order.size());
    if (n == 0)
        return -1;
    // Starts one step outside the list: going forward from n - 1 the first position tried is 0,
    // going back from 0 it is n - 1.
    if (from < 0 || from >= n)
        from = step > 0 ? n - 1 : 0;
    for (int i = 1; i <= n; ++i) {
        // The remainder of a negative number is negative in C++, hence the added n: with n = 5,
        // from = 0, step = -1, i = 1 it is -1, then 4.
        const int pos = ((from + i * step) % n + n) % n;
        if (match(order[pos]))
            return pos;
    }
    return -1;
}
