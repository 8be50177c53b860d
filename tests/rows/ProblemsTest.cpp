/*
 * Checks the search for faults in a reference set: names without a type, unused types, orphan
 * compatibility keys, names equal but for case, and rules naming missing tags. A small faultless
 * world is built, a case spoils or edits it, and the problems found are flattened to lines of text
 * and compared in order. The first tests run a full search on each spoiled world. The later ones
 * keep one searcher alive, edit the model, report the touched names and compare its list with that
 * of a fresh search. The full search has to run first, and an edit has to be in the model before
 * it is reported.
 */
#include "rows/Problems.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "model/SyntaxParser2.h"
#include "reffiles/RefWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A set without problems: every type used, every key and rule naming what is
// there. Cases add one fault each.
//   types    Text (A.href, the style color), URL (BODY.background), Align
//            (used by the union Length only through its member), Length (CSS @page.size)
//   HTML     A {href}, BODY {background}, P; rules: A embraced by BODY
//   CSS      @page {size}; style property color
//   XML      note {to}; rules: note embraced by note
//   compat   A, A.href, .href, .background, A.!color, .!color, @page.size, A.href.sub
class ProblemsWorld : public TRefWorld {
public:
    // The types come first because the entries and the style take pointers to them. Whatever is
    // added here must cause no problem, or it would turn up in the expected list of every case.
    ProblemsWorld() {
        text = MakeType("Text");
        url = MakeType("URL");
        align = MakeType("Align");
        length = MakeType<TUnionType>("Length");
        length->Members.AddObject("align", align);
        Entry(ttHTML, "A", {{"href", text}});
        Entry(ttHTML, "BODY", {{"background", url}});
        Entry(ttHTML, "P");
        Entry(ttCSS, "@page", {{"size", length}});
        Entry(ttXML, "note", {{"to", text}});
        Ref().Styles.Add("color", text);
        // The part before the dot names an entry, and an empty one stands for any entry. A "!"
        // after the dot means a style property instead of an attribute. A.href.sub shows that a
        // further part is allowed without anything in the model bearing its name.
        for (const char* key : {"A", "A.href", ".href", ".background", "A.!color", ".!color",
                                "@page.size", "A.href.sub"})
            Ref().Compatibility.Add(key, CompatCode::Obsolete);
        // The rule belongs to A and names BODY, so a problem with it would be shown on the row of
        // A, not of BODY.
        Rules(ttHTML, "A")->AddRule("BODY", rkEmbracing);
        Rules(ttXML, "note")->AddRule("note", rkEmbracing);
    }

    // The cast is unchecked, so pass only kinds whose rules sets really are TTagRulesSet; the
    // calls here use HTML and XML.
    TTagRulesSet* Rules(TTagType kind, const char* tag) {
        return static_cast<TTagRulesSet*>(Syntax().GetRules(kind)->AddRulesSet(tag));
    }
    // A second entry of a name the kind may already hold.
    TAttrList& AddEntry(TTagType kind, const std::string& name) {
        // Entry extends an entry that is already there: adding A.name to the seeded A yields no
        // second A. Going to the list of tags directly is what makes a duplicate possible.
        return *Ref().Tags(kind).Add(name, std::make_unique<TTagList>())->Object;
    }

    // Set by the constructor and kept so that cases can point further attributes and union members
    // at the very same type objects.
    TType* text;
    TType* url;
    TType* align;
    TUnionType* length;
};

const char* TargetName(TProblemTarget target) {
    switch (target) {
    case TProblemTarget::Row:
        return "row";
    case TProblemTarget::Type:
        return "type";
    case TProblemTarget::Compat:
        return "key";
    }
    // Reached only by a value that is none of the enumerators; the "?" then shows up in the
    // compared line.
    return "?";
}

