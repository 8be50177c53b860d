#include "ui/main/UndoHistory.h"

#include "model/ReferenceEntries.h"
#include "model/ReferenceModel.h"
#include "reffiles/RefWorld.h"

#include <QUndoStack>
#include <gtest/gtest.h>

#include <string>

namespace {

// The history on a model of its own, each step retyping one attribute.
struct UndoHistoryTest : ::testing::Test, TRefWorld {
    UndoHistoryTest() {
        MakeType("Text");
        MakeType("URL");
        SetAttributeType(Ref(), "A", "href", ttHTML, "URL");
        Ref().SetModified(ttHTML, false);
        history.Clear();
    }
    void Step(const char* type) {
        const TUndoScope step(&history, "Retype", {TUndoUnit::Entry(ttHTML, "A")});
        SetAttributeType(Ref(), "A", "href", ttHTML, type);
        Ref().SetModified(ttHTML, true);
    }
    std::string Type() { return Ref().GetPathType("A", "href", ttHTML)->Name(); }

    TUndoHistory history{Ref()};
};

}  // namespace

// Past the limit the oldest steps go: the load can no longer be reached, so
// the file stays modified however far back the user goes.
TEST_F(UndoHistoryTest, KeepsTheLastStepsUpToItsLimit) {
    for (int i = 0; i < TUndoHistory::Limit + 50; ++i)
        Step(i % 2 == 0 ? "Text" : "URL");
    QUndoStack& stack = history.Stack();
    EXPECT_EQ(stack.count(), TUndoHistory::Limit);
    stack.setIndex(0);
    // The state after the 50th step: "URL" again.
    EXPECT_EQ(Type(), "URL");
    EXPECT_TRUE(Ref().Modified(ttHTML));
    stack.setIndex(stack.count());
    EXPECT_EQ(Type(), "URL");
}

// A step that changes nothing is not recorded; nested steps are one.
TEST_F(UndoHistoryTest, EmptyAndNestedSteps) {
    { const TUndoScope step(&history, "Nothing", {TUndoUnit::Entry(ttHTML, "A")}); }
    EXPECT_EQ(history.Stack().count(), 0);
    {
        const TUndoScope outer(&history, "Outer", {TUndoUnit::Entry(ttHTML, "A")});
        Step("Text");
        const TUndoScope inner(&history, "Inner", {TUndoUnit::Style("color")}, true);
        SetStyleType(Ref(), "color", "Text");
    }
    ASSERT_EQ(history.Stack().count(), 1);
    EXPECT_EQ(history.Stack().text(0).toStdString(), "Inner");
    history.Stack().undo();
    EXPECT_EQ(Type(), "URL");
    EXPECT_FALSE(Ref().Styles.Contains("color"));
    EXPECT_FALSE(Ref().Modified(ttHTML));
    EXPECT_FALSE(Ref().Modified(ttCSS));
}

// A step begun inside another takes no second image of a unit the outer one
// holds (itself or within a whole kind), yet an image of every other unit:
// undo puts back what was there before the outer step began.
TEST_F(UndoHistoryTest, InnerStepsOfUnitsImagedAlready) {
    {
        const TUndoScope outer(&history, "Many", {TUndoUnit::Entry(ttHTML, "A")});
        Step("Text");  // inner, of A again: after A has changed
        const TUndoScope inner(&history, "Inner",
                               {TUndoUnit::Entry(ttHTML, "A"), TUndoUnit::Entry(ttHTML, "B")});
        SetAttributeType(Ref(), "A", "href", ttHTML, "URL");
        SetAttributeType(Ref(), "A", "href", ttHTML, "Text");
        SetAttributeType(Ref(), "B", "src", ttHTML, "URL");
        const TUndoScope style(&history, "Style", {TUndoUnit::WholeKind(ttCSS)});
        SetStyleType(Ref(), "color", "Text");
        const TUndoScope covered(&history, "Covered", {TUndoUnit::Style("color")});
        SetStyleType(Ref(), "color", "URL");
    }
    ASSERT_EQ(history.Stack().count(), 1);
    history.Stack().undo();
    EXPECT_EQ(Type(), "URL");
    EXPECT_FALSE(Ref().HasAttribute("B", "src", ttHTML));
    EXPECT_FALSE(Ref().Styles.Contains("color"));
    history.Stack().redo();
    EXPECT_EQ(Type(), "Text");
    EXPECT_EQ(Ref().GetPathType("B", "src", ttHTML)->Name(), "URL");
    EXPECT_EQ(Ref().GetPathType({}, "!color", ttCSS)->Name(), "URL");
}
