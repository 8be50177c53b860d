#pragma once
// The script files: JavaScript, PHP, and the ASP file with kinds 3 and 7.
#include "base/Kinds.h"
#include "reffiles/RefTarget.h"

#include <string>

class THTMLRefStream;
class TStream;

// The entry of kind 3 that holds the ASP directives as its attributes.
inline constexpr const char* DirectivesEntry = "@ASP";

// These two handle one operator record, without the file code and count around it.
void ReadOperator(TRefTarget& target, THTMLRefStream& reader, TTagType kind);
void WriteOperator(TRefTarget& target, TTagType kind, int index, THTMLRefStream& writer);
void LoadOperators(TRefTarget& target, const std::string& content, TTagType kind);
void SaveOperators(TRefTarget& target, TStream& stream, TTagType kind);
inline void LoadJavaScript(TRefTarget& t, const std::string& c) {
    LoadOperators(t, c, ttJS);
}
inline void LoadPHP(TRefTarget& t, const std::string& c) {
    LoadOperators(t, c, ttPHP);
}
inline void SaveJavaScript(TRefTarget& t, TStream& s) {
    SaveOperators(t, s, ttJS);
}
inline void SavePHP(TRefTarget& t, TStream& s) {
    SaveOperators(t, s, ttPHP);
}
void LoadASP(TRefTarget& target, const std::string& content);
void SaveASP(TRefTarget& target, TStream& stream);
