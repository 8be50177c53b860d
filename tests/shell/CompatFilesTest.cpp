/*
 * Drives the open, save and save-as commands of the compatibility reference against files in the
 * folder of `dir`, with scripted answers standing in for the file dialogs and message boxes.
 * Contents start as JSON text, become file bytes through `RefJson::Build`, and are read back
 * through `RefJson::Dump`, so a test can compare what is on disk with the list in memory. Answers
 * have to be queued before the command that consumes them, in the order it asks. After a command
 * the tests look at four things together: the list, its modified flag, the stored path and the
 * files.
 */
#include "shell/CompatFiles.h"

#include "model/ReferenceModel.h"
#include "platform/FileSystem.h"
#include "platform/Stream.h"
#include "reffiles/RefJson.h"
#include "reffiles/RefWorld.h"
#include "support/FaultyFileSystem.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using TEntries = std::vector<std::pair<std::string, int>>;

// "entries" starts as an explicit array, so an empty list still gives `"entries":[]` and not a
// missing or null member.
std::string CompatJson(const TEntries& entries) {
    nlohmann::json json = {{"file", "compat"}, {"entries", nlohmann::json::array()}};
    // The nested braces make one object per entry, since nlohmann reads a list of string-first
    // pairs as an object: {"TD.align", 2} becomes {"key":"TD.align","code":2}.
    for (const auto& [key, code] : entries)
        json["entries"].push_back({{"key", key}, {"code", code}});
    return json.dump();
}

// The keys and codes a compatibility file holds.
TEntries FileEntries(const std::string& bytes) {
    TEntries out;
    const nlohmann::json json = nlohmann::json::parse(RefJson::Dump(bytes));
    // The file must have "entries": `operator[]` on a const json cannot add a missing key and has
    // no defined result for one.
    for (const auto& e : json["entries"])
        out.emplace_back(e["key"].get<std::string>(), e["code"].get<int>());
    return out;
}

// Copies the list out of the model, so that a snapshot taken before a command can still be
// compared after the command has run.
TEntries ModelEntries(const THTMLReference& ref) {
    TEntries out;
    for (const auto& [key, code] : ref.Compatibility)
        out.emplace_back(key, code);
    return out;
}

struct CompatFiles : ::testing::Test, TRefWorld {
    CompatFiles() {
        // The file has to be written before `Load` reads it. Each test starts from these two
        // entries, TABLE=6 and TD.align=2.
        dir.Write("compat.ref", RefJson::Build(CompatJson({{"TABLE", 6}, {"TD.align", 2}})));
        Load(Path(TRefFile::Compat));
    }
    // Fills the model directly, without the open command, so no question or dialog is involved.
    // Just the name part of `path` is used; the bytes come from `dir`.
    void Load(const std::string& path) {
        TMemoryStream content(dir.Read(Files::ExtractFileName(path)));
        Ref().LoadCompatibility(content);
    }
    TCompatContext Context(IFileSystem& fs = RealFileSystem()) {
        return {Ref(), settings, messages, dialogs, fs};
    }
    // Returns a reference, so a test can also assign the path, as the loop in
    // OpenAfterChangesAsksFirst does to go back to compat.ref.
    std::string& CompatPath() { return settings.Path(TRefFile::Compat); }

    TScriptedFileDialogs dialogs;
};

}  // namespace

TEST(CompatPath, Dialogs) {
    const TFileDialogRequest open = CompatOpenRequest("/refs/compat.ref");
    const TFileDialogRequest save = CompatSaveRequest("/refs/compat.ref");
    EXPECT_EQ(open.title, "Open compatibility reference");
    EXPECT_EQ(save.title, "Save compatibility reference");
    for (const TFileDialogRequest& r : {open, save}) {
        EXPECT_EQ(r.filter,
                  "Comaptibility reference files (compat*.ref)|compat*.ref|All files (*.*)|*.*");
        EXPECT_EQ(r.defaultExt, "ref");
        EXPECT_EQ(r.initialDir, "/refs/");
    }
    // The backup keeps what an overwritten file held.
    EXPECT_FALSE(save.confirmOverwrite);
}

