/*
 * Checks the reference model in two halves: queries over tags, attributes, types and style
 * properties, and then the edits that rename or delete them. An edit starts at one entry but has
 * to be carried into what refers to it by name: tag styles, sub-style pairs, compatibility keys
 * and the rules sets reached through the reference's Syntax pointer. The tests therefore place
 * near matches beside the real ones and check that these stay. Flags for modified lists and keys
 * are part of the result, as is their absence when an edit is refused or finds nothing.
 */
#include "ModelFixture.h"

#include <algorithm>

namespace {

// A null type gets a name too, so cases that expect none can be compared and printed like the
// others.
std::string TypeName(const TType* t) {
    return t ? t->Name() : "(none)";
}

}  // namespace

using ReferenceModel = ModelFixture;

// HTML and XHTML share both the list and the flag. ASP and ASPLang share only the flag: each keeps
// its own names, yet a change to one marks the other as modified.
TEST_F(ReferenceModel, KindsShareListsAndFlagsWhereTheyShareFiles) {
    EXPECT_EQ(&ref.Tags(ttXHTML), &ref.Tags(ttHTML));
    EXPECT_NE(&ref.Tags(ttASPLang), &ref.Tags(ttASP));
    struct TCase {
        TTagType set, alsoSet;
    } cases[] = {{ttASPLang, ttASP}, {ttASP, ttASPLang}, {ttXHTML, ttHTML}, {ttHTML, ttXHTML}};
    for (const TCase& c : cases) {
        // A new reference for each case keeps flags set by the one before out of the check.
        THTMLReference fresh;
        fresh.SetModified(c.set, true);
        for (int k = 0; k < static_cast<int>(TagTypeCount); ++k) {
            auto kind = static_cast<TTagType>(k);
            EXPECT_EQ(fresh.Modified(kind), kind == c.set || kind == c.alsoSet)
                << KindNames(c.set) << " -> " << k;
        }
    }
}

TEST_F(ReferenceModel, NameListsKeepFileOrderAndFindWithoutRegardToCase) {
    for (const char* name : {"TR", "a", "Body", "td"})
        Tag(name, ttHTML);
    EXPECT_EQ(TagNames(ttHTML), (TStrings{"TR", "a", "Body", "td"}));
    EXPECT_TRUE(ref.Tags(ttHTML).Contains("BODY"));
    EXPECT_EQ(TagNames(ttXHTML), TagNames(ttHTML));
}

// Style properties are appended with a leading ! and in sorted order. An HTML tag gets them only
// if its style attribute has the type style, and a list in TagStyles narrows them: TD gets border
// and color but not margin. WML entries get none even with that type.
TEST_F(ReferenceModel, GetAttributesAddsStylePropertiesOnlyForStyledEntries) {
    ref.Styles.Add("margin", text);
    ref.Styles.Add("color", color);
    ref.Styles.Add("border", border);
    Tag("P", ttHTML, {{"align", text}, {"style", style}});
    Tag("TD", ttHTML, {{"STYLE", style}});
    ref.SetTagStyle("border", "td", true);
    ref.SetTagStyle("color", "TD", true);
    Tag("BR", ttHTML, {{"clear", text}});
    // Both CSS entries hold a style attribute of type text, yet only body gets the properties, so
    // here the name decides and not the type.
    Tag("@page", ttCSS, {{"style", text}});
    Tag("body", ttCSS, {{"style", text}});
    Tag("p", ttWML, {{"style", style}});
    struct TCase {
        const char* tag;
        TTagType kind;
        TStrings expected;
    } cases[] = {
        {"p", ttHTML, {"align", "style", "!border", "!color", "!margin"}},
        {"p", ttXHTML, {"align", "style", "!border", "!color", "!margin"}},
        {"td", ttHTML, {"STYLE", "!border", "!color"}},
        {"br", ttHTML, {"clear"}},
        {"@page", ttCSS, {"style"}},
        {"body", ttCSS, {"style", "!border", "!color", "!margin"}},
        {"p", ttWML, {"style"}},
        {"absent", ttHTML, {}},
    };
    for (const TCase& c : cases) {
        // The old content shows that the query clears the list before filling it.
        TStringList list{"stale"};
        ref.GetAttributes(c.tag, c.kind, list);
        EXPECT_EQ(Names(list), c.expected) << c.tag << " " << KindNames(c.kind);
    }
    TStringList list;
    ref.GetAttributes("P", ttHTML, list);
    // Each name carries its type as its object, for attributes and for the appended style
    // properties alike.
    EXPECT_EQ(list.Objects(1), style);
    EXPECT_EQ(list.Objects(2), border);
}

