#include "shell/FileCommands.h"

#include "encoding/RefStream.h"
#include "model/ReferenceEntries.h"
#include "platform/FileSystem.h"
#include "platform/Stream.h"
#include "reffiles/RefWorld.h"
#include "shell/LoadAll.h"
#include "shell/Loading.h"
#include "support/FaultyFileSystem.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// The closing question names the files it is about.
const char* ReferencesQuestion =
    "References were not saved: wml.ref.\rDo you want to save changes?";
const char* TypesQuestion = "Types reference was modified.\rDo you want to save changes?";

// Every sample reference, loaded as at start-up.
class FileCommandsTest : public ::testing::Test, public TRefWorld {
protected:
    // Uses EXPECT because the fatal ASSERT macros return from the function and cannot be used in a
    // constructor; a failed load is reported, yet the test body still runs.
    FileCommandsTest() {
        InstallSamples(dir);
        TLoadContext load{messages, dialogs};
        EXPECT_TRUE(LoadAllReferences(globals, settings, load));
    }

    // Commands made by separate calls act on the same fixture state, so a test can open with one
    // and save with the next.
    TFileCommands Commands(IFileSystem& fs = RealFileSystem()) {
        return {globals, settings, messages, dialogs, fs};
    }
    // Opens with the real file system. An empty result covers both a refused or failed open and a
    // file that belongs to no kind, so tests tell them apart by the messages.
    std::optional<TTagType> Open(const std::string& file) {
        TFileCommands c = Commands();
        return OpenReferenceFile(c, file);
    }
    // Holds the texts since the fixture was made, not just those of the last command.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const TShownMessage& m : messages.Shown())
            texts.push_back(m.text);
        return texts;
    }

    TScriptedFileDialogs dialogs;
};

}  // namespace

// One trailing .bak or .org is removed, whatever its case: a.bak.bak becomes a.bak. A .bak in the
// middle, a longer extension or a name without the dot stays as it is.
TEST(FileCommands, StripBackupExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/r/html40.ref.bak", "/r/html40.ref"},
        {"/r/html40.ref.ORG", "/r/html40.ref"},
        {"/r/html40.ref", "/r/html40.ref"},
        {"/r/a.bak.bak", "/r/a.bak"},
        {"/r/a.bakx", "/r/a.bakx"},
        {"/d/compat.ref.Org", "/d/compat.ref"},
        {"/d/compat.bak.ref", "/d/compat.bak.ref"},
        {"/d/compatbak", "/d/compatbak"},
        {"bak", "bak"},
        // Only the extension: nothing else to stand for.
        {".org", ".org"},
        {".bak", ".bak"},
    };
    for (const auto& [name, stripped] : cases)
        EXPECT_EQ(StripBackupExtension(name), stripped) << name;
}

// Two codes, ASP and ASPDirectives, lead to the same kind. Types, Compat and NameIndex are known
// files without a kind, and the unknown code 0 gives the same empty result.
TEST(FileCommands, KindByFileCode) {
    const std::pair<std::uint32_t, std::optional<TTagType>> cases[] = {
        {FileCode::HTML, ttHTML},
        {FileCode::CSS, ttCSS},
        {FileCode::SSI, ttSSI},
        {FileCode::ASPDirectives, ttASP},
        {FileCode::ASP, ttASP},
        {FileCode::WML, ttWML},
        {FileCode::XML, ttXML},
        {FileCode::JavaScript, ttJS},
        {FileCode::PHP, ttPHP},
        {FileCode::Types, std::nullopt},
        {FileCode::Compat, std::nullopt},
        {FileCode::NameIndex, std::nullopt},
        {0, std::nullopt},
    };
    for (const auto& [code, kind] : cases)
        EXPECT_EQ(KindOfFileCode(code), kind) << std::hex << code;
}

