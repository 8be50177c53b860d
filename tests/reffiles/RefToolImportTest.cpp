/*
 * Runs the tool's import, check and export commands on a sample configuration in a temporary
 * folder and judges them by exit status, printed text and the files left behind. The fixture
 * writes the configuration and three small JSON sources before each test; Import passes those
 * sources to the tool, which just prints a plan unless --apply is given. Exported files are held
 * against the format by the two breach functions, which collect every breach they find as text, so
 * an empty list means that the file passed.
 */
#include "reffiles/RefToolRun.h"
#include "support/FaultyFileSystem.h"
#include "support/SampleConfig.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Sources shaped like the packages' files, small enough to read.
const char* const HTMLData = R"({"version": 1.1,
  "tags": [
    {"name": "dialog", "description": {"kind": "markdown", "value": "A dialog box"},
     "attributes": [{"name": "open"}, {"name": "mode", "valueSet": "dm"}]},
    {"name": "table", "attributes": [{"name": "border"}, {"name": "layout", "valueSet": "layout"}]},
    {"name": "b\u00fcrger"}, {"name": "x\u2192y"}
  ],
  "globalAttributes": [{"name": "inert", "description": "Makes the element inert"}],
  "valueSets": [{"name": "dm", "values": [{"name": "modal"}, {"name": "modeless"}]},
                {"name": "layout", "values": [{"name": "fixed"}, {"name": "auto"}]}]})";
// Each property tests one way into the plan: "gap" gets its type from the syntax, "overscroll"
// needs a new type made from its values and a compatibility code for its status, and "color" adds
// nothing to the plan.
const char* const CSSData = R"({"version": 1.1,
  "properties": [
    {"name": "gap", "syntax": "<length>", "description": "Gutters"},
    {"name": "overscroll", "status": "obsolete", "values": [{"name": "auto"}, {"name": "contain"}]},
    {"name": "color", "syntax": "<color>"}
  ]})";
// "dialog" is planned as Obsolete for being deprecated and "tt" gets a code from its single
// supporting browser, while "font", though deprecated, adds no line to the plan.
const char* const CompatData = R"({"__meta": {"version": "7.0.0"},
  "html": {"elements": {"dialog": {"__compat": {"status": {"deprecated": true}}},
                        "font": {"__compat": {"status": {"deprecated": true}}},
                        "tt": {"__compat": {"support": {"ie": {"version_added": "3"}}}}}}})";

// What the custom-data format's published schema requires of a file (version
// 1.1), as rules: the keys each object may have, the types of their values,
// and that every value set an attribute names is there. Each breach is one
// line naming the place.
using TJson = nlohmann::json;

void Keys(const TJson& j, std::set<std::string> allowed, const std::string& at,
          std::vector<std::string>& wrong) {
    // Without an object there are no keys to go through, so one breach is noted and the rest
    // skipped.
    if (!j.is_object()) {
        wrong.push_back(at + ": not an object");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!allowed.count(it.key()))
            wrong.push_back(at + ": no such key " + it.key());
}

void Named(const TJson& j, const std::string& at, std::vector<std::string>& wrong) {
    // The order of the tests matters: reading a missing key from a const object is not allowed,
    // and get would throw on a value that is not a string. contains is false for anything but an
    // object, so a wrong value that Keys has reported can still be passed here.
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        wrong.push_back(at + ": no name");
    if (j.contains("description") && !j["description"].is_string())
        wrong.push_back(at + ": description not a text");
    if (j.contains("browsers") &&
        (!j["browsers"].is_array() || std::any_of(j["browsers"].begin(), j["browsers"].end(),
                                                  [](const TJson& b) { return !b.is_string(); })))
        wrong.push_back(at + ": browsers not a list of texts");
}

void Values(const TJson& j, const std::string& at, std::vector<std::string>& wrong) {
    // Also catches the null that a caller passes for a missing list.
    if (!j.is_array()) {
        wrong.push_back(at + ": not a list");
        return;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        // Gives places such as valueSets.dm.values[1], counted from 0.
        const std::string place = at + "[" + std::to_string(i) + "]";
        Keys(j[i], {"name", "description", "browsers", "status", "references"}, place, wrong);
        Named(j[i], place, wrong);
    }
}

