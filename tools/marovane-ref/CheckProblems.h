#pragma once
#include <iosfwd>
#include <string>

// `marovane-ref check --problems`: loads the whole set as the editor does and
// prints every problem of it (attributes without a type, unused types,
// orphan compatibility keys, names equal but for case, rules naming missing
// tags), one a line: the file, the place, the kind of problem and what is
// wrong. The set comes from the settings file in `configDir`, or, when that
// is empty, as the editor finds it without a configuration folder: from
// `programDir`, through its settings file when there is one.
// Returns 0 (no problem), 1 (a problem, or a damaged file) or 2 (usage, or a
// file that cannot be opened).
int RunCheckProblems(const std::string& configDir, const std::string& programDir, std::ostream& out,
                     std::ostream& err);
