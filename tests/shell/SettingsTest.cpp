#include "shell/Settings.h"
#include "base/Texts.h"
#include "platform/Files.h"
#include "support/ProgramRun.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

class CommandLineTest : public ::testing::Test {
protected:
    TTempDir program, data, other;
    TSettings settings;
    TScriptedMessages messages;
    std::ostringstream console;
    void SetUp() override { settings.ProgramDir = program.Path(); }
    // Temporary folder paths end in a slash; cutting the last character gives the form a user
    // might type, and the tests expect the slash to be put back.
    std::string NoSlash(const TTempDir& d) { return d.Path().substr(0, d.Path().size() - 1); }
};

TEST_F(CommandLineTest, FolderArgumentsInTheirForms) {
    struct Case {
        std::string arg;
        std::string expected;
    } cases[] = {
        {"/I:" + NoSlash(data), data.Path()},
        {"-i:" + data.Path(), data.Path()},
        {"  /i:" + NoSlash(data) + "  ", data.Path()},
        {"/ix" + NoSlash(data), data.Path()},  // any third character is dropped
        {"other", program.Path()},             // ignored; program folder by default
    };
    for (const auto& c : cases) {
        // Fresh settings per case, otherwise a folder accepted earlier could hide an argument that
        // was not understood.
        TSettings s;
        s.ProgramDir = program.Path();
        // False means that the examination ran to its end and the program may go on; true is the
        // answer after showing the usage.
        EXPECT_FALSE(ReadCommandLine(s, {c.arg}, messages, console)) << c.arg;
        EXPECT_EQ(s.ConfigDir, c.expected) << c.arg;
    }
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(CommandLineTest, InvalidFolderIsReportedAndClearsTheEarlierOne) {
    messages.Answer(TMsgAnswer::OK).Answer(TMsgAnswer::OK);
    // "-index" counts as a folder argument: "-i" is recognized, the "n" is dropped as the third
    // character and "dex" is not an existing folder. That gives the single message, and the valid
    // folder after it is still taken.
    ReadCommandLine(settings, {"/i:" + data.Path(), "-index", "/i:" + other.Path()}, messages,
                    console);
    EXPECT_EQ(settings.ConfigDir, other.Path());
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].caption, "Error");
    EXPECT_EQ(messages.Shown()[0].text, "The path to setting files is not valid");
    EXPECT_EQ(messages.Shown()[0].icon, TMsgIcon::Warning);
    EXPECT_EQ(messages.Shown()[0].buttons, TMsgButtons::OK);

    TSettings s;
    s.ProgramDir = program.Path();
    // Here the invalid folder comes last. It clears the valid one before it, and the empty result
    // is then replaced by the program folder.
    ReadCommandLine(s, {"/i:" + data.Path(), "/i:/no/such/folder"}, messages, console);
    EXPECT_EQ(s.ConfigDir, program.Path()) << "an invalid last folder falls back to the program's";
}

TEST_F(CommandLineTest, UsageBoxStopsTheExamination) {
    messages.Answer(TMsgAnswer::OK);
    EXPECT_TRUE(ReadCommandLine(settings, {"/i:" + data.Path(), "/?", "/i:" + other.Path()},
                                messages, console));
    // The folder given before the usage switch is kept, the one after it is never looked at.
    EXPECT_EQ(settings.ConfigDir, data.Path());
    ASSERT_EQ(messages.Shown().size(), 1u);
    const auto& box = messages.Shown()[0];
    EXPECT_EQ(box.caption, "Marovane");
    EXPECT_EQ(box.icon, TMsgIcon::Warning);
    // The 13 blanks after the first line are part of the expected text. The box uses CR LF line
    // ends, the terminal version further down plain LF.
    EXPECT_EQ(box.text, std::string("marovane [/i:[drive:][\\\"folder\"]]") + std::string(13, ' ') +
                            "\r\n\r\n\r\n   /i:path  Path to configuration files\r\n");

    TSettings s;  // no defaulting after the usage box
    s.ProgramDir = program.Path();
    messages.Answer(TMsgAnswer::OK);
    // Text after the question mark does not matter, unlike "-hx" in the next test, which is
    // ignored.
    EXPECT_TRUE(ReadCommandLine(s, {"-?x"}, messages, console));
    EXPECT_EQ(s.ConfigDir, "");
    EXPECT_EQ(console.str(), "") << "the box alone";
}

