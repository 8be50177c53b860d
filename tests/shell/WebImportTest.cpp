/*
 * Follows web data from JSON text or a folder through parsing, planning, applying and saving, and
 * back through the export. Planning compares the parsed sources with the reference and yields an
 * ordered list of changes, each of which can be checked or unchecked. Applying carries the checked
 * changes into the model and reports which files are touched, and saving then needs that report.
 * Most mapping rules sit in one table of cases whose plans are compared as lines of text. The
 * remaining tests cover dependencies between changes, saving all files or none, the round trip and
 * the recognition of sources.
 */
#include "shell/WebImport.h"

#include "model/ReferenceEntries.h"
#include "model/SyntaxParser2.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "reffiles/RefWorld.h"
#include "shell/WebData.h"
#include "shell/WebExport.h"
#include "support/FaultyFileSystem.h"
#include "types/TypeBuilders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// A small set: a few types, two HTML tags and one style property, as a
// reference of the editor's would have them.
struct TImportWorld : TRefWorld {
    // The cases below depend on these exact entries. New attributes without values get Caption,
    // "<length>" and "<color>" in a syntax map to Length and Color, and the three values of Align
    // are what an incoming value set is matched against.
    TImportWorld() {
        MakeType(" Caption");
        MakeType("Caption");
        MakeType("Text");
        MakeType<TColorType>("Color");
        MakeType<TNumericType>("Length");
        TStringList align{"left", "center", "right"};
        DefineListTypeFromStrings(Types(), "Align", "", align, true, false, false);
        // INPUT and TD are the only tags, so a count such as "on 3 tags" in an expected line means
        // these two and one that the plan adds.
        Entry(ttHTML, "INPUT", {{"name", FindType(Types(), "Text")}});
        Entry(ttHTML, "TD", {{"align", FindType(Types(), "Align")}});
        Ref().Styles.Add("color", FindType(Types(), "Color"));
    }

    // All texts are planned together, not one after another. Compatibility data may therefore come
    // before the source that adds the tag it speaks of.
    TImportPlan Plan(const std::vector<std::string>& texts, TImportOptions options = {}) {
        std::vector<TWebSource> sources;
        for (const std::string& t : texts)
            sources.push_back(ParseWebSource(t, "fixture.json"));
        return PlanImport(sources, Ref(), Types(), options);
    }
};

// Every change as "group: line", in plan order.
std::vector<std::string> Lines(const TImportPlan& plan) {
    std::vector<std::string> lines;
    for (const TImportChange& c : plan.Changes)
        lines.push_back(std::string(Texts::ImportGroups[static_cast<int>(c.Group)]) + ": " +
                        ImportLine(c));
    return lines;
}

// One row of the mapping table. `expected` is the whole plan in order, so an empty list states
// that the sources must cause no change at all.
struct TMappingCase {
    const char* name;
    std::vector<std::string> sources;
    TImportOptions options;
    std::vector<std::string> expected;
    // Codes put into the reference before planning, such as "TD=4". They decide whether an
    // incoming code is new, is held back, or is already in force.
    std::vector<const char*> compat{};  // key=code entries of the set
};

class ImportMapping : public ::testing::TestWithParam<TMappingCase> {};

