/*
 * Checks the load of ten reference files, the save of tag references and the reload of types, with
 * real files in temporary folders and scripted answers in place of message boxes and file dialogs.
 * Most tests install the sample files, remove or damage one, queue the answers and then call
 * LoadAllReferences, so answers must be queued before the load asks for them. The Order table
 * drives the loops, and Loaded reports the result in the same order. Types are held by pointer in
 * the model, so several tests also check that no pointer leads outside the current collection
 * after a load.
 */
#include "shell/LoadAll.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Stream.h"
#include "reffiles/RefSave.h"
#include "reffiles/RefWorld.h"
#include "shell/FileCommands.h"
#include "shell/Loading.h"
#include "shell/ReferenceFiles.h"
#include "types/TypesFile.h"

#include <fnmatch.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// The tests compare the whole message text, so the carriage return between the two sentences
// counts as well.
std::string Question(const std::string& first) {
    return first + "\rDo you want to try to find the proper file?";
}

// Whether each reference holds something, in loading order.
std::vector<bool> Loaded(TRefWorld& w) {
    // The positions must match those of Order, because expected and actual results are compared
    // index by index. A file added to one list needs its place in the other.
    THTMLReference& ref = w.Ref();
    return {
        w.Types().Count() > 0,      !ref.Tags(ttHTML).Empty(), !ref.Styles.Empty(),
        !ref.Tags(ttASP).Empty(),   !ref.Tags(ttSSI).Empty(),  !ref.Tags(ttXML).Empty(),
        !ref.Tags(ttWML).Empty(),   !ref.Tags(ttPHP).Empty(),  !ref.Tags(ttJS).Empty(),
        !ref.Compatibility.Empty(),
    };
}

// The files in loading order, with their missing messages.
const std::pair<TRefFile, const char*> Order[] = {
    {TRefFile::Types, "Types reference file is missing."},
    {TRefFile::HTML, "HTML reference file is missing."},
    {TRefFile::CSS, "CSS reference file is missing."},
    {TRefFile::ASP, "ASP reference file is missing."},
    {TRefFile::SSI, "SSI reference file is missing."},
    {TRefFile::XML, "XML reference file is missing."},
    {TRefFile::WML, "WML reference file is missing."},
    {TRefFile::PHP, "PHP reference file is missing."},
    {TRefFile::JavaScript, "JavaScript reference file is missing."},
    {TRefFile::Compat, "Browser compatibility reference file is missing."},
};

// Every type the model refers to belongs to the collection.
void ExpectModelTypesOwned(TRefWorld& w) {
    // The set holds addresses, not names: a pointer left from a replaced collection is caught even
    // when the new collection has a type of the same name.
    std::set<const TType*> owned;
    for (int i = 0; i < w.Types().Count(); ++i)
        owned.insert(w.Types().Items(i));
    // The cast walks through each tag kind by its number, so a new kind is covered once
    // TagTypeCount includes it.
    for (std::size_t k = 0; k < TagTypeCount; ++k)
        for (const auto& entry : w.Ref().Tags(static_cast<TTagType>(k)))
            for (const TAttr& a : *entry.Object) {
                // An attribute without a type is valid and is skipped, since null is never in the
                // set.
                if (a.Type) {
                    EXPECT_TRUE(owned.count(a.Type)) << entry.Name() << "." << a.Name;
                }
            }
    // Styles are kept apart from the tag lists and point straight at a type, so they need a pass
    // of their own.
    for (const auto& [style, type] : w.Ref().Styles) {
        if (type) {
            EXPECT_TRUE(owned.count(type)) << style;
        }
    }
}

// Gives the bytes of a types file with one text type for each name, in the order given. The
// ReloadTypes tests use it to feed in small collections with known positions instead of a sample.
std::string TypesFile(std::initializer_list<const char*> names) {
    TTypes types;
    for (const char* n : names)
        types.Rename(types.Add<TTextType>(), n);
    TMemoryStream out;
    SaveTypes(types, out);
    return out.Bytes();
}