// A path is resolved step by step at the dots, and a leading ! starts it at the style properties.
// For frame.color the attribute frame has the type border, whose subproperty color gives the
// result. A step that is not found gives caption, an empty path after a tag gives null, and a dot
// at the end changes nothing.
TEST_F(ReferenceModel, PathTypesFallBackToCaption) {
    ref.Styles.Add("border", border);
    ref.Styles.Add("color", color);
    Tag("TABLE", ttHTML, {{"frame", border}, {"summary", text}});
    struct TCase {
        const char* tag;
        const char* path;
        const TType* expected;
    } cases[] = {
        {"table", "", nullptr},
        {"table", "summary", text},
        {"table", "FRAME", border},
        {"table", "frame.color", color},
        {"table", "frame.nosuch", caption},
        {"table", "nosuch", caption},
        {"absent", "summary", caption},
        {"", "!border.width", text},
        {"", "!color", color},
        {"", "!color.x", caption},
        {"table", "!nosuch", caption},
        {"table", "summary.", text},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TypeName(ref.GetPathType(c.tag, c.path, ttHTML)), TypeName(c.expected))
            << c.tag << " " << c.path;
    // Built without a list of types, the reference has no caption to fall back on, so the result
    // is null.
    THTMLReference untyped;
    EXPECT_EQ(untyped.GetPathType("x", "y", ttHTML), nullptr);
}

// The subproperties of the type come first, with the path put before them, then the recorded
// sub-styles as paths of their own. Pairs are child=parent, so !border lists border-top and color;
// the parent matches whatever its case.
TEST_F(ReferenceModel, SubItemsListSubpropertiesAndRecordedSubStyles) {
    ref.Styles.Add("border", border);
    ref.Styles.Add("border-top", text);
    ref.Styles.Add("color", color);
    Tag("TABLE", ttHTML, {{"frame", border}, {"summary", text}});
    ref.SubStyles.Add("border-top=border");
    ref.SubStyles.Add("color=BORDER");
    ref.SubStyles.Add("color=border-top");
    struct TCase {
        const char* tag;
        const char* path;
        TStrings expected;
    } cases[] = {
        {"table", "frame", {"frame.width", "frame.color"}},
        {"table", "summary", {}},
        {"", "!border", {"!border.width", "!border.color", "!border-top", "!color"}},
        {"", "!border-top", {"!color"}},
        {"", "!color", {}},
    };
    for (const TCase& c : cases) {
        TStringList list{"stale"};
        ref.GetSubItems(c.tag, c.path, list, ttHTML);
        EXPECT_EQ(Names(list), c.expected) << c.path;
    }
    // Only recorded pairs are counted: 2 for border, although its list above has four entries.
    EXPECT_EQ(ref.SubStyleCount("!border"), 2);
    EXPECT_EQ(ref.SubStyleCount("!color"), 0);
}

