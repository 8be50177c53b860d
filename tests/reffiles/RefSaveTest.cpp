/*
 * Checks what saving, reloading and indexing reference files leave behind: the folder's contents,
 * the modified flags and the message boxes shown. Most expected bytes come from the same writers,
 * run into memory streams before the save, so the tests prove which bytes land in which file,
 * while a few literals pin the format itself. A save returns a bool when it goes through or the
 * user declines it, and throws EAbort once a failure has been told. The fault tests run a save
 * without faults to count its operations and bytes, then repeat it from the same start with a
 * fault at one position after another.
 */
#include "reffiles/RefSave.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Stream.h"
#include "reffiles/RefWorld.h"
#include "reffiles/ScriptFilesBytes.h"
#include "shell/ReferenceFiles.h"
#include "support/FaultyFileSystem.h"
#include "types/TypesFile.h"

#include <cstring>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Compared character by character, so the \r and the two spaces before "want" are part of the
// expected text.
const char* TypesQuestion = "Types reference was modified.\rAre you  want to save changes?";
const char* TypesRefusal = "Reference cannot be saved. You must save types reference before";

std::string WritingError(const std::string& path) {
    return "Error writing file " + path + ".";
}

// What SaveJavaScript writes for the model as it is now.
std::string JavaScriptBytes(TRefWorld& w) {
    TRefTarget target = RefTargetOf(w.globals);
    // The flag is read before the write and put back after it, so that taking the expected bytes
    // cannot change what a following save sees, whatever the writer does to the flag.
    bool modified = w.Ref().Modified(ttJS);
    TMemoryStream out;
    SaveJavaScript(target, out);
    w.Ref().SetModified(ttJS, modified);
    return out.Bytes();
}

// The files a save of the kind writes, by name, with their bytes.
std::vector<std::pair<std::string, std::string>> KindFiles(TRefWorld& w, TTagType kind) {
    // The result starts with the reference file, followed by .ndx and .ndo where the kind has
    // them. The fault test relies on this order when it takes files[0] or the file that a numbered
    // call creates.
    TRefTarget target = RefTargetOf(w.globals);
    bool modified = w.Ref().Modified(kind);
    // Only the bare name is kept, because the fault test puts the same files into a new folder for
    // each attempt.
    std::string name = Files::ExtractFileName(w.Path(kind));
    TMemoryStream ref, ndx, ndo;
    if (HasIndexFiles(kind)) {
        // One call fills both the reference and its .ndx; the .ndo is built from the model on its
        // own.
        SaveMarkup(target, ref, kind, &ndx);
        WriteObjectIndex(target, kind, ndo);
    } else {
        SaveJavaScript(target, ref);
    }
    w.Ref().SetModified(kind, modified);
    if (!HasIndexFiles(kind))
        return {{name, ref.Bytes()}};
    return {{name, ref.Bytes()},
            {Files::ChangeFileExt(name, ".ndx"), ndx.Bytes()},
            {Files::ChangeFileExt(name, ".ndo"), ndo.Bytes()}};
}

std::string TypesBytes(TRefWorld& w) {
    // Same precaution as for the kinds, but the types carry their flag as a plain field.
    bool modified = w.Types().Modified;
    TMemoryStream out;
    SaveTypes(w.Types(), out);
    w.Types().Modified = modified;
    return out.Bytes();
}

void ExpectMessage(const TShownMessage& m, const std::string& caption, const std::string& text,
                   TMsgIcon icon, TMsgButtons buttons) {
    EXPECT_EQ(m.caption, caption);
    EXPECT_EQ(m.text, text);
    EXPECT_EQ(m.icon, icon);
    EXPECT_EQ(m.buttons, buttons);
}

}  // namespace

// Inheriting TRefWorld lets the tests use its globals, settings, messages and folder as their own.
// Each test starts with one JavaScript entry, "f", whose operand "x" has the type Text, and with
// JavaScript marked modified. A test of another kind has to add its entries and set that kind's
// flag itself.
class RefSaveTest : public ::testing::Test, public TRefWorld {
protected:
    RefSaveTest() {
        text = MakeType("Text");
        Entry(ttJS, "f", {{"x", text}});
        Ref().SetModified(ttJS, true);
    }
    // The file system is the only part a test replaces here; a test that needs its own message box
    // calls SaveReference directly.
    bool Save(TTagType kind, IFileSystem& fs = RealFileSystem()) {
        return SaveReference(globals, settings, messages, fs, kind);
    }
    TType* text;
};

