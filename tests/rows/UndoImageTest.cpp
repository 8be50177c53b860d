/*
 * Checks undo and redo by comparing saved bytes instead of objects in memory. An image of the
 * units a step touches is taken before the step and another after it; restoring one must make a
 * fresh save equal the save made at that moment. One table of steps feeds two tests: the first
 * undoes and redoes each step alone, the second piles up ten random steps and undoes them newest
 * first. A third test has its own cases and checks which files the difference of two images names.
 * The steps share one loaded set of references per test, so a step has to be taken back before an
 * independent one can start.
 */
#include "rows/UndoImage.h"

#include "model/CompatRows.h"
#include "model/ReferenceEntries.h"
#include "model/SyntaxParser2.h"
#include "platform/Stream.h"
#include "reffiles/RefSave.h"
#include "reffiles/RefWorld.h"
#include "rows/AttributePane.h"
#include "rows/TypeDefinition.h"
#include "shell/LoadAll.h"
#include "shell/Loading.h"
#include "support/ScriptedMessages.h"
#include "types/TypeRedefine.h"
#include "types/TypesFile.h"

#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using TFileSet = std::map<std::string, std::string>;

// The files of `b` that differ from those of `a`, by name: the bytes
// themselves would be too long to read.
std::vector<std::string> Changed(const TFileSet& a, const TFileSet& b) {
    // Walks `b` alone, so a name is listed when `a` lacks the file or holds other bytes for it. An
    // empty result is what the tests compare with TNames{}.
    std::vector<std::string> names;
    for (const auto& [path, bytes] : b) {
        auto it = a.find(path);
        // Keeps the part after the last slash. A path without a slash stays whole, as find_last_of
        // gives npos and npos + 1 wraps to 0.
        if (it == a.end() || it->second != bytes)
            names.push_back(path.substr(path.find_last_of('/') + 1));
    }
    return names;
}
using TNames = std::vector<std::string>;

// ttASPLang is absent although steps edit its operators: they are saved in the ASP file, so a
// change to them shows up through ttASP.
constexpr TTagType SavedKinds[] = {ttHTML, ttCSS, ttSSI, ttASP, ttWML, ttXML, ttJS, ttPHP};

// The bundled samples, loaded as the program loads them, with two XML
// elements whose names are equal but for case.
class UndoImageTest : public ::testing::Test, public TRefWorld {
public:
    // The samples have to be in `dir` before the load reads them. A failed load is reported with
    // EXPECT because the ASSERT macros return from the function, which a constructor does not
    // allow.
    UndoImageTest() {
        InstallSamples(dir);
        TScriptedFileDialogs dialogs;
        TLoadContext context{messages, dialogs};
        EXPECT_TRUE(LoadAllReferences(globals, settings, context));
        for (const char* name : {"Case", "CASE"}) {
            Ref().Tags(ttXML).Add(name, std::make_unique<TTagList>());
            // Both spellings get a tag list and a rules set with a rule in it, so the step that
            // deletes "CASE" shows whether undo brings back that element and leaves "Case" as it
            // was.
            auto* set = Syntax().GetRules(ttXML)->Add(name);
            static_cast<TTagRulesSet*>(set)->AddRule("svg", rkEmbracing);
        }
    }

    // Every file a save of all writes, by path.
    TFileSet Save() {
        // Collects the bytes in memory, keyed by path, so two saves can be compared file by file.
        TRefTarget target{Ref(), Syntax(), Types()};
        TFileSet files;
        for (TTagType kind : SavedKinds)
            for (TPlannedFile& f : WriteKindFiles(target, kind, Path(kind)))
                files[f.path] = f.bytes.Bytes();
        // The compatibility codes and the types belong to no single kind, so the loop over the
        // kinds does not cover them and they are added under their own paths.
        TMemoryStream compat;
        Ref().SaveCompatibility(compat);
        files[Path(TRefFile::Compat)] = compat.Bytes();
        TMemoryStream types;
        SaveTypes(Types(), types);
        files[Path(TRefFile::Types)] = types.Bytes();
        return files;
    }
    // Gives null for a name that is not there, which the deleting step relies on. Steps look a
    // type up by name each time, since an edit can put a new object in the place of the old one.
    TType* Type(const char* name) { return FindType(Types(), name); }
    TTagRulesSet* TagSet(TTagType kind, const char* tag) {
        return Syntax().GetRules(kind)->FindTagRules(tag);
    }
};