// The search climbs from child to parent and may branch, as a child can have several parents.
// BORDER is found from border-top-color by way of border-top. The pairs a=b and b=a form a loop,
// so asking for c must end without finding it.
TEST_F(ReferenceModel, SubStyleAncestryFollowsParentsAndSurvivesCycles) {
    ref.SubStyles.Add("border-top-color=border-top");
    ref.SubStyles.Add("border-top=border");
    ref.SubStyles.Add("border-top-color=color");
    ref.SubStyles.Add("a=b");
    ref.SubStyles.Add("b=a");  // only a damaged file has cycles
    struct TCase {
        const char* ancestor;
        const char* style;
        bool expected;
    } cases[] = {
        {"border-top", "border-top-color", true},
        {"BORDER", "border-top-color", true},
        {"color", "border-top-color", true},
        {"border-top-color", "border", false},
        {"border", "BORDER-TOP", false},  // the child is matched with exact case
        {"c", "a", false},
        {"b", "a", true},
        {"a", "a", true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ref.IsSubStyleOf(c.ancestor, c.style), c.expected)
            << c.ancestor << " of " << c.style;
}

// The attribute must have the type style as well as the name; B has only the name and does not
// count.
TEST_F(ReferenceModel, StyleAttributeStyleTagsAndFolders) {
    Tag("P", ttHTML, {{"style", style}});
    Tag("B", ttHTML, {{"style", text}});
    EXPECT_TRUE(ref.HasStyleAttribute("p"));
    EXPECT_FALSE(ref.HasStyleAttribute("b"));
    EXPECT_FALSE(ref.HasStyleAttribute("absent"));

    ref.SetTagStyle("color", "P", true);
    // H1 has no entry in the tag list, and still it can hold styles and be listed. The next call
    // joins it under its first spelling.
    ref.SetTagStyle("color", "H1", true);
    ref.SetTagStyle("margin", "h1", true);
    TStringList tags;
    ref.GetStyleTags(tags, "COLOR");
    EXPECT_EQ(Names(tags), (TStrings{"P", "H1"}));

    for (const char* name : {"Math\\abs", "Math\\max", "eval", "math\\min", "A\\B\\c"})
        Tag(name, ttJS);
    TStringList folders;
    ref.GetOperatorFolders(folders, ttJS);
    EXPECT_EQ(Names(folders), (TStrings{"Math\\", "", "A\\B\\"}));
}

// A tag without an entry in TagStyles takes every style. Excluding its last style removes the
// entry, so P goes from color alone back to color and margin.
TEST_F(ReferenceModel, ExcludingTheLastStyleOfATagGivesItEveryStyleAgain) {
    ref.Styles.Add("color", color);
    ref.Styles.Add("margin", text);
    Tag("P", ttHTML, {{"style", style}});
    ref.SetTagStyle("color", "P", true);
    ref.SetTagStyle("COLOR", "P", true);  // already there
    TStringList list;
    ref.GetAttributes("P", ttHTML, list);
    EXPECT_EQ(Names(list), (TStrings{"style", "!color"}));
    ref.SetTagStyle("color", "p", false);
    EXPECT_FALSE(ref.TagStyles.Contains("P"));
    ref.GetAttributes("P", ttHTML, list);
    EXPECT_EQ(Names(list), (TStrings{"style", "!color", "!margin"}));
    // Excluding a style from a tag that has no entry must not create one.
    ref.SetTagStyle("color", "absent", false);
    EXPECT_TRUE(ref.TagStyles.Empty());
}

// A type sets or adds the item, and null removes it. The tag new is created on the way, but none
// is not, as there is nothing to remove from it. With a leading ! the path means a style property
// and the tag is left empty.
TEST_F(ReferenceModel, AssignAttributeType) {
    Tag("P", ttHTML, {{"align", text}});
    ref.AssignAttributeType("p", "ALIGN", ttHTML, border);
    ref.AssignAttributeType("p", "title", ttHTML, text);
    ref.AssignAttributeType("new", "x", ttWML, text);
    ref.AssignAttributeType("none", "x", ttWML, nullptr);
    ref.AssignAttributeType("", "!color", ttCSS, text);
    ref.AssignAttributeType("", "!color", ttCSS, color);
    ref.AssignAttributeType("", "!margin", ttCSS, text);
    ref.AssignAttributeType("", "!margin", ttCSS, nullptr);

    const TAttrList& p = *ref.Tags(ttHTML).FindObject("P");
    EXPECT_EQ(p.Count(), 2);
    EXPECT_EQ(p.Type(0), border);
    EXPECT_EQ(p.Name(1), "title");
    EXPECT_EQ(TagNames(ttWML), (TStrings{"new"}));
    auto* added = dynamic_cast<TTagList*>(ref.Tags(ttWML).FindObject("new"));
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->RulesLoaded);
    EXPECT_EQ(added->Position, 0u);
    EXPECT_EQ(StyleNames(), (TStrings{"color"}));
    EXPECT_EQ(*ref.Styles.Find("COLOR"), color);

    ref.AssignAttributeType("P", "align", ttHTML, nullptr);
    EXPECT_EQ(p.Count(), 1);
    EXPECT_FALSE(ref.Modified(ttHTML));  // callers set the flags
}