TEST_F(CompatFiles, SaveWritesTheListAndKeepsTheOldFile) {
    const std::string before = dir.Read("compat.ref");
    Ref().SetCompatibility("P.!color", 3);
    TCompatContext c = Context();
    ASSERT_TRUE(SaveCompatTo(c, CompatPath()));
    // P.!color was added last but is expected first: the entries come out in key order, not in the
    // order they were set.
    EXPECT_EQ(FileEntries(dir.Read("compat.ref")),
              (TEntries{{"P.!color", 3}, {"TABLE", 6}, {"TD.align", 2}}));
    EXPECT_EQ(dir.Read("compat.ref.org"), before);
    EXPECT_FALSE(Ref().CompatModified);
}

TEST_F(CompatFiles, AFailedSaveKeepsFileFlagAndPath) {
    Ref().SetCompatibility("P.!color", 3);
    // Taken after the change to the list but before any save. other.ref does not exist yet, so an
    // equal snapshot later also shows that no partial or temporary file stayed behind.
    const TFolderState before = SnapshotFolder(dir.Path());
    // Fails the first, second and third file system call in turn. A new `TFaultyFileSystem` per
    // pass starts the count again.
    for (long call = 1; call <= 3; ++call) {
        TFaultyFileSystem fs;
        fs.FailAtCall = call;
        TCompatContext c = Context(fs);
        dialogs.Answer(dir.File("other.ref"));
        messages.Answer(TMsgAnswer::OK);
        // Starts as the opposite of the expected value, so the check below fails unless the
        // command itself sets it to false.
        bool pathChanged = true;
        EXPECT_FALSE(SaveCompatAs(c, pathChanged)) << call;
        EXPECT_FALSE(pathChanged);
        EXPECT_TRUE(Ref().CompatModified) << call;
        EXPECT_EQ(CompatPath(), dir.File("compat.ref"));
        EXPECT_EQ(SnapshotFolder(dir.Path()), before) << Describe(SnapshotFolder(dir.Path()));
    }
    ASSERT_EQ(messages.Shown().size(), 3u);
    for (const TShownMessage& m : messages.Shown()) {
        EXPECT_EQ(m.caption, "Error");
        EXPECT_EQ(m.text, "Error writing file " + dir.File("other.ref") + ".");
        EXPECT_EQ(m.icon, TMsgIcon::Error);
    }
}

TEST_F(CompatFiles, SaveAsMakesTheFileTheReference) {
    TCompatContext c = Context();
    dialogs.Answer(dir.File("compat2.ref"));
    bool pathChanged = false;
    ASSERT_TRUE(SaveCompatAs(c, pathChanged));
    EXPECT_TRUE(pathChanged);
    EXPECT_EQ(CompatPath(), dir.File("compat2.ref"));
    EXPECT_EQ(FileEntries(dir.Read("compat2.ref")), (TEntries{{"TABLE", 6}, {"TD.align", 2}}));
    // Again to the same file: the path is what it was.
    dialogs.Answer(dir.File("compat2.ref"));
    // `pathChanged` still holds true from the first save, so false here must have been written by
    // this call.
    ASSERT_TRUE(SaveCompatAs(c, pathChanged));
    EXPECT_FALSE(pathChanged);
    // No file chosen stands for a cancelled dialog: the command returns false, and no message
    // answer is needed.
    dialogs.Answer(std::nullopt);
    EXPECT_FALSE(SaveCompatAs(c, pathChanged));
    EXPECT_EQ(dialogs.Requests().back().initialDir, dir.Path());
}

