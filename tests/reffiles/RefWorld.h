#pragma once
// Globals as the program creates them, settings whose reference paths lie in
// a fresh folder under their default names, and scripted messages.
#include "base/Kinds.h"
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/Files.h"
#include "reffiles/RefJson.h"
#include "shell/Globals.h"
#include "shell/Settings.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"
#include "types/PropTypeSupport.h"
#include "types/SystemListsFake.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

struct TRefWorld {
    TRefWorld() {
        CreateGlobals(globals, info);
        globals.HTMLSyntax = std::make_unique<THTMLSyntaxParser2>();
        globals.HTMLRef->Syntax = globals.HTMLSyntax.get();
        for (std::size_t f = 0; f < RefFileCount; ++f)
            settings.ReferencePath[f] = dir.File(RefFiles[f].defaultFile);
        // The settings file of the test's own, which a window writes on closing.
        settings.ConfigDir = dir.File("");
    }
    ~TRefWorld() { FreeGlobals(globals); }

    std::string Path(TRefFile f) const { return settings.Path(f); }
    std::string Path(TTagType kind) const { return ReferenceFileName(settings, kind); }
    THTMLReference& Ref() { return *globals.HTMLRef; }
    THTMLSyntaxParser2& Syntax() { return *globals.HTMLSyntax; }
    TTypes& Types() { return *globals.HTMLTypes; }

    template <class T = TTextType> T* MakeType(const std::string& name) {
        T* t = Types().Add<T>();
        Types().Rename(t, name);
        return t;
    }
    // An entry of the kind with attributes (operands, directives) of one type.
    TAttrList& Entry(TTagType kind, const std::string& name,
                     std::initializer_list<std::pair<const char*, TType*>> attrs = {}) {
        TAttrList* list = Ref().Tags(kind).FindObject(name);
        if (!list)
            list = Ref().Tags(kind).Add(name, std::make_unique<TTagList>())->Object.get();
        for (const auto& [n, t] : attrs)
            list->Add(n, t);
        return *list;
    }

    // The bundled samples (data/sample/NAME.json), built as the build builds them.
    static std::string SampleBytes(TRefFile f) {
        std::string name =
            Files::ChangeFileExt(RefFiles[static_cast<std::size_t>(f)].defaultFile, ".json");
        auto root = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
        auto json = Files::ReadWholeFile((root / "data" / "sample" / name).string());
        if (!json)
            throw std::runtime_error("no sample " + name);
        return RefJson::Build(*json);
    }
    // Every reference file under its default name in `folder`.
    static void InstallSamples(const TTempDir& folder) {
        for (std::size_t f = 0; f < RefFileCount; ++f)
            folder.Write(RefFiles[f].defaultFile, SampleBytes(static_cast<TRefFile>(f)));
    }

    TTempDir dir;
    TFakeSystemInfo info;
    TGlobals globals;
    TSettings settings;
    TScriptedMessages messages;
};