TEST_F(ReferenceModel, RenamingAnHTMLTagCarriesEverythingAlong) {
    Tag("TD", ttHTML, {{"align", text}});
    Tag("TR", ttHTML);
    ref.SetTagStyle("color", "td", true);
    // The rule td inside the set of TR checks that references from other sets are renamed too, not
    // just the set of TD itself.
    auto* tr = static_cast<TTagRulesSet*>(syntax.GetRules(ttHTML)->AddRulesSet("TR"));
    tr->AddRule("td");
    syntax.GetRules(ttHTML)->AddRulesSet("TD");
    // A key belongs to the tag if it is the name alone or the name followed by a dot, in any case:
    // td.valign.x becomes TH.valign.x. TDX.align, TD-a and TD2 merely begin alike, and in a.TD the
    // name is not at the start.
    AddKeys({"TD=2", "TD.align=3", "td.valign.x=4", "TDX.align=5", "TD-a=5", "a.TD=6", "TD2=7",
             "TH.x=2", "TD.x=5"});

    EXPECT_FALSE(ref.RenameTag("td", "TR", ttHTML));  // the new name is taken
    EXPECT_FALSE(ref.RenameTag("absent", "X", ttHTML));
    // A change of case alone is refused as well, because the lookup without case finds the new
    // name already present.
    EXPECT_FALSE(ref.RenameTag("td", "Td", ttHTML));
    EXPECT_FALSE(ref.Modified(ttHTML));
    EXPECT_FALSE(ref.CompatModified);

    EXPECT_TRUE(ref.RenameTag("Td", "TH", ttHTML));
    EXPECT_EQ(TagNames(ttHTML), (TStrings{"TH", "TR"}));
    EXPECT_EQ(ref.Tags(ttHTML).FindObject("th")->Name(0), "align");
    // TH.x was there before: it stays, and the key renamed onto it gives way.
    EXPECT_EQ(CompatKeys(), (TStrings{"a.TD=6", "TD-a=5", "TD2=7", "TDX.align=5", "TH=2",
                                      "TH.align=3", "TH.valign.x=4", "TH.x=2"}));
    EXPECT_TRUE(ref.CompatModified);
    EXPECT_TRUE(ref.Modified(ttHTML));
    EXPECT_TRUE(ref.Modified(ttCSS));
    EXPECT_TRUE(ref.TagStyles.Contains("TH"));
    EXPECT_NE(syntax.GetRules(ttHTML)->FindRulesSet("TH"), nullptr);
    EXPECT_EQ(tr->GetRule(0)->Name(), "TH");
}

// A false result does not mean that nothing was renamed: for these kinds the names and rules
// change all the same. The Modified flag tells this apart from a refused renaming, which leaves it
// unset.
TEST_F(ReferenceModel, RenamingInOtherKindsLeavesCompatibilityAlone) {
    Tag("card", ttWML);
    Tag("Math\\abs", ttJS);
    syntax.GetRules(ttJS)->AddRulesSet("Math\\abs");
    ref.Compatibility.Add("card", 2);
    EXPECT_FALSE(ref.RenameTag("card", "deck", ttWML));  // renamed, but not an HTML tag
    EXPECT_EQ(TagNames(ttWML), (TStrings{"deck"}));
    EXPECT_TRUE(ref.Modified(ttWML));
    EXPECT_FALSE(ref.RenameTag("Math\\abs", "Math\\fabs", ttJS));
    EXPECT_NE(syntax.GetRules(ttJS)->FindRulesSet("Math\\fabs"), nullptr);
    EXPECT_EQ(CompatKeys(), (TStrings{"card=2"}));
    EXPECT_FALSE(ref.CompatModified);
}

