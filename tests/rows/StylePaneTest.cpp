#include "rows/StylePane.h"

#include "model/ReferenceEntries.h"
#include "reffiles/RefWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using TStrings = std::vector<std::string>;

// Style properties with a few sub-property pairs, and HTML tags with and
// without a style attribute, some with a style set of their own.
class StylePaneTest : public ::testing::Test, public TRefWorld {
protected:
    StylePaneTest() {
        MakeType("Text");
        MakeType<TStyleType>("Style");
        for (const char* style :
             {"margin", "margin-left", "margin-left-width", "marginal", "Margin-Top", "border",
              "border-top", "border-top-width", "color"})
            SetStyleType(Ref(), style, "Text");
        // Tags in file order, not sorted: the page sorts them.
        Attr("P", "style", "Style");
        Attr("div", "style", "Style");
        Attr("A", "style", "Style");
        Attr("BR", "clear", "Text");
        Attr("SPAN", "style", "Text");  // a style attribute of another type
        Ref().SetTagStyle("margin", "div", true);
        Ref().SetTagStyle("color", "A", true);
        Ref().SetModified(ttCSS, false);
    }

    void Attr(const char* tag, const char* attr, const char* type) {
        EnsureTag(Ref(), tag, ttHTML);
        SetAttributeType(Ref(), tag, attr, ttHTML, type);
    }
    static TStrings Names(const TCheckItems& items, bool (*keep)(const TCheckItem&)) {
        TStrings names;
        for (const TCheckItem& item : items)
            if (keep(item))
                names.push_back(item.Name);
        return names;
    }
    static TStrings All(const TCheckItems& items) {
        return Names(items, [](const TCheckItem&) { return true; });
    }
    static TStrings Checked(const TCheckItems& items) {
        return Names(items, [](const TCheckItem& i) { return i.Checked; });
    }
    static TStrings Disabled(const TCheckItems& items) {
        return Names(items, [](const TCheckItem& i) { return !i.Enabled; });
    }
    TStrings Pairs() { return Ref().SubStyles.ToVector(); }
    TStrings TagsOf(const char* style) {
        TStringList list;
        Ref().GetStyleTags(list, style);
        return list.ToVector();
    }
    TCheckItem& Item(TCheckItems& items, const std::string& name) {
        for (TCheckItem& item : items)
            if (item.Name == name)
                return item;
        ADD_FAILURE() << name;
        return items.front();
    }
    TStylePane pane;
};

}  // namespace

TEST_F(StylePaneTest, TagsAreThoseWithAStyleAttributeCheckedByTheirOwnSet) {
    pane = LoadStylePane(Ref(), "margin");
    EXPECT_EQ(pane.Property, "margin");
    EXPECT_EQ(All(pane.Tags), (TStrings{"A", "div", "P"}));
    // P has no set of its own (it takes every property) and is not checked.
    EXPECT_EQ(Checked(pane.Tags), (TStrings{"div"}));
    pane = LoadStylePane(Ref(), "COLOR");
    EXPECT_EQ(Checked(pane.Tags), (TStrings{"A"}));
}

