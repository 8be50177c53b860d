/*
 * Runs the tool's problem check over sets of reference files in temporary folders and compares the
 * printed lines, the error text and the exit status. Tests that choose the program's locations
 * call RunCheckProblems through Direct, and the others pass a whole command line to Tool. The
 * unchanged samples already give eight problem lines, built by SampleProblems, so a test that adds
 * faulty compatibility keys expects its own lines after those eight. The tests differ mainly in
 * where the settings file and the reference files lie.
 */
#include "marovane-ref/CheckProblems.h"
#include "model/ReferenceModel.h"
#include "platform/Files.h"
#include "platform/Stream.h"
#include "reffiles/RefToolRun.h"
#include "reffiles/RefWorld.h"
#include "shell/Locations.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

TRun Direct(const std::string& configDir, const TLocations& where) {
    std::ostringstream out, err;
    int status = RunCheckProblems(configDir, where, out, err);
    return {status, out.str(), err.str()};
}

TRun Direct(const std::string& configDir, const std::string& programDir) {
    return Direct(configDir, BuildFolderLocations(programDir));
}

// Splits at line feeds without keeping them, so "a\nb\n" gives two lines and no empty third one.
// Empty text gives an empty vector.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The samples under their default names, and a settings file naming each by
// its full path.
void InstallSet(const TTempDir& config) {
    TRefWorld::InstallSamples(config);
    std::string ini = "[References]\n";
    for (const TRefFileInfo& f : RefFiles)
        ini += std::string(f.settingsKey) + "=" + config.File(f.defaultFile) + "\n";
    config.Write("Quorble.ini", ini);
}

// The sample compatibility file with more keys.
std::string CompatWith(const std::vector<std::string>& keys) {
    // Loading the sample, adding the keys and saving again gives a well-formed file, check values
    // included, so that the tool loads it and complains about the keys only.
    THTMLReference ref;
    TMemoryStream in(TRefWorld::SampleBytes(TRefFile::Compat));
    ref.LoadCompatibility(in);
    for (const std::string& key : keys)
        ref.Compatibility.Add(key, CompatCode::Obsolete);
    TMemoryStream out;
    ref.SaveCompatibility(out);
    return out.Bytes();
}

// What the bundled samples hold, with the folder they are in: types of the
// types file that nothing uses yet.
std::vector<std::string> SampleProblems(const std::string& folder) {
    // The folder is put before the file name as it stands, so it must end in a delimiter. The
    // order counts, because callers compare whole lists: it ignores case, which puts StyleSheet
    // before SVGBoolean.
    std::vector<std::string> lines;
    for (const char* type : {"Angle", "ColorName", "HTTPDate", "ODBCSource", "RGBFunction",
                             "StyleSheet", "SVGBoolean", "Time"})
        lines.push_back(folder + "types.ref: " + type +
                        ": Unused type: No attribute, style property or other type uses the type " +
                        type);
    return lines;
}

}  // namespace

// What the bundled samples hold: they are the set the editor starts with.
TEST(RefToolProblems, TheSamplesAsTheEditorLoadsThemWithoutAConfigurationFolder) {
    TTempDir program;
    TRefWorld::InstallSamples(program);
    // The empty configuration folder makes the tool fall back on the program's folder. No settings
    // file is there, and that is no error: the files are found under their default names.
    TRun run = Direct("", program.File(""));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Lines(run.out), SampleProblems(program.File("")));
    // Status 1 with an empty error stream means that problems were listed.
    EXPECT_EQ(run.status, 1);
}

// Without a configuration folder the program's folder is where the settings
// file is looked for, as the editor does.
TEST(RefToolProblems, TheSettingsFileOfTheProgramsFolderNamesTheFiles) {
    TTempDir program, elsewhere;
    TRefWorld::InstallSamples(program);
    // The copy in the program's folder lacks this key, so a line about it can come only from the
    // file that the settings name.
    elsewhere.Write("compat.ref", CompatWith({"NOSUCHTAG"}));
    program.Write("Quorble.ini",
                  "[References]\nCompatibility=" + elsewhere.File("compat.ref") + "\n");
    TRun run = Direct("", program.File(""));
    EXPECT_EQ(run.status, 1) << run.err;
    // Compatibility problems follow those of the types, which makes this one the last line.
    EXPECT_EQ(Lines(run.out).back(), elsewhere.File("compat.ref") +
                                         ": NOSUCHTAG: Orphan compatibility key: The key "
                                         "NOSUCHTAG names NOSUCHTAG, which is neither an HTML "
                                         "tag nor a CSS entry");
}