TEST_F(CommandLineTest, HelpInATerminalWritesTheUsageInsteadOfTheBox) {
    const std::string usage = std::string("marovane [/i:[drive:][\\\"folder\"]]") +
                              std::string(13, ' ') +
                              "\n\n\n   /i:path  Path to configuration files\n";
    for (const char* help : {"--help", "-h", "  -h "}) {
        // Like the box, it ends the examination: the invalid folder after it
        // would show a message, which no answer is queued for.
        TSettings s;
        s.ProgramDir = program.Path();
        std::ostringstream out;
        // The stream is local to each pass, so its text can be compared as a whole and must
        // contain the usage exactly once.
        EXPECT_TRUE(
            ReadCommandLine(s, {"/i:" + data.Path(), help, "/i:/no/such/folder"}, messages, out))
            << help;
        EXPECT_EQ(out.str(), usage) << help;
        EXPECT_EQ(s.ConfigDir, data.Path()) << help;
    }
    EXPECT_TRUE(messages.Shown().empty());

    // Only those two spellings; anything else is an ordinary ignored argument.
    for (const char* other : {"--helper", "-hx", "--HELP", "help"}) {
        TSettings s;
        s.ProgramDir = program.Path();
        std::ostringstream out;
        EXPECT_FALSE(ReadCommandLine(s, {other}, messages, out)) << other;
        EXPECT_EQ(out.str(), "") << other;
        EXPECT_EQ(s.ConfigDir, program.Path()) << other;
    }
}

// Separates the program folder from the configuration folder, so a test can tell a default path
// from a configured one.
class SettingsFileTest : public ::testing::Test {
protected:
    TTempDir program, config, refs;
    TSettings settings;
    void SetUp() override {
        settings.ProgramDir = program.Path();
        settings.ConfigDir = config.Path();
    }
};

TEST_F(SettingsFileTest, PathsNeedAnExistingFileWithAFolder) {
    refs.Write("mine.ref", "x");
    // A bare name that exists in the current folder is still replaced.
    auto cwd = std::filesystem::current_path();
    // Makes "mine.ref" reachable without a folder, so its rejection must come from the missing
    // folder and not from a missing file. The current folder belongs to the whole process and is
    // put back right after the read.
    std::filesystem::current_path(refs.Path());
    config.Write("Quorble.ini", "[References]\nHTML=" + refs.File("mine.ref") +
                                    "\nCSS=" + refs.File("gone.ref") +
                                    "\nSSI=mine.ref\n[Options]\nTagCase=300\nAttrCase=-1\n");
    ReadSettings(settings);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(settings.Path(TRefFile::HTML), refs.File("mine.ref"));
    // The configured file does not exist, so the default name in the program folder replaces it. A
    // key that is absent, like the compatibility file's, ends the same way.
    EXPECT_EQ(settings.Path(TRefFile::CSS), program.File("css20.ref"));
    EXPECT_EQ(settings.Path(TRefFile::SSI), program.File("ssi.ref"));
    EXPECT_EQ(settings.Path(TRefFile::Compat), program.File("compat.ref"));
    // The options are kept as one byte: 300 - 256 = 44, and -1 becomes 255. The absent key gives
    // 0.
    EXPECT_EQ(settings.TagCase, 44);
    EXPECT_EQ(settings.AttrCase, 255);
    EXPECT_EQ(settings.PropCase, 0);
}

