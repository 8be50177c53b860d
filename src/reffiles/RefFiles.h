#pragma once
// Readers and writers of the language reference files, between a file's bytes
// and the reference model with its rules. Every reader is all or nothing: on
// any failure (EAbort for damaged content) the kind holds exactly what it held
// before, and the failure is passed on. Every writer clears the kind's
// modified flag when done.
#include "shell/Kinds.h"

#include <string>

class THTMLReference;
class THTMLSyntaxParser2;
class THTMLRefStream;
class TStream;
class TTypes;

// What the readers and writers work on.
struct TRefTarget {
    THTMLReference& Ref;
    THTMLSyntaxParser2& Syntax;
    TTypes& Types;
};

// Tag files (HTML, WML, XML), CSS, SSI.
void LoadMarkup(TRefTarget& target, const std::string& content, TTagType kind);
void SaveMarkup(TRefTarget& target, TStream& stream, TTagType kind, TStream* index);
void ReadTagRecord(TRefTarget& target, TTagType kind, THTMLRefStream& reader);
inline void LoadHTML(TRefTarget& t, const std::string& c) {
    LoadMarkup(t, c, ttHTML);
}
inline void LoadWML(TRefTarget& t, const std::string& c) {
    LoadMarkup(t, c, ttWML);
}
inline void LoadXML(TRefTarget& t, const std::string& c) {
    LoadMarkup(t, c, ttXML);
}
inline void SaveHTML(TRefTarget& t, TStream& s, TStream& index) {
    SaveMarkup(t, s, ttHTML, &index);
}
inline void SaveWML(TRefTarget& t, TStream& s, TStream& index) {
    SaveMarkup(t, s, ttWML, &index);
}
inline void SaveXML(TRefTarget& t, TStream& s, TStream& index) {
    SaveMarkup(t, s, ttXML, &index);
}
void LoadCSS(TRefTarget& target, const std::string& content);
void SaveCSS(TRefTarget& target, TStream& stream);
void LoadSSI(TRefTarget& target, const std::string& content);
void SaveSSI(TRefTarget& target, TStream& stream);

// Script files: JavaScript, PHP, and the ASP file with kinds 3 and 7.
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

// The object-attribute index (".ndo") of a tag kind (0, 4 or 5).
void WriteObjectIndex(TRefTarget& target, TTagType kind, TStream& stream);
