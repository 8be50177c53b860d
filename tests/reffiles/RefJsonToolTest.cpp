/*
 * Runs the command line tool inside the test process, with string streams in place of the standard
 * ones, and checks its exit status, its messages and the files it leaves behind. Each test works
 * in a temporary folder of its own, where it writes JSON or file bytes and lets the tool build,
 * dump, check or compare them. The folder is often listed at the end, because a leftover temporary
 * or half-written output would show only there.
 */
#include "marovane-ref/RefTool.h"
#include "reffiles/RefJson.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What one run of the tool gave; the two streams are kept apart so that a test can tell results
// from complaints.
struct TRun {
    int status;
    std::string out, err;
};

TRun RunTool(std::vector<std::string> args, const std::string& input = "") {
    std::vector<const char*> argv{"marovane-ref"};
    // The loop goes by reference, so the pointers lead into the strings of args itself, which live
    // until the tool returns. Copies made by the loop would be gone before the call.
    for (const auto& a : args)
        argv.push_back(a.c_str());
    std::istringstream in(input);
    std::ostringstream out, err;
    int status = RunRefTool(static_cast<int>(argv.size()), argv.data(), in, out, err);
    return {status, out.str(), err.str()};
}

// The environment variable, when set, names the data folder; otherwise it is found from the place
// of this source file, two steps up and then into data.
std::string TestData(const std::string& name) {
    const char* dir = std::getenv("MAROVANE_TEST_DATA");
    std::filesystem::path base =
        dir ? std::filesystem::path(dir)
            : std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
    return (base / "refjson" / name).string();
}

// Reads in binary mode so that the bytes come unchanged on every platform. A file that cannot be
// opened gives an empty string and no error, which is why callers test for that first.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The one SSI command echo with the parameter var of the type Caption.
const std::string kSSI("\xAC\xE4\x04\x10\x01\x00\x00\x00"
                       "\x04"
                       "echo\x01\x00\x00\x00\x03var\x07"
                       "Caption\x38\x0C\x04\x1B",
                       33);

std::vector<std::string> FilesIn(const TTempDir& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(e.path().filename().string());
    // A directory iterator gives the names in no fixed order, so they are sorted before a test
    // compares them with a written list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(RefTool, DumpAndBuildGoBothWaysThroughFilesAndStandardInput) {
    TTempDir dir;
    std::string json = ReadText(TestData("ssi.json"));
    ASSERT_FALSE(json.empty());

    auto built = RunTool({"build", TestData("ssi.json"), "-o", dir.File("ssi.ref")});
    EXPECT_EQ(built.status, 0) << built.err;
    // The built file is compared with bytes written out by hand, since a build and a dump that
    // share the same mistake would still agree with each other.
    EXPECT_EQ(dir.Read("ssi.ref"), kSSI);

    auto dumped = RunTool({"dump", dir.File("ssi.ref")});
    EXPECT_EQ(dumped.status, 0) << dumped.err;
    // The dump must match the source text to the byte, layout and spacing included, not just hold
    // the same values.
    EXPECT_EQ(dumped.out, json);

    // A dash as the input name makes the tool read the JSON from standard input; the result must
    // be the same as from the file.
    auto piped = RunTool({"build", "-", "-o", dir.File("piped.ref")}, json);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(dir.Read("piped.ref"), kSSI);
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"piped.ref", "ssi.ref"}));
}