struct TStep {
    const char* what;
    // Has to cover everything `apply` changes, or restoring would leave a difference in the save.
    // A rename therefore lists two units, the old name and the new one: undo must bring back the
    // first and remove the second.
    std::vector<TUndoUnit> units;
    std::function<void(UndoImageTest&)> apply;
};

using U = TUndoUnit;
namespace TD = TypeDefinition;

// A list type of the samples that an array type and two union types are
// made of, and style properties are typed with.
constexpr const char* SharedType = "LineStyle";

// Makes sure the sample type really is the element of an array and a member of a union before a
// step changes it. Without that, a step could pass while no other type refers to the one it edits.
// IndexOfObject gives a negative index for a type that is not a member.
void ExpectShared(UndoImageTest& t) {
    TType* shared = t.Type(SharedType);
    ASSERT_NE(shared, nullptr);
    auto* array = dynamic_cast<TArrayType*>(t.Type("BorderStyles"));
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->ElementType, shared);
    auto* unionType = dynamic_cast<TUnionType*>(t.Type("OutlineStyle"));
    ASSERT_NE(unionType, nullptr);
    ASSERT_GE(unionType->Members.IndexOfObject(shared), 0);
}

// The lambdas capture nothing and get the fixture as an argument, so the list can be built once
// and its steps run in any order and more than once. A step checks its own preconditions with
// ASSERT, which ends that step alone; the random test uses this to recognise steps that no longer
// fit.
std::vector<TStep> Steps() {
    return {
        {"rename an HTML attribute with compatibility keys",
         {U::Entry(ttHTML, "IMG")},
         [](UndoImageTest& t) { t.Ref().RenameAttribute("IMG", ttHTML, "dynsrc", "dsrc"); }},
        {"retype an HTML attribute",
         {U::Entry(ttHTML, "A")},
         [](UndoImageTest& t) {
             // The unit names the tag, not the attribute: an attribute's type is part of its tag's
             // entry.
             t.Ref().AssignAttributeType("A", "href", ttHTML, t.Type("Text"));
         }},
        {"an HTML key gets the code 6",
         {U::Entry(ttHTML, "TABLE")},
         [](UndoImageTest& t) { t.Ref().SetCompatibility("TABLE.border", 6); }},
        {"delete an HTML tag named by other tags' rules, with keys and styles",
         {U::Entry(ttHTML, "COLGROUP")},
         [](UndoImageTest& t) {
             // These two checks prove that the deletion reaches beyond the tag itself, into the
             // rules of other tags and the styles listed for the tag. The single entry unit must
             // bring all of that back.
             ASSERT_FALSE(t.Syntax().GetRules(ttHTML)->TagRulesNaming("COLGROUP").empty());
             ASSERT_TRUE(t.Ref().TagStyles.Contains("COLGROUP"));
             t.Ref().DeleteTag("COLGROUP", ttHTML);
         }},
        {"delete an HTML attribute with its rules and keys",
         {U::Entry(ttHTML, "IMG")},
         [](UndoImageTest& t) { t.Ref().DeleteAttribute("IMG", ttHTML, "lowsrc"); }},
        {"rename an HTML tag (the tag page)",
         {U::Entry(ttHTML, "TABLE"), U::Entry(ttHTML, "GRID")},
         [](UndoImageTest& t) { ASSERT_TRUE(t.Ref().RenameTag("TABLE", "GRID", ttHTML)); }},
        {"add an HTML tag with its first attribute and rules",
         {U::Entry(ttHTML, "NEWTAG")},
         [](UndoImageTest& t) {
             // The tag is not there when the first image is taken, so undo has to remove the tag,
             // its rules set and its attribute, and redo has to create them again.
             EnsureTag(t.Ref(), "NEWTAG", ttHTML);
             auto* set =
                 static_cast<TTagRulesSet*>(t.Syntax().GetRules(ttHTML)->AddRulesSet("NEWTAG"));
             set->AddRule("BODY", rkEmbracing);
             SetAttributeType(t.Ref(), "NEWTAG", "src", ttHTML, "URL");
         }},
        {"tag page rules: end tag and embracing tags",
         {U::Entry(ttHTML, "TD")},
         [](UndoImageTest& t) {
             // End tag code 2 is the one the tag page shows as forbidden. The rule is added before
             // the first one is deleted, so there is a rule at index 0 whatever the sample holds.
             TTagRulesSet* set = t.TagSet(ttHTML, "TD");
             set->EndTag = 2;
             set->AddRule("DIV", rkEmbracing);
             set->DeleteRule(0);
         }},
        {"define multiple tags",
         {U::WholeKind(ttHTML)},
         [](UndoImageTest& t) {
             // Several tags can change in one go, so the unit is the whole kind and not one entry
             // per tag.
             TCheckItems tags{{"B", true}, {"I", true}, {"TABLE", false}, {"ZZZ", true}};
             ApplyMultipleTags(t.Ref(), ttHTML, "data-x", "Text", 5, tags, {});
         }},
        {"rename a style property with keys, tags and sub-properties",
         {U::Style("background-color"), U::Style("bg-color")},
         [](UndoImageTest& t) {
             ASSERT_TRUE(t.Ref().RenameStyle("background-color", "bg-color"));
         }},
        {"delete a style property",
         {U::Style("background")},
         [](UndoImageTest& t) { t.Ref().DeleteStyle("background"); }},
        {"style page: tags and sub-properties",
         {U::Style("background")},
         [](UndoImageTest& t) {
             // Changes the tags of the property and its sub-properties in one step, both covered
             // by the one style unit.
             t.Ref().SetTagStyle("background", "COL", false);
             t.Ref().SetTagStyle("background", "NEWTAG", true);
             RemoveSubStyle(t.Ref(), "background", "background-color");
             AddSubStyle(t.Ref(), "background", "color");
         }},
        {"auto define over the style properties",
         {U::WholeKind(ttCSS)},
         [](UndoImageTest& t) {
             AddSubStyle(t.Ref(), "border", "border-top");
             SetStyleType(t.Ref(), "new-style", "Text");
         }},
        {"delete a CSS rule",
         {U::Entry(ttCSS, "@font-face")},
         [](UndoImageTest& t) { t.Ref().DeleteTag("@font-face", ttCSS); }},
        {"rename an SSI parameter",
         {U::Entry(ttSSI, "#config")},
         [](UndoImageTest& t) { t.Ref().RenameAttribute("#config", ttSSI, "errmsg", "errtext"); }},
        {"retype an ASP directive",
         {U::Entry(ttASP, "@ASP")},
         [](UndoImageTest& t) {
             t.Ref().AssignAttributeType("@ASP", "LCID", ttASP, t.Type("Text"));
         }},
        {"rename an ASP operator with its rules",
         {U::Entry(ttASPLang, "Session\\CodePage"), U::Entry(ttASPLang, "Session\\Page")},
         [](UndoImageTest& t) {
             t.Ref().RenameTag("Session\\CodePage", "Session\\Page", ttASPLang);
         }},
        {"delete a WML tag",
         {U::Entry(ttWML, "card")},
         [](UndoImageTest& t) { t.Ref().DeleteTag("card", ttWML); }},
        {"an XML attribute becomes mandatory",
         {U::Entry(ttXML, "svg")},
         [](UndoImageTest& t) { t.TagSet(ttXML, "svg")->AddRule("id", rkMandatory); }},
        {"delete one of two XML elements equal but for case",
         {U::Entry(ttXML, "CASE")},
         [](UndoImageTest& t) { t.Ref().DeleteTag("CASE", ttXML); }},
        {"operand page of a JavaScript operator",
         {U::Entry(ttJS, "Math\\E")},
         [](UndoImageTest& t) {
             TOperatorRulesSet* op = OperatorRulesOf(t.Ref(), ttJS, "Math\\E");
             ASSERT_NE(op, nullptr);
             op->AddOperand("x")->Prefix = "(";
             op->Template += "{%x}";
             op->Description = "changed";
         }},
        {"delete a PHP operator with operands",
         {U::Entry(ttPHP, "Standard\\array_push")},
         [](UndoImageTest& t) { t.Ref().DeleteTag("Standard\\array_push", ttPHP); }},
        {"the compatibility editor renames a key",
         {U::CompatKey("TABLE.border"), U::CompatKey("TABLE.frame")},
         [](UndoImageTest& t) {
             // Renaming a key removes one key and stores another, so both are units of this step.
             ASSERT_TRUE(StoreCompatRow(t.Ref(), {false, "TABLE", "border", ""},
                                        {false, "TABLE", "frame", ""}, 4));
         }},
        {"the compatibility editor deletes a key of code 6",
         {U::CompatKey("HTML.xmlns")},
         [](UndoImageTest& t) {
             // Code 6 is one the tag page's compatibility list has no entry for, so this makes
             // sure undo brings back such a code too.
             ASSERT_EQ(t.Ref().GetCompatibility("HTML.xmlns"), 6);
             ASSERT_TRUE(DeleteCompatRow(t.Ref(), {false, "HTML", "xmlns", ""},
                                         {false, "HTML", "xmlns", ""}));
         }},
        {"a general compatibility key in the editor",
         {U::CompatKey(".align")},
         [](UndoImageTest& t) { t.Ref().SetCompatibility(".align", 6); }},
        {"the types list renames a type of an array, a union and style properties",
         {U::Types()},
         [](UndoImageTest& t) {
             ExpectShared(t);
             RenameType(t.Types(), &t.Ref(), t.Type(SharedType), "BorderLine");
         }},
        {"the types list describes a type",
         {U::Types()},
         [](UndoImageTest& t) {
             ExpectShared(t);
             t.Type(SharedType)->Description = "How a line is drawn";
         }},
        {"the types list deletes a type of an array, a union and style properties",
         {U::Types()},
         [](UndoImageTest& t) {
             ExpectShared(t);
             DeleteType(t.Types(), t.Type(SharedType));
             // The array goes with its element; the unions lose a member.
             ASSERT_EQ(t.Type("BorderStyles"), nullptr);
             ASSERT_NE(t.Type("OutlineStyle"), nullptr);
         }},
        // An image keeps only the uses a step changed; here the first style
        // property's, which keeps its place when the others are dropped.
        {"the types list deletes the type of the first style property",
         {U::Types()},
         [](UndoImageTest& t) {
             // Confirms that the type about to be deleted is the one the first style property
             // uses; otherwise the step would not reach the case it is here for.
             ASSERT_EQ(t.Ref().Styles.begin()->second, t.Type("Background"));
             DeleteType(t.Types(), t.Type("Background"));
         }},
        {"the type editor's Ok rebuilds a type of an array and a union",
         {U::Types()},
         [](UndoImageTest& t) {
             // Adds one value, on a line of its own, and lets the editor build the type anew. The
             // result is a different object, so the array must now point to `built`; undo has to
             // turn such references back as well.
             ExpectShared(t);
             TType* old = t.Type(SharedType);
             TD::TValues v = TD::LoadType(*old);
             v.ValuesText += "\nwavy";
             TType* built = TD::ApplyEdit(t.Types(), v, true);
             ASSERT_NE(built, old);
             ASSERT_EQ(static_cast<TArrayType*>(t.Type("BorderStyles"))->ElementType, built);
         }},
        {"the new-type wizard's Finish",
         {U::Types()},
         [](UndoImageTest& t) {
             TD::TValues v;
             v.Name = "Fresh";
             v.Kind = TD::tkUnion;
             v.Parameters = {{"style", SharedType}, {"width", "Length"}};
             v.DefaultType = SharedType;
             TD::BuildType(t.Types(), v);
         }},
        {"an import: a new tag whose new attribute has a new type",
         {U::WholeKind(ttHTML), U::WholeKind(ttCSS), U::Types()},
         [](UndoImageTest& t) {
             // The type is built first because the attribute and the style property then name it.
             // The step touches HTML tags, style properties and types, hence three units.
             TD::TValues v;
             v.Name = "DialogMode";
             v.Kind = TD::tkList;
             v.ListChoice = TD::UserDefined;
             v.ValuesText = "modal\nmodeless";
             TD::BuildType(t.Types(), v);
             EnsureTag(t.Ref(), "DIALOG", ttHTML);
             SetAttributeType(t.Ref(), "DIALOG", "mode", ttHTML, "DialogMode");
             SetStyleType(t.Ref(), "overscroll", "DialogMode");
         }},
        {"the new-type wizard's Finish of a date and time type with its hidden parts",
         {U::Types()},
         [](UndoImageTest& t) {
             TD::TValues v;
             v.Name = "When";
             v.Kind = TD::tkDateTime;
             v.DateFormat = "yyyy-MM-dd";
             TD::BuildType(t.Types(), v);
         }},
    };
}

}  // namespace

