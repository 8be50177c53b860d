#pragma once
// The set as the web's custom-data files (version 1.1 of the format), for
// other editors: what the import (shell/WebImport.h) reads back as the same
// set, so that importing an export plans nothing.
#include <string>

class THTMLReference;

struct TWebExport {
    std::string HTML, CSS;  // the texts of html-data.json and css-data.json (UTF-8)
};

// Every HTML tag whose name begins with a letter (in lower case, as the
// format's files write them) with its attributes, the values of the
// attributes typed with a list type of its own as value sets named after
// the type, and every CSS style property with the values of its list type
// or the syntax term of its type. The compatibility codes Obsolete and
// Microsoft Internet Explorer become the status and browsers the import
// maps back to them; the format has no place for the rest (operators,
// rules, the other kinds).
TWebExport ExportWebData(const THTMLReference& ref);
