#include "platform/FileSystem.h"
#include "shell/Program.h"
#include "shell/qt/loadingdb.h"
#include "types/PropTypeSupport.h"
#include "types/SystemListsFake.h"
#include "ui/main/EditRefUnit.h"
#include "ui/main/EditRefWorld.h"
#include "ui/pane/PanePage.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>

namespace {

// The widget is found by its object name. findChild gives null when no child has that name and
// type, and the result is used unchecked, so the name must match the form.
int Progress(TfrmLoading& loading) {
    return loading.findChild<QProgressBar*>("pbarLoading")->value();
}

QString Status(TfrmLoading& loading) {
    return loading.findChild<QLabel*>("lblStatus")->text();
}

// Message boxes of which the next one fails, as a platform call may, with an
// error that is no refusal.
class TFailingMessages : public IMessages {
public:
    // Only a reference is kept, so the wrapped boxes must outlive this object.
    explicit TFailingMessages(IMessages& boxes) : boxes_(boxes) {}
    bool FailNext = false;
    TMsgAnswer Show(const std::string& caption, const std::string& text, TMsgIcon icon,
                    TMsgButtons buttons) override {
        // The flag is cleared before the throw, so exactly one box fails and the next, which
        // reports the error, reaches the wrapped boxes.
        if (std::exchange(FailNext, false))
            throw std::runtime_error("The message box could not be shown.");
        return boxes_.Show(caption, text, icon, buttons);
    }

private:
    IMessages& boxes_;
};

}  // namespace

TEST(EditRefLoading, CreatingTheWindowLoadsEveryReference) {
    TEditRefWorld env;
    TfrmLoading loading;
    loading.show();
    TfrmEditRef w(env.Context(&loading));
    EXPECT_FALSE(w.Terminated());
    // 60 is the bar's value after a complete load; the missing CSS file in the next test stops it
    // at 10.
    EXPECT_EQ(Progress(loading), 60);
    EXPECT_EQ(Status(loading), "Loading Database...");
    EXPECT_FALSE(loading.isVisible());
    EXPECT_FALSE(env.Ref().Tags(ttJS).Empty());
    EXPECT_FALSE(env.Ref().Compatibility.Empty());
    EXPECT_NE(env.globals.HTMLSyntax, nullptr);
}

TEST(EditRefLoading, NoToAMissingReferenceLeavesTheWindowEmptyAndTerminated) {
    TEditRefWorld env;
    // The removal and the scripted answer must both come before the constructor, which asks the
    // question.
    RealFileSystem().Remove(env.Path(TRefFile::CSS));
    env.messages.Answer(TMsgAnswer::No);
    TfrmLoading loading;
    loading.show();
    TfrmEditRef w(env.Context(&loading));
    EXPECT_TRUE(w.Terminated());
    EXPECT_EQ(env.messages.Shown().at(0).text,
              "CSS reference file is missing.\rDo you want to try to find the proper file?");
    EXPECT_EQ(Progress(loading), 10) << "loading stopped before the end";
    // HTML is loaded before CSS, so its tags are there, while ASP and the compatibility data come
    // later and stay empty.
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
        // The window takes a raw pointer, so the loading window has to live until this constructor
        // returns.
        TfrmEditRef window({globals, settings, messages, dialogs, windows, loading.get()});
        loading.reset();
        // Both paths return 0, so only the flag tells whether the run got past this check.
        if (window.Terminated())
            return 0;
        shown = true;
        return 0;
    });
    EXPECT_FALSE(shown);
    ASSERT_EQ(messages.Shown().size(), 1u);
    auto ini = Files::ReadWholeFile(dir.File("Quorble.ini"));
    ASSERT_TRUE(ini.has_value());
    // The path of the missing file stays in the written settings, although the file was not found.
    EXPECT_NE(ini->find(dir.File("css20.ref")), std::string::npos);
}