// One line per problem: file, place, kind and where double-clicking goes.
std::vector<std::string> Lines(const std::vector<TProblem>& problems) {
    // The attribute A.name without a type becomes "HTML A.name: No type -> row HTML/A/name". A
    // problem of a whole entry has an empty Attr, so its line ends in a slash, as in "row
    // HTML/p/". The Text of a problem is left out, so tests comparing lines do not notice a wrong
    // message.
    std::vector<std::string> lines;
    for (const TProblem& p : problems) {
        std::string line = RefFileInfo(p.File).settingsKey;
        line += " " + p.Place + ": " + ProblemKindName(p.Kind) + " -> " + TargetName(p.Target);
        // Only the fields that belong to the target are read: a row has kind, tag and attribute,
        // while a type or a key has a single name.
        switch (p.Target) {
        case TProblemTarget::Row:
            line += " " + std::string(KindNames(p.RowKind)) + "/" + p.Tag + "/" + p.Attr;
            break;
        case TProblemTarget::Type:
            line += " " + p.TypeName;
            break;
        case TProblemTarget::Compat:
            line += " " + p.CompatKey;
            break;
        }
        lines.push_back(line);
    }
    return lines;
}

// Uses a new TProblems for each call, so nothing is carried over from earlier searches. That makes
// it the yardstick for the lists updated edit by edit.
std::vector<std::string> FindAll(const THTMLReference& ref) {
    TProblems problems(ref);
    problems.FindAll();
    return Lines(problems.List());
}

}  // namespace

// The base of all cases below: they list only the problems their own fault adds, which holds only
// while the seed has none.
TEST(Problems, NoneInASetWhereEverythingIsNamedAndUsed) {
    ProblemsWorld w;
    EXPECT_EQ(FindAll(w.Ref()), std::vector<std::string>());
}

TEST(Problems, NothingFoundBeforeFindAll) {
    ProblemsWorld w;
    // A real fault, which a full search would list as A.name. Reporting the entry must still add
    // nothing, because the list has not been built yet.
    w.Entry(ttHTML, "A", {{"name", nullptr}});
    TProblems problems(w.Ref());
    problems.EntryChanged(ttHTML, "A");
    EXPECT_TRUE(problems.List().empty());
}