// A page filled again and again keeps the sorted order of the tags; a change
// of the tags, or of their order in the model, sorts them afresh.
TEST_F(StylePaneTest, TheKeptTagOrderFollowsTheModel) {
    TStyleTagOrder kept;
    EXPECT_EQ(All(LoadStylePane(Ref(), "margin", &kept).Tags), (TStrings{"A", "div", "P"}));
    // The same tags: the kept order, with the checks of the property.
    pane = LoadStylePane(Ref(), "color", &kept);
    EXPECT_EQ(All(pane.Tags), (TStrings{"A", "div", "P"}));
    EXPECT_EQ(Checked(pane.Tags), (TStrings{"A"}));
    struct TCase {
        const char* what;
        std::function<void()> change;
        TStrings tags;
    } cases[] = {
        {"renamed", [&] { Ref().RenameTag("div", "Z", ttHTML); }, {"A", "P", "Z"}},
        {"added", [&] { Attr("B", "style", "Style"); }, {"A", "B", "P", "Z"}},
        {"style attribute gone",
         [&] { Ref().DeleteAttribute("P", ttHTML, "style"); },
         {"A", "B", "Z"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(All(LoadStylePane(Ref(), "margin", &kept).Tags), c.tags);
        EXPECT_EQ(All(LoadStylePane(Ref(), "margin").Tags), c.tags);
    }
}

// The sub-styles: every other property; the recorded children checked; the
// property's parents and their parents disabled, its children not.
TEST_F(StylePaneTest, SubStylesShowTheRecordedPairsAndDisableTheAncestors) {
    for (const char* pair : {"margin-left=margin", "Margin-Top=MARGIN", "margin=border",
                             "border=color", "margin-left-width=margin-left", "color=margin"})
        Ref().SubStyles.Add(pair);
    pane = LoadStylePane(Ref(), "margin");
    EXPECT_EQ(All(pane.SubStyles),
              (TStrings{"border", "border-top", "border-top-width", "color", "margin-left",
                        "margin-left-width", "Margin-Top", "marginal"}));
    EXPECT_EQ(Checked(pane.SubStyles), (TStrings{"color", "margin-left", "Margin-Top"}));
    // The pairs form a cycle through color back to margin; the walk ends.
    EXPECT_EQ(Disabled(pane.SubStyles), (TStrings{"border", "color"}));
}

// The page gathers the ancestors in one walk; it must find what the model's
// own question finds, cycles, case and dead ends included.
TEST_F(StylePaneTest, DisabledEntriesAreExactlyTheModelsAncestors) {
    const TStrings pairSets[] = {
        {"margin-left=margin", "margin=border", "border=color"},
        {"margin=border", "border=margin", "MARGIN=color"},
        {"margin=BORDER", "border=color", "Border=marginal", "color="},
        {"margin-left=margin", "marginal=margin-left"},
    };
    for (const TStrings& pairs : pairSets) {
        Ref().SubStyles.Clear();
        for (const std::string& pair : pairs)
            Ref().SubStyles.Add(pair);
        for (const char* property : {"margin", "margin-left", "marginal", "border"}) {
            SCOPED_TRACE(pairs.front() + " / " + property);
            pane = LoadStylePane(Ref(), property);
            for (const TCheckItem& item : pane.SubStyles)
                EXPECT_EQ(!item.Enabled, Ref().IsSubStyleOf(item.Name, property)) << item.Name;
        }
    }
}

TEST_F(StylePaneTest, AutoDefineChecksTheDirectSubPropertiesOnly) {
    struct TCase {
        const char* property;
        TStrings checked;
    } cases[] = {
        // Not the parts of parts, and not a name that only begins alike;
        // the case of the stem does not matter. margin-left is disabled for
        // margin (its parent here) and checked all the same.
        {"margin", {"margin-left", "Margin-Top"}},
        {"border", {"border-top"}},
        {"color", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.property);
        Ref().SubStyles.Clear();
        Ref().SubStyles.Add("marginal=" + std::string(c.property));  // checked before
        Ref().SubStyles.Add(std::string(c.property) + "=margin-left");
        pane = LoadStylePane(Ref(), c.property);
        EXPECT_EQ(Disabled(pane.SubStyles), (TStrings{"margin-left"}));
        AutoDefineSubStyles(pane);
        EXPECT_EQ(Checked(pane.SubStyles), c.checked);
    }
}

TEST_F(StylePaneTest, ApplyWritesThePairsAndTheTagsAfterYes) {
    Ref().SubStyles.Add("marginal=margin");
    Ref().SubStyles.Add("color=border");
    pane = LoadStylePane(Ref(), "margin");
    Item(pane.SubStyles, "marginal").Checked = false;
    Item(pane.SubStyles, "margin-left").Checked = true;
    Item(pane.Tags, "P").Checked = true;
    Item(pane.Tags, "div").Checked = false;
    messages.Answer(TMsgAnswer::Yes);
    EXPECT_TRUE(ApplyStylePane(Ref(), pane, messages));
    EXPECT_EQ(Pairs(), (TStrings{"color=border", "margin-left=margin"}));
    EXPECT_EQ(TagsOf("margin"), (TStrings{"P"}));
    // div's set held only margin: it goes, and div takes every property again.
    EXPECT_FALSE(Ref().TagStyles.Contains("div"));
    EXPECT_EQ(TagsOf("color"), (TStrings{"A"}));
    EXPECT_TRUE(Ref().Modified(ttCSS));
    ASSERT_EQ(messages.Shown().size(), 1u);
    const TShownMessage& asked = messages.Shown()[0];
    EXPECT_EQ(asked.caption, "Confirm");
    EXPECT_EQ(asked.text, "Do you want to confirm the changes?");
    EXPECT_EQ(asked.icon, TMsgIcon::Question);
    EXPECT_EQ(asked.buttons, TMsgButtons::YesNo);

    // Applied unchanged, the page writes what the model holds already.
    pane = LoadStylePane(Ref(), "margin");
    messages.Answer(TMsgAnswer::Yes);
    ApplyStylePane(Ref(), pane, messages);
    EXPECT_EQ(Pairs(), (TStrings{"color=border", "margin-left=margin"}));
    EXPECT_EQ(TagsOf("margin"), (TStrings{"P"}));
}

TEST_F(StylePaneTest, NoToTheConfirmationWritesNothing) {
    Ref().SubStyles.Add("marginal=margin");
    pane = LoadStylePane(Ref(), "margin");
    AutoDefineSubStyles(pane);
    Item(pane.Tags, "P").Checked = true;
    messages.Answer(TMsgAnswer::No);
    EXPECT_FALSE(ApplyStylePane(Ref(), pane, messages));
    EXPECT_EQ(Pairs(), (TStrings{"marginal=margin"}));
    EXPECT_EQ(TagsOf("margin"), (TStrings{"div"}));
    EXPECT_FALSE(Ref().TagStyles.Contains("P"));
    EXPECT_FALSE(Ref().Modified(ttCSS));
}
