/*
 * Checks where the program looks for its settings, references, samples and help, and what a first
 * start writes there. FindLocations works out the folders from the program folder, the environment
 * and what exists on disk, UseLocations puts them into the settings, and RunWith then goes through
 * a start. The tests follow that order in a temporary tree with a made-up environment. An
 * installed program keeps the user's files in the user's folders, while a build folder keeps
 * everything beside the program.
 */
#include "shell/Locations.h"

#include "base/Kinds.h"
#include "platform/FileSystem.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "shell/Settings.h"
#include "support/FaultyFileSystem.h"
#include "support/ProgramRun.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// An install under root/usr (program in bin/, data in share/marovane/) and a
// user whose home, configuration and data folders are in root too.
class LocationsTest : public ::testing::Test {
protected:
    // Must stay the first member: members are initialised in the order they are declared, and the
    // paths below are built from root.
    TTempDir root;
    std::string program = root.File("usr/bin/");
    std::string data = root.File("usr/share/marovane/");
    std::string samples = data + "references/";
    std::string home = root.File("home");
    std::map<std::string, std::string> env{{"HOME", home},
                                           {"XDG_CONFIG_HOME", root.File("config")},
                                           {"XDG_DATA_HOME", root.File("data")}};
    // Where the user's own files go, with the variables above.
    std::string userConfig = root.File("config/marovane/");
    std::string userRefs = root.File("data/marovane/references/");

    // The data folder under root is deliberately absent from this list, so a test can tell by its
    // existence whether a start has created it.
    void SetUp() override {
        fs::create_directories(program);
        fs::create_directories(samples);
        fs::create_directories(data + "help");
        fs::create_directories(root.File("config"));  // there, but empty
        Write(samples + "types.ref", "sample types");
        Write(samples + "html40.ref", "sample html");
        Write(samples + "NOTICE", "sample licences");
    }
    // Creates the parent folders as well, so a test can place a user's file in a folder that no
    // start has made yet.
    static void Write(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The file must exist, because the result is used without a check. Tests for absence use
    // FileExists instead.
    static std::string Read(const std::string& path) { return *Files::ReadWholeFile(path); }

    // Looks afresh at each call, so a test can change env or the folders and call it again.
    // Variables come from the map alone, with an empty string for one that is not set, which keeps
    // the real user's environment out of the result. The data folder is given relative to the
    // program: from usr/bin/ it leads to usr/share/marovane.
    TLocations Find() {
        return FindLocations(
            program, "../share/marovane",
            [this](const char* name) { return env.count(name) ? env.at(name) : ""; },
            RealFileSystem());
    }
    // One start of the program and what it read from its settings.
    TSettings Start(const std::vector<std::string>& args, TScriptedMessages& messages) {
        // The locations must be in the settings before RunWith, which uses them to find and write
        // the user's files. The function passed in takes the place of the program's own work and
        // ends at once with 0.
        TSettings settings;
        UseLocations(settings, Find());
        RunWith(settings, args, messages, [] { return 0; });
        return settings;
    }
    TSettings Start(const std::vector<std::string>& args = {}) {
        TScriptedMessages messages;
        return Start(args, messages);
    }
};

TEST_F(LocationsTest, FoldersOfTheInstalledLayout) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        std::string config, refs;
    } cases[] = {
        {"XDG folders", env, userConfig, userRefs},
        {"defaults under the home folder",
         {{"HOME", home}},
         home + "/.config/marovane/",
         home + "/.local/share/marovane/references/"},
        {"relative XDG folders are ignored",
         {{"HOME", home}, {"XDG_CONFIG_HOME", "rel"}, {"XDG_DATA_HOME", "rel"}},
         home + "/.config/marovane/",
         home + "/.local/share/marovane/references/"},
    };
    for (const auto& c : cases) {
        // The first case copied the fixture's env when the table was built, so overwriting it here
        // does not disturb the cases.
        env = c.env;
        const TLocations where = Find();
        EXPECT_TRUE(where.Installed) << c.what;
        EXPECT_EQ(where.ProgramDir, program) << c.what;
        EXPECT_EQ(where.ConfigDir, c.config) << c.what;
        EXPECT_EQ(where.ReferenceDir, c.refs) << c.what;
        EXPECT_EQ(where.SampleDir, samples) << c.what;
        EXPECT_EQ(where.HelpDir, data + "help/") << c.what;
    }
    // The help folder depends on what exists: without it in the data, the place beside the program
    // is given, although no folder was created there.
    fs::remove(data + "help");
    EXPECT_EQ(Find().HelpDir, program + "help/") << "beside the program when the data has none";
}

