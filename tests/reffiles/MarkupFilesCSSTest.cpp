/*
 * Builds CSS reference files in memory from tables of properties and rules and holds LoadCSS and
 * SaveCSS to that layout. CSSFile turns the tables into bytes, LoadCSS fills the model's styles,
 * tag styles, pairs and rules from them, and SaveCSSBytes writes the model back for comparison.
 * The damage test compares State() before and after each refused load. Type names resolve against
 * the types the fixture makes, so a name such as "Unknown" loads as no type.
 */
#include "MarkupFilesFixture.h"

namespace {

struct TProperty {
    std::string name, type;
    TStrings tags, children;
};
struct TCSSRule {
    std::string name;
    TPairs descriptors;
};

std::string CSSFile(const std::vector<TProperty>& properties, const std::vector<TCSSRule>& rules,
                    bool spoilLast = false) {
    TFileBytes b(FileCode::CSS, static_cast<std::uint32_t>(properties.size()));
    for (const TProperty& p : properties) {
        b.Str(p.name).Str(p.type).Count(static_cast<std::uint32_t>(p.tags.size()));
        for (auto& t : p.tags)
            b.Str(t);
        b.Count(static_cast<std::uint32_t>(p.children.size()));
        for (auto& c : p.children)
            b.Str(c);
        // The damage goes to the last property only when there are no rules, otherwise to the last
        // rule, so every earlier record keeps a valid check value.
        b.Check(spoilLast && rules.empty() && &p == &properties.back());
    }
    // The number of rules belongs to no record. Raw keeps it out of the folding, so the first
    // rule's check value covers that rule alone.
    b.Raw(static_cast<std::uint32_t>(rules.size()));
    for (const TCSSRule& r : rules) {
        b.Str(r.name).Count(static_cast<std::uint32_t>(r.descriptors.size()));
        for (auto& [n, t] : r.descriptors)
            b.Str(n).Str(t);
        b.Check(spoilLast && &r == &rules.back());
    }
    return b.Bytes;
}

const std::vector<TProperty> Properties = {
    {"border", "Text", {"TD", "TH"}, {"border-color", "border-width"}},
    {"border-color", "Color", {"TD"}, {}},
    {"border-width", "Unknown", {}, {}},
};
const std::vector<TCSSRule> CSSRules = {
    {"@page", {{"size", "Text"}, {"marks", ""}}},
    {"@charset", {}},
};

// Each entry reads "child=parent", so a property's children are found by the part after the equals
// sign.
TStrings Pairs(const THTMLReference& ref) {
    return ref.SubStyles.ToVector();
}

}  // namespace

TEST_F(MarkupFilesTest, CSSFileFillsStylesTagsPairsAndRules) {
    // Set beforehand so that the last check on the flag shows the load clearing it.
    ref.SetModified(ttCSS, true);
    LoadCSS(target, CSSFile(Properties, CSSRules));

    ASSERT_EQ(ref.Styles.Count(), 3u);
    EXPECT_EQ(*ref.Styles.Find("border"), text);
    EXPECT_EQ(*ref.Styles.Find("BORDER-COLOR"), color);
    EXPECT_EQ(*ref.Styles.Find("border-width"), nullptr);
    TStringList tags;
    ref.GetStyleTags(tags, "border");
    EXPECT_EQ(tags.ToVector(), (TStrings{"TD", "TH"}));
    ref.GetStyleTags(tags, "border-color");
    EXPECT_EQ(tags.ToVector(), (TStrings{"TD"}));
    EXPECT_EQ(Pairs(ref), (TStrings{"border-color=border", "border-width=border"}));
    EXPECT_EQ(Names(ttCSS), (TStrings{"@page", "@charset"}));
    const TAttrList* page = ref.Tags(ttCSS).FindObject("@page");
    ASSERT_EQ(page->Count(), 2);
    EXPECT_EQ(page->Type(0), text);
    EXPECT_EQ(page->Type(1), nullptr);
    EXPECT_FALSE(ref.Modified(ttCSS));

    // A type the types lack is written as none, an empty type name.
    std::vector<TProperty> typeless = Properties;
    typeless[2].type = "";
    EXPECT_EQ(SaveCSSBytes(), CSSFile(typeless, CSSRules));
}

TEST_F(MarkupFilesTest, CSSPropertyWithoutTagsOrChildren) {
    ref.Styles.Add("color", color);
    // The check value is 20 00 00 00: folding restarts at position 0 for each text, so the length
    // bytes 05 and 05 cancel, as do "olor" and "olor", which leaves 'c' (63) xor 'C' (43) = 20.
    // The literal is split after \x05 because a following 'c' or 'C' would be taken as another hex
    // digit.
    const std::string expected("\xAC\xE4\x03\x10\x01\x00\x00\x00"
                               "\x05"
                               "color\x05"
                               "Color\x00\x00\x00\x00\x00\x00\x00\x00"
                               "\x20\x00\x00\x00"
                               "\x00\x00\x00\x00",
                               36);
    EXPECT_EQ(SaveCSSBytes(), expected);
}