// The backup's content now stands for the file it was made from, which still
// holds something else: that is a change, saved on request, asked about at
// the end, and not lost by Save All.
TEST_F(CompatFiles, OpeningABackupMakesItsFileThePath) {
    dir.Write("compat.ref.bak", RefJson::Build(CompatJson({{"B", 3}})));
    TCompatContext c = Context();
    dialogs.Answer(dir.File("compat.ref.bak"));
    ASSERT_TRUE(OpenCompat(c));
    EXPECT_EQ(ModelEntries(Ref()), (TEntries{{"B", 3}}));
    // The chosen name loses its .bak, so B=3 from the backup now belongs to compat.ref, where
    // TABLE and TD.align are still stored.
    EXPECT_EQ(CompatPath(), dir.File("compat.ref"));
    EXPECT_TRUE(Ref().CompatModified);
    // The file itself, opened again, is no change.
    dialogs.Answer(dir.File("compat.ref"));
    // Opening the backup left the list marked as modified, so this second open asks first; No lets
    // it go on without saving.
    messages.Answer(TMsgAnswer::No);
    ASSERT_TRUE(OpenCompat(c));
    EXPECT_FALSE(Ref().CompatModified);
    EXPECT_EQ(dialogs.Requests().back().title, "Open compatibility reference");
}

TEST_F(CompatFiles, OpenAfterChangesAsksFirst) {
    dir.Write("other.ref", RefJson::Build(CompatJson({{"B", 3}})));
    const char* question = "Compatibility reference was modified.\rDo you want to save changes?";
    struct TCase {
        TMsgAnswer answer;
        TEntries saved;  // what compat.ref holds afterwards
    } cases[] = {
        {TMsgAnswer::No, {{"TABLE", 6}, {"TD.align", 2}}},
        {TMsgAnswer::Yes, {{"TABLE", 6}, {"TD.align", 2}, {"TH", 4}}},
    };
    for (const TCase& c : cases) {
        // The previous pass left the path and the list on other.ref, so both are put back before
        // TH is added as the unsaved change.
        CompatPath() = dir.File("compat.ref");
        Load(CompatPath());
        Ref().SetCompatibility("TH", 4);
        TCompatContext context = Context();
        messages.Answer(c.answer);
        dialogs.Answer(dir.File("other.ref"));
        ASSERT_TRUE(OpenCompat(context));
        EXPECT_EQ(ModelEntries(Ref()), (TEntries{{"B", 3}}));
        // With No, TH=4 is gone and the file keeps two entries; with Yes it was written to
        // compat.ref before other.ref replaced the list.
        EXPECT_EQ(FileEntries(dir.Read("compat.ref")), c.saved);
        ASSERT_FALSE(messages.Shown().empty());
        EXPECT_EQ(messages.Shown().back().caption, "Confirm");
        EXPECT_EQ(messages.Shown().back().text, question);
        EXPECT_EQ(messages.Shown().back().icon, TMsgIcon::Question);
        EXPECT_EQ(messages.Shown().back().buttons, TMsgButtons::YesNo);
        // The Yes case rewrites compat.ref with TH in it; restoring the two entries keeps the
        // cases independent of their order.
        dir.Write("compat.ref", RefJson::Build(CompatJson({{"TABLE", 6}, {"TD.align", 2}})));
    }
}

TEST_F(CompatFiles, ADamagedFileChangesNothing) {
    std::string damaged = RefJson::Build(CompatJson({{"B", 3}, {"C", 4}}));
    // Flipping one bit is certain to change the byte, while the length and all the bytes before it
    // stay valid.
    damaged.back() ^= 1;  // the last check value
    dir.Write("damaged.ref", damaged);
    dir.Write("ssi.ref", RefJson::Build(R"({"file": "ssi", "commands": []})"));
    Ref().SetCompatibility("TH", 4);
    const TEntries before = ModelEntries(Ref());
    // Three different failures, one message: a wrong check value, a sound file of another
    // reference, and a file that was never written.
    for (const char* name : {"damaged.ref", "ssi.ref", "missing.ref"}) {
        TCompatContext c = Context();
        // TH is unsaved, so each open first asks about saving (No) and then reports the error
        // (OK). Declining to save does not drop the changes by itself: TH is still there after the
        // failed open.
        messages.Answer(TMsgAnswer::No).Answer(TMsgAnswer::OK);
        dialogs.Answer(dir.File(name));
        EXPECT_FALSE(OpenCompat(c)) << name;
        EXPECT_EQ(ModelEntries(Ref()), before) << name;
        EXPECT_TRUE(Ref().CompatModified);
        EXPECT_EQ(CompatPath(), dir.File("compat.ref"));
        EXPECT_EQ(messages.Shown().back().text,
                  "Reference file " + dir.File(name) + " is wrong or damaged.");
        EXPECT_EQ(messages.Shown().back().caption, "Error");
    }
}