// html40.ref with its index files, saved three times: the first save keeps
// every file as its read-only ".org", the later ones rotate the ".bak".
TEST_F(RefSaveTest, FirstCopyIsKeptAndTheBackupFollowsEachSave) {
    // The old contents carry the file's name, so a copy that ended up under the wrong name would
    // show.
    for (const char* name : {"html40.ref", "html40.ndx", "html40.ndo"})
        dir.Write(name, std::string("v0-") + name);
    // Kept for all three rounds, because the last two are still in the folder at the end: round 2
    // as the files, round 1 as their backups.
    std::vector<std::pair<std::string, std::string>> saved[3];
    for (int i = 0; i < 3; ++i) {
        Entry(ttHTML, "tag" + std::to_string(i), {{"alt", text}});
        // Set again in each round, since the save before it cleared the flag and an unmodified
        // kind is not written.
        Ref().SetModified(ttHTML, true);
        saved[i] = KindFiles(*this, ttHTML);
        EXPECT_TRUE(Save(ttHTML));
        EXPECT_FALSE(Ref().Modified(ttHTML));
    }
    // Save 0 moves the v0 contents to ".org". Save 1 finds ".org" there and puts the bytes of save
    // 0 in ".bak"; save 2 replaces those with the bytes of save 1, so save 0 is gone. The bool
    // beside the contents is the read-only mark, true for ".org" alone. Comparing the whole folder
    // also catches stray files.
    TFolderState expected;
    for (int f = 0; f < 3; ++f) {
        const std::string& name = saved[2][f].first;
        expected.files[name] = {saved[2][f].second, false};
        expected.files[name + ".org"] = {"v0-" + name, true};
        expected.files[name + ".bak"] = {saved[1][f].second, false};
    }
    EXPECT_EQ(SnapshotFolder(dir.Path()), expected) << Describe(SnapshotFolder(dir.Path()));
    EXPECT_TRUE(messages.Shown().empty());

    const std::string ndx = dir.Read("html40.ndx"), ndo = dir.Read("html40.ndo");
    // Six bytes are compared: the length 4, the letters of "tag0" and the byte 8. The explicit
    // length cuts the literal before its zero.
    EXPECT_EQ(ndx.substr(8, 6), std::string("\x04tag0\x08\0", 6)) << "the first record at 8";
    // The length 9 has to be given, as a string built from the bare literal would end at its first
    // zero byte. The list is empty because "alt" has the plain type Text.
    EXPECT_EQ(ndo, std::string("\xAC\xE5\0\x30\0\0\0\0\0", 9))
        << "no object attribute: the code, kind 0 and a count of 0";
}