TEST(RefTool, ExitStatusAndMessages) {
    TTempDir dir;
    std::string damaged = kSSI;
    // The last byte goes from 1B to 1A, which touches only the check value. Its four bytes end the
    // 33-byte file, so they start at 33 - 4 = 29, the offset the messages below name.
    damaged.back() = '\x1A';
    dir.Write("good.ref", kSSI);
    dir.Write("damaged.ref", damaged);
    // In a raw string the escape reaches the JSON parser as written, so the text is valid JSON and
    // is refused only for its character.
    dir.Write("refused.json", R"({"file":"ssi","commands":[{"name":"\u4e2d","parameters":[]}]})");
    dir.Write("ssi.json", ReadText(TestData("ssi.json")));
    const std::string good = dir.File("good.ref"), bad = dir.File("damaged.ref");
    const std::string missing = dir.File("missing.ref");

    // The texts are parts to be found, not whole outputs, so the wording around them may change
    // without breaking a case.
    struct TCase {
        std::vector<std::string> args;
        int status;
        std::string out, err;  // expected parts of standard output and standard error
    };
    // Status 1 goes with content that is damaged or refused, 2 with a file that cannot be opened
    // or written and with a wrong command line. When check gets a good file and a bad one, the
    // good one is still reported as OK and the bad one decides the status.
    const TCase cases[] = {
        {{"dump", bad},
         1,
         "",
         bad + ": commands[0] (byte 29): the check value differs (stored 38 0C 04 1A, computed 38 "
               "0C 04 1B)"},
        {{"dump", missing}, 2, "", missing + ": cannot be opened"},
        {{"check", good, bad}, 1, good + ": OK (ssi)", bad + ": commands[0] (byte 29)"},
        {{"check", good, missing}, 2, good + ": OK (ssi)", missing + ": cannot be opened"},
        {{"build", dir.File("refused.json"), "-o", dir.File("x.ref")},
         1,
         "",
         dir.File("refused.json") +
             ": commands[0].name: character 1 (U+4E2D) is not in the code page windows-1252"},
        {{"build", "-", "-o", dir.File("x.ref")}, 1, "", "standard input: not valid JSON"},
        {{"build", dir.File("missing.json"), "-o", dir.File("x.ref")}, 2, "", "cannot be opened"},
        {{"build", dir.File("ssi.json"), "-o", dir.File("no/such/folder/x.ref")},
         2,
         "",
         dir.File("no/such/folder/x.ref") + ": cannot be written"},
        {{"build", dir.File("ssi.json")}, 2, "", "--output is required"},
        {{}, 2, "", "A subcommand is required"},
        {{"frobnicate"}, 2, "", "unknown command \"frobnicate\""},
        {{"dump"}, 2, "", "FILE is required"},
        {{"check", good, "--types"}, 2, "", "--types"},
        {{"resave", "--config", dir.Path()}, 2, "", "resave only works from an existing settings"},
        {{"resave"}, 2, "", "--config is required"},
        {{"--help"}, 0, "Usage: marovane-ref", ""},
        {{"dump", "--help"}, 0, "Usage: marovane-ref dump", ""},
        {{"build", "--help"}, 0, "Usage: marovane-ref build", ""},
        {{"check", "--help"}, 0, "--types", ""},
        {{"resave", "--help"}, 0, "--config", ""},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        auto r = RunTool(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        // Whatever part a case looks for, a run that fails must say something on standard error.
        if (c.status != 0) {
            EXPECT_FALSE(r.err.empty());
        }
    }
    // Only the four files written at the start may remain: none of the failed builds may leave
    // x.ref or a temporary file.
    EXPECT_EQ(FilesIn(dir),
              (std::vector<std::string>{"damaged.ref", "good.ref", "refused.json", "ssi.json"}));
}

TEST(RefTool, AFailedBuildLeavesTheExistingOutputAsItWas) {
    TTempDir dir;
    dir.Write("out.ref", "previous");
    // The name of 256 characters is built by joining strings, and the build refuses it for its
    // length after the JSON has parsed.
    dir.Write("refused.json", R"({"file":"ssi","commands":[{"name":")" + std::string(256, 'a') +
                                  R"(","parameters":[]}]})");
    auto refused = RunTool({"build", dir.File("refused.json"), "-o", dir.File("out.ref")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("commands[0].name: the text takes 256 bytes"), std::string::npos);
    // A refused build must not have opened or emptied the output before the failure.
    EXPECT_EQ(dir.Read("out.ref"), "previous");

    // The output is a folder: the finished temporary file cannot take its place.
    std::filesystem::create_directory(dir.File("taken"));
    // The file inside shows whether the tool cleared the folder away to make room for its output.
    dir.Write("taken/inside", "kept");
    dir.Write("ssi.json", ReadText(TestData("ssi.json")));
    auto blocked = RunTool({"build", dir.File("ssi.json"), "-o", dir.File("taken")});
    EXPECT_EQ(blocked.status, 2);
    EXPECT_EQ(dir.Read("taken/inside"), "kept");
    // The list would also show a finished temporary file that was not removed after it failed to
    // take its place.
    EXPECT_EQ(FilesIn(dir),
              (std::vector<std::string>{"out.ref", "refused.json", "ssi.json", "taken"}));
}