// Only the key for the attribute itself moves. TD.align becomes td.halign, with the tag spelled as
// in the call, while TD.align.x stays, unlike in RenameTag, which takes longer keys along.
TEST_F(ReferenceModel, RenamingAnAttributeMovesOnlyItsOwnKeyAndRules) {
    Tag("TD", ttHTML, {{"align", text}, {"valign", text}});
    auto* td = static_cast<TTagRulesSet*>(syntax.GetRules(ttHTML)->AddRulesSet("TD"));
    td->AddRule("align")->SetRuleKind(rkMandatory);
    ref.Compatibility.Add("TD.align", 3);
    ref.Compatibility.Add("TD.align.x", 4);
    ref.Compatibility.Add(".align", 5);

    EXPECT_FALSE(ref.RenameAttribute("TD", ttHTML, "align", "VALIGN"));
    EXPECT_FALSE(ref.RenameAttribute("TD", ttHTML, "absent", "x"));
    EXPECT_FALSE(ref.RenameAttribute("absent", ttHTML, "align", "x"));
    EXPECT_FALSE(ref.Modified(ttHTML));

    EXPECT_TRUE(ref.RenameAttribute("td", ttHTML, "ALIGN", "halign"));
    EXPECT_EQ(ref.Tags(ttHTML).FindObject("TD")->Name(0), "halign");
    EXPECT_EQ(CompatKeys(), (TStrings{".align=5", "TD.align.x=4", "td.halign=3"}));
    EXPECT_TRUE(ref.CompatModified);
    EXPECT_EQ(td->GetRule(0)->Name(), "halign");
}

// Operands appear in the template as {%name}. Renaming rewrites the placeholder, but deleting cuts
// out just the placeholder, so max({%first}, {%b}) keeps its comma and space: max({%first}, ).
TEST_F(ReferenceModel, RenamingAnOperandRewritesTheTemplate) {
    Tag("max", ttPHP, {{"a", text}, {"b", text}});
    auto* op = static_cast<TOperatorRulesSet*>(syntax.GetRules(ttPHP)->AddRulesSet("max"));
    op->Template = "max({%a}, {%b})";
    op->AddRule("a");
    op->AddRule("b");
    // Here the result is true for a kind other than HTML, which RenameTag does not give.
    EXPECT_TRUE(ref.RenameAttribute("max", ttPHP, "a", "first"));
    EXPECT_EQ(op->Template, "max({%first}, {%b})");
    ref.DeleteAttribute("max", ttPHP, "b");
    EXPECT_EQ(op->Template, "max({%first}, )");
    EXPECT_EQ(op->RuleCount(), 1);
}

TEST_F(ReferenceModel, DeletingATagRemovesItsKeysStylesAndRules) {
    Tag("TD", ttHTML, {{"align", text}});
    Tag("TR", ttHTML);
    ref.SetTagStyle("color", "TD", true);
    syntax.GetRules(ttHTML)->AddRulesSet("TD");
    auto* tr = static_cast<TTagRulesSet*>(syntax.GetRules(ttHTML)->AddRulesSet("TR"));
    tr->AddRule("td");
    // The first three keys are the tag or paths below it and have to go. The others differ after
    // the two letters by something other than a dot, or name no tag, and stay.
    for (const char* key : {"TD", "td.align", "TD.align.x", "TDX", "TDX.a", "TD-a", ".align"})
        ref.Compatibility.Add(key, 2);

    ref.DeleteTag("td", ttHTML);
    EXPECT_EQ(TagNames(ttHTML), (TStrings{"TR"}));
    EXPECT_EQ(CompatKeys(), (TStrings{".align=2", "TD-a=2", "TDX=2", "TDX.a=2"}));
    EXPECT_TRUE(ref.CompatModified);
    EXPECT_TRUE(ref.Modified(ttHTML));
    EXPECT_TRUE(ref.Modified(ttCSS));
    EXPECT_TRUE(ref.TagStyles.Empty());
    EXPECT_EQ(syntax.GetRules(ttHTML)->FindRulesSet("TD"), nullptr);
    EXPECT_EQ(tr->RuleCount(), 0);

    // TR has neither keys nor styles of its own. With the flags cleared first, its deletion shows
    // that they are set only for a real change.
    ref.CompatModified = false;
    ref.SetModified(ttCSS, false);
    ref.DeleteTag("TR", ttHTML);
    EXPECT_FALSE(ref.CompatModified);
    EXPECT_FALSE(ref.Modified(ttCSS));
}