TEST_F(UndoImageTest, UndoAndRedoSaveWhatWasSavedBeforeAndAfter) {
    for (const TStep& step : Steps()) {
        SCOPED_TRACE(step.what);
        const TFileSet start = Save();
        // Both images are taken of the same units, one on either side of the step, so that they
        // can be compared and reduced together.
        TUndoImage before = TUndoImage::Take(Ref(), step.units);
        step.apply(*this);
        TUndoImage after = TUndoImage::Take(Ref(), step.units);
        const TFileSet applied = Save();
        // A step that changed no file would make the undo and redo checks below pass without
        // proving anything.
        ASSERT_NE(Changed(start, applied), TNames{});
        // As the history keeps them: only what the step changed.
        EXPECT_TRUE(TUndoImage::Settle(before, after).Any());

        // Uses the reduced images, so it also shows that what Settle keeps is enough. `before` is
        // restored twice, with `after` in between, so an image must stay usable after a restore.
        before.Restore(Ref());
        EXPECT_EQ(Changed(start, Save()), TNames{});
        after.Restore(Ref());
        EXPECT_EQ(Changed(applied, Save()), TNames{});
        // Each step is taken back for the next, which starts from the samples.
        before.Restore(Ref());
        // ASSERT and not EXPECT: a leftover here would spoil the starting point of the steps that
        // follow.
        ASSERT_EQ(Changed(start, Save()), TNames{});
    }
}