// Each open item preselects its filter; the open and save dialogs start in
// the folder of the kind's file.
TEST_F(FileCommandsTest, EachOpenItemPreselectsItsFilterInTheFolderOfItsFile) {
    settings.Path(TRefFile::CSS) = dir.File("styles") + "/css20.ref";
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (std::size_t i = 0; i < std::size(MenuKinds); ++i) {
        const std::string folder = Files::ExtractFilePath(Path(MenuKinds[i]));
        dialogs.Answer(std::nullopt);
        TFileCommands c = Commands();
        EXPECT_FALSE(ChooseReferenceFile(c, MenuKinds[i]));
        EXPECT_EQ(dialogs.Requests().back().filterIndex, expected[i]);
        EXPECT_EQ(dialogs.Requests().back().defaultExt, "ref");
        EXPECT_EQ(dialogs.Requests().back().initialDir, folder);

        dialogs.Answer(std::nullopt);
        EXPECT_FALSE(ChooseKindPath(c, MenuKinds[i]));
        EXPECT_EQ(dialogs.Requests().back().initialDir, folder);
        EXPECT_EQ(dialogs.Requests().back().fileName, Path(MenuKinds[i]));
    }
    EXPECT_EQ(Files::ExtractFilePath(Path(ttCSS)), dir.File("styles") + "/");
}

// The kind comes from the file, never from the menu item: an HTML file picked
// under "&CSS" opens as HTML.
TEST_F(FileCommandsTest, OpenTakesTheKindOfTheFile) {
    dir.Write("other.ref", SampleBytes(TRefFile::HTML));
    dialogs.Answer(dir.File("other.ref"));
    TFileCommands c = Commands();
    const auto chosen = ChooseReferenceFile(c, ttCSS);
    ASSERT_TRUE(chosen);
    // Emptied so that the entries found after opening must have come from other.ref and not from
    // the samples loaded at the start.
    Ref().Tags(ttHTML).Clear();
    EXPECT_EQ(OpenReferenceFile(c, *chosen), ttHTML);
    EXPECT_EQ(Path(TRefFile::HTML), dir.File("other.ref"));
    EXPECT_EQ(Path(TRefFile::CSS), dir.File("css20.ref"));
    EXPECT_FALSE(Ref().Tags(ttHTML).Empty());
    EXPECT_TRUE(messages.Shown().empty());
}

// Both files can be read but have no kind, so opening them ends quietly: no result, no path
// changed and no message.
TEST_F(FileCommandsTest, TheTypesAndCompatibilityReferencesChangeNothing) {
    const TSettings before = settings;
    for (TRefFile f : {TRefFile::Types, TRefFile::Compat}) {
        EXPECT_EQ(Open(Path(f)), std::nullopt);
        EXPECT_EQ(settings.ReferencePath, before.ReferencePath);
    }
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(FileCommandsTest, ACopyStandsForTheFileOfItsName) {
    for (const char* copy : {"mine.ref.org", "mine.ref.BAK"}) {
        // The plain file has to exist beside its copy, because the open goes to the name without
        // the extension; with the copy alone it would fail.
        dir.Write("mine.ref", SampleBytes(TRefFile::XML));
        dir.Write(copy, SampleBytes(TRefFile::XML));
        EXPECT_EQ(Open(dir.File(copy)), ttXML) << copy;
        EXPECT_EQ(Path(TRefFile::XML), dir.File("mine.ref")) << copy;
    }
}

TEST_F(FileCommandsTest, FilesThatCannotBeReadAreReported) {
    // Two bytes are too few for the read to succeed, which gives a different message from a file
    // that cannot be opened at all.
    dir.Write("short.ref", "ab");
    messages.Answer(TMsgAnswer::OK).Answer(TMsgAnswer::OK);
    EXPECT_EQ(Open(dir.File("missing.ref")), std::nullopt);
    EXPECT_EQ(Open(dir.File("short.ref")), std::nullopt);
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "Reference file " + dir.File("missing.ref") + " can't be opened.",
                           "Error reading file " + dir.File("short.ref") + "."}));
    for (const TShownMessage& m : messages.Shown()) {
        EXPECT_EQ(m.caption, "Error");
        EXPECT_EQ(m.icon, TMsgIcon::Error);
    }
}