TEST_F(LocationsTest, TheMarkerMakesABuildFolder) {
    // The marker is empty, so its presence alone decides. The XDG variables are still set and must
    // have no effect.
    Write(program + BuildMarkerFile, "");
    const TLocations where = Find();
    EXPECT_FALSE(where.Installed);
    EXPECT_EQ(where.ConfigDir, program);
    EXPECT_EQ(where.ReferenceDir, program);
    // Without a sample folder a build folder has nothing to copy on its first start.
    EXPECT_EQ(where.SampleDir, "");
    EXPECT_EQ(where.HelpDir, program + "help/");
}

TEST_F(LocationsTest, FirstStartCopiesTheSamplesAndWritesTheSettingsTheSecondReusesThem) {
    TSettings first;
    UseLocations(first, Find());
    TScriptedMessages messages;
    // The check sits inside the function that RunWith calls, because looking afterwards could not
    // tell whether the settings were written before or after it.
    RunWith(first, {}, messages, [&] {
        // Before any window: the settings are the user's from the start.
        EXPECT_TRUE(Files::FileExists(userConfig + "Quorble.ini"));
        return 0;
    });
    for (const char* name : {"types.ref", "html40.ref", "NOTICE"})
        EXPECT_EQ(Read(userRefs + name), Read(samples + name)) << name;
    // Lists the whole folder, so a leftover temporary file would fail the test too.
    EXPECT_EQ(Files::FilesIn(userRefs, ""),
              (std::vector<std::string>{"NOTICE", "html40.ref", "types.ref"}));
    TIniFile ini(userConfig + "Quorble.ini");
    for (const TRefFileInfo& f : RefFiles)
        EXPECT_EQ(ini.ReadString("References", f.settingsKey, ""), userRefs + f.defaultFile)
            << f.settingsKey;
    EXPECT_FALSE(Files::FileExists(program + "Quorble.ini"));

    // The user's work in the copied set and the settings survive the next start.
    Write(userRefs + "types.ref", "edited types");
    // This name is not among the samples, so it stands for a file the user added and entered in
    // the settings.
    Write(userRefs + "css20.ref", "own css");
    {
        // The block ends the life of this TIniFile before the next start opens the same settings
        // file.
        TIniFile edit(userConfig + "Quorble.ini");
        edit.WriteInteger("Options", "TagCase", 2);
        edit.WriteString("References", "CSS", userRefs + "css20.ref");
    }
    // A file the user deleted must not come back. The settings file already exists, so the next
    // start is not a first one and copies nothing.
    fs::remove(userRefs + "html40.ref");
    const TSettings second = Start();
    EXPECT_EQ(second.TagCase, 2);
    EXPECT_EQ(second.Path(TRefFile::Types), userRefs + "types.ref");
    EXPECT_EQ(Read(userRefs + "types.ref"), "edited types");
    EXPECT_FALSE(Files::FileExists(userRefs + "html40.ref")) << "copied on the first start only";
}

TEST_F(LocationsTest, FirstStartNeverCopiesOverAFileThatIsThere) {
    Write(userRefs + "html40.ref", "the user's own");
    Start();
    EXPECT_EQ(Read(userRefs + "html40.ref"), "the user's own");
    EXPECT_EQ(Read(userRefs + "types.ref"), "sample types");
    // Files are copied under a temporary name ending in .copying, and none of these may remain,
    // not even for the file that was skipped.
    EXPECT_EQ(Files::FilesIn(userRefs, ".copying"), std::vector<std::string>{});
}

