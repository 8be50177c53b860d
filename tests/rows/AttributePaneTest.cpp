#include "rows/AttributePane.h"

#include "model/ReferenceEntries.h"
#include "model/SyntaxParser2.h"
#include "reffiles/RefWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using C = TAttrChoice;

// HTML tags "IMG" (src as URL, with rules), "A" (href as URL), "B" (src as
// Text) and "NOSET" without a rules set.
class AttributePaneTest : public ::testing::Test, public TRefWorld {
protected:
    AttributePaneTest() {
        MakeType("Text");
        MakeType("URL");
        Attr("IMG", "src", "URL");
        Attr("IMG", "alt", "Text");
        Attr("A", "href", "URL");
        Attr("B", "src", "Text");
        Attr("NOSET", "src", "URL");
        for (const char* tag : {"IMG", "A", "B"})
            Syntax().GetRules(ttHTML)->AddRulesSet(tag);
        Set("IMG")->AddRule("BODY", rkEmbracing);
        Ref().SetModified(ttHTML, false);
    }
    void Attr(const char* tag, const char* attr, const char* type) {
        EnsureTag(Ref(), tag, ttHTML);
        SetAttributeType(Ref(), tag, attr, ttHTML, type);
    }
    TTagRulesSet* Set(const char* tag) { return Syntax().GetRules(ttHTML)->FindTagRules(tag); }
    std::vector<std::string> Rules(const char* tag) {
        std::vector<std::string> out;
        const TTagRulesSet* set = Set(tag);
        for (int i = 0; set != nullptr && i < set->RuleCount(); ++i)
            out.push_back(std::to_string(set->GetRule(i)->RuleKind()) + ":" +
                          set->GetRule(i)->Name());
        return out;
    }
    std::string TypeOf(const char* tag, const char* attr) {
        return Ref().HasAttribute(tag, attr, ttHTML) ? Ref().GetPathType(tag, attr, ttHTML)->Name()
                                                     : "-";
    }
};

}  // namespace

TEST(AttributePaneRules, LoadedEnabledAndNoneShownByTheChoice) {
    struct TCase {
        C choice;
        bool loadedEnabled, noneVisible;
    } cases[] = {
        {C::None, false, false},
        {C::URL, true, true},
        {C::URLBase, false, true},
        {C::Anchor, false, true},
    };
    for (const TCase& c : cases) {
        TAttributePaneData data;
        data.Choice = c.choice;
        EXPECT_EQ(AttrLoadedEnabled(data), c.loadedEnabled) << static_cast<int>(c.choice);
        EXPECT_EQ(AttrNoneVisible(data), c.noneVisible) << static_cast<int>(c.choice);
    }
    for (int kind = 0; kind <= 11; ++kind)
        EXPECT_EQ(AttrMultipleTagsOffered(kind), kind == 0 || kind == 2 || kind == 4 || kind == 5)
            << kind;
}

// The rules of the attribute's name, in any case, make the page; rules of
// other names and the tag rules do not.
TEST_F(AttributePaneTest, LoadReadsTheRulesOfTheAttribute) {
    struct TCase {
        std::vector<std::pair<std::uint8_t, const char*>> rules;
        bool mandatory;
        C choice;
        bool loaded;
    } cases[] = {
        {{}, false, C::None, false},
        {{{rkURL, "src"}}, false, C::URL, false},
        {{{rkURLLoaded, "SRC"}}, false, C::URL, true},
        {{{rkMandatory, "src"}, {rkURLBase, "src"}}, true, C::URLBase, false},
        {{{rkAnchor, "src"}}, false, C::Anchor, false},
        {{{rkURLLoaded, "src"}, {rkAnchor, "src"}}, false, C::Anchor, false},
        {{{rkMandatory, "alt"}, {rkURL, "alt"}, {rkEmbracing, "src"}}, false, C::None, false},
    };
    for (const TCase& c : cases) {
        TTagRulesSet* set = Set("IMG");
        set->ClearRules();
        for (const auto& [kind, name] : c.rules)
            set->AddRule(name, kind);
        const TAttributePaneData data = LoadAttributePane(Ref(), "IMG", "src", ttHTML);
        EXPECT_TRUE(data.HasRules);
        EXPECT_EQ(data.Mandatory, c.mandatory);
        EXPECT_EQ(data.Choice, c.choice);
        EXPECT_EQ(data.Loaded, c.loaded);
    }
    EXPECT_FALSE(LoadAttributePane(Ref(), "NOSET", "src", ttHTML).HasRules);
}