// Compatibility keys belong to HTML, so the key card survives the deletion of the WML tag with the
// same name. The rule card in the set of p does not.
TEST_F(ReferenceModel, DeletingAnEntryOfAnotherKindAlsoDropsItsRules) {
    Tag("card", ttWML);
    Tag("p", ttWML);
    auto* p = static_cast<TTagRulesSet*>(syntax.GetRules(ttWML)->AddRulesSet("p"));
    p->AddRule("card");
    syntax.GetRules(ttWML)->AddRulesSet("card");
    ref.Compatibility.Add("card", 2);
    ref.DeleteTag("card", ttWML);
    EXPECT_EQ(TagNames(ttWML), (TStrings{"p"}));
    EXPECT_EQ(syntax.GetRules(ttWML)->FindRulesSet("card"), nullptr);
    EXPECT_EQ(p->RuleCount(), 0);
    EXPECT_EQ(CompatKeys(), (TStrings{"card=2"}));
}

// The kinds whose rules compare names with case may hold two entries that
// differ only in case; the model finds the first of them, ignoring case. The
// rules that follow a deletion or a renaming are those of the very entry that
// the model deleted or renamed.
TEST_F(ReferenceModel, RulesFollowTheEntryTheModelChangesInExactCaseKinds) {
    struct TCase {
        TTagType kind;
        bool rename;
        TStrings tags;  // after the change
        TStrings sets;  // names that have a rules set after the change
    };
    // Each case asks for Item, but item was added first and is the one the model finds. Deleting
    // leaves Item, and renaming gives Other in the place of item.
    const TCase cases[] = {
        {ttXML, false, {"Item"}, {"Item"}},
        {ttWML, false, {"Item"}, {"Item"}},
        {ttJS, false, {"Item"}, {"Item"}},
        {ttPHP, false, {"Item"}, {"Item"}},
        {ttXML, true, {"Other", "Item"}, {"Other", "Item"}},
        {ttWML, true, {"Other", "Item"}, {"Other", "Item"}},
        {ttJS, true, {"Other", "Item"}, {"Other", "Item"}},
        {ttPHP, true, {"Other", "Item"}, {"Other", "Item"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.rename ? "rename in kind " : "delete in kind ") +
                     std::to_string(c.kind));
        // Declared before the model that points to it, so that it is destroyed after it.
        THTMLSyntaxParser2 rules;
        THTMLReference model(&types);
        model.Syntax = &rules;
        TRefRules& kindRules = *rules.GetRules(c.kind);
        for (const char* name : {"item", "Item"}) {
            model.Tags(c.kind).Add(name, std::make_unique<TTagList>());
            kindRules.AddRulesSet(name);
        }
        // The addresses tell the two sets apart after the change: Item must still lead to the
        // second, and after a renaming Other must lead to the first. A deletion may free the
        // first, so it is not looked at in that case.
        TRulesSet* first = kindRules.FindRulesSet("item");
        TRulesSet* second = kindRules.FindRulesSet("Item");
        ASSERT_NE(first, second);

        if (c.rename)
            model.RenameTag("Item", "Other", c.kind);
        else
            model.DeleteTag("Item", c.kind);

        TStrings tags;
        for (const auto& entry : model.Tags(c.kind))
            tags.push_back(entry.Name());
        EXPECT_EQ(tags, c.tags);
        EXPECT_EQ(kindRules.FindRulesSet("item"), nullptr);
        EXPECT_EQ(kindRules.FindRulesSet("Item"), second);
        if (c.rename) {
            EXPECT_EQ(kindRules.FindRulesSet("Other"), first);
        }
        TStrings sets;
        for (const char* name : {"item", "Item", "Other"})
            if (kindRules.FindRulesSet(name))
                sets.push_back(name);
        // The names are probed in a fixed order that differs from the one in the cases, so both
        // lists are sorted before they are compared.
        std::sort(sets.begin(), sets.end());
        TStrings expected = c.sets;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sets, expected);
    }
}