// In the case with global attributes the tags are INPUT, TD and the new P. INPUT already has
// `name`, so that attribute goes to 2 tags, while `hidden` goes to all 3. Value sets are matched
// without regard to order or case, so RIGHT, left, center is the existing Align. A set called
// "align" with other values cannot take that name and becomes Align2, made once for both
// attributes that use it. A set named only "im" is called after its tag and attribute instead:
// InputInputMode.
const TMappingCase MappingCases[] = {
    {"NewTag",
     {R"({"version":1.1,"tags":[{"name":"dialog","description":{"kind":"markdown","value":"A box"},
          "attributes":[{"name":"open"}]}]})"},
     {},
     {"HTML tags: DIALOG", "HTML attributes: DIALOG.open: Caption"}},
    {"AttributeOnExistingTag",
     {R"({"tags":[{"name":"input","attributes":[{"name":"name"},{"name":"placeholder"}]}]})"},
     {},
     {"HTML attributes: INPUT.placeholder: Caption"}},
    {"GlobalAttributeOnlyAsAnOption",
     {R"({"tags":[],"globalAttributes":[{"name":"hidden"}]})"},
     {},
     {}},
    {"GlobalAttributeToEveryTagThatLacksIt",
     {R"({"tags":[{"name":"p"}],"globalAttributes":[{"name":"name"},{"name":"hidden"}]})"},
     {.GlobalAttributes = true},
     {"HTML tags: P", "Global attributes: name: Caption, on 2 tags",
      "Global attributes: hidden: Caption, on 3 tags"}},
    {"ValueSetEqualToAnExistingType",
     {R"({"tags":[{"name":"td","attributes":[{"name":"halign","valueSet":"al"}]}],
          "valueSets":[{"name":"al","values":[{"name":"RIGHT"},{"name":"left"},{"name":"center"}]}]})"},
     {},
     {"HTML attributes: TD.halign: Align"}},
    {"ValueSetClashingWithATypeName",
     {R"({"tags":[{"name":"td","attributes":[{"name":"valign","valueSet":"align"},
                                             {"name":"vpos","valueSet":"align"}]}],
          "valueSets":[{"name":"align","values":[{"name":"top"},{"name":"bottom"}]}]})"},
     {},
     {"Types: Align2: top, bottom", "HTML attributes: TD.valign: Align2",
      "HTML attributes: TD.vpos: Align2"}},
    {"ShortValueSetNameNamesTheTypeAfterTagAndAttribute",
     {R"({"tags":[{"name":"input","attributes":[{"name":"input-mode","valueSet":"im"}]}],
          "valueSets":[{"name":"im","values":[{"name":"text"},{"name":"none"}]}]})"},
     {},
     {"Types: InputInputMode: text, none", "HTML attributes: INPUT.input-mode: InputInputMode"}},
    {"DeprecatedProperty",
     {R"({"properties":[{"name":"zoom","status":"obsolete","syntax":"<length>"}]})"},
     {},
     {"CSS properties: zoom: Length", "Compatibility codes: .!zoom: Obsolete (was N/A)"}},
    {"PropertyKeywordsAndSyntaxTermsWithoutAType",
     {R"j({"properties":[{"name":"float-x","values":[{"name":"left"},{"name":"Center"},{"name":"right"}]},
                        {"name":"gap","syntax":"<length> | <percentage>"},
                        {"name":"clip-x","values":[{"name":"auto"},{"name":"rect()"}],
                         "syntax":"auto | <shape>"}]})j"},
     {},
     {"CSS properties: float-x: Align", "CSS properties: gap: Caption", "Types: ClipX: auto",
      "CSS properties: clip-x: ClipX"}},
    {"NameEqualButForCaseIsTheSameEntry",
     {R"({"tags":[{"name":"Input","attributes":[{"name":"NAME"}]}]})",
      R"({"properties":[{"name":"COLOR","status":"obsolete"}]})"},
     {},
     {}},
    {"TextsTheCodePageCannotHoldAreRefusedOneByOne",
     {"{\"tags\":[{\"name\":\"input\",\"attributes\":[{\"name\":\"x\u2192y\"},{\"name\":\"ok\"},"
      "{\"name\":\"mark\",\"values\":[{\"name\":\"\u2713\"}]}]},{\"name\":\"caf\u00e9\"}]}"},
     {},
     {"Refused: INPUT.x\u2192y: holds U+2192, which the code page lacks",
      "HTML attributes: INPUT.ok: Caption",
      "Refused: INPUT.mark: its value \"\u2713\" holds U+2713, which the code page lacks",
      "HTML tags: CAF\u00c9"}},
    {"NamesTheModelCannotHoldAreRefusedOneByOne",
     {R"({"tags":[{"name":"input","attributes":[{"name":"!x"},{"name":"a.b"},{"name":"a b"},
                                                {"name":"eq","values":[{"name":"a=b"}]}]}]})",
      R"({"properties":[{"name":"!color"}]})"},
     {},
     {"Refused: INPUT.!x: " + std::string(Texts::ImportRefusedName),
      "Refused: INPUT.a.b: " + std::string(Texts::ImportRefusedName),
      "Refused: INPUT.a b: " + std::string(Texts::ImportRefusedName),
      "Refused: INPUT.eq: its value \"a=b\" holds \"=\", which a list value cannot",
      "Refused: !!color: " + std::string(Texts::ImportRefusedName)}},
    {"CompatibilityDataCodesTheEntriesOfTheSet",
     {R"({"__meta":{},"html":{"elements":{"td":{"__compat":{"status":{"deprecated":true}},
          "align":{"__compat":{"support":{"ie":{"version_added":"4"},"chrome":{"version_added":false}}}}},
          "nosuch":{"__compat":{"status":{"deprecated":true}}}}},
          "css":{"properties":{"color":{"__compat":{"support":{"ie":[{"version_added":"3"}],
                                                               "firefox":{"version_added":null}}}}}}})"},
     {},
     {"Compatibility codes: TD: Obsolete (was N/A)",
      "Compatibility codes: TD.align: Microsoft Internet Explorer (was N/A)",
      "Compatibility codes: .!color: Microsoft Internet Explorer (was N/A)"}},
    {"CompatibilityDataCodesTheEntriesThePlanAdds",
     {R"({"html":{"elements":{"dialog":{"__compat":{"status":{"deprecated":true}}}}}})",
      R"({"tags":[{"name":"dialog"}]})"},
     {},
     {"HTML tags: DIALOG", "Compatibility codes: DIALOG: Obsolete (was N/A)"}},
    {"AKeyWithACodeKeepsIt",
     {R"({"html":{"elements":{"td":{"__compat":{"status":{"deprecated":true}}}}}})"},
     {},
     {},
     {"TD=4"}},
    {"AKeyWithACodeTakesTheNewOneWhenAsked",
     {R"({"html":{"elements":{"td":{"__compat":{"status":{"deprecated":true}}}}}})"},
     {.OverwriteCompat = true},
     {"Compatibility codes: TD: Obsolete (was W3C HTML 4.01 Specification)"},
     {"TD=4"}},
    {"ACodeAlreadyInForceIsNoChange",
     {R"({"html":{"elements":{"td":{"align":{"__compat":{"status":{"deprecated":true}}}}}}})"},
     {},
     {},
     {".align=5"}},
    {"ExistingEntriesKeepTheirType",
     {R"({"tags":[{"name":"td","attributes":[{"name":"align","values":[{"name":"a"},{"name":"b"}]}]}]})",
      R"({"properties":[{"name":"color","syntax":"<length>"}]})"},
     {},
     {}},
    {"ExistingEntriesRetypedWhenAsked",
     {R"({"tags":[{"name":"td","attributes":[{"name":"align","values":[{"name":"a"},{"name":"b"}]},
                                             {"name":"Align","values":[{"name":"x"}]}]},
                  {"name":"input","attributes":[{"name":"name"}]}]})",
      R"({"properties":[{"name":"color","syntax":"<length>"},{"name":"COLOR","syntax":"<color>"}]})"},
     {.Retype = true},
     {"Types: TdAlign: a, b", "Retyped entries: TD.align: TdAlign (was Align)",
      "Retyped entries: !color: Length (was Color)"}},
};