// The attribute's rules are replaced by what the page shows; the rules of
// other attributes and the tag rules stay, in their order.
TEST_F(AttributePaneTest, ApplyAttributeRulesReplacesTheAttributesRules) {
    struct TCase {
        bool mandatory;
        C choice;
        bool loaded;
        std::vector<std::string> rules;  // after BODY and the rule of "alt"
    } cases[] = {
        {false, C::None, false, {}},           {true, C::None, true, {"5:src"}},
        {false, C::URL, false, {"3:src"}},     {true, C::URL, true, {"5:src", "4:src"}},
        {false, C::URLBase, false, {"2:src"}}, {false, C::Anchor, false, {"6:src"}},
    };
    for (const TCase& c : cases) {
        TTagRulesSet* set = Set("IMG");
        set->ClearRules();
        set->AddRule("BODY", rkEmbracing);
        set->AddRule("SRC", rkAnchor);
        set->AddRule("alt", rkMandatory);
        set->AddRule("src", rkURLLoaded);
        TAttributePaneData data;
        data.HasRules = true;
        data.Mandatory = c.mandatory;
        data.Choice = c.choice;
        data.Loaded = c.loaded;
        ApplyAttributeRules(Ref(), "IMG", "src", ttHTML, data);
        std::vector<std::string> expected{"0:BODY", "5:alt"};
        expected.insert(expected.end(), c.rules.begin(), c.rules.end());
        EXPECT_EQ(Rules("IMG"), expected);
    }
    ApplyAttributeRules(Ref(), "NOSET", "src", ttHTML, {.HasRules = true, .Mandatory = true});
    EXPECT_EQ(Syntax().GetRules(ttHTML)->FindTagRules("NOSET"), nullptr);
}

// The list holds every tag sorted; a tag is checked when its attribute has
// the very type of the row.
TEST_F(AttributePaneTest, MultipleTagsListChecksTheTagsWithTheType) {
    const TCheckItems items = MultipleTagsList(Ref(), ttHTML, "src", "URL");
    std::vector<std::string> names;
    std::vector<bool> checked;
    for (const TCheckItem& item : items) {
        names.push_back(item.Name);
        checked.push_back(item.Checked);
        EXPECT_TRUE(item.Enabled);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "IMG", "NOSET"}));
    EXPECT_EQ(checked, (std::vector<bool>{false, false, true, true}));
    // A type that does not exist checks nothing.
    for (const TCheckItem& item : MultipleTagsList(Ref(), ttHTML, "src", "Nothing"))
        EXPECT_FALSE(item.Checked) << item.Name;
}

// The name of a row still being edited may be one the row protocol will
// refuse: a leading "!" would be written as a style property of the CSS
// reference. Nothing is written for it.
TEST_F(AttributePaneTest, ApplyMultipleTagsWritesNoNameWithTheStyleMark) {
    TCheckItems items = MultipleTagsList(Ref(), ttHTML, "!x", "URL");
    for (TCheckItem& item : items)
        item.Checked = item.Name == "A";
    Ref().SetModified(ttHTML, false);
    Ref().SetModified(ttCSS, false);
    Ref().CompatModified = false;
    ApplyMultipleTags(Ref(), ttHTML, "!x", "URL", 3, items, TAttributePaneData{});
    EXPECT_FALSE(Ref().Styles.Contains("x"));
    EXPECT_FALSE(Ref().HasAttribute("A", "!x", ttHTML));
    EXPECT_FALSE(Ref().Modified(ttCSS));
    EXPECT_FALSE(Ref().CompatModified);
}

// Checked tags get the attribute with the type, the compatibility and the
// rules; unchecked tags lose it only when it has that very type.
TEST_F(AttributePaneTest, ApplyMultipleTagsAddsAndRemoves) {
    TCheckItems items = MultipleTagsList(Ref(), ttHTML, "src", "URL");
    for (TCheckItem& item : items)
        item.Checked = item.Name == "A" || item.Name == "IMG";
    TAttributePaneData data;
    data.HasRules = true;
    data.Choice = C::URL;
    data.Loaded = true;
    ApplyMultipleTags(Ref(), ttHTML, "src", "URL", 3, items, data);
    EXPECT_EQ(TypeOf("A", "src"), "URL");
    EXPECT_EQ(TypeOf("IMG", "src"), "URL");
    EXPECT_EQ(TypeOf("B", "src"), "Text");  // another type: left alone
    EXPECT_EQ(TypeOf("NOSET", "src"), "-");
    EXPECT_EQ(Ref().GetCompatibility("A.src"), 4);
    EXPECT_EQ(Ref().GetCompatibility("IMG.src"), 4);
    EXPECT_EQ(Rules("A"), (std::vector<std::string>{"4:src"}));
    EXPECT_EQ(Rules("IMG"), (std::vector<std::string>{"0:BODY", "4:src"}));
    EXPECT_TRUE(Ref().Modified(ttHTML));
    EXPECT_TRUE(Ref().CompatModified);
}