// The question about the kind's own changes: Cancel keeps everything, No
// drops the changes, Yes saves them first.
TEST_F(FileCommandsTest, OpeningAModifiedKindAsksFirst) {
    struct TCase {
        TMsgAnswer answer;
        bool opened;
        bool savedFirst;
    } cases[] = {
        {TMsgAnswer::Cancel, false, false},
        {TMsgAnswer::No, true, false},
        {TMsgAnswer::Yes, true, true},
    };
    for (const TCase& c : cases) {
        // A round that opened other.ref moved the path there, so it is set back before the next
        // question.
        settings.Path(TRefFile::SSI) = dir.File("ssi.ref");
        dir.Write("other.ref", SampleBytes(TRefFile::SSI));
        EnsureTag(Ref(), "#new", ttSSI);
        Ref().SetModified(ttSSI, true);
        messages.Answer(c.answer);
        EXPECT_EQ(Open(dir.File("other.ref")).has_value(), c.opened);
        EXPECT_EQ(messages.Shown().back().text,
                  "SSI reference was modified.\rDo you want to save changes?");
        EXPECT_EQ(messages.Shown().back().buttons, TMsgButtons::YesNoCancel);
        // After Yes the changes are in ssi.ref, yet the path still moves to other.ref and "#new"
        // is gone from the model, because the opened file replaces the content just saved.
        EXPECT_EQ(Path(TRefFile::SSI), dir.File(c.opened ? "other.ref" : "ssi.ref"));
        // The new entry is in the model until the other file replaces it.
        EXPECT_EQ(Ref().Tags(ttSSI).FindObject("#new") != nullptr, !c.opened);
        // The saved file differs from the sample by the added entry, so a difference in bytes is
        // enough to show that the save took place.
        EXPECT_EQ(dir.Read("ssi.ref") != SampleBytes(TRefFile::SSI), c.savedFirst);
        dir.Write("ssi.ref", SampleBytes(TRefFile::SSI));
    }
}