// Keeps the order of the collection, so comparing two results checks positions as well as names.
// The names are copies and stay usable after the collection they came from is replaced.
std::vector<std::string> TypeNames(const TTypes& types) {
    std::vector<std::string> names;
    for (int i = 0; i < types.Count(); ++i)
        names.push_back(types.Items(i)->Name());
    return names;
}

}  // namespace

// Deriving from TRefWorld gives each test its own folder, settings, messages and globals. Tests
// that loop over files create a separate TRefWorld in each pass instead, so that one case cannot
// leave loaded references or shown messages for the next.
class LoadAllTest : public ::testing::Test, public TRefWorld {
protected:
    bool LoadAll() {
        TLoadContext context{messages, dialogs};
        bool ok = LoadAllReferences(globals, settings, context);
        // The return value and the terminate flag must agree: a load that was given up asks the
        // program to end, and a finished one does not.
        EXPECT_EQ(context.terminate, !ok);
        return ok;
    }
    TScriptedFileDialogs dialogs;
};

// Removes one file at a time and answers No. With ASP missing, at index 3, the types, HTML and CSS
// must be loaded and the seven from ASP onwards must be empty.
TEST_F(LoadAllTest, NoToAMissingFileLeavesTheLaterOnesUnread) {
    for (std::size_t missing = 0; missing < std::size(Order); ++missing) {
        SCOPED_TRACE(Order[missing].second);
        TRefWorld w;
        InstallSamples(w.dir);
        RealFileSystem().Remove(w.Path(Order[missing].first));
        w.messages.Answer(TMsgAnswer::No);
        // No answer is queued here, because after No there must be no search for the file.
        TScriptedFileDialogs none;
        TLoadContext context{w.messages, none};
        EXPECT_FALSE(LoadAllReferences(w.globals, w.settings, context));
        EXPECT_TRUE(context.terminate);
        ASSERT_EQ(w.messages.Shown().size(), 1u);
        EXPECT_EQ(w.messages.Shown()[0].text, Question(Order[missing].second));
        std::vector<bool> expected(std::size(Order), false);
        for (std::size_t i = 0; i < missing; ++i)
            expected[i] = true;
        EXPECT_EQ(Loaded(w), expected);
    }
}

// The dialog that looks for a file starts on a filter that lists it.
TEST_F(LoadAllTest, LookingForAFileStartsOnTheFilterOfItsKind) {
    const std::map<TRefFile, std::string> filters = {
        {TRefFile::Types, "All reference files (*.ref)"},
        {TRefFile::HTML, "HTML references (html*.ref)"},
        {TRefFile::CSS, "CSS references (css*.ref)"},
        {TRefFile::ASP, "ASP referebces (asp*.ref)"},
        {TRefFile::SSI, "SSI references (ssi*.ref)"},
        {TRefFile::XML, "XML references (xml*.ref)"},
        {TRefFile::WML, "WML references (wml*.ref)"},
        {TRefFile::PHP, "All reference files (*.ref)"},
        {TRefFile::JavaScript, "All reference files (*.ref)"},
        {TRefFile::Compat, "All reference files (*.ref)"},
    };
    for (const auto& [file, message] : Order) {
        SCOPED_TRACE(message);
        TRefWorld w;
        InstallSamples(w.dir);
        RealFileSystem().Remove(w.Path(file));
        w.messages.Answer(TMsgAnswer::Yes);
        TScriptedFileDialogs cancelled;
        // An empty answer stands for a cancelled dialog. The load then fails, but the request is
        // recorded and can be examined.
        cancelled.Answer(std::nullopt);
        TLoadContext context{w.messages, cancelled};
        EXPECT_FALSE(LoadAllReferences(w.globals, w.settings, context));
        ASSERT_EQ(cancelled.Requests().size(), 1u);
        const TFileDialogRequest& request = cancelled.Requests()[0];
        // "description|pattern|description|pattern|...", numbered from 1.
        std::vector<std::string> parts;
        // Splits the filter at each bar. At the last part find returns npos, and substr cuts the
        // oversized length to the end of the string, so the final pattern is kept before the loop
        // ends.
        for (std::size_t from = 0, bar;; from = bar + 1) {
            bar = request.filter.find('|', from);
            parts.push_back(request.filter.substr(from, bar - from));
            if (bar == std::string::npos)
                break;
        }
        // Each filter takes two parts and the index counts from 1: index 3 gives 4, so parts[4] is
        // the description and parts[5] the pattern. An index of 0 wraps to a huge number, which
        // the next check stops before parts is read.
        const std::size_t at = 2 * static_cast<std::size_t>(request.filterIndex - 1);
        ASSERT_LT(at + 1, parts.size());
        EXPECT_EQ(parts[at], filters.at(file));
        // fnmatch returns 0 for a match, so the pattern must accept the default name of the file.
        EXPECT_EQ(fnmatch(parts[at + 1].c_str(), RefFileInfo(file).defaultFile, 0), 0)
            << parts[at + 1] << " does not list " << RefFileInfo(file).defaultFile;
    }
}

