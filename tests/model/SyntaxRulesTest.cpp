/*
 * Checks how named rule sets behave inside the collections of THTMLSyntaxParser2, which gives a
 * TRefRules for a tag kind, or null where the kind has no rules. Markup collections hold
 * TTagRulesSet and script collections TOperatorRulesSet, and the kind also decides whether names
 * are compared with case. Rules refer to tags by name, so renaming or deleting one tag has to
 * reach the rules in other sets; the tests compare what is left, written as text by RulesOf.
 */
#include "model/SyntaxParser2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The downcast is unchecked, so the collection must be of a kind that holds tag rules. A name
// already present gives back its existing set.
TTagRulesSet* TagSet(TRefRules& rules, const std::string& name) {
    return static_cast<TTagRulesSet*>(rules.AddRulesSet(name));
}

// As the readers add them: with their kind from the start (the tests that
// change a kind afterwards call SetRuleKind themselves).
TTagRule* AddRule(TTagRulesSet* set, const std::string& name, std::uint8_t kind) {
    return set->AddRule(name, kind);
}

// "kind:name" for every rule of a set, in order.
std::vector<std::string> RulesOf(const TTagRulesSet* set) {
    std::vector<std::string> out;
    // Kinds come out as numbers, so the expected strings depend on the values of the constants: 0
    // is rkEmbracing, 1 rkEquivalent, 2 rkURLBase, 3 rkURL, 5 rkMandatory and 6 rkAnchor.
    for (int i = 0; i < set->RuleCount(); ++i)
        out.push_back(std::to_string(set->GetRule(i)->RuleKind()) + ":" + set->GetRule(i)->Name());
    return out;
}

using TStrings = std::vector<std::string>;

}  // namespace

