#include "rows/OperandPane.h"

#include "model/ReferenceEntries.h"
#include "model/SyntaxParser2.h"
#include "reffiles/RefWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A PHP operator with two operands in its rules, one of them optional.
class OperandPaneTest : public ::testing::Test, public TRefWorld {
protected:
    OperandPaneTest() {
        AddOperator(Ref(), "String\\substr", "Part of a string", "substr({%s}, {%start})", ttPHP);
        Set().AddRule("s")->Description = "The string";
        TOperandProp* start = Set().AddRule("start");
        start->Optional = true;
        start->Prefix = "[";
        start->Suffix = "]";
        Ref().Tags(ttPHP).Add("String\\trim", std::make_unique<TAttrList>());  // no rules
        Ref().SetModified(ttPHP, false);
    }

    TOperatorRulesSet& Set() {
        return *Syntax().GetRules(ttPHP)->FindOperatorRules("String\\substr");
    }
    // The operand's settings as one text, "-" when the rules lack it.
    static std::string Shown(const TOperandPane& p) {
        return std::string(p.Optional ? "optional" : "required") + " " + p.Prefix + "|" + p.Suffix +
               " " + p.Description;
    }
    std::string Stored(const char* op, const char* operand) {
        const TOperatorRulesSet* set = Syntax().GetRules(ttPHP)->FindOperatorRules(op);
        const TOperandProp* found = set ? set->FindOperand(operand) : nullptr;
        return found ? Shown({found->Optional, found->Prefix, found->Suffix, found->Description})
                     : "-";
    }
};

}  // namespace

TEST_F(OperandPaneTest, LoadShowsTheOperandOrNothing) {
    struct TCase {
        const char* op;
        const char* operand;
        const char* shown;
    } cases[] = {
        {"String\\substr", "s", "required | The string"},
        {"String\\substr", "start", "optional [|] "},
        {"String\\substr", "length", "required | "},
        {"String\\trim", "s", "required | "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.operand);
        EXPECT_EQ(Shown(LoadOperandPane(Ref(), c.op, c.operand, ttPHP)), c.shown);
    }
}

// The prefix and suffix count only while the operand is optional; an operand
// the rules lack is added, rules and all.
TEST_F(OperandPaneTest, ApplyWritesTheOperand) {
    struct TCase {
        const char* op;
        const char* operand;
        TOperandPane page;
        const char* stored;
    } cases[] = {
        {"String\\substr", "s", {true, "\"", "\"", "Quoted"}, "optional \"|\" Quoted"},
        {"String\\substr", "start", {false, "[", "]", "From"}, "required | From"},
        {"String\\substr", "length", {true, "", ",", "How many"}, "optional |, How many"},
        {"String\\trim", "s", {true, "(", ")", "Trimmed"}, "optional (|) Trimmed"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.operand);
        Ref().SetModified(ttPHP, false);
        EXPECT_TRUE(ApplyOperandPane(Ref(), c.op, c.operand, ttPHP, c.page, messages));
        EXPECT_EQ(Stored(c.op, c.operand), c.stored);
        EXPECT_TRUE(Ref().Modified(ttPHP));
    }
    // The operator's own texts stay.
    EXPECT_EQ(Set().Description, "Part of a string");
    EXPECT_EQ(Set().RuleCount(), 3);
}

// A text too long for the files would stop every later save of the kind: the
// page is refused with the reason, and the operand keeps what it had.
TEST_F(OperandPaneTest, ATextTooLongIsRefused) {
    const std::string tooLong(256, 'x');
    const TOperandPane pages[] = {
        {true, "[", "]", tooLong},
        {true, tooLong, "]", "From"},
        {true, "[", tooLong, "From"},
    };
    for (const TOperandPane& page : pages) {
        SCOPED_TRACE(Shown(page).substr(0, 20));
        messages.Answer(TMsgAnswer::OK);
        EXPECT_FALSE(ApplyOperandPane(Ref(), "String\\substr", "start", ttPHP, page, messages));
        EXPECT_EQ(messages.Shown().back().caption, "Error");
        EXPECT_EQ(messages.Shown().back().text, "The text is longer than 255 characters.");
        EXPECT_EQ(messages.Shown().back().icon, TMsgIcon::Error);
        EXPECT_EQ(Stored("String\\substr", "start"), "optional [|] ");
        EXPECT_FALSE(Ref().Modified(ttPHP));
    }
}
