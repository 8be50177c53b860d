#pragma once
// The grid row a page of the property pane is filled for or written from:
// the values of the row, copied, so that a page never reads the row set.
#include <cstdint>
#include <string>

class TRowSet;

struct TPaneRow {
    int Kind = -1;  // TAGTYPE; -1 without a row
    std::string Tag, Attr, Type;
    // COMPAT: the stored compatibility code minus 1; -1 for none.
    int Compat = -1;
    // For operators: the name after the folder, and the folder with its
    // trailing backslash (empty without one).
    std::string TagName, Folder;
    // A tag (group) row rather than an attribute row.
    bool TagRow = false;
    // The row's key in its row set (0 without a row): what a page's pending
    // change belongs to, unchanged by a rename of the row's values.
    std::int64_t Key = 0;
};

// The values of a row of the reference grid.
TPaneRow PaneRowOf(const TRowSet& rows, int row, bool tagRow);
