#pragma once
#include "rows/RowSet.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class IMessages;

// The two small tables in which the type windows collect lists of pairs: the
// file filters of a URL type (description, filter) and the parameters of a
// function or the members of a union, combination or record (name, type
// name, and for a union's members a default-editor mark). Each is a TRowSet
// with its storing rules attached; the grids in ui/types show them, and
// everything here is usable and tested without widgets.
//
// Nothing reaches the type model from here: the window hands the pairs to
// the type builders when the user finishes.

// One row as the hand-over sees it: description and filter, or name and
// type name.
using TDefinitionPair = std::pair<std::string, std::string>;
using TDefinitionPairs = std::vector<TDefinitionPair>;

// What the two tables share: two required text cells, the count of complete
// rows, and the decisions behind the keyboard of the grids.
class TDefinitionTable {
public:
    virtual ~TDefinitionTable() = default;
    TDefinitionTable(const TDefinitionTable&) = delete;
    TDefinitionTable& operator=(const TDefinitionTable&) = delete;

    TRowSet& Rows() { return rows_; }
    const TRowSet& Rows() const { return rows_; }
    // The fields of the two text cells (description and filter; name and type).
    int FirstField() const { return first_; }
    int SecondField() const { return second_; }

    // A row is complete when both text cells, with leading and trailing
    // blanks removed, are non-empty. The row being entered counts with what
    // it holds now, stored or not: the forward buttons follow what is seen.
    bool IsComplete(int row) const;
    int CompleteRowCount() const;

    // Removes every row without row events (a reload, or a new window).
    void Clear() { rows_.Clear(); }

    // Entering the grid: true when the table holds no row at all, so that an
    // empty row is appended ready for typing.
    bool WantsFirstRow() const { return rows_.RowCount() == 0; }
    // Down arrow, once the row being entered is stored: true when a new row
    // is appended instead of moving down (no stored row yet, or the focus on
    // the last row shown).
    bool DownAppends(bool onLastShownRow) const;
    // Delete key: true when the current row goes (a new row is discarded);
    // while no row is stored only Ctrl+Delete removes the new row.
    bool DeleteAllowed(bool ctrl) const;

protected:
    TDefinitionTable() = default;
    void SetTextFields(int first, int second) {
        first_ = first;
        second_ = second;
    }
    // Appends the pairs as stored rows without the storing rules, in order,
    // and makes the first row current; observers hear one reset.
    void AppendStored(const TDefinitionPairs& pairs, const std::vector<int>& marked = {});

    TRowSet rows_;

private:
    int first_ = 0;
    int second_ = 1;
};

// The file filters of a user-defined URL type. Rows keep the order in which
// they were entered (the grid shows them sorted by description).
//
// Rules: a cell cannot be set to an empty text (the change does not take
// place, without a message); a row is stored only with a description and a
// filter, otherwise the post fails with EAbort and the row stays open.
class TFilterTable : public TDefinitionTable {
public:
    enum TField : int { fldDESCR, fldFILTER };
    static constexpr int TextSize = 255;

    TFilterTable();

    // Whether the field may take the value: an empty text never.
    static bool Accepts(int field, const TFieldValue& value);
    // Sets the cell of the current row unless Accepts refuses; false then,
    // with nothing changed.
    bool SetCell(int field, TFieldValue value);

    // Replaces every row by the pairs, as stored rows in order; the first
    // one becomes current.
    void Fill(const TDefinitionPairs& pairs);
    // Every stored row in the order entered, as it is (not trimmed); a row
    // being entered, not yet stored, is not among them.
    TDefinitionPairs StoredPairs() const;

private:
    static bool IsFilled(const TFieldValue& value);
};

// The parameters of a function or the members of a compound type. One table
// serves both pages of the window, so its rows stay while the user switches
// between them.
//
// Rules for storing a row: a name and a type name (else EAbort, silently);
// no other row of the table with the same name, compared without regard to
// case ("Duplicate name." as an error box, then EAbort). Any other failure
// while storing becomes a silent EAbort. New rows start unmarked.
class TParamTable : public TDefinitionTable {
public:
    enum TField : int { fldDEFEDITOR, fldPARAM, fldTYPE };
    static constexpr int TextSize = 255;

    explicit TParamTable(IMessages& messages);

    // Replaces every row by the pairs (name, type name), as stored rows in
    // order, without the storing rules (a types file may hold what they
    // refuse); the first row becomes current. The first row whose type name
    // equals `defaultType` exactly carries the mark; none when it is empty.
    void Fill(const TDefinitionPairs& pairs, const std::string& defaultType = {});

    // Name and type name of every complete row, in row order, each trimmed.
    TDefinitionPairs CompletePairs() const;
    // The trimmed type name of the complete row that carries the mark; empty
    // when there is none.
    std::string DefaultEditorType() const;

    // The user checks or unchecks the mark of a row. Checking makes the row
    // current and stores it first (its rules apply: a refusal throws and
    // leaves every mark as it was), clears the mark of every other row, and
    // leaves the row current with its mark set, open for editing. Unchecking
    // changes only that row.
    void SetMark(int row, bool mark);

private:
    void CheckRow();
    IMessages& messages_;
};

// The filter text of a URL type and its rows: description, filter,
// description, filter... joined by "|". An odd last part becomes a row
// whose filter is empty; an empty text gives no rows.
TDefinitionPairs SplitFilterText(std::string_view text);
std::string JoinFilterText(const TDefinitionPairs& pairs);
// The texts the type builders take for parameters and members: name=type.
std::vector<std::string> JoinMemberTexts(const TDefinitionPairs& pairs);
