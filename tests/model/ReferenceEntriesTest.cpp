/*
 * Checks the helpers that add, retype and remove single entries of a reference by name. They look
 * a name up without regard to case before adding it, so that a repeated call changes the present
 * entry. Operators also get a rules set through the holder that the reference points to, and there
 * the kind decides whether case counts. The tests build their entries in the fixture's reference
 * and then read its lists and rules back.
 */
#include "ModelFixture.h"

#include "model/ReferenceEntries.h"

using ReferenceEntries = ModelFixture;

TEST_F(ReferenceEntries, EnsureTagAppendsOnlyNewNames) {
    EnsureTag(ref, "TD", ttHTML);
    // The attribute marks the entry: had the next call replaced TD, the count below would be 0.
    // That call uses ttXHTML, which shares its list with ttHTML.
    ref.Tags(ttHTML).FindObject("TD")->Add("align", text);
    EnsureTag(ref, "td", ttXHTML);
    EnsureTag(ref, "@page", ttCSS);
    EXPECT_EQ(TagNames(ttHTML), (TStrings{"TD"}));
    EXPECT_EQ(ref.Tags(ttHTML).FindObject("TD")->Count(), 1);
    auto* page = dynamic_cast<TTagList*>(ref.Tags(ttCSS).FindObject("@page"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->RulesLoaded);
    EXPECT_EQ(syntax.GetRules(ttHTML)->Count(), 0);
    EXPECT_FALSE(ref.Modified(ttHTML));
}

TEST_F(ReferenceEntries, AddOperatorSetsTheRulesOfANewOrPresentOperator) {
    AddOperator(ref, "Math\\max", "Largest", "max({%a})", ttJS);
    AddOperator(ref, "MATH\\MAX", "Larger", "max2", ttJS);
    EXPECT_EQ(TagNames(ttJS), (TStrings{"Math\\max"}));
    // The name list ignores case and holds one entry, but these rules do not, so the second call
    // made a second set beside the first. For ttASPLang below, the rules ignore case too and the
    // one set is overwritten.
    TRefRules& rules = *syntax.GetRules(ttJS);
    auto* first = rules.FindOperatorRules("Math\\max");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Description, "Largest");
    // The rules compare JavaScript names with exact case.
    auto* second = rules.FindOperatorRules("MATH\\MAX");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Template, "max2");

    AddOperator(ref, "len", "Length", "len({%s})", ttASPLang);
    AddOperator(ref, "LEN", "Length of s", "LEN({%s})", ttASPLang);
    EXPECT_EQ(TagNames(ttASPLang), (TStrings{"len"}));
    EXPECT_EQ(syntax.GetRules(ttASPLang)->Count(), 1);
    EXPECT_EQ(syntax.GetRules(ttASPLang)->FindOperatorRules("len")->Template, "LEN({%s})");
    EXPECT_FALSE(ref.Modified(ttJS));

    ref.Syntax = nullptr;  // without a rules holder only the name is added
    AddOperator(ref, "eval", "", "", ttPHP);
    EXPECT_EQ(TagNames(ttPHP), (TStrings{"eval"}));
}

TEST_F(ReferenceEntries, TypesAreSetByNameAndAnUnknownNameRemoves) {
    SetAttributeType(ref, "P", "align", ttHTML, "text");
    SetAttributeType(ref, "P", "title", ttHTML, "TEXT");
    SetAttributeType(ref, "P", "title", ttHTML, "Border");
    SetStyleType(ref, "color", "Color");
    SetStyleType(ref, "margin", "Text");
    EXPECT_EQ(ref.GetPathType("p", "align", ttHTML), text);
    EXPECT_EQ(ref.GetPathType("p", "title", ttHTML), border);
    EXPECT_EQ(*ref.Styles.Find("color"), color);

    SetAttributeType(ref, "P", "align", ttHTML, "NoSuchType");
    SetStyleType(ref, "margin", "NoSuchType");
    // Removing from a tag that does not exist must not create it, so Q is absent from the names
    // below.
    SetAttributeType(ref, "Q", "cite", ttHTML, "NoSuchType");
    EXPECT_FALSE(ref.HasAttribute("P", "align", ttHTML));
    EXPECT_TRUE(ref.HasAttribute("P", "title", ttHTML));
    EXPECT_EQ(StyleNames(), (TStrings{"color"}));
    EXPECT_EQ(TagNames(ttHTML), (TStrings{"P"}));
}

// A pair is stored as child=parent, though the parent comes first in the call. The reversed pair
// is therefore a different one, and the last removal takes out only border-top=border.
TEST_F(ReferenceEntries, SubStylePairsAreKeptOnce) {
    AddSubStyle(ref, "border", "border-top");
    AddSubStyle(ref, "BORDER", "Border-Top");
    AddSubStyle(ref, "border-top", "border");
    EXPECT_EQ(ref.SubStyles.ToVector(), (TStrings{"border-top=border", "border=border-top"}));
    RemoveSubStyle(ref, "margin", "border");
    RemoveSubStyle(ref, "Border", "border-TOP");
    EXPECT_EQ(ref.SubStyles.ToVector(), (TStrings{"border=border-top"}));
}