// A file that does not load changes nothing: the kind keeps its content, its
// unsaved changes (even when the user declined to save them first) and the
// file they are saved to.
TEST_F(FileCommandsTest, AFileThatDoesNotLoadChangesNothing) {
    const std::string ssi = SampleBytes(TRefFile::SSI);
    struct TCase {
        const char* what;
        const char* file;  // written with `bytes`, then opened
        std::string bytes;
        bool modified;  // "#new" unsaved, declined when asked
    } cases[] = {
        {"damaged, changes declined", "damaged.ref", ssi.substr(0, ssi.size() / 2), true},
        {"damaged, no changes", "damaged.ref", ssi.substr(0, 12), false},
        // A copy stands for the file of its name, which is not there.
        {"copy of a missing file", "gone.ref.bak", ssi, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("ssi.ref", ssi);
        settings.Path(TRefFile::SSI) = dir.File("ssi.ref");
        TFileCommands load = Commands();
        // Reading the restored file again also removes the "#new" that an earlier round left in
        // the model.
        ASSERT_TRUE(OpenReferenceFile(load, dir.File("ssi.ref")));
        dir.Write(c.file, c.bytes);
        if (c.modified) {
            EnsureTag(Ref(), "#new", ttSSI);
            Ref().SetModified(ttSSI, true);
            messages.Answer(TMsgAnswer::No);
        }
        const std::size_t shown = messages.Shown().size();
        // Counted after "#new" was added, so an unchanged count includes the unsaved entry.
        const auto entries = Ref().Tags(ttSSI).Count();
        messages.Answer(TMsgAnswer::OK);

        EXPECT_EQ(Open(dir.File(c.file)), std::nullopt);
        // With changes there are two messages, the question and the error; without them just the
        // error.
        ASSERT_EQ(messages.Shown().size(), shown + (c.modified ? 2 : 1));
        EXPECT_EQ(messages.Shown().back().text, "Reference file is wrong or damaged.");
        EXPECT_EQ(messages.Shown().back().icon, TMsgIcon::Error);
        EXPECT_EQ(Path(TRefFile::SSI), dir.File("ssi.ref"));
        EXPECT_EQ(Ref().Tags(ttSSI).Count(), entries);
        EXPECT_EQ(Ref().Tags(ttSSI).FindObject("#new") != nullptr, c.modified);
        EXPECT_EQ(Ref().Modified(ttSSI), c.modified);

        // The changes go on to the kind's own file, never over the one opened.
        TFileCommands save = Commands();
        // Saving an unmodified kind also returns true but leaves ssi.ref as it was. Checking the
        // bytes of the opened file shows that the failed open did not redirect the save.
        EXPECT_TRUE(SaveKind(save, ttSSI));
        EXPECT_EQ(dir.Read(c.file), c.bytes);
        EXPECT_EQ(dir.Read("ssi.ref") != ssi, c.modified);
        std::filesystem::remove(dir.File(c.file));
    }
}

// The snapshot covers the whole folder, so backup copies made without need would be noticed too.
// Having nothing to save counts as success.
TEST_F(FileCommandsTest, SaveAllWithoutChangesWritesNothing) {
    const TFolderState before = SnapshotFolder(dir.Path());
    TFileCommands c = Commands();
    EXPECT_TRUE(SaveAll(c));
    EXPECT_EQ(SnapshotFolder(dir.Path()), before);
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(FileCommandsTest, SaveAllWritesTypesKindsAndCompatibility) {
    Types().Modified = true;
    Ref().SetModified(ttPHP, true);
    Ref().SetCompatibility("A.newattr", 2);
    // Setting a compatibility code raises its flag by itself, unlike the two flags set by hand
    // above.
    ASSERT_TRUE(Ref().CompatModified);
    TFileCommands c = Commands();
    EXPECT_TRUE(SaveAll(c));
    EXPECT_FALSE(Types().Modified);
    EXPECT_FALSE(Ref().Modified(ttPHP));
    EXPECT_FALSE(Ref().CompatModified);
    for (const char* copy : {"types.ref.org", "php.ref.org", "compat.ref.org"})
        EXPECT_TRUE(Files::FileExists(dir.File(copy))) << copy;
    // An unmodified reference is not rewritten, so it gets no .org copy.
    EXPECT_FALSE(Files::FileExists(dir.File("html40.ref.org")));
    // Read into a fresh model, because the fixture's own would hold the new code even if it had
    // never reached the file.
    THTMLReference reread;
    TMemoryStream compat(dir.Read("compat.ref"));
    reread.LoadCompatibility(compat);
    EXPECT_EQ(reread.GetCompatibility("A.newattr"), 2);
}

// A failed write keeps the file and the flag, and says which file.
TEST_F(FileCommandsTest, FailedSavesOfTypesAndCompatibilityKeepTheirFlags) {
    for (bool types : {true, false}) {
        const TFolderState before = SnapshotFolder(dir.Path());
        TFaultyFileSystem fs;
        // The second file system call fails, so the save has already begun and has to leave the
        // folder as it found it.
        fs.FailAtCall = 2;
        messages.Answer(TMsgAnswer::OK);
        TFileCommands c = Commands(fs);
        if (types)
            Types().Modified = true;
        else
            Ref().SetCompatibility("A.failing", 3);
        EXPECT_FALSE(types ? SaveTypesReference(c) : SaveCompatibilityReference(c));
        EXPECT_TRUE(types ? Types().Modified : Ref().CompatModified);
        EXPECT_EQ(SnapshotFolder(dir.Path()), before);
        const std::string file = Path(types ? TRefFile::Types : TRefFile::Compat);
        EXPECT_EQ(messages.Shown().back().text, "Error writing file " + file + ".");
        // Clears both flags so that the unsaved types of the first round do not carry over into
        // the second.
        Types().Modified = Ref().CompatModified = false;
    }
}

// Closing: the types question, then the references question; the answers
// decide what is saved and whether the window closes.
TEST_F(FileCommandsTest, CloseQuery) {
    struct TCase {
        const char* what;
        bool typesModified, refsModified;
        std::vector<TMsgAnswer> answers;
        // The texts expected in the order they are asked; answers needs one entry for each of
        // them.
        std::vector<const char*> questions;
        // Saved means that a flag set for the round is clear afterwards. Yes to the references
        // also saves the types, even after No or Cancel to the types question, so typesSaved is
        // true there.
        bool closes, typesSaved, refsSaved;
    } cases[] = {
        {"nothing to save", false, false, {}, {}, true, false, false},
        {"types: Yes", true, false, {TMsgAnswer::Yes}, {TypesQuestion}, true, true, false},
        {"types: No", true, false, {TMsgAnswer::No}, {TypesQuestion}, true, false, false},
        {"types: Cancel", true, false, {TMsgAnswer::Cancel}, {TypesQuestion}, false, false, false},
        {"references: Yes",
         false,
         true,
         {TMsgAnswer::Yes},
         {ReferencesQuestion},
         true,
         false,
         true},
        {"references: No", false, true, {TMsgAnswer::No}, {ReferencesQuestion}, true, false, false},
        {"references: Cancel",
         false,
         true,
         {TMsgAnswer::Cancel},
         {ReferencesQuestion},
         false,
         false,
         false},
        // No to the types does not drop unsaved references without a word.
        {"types No, references Yes",
         true,
         true,
         {TMsgAnswer::No, TMsgAnswer::Yes},
         {TypesQuestion, ReferencesQuestion},
         true,
         true,
         true},
        {"types No, references No",
         true,
         true,
         {TMsgAnswer::No, TMsgAnswer::No},
         {TypesQuestion, ReferencesQuestion},
         true,
         false,
         false},
        // Cancel in the types question still asks, and saves, but stays open.
        {"types Cancel, references Yes",
         true,
         true,
         {TMsgAnswer::Cancel, TMsgAnswer::Yes},
         {TypesQuestion, ReferencesQuestion},
         false,
         true,
         true},
        {"types Yes, references Cancel",
         true,
         true,
         {TMsgAnswer::Yes, TMsgAnswer::Cancel},
         {TypesQuestion, ReferencesQuestion},
         false,
         true,
         false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t shownBefore = messages.Shown().size();
        // Sets both flags in every round, false included, because an answer of No or Cancel leaves
        // them raised.
        Types().Modified = c.typesModified;
        Ref().SetModified(ttWML, c.refsModified);
        for (TMsgAnswer a : c.answers)
            messages.Answer(a);
        TFileCommands commands = Commands();
        EXPECT_EQ(QueryClose(commands), c.closes);
        std::vector<std::string> asked;
        // The messages pile up over the rounds, so reading starts at the count taken before this
        // one.
        for (std::size_t i = shownBefore; i < messages.Shown().size(); ++i) {
            asked.push_back(messages.Shown()[i].text);
            EXPECT_EQ(messages.Shown()[i].buttons, TMsgButtons::YesNoCancel);
            EXPECT_EQ(messages.Shown()[i].icon, TMsgIcon::Question);
        }
        // The expected texts become strings first, so the contents are compared and not the
        // pointers.
        EXPECT_EQ(asked, std::vector<std::string>(c.questions.begin(), c.questions.end()));
        EXPECT_EQ(c.typesModified && !Types().Modified, c.typesSaved);
        EXPECT_EQ(c.refsModified && !Ref().Modified(ttWML), c.refsSaved);
    }
}

TEST_F(FileCommandsTest, CompatibilityChangesCountAmongTheUnsavedReferences) {
    Ref().SetCompatibility("A.newattr", 2);
    messages.Answer(TMsgAnswer::Cancel);
    TFileCommands c = Commands();
    EXPECT_FALSE(QueryClose(c));
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "References were not saved: compat.ref.\rDo you want to save changes?"});
}

TEST_F(FileCommandsTest, RevertAsksAndReadsEverythingAgain) {
    EnsureTag(Ref(), "#gone", ttSSI);
    Ref().SetModified(ttSSI, true);
    // Starts as true so that the check after the second call proves a successful revert sets it to
    // false.
    bool terminate = true;
    TFileCommands c = Commands();
    messages.Answer(TMsgAnswer::No);
    EXPECT_FALSE(RevertAll(c, terminate));
    EXPECT_NE(Ref().Tags(ttSSI).FindObject("#gone"), nullptr);
    messages.Answer(TMsgAnswer::Yes);
    EXPECT_TRUE(RevertAll(c, terminate));
    EXPECT_FALSE(terminate);
    // "#gone" was never saved, so reading the files again drops it along with the flag.
    EXPECT_EQ(Ref().Tags(ttSSI).FindObject("#gone"), nullptr);
    EXPECT_FALSE(Ref().Modified(ttSSI));
    for (const TShownMessage& m : messages.Shown()) {
        EXPECT_EQ(m.text, "Are you sure you want to discard all changes?");
        EXPECT_EQ(m.icon, TMsgIcon::None);
        EXPECT_EQ(m.buttons, TMsgButtons::YesNo);
    }
}

// Save As writes the kind to the chosen file also when it is unchanged, since
// the file then bears its name; when the row cannot be stored or the file not
// be written, the kind keeps its path and its flag, and the chosen file is
// left alone.
TEST_F(FileCommandsTest, SaveAsWritesTheKindOrKeepsItsPath) {
    struct TCase {
        const char* name;
        bool modified, posted, failing;
        bool saved;
    } cases[] = {
        {"unchanged", false, true, false, true},
        {"changed", true, true, false, true},
        {"row refused", false, false, false, false},
        {"write fails", false, true, true, false},
        {"changed, write fails", true, true, true, false},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.name);
        const std::string previous = Path(TRefFile::XML);
        const std::string chosen = dir.File(std::string("saved-") + t.name + ".ref");
        dir.Write(std::string("saved-") + t.name + ".ref", dir.Read("wml.ref"));
        Ref().SetModified(ttXML, t.modified);
        TFaultyFileSystem fs;
        if (t.failing) {
            fs.FailAtCall = 1;
            messages.Answer(TMsgAnswer::OK);
        }
        dialogs.Answer(chosen);
        TFileCommands c = Commands(fs);
        EXPECT_EQ(SaveKindAs(c, ttXML, [&] { return t.posted; }), t.saved);
        EXPECT_EQ(Path(TRefFile::XML), t.saved ? chosen : previous);
        EXPECT_EQ(Ref().Modified(ttXML), !t.saved && t.modified);
        EXPECT_EQ(dir.Read(std::string("saved-") + t.name + ".ref"),
                  t.saved ? dir.Read(Files::ExtractFileName(previous)) : dir.Read("wml.ref"))
            << "the chosen file holds the XML reference once saved";
        Path(TRefFile::XML) = previous;
    }
}

