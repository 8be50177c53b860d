/*
 * Saves sample reference files again through the tool and checks that their bytes survive, which
 * copies are kept and what a failure leaves behind. The fixture fills a configuration folder with
 * the samples and remembers their bytes in a map by file name. Successful saves go through the
 * command line, while the failure tests call RunResave directly to choose the program folder and
 * the file system. The first save of a file keeps the old one as .org, and later saves keep it as
 * .bak.
 */
#include "marovane-ref/Resave.h"
#include "platform/FileSystem.h"
#include "reffiles/RefJson.h"
#include "reffiles/RefToolRun.h"
#include "support/FaultyFileSystem.h"
#include "support/SampleConfig.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const LanguageFiles[] = {"html40.ref", "css20.ref", "asp.ref",        "ssi.ref",
                                     "xml.ref",    "wml.ref",   "javascript.ref", "php.ref"};
// Base names of the files that are saved together with two index files, .ndx and .ndo.
const char* const IndexedFiles[] = {"html40", "wml", "xml"};

// Copies of the samples with a settings file that names them.
void Prepare(const TTempDir& config, std::map<std::string, std::string>& original) {
    WriteSampleConfig(config, original);
    // Looking up a name that is not in the map adds an empty string, so this catches a sample that
    // was not copied as well as an empty one. ASSERT macros return from the function, which
    // therefore must be void.
    for (auto [key, file] : SampleFiles)
        ASSERT_FALSE(original[file].empty()) << file;
}

// Through the command line, as a maintainer runs it.
TRun Resave(const TTempDir& config, std::vector<std::string> args) {
    // The arguments {"html", "php"} become resave --config, the folder, html php. With none given,
    // the tool picks its default kinds.
    args.insert(args.begin(), {"resave", "--config", config.Path()});
    return Tool(args);
}

// GoogleTest builds a new fixture for each test, so each one starts with fresh folders and no
// copies from an earlier save.
class RefToolResave : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running.
        if (SampleDir().empty())
            GTEST_SKIP() << "MAROVANE_SAMPLE_DIR names no folder of built samples (run through "
                            "ctest)";
        Prepare(config, original);
    }

    // Hides the free function Tool inside the fixture. Resave stands outside the class and still
    // calls the free one.
    TRun Tool(std::vector<std::string> args) { return Resave(config, std::move(args)); }

    // With an empty program folder, so that a missing file is missing.
    TRun Direct(const TTempDir& dir, std::vector<std::string> kinds, IFileSystem& fs) {
        std::ostringstream out, err;
        int status =
            RunResave(dir.Path(), kinds, BuildFolderLocations(programDir.Path()), fs, out, err);
        return {status, out.str(), err.str()};
    }

    bool Exists(const std::string& name) { return std::filesystem::exists(config.File(name)); }
    bool ReadOnly(const std::string& name) {
        return RealFileSystem().IsReadOnly(config.File(name));
    }

    TTempDir config, programDir;
    std::map<std::string, std::string> original;
};

TEST_F(RefToolResave, WritesEverySampleBackByteForByteKeepingTheCopies) {
    std::string ini = config.Read("Quorble.ini");

    // The default: the eight language kinds, the types and compatibility untouched.
    TRun first = Tool({});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    for (const char* file : LanguageFiles) {
        SCOPED_TRACE(file);
        EXPECT_EQ(config.Read(file), original[file]);
        // The copy is made before the new file takes the name. As this is the first save, it goes
        // to .org and there is no .bak yet.
        EXPECT_EQ(config.Read(std::string(file) + ".org"), original[file]);
        EXPECT_TRUE(ReadOnly(std::string(file) + ".org"));
        EXPECT_FALSE(Exists(std::string(file) + ".bak"));
        EXPECT_NE(first.out.find(config.File(file) + ": saved"), std::string::npos) << first.out;
    }
    for (const char* base : IndexedFiles) {
        for (const char* ext : {".ndx", ".ndo"}) {
            std::string name = std::string(base) + ext;
            SCOPED_TRACE(name);
            auto summary = RefJson::Check(config.Read(name));
            // Adding 1 steps over the dot, so the layout is compared with "ndx" or "ndo".
            EXPECT_EQ(summary.layout, ext + 1);
            EXPECT_FALSE(Exists(name + ".org"));  // there was none to keep
        }
    }
    for (const char* file : {"types.ref", "compat.ref"}) {
        EXPECT_EQ(config.Read(file), original[file]);
        EXPECT_FALSE(Exists(std::string(file) + ".org")) << file;
    }

    // Named kinds, in any case and order: types and compatibility too.
    TRun second = Tool({"Compat", "TYPES"});
    ASSERT_EQ(second.status, 0) << second.err;
    for (const char* file : {"types.ref", "compat.ref"}) {
        EXPECT_EQ(config.Read(file), original[file]) << file;
        EXPECT_EQ(config.Read(std::string(file) + ".org"), original[file]) << file;
    }
    // Compat was named first, yet the types are reported first: the order of the arguments does
    // not decide the order of the reports.
    EXPECT_LT(second.out.find("types.ref: saved"), second.out.find("compat.ref: saved"));

    // A later save keeps the previous version as the backup; the first copy stays.
    std::string ndx = config.Read("html40.ndx");
    TRun third = Tool({"html", "php"});
    ASSERT_EQ(third.status, 0) << third.err;
    for (const char* file : {"html40.ref", "php.ref"}) {
        EXPECT_EQ(config.Read(file), original[file]) << file;
        EXPECT_EQ(config.Read(std::string(file) + ".bak"), original[file]) << file;
        EXPECT_EQ(config.Read(std::string(file) + ".org"), original[file]) << file;
    }
    // The index files did not exist before the first run, so this save is the first with an old
    // index to keep. It becomes .org, while html40.ref, saved for the second time, gets a .bak.
    EXPECT_EQ(config.Read("html40.ndx.org"), ndx);
    EXPECT_EQ(config.Read("html40.ndx"), ndx);
    EXPECT_FALSE(Exists("css20.ref.bak"));
    EXPECT_EQ(config.Read("Quorble.ini"), ini);
}