TEST_F(LocationsTest, TheConfigurationFolderOfTheCommandLineWins) {
    TTempDir other;
    const TSettings s = Start({"/i:" + other.Path()});
    EXPECT_EQ(s.ConfigDir, other.Path());
    EXPECT_TRUE(Files::FileExists(other.File("Quorble.ini")));
    EXPECT_FALSE(Files::FileExists(userConfig + "Quorble.ini"));
    // A settings file of its own there was never a first start's.
    other.Write("Quorble.ini", "[Options]\nTagCase=1\n");
    // Clears anything the start above put there, so that the last check shows what the second
    // start does by itself.
    fs::remove_all(root.File("data"));
    EXPECT_EQ(Start({"/i:" + other.Path()}).TagCase, 1);
    EXPECT_FALSE(Files::DirectoryExists(userRefs));
}

TEST_F(LocationsTest, InstalledAReferenceTheSettingsDoNotNameIsTheCopiedOne) {
    Write(program + "html40.ref", "beside the program");
    Write(userRefs + "html40.ref", "copied");
    // HTML names a file that does not exist and CSS is not named at all. Both fall back to the
    // user's reference folder, and the html40.ref beside the program is passed over. For CSS the
    // path is given even though no such file is there.
    Write(userConfig + "Quorble.ini", "[References]\nHTML=" + root.File("gone/html40.ref") + "\n");
    TSettings s;
    UseLocations(s, Find());
    TScriptedMessages messages;
    std::ostringstream console;
    // The command line is read first because its /i: switch can change the folder the settings are
    // read from.
    ReadCommandLine(s, {}, messages, console);
    ReadSettings(s);
    EXPECT_EQ(s.Path(TRefFile::HTML), userRefs + "html40.ref");
    EXPECT_EQ(s.Path(TRefFile::CSS), userRefs + "css20.ref");
}

TEST_F(LocationsTest, TheBuildFolderKeepsEverythingInTheProgramFolder) {
    Write(program + BuildMarkerFile, "");
    Write(program + "html40.ref", "built");
    const TSettings s = Start();
    EXPECT_EQ(s.ConfigDir, program);
    EXPECT_EQ(s.Path(TRefFile::HTML), program + "html40.ref");
    EXPECT_TRUE(Files::FileExists(program + "Quorble.ini"));
    // The XDG folders are set in the environment, so this shows that a build folder leaves the
    // user's own folders alone.
    EXPECT_FALSE(fs::exists(root.File("config/marovane")));
    EXPECT_FALSE(fs::exists(root.File("data")));
}

// A copy that fails leaves no part of a file that a later start would take
// for the user's, says so, and the other files are still copied.
TEST_F(LocationsTest, ACopyThatFailsIsReportedAndLeavesNothingHalfWritten) {
    TSettings s;
    UseLocations(s, Find());
    TFaultyFileSystem faulty;
    // The two folders, then NOTICE's temporary file and its flush, with its bytes written.
    faulty.FailAtCall = 4;
    TScriptedMessages messages;
    messages.Answer(TMsgAnswer::OK);
    // A failed copy is reported but does not stop the start, so the result is still true.
    EXPECT_TRUE(PrepareFirstStart(s, faulty, messages));
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].caption, "Error");
    EXPECT_EQ(messages.Shown()[0].text,
              "The sample references could not be copied to " + userRefs + ".");
    EXPECT_EQ(messages.Shown()[0].icon, TMsgIcon::Error);
    // NOTICE is the file that failed. The full listing shows that neither it nor a temporary file
    // was left, and that the two files after it were copied.
    EXPECT_EQ(Files::FilesIn(userRefs, ""), (std::vector<std::string>{"html40.ref", "types.ref"}));
    EXPECT_EQ(Read(userRefs + "types.ref"), "sample types");
}

}  // namespace