// Runs the question asked when the types are modified too. Declining is not a failure here: No and
// Cancel make SaveReference return false, without an exception.
TEST_F(RefSaveTest, TypesQuestion) {
    struct Case {
        const char* what;
        bool kindModified;
        TMsgAnswer answer;
        bool result;
        bool typesWritten, kindWritten;
    } cases[] = {
        {"Yes saves the types, then the kind", true, TMsgAnswer::Yes, true, true, true},
        {"Yes with an unchanged kind saves only the types", false, TMsgAnswer::Yes, true, true,
         false},
        {"No refuses the save", true, TMsgAnswer::No, false, false, false},
        {"Cancel stops silently", true, TMsgAnswer::Cancel, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so that neither files nor recorded messages carry over.
        TRefWorld w;
        w.Entry(ttJS, "f", {{"x", w.MakeType("Text")}});
        w.Types().Modified = true;
        w.Ref().SetModified(ttJS, c.kindModified);
        // Taken before the save, while the model is known to be as built above.
        const std::string types = TypesBytes(w), js = JavaScriptBytes(w);
        w.messages.Answer(c.answer);
        // No brings up a second box, the refusal, which needs an answer of its own.
        if (c.answer == TMsgAnswer::No)
            w.messages.Answer(TMsgAnswer::OK);
        EXPECT_EQ(SaveReference(w.globals, w.settings, w.messages, RealFileSystem(), ttJS),
                  c.result);

        const auto& shown = w.messages.Shown();
        // Stops the case on a wrong count, because the lines below index into the list.
        ASSERT_EQ(shown.size(), c.answer == TMsgAnswer::No ? 2u : 1u);
        ExpectMessage(shown[0], "Confirm", TypesQuestion, TMsgIcon::Question,
                      TMsgButtons::YesNoCancel);
        if (c.answer == TMsgAnswer::No)
            ExpectMessage(shown[1], "Error", TypesRefusal, TMsgIcon::Error, TMsgButtons::OK);
        // The folder starts empty, so there is nothing to copy and no ".org" or ".bak" may appear.
        TFolderState expected;
        if (c.typesWritten)
            expected.files["types.ref"] = {types, false};
        if (c.kindWritten)
            expected.files["javascript.ref"] = {js, false};
        EXPECT_EQ(SnapshotFolder(w.dir.Path()), expected);
        EXPECT_EQ(w.Types().Modified, !c.typesWritten);
        // Stays set just where a modified kind was not written: true for No and Cancel, false for
        // Yes, and false for the unchanged kind, which had no flag to clear.
        EXPECT_EQ(w.Ref().Modified(ttJS), c.kindModified && !c.kindWritten);
    }
}

TEST_F(RefSaveTest, NothingToSaveWritesNothingAndAsksNothing) {
    // The fixture marks JavaScript as modified, so the flag has to be taken back first. Having
    // nothing to write counts as success, hence the expected true.
    Ref().SetModified(ttJS, false);
    for (TTagType kind : {ttJS, ttPerl, ttTxt})
        EXPECT_TRUE(Save(kind));
    EXPECT_TRUE(SnapshotFolder(dir.Path()).files.empty());
}

TEST_F(RefSaveTest, KindsThatShareAFileSaveIt) {
    Entry(ttASP, "@ASP", {{"LANGUAGE", text}});
    Entry(ttASPLang, "Response\\End");
    // The flag is set through one kind and checked through the other, which shows that a save
    // through either covers both. The XHTML part below does the same with an entry made under
    // HTML.
    Ref().SetModified(ttASPLang, true);
    EXPECT_TRUE(Save(ttASPLang));
    EXPECT_FALSE(Ref().Modified(ttASP));
    // The first four bytes are the file's code, enough to tell that asp.ref was written as an ASP
    // file.
    EXPECT_EQ(dir.Read("asp.ref").substr(0, 4), TFileBytes().Raw32(FileCode::ASP).bytes);

    Entry(ttHTML, "p");
    Ref().SetModified(ttXHTML, true);
    EXPECT_TRUE(Save(ttXHTML));
    EXPECT_FALSE(Ref().Modified(ttHTML));
    for (const char* name : {"html40.ref", "html40.ndx", "html40.ndo"})
        EXPECT_TRUE(std::filesystem::exists(dir.File(name))) << name;
}

// Answers OK to every box, recording them in a scripted box: a save that
// meets a fault may still go through (a failed change of the read-only mark
// is ignored), and then it shows nothing.
struct TOkMessages : IMessages {
    TMsgAnswer Show(const std::string& caption, const std::string& text, TMsgIcon icon,
                    TMsgButtons buttons) override {
        // A question with other buttons would fail the test here. The answer is queued just before
        // the box is shown, so the number of boxes need not be known beforehand.
        EXPECT_EQ(buttons, TMsgButtons::OK) << text;
        box.Answer(TMsgAnswer::OK);
        return box.Show(caption, text, icon, buttons);
    }
    TScriptedMessages box;
};

// Each file operation, then each byte, fails in turn. A save either goes
// through whole, or the folder comes out exactly as it went in, the kind still
// marked modified, and the failure is told once: "Error writing file" with the
// file that could not be created, or else with the reference file.
TEST_F(RefSaveTest, FailedSaveLeavesTheFolderAndTheFlag) {
    Entry(ttHTML, "a", {{"href", text}});
    for (TTagType kind : {ttJS, ttHTML}) {
        // Computed once, since the model does not change during the attempts; only the flag, the
        // path and the folder do.
        const auto files = KindFiles(*this, kind);
        struct Start {
            const char* what;
            // Suffixes added to each file name before the save; the empty suffix is the file
            // itself, and an empty list gives an empty folder.
            std::vector<const char*> copies;  // beside each file
        } starts[] = {
            {"first save", {}},
            {"files without copies", {""}},
            {"files with both copies", {"", ".org", ".bak"}},
        };
        for (const auto& start : starts) {
            // Returns whether the save failed; `created` files are made before
            // any other operation, so a failure there names its own file.
            auto attempt = [&](TFaultyFileSystem& fs, const std::string& named) {
                // A new folder for every attempt gives each the same start, so call number n means
                // the same operation as in the counted run.
                TTempDir folder;
                // Points the kind at the new folder; the .ndx and .ndo are expected beside the
                // reference file.
                settings.Path(*Kinds[kind].file) = folder.File(files[0].first);
                for (const auto& [name, bytes] : files)
                    for (const char* copy : start.copies)
                        folder.Write(name + copy, "old" + name + copy);
                auto before = SnapshotFolder(folder.Path());
                // An earlier attempt that went through has cleared the flag, and without it the
                // save would write nothing.
                Ref().SetModified(kind, true);
                TOkMessages messages;
                try {
                    EXPECT_TRUE(SaveReference(globals, settings, messages, fs, kind));
                } catch (const EAbort&) {
                    EXPECT_EQ(SnapshotFolder(folder.Path()), before)
                        << Describe(SnapshotFolder(folder.Path()));
                    EXPECT_TRUE(Ref().Modified(kind));
                    EXPECT_EQ(messages.box.Shown().size(), 1u);
                    ExpectMessage(messages.box.Shown().at(0), "Error",
                                  WritingError(folder.File(named)), TMsgIcon::None,
                                  TMsgButtons::OK);
                    return true;
                }
                // After a success the new contents are compared, but not the ".org" and ".bak"
                // copies, which the first test covers.
                for (const auto& [name, bytes] : files)
                    EXPECT_EQ(folder.Read(name), bytes) << name;
                EXPECT_FALSE(Ref().Modified(kind));
                EXPECT_TRUE(messages.box.Shown().empty());
                return false;
            };
            // A save without faults tells how many operations and bytes there are.
            TFaultyFileSystem counted;
            // Has to go through: its counts are the bounds of both loops below.
            EXPECT_FALSE(attempt(counted, ""));
            long failures = 0;
            for (long call = 1; call <= counted.Calls; ++call) {
                SCOPED_TRACE(std::string(KindNames(kind)) + ", " + start.what + ", call " +
                             std::to_string(call));
                TFaultyFileSystem fs;
                fs.FailAtCall = call;
                // For HTML, calls 1, 2 and 3 give 0, 1 and 2, so the error names html40.ref,
                // html40.ndx and html40.ndo in turn. Call 4 gives 3, past the end, and falls back
                // to the reference file. With the single JavaScript file the name is the same for
                // every call.
                std::size_t created = static_cast<std::size_t>(call - 1);
                failures += attempt(fs, files[created < files.size() ? created : 0].first);
            }
            // A lower bound, 3 for JavaScript and 9 for HTML, because some failing calls are
            // ignored and the save still goes through.
            EXPECT_GE(failures, 3 * static_cast<long>(files.size()))
                << "creating, flushing and moving each new file into place";
            // Unlike a failing call, a byte that cannot be written is never ignored: even the last
            // limit, one below the total, must fail the save. The error then names the reference
            // file, also when the fault hits an index file.
            for (long long byte = 0; byte < counted.BytesWritten; ++byte) {
                SCOPED_TRACE(std::string(KindNames(kind)) + ", " + start.what + ", byte " +
                             std::to_string(byte));
                TFaultyFileSystem fs;
                fs.FailAfterBytes = byte;
                EXPECT_TRUE(attempt(fs, files[0].first));
            }
        }
    }
}

// The types, when the question says Yes, are a save of their own: a failure
// there leaves both unsaved; a failure after it leaves the types saved and
// only the kind unsaved.
TEST_F(RefSaveTest, FailedSaveAfterTypesQuestionKeepsEachSaveWhole) {
    const std::string types = TypesBytes(*this);  // the same types as each world below
    auto attempt = [&](TFaultyFileSystem& fs) {
        TRefWorld w;
        w.Entry(ttJS, "f", {{"x", w.MakeType("Text")}});
        const std::string js = JavaScriptBytes(w);
        // Old files are in place, so a save that goes through shows by its ".org" copy as well as
        // by the new bytes.
        w.dir.Write("types.ref", "t0");
        w.dir.Write("javascript.ref", "j0");
        w.Types().Modified = true;
        w.Ref().SetModified(ttJS, true);
        // Takes the Yes/No/Cancel question itself, as the base class accepts nothing but OK boxes,
        // and hands the rest on. Both paths record in the same box, which keeps the order of the
        // messages.
        struct : TOkMessages {
            TMsgAnswer Show(const std::string& caption, const std::string& text, TMsgIcon icon,
                            TMsgButtons buttons) override {
                if (buttons != TMsgButtons::YesNoCancel)
                    return TOkMessages::Show(caption, text, icon, buttons);
                box.Answer(TMsgAnswer::Yes);
                return box.Show(caption, text, icon, buttons);
            }
        } messages;
        bool failed = false;
        try {
            SaveReference(w.globals, w.settings, messages, fs, ttJS);
        } catch (const EAbort&) {
            failed = true;
        }
        auto after = SnapshotFolder(w.dir.Path());
        // Which saves went through is read from the bytes, and the checks below hold the copies,
        // flags and messages to that. Indexing adds an empty entry for an absent file, which the
        // comparison with "t0" or "j0" then catches.
        bool typesSaved = after.files["types.ref"].first == types;
        bool jsSaved = after.files["javascript.ref"].first == js;
        EXPECT_EQ(after.files["types.ref"].first, typesSaved ? types : "t0");
        EXPECT_EQ(after.files.count("types.ref.org"), typesSaved ? 1u : 0u);
        EXPECT_EQ(after.files["javascript.ref"].first, jsSaved ? js : "j0");
        EXPECT_EQ(after.files.count("javascript.ref.org"), jsSaved ? 1u : 0u);
        // Two files, plus one ".org" for each save that went through: 2, 3 or 4. A leftover
        // temporary file would raise the count.
        EXPECT_EQ(after.files.size(), 2u + typesSaved + jsSaved) << Describe(after);
        EXPECT_EQ(w.Types().Modified, !typesSaved);
        EXPECT_EQ(w.Ref().Modified(ttJS), !jsSaved);
        // The kind may not be saved unless the types were saved before it.
        EXPECT_TRUE(!jsSaved || typesSaved);
        EXPECT_EQ(failed, !jsSaved);
        // The question comes up each time; a failure adds one error box.
        EXPECT_EQ(messages.box.Shown().size(), failed ? 2u : 1u);
        if (failed) {
            EXPECT_EQ(messages.box.Shown().at(1).text,
                      WritingError(w.Path(typesSaved ? TRefFile::JavaScript : TRefFile::Types)));
        }
        return failed;
    };
    TFaultyFileSystem counted;
    EXPECT_FALSE(attempt(counted));
    long failures = 0;
    for (long call = 1; call <= counted.Calls; ++call) {
        SCOPED_TRACE(call);
        TFaultyFileSystem fs;
        fs.FailAtCall = call;
        failures += attempt(fs);
    }
    // Creating, flushing and moving into place, for each of the two files.
    EXPECT_GE(failures, 6);
}

TEST_F(RefSaveTest, RefusedModelIsReportedWithItsReason) {
    auto& many = Entry(ttJS, "many");
    // One operand more than the 65535 that can be saved, the smallest count that is refused.
    for (int i = 0; i < 65536; ++i)
        many.Add("o", text);
    dir.Write("javascript.ref", "j0");
    auto before = SnapshotFolder(dir.Path());
    messages.Answer(TMsgAnswer::OK);
    // The exception is the same as for a write error, but the box differs: it has the error icon
    // and gives the reason in place of a file name.
    EXPECT_THROW(Save(ttJS), EAbort);
    EXPECT_EQ(SnapshotFolder(dir.Path()), before);
    EXPECT_TRUE(Ref().Modified(ttJS));
    ASSERT_EQ(messages.Shown().size(), 1u);
    ExpectMessage(messages.Shown()[0], "Error",
                  "The operator \"many\" has 65536 operands; at most 65535 can be saved. Nothing "
                  "was written.",
                  TMsgIcon::Error, TMsgButtons::OK);
}

TEST_F(RefSaveTest, ReloadingAKind) {
    // Taken while the model still holds "f". The model is then changed to hold "before", so the
    // first name tells whether a load replaced it.
    const std::string good = JavaScriptBytes(*this);
    struct Case {
        const char* what;
        std::optional<std::string> content;  // none: no file
        bool loads;
    } cases[] = {
        {"missing file", std::nullopt, false},
        {"damaged file", "damaged", false},
        {"good file", good, true},
    };
    Ref().Tags(ttJS).Clear();
    Entry(ttJS, "before");
    // The order of the cases matters, as they share one folder: the missing file has to come
    // before the first write.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TScriptedMessages box;
        if (!c.loads)
            box.Answer(TMsgAnswer::OK);
        // Set for each case so that both outcomes show: a good load clears the flag, a failed one
        // leaves it and the old entries alone.
        Ref().SetModified(ttJS, true);
        if (c.content)
            dir.Write("javascript.ref", *c.content);
        if (c.loads) {
            LoadReference(globals, settings, box, ttJS);
            EXPECT_EQ(Ref().Tags(ttJS).Name(0), "f");
            EXPECT_FALSE(Ref().Modified(ttJS));
        } else {
            EXPECT_THROW(LoadReference(globals, settings, box, ttJS), EAbort);
            ASSERT_EQ(box.Shown().size(), 1u);
            ExpectMessage(box.Shown()[0], "Error", "Reference file is wrong or damaged.",
                          TMsgIcon::Error, TMsgButtons::OK);
            EXPECT_EQ(Ref().Tags(ttJS).Name(0), "before");
            EXPECT_TRUE(Ref().Modified(ttJS));
        }
    }
}

