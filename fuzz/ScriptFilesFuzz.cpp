#include "encoding/RefStream.h"
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/Errors.h"
#include "platform/Stream.h"
#include "reffiles/RefFiles.h"
#include "types/PropTypeSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A model that already holds operators and directives, so that a failed read
// has something to leave untouched.
struct TModel {
    TModel() {
        ref.Syntax = &syntax;
        for (const char* name : {"Any", "Number", "Boolean"})
            types.Rename(types.Add<TTextType>(), name);
        for (TTagType kind : {ttJS, ttASPLang, ttPHP}) {
            auto list = std::make_unique<TAttrList>();
            list->Add("x", types.Items(1));
            ref.Tags(kind).Add("Old\\op", std::move(list));
            auto* set =
                static_cast<TOperatorRulesSet*>(syntax.GetRules(kind)->AddRulesSet("Old\\op"));
            set->Template = "op({%x})";
            set->AddRule("x")->Prefix = "p";
        }
        auto directives = std::make_unique<TAttrList>();
        directives->Add("LANGUAGE", types.Items(0));
        ref.Tags(ttASP).Add("@ASP", std::move(directives));
        ref.SetModified(ttJS, true);
        ref.SetModified(ttASP, true);
        ref.SetModified(ttPHP, true);
    }

    TTagType KindOf(const std::string& bytes) const {
        std::uint32_t code = 0;
        for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i)
            code |= std::uint32_t(static_cast<std::uint8_t>(bytes[i])) << (8 * i);
        return code == FileCode::JavaScript ? ttJS : code == FileCode::PHP ? ttPHP : ttASP;
    }
    void Load(TTagType kind, const std::string& bytes) {
        if (kind == ttASP)
            LoadASP(target, bytes);
        else
            LoadOperators(target, bytes, kind);
    }
    std::string Save(TTagType kind) {
        TMemoryStream out;
        if (kind == ttASP)
            SaveASP(target, out);
        else
            SaveOperators(target, out, kind);
        return out.Bytes();
    }
    // What a reader may change: the saved form, with the flag and the rules
    // sets of every name (the saved form holds those of the listed names).
    std::string State(TTagType kind) {
        bool modified = ref.Modified(kind);
        std::string s = Save(kind);
        ref.SetModified(kind, modified);
        s += modified ? "M" : "-";
        for (TTagType k : {ttJS, ttASPLang, ttPHP})
            s += std::to_string(syntax.GetRules(k)->Count()) + ",";
        return s;
    }

    TTypes types;
    THTMLSyntaxParser2 syntax;
    THTMLReference ref{&types};
    TRefTarget target{ref, syntax, types};
};

}  // namespace

// Any bytes: the reader either refuses them with EAbort, leaving the model as
// it was, or reads them; then what it read saves to bytes that read back to
// the same model and save to the very same bytes again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    TModel model;
    TTagType kind = model.KindOf(bytes);
    std::string before = model.State(kind);
    try {
        model.Load(kind, bytes);
    } catch (const EAbort&) {
        if (model.State(kind) != before)
            std::abort();
        return 0;
    }
    if (model.ref.Modified(kind))
        std::abort();
    std::string saved = model.Save(kind);
    TModel again;
    again.Load(kind, saved);
    if (again.Save(kind) != saved)
        std::abort();
    return 0;
}
