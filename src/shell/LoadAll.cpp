#include "shell/LoadAll.h"

#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/Files.h"
#include "platform/Stream.h"
#include "reffiles/RefFiles.h"
#include "shell/Globals.h"
#include "shell/Loading.h"
#include "shell/ReferenceFiles.h"
#include "shell/Settings.h"
#include "types/PropTypeSupport.h"
#include "types/TypeRedefine.h"
#include "types/TypesFile.h"

#include <memory>
#include <unordered_map>

namespace {

// Every type the model refers to gets its counterpart of the same name in
// `fresh`, or none, so that no attribute keeps a type about to be freed.
void RebindModel(THTMLReference& model, const TTypes& old, const TTypes& fresh) {
    std::unordered_map<const TType*, TType*> counterpart;
    for (int i = 0; i < old.Count(); ++i) {
        const TType* t = old.Items(i);
        counterpart[t] = FindType(fresh, t->Name());
    }
    auto rebound = [&](TType* t) -> TType* {
        auto it = counterpart.find(t);
        return it == counterpart.end() ? t : it->second;
    };
    for (std::size_t k = 0; k < TagTypeCount; ++k) {
        auto kind = static_cast<TTagType>(k);
        if (DataKind(kind) != kind)
            continue;  // the same list as another kind
        for (const auto& entry : model.Tags(kind)) {
            if (!entry.Object)
                continue;
            TAttrList& attrs = *entry.Object;
            for (int i = 0; i < attrs.Count(); ++i)
                attrs.SetType(i, rebound(attrs.Type(i)));
        }
    }
    for (auto& [style, type] : model.Styles)
        type = rebound(type);
}

struct TStep {
    TRefFile file;
    void (*load)(TGlobals& globals, const std::string& bytes);
    // The filter of Texts::OpenFilter that lists the file, should it have to be looked for.
    int filter;
};

// The numbers of the filters in Texts::OpenFilter.
enum : int {
    FilterHTML = 1,
    FilterCSS,
    FilterASP,
    FilterSSI,
    FilterXML,
    FilterWML,
    FilterAllReferences,  // for the files that have no filter of their own
};

void IntoTypes(TGlobals& globals, const std::string& bytes) {
    ReloadTypes(globals, bytes);
}

template <void (*Loader)(TRefTarget&, const std::string&)>
void Into(TGlobals& globals, const std::string& bytes) {
    TRefTarget target = RefTargetOf(globals);
    Loader(target, bytes);
}

void IntoCompatibility(TGlobals& globals, const std::string& bytes) {
    TMemoryStream content(bytes);
    globals.HTMLRef->LoadCompatibility(content);
}

// Types first: every other reference names types.
const TStep Steps[] = {
    {TRefFile::Types, IntoTypes, FilterAllReferences},
    {TRefFile::HTML, Into<LoadHTML>, FilterHTML},
    {TRefFile::CSS, Into<LoadCSS>, FilterCSS},
    {TRefFile::ASP, Into<LoadASP>, FilterASP},
    {TRefFile::SSI, Into<LoadSSI>, FilterSSI},
    {TRefFile::XML, Into<LoadXML>, FilterXML},
    {TRefFile::WML, Into<LoadWML>, FilterWML},
    {TRefFile::PHP, Into<LoadPHP>, FilterAllReferences},
    {TRefFile::JavaScript, Into<LoadJavaScript>, FilterAllReferences},
    {TRefFile::Compat, IntoCompatibility, FilterAllReferences},
};

// A reference read from another file than its own no longer matches its own
// file: it is a change to that file, to be saved there and asked about at the
// end.
void MarkModified(TGlobals& globals, TRefFile file) {
    if (file == TRefFile::Types) {
        globals.HTMLTypes->Modified = true;
        return;
    }
    THTMLReference& ref = *globals.HTMLRef;
    if (file == TRefFile::Compat) {
        ref.CompatModified = true;
        return;
    }
    for (std::size_t k = 0; k < TagTypeCount; ++k)
        if (Kinds[k].file == file)
            ref.SetModified(static_cast<TTagType>(k), true);
}

}  // namespace

void ReloadTypes(TGlobals& globals, const std::string& bytes) {
    TTypes& current = *globals.HTMLTypes;
    TMemoryStream content(bytes);
    if (current.Count() == 0) {
        LoadTypes(current, content);
        return;
    }
    // Loading into the filled collection would add a second type of every
    // name, and the file's types would find the old ones by name.
    auto fresh = std::make_unique<TTypes>(current.Env);
    ConnectTypes(*fresh, globals.HTMLRef.get());
    LoadTypes(*fresh, content);
    if (globals.HTMLRef) {
        RebindModel(*globals.HTMLRef, current, *fresh);
        globals.HTMLRef->Types = fresh.get();
    }
    globals.HTMLTypes = std::move(fresh);
}

bool LoadAllReferences(TGlobals& globals, const TSettings& settings, TLoadContext& context) {
    auto syntax = std::make_unique<THTMLSyntaxParser2>();
    globals.HTMLRef->Syntax = syntax.get();
    globals.HTMLSyntax = std::move(syntax);

    for (const TStep& step : Steps) {
        auto load = [&](const std::string& bytes) { step.load(globals, bytes); };
        const std::string& path = settings.Path(step.file);
        std::string readFrom;
        if (!LoadReferenceFile(context, path, RefFileInfo(step.file).missingMessage, load,
                               step.filter, &readFrom))
            return false;
        if (readFrom != path && !Files::SameFile(readFrom, path))
            MarkModified(globals, step.file);
    }
    return true;
}
