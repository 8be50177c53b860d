#pragma once
// What the main window needs, over a folder that holds every sample reference.
#include "reffiles/RefWorld.h"
#include "ui/main/EditRefUnit.h"

struct TEditRefWorld : TRefWorld {
    TEditRefWorld() { InstallSamples(dir); }
    TEditRefContext Context(TfrmLoading* loading = nullptr) {
        return {globals, settings, messages, dialogs, loading};
    }
    TScriptedFileDialogs dialogs;
};