TEST(Problems, EachKindFoundWhereItIs) {
    struct TCase {
        const char* what;
        std::function<void(ProblemsWorld&)> fault;
        std::vector<std::string> found;
    } cases[] = {
        // No type
        {"an HTML attribute without a type",
         [](ProblemsWorld& w) {
             // A null type is what "No type" means. A is already in the seed, so name joins href
             // there.
             w.Entry(ttHTML, "A", {{"name", nullptr}});
         },
         {"HTML A.name: No type -> row HTML/A/name"}},
        {"a CSS descriptor",
         [](ProblemsWorld& w) {
             w.Entry(ttCSS, "@page", {{"marks", nullptr}});
         },
         {"CSS @page.marks: No type -> row CSS/@page/marks"}},
        {"an SSI parameter",
         [](ProblemsWorld& w) {
             w.Entry(ttSSI, "include", {{"file", nullptr}});
         },
         {"SSI include.file: No type -> row SSI/include/file"}},
        {"an ASP directive",
         [](ProblemsWorld& w) {
             w.Entry(ttASP, "@", {{"LANGUAGE", nullptr}});
         },
         {"ASP @.LANGUAGE: No type -> row ASP/@/LANGUAGE"}},
        {"an operand of an ASP language operator",
         [](ProblemsWorld& w) {
             // The operators of the language are a kind of their own, yet both the file and the
             // row in the expected line read ASP, just as for the directive above.
             w.Entry(ttASPLang, "Left", {{"s", nullptr}});
         },
         {"ASP Left.s: No type -> row ASP/Left/s"}},
        {"operands of WML, XML, JavaScript and PHP",
         [](ProblemsWorld& w) {
             // WML is added before XML but expected after it: the list follows an order of its
             // own, not the order of adding.
             w.Entry(ttWML, "card", {{"id", nullptr}});
             w.Entry(ttXML, "note", {{"from", nullptr}});
             w.Entry(ttJS, "alert", {{"message", nullptr}});
             w.Entry(ttPHP, "echo", {{"arg", nullptr}});
         },
         {"XML note.from: No type -> row XML/note/from", "WML card.id: No type -> row WML/card/id",
          "JavaScript alert.message: No type -> row JavaScript/alert/message",
          "PHP echo.arg: No type -> row PHP/echo/arg"}},
        {"a style property",
         [](ProblemsWorld& w) { w.Ref().Styles.Add("margin", nullptr); },
         {"CSS Properties.margin: No type -> row CSS/Properties/margin"}},
        {"not the styles a tag takes, which have no row",
         [](ProblemsWorld& w) {
             // The leading "!" marks a style the tag takes. Its null type must not be reported,
             // unlike that of an ordinary attribute.
             w.Entry(ttHTML, "P", {{"!color", nullptr}});
         },
         {}},
        // Unused types
        {"a type nothing uses",
         [](ProblemsWorld& w) { w.MakeType("Shape"); },
         {"Types Shape: Unused type -> type Shape"}},
        {"not a built-in type", [](ProblemsWorld& w) { w.MakeType(" Caption"); }, {}},
        {"a type used only by a type nothing uses counts as used",
         [](ProblemsWorld& w) {
             auto* pair = w.MakeType<TUnionType>("Pair");
             pair->Members.AddObject("url", w.url);
             // Index 0 is background, the only attribute of BODY and the only user of URL in the
             // seed. After this URL is used by Pair alone, and only Pair is reported: the search
             // does not ask whether the user is itself used.
             w.Entry(ttHTML, "BODY").SetType(0, w.text);
         },
         {"Types Pair: Unused type -> type Pair"}},
        {"a type that uses only itself",
         [](ProblemsWorld& w) {
             auto* self = w.MakeType<TUnionType>("Self");
             // Membership in itself must not count as use, or such a type could never be reported.
             // Membership in another type does count, as with Pair above.
             self->Members.AddObject("self", self);
         },
         {"Types Self: Unused type -> type Self"}},
        // Orphan compatibility keys
        {"a key of no tag",
         [](ProblemsWorld& w) { w.Ref().Compatibility.Add("TABLE.border", CompatCode::Navigator); },
         {"Compatibility TABLE.border: Orphan compatibility key -> key TABLE.border"}},
        {"a key of a tag alone",
         [](ProblemsWorld& w) { w.Ref().Compatibility.Add("TABLE", CompatCode::Navigator); },
         {"Compatibility TABLE: Orphan compatibility key -> key TABLE"}},
        {"a key of an attribute the tag lacks",
         [](ProblemsWorld& w) { w.Ref().Compatibility.Add("A.title", CompatCode::Navigator); },
         {"Compatibility A.title: Orphan compatibility key -> key A.title"}},
        {"a general key of an attribute no tag has",
         [](ProblemsWorld& w) {
             // Only .title is orphan. BODY has background, and size counts although just the CSS
             // entry @page has it, so general keys look beyond HTML tags.
             w.Ref().Compatibility.Add(".title", CompatCode::Navigator);
             w.Ref().Compatibility.Add(".background", CompatCode::Navigator);
             w.Ref().Compatibility.Add(".size", CompatCode::Navigator);
         },
         {"Compatibility .title: Orphan compatibility key -> key .title"}},
        {"a key of a style property that does not exist",
         [](ProblemsWorld& w) {
             // A exists, so the missing property margin is the only thing wrong with this key. The
             // general key is added second but expected first.
             w.Ref().Compatibility.Add("A.!margin", CompatCode::Navigator);
             w.Ref().Compatibility.Add(".!margin", CompatCode::Navigator);
         },
         {"Compatibility .!margin: Orphan compatibility key -> key .!margin",
          "Compatibility A.!margin: Orphan compatibility key -> key A.!margin"}},
        {"not an attribute of another kind, nor a sub-property",
         [](ProblemsWorld& w) {
             // P takes no style of its own here; it is enough that P and the property color exist.
             // What follows the second part goes unchecked, here "anything" and below "x.y". The
             // last key fails although note.to exists, because note is an XML entry.
             w.Ref().Compatibility.Add("P.!color.anything", CompatCode::Navigator);
             w.Ref().Compatibility.Add("BODY.background.x.y", CompatCode::Navigator);
             w.Ref().Compatibility.Add("note.to", CompatCode::Navigator);
         },
         {"Compatibility note.to: Orphan compatibility key -> key note.to"}},
        {"keys name tags and attributes without regard to case, code-page letters too",
         [](ProblemsWorld& w) {
             // The bytes C9 and E9, and C0 and E0, are the capital and small forms of the same
             // letters. When changing these literals, mind that a hex escape swallows every hex
             // digit after it: a letter from a to f directly behind one would become part of the
             // number.
             w.Entry(ttHTML, "\xC9T\xC9", {{"\xC0la", w.text}});
             w.Ref().Compatibility.Add("\xE9t\xE9.\xE0LA", CompatCode::Navigator);
             w.Ref().Compatibility.Add("a.HREF", CompatCode::Navigator);
         },
         {}},
        // Names equal but for case
        {"two entries of a kind",
         [](ProblemsWorld& w) {
             // Clashes with the P of the seed. The two SSI entries are spelled alike, which counts
             // as well, and in each pair the problem is put on the later entry.
             w.AddEntry(ttHTML, "p");
             w.AddEntry(ttSSI, "echo");
             w.AddEntry(ttSSI, "echo");
         },
         {"HTML p: Names differ only in case -> row HTML/p/",
          "SSI echo: Names differ only in case -> row SSI/echo/"}},
        {"entries whose names differ in code-page letters",
         [](ProblemsWorld& w) {
             w.AddEntry(ttCSS, "\xC9T\xC9");
             w.AddEntry(ttCSS, "\xE9t\xE9");
         },
         {"CSS \xE9t\xE9: Names differ only in case -> row CSS/\xE9t\xE9/"}},
        {"two attributes of an entry",
         [](ProblemsWorld& w) {
             // HREF clashes with the seeded href, and the other two names with each other, so one
             // entry yields two problems, each naming the later attribute.
             w.Entry(ttHTML, "A", {{"HREF", w.text}, {"\xC9t\xE9", w.text}, {"\xE9T\xC9", w.text}});
             w.Entry(ttJS, "alert", {{"s", w.text}, {"s", w.text}});
         },
         {"HTML A.HREF: Names differ only in case -> row HTML/A/HREF",
          "HTML A.\xE9T\xC9: Names differ only in case -> row HTML/A/\xE9T\xC9",
          "JavaScript alert.s: Names differ only in case -> row JavaScript/alert/s"}},
        {"the same attribute name in two entries is no problem",
         [](ProblemsWorld& w) {
             w.Entry(ttHTML, "P", {{"href", w.text}});
         },
         {}},
        {"two types",
         [](ProblemsWorld& w) {
             auto* other = w.MakeType("TEXT");
             // Gives TEXT a user; otherwise it would be reported as unused as well.
             w.Entry(ttHTML, "P", {{"id", other}});
         },
         {"Types TEXT: Names differ only in case -> type TEXT"}},
        // Rules naming missing tags
        {"an embracing and an equivalent rule naming no tag",
         [](ProblemsWorld& w) {
             // DIV and SPAN are missing, while "body" finds BODY because HTML names match
             // regardless of case. The two expected lines are equal since both lead to the row of
             // P; only their texts would tell them apart.
             w.Rules(ttHTML, "P")->AddRule("DIV", rkEmbracing);
             w.Rules(ttHTML, "P")->AddRule("SPAN", rkEquivalent);
             w.Rules(ttHTML, "P")->AddRule("body", rkEquivalent);
         },
         {"HTML P: Rule names a missing tag -> row HTML/P/",
          "HTML P: Rule names a missing tag -> row HTML/P/"}},
        {"not attribute rules",
         [](ProblemsWorld& w) { w.Rules(ttHTML, "A")->AddRule("title", rkMandatory); },
         {}},
        {"a rule of a kind whose names differ by case",
         [](ProblemsWorld& w) { w.Rules(ttXML, "note")->AddRule("Note", rkEquivalent); },
         {"XML note: Rule names a missing tag -> row XML/note/"}},
        {"code-page letters compared without regard to case where the kind does",
         [](ProblemsWorld& w) {
             // The rule below spells the name in small letters and must still find this entry. In
             // XML, by contrast, the rule "Note" above does not find note.
             w.Entry(ttHTML, "\xC9T\xC9");
             w.Rules(ttHTML, "P")->AddRule("\xE9t\xE9", rkEmbracing);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so that faults do not pile up.
        ProblemsWorld w;
        c.fault(w);
        EXPECT_EQ(FindAll(w.Ref()), c.found);
    }
}

// Covers the messages, which the lines compared elsewhere leave out.
TEST(Problems, TextsNameWhatIsWrong) {
    ProblemsWorld w;
    w.Entry(ttHTML, "A", {{"name", nullptr}, {"HREF", w.text}});
    w.MakeType("Shape");
    w.Ref().Compatibility.Add("A.title", CompatCode::Navigator);
    w.Rules(ttHTML, "P")->AddRule("DIV", rkEmbracing);
    TProblems problems(w.Ref());
    problems.FindAll();
    std::vector<std::string> texts;
    for (const TProblem& p : problems.List())
        texts.push_back(p.Text);
    // The expected order is types first, then the HTML rows from A.HREF over A.name to P, then the
    // compatibility key, whatever the order of adding. For names that clash, the text gives the
    // earlier attribute before the later one.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         Format(Texts::ProblemUnusedType, {"Shape"}),
                         Format(Texts::ProblemAttributesCase, {"href", "HREF", "A"}),
                         Format(Texts::ProblemNoType, {"A.name"}),
                         Format(Texts::ProblemRuleMissingTag,
                                {Texts::ProblemRuleEmbracing, "P", "DIV", "HTML"}),
                         Format(Texts::ProblemCompatNoAttribute, {"A.title", "title", "A"}),
                     }));
}