TEST_F(MarkupFilesTest, ReadingCSSTwiceKeepsOnePairEach) {
    // The same child twice in one record, and in different case, is one pair.
    std::vector<TProperty> properties = Properties;
    properties[0].children.push_back("BORDER-COLOR");
    LoadCSS(target, CSSFile(properties, {}));
    LoadCSS(target, CSSFile(properties, {}));
    EXPECT_EQ(Pairs(ref), (TStrings{"border-color=border", "border-width=border"}));
}

TEST_F(MarkupFilesTest, CSSReloadHoldsOnlyTheNewFile) {
    LoadCSS(target, CSSFile(Properties, CSSRules));
    // P exists only through this edit, so finding TH alone after the second load shows that tag
    // styles are replaced and not merged.
    ref.SetTagStyle("border-width", "P", true);
    const std::vector<TProperty> other = {{"border", "Text", {"TH"}, {"border-width"}},
                                          {"margin", "Text", {}, {}}};
    LoadCSS(target, CSSFile(other, {{"@media", {}}}));

    // The pair is kept although the new file has no record for border-width itself.
    EXPECT_EQ(Pairs(ref), (TStrings{"border-width=border"}));
    EXPECT_EQ(ref.Styles.Count(), 2u);
    EXPECT_EQ(ref.TagStyles.Count(), 1u);
    EXPECT_TRUE(ref.TagStyles.Contains("TH"));
    EXPECT_EQ(Names(ttCSS), (TStrings{"@media"}));
    EXPECT_EQ(SaveCSSBytes(), CSSFile(other, {{"@media", {}}}));
}

TEST_F(MarkupFilesTest, DamagedCSSFileLeavesCSSAsItWas) {
    LoadCSS(target, CSSFile(Properties, CSSRules));
    ref.SetModified(ttCSS, true);
    ref.SubStyles.Add("x=y");  // an edit since: kept as well
    const std::string state = State();
    const TStyleSet* set = ref.TagStyles.FindObject("TD");
    const TAttrList* page = ref.Tags(ttCSS).FindObject("@page");

    const std::vector<TProperty> other = {{"margin", "Text", {"P"}, {"margin-top"}}};
    const std::string good = CSSFile(other, {{"@media", {{"type", "Text"}}}});
    std::vector<std::pair<std::string, std::string>> damaged = {
        {"last property's check value", CSSFile(other, {}, true)},
        {"last rule's check value", CSSFile(other, {{"@media", {}}}, true)},
        {"code of the SSI file", TFileBytes(FileCode::SSI, 0).Bytes},
    };
    // The whole file is left out, as n stops one short of its size; n = 0 gives an empty file.
    for (std::size_t n = 0; n < good.size(); ++n)
        damaged.emplace_back("cut at " + std::to_string(n), good.substr(0, n));
    for (auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        EXPECT_THROW(LoadCSS(target, bytes), EAbort);
        EXPECT_EQ(State(), state);
    }
    // Equal text could also come from rebuilt objects. Comparing addresses shows that pointers
    // taken before the failed loads still lead to the same objects.
    EXPECT_EQ(ref.TagStyles.FindObject("TD"), set);
    EXPECT_EQ(ref.Tags(ttCSS).FindObject("@page"), page);
}

TEST_F(MarkupFilesTest, ChildrenAreWrittenFromThePairs) {
    // A child whose name holds a "." is a name like any other: the count and
    // the names written agree, and the file reads back the same pairs.
    ref.Styles.Add("font", text);
    ref.Styles.Add("FONT-SIZE", text);
    ref.SubStyles.Add("font.x=font");
    // The parent is matched without regard to case, so FONT counts as "font". The next pair names
    // "other", which is no style, so no record carries it and it is missing after the reload.
    ref.SubStyles.Add("font-size=FONT");
    ref.SubStyles.Add("font-size=other");
    ref.SubStyles.Add("line-height=font-size");
    const std::string bytes = SaveCSSBytes();
    EXPECT_EQ(bytes, CSSFile({{"font", "Text", {}, {"font.x", "font-size"}},
                              {"FONT-SIZE", "Text", {}, {"line-height"}}},
                             {}));
    LoadCSS(target, bytes);
    // The parent part now takes the spelling of the record it was read from: "FONT" became "font",
    // and "font-size" became "FONT-SIZE".
    EXPECT_EQ(Pairs(ref), (TStrings{"font.x=font", "font-size=font", "line-height=FONT-SIZE"}));
}

TEST_F(MarkupFilesTest, StyleTagsAreWrittenInTagStylesOrder) {
    ref.Styles.Add("a", text);
    ref.Styles.Add("b", text);
    // TD is given to b before a has any tag, yet a's record comes first: records follow Styles,
    // while the tags inside a record follow TagStyles.
    ref.SetTagStyle("b", "TD", true);
    ref.SetTagStyle("a", "TH", true);
    ref.SetTagStyle("b", "TH", true);
    EXPECT_EQ(SaveCSSBytes(),
              CSSFile({{"a", "Text", {"TH"}, {}}, {"b", "Text", {"TD", "TH"}, {}}}, {}));
}