std::vector<std::string> HTMLDataBreaches(const TJson& j) {
    std::vector<std::string> wrong;
    Keys(j, {"version", "tags", "globalAttributes", "valueSets"}, "file", wrong);
    // A missing version reads as 0.0 and is reported the same way as a wrong one.
    if (j.value("version", 0.0) != 1.1)
        wrong.push_back("version not 1.1");
    // The names of all value sets are gathered before the tags are read, because attributes refer
    // to them by name.
    std::set<std::string> sets;
    for (const TJson& s : j.value("valueSets", TJson::array())) {
        Keys(s, {"name", "values"}, "valueSets." + s.value("name", ""), wrong);
        Named(s, "valueSets", wrong);
        // A missing "values" becomes null here and is reported as not a list, whereas a file
        // without "valueSets" or "tags" gets an empty array and passes.
        Values(s.value("values", TJson()), "valueSets." + s.value("name", "") + ".values", wrong);
        sets.insert(s.value("name", ""));
    }
    for (const TJson& t : j.value("tags", TJson::array())) {
        const std::string at = "tags." + t.value("name", "");
        Keys(t, {"name", "description", "attributes", "references", "void", "browsers", "status"},
             at, wrong);
        Named(t, at, wrong);
        // The key is required even when a tag has no attributes; an empty list is accepted.
        if (!t.contains("attributes") || !t["attributes"].is_array())
            wrong.push_back(at + ": no attributes");
        for (const TJson& a : t.value("attributes", TJson::array())) {
            const std::string place = at + "." + a.value("name", "");
            Keys(a,
                 {"name", "description", "valueSet", "values", "references", "browsers", "status"},
                 place, wrong);
            Named(a, place, wrong);
            // A valueSet that no set in the same file bears is a breach, even if the name is well
            // formed.
            if (a.contains("valueSet") && !sets.count(a["valueSet"].get<std::string>()))
                wrong.push_back(place + ": names no value set of the file");
            if (a.contains("values"))
                Values(a["values"], place + ".values", wrong);
        }
    }
    return wrong;
}

std::vector<std::string> CSSDataBreaches(const TJson& j) {
    std::vector<std::string> wrong;
    // Of the lists allowed here, only "properties" is looked into below; the others are accepted
    // by their key alone.
    Keys(j, {"version", "properties", "atDirectives", "pseudoClasses", "pseudoElements"}, "file",
         wrong);
    if (j.value("version", 0.0) != 1.1)
        wrong.push_back("version not 1.1");
    const std::set<std::string> status{"standard", "experimental", "nonstandard", "obsolete"};
    for (const TJson& p : j.value("properties", TJson::array())) {
        const std::string at = "properties." + p.value("name", "");
        Keys(p,
             {"name", "description", "browsers", "status", "syntax", "values", "references",
              "relevance", "atRule", "restrictions", "baseline"},
             at, wrong);
        Named(p, at, wrong);
        // The status is optional, but where present it has to be one of the four words.
        if (p.contains("status") && !status.count(p["status"].get<std::string>()))
            wrong.push_back(at + ": no such status");
        if (p.contains("syntax") && !p["syntax"].is_string())
            wrong.push_back(at + ": syntax not a text");
        if (p.contains("values"))
            Values(p["values"], at + ".values", wrong);
    }
    return wrong;
}

