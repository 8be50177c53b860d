#pragma once
// The rows of the reference grid, made from the reference model: one row per
// attribute, style property or operand, one for each entry that has none.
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
// ones (SECTION, TAGNAME, FOLDER) are left to the row set's owner to work out.
void DefineReferenceFields(TRowSet& rows);

// Appends the rows of every kind and of the style properties to a row set
// with the fields of DefineReferenceFields: for each kind its entries sorted,
// each with its attributes sorted (the "!" entries of the styles aside), then
// the style properties sorted under the tag "Properties".
void AppendReferenceRows(const THTMLReference& ref, TRowSet& rows);