TEST(RefToolProblems, TheBuiltSamplesBesideTheProgram) {
    const char* dir = std::getenv("MAROVANE_SAMPLE_DIR");
    if (dir == nullptr || *dir == 0)
        GTEST_SKIP() << "MAROVANE_SAMPLE_DIR names no folder of built samples (run through ctest)";
    // SampleProblems adds no delimiter of its own, and the variable may hold a path without one.
    const std::string folder = Files::IncludeTrailingDelimiter(dir);
    TRun run = Direct("", folder);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Lines(run.out), SampleProblems(folder));
}

TEST(RefToolProblems, EveryProblemALineAndStatusOne) {
    TTempDir config;
    InstallSet(config);
    // Replaces the compat.ref that InstallSet wrote. In the first key the part before the dot is
    // the name looked up. The second holds single-byte characters, and the output is UTF-8: byte
    // C9 becomes C3 89.
    config.Write("compat.ref", CompatWith({"NOSUCHTAG.x", "\xC9T\xC9"}));
    TRun run = Tool({"check", "--problems", "--config", config.Path()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string compat = config.File("compat.ref");
    std::vector<std::string> expected = SampleProblems(config.File(""));
    expected.insert(
        expected.end(),
        {
            compat + ": NOSUCHTAG.x: Orphan compatibility key: The key NOSUCHTAG.x names "
                     "NOSUCHTAG, which is neither an HTML tag nor a CSS entry",
            compat + ": \xC3\x89T\xC3\x89: Orphan compatibility key: The key "
                     "\xC3\x89T\xC3\x89 names \xC3\x89T\xC3\x89, which is neither an HTML "
                     "tag nor a CSS entry",
        });
    EXPECT_EQ(Lines(run.out), expected);

    // Files named as well are verified as before, and both count.
    TRun both = Tool({"check", config.File("ssi.ref"), "--problems", "--config", config.Path()});
    EXPECT_EQ(both.status, 1);
    EXPECT_EQ(Lines(both.out).front(), config.File("ssi.ref") + ": OK (ssi)");
    // Eight lines for the samples and two for the keys make ten, and the verified file adds one:
    // eleven.
    EXPECT_EQ(Lines(both.out).size(), expected.size() + 1);
}

TEST(RefToolProblems, ADamagedFileIsReportedAsResaveReportsIt) {
    TTempDir config;
    InstallSet(config);
    std::string html = config.Read("html40.ref");
    // Half of the file cannot be loaded, so no problem lines are printed at all, not even those of
    // the undamaged types file.
    config.Write("html40.ref", html.substr(0, html.size() / 2));
    TRun run = Tool({"check", "--problems", "--config", config.Path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(config.File("html40.ref")), std::string::npos) << run.err;
}

TEST(RefToolProblems, RefusesWhatItCannotRunFrom) {
    TTempDir dir;
    dir.Write("file", "");
    struct TCase {
        std::vector<std::string> args;
        std::string err;
    };
    // The last case differs from a run without --config: a folder that is named must hold the
    // settings file.
    const TCase cases[] = {
        {{"check"}, "name the files to verify, or --problems"},
        {{"check", "--config", dir.Path()}, "--config requires --problems"},
        {{"check", "--problems", "--config", dir.File("file")},
         dir.File("file") + ": not a folder"},
        {{"check", "--problems", "--config", dir.Path()},
         dir.File("Quorble.ini") + ": cannot be opened"},
    };
    for (const TCase& c : cases) {
        TRun run = Tool(c.args);
        EXPECT_EQ(run.status, 2) << c.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

// Without a configuration folder an installed tool reads the settings the
// installed editor reads, and the user's copied set for what they do not name.
TEST(RefToolProblems, InstalledTheUsersSettingsAndCopiedSet) {
    TTempDir program, config, refs, elsewhere;
    TRefWorld::InstallSamples(program);  // never to be read when installed
    // Reading this file by mistake would add a line about FROMPROGRAM and break the exact
    // comparison below.
    program.Write("compat.ref", CompatWith({"FROMPROGRAM"}));
    TRefWorld::InstallSamples(refs);
    TLocations where = BuildFolderLocations(program.Path());
    where.Installed = true;
    where.ConfigDir = config.Path();
    where.ReferenceDir = refs.Path();
    TRun run = Direct("", where);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Lines(run.out), SampleProblems(refs.Path()));

    // The second run has a settings file that names only the compatibility file; the rest still
    // comes from the reference folder.
    elsewhere.Write("compat.ref", CompatWith({"NOSUCHTAG"}));
    config.Write("Quorble.ini",
                 "[References]\nCompatibility=" + elsewhere.File("compat.ref") + "\n");
    run = Direct("", where);
    EXPECT_EQ(run.status, 1) << run.err;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(Lines(run.out).back().rfind(elsewhere.File("compat.ref") + ": NOSUCHTAG: ", 0), 0u)
        << run.out;
}