// The types are the first file to load, so this also shows that a picked file lets the load go on
// through the other nine. The dialog must have been offered the configured path as its starting
// name.
TEST_F(LoadAllTest, MissingTypesThenPickedFileIsReadAndTheRestFollows) {
    InstallSamples(dir);
    TTempDir elsewhere;
    elsewhere.Write("mytypes.ref", SampleBytes(TRefFile::Types));
    RealFileSystem().Remove(Path(TRefFile::Types));
    messages.Answer(TMsgAnswer::Yes);
    dialogs.Answer(elsewhere.File("mytypes.ref"));
    EXPECT_TRUE(LoadAll());
    EXPECT_EQ(dialogs.Requests().at(0).fileName, Path(TRefFile::Types));
    EXPECT_EQ(Loaded(*this), std::vector<bool>(std::size(Order), true));
    EXPECT_EQ(Path(TRefFile::Types), dir.File("types.ref")) << "the configured path stays";
}

TEST_F(LoadAllTest, PickedHtmlIsOnlyReadAndALaterSaveWritesTheConfiguredPath) {
    InstallSamples(dir);
    // A damaged file leads to the same question as a missing one, only with a different first
    // sentence that names the path.
    dir.Write("html40.ref", "damaged");
    TTempDir elsewhere;
    elsewhere.Write("picked.ref", SampleBytes(TRefFile::HTML));
    messages.Answer(TMsgAnswer::Yes);
    dialogs.Answer(elsewhere.File("picked.ref"));
    ASSERT_TRUE(LoadAll());
    EXPECT_EQ(messages.Shown().at(0).text,
              Question("Reference file " + dir.File("html40.ref") + " is wrong or damaged."));

    // The save goes to the configured path and keeps the damaged content there under the added
    // ending .org. The picked file must keep its bytes and get no .org file beside it.
    EXPECT_TRUE(SaveReference(globals, settings, messages, RealFileSystem(), ttHTML));
    EXPECT_EQ(dir.Read("html40.ref"), SampleBytes(TRefFile::HTML));
    EXPECT_EQ(dir.Read("html40.ref.org"), "damaged");
    EXPECT_EQ(elsewhere.Read("picked.ref"), SampleBytes(TRefFile::HTML));
    EXPECT_FALSE(std::filesystem::exists(elsewhere.File("picked.ref.org")));
}