// The case name becomes part of the test's name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Cases, ImportMapping, ::testing::ValuesIn(MappingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each case builds a world of its own, so codes preset for one case cannot reach another.
TEST_P(ImportMapping, PlansTheChanges) {
    TImportWorld world;
    for (std::string e : GetParam().compat) {
        // The split is at the last "=", and the code after it has to be a number that fits in a
        // byte. ".align=5" gives the key ".align", which has no tag and still covers TD.align;
        // that is why the matching case plans nothing.
        auto eq = e.rfind('=');
        world.Ref().Compatibility.Add(e.substr(0, eq),
                                      static_cast<std::uint8_t>(std::stoi(e.substr(eq + 1))));
    }
    EXPECT_EQ(Lines(world.Plan(GetParam().sources, GetParam().options)), GetParam().expected);
}

TEST(ImportPlan, AChangeGoesWithWhatItNeeds) {
    TImportWorld world;
    TImportPlan plan = world.Plan(
        {R"({"tags":[{"name":"dialog","attributes":[{"name":"mode","values":[{"name":"modal"}]}]}]})",
         R"({"html":{"elements":{"dialog":{"__compat":{"status":{"deprecated":true}}}}}})"});
    // Fatal, because the indexes used below rely on this order: 0 is the tag, 1 the type, 2 the
    // attribute and 3 the compatibility code.
    ASSERT_EQ(Lines(plan),
              (std::vector<std::string>{"HTML tags: DIALOG", "Types: DialogMode: modal",
                                        "HTML attributes: DIALOG.mode: DialogMode",
                                        "Compatibility codes: DIALOG: Obsolete (was N/A)"}));
    // Gives the check marks as one digit per change in plan order. It reads the plan by reference,
    // so each call shows the current state.
    auto checked = [&] {
        std::string s;
        for (const TImportChange& c : plan.Changes)
            s += c.Checked ? '1' : '0';
        return s;
    };
    // The attribute needs the type and is unchecked with it. The tag and its code do not, so 1111
    // becomes 1001.
    plan.SetChecked({1}, false);
    EXPECT_EQ(checked(), "1001");
    // The code that was still checked belongs to the tag and cannot stay without it.
    plan.SetChecked({0}, false);
    EXPECT_EQ(checked(), "0000");
    // Checking works the other way: the attribute brings in its tag and its type. The code is not
    // something it needs, so it stays unchecked.
    plan.SetChecked({2}, true);
    EXPECT_EQ(checked(), "1110");
    // A type that its last user leaves goes with it.
    plan.SetChecked({2}, false);
    EXPECT_EQ(checked(), "1000");
    plan.SetChecked({2}, true);
    // With `true` only the checked changes are counted, three at this point; without it all four
    // are.
    EXPECT_EQ(plan.Summary(true), "1 tag, 1 attribute, 1 type");
    EXPECT_EQ(plan.Summary(), "1 tag, 1 attribute, 1 type, 1 compatibility code");
}

