#include "platform/FileSystem.h"
#include "shell/Program.h"
#include "shell/qt/loadingdb.h"
#include "ui/main/EditRefUnit.h"
#include "ui/main/EditRefWorld.h"

#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

int Progress(TfrmLoading& loading) {
    return loading.findChild<QProgressBar*>("pbarLoading")->value();
}

QString Status(TfrmLoading& loading) {
    return loading.findChild<QLabel*>("lblStatus")->text();
}

}  // namespace

TEST(EditRefLoading, CreatingTheWindowLoadsEveryReference) {
    TEditRefWorld env;
    TfrmLoading loading;
    loading.show();
    TfrmEditRef w(env.Context(&loading));
    EXPECT_FALSE(w.Terminated());
    EXPECT_EQ(Progress(loading), 60);
    EXPECT_EQ(Status(loading), "Loading Database...");
    EXPECT_FALSE(loading.isVisible());
    EXPECT_FALSE(env.Ref().Tags(ttJS).Empty());
    EXPECT_FALSE(env.Ref().Compatibility.Empty());
    EXPECT_NE(env.globals.HTMLSyntax, nullptr);
}

TEST(EditRefLoading, NoToAMissingReferenceLeavesTheWindowEmptyAndTerminated) {
    TEditRefWorld env;
    RealFileSystem().Remove(env.Path(TRefFile::CSS));
    env.messages.Answer(TMsgAnswer::No);
    TfrmLoading loading;
    loading.show();
    TfrmEditRef w(env.Context(&loading));
    EXPECT_TRUE(w.Terminated());
    EXPECT_EQ(env.messages.Shown().at(0).text,
              "CSS reference file is missing.\rDo you want to try to find the proper file?");
    EXPECT_EQ(Progress(loading), 10) << "loading stopped before the end";
    EXPECT_FALSE(env.Ref().Tags(ttHTML).Empty());
    EXPECT_TRUE(env.Ref().Tags(ttASP).Empty());
    EXPECT_TRUE(env.Ref().Compatibility.Empty());
    EXPECT_FALSE(w.isVisible());
}

// The start-up as the program runs it: the question comes before the window
// would open, No ends the run without showing it, and the settings are written.
TEST(EditRefLoading, NoDuringStartUpEndsTheRunAndTheSettingsAreWritten) {
    TTempDir dir;
    TRefWorld::InstallSamples(dir);
    RealFileSystem().Remove(dir.File("css20.ref"));
    TSettings settings;
    settings.ProgramDir = dir.Path();
    TScriptedMessages messages;
    messages.Answer(TMsgAnswer::No);
    TScriptedFileDialogs dialogs;
    TScriptedWindows windows;
    TGlobals globals;
    TFakeSystemInfo info;
    TProgramContext context{settings, globals, messages, info};
    bool shown = false;
    RunProgram(context, {}, [&] {
        auto loading = std::make_unique<TfrmLoading>();
        loading->show();
        TfrmEditRef window({globals, settings, messages, dialogs, windows, loading.get()});
        loading.reset();
        if (window.Terminated())
            return 0;
        shown = true;
        return 0;
    });
    EXPECT_FALSE(shown);
    ASSERT_EQ(messages.Shown().size(), 1u);
    auto ini = Files::ReadWholeFile(dir.File("Quorble.ini"));
    ASSERT_TRUE(ini.has_value());
    EXPECT_NE(ini->find(dir.File("css20.ref")), std::string::npos);
}