namespace {

// A set with a problem of every kind for the edits to change.
void SeedProblems(ProblemsWorld& w) {
    w.Entry(ttHTML, "A", {{"name", nullptr}});
    // TABLE has no entry, so this rule and the two TABLE keys below dangle together. A later edit
    // adds the tag and settles all of them at once.
    w.Rules(ttHTML, "P")->AddRule("TABLE", rkEmbracing);
    w.Ref().Compatibility.Add("TABLE.border", CompatCode::Navigator);
    w.Ref().Compatibility.Add("A.!margin", CompatCode::Navigator);
    w.Ref().Compatibility.Add(".title", CompatCode::Navigator);
    w.Ref().Compatibility.Add("TABLE.!color", CompatCode::Navigator);
    // Stands beside the seeded note, so the two names differ only in case.
    w.AddEntry(ttXML, "Note");
}

// A rename has to report both names: what pointed at the old one may now dangle, and what pointed
// at the new one may now be found. A touched name left out here could leave the updated list
// stale.
struct TEdit {
    const char* what;
    std::function<void(ProblemsWorld&)> apply;
    // What the caller reports as touched: (kind, name), or a style as (ttCSS + 100, name).
    std::vector<std::pair<int, const char*>> touched;
};
// Must differ from every tag kind's value, because Report tells a style from an entry by this
// number alone.
constexpr int Style = 100;

const std::vector<TEdit>& Edits() {
    // Built once, at the first call, and shared by both tests. The edits take the world as a
    // parameter and so hold no state of their own. Their order matters to the test that runs them
    // in a row.
    static const std::vector<TEdit> edits = {
        {"rename a tag a rule names",
         [](ProblemsWorld& w) { w.Ref().RenameTag("BODY", "MAIN", ttHTML); },
         {{ttHTML, "BODY"}, {ttHTML, "MAIN"}}},
        {"rename a tag with rules of its own that a rule names",
         [](ProblemsWorld& w) {
             // No entry is called HTML, so this rule is a fault of the very entry that is then
             // renamed.
             w.Rules(ttHTML, "BODY")->AddRule("HTML", rkEmbracing);
             w.Ref().RenameTag("BODY", "MAIN", ttHTML);
         },
         {{ttHTML, "BODY"}, {ttHTML, "MAIN"}}},
        {"rename a tag that compatibility keys name",
         [](ProblemsWorld& w) { w.Ref().RenameTag("A", "ANCHOR", ttHTML); },
         {{ttHTML, "A"}, {ttHTML, "ANCHOR"}}},
        {"rename a CSS entry, whose keys stay",
         [](ProblemsWorld& w) { w.Ref().RenameTag("@page", "@pages", ttCSS); },
         {{ttCSS, "@page"}, {ttCSS, "@pages"}}},
        {"delete an attribute so that its type is unused and its general key orphan",
         [](ProblemsWorld& w) { w.Ref().DeleteAttribute("BODY", ttHTML, "background"); },
         {{ttHTML, "BODY"}}},
        {"retype an attribute",
         [](ProblemsWorld& w) {
             // background was the only user of URL, so URL becomes unused. Align was already in
             // use through Length.
             w.Ref().AssignAttributeType("BODY", "background", ttHTML, w.align);
         },
         {{ttHTML, "BODY"}}},
        {"give an attribute a type",
         [](ProblemsWorld& w) { w.Ref().AssignAttributeType("A", "name", ttHTML, w.url); },
         {{ttHTML, "A"}}},
        {"rename an attribute a key names",
         [](ProblemsWorld& w) { w.Ref().RenameAttribute("A", ttHTML, "href", "link"); },
         {{ttHTML, "A"}}},
        {"add an attribute a general key names",
         [](ProblemsWorld& w) {
             // The seeded key .title stops being orphan, since an attribute of a CSS entry
             // satisfies a general key.
             w.Entry(ttCSS, "@page", {{"title", w.text}});
         },
         {{ttCSS, "@page"}}},
        {"add the tag a dangling rule and key name",
         [](ProblemsWorld& w) {
             // One new entry resolves the rule of P, the key TABLE.border and, as the property
             // color exists, TABLE.!color. Only TABLE is reported, so the update must itself find
             // the rules and keys that name it.
             w.Entry(ttHTML, "TABLE", {{"border", w.url}});
         },
         {{ttHTML, "TABLE"}}},
        {"delete a tag rules and keys name",
         [](ProblemsWorld& w) { w.Ref().DeleteTag("BODY", ttHTML); },
         {{ttHTML, "BODY"}}},
        {"delete a tag with keys and rules",
         [](ProblemsWorld& w) { w.Ref().DeleteTag("A", ttHTML); },
         {{ttHTML, "A"}}},
        {"delete the rules of a missing tag, and with them the rules naming it",
         [](ProblemsWorld& w) {
             // TABLE gets rules here but has no entry. The rule naming it belongs to P, which is
             // not reported, so the update must look beyond the touched name's own row.
             w.Rules(ttHTML, "TABLE");
             w.Ref().DeleteTag("TABLE", ttHTML);
         },
         {{ttHTML, "TABLE"}}},
        {"add an entry equal but for case",
         [](ProblemsWorld& w) { w.AddEntry(ttHTML, "p"); },
         {{ttHTML, "p"}}},
        {"rename an entry that was there twice",
         [](ProblemsWorld& w) { w.Ref().RenameTag("Note", "memo", ttXML); },
         {{ttXML, "Note"}, {ttXML, "memo"}}},
        {"add an XML tag a rule names by another case",
         [](ProblemsWorld& w) {
             // XML names must match exactly, so the rule for "Memo" still dangles after memo is
             // added. Both entries are reported because the rules of note change too.
             w.Rules(ttXML, "note")->AddRule("Memo", rkEquivalent);
             w.Entry(ttXML, "memo");
         },
         {{ttXML, "note"}, {ttXML, "memo"}}},
        {"rename a style property keys name",
         [](ProblemsWorld& w) { w.Ref().RenameStyle("color", "colour"); },
         {{Style, "color"}, {Style, "colour"}}},
        {"delete a style property",
         [](ProblemsWorld& w) { w.Ref().DeleteStyle("color"); },
         {{Style, "color"}}},
        {"add the style property a key names",
         [](ProblemsWorld& w) { w.Ref().Styles.Add("margin", nullptr); },
         {{Style, "margin"}}},
        {"retype a style property so that a type is unused",
         [](ProblemsWorld& w) {
             // In the seed three places use Text: A.href, note.to and the style color. All three
             // must be retyped before it counts as unused.
             w.Ref().AssignAttributeType("A", "href", ttHTML, w.url);
             w.Ref().AssignAttributeType("note", "to", ttXML, w.url);
             if (TType** type = w.Ref().Styles.Find("color"))  // gone when edits run in a row
                 *type = w.align;
         },
         {{ttHTML, "A"}, {ttXML, "note"}, {Style, "color"}}},
    };
    return edits;
}

// Call it after the edit, since TProblems is told only names and has to look up their new state in
// the model. The list is compared once all touched names are reported, not in between.
void Report(TProblems& problems, const TEdit& edit) {
    for (const auto& [kind, name] : edit.touched)
        if (kind == Style)
            problems.StyleChanged(name);
        else
            problems.EntryChanged(static_cast<TTagType>(kind), name);
}

}  // namespace