TEST(ImportPlan, ApplyingMakesTheCheckedChangesThroughTheModel) {
    TImportWorld world;
    TImportPlan plan = world.Plan(
        {R"({"tags":[{"name":"dialog","void":true,"attributes":[{"name":"open"}]},{"name":"menu"}],
             "globalAttributes":[{"name":"hidden"}]})",
         R"({"properties":[{"name":"zoom","status":"obsolete","values":[{"name":"normal"},{"name":"reset"}]}]})"},
        {.GlobalAttributes = true});
    // The tag MENU is left out; the global attribute still goes to the others.
    for (std::size_t i = 0; i < plan.Changes.size(); ++i)
        if (plan.Changes[i].Name == "MENU")
            plan.SetChecked({i}, false);
    // The plan is applied to the model in memory; the result says which files a later save has to
    // write.
    TImportApplied applied = ApplyImport(plan, world.Ref(), world.Types());
    EXPECT_TRUE(applied.HTML && applied.CSS && applied.Types && applied.Compat);
    EXPECT_TRUE(world.Ref().Modified(ttHTML) && world.Ref().Modified(ttCSS));
    EXPECT_TRUE(world.Types().Modified && world.Ref().CompatModified);

    EXPECT_FALSE(world.Ref().Tags(ttHTML).Contains("MENU"));
    TTagRulesSet* rules = TagRulesOf(world.Ref(), ttHTML, "DIALOG");
    ASSERT_NE(rules, nullptr);
    // The `void` mark of the source arrives in the tag's rules as this value of EndTag.
    EXPECT_EQ(rules->EndTag, 2);
    EXPECT_EQ(world.Ref().GetPathType("DIALOG", "open", ttHTML)->Name(), "Caption");
    // Unchecking MENU took away only that one target: the global attribute is still applied to the
    // new tag and to both old ones.
    for (const char* tag : {"DIALOG", "INPUT", "TD"})
        EXPECT_TRUE(world.Ref().HasAttribute(tag, "hidden", ttHTML)) << tag;
    // The cast shows that the keywords became a list type. No existing type had the values
    // "normal" and "reset", so one was made and named after the property.
    auto* zoom = dynamic_cast<TListType*>(world.Ref().GetPathType({}, "!zoom", ttCSS));
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->Name(), "Zoom");
    EXPECT_EQ(zoom->Values->ToVector(), (std::vector<std::string>{"normal", "reset"}));
    // In a compatibility key the empty tag of a style leaves just the dot in front of "!zoom".
    EXPECT_EQ(world.Ref().GetCompatibility(".!zoom"), CompatCode::Obsolete);

    // What is applied is not planned again; the tag left out is.
    EXPECT_EQ(
        Lines(world.Plan(
            {R"({"tags":[{"name":"dialog","void":true,"attributes":[{"name":"open"}]},{"name":"menu"}]})",
             R"({"properties":[{"name":"zoom","status":"obsolete"}]})"})),
        (std::vector<std::string>{"HTML tags: MENU"}));
}

