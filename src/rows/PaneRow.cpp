/*
 * Flattens one row of the reference grid into a plain value for the property pane.
 */
#include "rows/PaneRow.h"

#include "rows/ReferenceRows.h"
#include "rows/RowSet.h"

TPaneRow PaneRowOf(const TRowSet& rows, int row, bool tagRow) {
    TPaneRow r;
    r.TagRow = tagRow;
    // An index outside 0 to RowCount() - 1 is no error: the defaults come back, with only TagRow
    // set.
    if (row < 0 || row >= rows.RowCount())
        return r;
    const TFieldValue& kind = rows.Value(row, fldTAGTYPE);
    r.Kind = kind.IsNull() ? -1 : kind.AsInteger();
    r.Tag = rows.Value(row, fldTAG).AsString();
    r.Attr = rows.Value(row, fldATTR).AsString();
    r.Type = rows.Value(row, fldTYPE).AsString();
    const TFieldValue& compat = rows.Value(row, fldCOMPAT);
    r.Compat = compat.IsNull() ? -1 : compat.AsInteger();
    r.TagName = rows.Value(row, fldTAGNAME).AsString();
    r.Folder = rows.Value(row, fldFOLDER).AsString();
    r.Key = rows.KeyAt(row);
    return r;
}
