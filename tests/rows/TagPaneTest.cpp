#include "rows/TagPane.h"

#include "model/ReferenceEntries.h"
#include "model/SyntaxParser2.h"
#include "reffiles/RefWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using E = TEndTagChoice;

// HTML tags with rules sets: "TABLE" structural with rules, "TR" plain, and
// "NOSET", a tag without a rules set; XML "note".
class TagPaneTest : public ::testing::Test, public TRefWorld {
protected:
    TagPaneTest() {
        MakeType("Text");
        for (const char* tag : {"TABLE", "TR", "BODY", "NOSET"})
            EnsureTag(Ref(), tag, ttHTML);
        SetAttributeType(Ref(), "TABLE", "border", ttHTML, "Text");
        TTagRulesSet* table = Set(ttHTML, "TABLE");
        table->EndTag = 0;
        table->Structural = 1;
        table->AddRule("BODY", rkEmbracing);
        table->AddRule("border", rkMandatory);
        table->AddRule("DIV", rkEmbracing);
        table->AddRule("TBODY", rkEquivalent);
        Set(ttHTML, "TR")->EndTag = 1;
        Set(ttHTML, "BODY")->Structural = 1;
        EnsureTag(Ref(), "note", ttXML);
        Set(ttXML, "note");
        BuildStructuralTags(&Syntax(), structural);
        Ref().SetModified(ttHTML, false);
    }

    TTagRulesSet* Set(TTagType kind, const char* tag) {
        return static_cast<TTagRulesSet*>(Syntax().GetRules(kind)->AddRulesSet(tag));
    }
    const TTagRulesSet* Find(TTagType kind, const std::string& tag) {
        return Syntax().GetRules(kind)->FindTagRules(tag);
    }
    // The rules of a set as "kind:name", in order.
    std::vector<std::string> Rules(TTagType kind, const std::string& tag) {
        std::vector<std::string> out;
        const TTagRulesSet* set = Find(kind, tag);
        for (int i = 0; set != nullptr && i < set->RuleCount(); ++i)
            out.push_back(std::to_string(set->GetRule(i)->RuleKind()) + ":" +
                          set->GetRule(i)->Name());
        return out;
    }
    TTagApply Apply(std::string& tag, const TTagPaneData& data, TTagType kind = ttHTML) {
        return ApplyTagPane(Ref(), structural, messages, tag, kind, data);
    }

    TStructuralTags structural;
};

}  // namespace

// The end tag decides which boxes may be set, and choosing one unchecks
// what it disables; the structural box alone decides the equivalent tags.
TEST(TagPaneRules, EndTagAndStructuralEnableTheBoxes) {
    struct TCase {
        E choice;
        bool startOptional, structural, dontInterpret;  // enabled, and kept after the choice
    } cases[] = {
        {E::Required, false, true, true},
        {E::Optional, true, true, false},
        {E::Forbidden, false, false, false},
        {E::None, false, true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        TTagPaneData data;
        data.StartOptional = data.Structural = data.DontInterpret = true;
        ChooseEndTag(data, c.choice);
        const TTagPaneEnabled e = TagPaneEnabled(data);
        EXPECT_EQ(e.StartOptional, c.startOptional);
        EXPECT_EQ(e.Structural, c.structural);
        EXPECT_EQ(e.DontInterpret, c.dontInterpret);
        EXPECT_EQ(data.StartOptional, c.startOptional);
        EXPECT_EQ(data.Structural, c.structural);
        EXPECT_EQ(data.DontInterpret, c.dontInterpret);
        // "forbidden" unchecks the structural box, which disables the equivalent tags.
        EXPECT_EQ(e.Equivalent, c.structural);
    }
}

TEST(TagPaneRules, AddingANameKeepsTheListSortedAndRefusesItInAnyCase) {
    std::vector<std::string> list{"BODY", "TABLE"};
    EXPECT_TRUE(AddTagName(list, "HTML"));
    EXPECT_FALSE(AddTagName(list, "html"));
    EXPECT_FALSE(AddTagName(list, "Body"));
    EXPECT_TRUE(AddTagName(list, "a"));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "BODY", "HTML", "TABLE"}));
    EXPECT_TRUE(RemoveTagName(list, 1));
    EXPECT_FALSE(RemoveTagName(list, 3));
    EXPECT_FALSE(RemoveTagName(list, -1));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "HTML", "TABLE"}));
}