TEST(ImportSave, WritesEveryTouchedFileOrNone) {
    TImportWorld world;
    // The files exist beforehand with a known content, so a save that replaced some of them and
    // then failed would show in the snapshot.
    for (TRefFile f : {TRefFile::Types, TRefFile::HTML, TRefFile::CSS, TRefFile::Compat})
        world.dir.Write(RefFileInfo(f).defaultFile, "old");
    TImportPlan plan = world.Plan(
        {R"({"tags":[{"name":"dialog"}]})",
         R"({"properties":[{"name":"zoom","status":"obsolete","values":[{"name":"x"}]}]})"});
    TImportApplied applied = ApplyImport(plan, world.Ref(), world.Types());
    const TFolderState before = SnapshotFolder(world.dir.Path());
    // Types, HTML with its two indexes, CSS, compatibility: six files; the
    // last one fails to be moved into place.
    for (long failAt = 1; failAt <= 12; ++failAt) {
        // Every round repeats the save on the same world with the same report. This works only
        // because a failed save leaves the folder and the modified flags as they were, which the
        // checks below confirm each time.
        TFaultyFileSystem faulty;
        faulty.FailAtCall = failAt;
        EXPECT_THROW(SaveImport(world.globals, world.settings, faulty, applied), EError) << failAt;
        // The comparison covers the folder and not just the six files, so a temporary file or
        // backup left behind would fail it too.
        EXPECT_EQ(SnapshotFolder(world.dir.Path()), before) << failAt;
        EXPECT_TRUE(world.Ref().Modified(ttHTML) && world.Ref().Modified(ttCSS));
        EXPECT_TRUE(world.Types().Modified && world.Ref().CompatModified);
    }
    auto written = SaveImport(world.globals, world.settings, RealFileSystem(), applied);
    // One file for the types, three for HTML with its indexes, one for CSS and one for
    // compatibility.
    EXPECT_EQ(written.size(), 6u);
    EXPECT_FALSE(world.Ref().Modified(ttHTML) || world.Ref().Modified(ttCSS));
    EXPECT_FALSE(world.Types().Modified || world.Ref().CompatModified);
    EXPECT_NE(world.dir.Read(RefFileInfo(TRefFile::CSS).defaultFile), "old");
}

TEST(WebExport, WritesWhatTheImportReadsBackAsTheSameSet) {
    TImportWorld world;
    // This entry must not be exported: the expected tags are input and td only.
    world.Entry(ttHTML, "!DOCTYPE");
    world.Ref().Styles.Add("zoom", FindType(world.Types(), "Length"));
    // A list value may carry a description after "=", which the export writes as a separate field.
    // This use of the sign is also why the import refuses a value such as "a=b".
    TStringList values{"fixed=Fixed layout", "auto"};
    SetStyleType(
        world.Ref(), "table-layout",
        DefineListTypeFromStrings(world.Types(), "TableLayout", "", values, true, false, false)
            ->Name());
    // The two codes leave in different forms: Obsolete as the status of the property, Internet
    // Explorer as the browser list of the attribute.
    world.Ref().Compatibility.Add(".!zoom", CompatCode::Obsolete);
    world.Ref().Compatibility.Add("TD.align", CompatCode::InternetExplorer);
    const TWebExport files = ExportWebData(world.Ref());
    // Both sides are parsed before comparing, so spacing and the order of keys in an object do not
    // count. The order inside arrays does: properties are expected by name, although zoom was
    // added before table-layout.
    EXPECT_EQ(nlohmann::json::parse(files.HTML), nlohmann::json::parse(R"({"version": 1.1,
      "tags": [{"name": "input", "attributes": [{"name": "name"}]},
               {"name": "td", "attributes": [{"name": "align", "valueSet": "Align", "browsers": ["IE"]}]}],
      "valueSets": [{"name": "Align", "values": [{"name": "left"}, {"name": "center"}, {"name": "right"}]}]})"));
    EXPECT_EQ(nlohmann::json::parse(files.CSS), nlohmann::json::parse(R"({"version": 1.1,
      "properties": [{"name": "color", "syntax": "<color>"},
                     {"name": "table-layout", "values": [{"name": "fixed", "description": "Fixed layout"},
                                                         {"name": "auto"}]},
                     {"name": "zoom", "syntax": "<length>", "status": "obsolete"}]})"));
    // Retyping is switched on to make this check strict. Without it existing entries keep their
    // types, and a type that reads back differently would go unnoticed.
    EXPECT_TRUE(world.Plan({files.HTML, files.CSS}, {.Retype = true}).Changes.empty());
}