TEST_F(CompatFiles, AFailedSaveBeforeOpenKeepsTheChanges) {
    dir.Write("other.ref", RefJson::Build(CompatJson({{"B", 3}})));
    Ref().SetCompatibility("TH", 4);
    TFaultyFileSystem fs;
    fs.FailAtCall = 1;
    TCompatContext c = Context(fs);
    // Yes starts the save, which fails at its first file system call; OK then closes the error
    // message.
    messages.Answer(TMsgAnswer::Yes).Answer(TMsgAnswer::OK);
    EXPECT_FALSE(OpenCompat(c));  // no dialog: the changes would be lost
    EXPECT_EQ(ModelEntries(Ref()), (TEntries{{"TABLE", 6}, {"TD.align", 2}, {"TH", 4}}));
    EXPECT_EQ(messages.Shown().back().text, "Error writing file " + CompatPath() + ".");
}

// The compatibility reference never takes the file of another reference,
// which a save of either would overwrite: neither an Open of a copy whose
// file is another's (however the name is spelt) nor a Save As onto one. The
// list, its changes, its path and the other file stay as they were.
TEST_F(CompatFiles, NeverTakesTheFileOfAnother) {
    // The link leads back to the same folder, so link/ssi.ref and ssi.ref are one file under two
    // names, which comparing the text of the paths would not show.
    std::filesystem::create_directory_symlink(dir.Path(), dir.File("link"));
    const std::string ssi = RefJson::Build(R"({"file": "ssi", "commands": []})");
    dir.Write("ssi.ref", ssi);
    // The backup holds a valid compatibility list, so the refusal must come from whose file it
    // stands for, not from its content.
    dir.Write("ssi.ref.bak", RefJson::Build(CompatJson({{"B", 3}})));
    Ref().SetCompatibility("TH", 4);
    const TEntries before = ModelEntries(Ref());
    struct TCase {
        const char* what;
        bool saveAs;
        const char* chosen;
        const char* taken;  // the file the list would have stood for
        const char* owner;
    } cases[] = {
        {"a copy of another's file", false, "ssi.ref.bak", "ssi.ref", "SSI"},
        {"through a link", false, "link/ssi.ref.bak", "link/ssi.ref", "SSI"},
        {"save as another's", true, "ssi.ref", "ssi.ref", "SSI"},
        {"save as through a link", true, "link/./types.ref", "link/./types.ref", "Types"},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.what);
        TCompatContext c = Context();
        // An open asks about the unsaved TH before anything else, so its No has to be queued ahead
        // of the OK for the refusal. Save As does not ask.
        if (!t.saveAs)
            messages.Answer(TMsgAnswer::No);
        messages.Answer(TMsgAnswer::OK);
        dialogs.Answer(dir.File(t.chosen));
        bool pathChanged = true;
        EXPECT_FALSE(t.saveAs ? SaveCompatAs(c, pathChanged) : OpenCompat(c));
        // The message names the file without the backup extension but spelt as chosen:
        // link/ssi.ref.bak is reported as link/ssi.ref.
        EXPECT_EQ(messages.Shown().back().text, "Reference file " + dir.File(t.taken) +
                                                    " is already the file of the " + t.owner +
                                                    " reference.\rChoose another file.");
        EXPECT_EQ(messages.Shown().back().caption, "Error");
        EXPECT_EQ(ModelEntries(Ref()), before);
        EXPECT_TRUE(Ref().CompatModified);
        EXPECT_EQ(CompatPath(), dir.File("compat.ref"));
        EXPECT_EQ(dir.Read("ssi.ref"), ssi);
        // types.ref does not exist here, so a path is refused for belonging to another reference
        // even when there is no file to overwrite.
        EXPECT_FALSE(Files::FileExists(dir.File("types.ref")));
    }
    // Saved now, the list goes where it belongs.
    TCompatContext c = Context();
    ASSERT_TRUE(SaveCompatTo(c, CompatPath()));
    EXPECT_EQ(dir.Read("ssi.ref"), ssi);
}