TEST_F(SettingsFileTest, WriteKeepsOtherContentAndWritesEveryKey) {
    config.Write("Quorble.ini", "; mine\n[TreeNodes]\nCount=1\n[Options]\nTagCase=300\nExtra=1\n");
    ReadSettings(settings);
    ASSERT_TRUE(WriteSettings(settings));
    std::string p = program.Path();
    // Comment, foreign section and unknown key stay where they were. TagCase is replaced in its
    // place by the reduced value 44, the other option keys go to the end of their section, and the
    // new section follows after a blank line.
    EXPECT_EQ(config.Read("Quorble.ini"),
              "; mine\n[TreeNodes]\nCount=1\n[Options]\nTagCase=44\nExtra=1\nAttrCase=0\n"
              "PropCase=0\n\n[References]\nTypes=" +
                  p + "types.ref\nHTML=" + p + "html40.ref\nCSS=" + p + "css20.ref\nSSI=" + p +
                  "ssi.ref\nASP=" + p + "asp.ref\nXML=" + p + "xml.ref\nWML=" + p +
                  "wml.ref\nJavaScript=" + p + "javascript.ref\nPHP=" + p +
                  "php.ref\nCompatibility=" + p + "compat.ref\n");
}

TEST(ReferenceFileNameTest, KindsMapToTheirFiles) {
    TSettings s;
    // Gives each file a recognizable path of its own, so a kind mapped to the wrong file shows up
    // in the comparison below. ASP and its language share one file; kinds without a file give an
    // empty path.
    for (std::size_t f = 0; f < RefFileCount; ++f)
        s.ReferencePath[f] = std::string("/r/") + RefFiles[f].defaultFile;
    struct Case {
        TTagType kind;
        const char* path;
    } cases[] = {{ttHTML, "/r/html40.ref"},
                 {ttASP, "/r/asp.ref"},
                 {ttASPLang, "/r/asp.ref"},
                 {ttJS, "/r/javascript.ref"},
                 {ttPHP, "/r/php.ref"},
                 {ttPerl, ""},
                 {ttTxt, ""},
                 {ttXHTML, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ReferenceFileName(s, c.kind), c.path) << int(c.kind);
}

TEST(ProgramTest, UsageCreatesNoWindowButWritesTheSettings) {
    TTempDir program;
    TSettings s;
    s.ProgramDir = program.Path();
    TScriptedMessages messages;
    messages.Answer(TMsgAnswer::OK);
    bool windows = false;
    // The callback takes the place of the windows; the flag tells whether the program got as far
    // as opening them.
    RunWith(s, {"/?"}, messages, [&] {
        windows = true;
        return 0;
    });
    EXPECT_FALSE(windows);
    EXPECT_TRUE(Files::FileExists(program.File("Quorble.ini")));
}

TEST(ProgramTest, HelpInATerminalCreatesNoWindowButWritesTheSettings) {
    TTempDir program;
    TSettings s;
    s.ProgramDir = program.Path();
    TScriptedMessages messages;  // no box: none is answered
    TGlobals globals;
    TFakeSystemInfo info;
    std::ostringstream console;
    // Built by hand because the test needs to read the console stream that the usage is written
    // to.
    TProgramContext context{s, globals, messages, info, console};
    bool windows = false;
    RunProgram(context, {"--help"}, [&] {
        windows = true;
        return 0;
    });
    EXPECT_FALSE(windows);
    EXPECT_EQ(console.str().rfind("marovane [/i:", 0), 0u);
    EXPECT_TRUE(Files::FileExists(program.File("Quorble.ini")));
}

TEST(ProgramTest, ExitStepsRunWhenTheWindowsFail) {
    TTempDir program;
    TSettings s;
    s.ProgramDir = program.Path();
    TScriptedMessages messages;
    // The exception must come through to the caller, and the settings file must exist all the
    // same, so the closing steps may not depend on a normal return.
    EXPECT_THROW(RunWith(s, {}, messages, []() -> int { throw std::runtime_error("boom"); }),
                 std::runtime_error);
    EXPECT_TRUE(Files::FileExists(program.File("Quorble.ini")));
}