TEST(RefTool, CheckReportsEveryTypeNameTheTypesFileLacks) {
    TTempDir dir;
    dir.Write("types.json", R"({"file":"types","types":[
        {"class":"TListType","name":"Align","description":"","hasEditor":0,"listOnly":1,
         "systemList":0,"caseSensitive":0,"logical":0,"values":["left"]},
        {"class":"TDateTimeType","name":"When","description":"","hasEditor":0,"format":"d t",
         "dateFormat":"","timeFormat":""}]})");
    // Only href and src are to be reported. ALIGN matches Align whatever the case, " When-date"
    // passes although the types file has just When, and " TimeZone" passes although no type there
    // has that name.
    dir.Write("html.json", R"({"file":"html","tags":[{"name":"A","endTag":0,"structural":0,
        "dontInterpret":0,"rules":[],"attributes":[
          {"name":"align","type":"ALIGN"},{"name":"href","type":"URL"},
          {"name":"at","type":" When-date"},{"name":"tz","type":" TimeZone"},
          {"name":"free","type":""},{"name":"src","type":"Url"}]}]})");
    dir.Write("known.json", R"({"file":"ssi","commands":[{"name":"echo",
        "parameters":[{"name":"var","type":"align"}]}]})");
    for (const char* name : {"types", "html", "known"})
        ASSERT_EQ(RunTool({"build", dir.File(std::string(name) + ".json"), "-o",
                           dir.File(std::string(name) + ".ref")})
                      .status,
                  0);
    const std::string types = dir.File("types.ref"), html = dir.File("html.ref");

    auto r = RunTool({"check", html, dir.File("known.ref"), "--types", types});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(dir.File("known.ref") + ": OK (ssi)"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(html + ": OK"), std::string::npos);
    // The whole text is compared, so a further complaint about any other attribute would fail the
    // test. URL and Url are each reported, at their own place and in their own spelling.
    EXPECT_EQ(r.err, html + ": tags[0].attributes[1].type (byte 34): the type \"URL\" is not in " +
                         types + "\n" + html +
                         ": tags[0].attributes[5].type (byte 75): the type \"Url\" is not in " +
                         types + "\n");

    // The same file passes once no types file is given: unknown type names are no damage to the
    // file itself.
    auto withoutTypes = RunTool({"check", html});
    EXPECT_EQ(withoutTypes.status, 0) << withoutTypes.err;

    // A sound file of the wrong kind counts as a wrong command line, status 2, while the truncated
    // types file below counts as damage, status 1.
    auto notTypes = RunTool({"check", html, "--types", dir.File("known.ref")});
    EXPECT_EQ(notTypes.status, 2);
    EXPECT_NE(notTypes.err.find("not a types file but a ssi file"), std::string::npos);

    dir.Write("cut.ref", dir.Read("types.ref").substr(0, 10));
    auto damagedTypes = RunTool({"check", dir.File("known.ref"), "--types", dir.File("cut.ref")});
    EXPECT_EQ(damagedTypes.status, 1);
    EXPECT_NE(damagedTypes.err.find(dir.File("cut.ref") + ": types[0]"), std::string::npos);
}

// diff lists what differs in the text form and exits as diff does: 0 the
// same, 1 different, 2 a file it cannot read or dump.
TEST(RefTool, DiffListsTheDifferencesAndExitsAsDiffDoes) {
    TTempDir dir;
    const std::string json = ReadText(TestData("ssi.json"));
    ASSERT_FALSE(json.empty());
    dir.Write("a.ref", RefJson::Build(json));
    std::string changed = json;
    const auto at = changed.find("\"Caption\"");
    // Without this, a changed sample would make the replace throw at a position that does not
    // exist.
    ASSERT_NE(at, std::string::npos);
    changed.replace(at, 9, "\"Text\"");
    // Searched for only after the first replacement, which shortened the text and could have moved
    // a position taken earlier.
    const auto echo = changed.find("\"echo\"");
    ASSERT_NE(echo, std::string::npos);
    // The c is written as \x63 because a plain c after \xA9 would be read as one more hex digit of
    // that escape.
    changed.replace(echo, 6, "\"\xC3\xA9\x63ho\"");  // a name beyond ASCII, printed in UTF-8
    dir.Write("b.ref", RefJson::Build(changed));

    auto same = RunTool({"diff", dir.File("a.ref"), dir.File("a.ref")});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "");

    auto differ = RunTool({"diff", dir.File("a.ref"), dir.File("b.ref")});
    EXPECT_EQ(differ.status, 1) << differ.err;
    // The parameter's type changed along with the command's name, so the command counts as another
    // one: it is added and removed, not renamed, and the parameter gets no line of its own.
    EXPECT_EQ(differ.out, "command \xC3\xA9\x63ho: added\ncommand echo: removed\n");

    dir.Write("damaged.ref", kSSI.substr(0, 20));
    for (const std::string& other : {dir.File("damaged.ref"), dir.File("missing.ref")}) {
        auto trouble = RunTool({"diff", dir.File("a.ref"), other});
        // Here a damaged file gives 2, not the 1 it gives in check, since 1 already means that the
        // files differ.
        EXPECT_EQ(trouble.status, 2) << other;
        EXPECT_EQ(trouble.out, "");
        EXPECT_NE(trouble.err.find(other), std::string::npos) << trouble.err;
    }
}
