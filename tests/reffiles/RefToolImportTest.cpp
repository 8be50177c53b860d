#include "marovane-ref/RefTool.h"
#include "support/FaultyFileSystem.h"
#include "support/SampleConfig.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TRun {
    int status;
    std::string out, err;
};

TRun Tool(std::vector<std::string> args) {
    std::vector<const char*> argv{"marovane-ref"};
    for (const auto& a : args)
        argv.push_back(a.c_str());
    std::istringstream in;
    std::ostringstream out, err;
    int status = RunRefTool(static_cast<int>(argv.size()), argv.data(), in, out, err);
    return {status, out.str(), err.str()};
}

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
const char* const CSSData = R"({"version": 1.1,
  "properties": [
    {"name": "gap", "syntax": "<length>", "description": "Gutters"},
    {"name": "overscroll", "status": "obsolete", "values": [{"name": "auto"}, {"name": "contain"}]},
    {"name": "color", "syntax": "<color>"}
  ]})";
const char* const CompatData = R"({"__meta": {"version": "7.0.0"},
  "html": {"elements": {"dialog": {"__compat": {"status": {"deprecated": true}}},
                        "font": {"__compat": {"status": {"deprecated": true}}},
                        "tt": {"__compat": {"support": {"ie": {"version_added": "3"}}}}}}})";

class RefToolImport : public ::testing::Test {
protected:
    void SetUp() override {
        if (SampleDir().empty())
            GTEST_SKIP() << "MAROVANE_SAMPLE_DIR names no folder of built samples (run through "
                            "ctest)";
        WriteSampleConfig(config, original);
        sources.Write("html.json", HTMLData);
        sources.Write("css.json", CSSData);
        sources.Write("data.json", CompatData);
    }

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
    const TFolderState before = SnapshotFolder(config.Path());
    TRun run = Import();
    ASSERT_EQ(run.status, 0) << run.err;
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
    const std::set<std::string> problemsBefore = Problems();
    TRun run = Import({"--apply", "--globals"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* file :
         {"types.ref", "html40.ref", "html40.ndx", "html40.ndo", "css20.ref", "compat.ref"})
        EXPECT_NE(run.out.find(config.File(file) + ": saved"), std::string::npos) << file;
    for (const char* file : {"types.ref", "html40.ref", "css20.ref", "compat.ref"}) {
        EXPECT_NE(config.Read(file), original[file]) << file;
        EXPECT_EQ(config.Read(std::string(file) + ".org"), original[file]) << file;
    }
    EXPECT_EQ(config.Read("php.ref"), original["php.ref"]);
    for (const std::string& p : Problems())
        EXPECT_TRUE(problemsBefore.count(p)) << "new problem: " << p;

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
    EXPECT_TRUE(j["written"].empty());
    const auto& changes = j["changes"];
    ASSERT_EQ(changes[0]["group"], "tag");
    EXPECT_EQ(changes[0]["name"], "DIALOG");
    EXPECT_EQ(changes[0]["description"], "A dialog box");
    for (const auto& c : changes)
        if (c["group"] == "attribute" && c["name"] == "mode") {
            EXPECT_EQ(c["tag"], "DIALOG");
            EXPECT_EQ(changes[c["needs"][1].get<std::size_t>()]["name"], "DialogMode");
        }
}

TEST_F(RefToolImport, ABadSourceStopsBeforeAnythingIsRead) {
    const TFolderState before = SnapshotFolder(config.Path());
    sources.Write("bad.json", R"({"version": 1.1})");
    TRun bad = Tool({"import", "--config", config.Path(), sources.File("html.json"),
                     sources.File("bad.json"), "--apply"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, sources.File("bad.json") +
                           ": neither custom data of HTML or CSS nor browser compatibility data\n");
    TRun missing =
        Tool({"import", "--config", config.Path(), sources.File("none.json"), "--apply"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, sources.File("none.json") + ": cannot be opened or read\n");
    EXPECT_EQ(SnapshotFolder(config.Path()), before);
}

}  // namespace