TEST_F(UndoImageTest, TenRandomStepsUndoneInTurnGiveTheStart) {
    const std::vector<TStep> steps = Steps();
    const TFileSet start = Save();
    // The seed is fixed and the standard defines the engine's output, so the same steps are picked
    // on each run and a failure can be repeated.
    std::mt19937 random(32);
    std::vector<TUndoImage> befores;
    std::vector<const TStep*> done;
    while (done.size() < 10) {
        const TStep& step = steps[random() % steps.size()];
        // A step that needs what an earlier one took away (its checks fail)
        // is taken back and skipped.
        TUndoImage before = TUndoImage::Take(Ref(), step.units);
        // Saved again on each pass, because the state to come back to includes the steps done so
        // far and is no longer `start`.
        const TFileSet was = Save();
        ::testing::TestPartResultArray checks;
        {
            ::testing::ScopedFakeTestPartResultReporter quiet(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &checks);
            // Failed checks go into `checks` and do not fail the test. A failed ASSERT leaves the
            // step at once, possibly after part of its changes were made, which is why the image
            // is restored below and not just dropped.
            step.apply(*this);
        }
        if (checks.size() > 0) {
            before.Restore(Ref());
            ASSERT_EQ(Changed(was, Save()), TNames{});
            continue;
        }
        // A step can pass its checks and still change no file, for example when it sets a code
        // that an earlier step has already set. It does not count towards the ten and leaves no
        // image.
        if (Changed(was, Save()).empty())
            continue;
        befores.push_back(std::move(before));
        done.push_back(&step);
    }
    // Newest first, since an image holds its units as earlier steps had left them. If one step
    // renames an attribute of IMG and a later one deletes another, the later image still has the
    // new name; restoring it last would bring that name back.
    while (!befores.empty()) {
        befores.back().Restore(Ref());
        befores.pop_back();
    }
    EXPECT_EQ(Changed(start, Save()), TNames{});
}