// A kind never takes the file of another reference, which a save of either
// would overwrite: an Open whose file, or the file its copy stands for, is
// another's, and a Save As onto one, are refused before anything is asked,
// read or written, however the name is spelt. The kind keeps its path, its
// content and its changes; its own file under another spelling stays fine.
TEST_F(FileCommandsTest, AKindNeverTakesTheFileOfAnother) {
    std::filesystem::create_directory_symlink(dir.Path(), dir.File("link"));
    const std::string js = SampleBytes(TRefFile::JavaScript);
    const std::string xml = dir.Read("xml.ref");
    const std::string php = dir.Read("php.ref");
    struct TCase {
        const char* what;
        bool saveAs;         // Save As of XML, else an Open of a JavaScript file
        const char* chosen;  // for an Open, written with the JavaScript file
        const char* taken;   // the file the kind would have stood for
        const char* owner;
    } cases[] = {
        {"a copy of another's file", false, "php.ref.bak", "php.ref", "PHP"},
        {"through a link", false, "link/php.ref.org", "link/php.ref", "PHP"},
        {"the types", false, "types.ref.bak", "types.ref", "Types"},
        {"the compatibility", false, "compat.ref.BAK", "compat.ref", "Compatibility"},
        {"another's file", false, "php.ref", "php.ref", "PHP"},
        {"save as another's", true, "php.ref", "php.ref", "PHP"},
        {"save as through a link", true, "link/html40.ref", "link/html40.ref", "HTML"},
        {"save as another spelling", true, "./types.ref", "./types.ref", "Types"},
        {"save as the compatibility", true, "compat.ref", "compat.ref", "Compatibility"},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.what);
        const TSettings before = settings;
        const std::string bytes = dir.Read(Files::ExtractFileName(t.taken));
        const TTagType kind = t.saveAs ? ttXML : ttJS;
        Ref().SetModified(kind, true);
        const std::size_t shown = messages.Shown().size();
        messages.Answer(TMsgAnswer::OK);
        if (t.saveAs) {
            dialogs.Answer(dir.File(t.chosen));
            TFileCommands c = Commands();
            EXPECT_FALSE(SaveKindAs(c, ttXML, [] { return true; }));
        } else {
            dir.Write(t.chosen, js);
            EXPECT_EQ(Open(dir.File(t.chosen)), std::nullopt);
        }
        ASSERT_EQ(messages.Shown().size(), shown + 1) << "only the refusal";
        EXPECT_EQ(messages.Shown().back().text, "Reference file " + dir.File(t.taken) +
                                                    " is already the file of the " + t.owner +
                                                    " reference.\rChoose another file.");
        EXPECT_EQ(messages.Shown().back().caption, "Error");
        EXPECT_EQ(settings.ReferencePath, before.ReferencePath);
        EXPECT_TRUE(Ref().Modified(kind));
        if (t.saveAs) {
            EXPECT_EQ(dir.Read(Files::ExtractFileName(t.taken)), bytes);
        }
        EXPECT_EQ(dir.Read("xml.ref"), xml);
        dir.Write("php.ref", php);
    }
    // Its own file, however spelt, is the kind's to open and to save.
    dialogs.Answer(dir.File("link/xml.ref"));
    TFileCommands c = Commands();
    EXPECT_TRUE(SaveKindAs(c, ttXML, [] { return true; }));
    EXPECT_EQ(Path(TRefFile::XML), dir.File("link/xml.ref"));
    dir.Write("javascript.ref.bak", js);
    Ref().SetModified(ttJS, false);
    const std::size_t shown = messages.Shown().size();
    EXPECT_EQ(Open(dir.File("link/javascript.ref.bak")), ttJS);
    EXPECT_EQ(messages.Shown().size(), shown);
}