// The incremental path against a count from scratch, edit by edit.
TEST(Problems, AfterEachEditTheListIsWhatFindAllFinds) {
    for (const TEdit& edit : Edits()) {
        SCOPED_TRACE(edit.what);
        ProblemsWorld w;
        SeedProblems(w);
        TProblems problems(w.Ref());
        problems.FindAll();
        // Kept to prove that the edit matters: without a change in the list, an update that did
        // nothing at all would pass.
        const std::vector<std::string> before = Lines(problems.List());
        const std::uint64_t generation = problems.Generation();
        edit.apply(w);
        Report(problems, edit);
        const std::vector<std::string> after = FindAll(w.Ref());
        EXPECT_NE(after, before) << "the edit changes nothing";
        EXPECT_EQ(Lines(problems.List()), after);
        // Goes with the check that the list changed: a changed list must raise the generation, so
        // that a holder of the old number can tell.
        EXPECT_GT(problems.Generation(), generation);
    }
}

// The same edits one after the other: what one edit leaves behind must not
// spoil the next.
TEST(Problems, AfterEditsInARowTheListIsWhatFindAllFinds) {
    // One world for all edits, so later ones may name what is gone: after the first edit BODY is
    // MAIN, and A soon becomes ANCHOR. Some edits may then change nothing, which is why this test
    // does not ask for a difference, only that the updated list stays right.
    ProblemsWorld w;
    SeedProblems(w);
    TProblems problems(w.Ref());
    problems.FindAll();
    for (const TEdit& edit : Edits()) {
        SCOPED_TRACE(edit.what);
        edit.apply(w);
        Report(problems, edit);
        EXPECT_EQ(Lines(problems.List()), FindAll(w.Ref()));
    }
}

TEST(Problems, GenerationStaysWhenAChangeChangesNoProblem) {
    ProblemsWorld w;
    // With problems already in the list, this also shows that rechecking does not disturb or
    // recount them.
    SeedProblems(w);
    TProblems problems(w.Ref());
    problems.FindAll();
    const std::uint64_t generation = problems.Generation();
    // The new attribute has a type that is in use and a name that clashes with nothing, so it
    // neither adds nor settles a problem.
    w.Entry(ttHTML, "P", {{"id", w.text}});
    problems.EntryChanged(ttHTML, "P");
    // Nothing was done to color: a report without an edit must leave the generation alone too.
    problems.StyleChanged("color");
    EXPECT_EQ(problems.Generation(), generation);
}
