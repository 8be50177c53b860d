#pragma once
// Where the GUI meets the program's text. Model and table texts are bytes of
// the reference code page; file-system paths are the system's own bytes
// (UTF-8 here). Each has its own conversion, and only these cross into Qt.
#include <string>
#include <string_view>

class QString;

// Code-page text to a QString and back. FromQString is false, and leaves
// `out` alone, when the text holds a character the code page lacks.
QString ToQString(std::string_view text);
bool FromQString(const QString& text, std::string& out);
// The first character of `text` that the code page lacks, as "U+00XX" for a
// message; empty when the code page has every one.
std::string ForeignCharCode(const QString& text);

// A file-system path to a QString and back, as the file system names it.
QString PathToQString(const std::string& path);
std::string PathFromQString(const QString& path);
