#include "rows/OperatorPane.h"

#include "model/ReferenceEntries.h"
#include "model/SyntaxParser2.h"
#include "reffiles/RefWorld.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using TStrings = std::vector<std::string>;

// JavaScript operators in folders and without, each with its texts; the
// rules of JavaScript tell names apart by case.
class OperatorPaneTest : public ::testing::Test, public TRefWorld {
protected:
    OperatorPaneTest() {
        AddOperator(Ref(), "Math\\abs", "Absolute value", "abs({%x})", ttJS);
        AddOperator(Ref(), "Math\\max", "Largest", "max({%a}, {%b})", ttJS);
        AddOperator(Ref(), "String\\concat", "Joined", "concat()", ttJS);
        AddOperator(Ref(), "\\eval", "Evaluated", "eval()", ttJS);
        AddOperator(Ref(), "escape", "Escaped", "escape()", ttJS);
        Ref().SetModified(ttJS, false);
    }

    TStrings Operators() {
        TStrings names;
        for (const auto& entry : Ref().Tags(ttJS))
            names.push_back(entry.Name());
        return names;
    }
    TStrings RulesSets() {
        TStrings names;
        for (const TRulesSet* set : *Syntax().GetRules(ttJS))
            names.push_back(set->Name());
        return names;
    }
    // The description and template of an operator's rules, "-" without rules.
    std::string Texts(const std::string& op) {
        const TOperatorRulesSet* set = Syntax().GetRules(ttJS)->FindOperatorRules(op);
        return set ? set->Description + "|" + set->Template : "-";
    }

    TOperatorPane pane;
};

}  // namespace

TEST_F(OperatorPaneTest, LoadSplitsTheNameAndFillsTheTextsAndFolders) {
    struct TCase {
        const char* op;
        const char* folder;
        const char* name;
        const char* texts;
    } cases[] = {
        {"Math\\abs", "Math\\", "abs", "Absolute value|abs({%x})"},
        {"\\eval", "\\", "eval", "Evaluated|eval()"},
        {"escape", "", "escape", "Escaped|escape()"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.op);
        pane = LoadOperatorPane(Ref(), c.op, ttJS);
        EXPECT_EQ(pane.Operator, c.op);
        EXPECT_EQ(pane.Kind, ttJS);
        EXPECT_EQ(pane.Folder, c.folder);
        EXPECT_EQ(pane.Name, c.name);
        EXPECT_EQ(pane.FullName(), c.op);
        EXPECT_EQ(pane.Description + "|" + pane.Template, c.texts);
        // Each folder once, sorted; the empty one stands for no folder.
        EXPECT_EQ(pane.Folders, (TStrings{"", "\\", "Math\\", "String\\"}));
    }
    // An operator without rules shows empty texts.
    Ref().Tags(ttJS).Add("Date\\now", std::make_unique<TAttrList>());
    pane = LoadOperatorPane(Ref(), "Date\\now", ttJS);
    EXPECT_EQ(pane.Description + pane.Template, "");
}

