#pragma once
// A text of everything the markup readers may change: the tag kinds with
// their rules sets, CSS, SSI, the compatibility list and the modified flags.
// Two equal texts mean the readers left the model as it was. Shared by the
// tests and the fuzz targets, so it needs nothing but the core.
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "types/PropTypeSupport.h"

#include <sstream>
#include <string>

namespace MarkupState {

inline std::string TypeText(const TType* t) {
    return t ? "'" + t->Name() + "'" : "<none>";
}

inline void DumpAttrs(std::ostringstream& s, const TAttrList& attrs) {
    for (const TAttr& a : attrs)
        s << " [" << a.Name << ":" << TypeText(a.Type) << "]";
}

inline void DumpList(std::ostringstream& s, const THTMLReference& ref, TTagType kind) {
    for (auto& e : ref.Tags(kind)) {
        s << "  " << e.Name();
        if (auto* t = dynamic_cast<const TTagList*>(e.Object.get()))
            s << " {pos " << t->Position << " loaded " << t->RulesLoaded << "}";
        DumpAttrs(s, *e.Object);
        s << "\n";
    }
}

inline void DumpRules(std::ostringstream& s, const TRefRules* rules) {
    if (!rules)
        return;
    for (TRulesSet* set : *rules) {
        auto* t = static_cast<const TTagRulesSet*>(set);
        s << "  rules " << set->Name() << " " << int(t->EndTag) << int(t->Structural)
          << int(t->DontInterpret);
        for (int i = 0; i < t->RuleCount(); ++i)
            s << " (" << int(t->GetRule(i)->RuleKind()) << ":" << t->GetRule(i)->Name() << ")";
        s << "\n";
    }
}

inline std::string Dump(const THTMLReference& ref, const THTMLSyntaxParser2& syntax) {
    std::ostringstream s;
    for (TTagType kind : {ttHTML, ttWML, ttXML}) {
        s << KindNames(kind) << " modified " << ref.Modified(kind) << "\n";
        DumpList(s, ref, kind);
        DumpRules(s, syntax.GetRules(kind));
    }
    s << "CSS modified " << ref.Modified(ttCSS) << "\n";
    for (const auto& [name, type] : ref.Styles)
        s << "  style " << name << ":" << TypeText(type) << "\n";
    for (auto& e : ref.TagStyles) {
        s << "  tagstyles " << e.Name();
        for (const std::string& name : *e.Object)
            s << " " << name;
        s << "\n";
    }
    for (int i = 0; i < ref.SubStyles.Count(); ++i)
        s << "  pair " << ref.SubStyles[i] << "\n";
    DumpList(s, ref, ttCSS);
    s << "SSI modified " << ref.Modified(ttSSI) << "\n";
    DumpList(s, ref, ttSSI);
    s << "compat modified " << ref.CompatModified << "\n";
    for (const auto& [key, code] : ref.Compatibility)
        s << "  " << key << "=" << int(code) << "\n";
    return s.str();
}

}  // namespace MarkupState