// The system lists cost more to build than all the rest of the start: the
// start, up to the shown window, asks the system only for what the
// international tables hold, and a list or preset filter is built when a
// type first offers it.
TEST(EditRefLoading, TheStartBuildsNoSystemList) {
    TTempDir dir;
    TRefWorld::InstallSamples(dir);
    TSettings settings;
    settings.ProgramDir = dir.Path();
    TScriptedMessages messages;
    TScriptedFileDialogs dialogs;
    TScriptedWindows windows;
    TGlobals globals;
    TFakeSystemInfo info;
    info.Zones = {{"+01:00", "(GMT+01:00) Amsterdam"}};
    info.Extensions = {{".mp3", "audio/mpeg", "MP3 audio"}};
    TProgramContext context{settings, globals, messages, info};
    RunProgram(context, {}, [&] {
        auto loading = std::make_unique<TfrmLoading>();
        loading->show();
        TfrmEditRef window({globals, settings, messages, dialogs, windows, loading.get()});
        loading.reset();
        EXPECT_FALSE(window.Terminated());
        window.show();
        QCoreApplication::processEvents();
        TFakeSystemInfo tablesOnly;
        TIntTables tables;
        BuildIntTables(tables, tablesOnly);
        FreeIntTables(tables);
        EXPECT_EQ(std::set<std::string>(info.Asked.begin(), info.Asked.end()),
                  std::set<std::string>(tablesOnly.Asked.begin(), tablesOnly.Asked.end()));
        // Nor are the property pane's pages made: the pane is hidden until
        // the user asks for it.
        EXPECT_EQ(window.findChild<TPanePage*>(), nullptr);

        info.Asked.clear();
        const TURLType* audio = nullptr;
        for (int i = 0; i < globals.HTMLTypes->Count() && !audio; ++i)
            if (auto* url = dynamic_cast<const TURLType*>(globals.HTMLTypes->Items(i)))
                audio = url->FilterPreset == 1 ? url : nullptr;
        EXPECT_NE(audio, nullptr);
        if (audio) {
            EXPECT_EQ(audio->CurrentFilter(),
                      "All audio files (*.mp3)|*.mp3|MP3 audio (*.mp3)|*.mp3|All files (*.*)|*.*");
        }
        EXPECT_NE(globals.TimeZoneType(), nullptr);
        if (TType* zones = globals.TimeZoneType()) {
            TStringList values;
            zones->GetValueList(values);
            EXPECT_EQ(values.ToVector(),
                      (std::vector<std::string>{"Z=UTC", "+01:00=(GMT+01:00) Amsterdam"}));
        }
        EXPECT_EQ(info.Asked, (std::vector<std::string>{"extensions", "zones"}));
        return 0;
    });
}

// Opening shows the busy cursor; an error that ends the command halfway takes
// it away again before the error is told.
TEST(EditRefLoading, AnErrorWhileOpeningTakesTheBusyCursorAway) {
    TEditRefWorld env(TEditRefWorld::Small);
    TFailingMessages messages(env.messages);
    TfrmEditRef w({env.globals, env.settings, messages, env.dialogs, env.windows});
    ASSERT_FALSE(w.Terminated());
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const std::string html = env.Path(TRefFile::HTML);

    env.dir.Write("other.ref", TEditRefWorld::SampleBytes(TRefFile::HTML));
    // Marking the HTML reference as changed makes the open command ask about saving, and that is
    // the box that fails.
    env.Ref().SetModified(ttHTML, true);
    env.dialogs.Answer(env.dir.File("other.ref"));
    messages.FailNext = true;  // the question whether to save the changes first
    // Answers the error box, not the save question, which throws before it reaches these messages.
    env.messages.Answer(TMsgAnswer::OK);
    Action(w, "actnOpenHTML")->trigger();

    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(env.messages.Shown().size(), 1u);
    EXPECT_EQ(env.messages.Shown()[0].text, "The message box could not be shown.");
    EXPECT_EQ(env.messages.Shown()[0].caption, "Error");
    // The command ended before switching files, so the path is still the old one.
    EXPECT_EQ(env.Path(TRefFile::HTML), html);
    // Override cursors form a stack shared by the whole application, so one left over is popped
    // until none remains.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();  // for the tests that follow
}