// A settings file may name one file for two references (written by hand or
// by an older version): a save of either would overwrite the other's file, so
// the changed one is refused where it would be written, and stays changed.
TEST_F(FileCommandsTest, ASaveNeverWritesTheFileOfAnother) {
    using F = TRefFile;
    struct TCase {
        const char* what;
        F changed, owner;
        const char* ownerName;
    } cases[] = {
        {"a kind", F::CSS, F::HTML, "HTML"},
        {"the types", F::Types, F::PHP, "PHP"},
        {"the compatibility", F::Compat, F::XML, "XML"},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.what);
        const TSettings before = settings;
        const std::string taken = settings.Path(t.owner);
        const std::string bytes = dir.Read(Files::ExtractFileName(taken));
        settings.Path(t.changed) = taken;
        if (t.changed == F::Types)
            Types().Modified = true;
        else if (t.changed == F::Compat)
            Ref().CompatModified = true;
        else
            Ref().SetModified(ttCSS, true);
        const std::size_t shown = messages.Shown().size();
        messages.Answer(TMsgAnswer::OK);
        TFileCommands c = Commands();
        EXPECT_FALSE(SaveAll(c));
        ASSERT_EQ(messages.Shown().size(), shown + 1);
        EXPECT_EQ(messages.Shown().back().text, "Reference file " + taken +
                                                    " is already the file of the " + t.ownerName +
                                                    " reference.\rChoose another file.");
        EXPECT_EQ(dir.Read(Files::ExtractFileName(taken)), bytes);
        EXPECT_FALSE(std::filesystem::exists(taken + ".bak"));
        EXPECT_EQ(UnsavedFiles(globals), std::vector<F>{t.changed});
        Types().Modified = false;
        Ref().CompatModified = false;
        Ref().SetModified(ttCSS, false);
        settings = before;
    }
}

