#pragma once
// The rows the grid benchmarks time: 50,000 spread over the kinds as the
// references spread them.
#include "base/Kinds.h"
#include "model/ReferenceEntries.h"
#include "model/ReferenceModel.h"
#include "shell/Globals.h"
#include "types/PropTypeSupport.h"
#include "types/TypeBuilders.h"

#include <string>

// 50,000 rows spread over the kinds as the references spread them: HTML
// tags with compatibility look-ups, XML elements, script operators with
// operands, and CSS style properties.
inline void FillGridRows(TGlobals& g) {
    const char* types[] = {"Text", "URL", "Number", "Color"};
    for (const char* name : types)
        DefineTextType(*g.HTMLTypes, name, {}, false, 0, 0);
    THTMLReference& ref = *g.HTMLRef;
    auto tags = [&](TTagType kind, const std::string& prefix, int count, int attributes) {
        for (int t = 0; t < count; ++t) {
            const std::string tag = prefix + std::to_string(t);
            EnsureTag(ref, tag, kind);
            for (int a = 0; a < attributes; ++a)
                SetAttributeType(ref, tag, "attribute" + std::to_string(a), kind, types[a % 4]);
        }
    };
    tags(ttHTML, "TAG", 3000, 10);
    tags(ttXML, "element", 1000, 10);
    tags(ttJS, "Folder\\operator", 2000, 4);
    for (int s = 0; s < 2000; ++s)
        SetStyleType(ref, "style-" + std::to_string(s), types[s % 4]);
    for (int t = 0; t < 3000; t += 7)
        ref.SetCompatibility("TAG" + std::to_string(t) + ".attribute1", 3);
}