TEST(WebSource, ToldByContentAndRefusedWithTheReason) {
    // A single telling key is enough: `valueSets` marks HTML data, `pseudoClasses` CSS data, and
    // neither tags nor properties have to be present.
    EXPECT_EQ(ParseWebSource(R"({"version":1.1,"valueSets":[]})", "a").Kind, TWebSource::HTMLData);
    EXPECT_EQ(ParseWebSource(R"({"version":1.1,"pseudoClasses":[]})", "a").Kind,
              TWebSource::CSSData);
    EXPECT_EQ(ParseWebSource(R"({"__meta":{"version":"7"},"api":{"x":1}})", "a").Kind,
              TWebSource::CompatData);
    // Returns the reason for a refusal, or an empty text when the source is accepted, so that an
    // unexpected success fails the comparison.
    auto message = [](const std::string& text) {
        try {
            ParseWebSource(text, "/x/data.json");
        } catch (const EError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    // The version alone does not tell the kinds apart, as custom data of both HTML and CSS carries
    // it.
    EXPECT_EQ(message(R"({"version":1.1})"),
              "/x/data.json: neither custom data of HTML or CSS nor browser compatibility data");
    EXPECT_EQ(message("[1, 2]"),
              "/x/data.json: neither custom data of HTML or CSS nor browser compatibility data");
    // Only the beginning is compared, since what follows the bracket is the detail of this
    // particular parse error.
    EXPECT_TRUE(message(R"({"tags": [)").starts_with("/x/data.json: not JSON (")) << message("{");
}

TEST(WebSource, ReadsTheFolderOfTheCompatibilityData) {
    TTempDir dir;
    std::filesystem::create_directories(dir.File("html/elements"));
    std::filesystem::create_directories(dir.File("css/properties"));
    std::filesystem::create_directories(dir.File("api"));
    dir.Write("html/elements/td.json",
              R"({"html":{"elements":{"td":{"__compat":{"status":{"deprecated":true}}}}}})");
    dir.Write(
        "css/properties/zoom.json",
        R"({"css":{"properties":{"zoom":{"__compat":{"support":{"ie":{"version_added":"5.5"}}}}}}})");
    // Not valid JSON on purpose: if the reader opened this folder, parsing would fail and the test
    // with it.
    dir.Write("api/Window.json", "not read");
    std::vector<std::size_t> seen;
    // The callback receives the progress, and its result decides whether reading goes on. A count
    // beyond the total would return false and so stop the read.
    TWebSource s = ReadWebSource(dir.Path(), [&](std::size_t done, std::size_t total) {
        seen.push_back(done);
        return done <= total;
    });
    // Fatal, as the entries are indexed below. The CSS feature is expected first although the HTML
    // file was written first.
    ASSERT_EQ(s.Features.size(), 2u);
    EXPECT_EQ(s.Features[0].Name, "zoom");
    EXPECT_EQ(MappedCompatCode(s.Features[0].Compat), CompatCode::InternetExplorer);
    EXPECT_EQ(s.Features[1].Tag, "td");
    EXPECT_EQ(MappedCompatCode(s.Features[1].Compat), CompatCode::Obsolete);
    // One call for each of the two files read; the file under api is not among them.
    EXPECT_EQ(seen.size(), 2u);
    // Stopping by the callback raises a different exception from a bad source, so a caller can
    // tell a cancelled read from a failed one.
    EXPECT_THROW(ReadWebSource(dir.Path(), [](std::size_t, std::size_t) { return false; }), EAbort);
    // Seen from here the folder has no html or css part, so it is refused instead of giving an
    // empty source.
    EXPECT_THROW(ReadWebSource(dir.File("api")), EError);
    EXPECT_THROW(ReadWebSource(dir.File("missing.json")), EError);
}

// An obsolete or deprecated status decides by itself, whatever browsers are listed. Otherwise the
// Internet Explorer code needs a list that names nothing else: IE6 with IE11 gets it, IE6 with FF1
// does not, and neither does an empty list. An experimental status gives no code.
TEST(WebSource, CompatMappingTable) {
    struct TCase {
        TWebStatus status;
        std::uint8_t code;
    } cases[] = {
        {{"obsolete", {"E12", "IE6"}}, CompatCode::Obsolete},
        {{"deprecated", {}}, CompatCode::Obsolete},
        {{"", {"IE6", "IE11"}}, CompatCode::InternetExplorer},
        {{"", {"IE6", "FF1"}}, CompatCode::None},
        {{"", {}}, CompatCode::None},
        {{"experimental", {"C1"}}, CompatCode::None},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(MappedCompatCode(c.status), c.code) << c.status.Status;
}

}  // namespace