TEST_F(TagPaneTest, LoadShowsEndTagAndCompatibilityCodes) {
    struct TCase {
        int endTag;
        E choice;
        bool startOptional, empty;
    } ends[] = {
        {0, E::Required, false, false},  {1, E::Optional, false, false},
        {2, E::Forbidden, false, false}, {3, E::Optional, true, false},
        {4, E::None, false, true},
    };
    for (const TCase& c : ends) {
        SCOPED_TRACE(c.endTag);
        Set(ttHTML, "TR")->EndTag = static_cast<std::uint8_t>(c.endTag);
        const TTagPaneData data = LoadTagPane(Ref(), structural, "TR", ttHTML);
        EXPECT_EQ(data.EndTag, c.choice);
        EXPECT_EQ(data.StartOptional, c.startOptional);
        EXPECT_EQ(data.EmptyTag, c.empty);
    }
    // The list has entries for the codes 1 to 5 only; an HTML tag without a
    // code of its own is standard.
    const int entries[] = {0, 0, 1, 2, 3, 4, -1, -1};
    for (int code = 0; code <= 7; ++code) {
        Ref().SetCompatibility("TR", static_cast<std::uint8_t>(code));
        EXPECT_EQ(LoadTagPane(Ref(), structural, "TR", ttHTML).Compat, entries[code]) << code;
    }
}

TEST_F(TagPaneTest, LoadShowsTheRulesSortedAndTheStructuralTags) {
    const TTagPaneData data = LoadTagPane(Ref(), structural, "TABLE", ttHTML);
    EXPECT_TRUE(data.HasRules);
    EXPECT_EQ(data.Name, "TABLE");
    EXPECT_TRUE(data.Structural);
    EXPECT_EQ(data.Embracing, (std::vector<std::string>{"BODY", "DIV"}));
    EXPECT_EQ(data.Equivalent, (std::vector<std::string>{"TBODY"}));
    EXPECT_EQ(data.AllStructural, (std::vector<std::string>{"BODY", "TABLE"}));
}

// A tag without a rules set shows its name with nothing else, and applying
// the page writes nothing, not even a rename.
TEST_F(TagPaneTest, ATagWithoutRulesIsShownAndNeverWritten) {
    Ref().SetCompatibility("NOSET", 3);
    TTagPaneData data = LoadTagPane(Ref(), structural, "NOSET", ttHTML);
    EXPECT_FALSE(data.HasRules);
    EXPECT_EQ(data.Name, "NOSET");
    data.Name = "OTHER";
    data.Compat = 0;
    data.CompatChosen = true;
    std::string tag = "NOSET";
    EXPECT_EQ(Apply(tag, data), TTagApply::Applied);
    EXPECT_EQ(tag, "NOSET");
    EXPECT_TRUE(Ref().Tags(ttHTML).Contains("NOSET"));
    EXPECT_EQ(Ref().GetCompatibility("NOSET"), 3);
    EXPECT_FALSE(Ref().Modified(ttHTML));
}

// The compatibility list is written only when the user chose an entry: a
// code it has no entry for (6, 7) survives an apply of the other settings.
TEST_F(TagPaneTest, CompatibilityWrittenOnlyWhenChosen) {
    struct TCase {
        int stored;
        bool chosen;
        int entry;
        int expected;
    } cases[] = {
        {6, false, -1, 6}, {7, false, -1, 7}, {0, false, -1, 1},
        {3, false, 2, 3},  {6, true, 1, 2},   {2, true, 4, 5},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.stored);
        Ref().SetCompatibility("TR", static_cast<std::uint8_t>(c.stored));
        TTagPaneData data = LoadTagPane(Ref(), structural, "TR", ttHTML);
        data.DontInterpret = !data.DontInterpret;
        data.CompatChosen = c.chosen;
        if (c.chosen)
            data.Compat = c.entry;
        std::string tag = "TR";
        EXPECT_EQ(Apply(tag, data), TTagApply::Applied);
        EXPECT_EQ(Ref().GetCompatibility("TR"), c.expected);
    }
}

// The end tag, the boxes and the tag rules are written; the attribute rules
// of the set stay; the structural tags of the kind follow the box.
TEST_F(TagPaneTest, ApplyWritesTheSettingsAndTheTagRules) {
    TTagPaneData data = LoadTagPane(Ref(), structural, "TABLE", ttHTML);
    ChooseEndTag(data, E::Optional);
    data.StartOptional = true;
    data.Structural = false;
    data.Embracing = {"HTML"};
    data.Equivalent = {"TFOOT", "THEAD"};
    std::string tag = "TABLE";
    EXPECT_EQ(Apply(tag, data), TTagApply::Applied);
    const TTagRulesSet* set = Find(ttHTML, "TABLE");
    EXPECT_EQ(set->EndTag, 3);
    EXPECT_EQ(set->Structural, 0);
    EXPECT_EQ(Rules(ttHTML, "TABLE"),
              (std::vector<std::string>{"5:border", "0:HTML", "1:TFOOT", "1:THEAD"}));
    EXPECT_EQ(structural[ttHTML]->ToVector(), (std::vector<std::string>{"BODY"}));
    EXPECT_TRUE(Ref().Modified(ttHTML));

    data.Structural = true;
    ChooseEndTag(data, E::Forbidden);  // unchecks it again
    EXPECT_EQ(Apply(tag, data), TTagApply::Applied);
    EXPECT_EQ(set->EndTag, 2);
    EXPECT_EQ(structural[ttHTML]->ToVector(), (std::vector<std::string>{"BODY"}));
    data.Structural = true;
    ChooseEndTag(data, E::Required);
    EXPECT_EQ(Apply(tag, data), TTagApply::Applied);
    EXPECT_EQ(structural[ttHTML]->ToVector(), (std::vector<std::string>{"BODY", "TABLE"}));
}

