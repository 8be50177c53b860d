#pragma once
// What the fuzz targets of the markup readers share: a model that already
// holds content of every markup kind, and the check that a load either
// leaves it exactly as it was or reads back what it writes.
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/Errors.h"
#include "platform/Stream.h"
#include "reffiles/MarkupFilesState.h"
#include "reffiles/RefFiles.h"
#include "types/PropTypeSupport.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

struct TFuzzModel {
    TFuzzModel() {
        ref.Syntax = &syntax;
        TType* caption = Make("Caption");
        TType* text = Make("Text");
        for (TTagType kind : {ttHTML, ttWML, ttXML}) {
            auto attrs = std::make_unique<TTagList>();
            attrs->Add("align", text);
            attrs->Add("id", caption);
            ref.Tags(kind).Add("p", std::move(attrs));
            auto* set = static_cast<TTagRulesSet*>(syntax.GetRules(kind)->Add("p"));
            set->EndTag = 1;
            set->AddRule("body");
            set->AddRule("id")->SetRuleKind(rkAnchor);
        }
        ref.Styles.Add("color", text);
        ref.SetTagStyle("color", "p", true);
        ref.SubStyles.Add("color-x=color");
        auto page = std::make_unique<TAttrList>();
        page->Add("size", text);
        ref.Tags(ttCSS).Add("@page", std::move(page));
        auto echo = std::make_unique<TAttrList>();
        echo->Add("var", caption);
        ref.Tags(ttSSI).Add("echo", std::move(echo));
        ref.SetCompatibility("p", 5);
    }

    TType* Make(const char* name) {
        TType* t = types.Add<TTextType>();
        types.Rename(t, name);
        return t;
    }

    TTypes types;
    THTMLSyntaxParser2 syntax;
    THTMLReference ref{&types};
    TRefTarget target{ref, syntax, types};
};

// A failed load leaves the model as it was; a successful one holds content
// that its own writer saves to bytes that load back to the same bytes.
inline void CheckLoad(const std::string& input,
                      const std::function<void(TRefTarget&, const std::string&)>& load,
                      const std::function<void(TRefTarget&, TStream&)>& save) {
    TFuzzModel m;
    const std::string before = MarkupState::Dump(m.ref, m.syntax);
    try {
        load(m.target, input);
    } catch (const EAbort&) {
        if (MarkupState::Dump(m.ref, m.syntax) != before)
            std::abort();
        return;
    }
    TMemoryStream first;
    save(m.target, first);
    load(m.target, first.Bytes());
    TMemoryStream second;
    save(m.target, second);
    if (second.Bytes() != first.Bytes())
        std::abort();
}
