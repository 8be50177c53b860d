/*
 * Runs the program's start and exit sequence around a small callback and compares the settings
 * file before and after. Two temporary folders each hold a settings file, one beside the program
 * and one chosen with /i:, and their contents differ so that the test can tell which was used. The
 * expected text is the complete file, which fixes the order of the sections too.
 */
#include "shell/Settings.h"
#include "support/ProgramRun.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

// The link tree is read from the settings file the command line chose, once,
// before the windows run, and written after the reference paths at exit.
class NodesProgramTest : public ::testing::Test {
protected:
    TTempDir program, config;
    TSettings settings;
    TScriptedMessages messages;
    void SetUp() override {
        settings.ProgramDir = program.Path();
        program.Write("Quorble.ini", "[TreeNodes]\nLinks=5,R\n");
        config.Write("Quorble.ini", "[TreeNodes]\nLinks=5,R\n[TreeNode-Links]\n9=a-HREF--\n");
    }
    std::string Expected() const {
        std::string p = program.Path();
        // The paths are the defaults in the program folder, as neither file names any. The links
        // come back normalized: 5,R as 5,r, and 9=a-HREF-- renumbered from 0 with the tag in
        // capitals and the attribute in small letters.
        return "[References]\nTypes=" + p + "types.ref\nHTML=" + p + "html40.ref\nCSS=" + p +
               "css20.ref\nSSI=" + p + "ssi.ref\nASP=" + p + "asp.ref\nXML=" + p +
               "xml.ref\nWML=" + p + "wml.ref\nJavaScript=" + p + "javascript.ref\nPHP=" + p +
               "php.ref\nCompatibility=" + p +
               "compat.ref\n\n[Options]\nTagCase=0\nAttrCase=0\nPropCase=0\n\n"
               "[TreeNodes]\nLinks=5,r\n\n[TreeNode-Links]\n0=A-href--\n";
    }
};

TEST_F(NodesProgramTest, ReadAtStartAndWrittenAfterTheSettings) {
    RunWith(settings, {"/i:" + config.Path()}, messages, [&] {
        // Whatever happens to the file meanwhile, exit writes what start-up read.
        std::filesystem::remove(config.File("Quorble.ini"));
        return 0;
    });
    EXPECT_EQ(config.Read("Quorble.ini"), Expected());
    // The capital R shows that the file beside the program was not rewritten.
    EXPECT_EQ(program.Read("Quorble.ini"), "[TreeNodes]\nLinks=5,R\n");
}

TEST_F(NodesProgramTest, WrittenAfterTheUsageBoxAndAfterAFailure) {
    // The answer must be queued before the run, because /? brings up a message box.
    messages.Answer(TMsgAnswer::OK);
    RunWith(settings, {"/i:" + config.Path(), "/?"}, messages, [] { return 0; });
    EXPECT_EQ(config.Read("Quorble.ini"), Expected());

    // The first run left the normalized text behind. Restoring the raw text is what makes the last
    // check prove a new write.
    config.Write("Quorble.ini", "[TreeNodes]\nLinks=5,R\n[TreeNode-Links]\n9=a-HREF--\n");
    TSettings again;
    again.ProgramDir = program.Path();
    EXPECT_THROW(RunWith(again, {"/i:" + config.Path()}, messages,
                         []() -> int { throw std::runtime_error("boom"); }),
                 std::runtime_error);
    EXPECT_EQ(config.Read("Quorble.ini"), Expected());
}