// What was read from a picked file is not what the reference's own file
// holds: that reference, and only it, is modified, whether its file was
// missing or damaged, and at the start as when all changes are discarded.
TEST_F(LoadAllTest, AReferenceReadFromAPickedFileIsModified) {
    // Ten files, missing or damaged, on a first or a second load make 40 cases, each in a world of
    // its own.
    for (const auto& [file, message] : Order) {
        for (bool damaged : {false, true}) {
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(std::string(message) + (damaged ? " (damaged)" : " (missing)") +
                             (round == 0 ? "" : ", loaded again"));
                TRefWorld w;
                InstallSamples(w.dir);
                TLoadContext first{w.messages, dialogs};
                // The second round loads the whole samples first, so the file is lost or damaged
                // only after the model is already filled.
                if (round == 1) {
                    ASSERT_TRUE(LoadAllReferences(w.globals, w.settings, first));
                }
                TTempDir elsewhere;
                elsewhere.Write("picked.ref", SampleBytes(file));
                if (damaged)
                    w.dir.Write(Files::ExtractFileName(w.Path(file)), "damaged");
                else
                    RealFileSystem().Remove(w.Path(file));
                w.messages.Answer(TMsgAnswer::Yes);
                TScriptedFileDialogs picked;
                picked.Answer(elsewhere.File("picked.ref"));
                TLoadContext context{w.messages, picked};
                ASSERT_TRUE(LoadAllReferences(w.globals, w.settings, context));
                // The comparison is with a list of exactly one file, so a mark on any other
                // reference fails it too.
                EXPECT_EQ(UnsavedFiles(w.globals), std::vector<TRefFile>{file});
                // The HTML and ASP files each serve a second kind, and the modified mark must show
                // through that kind as well.
                if (file == TRefFile::HTML || file == TRefFile::ASP) {
                    EXPECT_TRUE(w.Ref().Modified(file == TRefFile::HTML ? ttXHTML : ttASPLang));
                }
            }
        }
    }
    // A file found where it belongs is as read.
    InstallSamples(dir);
    // This load uses the fixture's own world, which the loops above left unloaded, so no earlier
    // mark can affect the result.
    ASSERT_TRUE(LoadAll());
    EXPECT_TRUE(UnsavedFiles(globals).empty());
}

// Loading every sample and saving every kind gives the same bytes back, with
// the index files beside the tag references; a second full load (as when all
// changes are discarded) does it again.
TEST_F(LoadAllTest, EverySampleLoadsAndSavesToTheSameBytes) {
    InstallSamples(dir);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(LoadAll());
        ExpectModelTypesOwned(*this);
        for (TTagType kind : {ttHTML, ttCSS, ttSSI, ttASP, ttWML, ttXML, ttJS, ttPHP}) {
            SCOPED_TRACE(KindNames(kind));
            // A fresh load leaves the references unmodified, so the mark is set by hand before the
            // save.
            Ref().SetModified(kind, true);
            EXPECT_TRUE(SaveReference(globals, settings, messages, RealFileSystem(), kind));
            EXPECT_EQ(dir.Read(Files::ExtractFileName(Path(kind))), SampleBytes(*Kinds[kind].file));
            if (HasIndexFiles(kind)) {
                std::string ndx =
                    dir.Read(Files::ExtractFileName(Files::ChangeFileExt(Path(kind), ".ndx")));
                std::string ndo =
                    dir.Read(Files::ExtractFileName(Files::ChangeFileExt(Path(kind), ".ndo")));
                EXPECT_EQ(RefJson::Check(ndx).layout, "ndx");
                EXPECT_EQ(RefJson::Check(ndo).layout, "ndo");
                // The first entry's offset lies right after the code and the count.
                std::size_t nameLength = static_cast<unsigned char>(ndx.at(8));
                // Byte 8 holds the length of the name and the name starts at byte 9, so a name of
                // 4 characters puts the offset at bytes 13 to 16. The expected string is given its
                // length of 4, since it would otherwise end at the first zero byte.
                EXPECT_EQ(ndx.substr(9 + nameLength, 4), std::string("\x08\0\0\0", 4));
                // The fifth byte of the .ndo file holds the number of the kind.
                EXPECT_EQ(ndo[4], static_cast<char>(kind));
            }
        }
    }
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(LoadAllTest, LoadingAgainDiscardsChangesAndDuplicatesNothing) {
    InstallSamples(dir);
    ASSERT_TRUE(LoadAll());
    const auto types = TypeNames(Types());
    const int jsRules = Syntax().GetRules(ttJS)->Count();
    // This pointer is only compared after the second load and must not be followed, since the
    // syntax object it points to is replaced by then.
    const auto* firstSyntax = globals.HTMLSyntax.get();
    const std::string firstJs = Ref().Tags(ttJS).Name(0);

    // One entry is removed and one type added, so the second load has to restore the first and
    // drop the second.
    Ref().DeleteTag(firstJs, ttJS);
    MakeType("Added");
    ASSERT_TRUE(LoadAll());
    EXPECT_EQ(TypeNames(Types()), types);
    EXPECT_EQ(Syntax().GetRules(ttJS)->Count(), jsRules);
    EXPECT_NE(globals.HTMLSyntax.get(), firstSyntax);
    // The model keeps plain pointers to the syntax and the types owned by globals. Both must be
    // moved to the new objects, or the model would go on using the replaced ones.
    EXPECT_EQ(Ref().Syntax, globals.HTMLSyntax.get());
    EXPECT_EQ(Ref().Types, globals.HTMLTypes.get());
    EXPECT_EQ(Ref().Tags(ttJS).Name(0), firstJs);
    ExpectModelTypesOwned(*this);
    EXPECT_TRUE(messages.Shown().empty());
}