TEST_F(RefSaveTest, ObjectIndexListsObjectAttributes) {
    auto* id = MakeType<TObjectType>("ID");
    auto* idref = MakeType<TObjectRefType>("IDREF");
    // Of the two reference types only this one is marked, and only its attribute is expected in
    // the index: "usemap" is listed and "for" is not.
    idref->SelfReference = true;
    auto* foreign = MakeType<TObjectRefType>("Foreign");
    for (TTagType kind : {ttHTML, ttWML, ttXML, ttXHTML}) {
        SCOPED_TRACE(kind);
        TRefTarget target = RefTargetOf(globals);
        // Drops what an earlier round may have left under this kind, so the index starts with no
        // entries.
        Ref().Tags(kind).Clear();
        TMemoryStream none;
        WriteObjectIndex(target, kind, none);
        // The byte in the file is DataKind's value for the kind, not the TTagType value itself.
        auto kindByte = static_cast<std::uint8_t>(DataKind(kind));
        EXPECT_EQ(none.Bytes(), TFileBytes()
                                    .Raw32(FileCode::ObjectIndex)
                                    .Append(std::string(1, static_cast<char>(kindByte)))
                                    .Raw32(0)
                                    .bytes)
            << "9 bytes: the code, the kind and a count of 0";

        Entry(kind, "img", {{"alt", text}, {"id", id}, {"usemap", idref}, {"for", foreign}});
        Entry(kind, "a", {{"name", id}});
        Entry(kind, "br");
        TMemoryStream index;
        WriteObjectIndex(target, kind, index);
        // Builds one record of three texts, each behind a byte with its length: img, id, ID gives
        // 3 "img" 2 "id" 2 "ID", 10 bytes.
        auto entry = [](const char* tag, const char* attr, const char* type) {
            std::string s;
            for (const char* t : {tag, attr, type})
                s += std::string(1, static_cast<char>(std::strlen(t))) + t;
            return s;
        };
        // Three records in the order of the model, tag by tag and attribute by attribute. "alt"
        // and "for" are left out, and "br", which has no attributes, adds nothing.
        EXPECT_EQ(index.Bytes(), TFileBytes()
                                     .Raw32(FileCode::ObjectIndex)
                                     .Append(std::string(1, static_cast<char>(kindByte)))
                                     .Raw32(3)
                                     .Append(entry("img", "id", "ID"))
                                     .Append(entry("img", "usemap", "IDREF"))
                                     .Append(entry("a", "name", "ID"))
                                     .bytes);
    }
}
