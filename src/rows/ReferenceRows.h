#pragma once
// The rows of the reference grid, made from the reference model: one row per
// attribute, style property or operand, one for each entry that has none.
#include "base/Kinds.h"

#include <string>
#include <string_view>
#include <vector>

class TCalcRow;
class THTMLReference;
class TRowSet;

// Fields of the reference row set, by index, in the order
// DefineReferenceFields adds them.
enum TRefField : int {
    fldSECTION,
    fldTAG,
    fldATTR,
    fldTYPE,
    fldCOMPAT,
    fldTAGTYPE,
    fldTAGNAME,
    fldFOLDER,
};

// The kinds that have their own rows (kind 11 shares the lists of kind 0).
constexpr int RowKindCount = 11;

// Adds the fields of TRefField to a row set that has none yet. The calculated
// ones (SECTION, TAGNAME, FOLDER) are worked out by CalcReferenceFields, which
// the owner sets as the row set's calculation.
void DefineReferenceFields(TRowSet& rows);

// Works out the calculated fields of a row: SECTION, the kind's name; for
// script kinds TAGNAME and FOLDER, the operator's name and the folder before
// it (with its final backslash); for the other kinds TAGNAME, the tag.
void CalcReferenceFields(TCalcRow& row);

// Appends the rows of every kind and of the style properties to a row set
// with the fields of DefineReferenceFields: for each kind its entries sorted,
// each with its attributes sorted (the "!" entries of the styles aside), then
// the style properties sorted under the tag "Properties".
void AppendReferenceRows(const THTMLReference& ref, TRowSet& rows);
// The rows AppendReferenceRows gives the entries of the kind named `name`
// (without regard to case), and those it gives the style property, appended
// alone: for bringing the rows of one entry up to date with the model.
void AppendEntryRows(const THTMLReference& ref, TTagType kind, std::string_view name,
                     TRowSet& rows);
void AppendStyleRows(const THTMLReference& ref, std::string_view style, TRowSet& rows);

// Where the user was among the rows before they were rebuilt: the row's
// kind, tag and attribute, and its index.
struct TRowPlace {
    int Kind = -1;
    std::string Tag, Attr;
    int Index = -1;
};
TRowPlace PlaceOfRow(const TRowSet& rows, int row);

// The row to make current once the rows are rebuilt, so that the view stays
// with the user: the same row; else the first row of its entry (an attribute
// deleted or renamed meanwhile); else the row now where it was, of its kind
// where there is one (the neighbour of an entry deleted); else the first
// HTML row, else the first row; -1 without rows.
int RowAfterRebuild(const TRowSet& rows, const TRowPlace& place);

// The rows as tab-separated text, for the clipboard: a line per row (each
// ending in "\n") of the section, tag, attribute, type and compatibility as
// the grid shows it, in the order given. A cell holding a tab, a line break
// or a quote is quoted, its quotes doubled, as spreadsheets read it.
std::string RowsAsTabText(const TRowSet& rows, const std::vector<int>& which);