// Holds the configuration and the sources in separate folders, so a snapshot of the configuration
// is not disturbed when a test adds a source.
class RefToolImport : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so no test meets an empty
        // configuration.
        if (SampleDir().empty())
            GTEST_SKIP() << "MAROVANE_SAMPLE_DIR names no folder of built samples (run through "
                            "ctest)";
        // Also fills the map with the original bytes by file name, against which the apply test
        // compares the files.
        WriteSampleConfig(config, original);
        sources.Write("html.json", HTMLData);
        sources.Write("css.json", CSSData);
        sources.Write("data.json", CompatData);
    }

    // The extra options follow the three sources. Without --apply among them, the run plans and
    // writes nothing.
    TRun Import(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"import",
                                      "--config",
                                      config.Path(),
                                      sources.File("html.json"),
                                      sources.File("css.json"),
                                      sources.File("data.json")};
        args.insert(args.end(), extra.begin(), extra.end());
        return Tool(args);
    }

    // Returns the printed lines as a set, so two runs can be compared regardless of the order or
    // repetition of lines.
    std::set<std::string> Problems() {
        TRun run = Tool({"check", "--problems", "--config", config.Path()});
        std::set<std::string> lines;
        std::istringstream in(run.out);
        for (std::string line; std::getline(in, line);)
            lines.insert(line);
        return lines;
    }

    TTempDir config, sources;
    std::map<std::string, std::string> original;
};

TEST_F(RefToolImport, DryRunPrintsThePlanAndChangesNothing) {
    // Taken before the run and compared at the end, so any new, changed or missing file would
    // show.
    const TFolderState before = SnapshotFolder(config.Path());
    TRun run = Import();
    ASSERT_EQ(run.status, 0) << run.err;
    // "table" and its "border" are not listed, only its "layout" is. That attribute takes the type
    // TableLayout, which is not among the new types, while the set "dm" becomes the new type
    // DialogMode. "inert" is left out, as the run has no --globals. The name with U+2192 is
    // refused by itself and does not stop the others, and the status stays 0.
    EXPECT_EQ(run.out,
              "HTML tags (2):\n"
              "  DIALOG\n"
              "  B\u00dcRGER\n"
              "HTML attributes (3):\n"
              "  DIALOG.open: Caption\n"
              "  DIALOG.mode: DialogMode\n"
              "  TABLE.layout: TableLayout\n"
              "CSS properties (2):\n"
              "  gap: Length\n"
              "  overscroll: Overscroll\n"
              "Types (2):\n"
              "  DialogMode: modal, modeless\n"
              "  Overscroll: auto, contain\n"
              "Compatibility codes (3):\n"
              "  .!overscroll: Obsolete (was N/A)\n"
              "  DIALOG: Obsolete (was N/A)\n"
              "  TT: Microsoft Internet Explorer (was N/A)\n"
              "Refused (1):\n"
              "  x\u2192y: holds U+2192, which the code page lacks\n"
              "2 tags, 3 attributes, 2 properties, 2 types, 3 compatibility codes, 1 refused\n"
              "Nothing was changed; --apply applies the plan.\n");
    EXPECT_EQ(SnapshotFolder(config.Path()), before);
}