TEST_F(RefToolResave, AFileThatCannotBeLoadedStopsBeforeAnythingIsWritten) {
    struct TCase {
        const char* name;
        std::function<void(const TTempDir&)> spoil;
        int status;
        std::vector<std::string> err;  // each must appear
    };
    // Each case has the folder of the same index. The folders are created before the cases because
    // the expected messages contain their paths.
    TTempDir dirs[3];
    const std::string css = dirs[0].File("css20.ref");
    const std::string types = dirs[1].File("types.ref");
    // When the file named in the settings is missing, the message names the one in the program's
    // folder, which is empty here.
    const std::string php = programDir.File("php.ref");
    const TCase cases[] = {
        {"a check value that differs",
         [](const TTempDir& d) {
             std::string bytes = d.Read("css20.ref");
             // Flips one bit of the last byte, so the length stays right and only the check value
             // differs.
             bytes.back() ^= 1;
             d.Write("css20.ref", bytes);
         },
         1,
         {"Error: Reference file " + css + " is wrong or damaged.\n", css + ": rules[",
          "the check value differs"}},
        {"another kind's file in place of the types",
         [](const TTempDir& d) { d.Write("types.ref", d.Read("ssi.ref")); },
         1,
         {"Reference file " + types + " is wrong or damaged.",
          types + ": holds a ssi file where a types file belongs"}},
        {"a missing file",
         [](const TTempDir& d) { std::filesystem::remove(d.File("php.ref")); },
         2,
         {"Error: PHP reference file is missing.\n", php + ": cannot be opened"}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const TCase& c = cases[i];
        const TTempDir& dir = dirs[i];
        SCOPED_TRACE(c.name);
        Prepare(dir, original);
        c.spoil(dir);
        // Taken after the spoiling, so that only changes made by the tool can show up as a
        // difference.
        TFolderState before = SnapshotFolder(dir.Path());
        // Only types and compat are to be saved, yet a bad css20.ref or a missing php.ref stops
        // the run: files that are not asked for are loaded too.
        TRun r = Direct(dir, {"types", "compat"}, RealFileSystem());
        EXPECT_EQ(r.status, c.status);
        for (const std::string& text : c.err)
            EXPECT_NE(r.err.find(text), std::string::npos) << r.err;
        // The editor's question is answered, not printed.
        EXPECT_EQ(r.err.find("Do you want"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(SnapshotFolder(dir.Path()) == before) << Describe(before);
    }
}

TEST_F(RefToolResave, AWriteFailureStopsWithTheEditorsMessageAndKeepsTheFile) {
    // The calls of the HTML save, counted on a copy in the same state.
    TTempDir twin;
    std::map<std::string, std::string> same;
    Prepare(twin, same);
    // No fault is set on this one; it only counts the calls. The twin folder must match config,
    // since copies already present would change their number.
    TFaultyFileSystem counting;
    ASSERT_EQ(Direct(twin, {"html"}, counting).status, 0);

    TFaultyFileSystem faulty;
    // If the HTML save takes N calls, call N + 1 is the first for CSS. This relies on HTML being
    // saved first, although css is named first below.
    faulty.FailAtCall = counting.Calls + 1;  // the first step of the CSS save
    TRun r = Direct(config, {"css", "html"}, faulty);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Error: Error writing file " + config.File("css20.ref") + "."),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("only the files reported as saved were written"), std::string::npos);
    EXPECT_NE(r.out.find("html40.ref: saved (html)"), std::string::npos);
    EXPECT_EQ(r.out.find("css20.ref"), std::string::npos);
    EXPECT_EQ(config.Read("css20.ref"), original["css20.ref"]);
    EXPECT_FALSE(Exists("css20.ref.org"));
    // The HTML save was complete before the failure and is not undone, so its copy stays.
    EXPECT_EQ(config.Read("html40.ref.org"), original["html40.ref"]);
    EXPECT_EQ(config.Read("html40.ref"), original["html40.ref"]);
}

// Uses no fixture, so it runs without the built samples too.
TEST(RefToolResaveUsage, RefusesWhatItCannotRunFrom) {
    TTempDir dir;
    dir.Write("file", "");
    struct TCase {
        std::vector<std::string> args;
        std::string err;
    };
    // The folder has no settings file in the first case either, but the unknown kind must still be
    // reported.
    const TCase cases[] = {
        {{"--config", dir.Path(), "html", "perl"}, "unknown kind \"perl\""},
        {{"--config", dir.File("file")}, dir.File("file") + ": not a folder"},
        {{"--config", dir.File("none")}, dir.File("none") + ": not a folder"},
        {{"--config", dir.Path()}, dir.File("Quorble.ini") + ": cannot be opened"},
    };
    for (const TCase& c : cases) {
        // The pointers refer to the strings in c.args, which outlive the call.
        std::vector<const char*> argv{"marovane-ref", "resave"};
        for (const auto& a : c.args)
            argv.push_back(a.c_str());
        std::istringstream in;
        std::ostringstream out, err;
        EXPECT_EQ(RunRefTool(static_cast<int>(argv.size()), argv.data(), in, out, err), 2) << c.err;
        EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
    }
    EXPECT_EQ(std::filesystem::directory_iterator(dir.Path())->path().filename(), "file");
}

}  // namespace