TEST_F(ReferenceModel, DeletingAnAttributeRemovesItsKeysAndRules) {
    Tag("TD", ttHTML, {{"align", text}, {"alignx", text}});
    Tag("TD", ttWML, {{"align", text}});
    auto* td = static_cast<TTagRulesSet*>(syntax.GetRules(ttHTML)->AddRulesSet("TD"));
    td->AddRule("align")->SetRuleKind(rkURL);
    td->AddRule("alignx")->SetRuleKind(rkURL);
    // Deletion takes the key itself and whatever follows it after a dot, in any case: TD.align and
    // TD.ALIGN.x. A longer name such as TD.alignx, or a key without the tag, is left.
    for (const char* key : {"TD.align", "TD.ALIGN.x", "TD.alignx", ".align", "TD.align-"})
        ref.Compatibility.Add(key, 3);

    ref.DeleteAttribute("TD", ttWML, "align");  // HTML keys are not WML's to remove
    EXPECT_EQ(ref.Compatibility.Count(), 5u);
    EXPECT_FALSE(ref.CompatModified);

    ref.DeleteAttribute("td", ttHTML, "ALIGN");
    EXPECT_EQ(ref.Tags(ttHTML).FindObject("td")->Count(), 1);
    EXPECT_EQ(CompatKeys(), (TStrings{".align=3", "TD.align-=3", "TD.alignx=3"}));
    EXPECT_TRUE(ref.CompatModified);
    EXPECT_EQ(td->RuleCount(), 1);

    ref.CompatModified = false;
    ref.DeleteAttribute("td", ttHTML, "absent");
    ref.DeleteAttribute("absent", ttHTML, "alignx");
    EXPECT_EQ(ref.Compatibility.Count(), 3u);
    EXPECT_FALSE(ref.CompatModified);
}

// A key refers to the property if one of its parts between dots is exactly !color in any case. So
// .!color.x goes, while x!color, TD.!color-x.y and .color stay. Sub-style pairs go when the
// property is on either side, child or parent.
TEST_F(ReferenceModel, DeletingAStylePropertyRemovesItEverywhere) {
    ref.Styles.Add("color", color);
    ref.Styles.Add("colors", text);
    ref.SetTagStyle("color", "TD", true);
    ref.SetTagStyle("COLOR", "P", true);
    ref.SetTagStyle("colors", "P", true);
    ref.SubStyles.Add("color=border");
    ref.SubStyles.Add("border-color=Color");
    ref.SubStyles.Add("colors=border");
    for (const char* key : {".!color", "TD.!COLOR", ".!color.x", ".!colors", ".!colxr", "x!color",
                            "TD.!color-x.y", ".color"})
        ref.Compatibility.Add(key, 2);

    ref.DeleteStyle("Color");
    EXPECT_EQ(StyleNames(), (TStrings{"colors"}));
    EXPECT_EQ(CompatKeys(),
              (TStrings{".!colors=2", ".!colxr=2", ".color=2", "TD.!color-x.y=2", "x!color=2"}));
    EXPECT_TRUE(ref.CompatModified);
    EXPECT_TRUE(ref.Modified(ttCSS));
    EXPECT_EQ(ref.SubStyles.ToVector(), (TStrings{"colors=border"}));
    ASSERT_TRUE(ref.TagStyles.Contains("TD"));  // left empty, as deleted
    // SetTagStyle would drop the entry along with its last style; DeleteStyle leaves it in place.
    EXPECT_TRUE(ref.TagStyles.FindObject("TD")->Empty());
    EXPECT_EQ(ref.TagStyles.FindObject("P")->Count(), 1);

    ref.CompatModified = false;
    ref.DeleteStyle("absent");
    EXPECT_FALSE(ref.CompatModified);
}

