#pragma once
class QIcon;
class QString;

// The pictures and texts of the compatibility values the grids show
// (-1 none, 0..6 the stored codes 1..7).
constexpr int CompatValueCount = 8;  // -1 .. 6
// Each size drawn when first shown and kept; every grid shares them.
const QIcon& CompatIcon(int value);
QString CompatDescription(int value);
