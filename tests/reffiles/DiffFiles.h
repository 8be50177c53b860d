/*
 * Builds small JSON documents, one for each of five file layouts, by parsing a literal on every
 * call, so a test may edit its copy without touching the next one's. The ordered json type keeps
 * keys as written. Tests reach records by position, so a new record belongs at the end of its
 * list.
 */
#pragma once
// Small files of each layout the review of changes meets, in their text
// form, for the tests of the differences and of the window that lists them.
#include <nlohmann/json.hpp>

namespace DiffFiles {

using json = nlohmann::ordered_json;

// Tag A (index 0) carries the attributes and the rule, tag P (index 1) has neither.
inline json Html() {
    return json::parse(R"({"file": "html", "tags": [
        {"name": "A", "endTag": 0, "structural": 0, "dontInterpret": 0,
         "attributes": [{"name": "href", "type": "URL"}, {"name": "name", "type": "Text"}],
         "rules": [{"kind": 0, "name": "BODY"}]},
        {"name": "P", "endTag": 1, "structural": 1, "dontInterpret": 0,
         "attributes": [], "rules": []}]})");
}
inline json Css() {
    return json::parse(R"({"file": "css",
        "properties": [{"name": "color", "type": "Color", "tags": [], "subProperties": []}],
        "rules": [{"name": "@page", "descriptors": [{"name": "size", "type": "Text"}]}]})");
}
// The delimiter j is needed because the template contains a closing parenthesis followed by a
// quote, which would end a plain raw string early.
inline json Operators() {
    return json::parse(R"j({"file": "javascript", "operators": [
        {"name": "Math\\abs", "description": "Absolute value", "template": "Math.abs({%x})",
         "operands": [{"name": "x", "type": "Number", "optional": 0, "prefix": "",
                       "suffix": "", "description": ""}]}]})j");
}
inline json Compat() {
    return json::parse(
        R"({"file": "compat", "entries": [{"key": "A.href", "code": 5}, {"key": "TABLE", "code": 2}]})");
}
inline json Types() {
    return json::parse(R"({"file": "types", "types": [
        {"class": "TTextType", "name": "Text", "description": "", "hasEditor": 0,
         "format": -1, "maxLength": 255},
        {"class": "TListType", "name": "Align", "description": "", "hasEditor": 0,
         "listOnly": 1, "systemList": 0, "caseSensitive": 0, "logical": 0,
         "values": ["left", "right"]}]})");
}

}  // namespace DiffFiles