TEST_F(UndoImageTest, TheFilesAStepChangedAreNamed) {
    struct TCase {
        const char* what;
        std::vector<TUndoUnit> units;
        std::function<void(UndoImageTest&)> apply;
        // The kinds whose files are expected to differ. Kinds not listed are checked to be
        // unchanged.
        std::vector<TTagType> kinds;
        bool compat;
        // Defaults to false, so the cases that leave the types alone can omit it.
        bool types = false;
    };
    const std::vector<TCase> cases = {
        {"an attribute of a tag without keys",
         {U::Entry(ttHTML, "A")},
         [](UndoImageTest& t) { t.Ref().AssignAttributeType("A", "href", ttHTML, t.Type("Text")); },
         {ttHTML},
         false},
        {"a tag with keys and styles",
         {U::Entry(ttHTML, "COLGROUP")},
         [](UndoImageTest& t) { t.Ref().DeleteTag("COLGROUP", ttHTML); },
         {ttHTML, ttCSS},
         true},
        {"an ASP operator is kept in the ASP file",
         {U::Entry(ttASPLang, "Session\\CodePage")},
         [](UndoImageTest& t) { t.Ref().DeleteTag("Session\\CodePage", ttASPLang); },
         {ttASP},
         false},
        {"only a key",
         {U::CompatKey(".align")},
         [](UndoImageTest& t) { t.Ref().SetCompatibility(".align", 6); },
         {},
         true},
        {"a type renamed: the kinds that name it",
         {U::Types()},
         [](UndoImageTest& t) {
             // The style properties name this type, so the CSS file changes along with the types
             // file. The HTML file is expected to stay the same.
             RenameType(t.Types(), &t.Ref(), t.Type(SharedType), "BorderLine");
         },
         {ttCSS},
         false,
         true},
        {"a type described: only the types",
         {U::Types()},
         [](UndoImageTest& t) { t.Type(SharedType)->Description = "How a line is drawn"; },
         {},
         false,
         true},
        {"a new type no attribute uses yet",
         {U::Types()},
         [](UndoImageTest& t) {
             // Nothing refers to the new type yet, so the types file alone may be named.
             TD::TValues v;
             v.Name = "Fresh";
             v.Kind = TD::tkText;
             v.TextFormat = 0;
             TD::BuildType(t.Types(), v);
         },
         {},
         false,
         true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TUndoImage before = TUndoImage::Take(Ref(), c.units);
        c.apply(*this);
        TUndoImage after = TUndoImage::Take(Ref(), c.units);
        // Asked of the full images first, so that the answer can be compared with the one Settle
        // gives when it reduces them.
        const TUndoFiles files = TUndoImage::Differences(before, after);
        for (std::size_t k = 0; k < TagTypeCount; ++k)
            EXPECT_EQ(files.Kinds[k], std::find(c.kinds.begin(), c.kinds.end(), k) != c.kinds.end())
                << KindNames(static_cast<TTagType>(k));
        EXPECT_EQ(files.Compat, c.compat);
        EXPECT_EQ(files.Types, c.types);
        // Settled, they tell the same.
        const TUndoFiles settled = TUndoImage::Settle(before, after);
        EXPECT_EQ(settled.Kinds, files.Kinds);
        EXPECT_EQ(settled.Types, files.Types);
        // Takes the case back with the settled image, so the next case starts from the samples
        // again.
        before.Restore(Ref());
    }
}