// What applying the page of Math\abs writes, by the name the page ends with
// and the answer to the rename question.
TEST_F(OperatorPaneTest, ApplyByNameAndAnswer) {
    struct TCase {
        const char* what;
        const char* folder;
        const char* name;
        std::optional<TMsgAnswer> answer;  // none: nothing asked
        TPaneApply result;
        const char* paneOperator;  // where the page is loaded afterwards
        TStrings operators;
        const char* absTexts;  // of Math\abs, or of the new name after a rename
        const char* newTexts;  // of the new name
    } cases[] = {
        {"texts only",
         "Math\\",
         "abs",
         std::nullopt,
         TPaneApply::Applied,
         "Math\\abs",
         {"Math\\abs", "Math\\max", "String\\concat", "\\eval", "escape"},
         "New|t",
         "New|t"},
        // The case alone is no rename: nothing is asked, and the texts go to
        // the operator itself, not to a second set of rules in the new case.
        {"case only",
         "MATH\\",
         "ABS",
         std::nullopt,
         TPaneApply::Applied,
         "Math\\abs",
         {"Math\\abs", "Math\\max", "String\\concat", "\\eval", "escape"},
         "New|t",
         "-"},
        {"renamed",
         "Math\\",
         "fabs",
         TMsgAnswer::Yes,
         TPaneApply::Renamed,
         "Math\\fabs",
         {"Math\\fabs", "Math\\max", "String\\concat", "\\eval", "escape"},
         "-",
         "New|t"},
        {"into another folder",
         "String\\",
         "abs",
         TMsgAnswer::Yes,
         TPaneApply::Renamed,
         "String\\abs",
         {"String\\abs", "Math\\max", "String\\concat", "\\eval", "escape"},
         "-",
         "New|t"},
        // No: a further operator under the new name; the old one stays as it was.
        {"not renamed",
         "Math\\",
         "fabs",
         TMsgAnswer::No,
         TPaneApply::Applied,
         "Math\\abs",
         {"Math\\abs", "Math\\max", "String\\concat", "\\eval", "escape", "Math\\fabs"},
         "Absolute value|abs({%x})",
         "New|t"},
        {"cancelled",
         "Math\\",
         "fabs",
         TMsgAnswer::Cancel,
         TPaneApply::Refused,
         "Math\\abs",
         {"Math\\abs", "Math\\max", "String\\concat", "\\eval", "escape"},
         "Absolute value|abs({%x})",
         "-"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh model per case.
        TRefWorld world;
        THTMLReference& ref = *world.globals.HTMLRef;
        AddOperator(ref, "Math\\abs", "Absolute value", "abs({%x})", ttJS);
        for (const char* other : {"Math\\max", "String\\concat", "\\eval", "escape"})
            AddOperator(ref, other, "", "", ttJS);
        ref.SetModified(ttJS, false);

        pane = LoadOperatorPane(ref, "Math\\abs", ttJS);
        pane.Folder = c.folder;
        pane.Name = c.name;
        pane.Description = "New";
        pane.Template = "t";
        if (c.answer)
            world.messages.Answer(*c.answer);
        EXPECT_EQ(ApplyOperatorPane(ref, pane, world.messages), c.result);
        EXPECT_EQ(pane.Operator, c.paneOperator);
        TStrings names;
        for (const auto& entry : ref.Tags(ttJS))
            names.push_back(entry.Name());
        EXPECT_EQ(names, c.operators);
        auto texts = [&](const std::string& op) {
            const TOperatorRulesSet* set = world.Syntax().GetRules(ttJS)->FindOperatorRules(op);
            return set ? set->Description + "|" + set->Template : std::string("-");
        };
        EXPECT_EQ(texts("Math\\abs"), c.absTexts);
        EXPECT_EQ(texts(std::string(c.folder) + c.name), c.newTexts);
        EXPECT_EQ(ref.Modified(ttJS), c.result != TPaneApply::Refused);
        ASSERT_EQ(world.messages.Shown().size(), c.answer ? 1u : 0u);
        if (c.answer) {
            const TShownMessage& asked = world.messages.Shown()[0];
            EXPECT_EQ(asked.caption, "Confirm");
            EXPECT_EQ(asked.text, "Are you sure you want to rename operator \"Math\\abs\" to \"" +
                                      std::string(c.folder) + c.name + "\"?");
            EXPECT_EQ(asked.icon, TMsgIcon::Question);
            EXPECT_EQ(asked.buttons, TMsgButtons::YesNoCancel);
        }
    }
}

// A name the kind has already: the model refuses the rename, and a further
// operator of that name would be the other one overwritten. The page says so
// and writes nothing, whatever it would have been asked.
TEST_F(OperatorPaneTest, ANameTakenIsRefusedWithTheDuplicateMessage) {
    for (const char* taken : {"max", "MAX"}) {
        SCOPED_TRACE(taken);
        pane = LoadOperatorPane(Ref(), "Math\\abs", ttJS);
        pane.Name = taken;
        pane.Description = "New";
        messages.Answer(TMsgAnswer::OK);
        EXPECT_EQ(ApplyOperatorPane(Ref(), pane, messages), TPaneApply::Refused);
        EXPECT_EQ(messages.Shown().back().caption, "Error");
        EXPECT_EQ(messages.Shown().back().text,
                  std::string("Duplicate name \"Math\\") + taken + "\".");
        EXPECT_EQ(messages.Shown().back().icon, TMsgIcon::Error);
        EXPECT_EQ(messages.Shown().back().buttons, TMsgButtons::OK);
        EXPECT_EQ(pane.Operator, "Math\\abs");
        EXPECT_EQ(pane.Name, taken);  // the page keeps its changes
        EXPECT_EQ(Texts("Math\\abs"), "Absolute value|abs({%x})");
        EXPECT_EQ(Texts("Math\\max"), "Largest|max({%a}, {%b})");
        EXPECT_EQ(RulesSets(),
                  (TStrings{"Math\\abs", "Math\\max", "String\\concat", "\\eval", "escape"}));
        EXPECT_FALSE(Ref().Modified(ttJS));
    }
    EXPECT_EQ(Operators(),
              (TStrings{"Math\\abs", "Math\\max", "String\\concat", "\\eval", "escape"}));
}

// What the page cannot write: an operator named by its folder alone, and a
// text too long for the files, which would stop every later save of the
// kind. The page says why, writes nothing and keeps what was typed.
TEST_F(OperatorPaneTest, AnEmptyNameOrATextTooLongIsRefused) {
    const std::string tooLong = "The text is longer than 255 characters.";
    const std::string empty = "An operator cannot be without a name.";
    const struct {
        const char* what;
        std::string folder, name, description, templ;
        std::string message;
    } cases[] = {
        {"name cleared", "Math\\", "", "New", "t", empty},
        {"name and folder cleared", "", "", "New", "t", empty},
        {"folder and name joined", std::string(200, 'F') + "\\", std::string(55, 'n'), "New", "t",
         tooLong},
        {"description", "Math\\", "abs", std::string(256, 'd'), "t", tooLong},
        // The template as the files hold it, its line breaks two characters each.
        {"template", "Math\\", "abs", "New", std::string(127, 't') + "\r\n" + std::string(127, 't'),
         tooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pane = LoadOperatorPane(Ref(), "Math\\abs", ttJS);
        pane.Folder = c.folder;
        pane.Name = c.name;
        pane.Description = c.description;
        pane.Template = c.templ;
        messages.Answer(TMsgAnswer::OK);
        EXPECT_EQ(ApplyOperatorPane(Ref(), pane, messages), TPaneApply::Refused);
        EXPECT_EQ(messages.Shown().back().caption, "Error");
        EXPECT_EQ(messages.Shown().back().text, c.message);
        EXPECT_EQ(messages.Shown().back().icon, TMsgIcon::Error);
        EXPECT_EQ(pane.Operator, "Math\\abs");
        EXPECT_EQ(pane.Name, c.name);
        EXPECT_EQ(Texts("Math\\abs"), "Absolute value|abs({%x})");
        EXPECT_EQ(RulesSets(),
                  (TStrings{"Math\\abs", "Math\\max", "String\\concat", "\\eval", "escape"}));
        EXPECT_FALSE(Ref().Modified(ttJS));
    }
    EXPECT_EQ(Operators(),
              (TStrings{"Math\\abs", "Math\\max", "String\\concat", "\\eval", "escape"}));

    // At the limit the texts are written.
    pane = LoadOperatorPane(Ref(), "Math\\abs", ttJS);
    pane.Description = std::string(255, 'd');
    pane.Template = std::string(255, 't');
    EXPECT_EQ(ApplyOperatorPane(Ref(), pane, messages), TPaneApply::Applied);
    EXPECT_EQ(Texts("Math\\abs"), std::string(255, 'd') + "|" + std::string(255, 't'));
}