TEST_F(RefToolImport, ApplySavesEveryTouchedReferenceAndAddsNoProblem) {
    // Has to be read before the import, as the configuration is changed in place.
    const std::set<std::string> problemsBefore = Problems();
    TRun run = Import({"--apply", "--globals"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* file :
         {"types.ref", "html40.ref", "html40.ndx", "html40.ndo", "css20.ref", "compat.ref"})
        EXPECT_NE(run.out.find(config.File(file) + ": saved"), std::string::npos) << file;
    // Each reference must differ from its original, and the original must survive whole as ".org".
    // The two index files are checked above only for being reported as saved.
    for (const char* file : {"types.ref", "html40.ref", "css20.ref", "compat.ref"}) {
        EXPECT_NE(config.Read(file), original[file]) << file;
        EXPECT_EQ(config.Read(std::string(file) + ".org"), original[file]) << file;
    }
    // No source touches PHP, so its file has to keep its bytes.
    EXPECT_EQ(config.Read("php.ref"), original["php.ref"]);
    // Problems may disappear through the import, but a line that was not there before fails the
    // test.
    for (const std::string& p : Problems())
        EXPECT_TRUE(problemsBefore.count(p)) << "new problem: " << p;

    // The same sources once more: what was applied is now found in the configuration and no longer
    // planned. The refused name was never added, so it is all that is left to report.
    TRun again = Import({"--globals"});
    EXPECT_EQ(again.out, "Refused (1):\n"
                         "  x\u2192y: holds U+2192, which the code page lacks\n"
                         "1 refused\n");
}

TEST_F(RefToolImport, JsonHoldsEveryChangeWithWhatItNeeds) {
    TRun run = Import({"--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["summary"],
              "2 tags, 3 attributes, 2 properties, 2 types, 3 compatibility codes, 1 refused");
    // Nothing was applied, so the list of written files is there but empty.
    EXPECT_TRUE(j["written"].empty());
    const auto& changes = j["changes"];
    // Stops the test if the first change is not the tag, as the checks after it read that same
    // entry.
    ASSERT_EQ(changes[0]["group"], "tag");
    EXPECT_EQ(changes[0]["name"], "DIALOG");
    EXPECT_EQ(changes[0]["description"], "A dialog box");
    for (const auto& c : changes)
        if (c["group"] == "attribute" && c["name"] == "mode") {
            EXPECT_EQ(c["tag"], "DIALOG");
            // "needs" holds positions in the same "changes" list, so the second one has to lead to
            // the new type that the attribute uses.
            EXPECT_EQ(changes[c["needs"][1].get<std::size_t>()]["name"], "DialogMode");
        }
}

TEST_F(RefToolImport, ABadSourceStopsBeforeAnythingIsRead) {
    const TFolderState before = SnapshotFolder(config.Path());
    // Well-formed JSON with the right version, but without any content that would tell which kind
    // of source it is.
    sources.Write("bad.json", R"({"version": 1.1})");
    // The good source comes first and --apply is given, yet nothing may be written: one unusable
    // source stops the whole run.
    TRun bad = Tool({"import", "--config", config.Path(), sources.File("html.json"),
                     sources.File("bad.json"), "--apply"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, sources.File("bad.json") +
                           ": neither custom data of HTML or CSS nor browser compatibility data\n");
    // A source that cannot be read ends with status 2, unlike the 1 for a source whose content is
    // not recognised.
    TRun missing =
        Tool({"import", "--config", config.Path(), sources.File("none.json"), "--apply"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, sources.File("none.json") + ": cannot be opened or read\n");
    EXPECT_EQ(SnapshotFolder(config.Path()), before);
}

TEST_F(RefToolImport, AnExportHoldsToTheFormatAndImportingItPlansNothing) {
    TTempDir out;
    TRun exported = Tool({"export", "--vscode", out.Path(), "--config", config.Path()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, out.File("html-data.json") + ": written\n" + out.File("css-data.json") +
                                ": written\n");
    const TJson html = TJson::parse(out.Read("html-data.json"));
    const TJson css = TJson::parse(out.Read("css-data.json"));
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print every
    // breach.
    EXPECT_EQ(HTMLDataBreaches(html), std::vector<std::string>{});
    EXPECT_EQ(CSSDataBreaches(css), std::vector<std::string>{});
    // The breach functions find nothing wrong with an empty list, so these bounds make sure that
    // there was something to check.
    EXPECT_GT(html["tags"].size(), 50u);
    EXPECT_GT(css["properties"].size(), 50u);

    // The round trip has to be complete under each option: whatever the export writes, the import
    // must find again in the configuration it came from.
    for (const char* options : {"", "--globals", "--retype"}) {
        std::vector<std::string> args{"import", "--config", config.Path(),
                                      out.File("html-data.json"), out.File("css-data.json")};
        // The option is added only when it has text, as an empty argument would still count as an
        // argument.
        if (*options)
            args.push_back(options);
        TRun again = Tool(args);
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(again.out, "Nothing to import\n") << options;
    }
}

TEST_F(RefToolImport, ExportNeedsAFolder) {
    // The folder is not created on demand: a path that does not exist ends the export with status
    // 2.
    TRun run = Tool({"export", "--vscode", config.File("none"), "--config", config.Path()});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, config.File("none") + ": not a folder\n");
}

}  // namespace
