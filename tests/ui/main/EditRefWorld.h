#pragma once
#include "model/ReferenceEntries.h"
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "shell/Globals.h"
#include "shell/Settings.h"
#include "support/ScriptedMessages.h"
#include "types/PropTypeSupport.h"
#include "types/SystemListsFake.h"
#include "types/TypeBuilders.h"
#include "ui/main/EditRefUnit.h"

#include <memory>
#include <string>

// The global objects a main window works on, with a model filled by hand.
struct TEditRefWorld {
    TFakeSystemInfo info;
    TGlobals globals;
    TSettings settings;
    TScriptedMessages messages;
    TScriptedFileDialogs dialogs;

    TEditRefWorld() {
        CreateGlobals(globals, info);
        globals.HTMLSyntax = std::make_unique<THTMLSyntaxParser2>();
        globals.HTMLRef->Syntax = globals.HTMLSyntax.get();
        Type("Text");
        Type("URL");
        Type("N/A");
    }
    ~TEditRefWorld() { FreeGlobals(globals); }

    THTMLReference& Ref() { return *globals.HTMLRef; }
    TEditRefContext Context() { return {globals, settings, messages, dialogs}; }

    void Type(const std::string& name) {
        DefineTextType(*globals.HTMLTypes, name, {}, false, 0, 0);
    }
    void Tag(TTagType kind, const std::string& tag) { EnsureTag(Ref(), tag, kind); }
    void Attr(TTagType kind, const std::string& tag, const std::string& attr,
              const std::string& type = "Text") {
        EnsureTag(Ref(), tag, kind);
        SetAttributeType(Ref(), tag, attr, kind, type);
    }
    void Style(const std::string& style, const std::string& type = "Text") {
        SetStyleType(Ref(), style, type);
    }
};