// What is unsaved comes in the order "&Save All" writes it; the status line
// after a save names what was written and what was not.
TEST_F(FileCommandsTest, UnsavedFilesAndTheSaveReport) {
    EXPECT_TRUE(UnsavedFiles(globals).empty());
    Types().Modified = true;
    Ref().SetModified(ttPHP, true);
    Ref().SetModified(ttASPLang, true);  // the ASP language lives in the ASP file
    Ref().CompatModified = true;
    const std::vector<TRefFile> unsaved = UnsavedFiles(globals);
    EXPECT_EQ(unsaved, (std::vector<TRefFile>{TRefFile::Types, TRefFile::ASP, TRefFile::PHP,
                                              TRefFile::Compat}));
    settings.Path(TRefFile::PHP) = dir.File("sub") + "/mine.ref";

    using F = TRefFile;
    struct TCase {
        std::vector<F> before, after;
        const char* report;
    } cases[] = {
        {{}, {}, ""},
        {unsaved, {}, "Saved types.ref, asp.ref, mine.ref, compat.ref"},
        {{F::ASP}, {F::ASP}, "Not saved: asp.ref"},
        {unsaved, {F::PHP, F::Compat}, "Saved types.ref, asp.ref; not saved: mine.ref, compat.ref"},
        // Changes made meanwhile elsewhere are unsaved all the same.
        {{F::ASP}, {F::CSS}, "Saved asp.ref; not saved: css20.ref"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(SaveReport(settings, c.before, c.after), c.report);
    Types().Modified = Ref().CompatModified = false;
    Ref().SetModified(ttPHP, false);
    Ref().SetModified(ttASP, false);
}