// Outside HTML the end tag is "empty tag" or not, and every applied tag is
// a structural tag of its kind.
TEST_F(TagPaneTest, XMLElementsGetTheEmptyTagAndBecomeStructural) {
    for (bool empty : {true, false}) {
        TTagPaneData data = LoadTagPane(Ref(), structural, "note", ttXML);
        data.EmptyTag = empty;
        std::string tag = "note";
        EXPECT_EQ(Apply(tag, data, ttXML), TTagApply::Applied);
        EXPECT_EQ(Find(ttXML, "note")->EndTag, empty ? 4 : 0);
        EXPECT_EQ(structural[ttXML]->ToVector(), (std::vector<std::string>{"note"}));
    }
    // A rename outside HTML is done too, though the model reports only an
    // HTML rename as such.
    TTagPaneData data = LoadTagPane(Ref(), structural, "note", ttXML);
    data.Name = "memo";
    std::string tag = "note";
    messages.Answer(TMsgAnswer::Yes);
    EXPECT_EQ(Apply(tag, data, ttXML), TTagApply::Renamed);
    EXPECT_EQ(tag, "memo");
    EXPECT_TRUE(Ref().Tags(ttXML).Contains("memo"));
    EXPECT_NE(Find(ttXML, "memo"), nullptr);
    EXPECT_EQ(structural[ttXML]->ToVector(), (std::vector<std::string>{"memo"}));
}

// A new name is asked for: Yes renames (the structural tags follow), No
// writes the settings to the old name, Cancel and a name the kind has
// already write nothing and refuse.
TEST_F(TagPaneTest, RenameAskedAndRefusedForADuplicate) {
    struct TCase {
        const char* newName;
        TMsgAnswer answer;  // OK: not asked
        TTagApply result;
        const char* tagAfter;
        bool written;
        std::size_t boxes;
    } cases[] = {
        {"table", TMsgAnswer::OK, TTagApply::Applied, "TABLE", true, 0},  // case only
        {"GRID", TMsgAnswer::Cancel, TTagApply::Refused, "TABLE", false, 1},
        {"tr", TMsgAnswer::Yes, TTagApply::Refused, "TABLE", false, 2},
        {"GRID", TMsgAnswer::No, TTagApply::Applied, "TABLE", true, 1},
        {"GRID", TMsgAnswer::Yes, TTagApply::Renamed, "GRID", true, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.newName + std::string(" ") + std::to_string(static_cast<int>(c.answer)));
        std::string tag = "TABLE";
        Set(ttHTML, "TABLE")->DontInterpret = 0;
        const std::size_t shown = messages.Shown().size();
        TTagPaneData data = LoadTagPane(Ref(), structural, tag, ttHTML);
        data.Name = c.newName;
        data.DontInterpret = true;
        const bool asked = c.answer != TMsgAnswer::OK;
        if (asked)
            messages.Answer(c.answer);
        if (c.boxes == 2)
            messages.Answer(TMsgAnswer::OK);
        EXPECT_EQ(Apply(tag, data), c.result);
        EXPECT_EQ(tag, c.tagAfter);
        ASSERT_NE(Find(ttHTML, tag), nullptr);
        EXPECT_EQ(Find(ttHTML, tag)->DontInterpret, c.written ? 1 : 0);
        EXPECT_TRUE(Ref().Tags(ttHTML).Contains("TR"));
        ASSERT_EQ(messages.Shown().size(), shown + c.boxes);
        if (asked) {
            const TShownMessage& q = messages.Shown()[shown];
            EXPECT_EQ(q.caption, "Confirm");
            EXPECT_EQ(q.text, "Are you sure you want to rename HTML tag \"TABLE\" to \"" +
                                  std::string(c.newName) + "\"?");
            EXPECT_EQ(q.icon, TMsgIcon::Question);
            EXPECT_EQ(q.buttons, TMsgButtons::YesNoCancel);
        }
        if (c.boxes == 2) {
            const TShownMessage& e = messages.Shown().back();
            EXPECT_EQ(e.caption, "Error");
            EXPECT_EQ(e.text, "Duplicate name \"tr\".");
            EXPECT_EQ(e.icon, TMsgIcon::Error);
            EXPECT_EQ(e.buttons, TMsgButtons::OK);
        }
    }
    EXPECT_FALSE(Ref().Tags(ttHTML).Contains("TABLE"));
    EXPECT_EQ(structural[ttHTML]->ToVector(), (std::vector<std::string>{"GRID", "BODY"}));
    EXPECT_EQ(Ref().GetPathType("GRID", "border", ttHTML)->Name(), "Text");
}