TEST(SyntaxRules, HolderHasACollectionPerKindWithItsOwnNameComparison) {
    THTMLSyntaxParser2 syntax;
    struct TCase {
        TTagType kind;
        bool hasRules;
        bool tagSets;
        bool caseSensitive;
    } cases[] = {
        {ttHTML, true, true, false},  {ttCSS, false, false, false},
        {ttSSI, false, false, false}, {ttASP, false, false, false},
        {ttWML, true, true, true},    {ttXML, true, true, true},
        {ttJS, true, false, true},    {ttASPLang, true, false, false},
        {ttPHP, true, false, true},   {ttPerl, false, false, false},
        {ttTxt, false, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(KindNames(c.kind));
        TRefRules* rules = syntax.GetRules(c.kind);
        ASSERT_EQ(rules != nullptr, c.hasRules);
        if (!rules)
            continue;
        EXPECT_EQ(rules->Kind(), c.kind);
        EXPECT_EQ(rules->HoldsTagRules(), c.tagSets);
        TRulesSet* set = rules->AddRulesSet("item");
        EXPECT_EQ(c.tagSets, dynamic_cast<TTagRulesSet*>(set) != nullptr);
        EXPECT_EQ(rules->FindRulesSet("ITEM") == nullptr, c.caseSensitive);
        // AddRulesSet looks before it adds: where case is ignored, "Item" gives back the set made
        // as "item"; elsewhere it makes a second set.
        EXPECT_EQ(rules->AddRulesSet("Item") == set, !c.caseSensitive);
    }
    // The same pointer, so a change made under either kind shows under both.
    EXPECT_EQ(syntax.GetRules(ttXHTML), syntax.GetRules(ttHTML));
}

TEST(SyntaxRules, CollectionFindsTheFirstSetAndCountsPositions) {
    TRefRules rules(ttXML);
    TRulesSet* first = rules.Add("a");
    TRulesSet* second = rules.Add("a");  // a reader always adds
    EXPECT_NE(first, second);
    EXPECT_EQ(rules.FindRulesSet("a"), first);
    EXPECT_EQ(rules.AddRulesSet("a"), first);
    EXPECT_EQ(rules.Count(), 2);
    EXPECT_EQ(rules.RulesSetAt(1), second);
    EXPECT_EQ(rules.RulesSetAt(2), nullptr);
    EXPECT_EQ(rules.RulesSetAt(-1), nullptr);
    // Takes out one match only, so the second "a" is the one found from now on.
    rules.DeleteRulesSet("a");
    EXPECT_EQ(rules.FindRulesSet("a"), second);
    rules.DeleteRulesSet("absent");
    EXPECT_EQ(rules.Count(), 1);
}

TEST(SyntaxRules, RenamingATagMakesEmbracingAndEquivalentRulesFollowInItsCollectionOnly) {
    THTMLSyntaxParser2 syntax;
    TRefRules& html = *syntax.GetRules(ttHTML);
    TTagRulesSet* b = TagSet(html, "B");
    TTagRulesSet* i = TagSet(html, "I");
    AddRule(i, "b", rkEmbracing);
    AddRule(i, "B", rkEquivalent);
    AddRule(i, "b", rkURL);  // an attribute that happens to share the name
    AddRule(b, "B", rkEmbracing);
    TTagRulesSet* wml = TagSet(*syntax.GetRules(ttWML), "p");
    AddRule(wml, "B", rkEmbracing);

    syntax.RenameTagRule(ttHTML, "b", "STRONG");

    EXPECT_EQ(b->Name(), "STRONG");
    EXPECT_EQ(html.FindRulesSet("strong"), b);
    EXPECT_EQ(html.FindRulesSet("B"), nullptr);
    EXPECT_EQ(RulesOf(i), (TStrings{"0:STRONG", "1:STRONG", "3:b"}));
    EXPECT_EQ(RulesOf(b), (TStrings{"0:STRONG"}));
    EXPECT_EQ(RulesOf(wml), (TStrings{"0:B"}));
}

TEST(SyntaxRules, DeletingATagTakesTheRulesNamingItOutOfEverySet) {
    THTMLSyntaxParser2 syntax;
    TRefRules& html = *syntax.GetRules(ttHTML);
    TTagRulesSet* li = TagSet(html, "LI");
    TTagRulesSet* ul = TagSet(html, "UL");
    TTagRulesSet* ol = TagSet(html, "OL");
    AddRule(li, "ul", rkEmbracing);
    AddRule(li, "OL", rkEmbracing);
    AddRule(ol, "UL", rkEquivalent);
    AddRule(ul, "UL", rkEmbracing);
    AddRule(ol, "ul", rkMandatory);
    // Rules that became tag rules, or stopped being ones, after they were added.
    TTagRule* late = AddRule(ol, "ul", rkAnchor);
    // The kind and name a rule has when the tag is deleted decide, not those it was added with:
    // late now names a tag, former no longer does, and renamed names UL although it began as DL.
    late->SetRuleKind(rkEquivalent);
    TTagRule* former = AddRule(li, "UL", rkEmbracing);
    former->SetRuleKind(rkURLBase);
    TTagRule* renamed = AddRule(li, "DL", rkEmbracing);
    renamed->SetName("Ul");

    syntax.DeleteTagRule(ttHTML, "ul");

    EXPECT_EQ(html.FindRulesSet("UL"), nullptr);
    EXPECT_EQ(RulesOf(li), (TStrings{"0:OL", "2:UL"}));
    EXPECT_EQ(RulesOf(ol), (TStrings{"5:ul"}));
    // Empty although "2:UL" and "5:ul" are still there, since neither kind refers to a tag.
    EXPECT_TRUE(html.TagRulesNaming("UL").empty());
    syntax.DeleteTagRule(ttHTML, "OL");
    EXPECT_EQ(RulesOf(li), (TStrings{"2:UL"}));
}

TEST(SyntaxRules, AttributeRulesOfATagFollowItsAttributes) {
    THTMLSyntaxParser2 syntax;
    TTagRulesSet* a = TagSet(*syntax.GetRules(ttHTML), "A");
    AddRule(a, "href", rkURL);
    AddRule(a, "HREF", rkMandatory);
    AddRule(a, "href", rkEmbracing);
    AddRule(a, "name", rkAnchor);
    // Tag and attribute are both matched without case. The rkEmbracing "href" names a tag, so it
    // is passed over however alike the spelling.
    syntax.RenamePropRule(ttHTML, "a", "Href", "url");
    EXPECT_EQ(RulesOf(a), (TStrings{"3:url", "5:url", "0:href", "6:name"}));
    syntax.DeletePropRule(ttHTML, "a", "URL");
    EXPECT_EQ(RulesOf(a), (TStrings{"0:href", "6:name"}));
    syntax.DeletePropRule(ttHTML, "absent", "name");
    syntax.DeletePropRule(ttCSS, "a", "name");
    EXPECT_EQ(a->RuleCount(), 2);
}

TEST(SyntaxRules, AddRuleAppendsWithoutDuplicateCheck) {
    TRefRules rules(ttHTML);
    TTagRulesSet* set = TagSet(rules, "td");
    set->AddRule("tr");
    set->AddRule("tr");
    EXPECT_EQ(RulesOf(set), (TStrings{"0:tr", "0:tr"}));
    EXPECT_EQ(set->GetRule(2), nullptr);
    EXPECT_EQ(set->GetRule(0)->Owner(), set);
    set->DeleteRule(0);
    EXPECT_EQ(rules.TagRulesNaming("TR").size(), 1u);
}

TEST(SyntaxRules, EndTagAsStored) {
    THTMLSyntaxParser2 syntax;
    struct TCase {
        TTagType kind;
        std::uint8_t endTag, stored;
    } cases[] = {{ttHTML, 1, 1}, {ttHTML, 2, 2}, {ttHTML, 3, 3}, {ttWML, 1, 0}, {ttWML, 2, 4},
                 {ttWML, 4, 4},  {ttXML, 3, 0},  {ttXML, 2, 4},  {ttXML, 0, 0}};
    for (const TCase& c : cases) {
        // Add, not AddRulesSet, so that each case starts with a new set instead of the "t" of an
        // earlier one.
        TTagRulesSet* set = static_cast<TTagRulesSet*>(syntax.GetRules(c.kind)->Add("t"));
        set->EndTag = c.endTag;
        set->Structural = 1;
        // HTML gives back 1, 2 and 3 as set. In the XML and WML cases 2 and 4 come out as 4, the
        // other values as 0.
        EXPECT_EQ(set->GetEndTag(), c.stored) << KindNames(c.kind) << " " << int(c.endTag);
        EXPECT_EQ(set->GetStructural(), 1);
    }
}

TEST(SyntaxRules, OperandsRewriteTheTemplateWithExactCase) {
    struct TCase {
        const char* templ;
        const char* oldName;
        const char* newName;  // nullptr: the operand is deleted
        const char* expected;
    } cases[] = {
        {"f({%x}, {%y}, {%x})", "x", nullptr, "f(, {%y}, )"},
        {"f({%x}, {%y}, {%x})", "x", "idx", "f({%idx}, {%y}, {%idx})"},
        {"f({%x}, {%X})", "x", "idx", "f({%idx}, {%X})"},
        {"f({%x}, {%X})", "x", nullptr, "f(, {%X})"},
        {"f({%x})", "x", "x", "f({%x})"},              // its own name: no endless rewrite
        {"f({%x})", "x", "{%x}", "f({%{%x}})"},        // a name holding the placeholder
        {"g({%xy}, {%x)", "x", "z", "g({%xy}, {%x)"},  // only whole placeholders
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.templ + std::string(" ") + c.oldName);
        TRefRules rules(ttJS);
        auto* op = static_cast<TOperatorRulesSet*>(rules.AddRulesSet("f"));
        op->Template = c.templ;
        op->AddRule("y");
        op->AddRule(c.oldName);
        if (c.newName) {
            // Inserted text is not searched again: with x renamed to {%x}, f({%x}) becomes
            // f({%{%x}}) and stops there.
            op->RenameProp(c.oldName, c.newName);
            ASSERT_NE(op->FindOperand(c.newName), nullptr);
        } else {
            // Only the placeholder goes; the commas and blanks around it stay, so f({%x}, {%y},
            // {%x}) becomes f(, {%y}, ).
            op->DeleteProp(c.oldName);
            EXPECT_EQ(op->FindOperand(c.oldName), nullptr);
        }
        EXPECT_EQ(op->Template, c.expected);
    }
}

