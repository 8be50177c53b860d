#pragma once
#include <iosfwd>
#include <string>
#include <vector>

class IFileSystem;

// `marovane-ref resave`: loads every reference the way the editor does at
// start-up, from the settings file `configDir`/Quorble.ini with `programDir`
// as the program's folder, then saves the named kinds through the editor's
// own save, unmodified or not. `kinds` are names as on the command line
// (html, css, asp, ssi, xml, wml, javascript, php, types, compat); none
// means the eight language kinds. Nothing is asked: the first message the
// editor would show stops the run, with its text on `err`.
// Returns 0, 1 (a file is damaged or cannot be stored) or 2 (usage, or a file
// that cannot be opened or written).
int RunResave(const std::string& configDir, const std::vector<std::string>& kinds,
              const std::string& programDir, IFileSystem& fs, std::ostream& out, std::ostream& err);