// The new name sorts differently on purpose: color stood between a-color and margin, and z-color
// has to move behind margin.
TEST_F(ReferenceModel, RenamingAStylePropertyKeepsEveryListSorted) {
    ref.Styles.Add("a-color", color);
    ref.Styles.Add("margin", text);
    ref.Styles.Add("color", color);
    ref.SetTagStyle("color", "TD", true);
    ref.SubStyles.Add("color=border");
    ref.SubStyles.Add("border-color=COLOR");
    // In the last key the part !colorx only begins like the property. The search has to go on past
    // it to the later !color, which gives TD.!colorx.!z-color.
    for (const char* key : {".!color", "TD.!Color", ".!color.x", ".!colors", "TD.!colorx.!color"})
        ref.Compatibility.Add(key, 2);

    EXPECT_FALSE(ref.RenameStyle("color", "MARGIN"));
    EXPECT_FALSE(ref.RenameStyle("absent", "x"));
    EXPECT_FALSE(ref.Modified(ttCSS));

    EXPECT_TRUE(ref.RenameStyle("COLOR", "z-color"));
    EXPECT_EQ(StyleNames(), (TStrings{"a-color", "margin", "z-color"}));
    EXPECT_EQ(*ref.Styles.Find("z-color"), color);
    EXPECT_EQ(CompatKeys(), (TStrings{".!colors=2", ".!z-color=2", ".!z-color.x=2",
                                      "TD.!colorx.!z-color=2", "TD.!z-color=2"}));
    EXPECT_TRUE(ref.CompatModified);
    EXPECT_EQ(ref.TagStyles.FindObject("TD")->Name(0), "z-color");
    // The pairs are renamed where they stand, z-color before border-color, on both the child and
    // the parent side.
    EXPECT_EQ(ref.SubStyles.ToVector(), (TStrings{"z-color=border", "border-color=z-color"}));
}

// Entries point to their types, so the lists of all kinds as well as the style properties have to
// be walked. The title, whose type is another one, shows that only matching pointers change.
TEST_F(ReferenceModel, ReplaceTypeRebindsAttributesAndStyles) {
    Tag("P", ttHTML, {{"align", text}, {"title", caption}});
    Tag("x", ttPHP, {{"a", text}});
    ref.Styles.Add("margin", text);
    ref.ReplaceType(text, color);
    EXPECT_EQ(ref.Tags(ttHTML).FindObject("P")->Type(0), color);
    EXPECT_EQ(ref.Tags(ttHTML).FindObject("P")->Type(1), caption);
    EXPECT_EQ(ref.Tags(ttPHP).FindObject("x")->Type(0), color);
    EXPECT_EQ(*ref.Styles.Find("margin"), color);
}

// With no rules holder each edit has to skip the rules and still change the names. The calls build
// on one another: TH and valign exist only because the renamings before them worked.
TEST_F(ReferenceModel, EditsWithoutARulesHolderLeaveRulesAlone) {
    ref.Syntax = nullptr;
    Tag("TD", ttHTML, {{"align", text}});
    EXPECT_TRUE(ref.RenameTag("TD", "TH", ttHTML));
    EXPECT_TRUE(ref.RenameAttribute("TH", ttHTML, "align", "valign"));
    ref.DeleteAttribute("TH", ttHTML, "valign");
    ref.DeleteTag("TH", ttHTML);
    EXPECT_TRUE(ref.Tags(ttHTML).Empty());
}
