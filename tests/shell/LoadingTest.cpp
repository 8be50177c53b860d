/*
 * Tests the loading of a single reference file and the dialogue with the user when that fails. A
 * missing or rejected file leads to a Yes/No box, Yes leads to a file dialog, and the picked file
 * goes through the same loader again. The loop ends with an accepted file, or with a refusal that
 * sets the terminate flag. The fixture's loader records the content it accepts and throws for
 * anything else.
 */
#include "shell/Loading.h"
#include "platform/Errors.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

class LoadReferenceFileTest : public ::testing::Test {
protected:
    TTempDir dir;
    TScriptedMessages messages;
    TScriptedFileDialogs dialogs;
    // Must be declared after the messages and the dialogs, because members are initialized in that
    // order and the context is built from them. Answers queued later still reach it.
    TLoadContext context{messages, dialogs};
    std::vector<std::string> loaded;
    // Accepts only content that starts with "ok".
    TReferenceLoader loader = [this](const std::string& bytes) {
        // rfind with position 0 can match only at the very start: "ok1" gives 0, "bad" gives npos
        // and is rejected by the exception.
        if (bytes.rfind("ok", 0) != 0)
            throw EAbort();
        loaded.push_back(bytes);
    };
};

TEST_F(LoadReferenceFileTest, GoodFileLoadsWithoutQuestions) {
    dir.Write("t.ref", "ok1");
    EXPECT_TRUE(LoadReferenceFile(context, dir.File("t.ref"), "Types reference file is missing.",
                                  loader, 7));
    EXPECT_EQ(loaded, std::vector<std::string>{"ok1"});
    EXPECT_FALSE(context.terminate);
}

TEST_F(LoadReferenceFileTest, MissingFileAskedThenPickedFileIsRead) {
    dir.Write("other.ref", "ok2");
    messages.Answer(TMsgAnswer::Yes);
    dialogs.Answer(dir.File("other.ref"));
    EXPECT_TRUE(LoadReferenceFile(context, dir.File("t.ref"), "Types reference file is missing.",
                                  loader, 7));
    ASSERT_EQ(messages.Shown().size(), 1u);
    const auto& box = messages.Shown()[0];
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.text,
              "Types reference file is missing.\rDo you want to try to find the proper file?");
    EXPECT_EQ(box.icon, TMsgIcon::Error);
    EXPECT_EQ(box.buttons, TMsgButtons::YesNo);
    EXPECT_EQ(dialogs.Requests().at(0).fileName, dir.File("t.ref"));
    // The filter number given by the caller, 7 here, reaches the dialog unchanged.
    EXPECT_EQ(dialogs.Requests().at(0).filterIndex, 7);
    EXPECT_EQ(loaded, std::vector<std::string>{"ok2"});
}

TEST_F(LoadReferenceFileTest, DamagedPickedFileAsksAgainNamingIt) {
    dir.Write("t.ref", "bad");
    dir.Write("also-bad.ref", "bad");
    // The answers are used up in order: Yes to the configured file, No to the picked one.
    messages.Answer(TMsgAnswer::Yes).Answer(TMsgAnswer::No);
    dialogs.Answer(dir.File("also-bad.ref"));
    EXPECT_FALSE(LoadReferenceFile(context, dir.File("t.ref"), "HTML reference file is missing.",
                                   loader, 1));
    EXPECT_TRUE(context.terminate);
    ASSERT_EQ(messages.Shown().size(), 2u);
    EXPECT_EQ(messages.Shown()[0].text, "Reference file " + dir.File("t.ref") +
                                            " is wrong or damaged.\rDo you want to try to find "
                                            "the proper file?");
    // The second box names the file just picked, not the configured one, so the user knows which
    // file was rejected.
    EXPECT_EQ(messages.Shown()[1].text, "Reference file " + dir.File("also-bad.ref") +
                                            " is wrong or damaged.\rDo you want to try to find "
                                            "the proper file?");
    EXPECT_TRUE(loaded.empty());
}

TEST_F(LoadReferenceFileTest, NoOrCancelledDialogTerminates) {
    for (bool viaDialog : {false, true}) {
        // A context per pass, so the flag set by the first refusal cannot make the second pass
        // succeed.
        TLoadContext ctx{messages, dialogs};
        messages.Answer(viaDialog ? TMsgAnswer::Yes : TMsgAnswer::No);
        if (viaDialog)
            dialogs.Answer(std::nullopt);
        EXPECT_FALSE(LoadReferenceFile(ctx, dir.File("none.ref"), "CSS reference file is missing.",
                                       loader, 2));
        EXPECT_TRUE(ctx.terminate);
    }
}
