/*
 * Moves markup, CSS and SSI files into and out of a TRefTarget. The inline functions fix the kind
 * for LoadMarkup and SaveMarkup, and the saving ones also ask for an index.
 */
#pragma once
// The tag files (HTML, WML, XML), the CSS file and the SSI file.
#include "base/Kinds.h"
#include "reffiles/RefTarget.h"

#include <string>

class THTMLRefStream;
class TStream;

void LoadMarkup(TRefTarget& target, const std::string& content, TTagType kind);
// A null `index` leaves the index out.
void SaveMarkup(TRefTarget& target, TStream& stream, TTagType kind, TStream* index);
// Adds one record straight to the model; type names are looked up in target.Types, so the types
// must be loaded first.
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