// Number moves from position 1 to 0 and Gone disappears, so pointers must be matched by name and
// not by position. The attribute x follows Number, y becomes null, and the style follows Text. The
// type named " TimeZone" is not in the bytes given, yet it stands after the three types of the
// file.
TEST(ReloadTypes, FilledCollectionGetsExactlyTheFileTypesAndTheModelFollowsByName) {
    TRefWorld w;
    ReloadTypes(w.globals, TypesFile({"Text", "Number", "Gone"}));
    // The pointer first is good only until the next ReloadTypes and is used only to build the
    // entries before it.
    TTypes* first = w.globals.HTMLTypes.get();
    w.Entry(ttJS, "f", {{"x", FindType(*first, "Number")}, {"y", FindType(*first, "Gone")}});
    w.Ref().Styles.Add("color", FindType(*first, "Text"));

    ReloadTypes(w.globals, TypesFile({"Number", "Text", "New"}));
    TTypes& now = w.Types();
    EXPECT_EQ(TypeNames(now), (std::vector<std::string>{"Number", "Text", "New", " TimeZone"}));
    EXPECT_EQ(w.Ref().Types, &now);
    EXPECT_EQ(w.globals.TimeZoneType(), now.Items(3));
    const TAttrList& f = *w.Ref().Tags(ttJS).FindObject("f");
    EXPECT_EQ(f.Type(0), FindType(now, "Number"));
    EXPECT_EQ(f.Type(1), nullptr) << "no type of that name any more";
    EXPECT_EQ(*w.Ref().Styles.Find("color"), FindType(now, "Text"));
}

TEST(ReloadTypes, DamagedFileChangesNothing) {
    TRefWorld w;
    ReloadTypes(w.globals, TypesFile({"Text"}));
    TTypes* before = w.globals.HTMLTypes.get();
    TType* text = before->Items(0);
    w.Entry(ttJS, "f", {{"x", text}});
    std::string damaged = TypesFile({"Other"});
    // One changed bit in the last byte is enough for the file to be refused.
    damaged.back() ^= 1;
    EXPECT_THROW(ReloadTypes(w.globals, damaged), EAbort);
    // Same address, same names and same attribute pointer: the bytes must be checked before the
    // old collection is touched, because the model still points into it.
    EXPECT_EQ(w.globals.HTMLTypes.get(), before);
    EXPECT_EQ(TypeNames(*before), (std::vector<std::string>{"Text", " TimeZone"}));
    EXPECT_EQ(w.Ref().Tags(ttJS).FindObject("f")->Type(0), text);
}
