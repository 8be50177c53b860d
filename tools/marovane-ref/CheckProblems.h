#pragma once
#include <iosfwd>
#include <string>

struct TLocations;

// `marovane-ref check --problems`: loads the whole set as the editor does and
// prints every problem of it (attributes without a type, unused types,
// orphan compatibility keys, names equal but for case, rules naming missing
// tags), one a line: the file, the place, the kind of problem and what is
// wrong. The set comes from the settings file in `configDir`, or, when that
// is empty, as the editor at `where` finds it without a configuration folder:
// through the settings file of its default configuration folder when there
// is one, else from its folder of references.
// Returns 0 (no problem), 1 (a problem, or a damaged file) or 2 (usage, or a
// file that cannot be opened).
int RunCheckProblems(const std::string& configDir, const TLocations& where, std::ostream& out,
                     std::ostream& err);
