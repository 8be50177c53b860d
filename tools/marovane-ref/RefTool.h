#pragma once
#include <iosfwd>

// marovane-ref with its command line (argv[0] is the program's name). Returns
// the exit status: 0 success; 1 a file is damaged, invalid or inconsistent;
// 2 a usage error or a file that cannot be opened or written.
int RunRefTool(int argc, const char* const* argv, std::istream& in, std::ostream& out,
               std::ostream& err);