TEST(SyntaxRules, OperatorOperandsAreFoundByTheKindsComparison) {
    THTMLSyntaxParser2 syntax;
    auto* js = static_cast<TOperatorRulesSet*>(syntax.GetRules(ttJS)->AddRulesSet("Math\\max"));
    auto* asp = static_cast<TOperatorRulesSet*>(syntax.GetRules(ttASPLang)->AddRulesSet("Len"));
    TOperandProp* a = js->AddRule("a");
    // Unlike a tag set, an operator set gives back the operand it already has. "A" is another
    // operand because JS names are compared with case.
    EXPECT_EQ(js->AddRule("a"), a);
    EXPECT_NE(js->AddRule("A"), a);
    EXPECT_EQ(js->RuleCount(), 2);
    EXPECT_EQ(js->GetRule(0), a);
    EXPECT_EQ(js->GetRule(2), nullptr);
    TOperandProp* s = asp->AddRule("s");
    EXPECT_EQ(asp->FindOperand("S"), s);
    EXPECT_EQ(a->Owner(), js);
    // Operands of a rename that finds nothing stay as they are.
    js->RenameProp("none", "b");
    EXPECT_EQ(js->FindOperand("b"), nullptr);
}

TEST(SyntaxRules, FreeingTheHolderWithCrossReferencesIsClean) {
    auto syntax = std::make_unique<THTMLSyntaxParser2>();
    TRefRules& html = *syntax->GetRules(ttHTML);
    for (int i = 0; i < 50; ++i) {
        TTagRulesSet* set = TagSet(html, "t" + std::to_string(i));
        // Each set names itself and the next four, wrapping round at 50: t48 names t48, t49, t0,
        // t1 and t2. References therefore run forwards and backwards, and whichever set is
        // destroyed first is still named by others.
        for (int j = 0; j < 5; ++j)
            AddRule(set, "t" + std::to_string((i + j) % 50), static_cast<std::uint8_t>(j % 3));
    }
    auto* op = static_cast<TOperatorRulesSet*>(syntax->GetRules(ttPHP)->AddRulesSet("f"));
    op->Template = "{%a}";
    op->AddRule("a");
    syntax.reset();  // the sanitizers watch this
}
