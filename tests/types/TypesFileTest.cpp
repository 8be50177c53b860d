/*
 * Saves collections of types to memory, loads them into fresh collections and compares the two, to
 * pin down the file's layout, its order and its behaviour on failure. The fixture supplies the
 * system lists and builds connected collections, and its Save and Load carry the bytes between
 * them. Contents compares what the types hold without regard to order, Names compares the order,
 * and Objects tells whether the very same objects are still there. Many tests also look at two
 * marks: Stored must be down again after a save, and Modified must stay set when a save or load
 * fails.
 */
#include "types/TypesFile.h"
#include "base/Format.h"
#include "base/Texts.h"
#include "encoding/StorableText.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Stream.h"
#include "reffiles/RefJson.h"
#include "reffiles/RefSave.h"
#include "support/FaultyFileSystem.h"
#include "support/TempDir.h"
#include "support/UnevenStream.h"
#include "types/DescribeType.h"
#include "types/PropTypeSupport.h"
#include "types/SystemLists.h"
#include "types/TypeBuilders.h"
#include "types/TypeRedefine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace {

// Stands at the start of every saved file, and the records follow directly.
const std::string FileCodeBytes = "\xAC\xE4\x01\x10";

// In collection order, which after a load is also the order of the records in the file.
std::vector<std::string> Names(const TTypes& types) {
    std::vector<std::string> out;
    for (int i = 0; i < types.Count(); ++i)
        out.push_back(types.Items(i)->Name());
    return out;
}

// Pointers rather than contents, so that a type replaced by an equal copy is noticed.
std::vector<const TType*> Objects(const TTypes& types) {
    std::vector<const TType*> out;
    for (int i = 0; i < types.Count(); ++i)
        out.push_back(types.Items(i));
    return out;
}

class TypesFileTest : public ::testing::Test {
protected:
    TypesFileTest() {
        // Only the entries the tests use are filled: list 2 and 3, and URL filter 2, which the
        // preset type "Movie" takes its filter from.
        lists.SystemLists[2] = TStringList{"Arial", "Verdana"};
        lists.SystemLists[3] = TStringList{"en-us=English (United States)"};
        lists.URLFilters[2] = "All video files (*.avi)|*.avi|All files (*.*)|*.*";
        // The environment points into the fixture, so collections made by NewTypes must not
        // outlive the test.
        env.Lists = &lists;
    }

    std::unique_ptr<TTypes> NewTypes() {
        auto types = std::make_unique<TTypes>(env);
        ConnectTypes(*types, nullptr);
        return types;
    }

    // Exceptions from SaveTypes pass through, so a test can expect them around this call.
    static std::string Save(TTypes& types) {
        TMemoryStream out;
        SaveTypes(types, out);
        return out.Bytes();
    }

    static void Load(TTypes& types, const std::string& bytes) {
        TMemoryStream in(bytes);
        LoadTypes(types, in);
    }

    // Shared by all collections of one test, so a loaded preset type finds the same filter text as
    // the saved one.
    TSystemLists lists;
    TTypeEnvironment env;
};

// One collection of every kind, with the web of references the file must
// keep: shared members, a hidden member, a default type that is no member
// and comes later, entries bound to no type.
void BuildEveryKind(TTypes& types) {
    DefineTextType(types, "Caption", "short text", false, -1, 80);
    DefineTextType(types, "Script", "", false, 2, 0x7FFFFFFF);
    TStringList values{"left=Align left", "right"};
    DefineListType(types, "Align", "", &values, true, true, false)->Logical = true;
    DefineSystemListType(types, "Lang", "", 3, false, false);
    DefineNumericType(types, "Length", "", false, "px||%", true, -5, 100);
    DefineURLType(types, "Link", "", true, "HTML files|*.htm", "htm", 1);
    DefinePresetURLType(types, "Movie", "", true, 2);
    DefineObjectType(types, "Id", "", "ids");
    DefineObjectRefType(types, "IdRef", "", "ids", "#", false, false);
    TType* hidden = DefineTextType(types, " Caption", "fallback", false, -1, 10);
    // A member is written as name=type, and the space after "hid=" belongs to the type's name: it
    // binds to the hidden " Caption", not to "Caption".
    DefineUnionType(types, "Width", "", {"len=Length", "auto=Align", "hid= Caption"}, "Length",
                    true);
    DefineCombinedType(types, "Border", "", {"w=Length", "s=Align"}, "", false, "/");
    auto* record = DefineRecordType(types, "Pair", "", {"a=Length", "b=Caption"}, "", false, ",");
    DefineArrayType(types, "Lengths", "", "Length", ',', 1, 4, true, 2);
    // No type has this name, so the array is left without an element type and the file must keep
    // it that way. The parameter "x" of "Rgb" is such a case as well.
    DefineArrayType(types, "Loose", "", "NoSuchType", ';', 0, 0x7FFF, false, 1);
    DefineFunctionType(types, "Rgb", "", true, "rgb", {"r=Length", "x=NoSuchType"});
    DefineDateTimeType(types, "Stamp", "", "d t z", "yyyy-MM-dd", "HH:mm");
    types.Rename(types.Add<TColorType>(), "Color");
    types.Rename(types.Add<TIdentType>(), "Ident");
    types.Rename(types.Add<TStyleType>(), "Style");
    types.Rename(types.Add<TType>(), "Any");
    // A default that is no member, defined after the union.
    auto* late = DefineTextType(types, "Late", "", false, 0, 5);
    // Bound directly, since "Late" did not exist yet when the record was defined. The writer has
    // to follow this reference too, or the default would be lost.
    record->DefaultType = late;
    (void)hidden;
}

TEST_F(TypesFileTest, EveryKindReadsBackEqualAndSavesToTheSameBytes) {
    auto original = NewTypes();
    BuildEveryKind(*original);
    std::string bytes = Save(*original);

    auto loaded = NewTypes();
    Load(*loaded, bytes);
    EXPECT_EQ(Contents(*loaded), Contents(*original));
    // Contents ignores order, so only this second save shows that the records come out in the same
    // sequence.
    EXPECT_EQ(Save(*loaded), bytes);

    const auto* movie = static_cast<const TURLType*>(FindType(*loaded, "Movie"));
    EXPECT_EQ(movie->Filter, lists.URLFilters[2]);
    EXPECT_EQ(movie->FilterIndex, 1);
    const auto* lang = static_cast<const TListType*>(FindType(*loaded, "Lang"));
    EXPECT_EQ(lang->SystemList, 3);
    EXPECT_TRUE(lang->Values->Empty());  // values of a system list are not stored
}

// The size a stream reports may be no more than a hint to the reader. With an error of -whole the
// stream claims 0 bytes and still delivers everything, 1000 at a time; with 10 and 3 it promises
// ten bytes that never come and hands out three per call.
TEST_F(TypesFileTest, TheWholeSourceIsReadWhateverItsSizeSays) {
    auto original = NewTypes();
    BuildEveryKind(*original);
    const std::string bytes = Save(*original);
    const auto whole = static_cast<std::int64_t>(bytes.size());
    struct TCase {
        std::int64_t sizeError;
        std::size_t piece;
    } cases[] = {{0, bytes.size()},   {0, 7},  {-whole, 1000},
                 {-10, bytes.size()}, {10, 3}, {1 << 30, 4096}};
    for (const TCase& c : cases) {
        auto loaded = NewTypes();
        // A new stream for each case, as loading uses up the one it reads.
        TUnevenStream in(bytes, c.sizeError, c.piece);
        LoadTypes(*loaded, in);
        EXPECT_EQ(Save(*loaded), bytes) << c.sizeError << " " << c.piece;
    }
}

// A record made of the pieces written one call each (the kind number, then
// the body), followed by its check value: every call folds its bytes into
// the four check bytes from the first one on.
std::string Record(std::initializer_list<std::string> calls) {
    std::string out;
    char check[4] = {0, 0, 0, 0};
    for (const std::string& call : calls) {
        // The index starts again at 0 with every call, so the division into calls matters, not
        // just the bytes. After a kind number of 9, a length byte of 1 turns the first check byte
        // into 9 ^ 1 = 8, and the letter "T" (0x54), being a call of its own, turns the same byte
        // into 0x5C. Joined to the length byte, the letter would go into the second check byte
        // instead.
        for (std::size_t i = 0; i < call.size(); ++i)
            check[i % 4] ^= call[i];
        out += call;
    }
    // The check value is appended as it is and not folded into itself.
    return out + std::string(check, 4);
}

TEST_F(TypesFileTest, RecordsFollowTheFileLayout) {
    auto types = NewTypes();
    // The numbers are picked to show width and byte order: -1 and 0x7FFF take two bytes each, FF
    // FF and FF 7F, while 258 in the text type takes four, 02 01 00 00, the lowest byte first.
    DefineArrayType(*types, "Ts", "", "", ';', -1, 0x7FFF, true, 3);
    DefineTextType(*types, "T", "d", false, 0, 258);
    // Bound afterwards, so that the array stands first in the collection.
    static_cast<TArrayType*>(FindType(*types, "Ts"))->ElementType = FindType(*types, "T");

    using namespace std::string_literals;
    // The s suffix keeps the zero bytes. Without it the kind number would end at its first zero
    // and be one byte long instead of four.
    const std::string text =
        Record({"\x09\0\0\0"s, "\x01", "T", "\x01", "d", "\x01", "\0\0\0\0"s, "\x02\x01\0\0"s});
    const std::string array = Record({"\0\0\0\0"s, "\x02", "Ts", "\0"s, "\0"s, "\xFF\xFF",
                                      "\xFF\x7F", ";", "\x01", "\x03", "\x01", "T"});
    // The text type comes first although the array stands before it in the collection, because the
    // array's record names it as its element type.
    EXPECT_EQ(Save(*types), FileCodeBytes + text + array);

    auto loaded = NewTypes();
    Load(*loaded, FileCodeBytes + text + array);
    EXPECT_EQ(Save(*loaded), FileCodeBytes + text + array);
}

// The save goes through the collection in order and writes a type's references ahead of it.
// "Standalone" goes out first, then U1 brings "Shared" and " Hidden" along before itself, and U2
// finds "Shared" already written. At the end " Unused" is passed over and "Shared" is not written
// a second time.
TEST_F(TypesFileTest, ReferencedTypesAreWrittenOnceJustBeforeTheirFirstUser) {
    auto types = NewTypes();
    DefineTextType(*types, "Standalone", "", false, 0, 1);
    DefineTextType(*types, "Shared", "", false, 0, 1);
    DefineTextType(*types, " Hidden", "", false, 0, 1);
    DefineUnionType(*types, "U1", "", {"s=Shared", "h= Hidden"}, "", false);
    DefineUnionType(*types, "U2", "", {"s=Shared"}, "", false);
    DefineTextType(*types, " Unused", "", false, 0, 1);
    // Redefined, the shared member moves behind both unions.
    DefineTextType(*types, "Shared", "again", false, 0, 1);
    // Makes sure the redefinition has really moved "Shared" to the end, as otherwise the test
    // would prove nothing about order.
    ASSERT_EQ(Names(*types),
              (std::vector<std::string>{"Standalone", " Hidden", "U1", "U2", " Unused", "Shared"}));

    auto loaded = NewTypes();
    Load(*loaded, Save(*types));
    // The file's order is the collection's order after loading.
    EXPECT_EQ(Names(*loaded), (std::vector<std::string>{"Standalone", "Shared", " Hidden", "U1",
                                                        "U2", " TimeZone"}));
    // Stored belongs to one save only and must not be left set for the next one.
    for (int i = 0; i < types->Count(); ++i)
        EXPECT_FALSE(types->Items(i)->Stored);
}

TEST_F(TypesFileTest, ACollectionWithNothingToWriteIsRefusedNotSavedUnloadable) {
    // The file code alone is what such a save would write, and the reader
    // cannot take it back.
    auto loaded = NewTypes();
    // The file code is right here, so it is the lack of any record that makes the load fail.
    EXPECT_THROW(Load(*loaded, FileCodeBytes), EAbort);
    EXPECT_EQ(loaded->Count(), 0);

    // None of these names is written for its own sake: the empty name, and names starting with a
    // space or a character below it, such as 0x1F.
    struct Case {
        const char* what;
        std::vector<std::string> names;
    } cases[] = {
        {"only the time zone", {}},
        {"one nameless type", {""}},
        {"hidden types only", {" Hidden", "\x1Fodd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto types = NewTypes();
        types->Rename(types->Add<TTZType>(), " TimeZone");
        for (const std::string& name : c.names)
            DefineTextType(*types, name, "", false, -1, 1);
        // Set by hand, so that the test can tell whether the refused save cleared it.
        types->Modified = true;
        TMemoryStream out;
        EXPECT_THROW(SaveTypes(*types, out), EError);
        EXPECT_TRUE(types->Modified);
        for (int i = 0; i < types->Count(); ++i)
            EXPECT_FALSE(types->Items(i)->Stored);
    }
}

// A short string keeps one byte of its length: a 256-byte name would come
// back empty, a 300-byte value as 44 bytes. Such a save is refused before a
// byte is written, naming the type and the field; Modified stays set and the
// file as it was.
TEST_F(TypesFileTest, TextsLongerThanAShortStringRefuseTheSave) {
    // Two lengths, because they would go wrong differently: the length byte of 256 is 0, that of
    // 300 is 300 - 256 = 44.
    const std::string long256(256, 'n'), long300(300, 'v');
    struct TCase {
        const char* field;
        const char* type;  // as the message shows it
        std::function<void(TTypes&)> change;
    };
    auto find = [](TTypes& types, const char* name) { return FindType(types, name); };
    // Each case spoils one text in an otherwise complete collection, so the message can only be
    // about that field. A null type stands for the renamed type itself, whose overlong name the
    // message gives in the form StorableText::Shown returns.
    const TCase cases[] = {
        {Texts::FieldName, nullptr, [&](TTypes& t) { t.Rename(find(t, "Caption"), long256); }},
        {Texts::FieldDescription, "Caption",
         [&](TTypes& t) { find(t, "Caption")->Description = long300; }},
        {Texts::FieldValue, "Align",
         [&](TTypes& t) { static_cast<TListType*>(find(t, "Align"))->Values->Add(long300); }},
        {Texts::FieldUnit, "Length",
         [&](TTypes& t) { static_cast<TNumericType*>(find(t, "Length"))->Units.Add(long300); }},
        {Texts::FieldFilter, "Link",
         [&](TTypes& t) { static_cast<TURLType*>(find(t, "Link"))->Filter = long300; }},
        {Texts::FieldDefaultExtension, "Link",
         [&](TTypes& t) { static_cast<TURLType*>(find(t, "Link"))->DefaultExtension = long256; }},
        {Texts::FieldListName, "Id",
         [&](TTypes& t) { static_cast<TObjectType*>(find(t, "Id"))->ListName = long300; }},
        {Texts::FieldListName, "IdRef",
         [&](TTypes& t) { static_cast<TObjectRefType*>(find(t, "IdRef"))->ListName = long300; }},
        {Texts::FieldPrefix, "IdRef",
         [&](TTypes& t) { static_cast<TObjectRefType*>(find(t, "IdRef"))->Prefix = long256; }},
        {Texts::FieldFunctionName, "Rgb",
         [&](TTypes& t) { static_cast<TFunctionType*>(find(t, "Rgb"))->FunctionName = long300; }},
        {Texts::FieldParameterName, "Rgb",
         [&](TTypes& t) {
             static_cast<TFunctionType*>(find(t, "Rgb"))->Parameters.SetString(0, long256);
         }},
        {Texts::FieldMemberName, "Border",
         [&](TTypes& t) {
             static_cast<TUnionType*>(find(t, "Border"))->Members.SetString(1, long300);
         }},
        {Texts::FieldFormat, "Stamp",
         [&](TTypes& t) { static_cast<TDateTimeType*>(find(t, "Stamp"))->Format = long300; }},
        {Texts::FieldDateFormat, "Stamp",
         [&](TTypes& t) { static_cast<TDateTimeType*>(find(t, "Stamp"))->DateFormat = long256; }},
        {Texts::FieldTimeFormat, "Stamp",
         [&](TTypes& t) { static_cast<TDateTimeType*>(find(t, "Stamp"))->TimeFormat = long300; }},
        // A hidden type that another type needs is written too.
        {Texts::FieldDescription, " Caption",
         [&](TTypes& t) { find(t, " Caption")->Description = long300; }},
    };
    for (const TCase& c : cases) {
        const std::string type = c.type ? c.type : StorableText::Shown(long256);
        SCOPED_TRACE(std::string(c.field) + " of " + type);
        // Built anew for each case, since the change would otherwise carry over and the wrong
        // field might be reported first.
        auto types = NewTypes();
        BuildEveryKind(*types);
        c.change(*types);
        types->Modified = true;

        TMemoryStream out;
        // Caught by hand because the exact message is compared, not just the exception's type.
        try {
            SaveTypes(*types, out);
            ADD_FAILURE() << "saved";
        } catch (const EError& e) {
            EXPECT_EQ(std::string(e.what()), Format(Texts::TypeTextTooLong, {c.field, type}));
        }
        // Not even the file code has gone out, so the texts must be checked before the first
        // write.
        EXPECT_EQ(out.Size(), 0u);
        EXPECT_TRUE(types->Modified);
        for (int i = 0; i < types->Count(); ++i)
            EXPECT_FALSE(types->Items(i)->Stored);

        // The same refusal through the function that saves to disk. A count of one file also shows
        // that no temporary file stays behind.
        TTempDir dir;
        dir.Write("types.ref", "as it was");
        EXPECT_THROW(SaveTypesFile(*types, dir.File("types.ref"), RealFileSystem()), EError);
        EXPECT_EQ(SnapshotFolder(dir.Path()).files.size(), 1u);
        EXPECT_EQ(dir.Read("types.ref"), "as it was");
        EXPECT_TRUE(types->Modified);
    }

    // A hidden type that nothing needs is not written, whatever its texts.
    auto types = NewTypes();
    BuildEveryKind(*types);
    // The length check must cover only the types that will be written, or a leftover nobody uses
    // would block every save.
    DefineTextType(*types, " Unused", long300, false, 0, 1);
    auto loaded = NewTypes();
    Load(*loaded, Save(*types));
    EXPECT_EQ(FindType(*loaded, " Unused"), nullptr);
}

// Attributes whose type is deleted get the hidden " Caption", and the
// files of the languages name it: it is written whether or not a type still
// needs it, or those attributes would come back with no type.
TEST_F(TypesFileTest, TheFallbackTypeIsWrittenWhenNoTypeNeedsIt) {
    // " Caption" is the exception to the rule that a hidden type is written only when another type
    // refers to it, so each case expects it in the file.
    struct Case {
        const char* what;
        bool deleteUser;
        bool addUser;
    } cases[] = {
        {"a type needs it", false, true},
        {"the type that needed it deleted", true, true},
        {"never needed", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto types = NewTypes();
        DefineTextType(*types, "Text", "", false, -1, 1);
        TType* caption = DefineTextType(*types, " Caption", "Fallback type", false, -1, 1);
        if (c.addUser) {
            auto* user = DefineArrayType(*types, "List", "", "Text", ',', 0, 1, false, 1);
            // The array is defined with "Text" and then bound to the fallback directly, which
            // gives " Caption" a user that can be deleted again.
            user->ElementType = caption;
            if (c.deleteUser)
                DeleteType(*types, user);
        }
        // Deleting the user must not take the fallback with it. This is checked before saving, so
        // that a loss there is not blamed on the file.
        ASSERT_EQ(FindType(*types, " Caption"), caption);
        auto loaded = NewTypes();
        Load(*loaded, Save(*types));
        ASSERT_NE(FindType(*loaded, " Caption"), nullptr);
        EXPECT_EQ(FindType(*loaded, " Caption")->Description, "Fallback type");
        EXPECT_EQ(FindType(*loaded, "List") != nullptr, c.addUser && !c.deleteUser);
    }
}

TEST_F(TypesFileTest, ArrayStoredWithAnEditorLoadsWithout) {
    auto types = NewTypes();
    DefineTextType(*types, "T", "", false, 0, 1);
    // Set directly on the finished array, so the save sees an array with an editor. The flag must
    // be gone after loading.
    DefineArrayType(*types, "A", "", "T", ',', 0, 1, false, 1)->HasEditor = true;
    std::string bytes = Save(*types);
    auto loaded = NewTypes();
    Load(*loaded, bytes);
    EXPECT_FALSE(FindType(*loaded, "A")->HasEditor);
}

TEST_F(TypesFileTest, LoadAddsTheTimeZoneAndClearsModified) {
    auto source = NewTypes();
    DefineDateTimeType(*source, "Stamp", "", "d t z", "d", "t");
    DefineDateTimeType(*source, "Day", "", "d", "d", "");
    std::string bytes = Save(*source);

    auto types = NewTypes();
    types->Modified = true;
    Load(*types, bytes);
    // "Stamp" has both a date and a time, so two hidden part types are built as it is read and
    // stand right behind it. "Day" has only a date and gets none. The time zone is added last,
    // which puts it at index 4.
    EXPECT_EQ(Names(*types), (std::vector<std::string>{"Stamp", " Stamp-date", " Stamp-time", "Day",
                                                       " TimeZone"}));
    EXPECT_EQ(types->TimeZoneType, types->Items(4));
    // Compares the class objects by address, so the type must be exactly a TTZType.
    EXPECT_EQ(&types->TimeZoneType->Class(), &TTZType::StaticClass());
    EXPECT_FALSE(types->Modified);
}

// A file whose every failure must leave the collection as it was: the same
// objects, no types added, no part types built on the way.
TEST_F(TypesFileTest, DamagedFileLeavesTheCollectionUntouched) {
    auto source = NewTypes();
    DefineDateTimeType(*source, "Stamp", "", "d t", "d", "t");
    DefineTextType(*source, "T", "", false, 0, 1);
    DefineArrayType(*source, "A", "", "T", ',', 0, 1, false, 1);
    const std::string good = Save(*source);

    // Works on a copy, so each case differs from the good file in a single byte.
    auto withByte = [&](std::size_t at, char value) {
        std::string b = good;
        b[at] = value;
        return b;
    };
    // The first 8 bytes are the file code and the first record's kind number, 4 each. Everything
    // after them is kept. The length 4 is given because the string contains zeros.
    std::string badKind = FileCodeBytes + std::string("\x11\0\0\0", 4) + good.substr(8);
    std::string negativeKind = FileCodeBytes + std::string("\xFF\xFF\xFF\xFF", 4) + good.substr(8);
    struct TCase {
        const char* what;
        std::string bytes;
    };
    // Offset 8 holds the length of the first name and offset 9 its first letter, so flipping 0x20
    // turns "Stamp" into "stamp". That is still a proper name, and only the check value can give
    // it away. The extra byte at the end looks like the start of a record that never comes.
    std::vector<TCase> cases{
        {"wrong file code", withByte(0, 'X')},
        {"check value of the last record", withByte(good.size() - 1, good.back() ^ 1)},
        {"a byte inside the first record", withByte(9, good[9] ^ 0x20)},
        {"kind number 17", badKind},
        {"negative kind number", negativeKind},
        {"empty file", ""},
        {"trailing byte", good + "\x09"},
    };
    // Cut inside the first record (the date and time type, which builds part
    // types as it is read) and inside the last; a cut between two records
    // leaves a shorter file that is sound.
    auto first = NewTypes();
    DefineDateTimeType(*first, "Stamp", "", "d t", "d", "t");
    // A file with only this type ends where the second record of the good file begins. The loop
    // stops short of that length, because a cut exactly there would load.
    const std::size_t firstEnd = Save(*first).size();
    for (std::size_t cut = 0; cut < firstEnd; ++cut)
        cases.push_back({"cut in the first record", good.substr(0, cut)});
    // The last 8 bytes are the final check value and the 4 bytes before it, all within the array's
    // record.
    for (std::size_t cut = good.size() - 8; cut < good.size(); ++cut)
        cases.push_back({"cut in the last record", good.substr(0, cut)});

    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto types = NewTypes();
        // The collection already holds part types of the same names as the file's.
        DefineDateTimeType(*types, "Stamp", "earlier", "d t", "dd", "tt");
        DefineTextType(*types, "Other", "", false, 0, 1);
        types->Modified = true;
        auto before = Objects(*types);
        auto contents = Contents(*types);
        // The kind of exception is left open; what counts is the state of the collection
        // afterwards.
        EXPECT_ANY_THROW(Load(*types, c.bytes));
        EXPECT_EQ(Objects(*types), before);
        EXPECT_EQ(Contents(*types), contents);
        EXPECT_TRUE(types->Modified);
        // The time zone is added only by a load that succeeds.
        EXPECT_EQ(types->TimeZoneType, nullptr);
    }
}

TEST_F(TypesFileTest, LoadingAddsToTypesAlreadyThere) {
    auto source = NewTypes();
    DefineTextType(*source, "New", "", false, 0, 1);
    auto types = NewTypes();
    TType* kept = DefineTextType(*types, "Kept", "", false, 0, 1);
    Load(*types, Save(*source));
    // The type that was there keeps its place and stays the same object; what is loaded goes
    // behind it.
    EXPECT_EQ(types->Items(0), kept);
    EXPECT_EQ(Names(*types), (std::vector<std::string>{"Kept", "New", " TimeZone"}));
}

// Writes to memory until a number of bytes has gone, then fails as a full disk.
class TFailingStream : public TMemoryStream {
public:
    explicit TFailingStream(std::size_t limit) : limit_(limit) {}
    void Write(const void* data, std::size_t n) override {
        // The test comes before the write, so a piece that would cross the limit is refused whole
        // and the bytes held never exceed it.
        if (Bytes().size() + n > limit_)
            throw EError("Disk full");
        TMemoryStream::Write(data, n);
    }

private:
    std::size_t limit_;
};

TEST_F(TypesFileTest, FailedWriteClearsStoredAndKeepsModified) {
    auto types = NewTypes();
    DefineTextType(*types, "T", "", false, 0, 1);
    DefineArrayType(*types, "A", "", "T", ',', 0, 1, false, 1);
    DefineTextType(*types, "Z", "", false, 0, 1);
    types->Modified = true;
    // By the record layout the file code takes 4 bytes and the record of "T" 20, so byte 30 lies
    // inside the record of "A". The save breaks off with one type complete, one begun and "Z" not
    // reached, and none of them may keep its Stored mark.
    TFailingStream target(30);
    EXPECT_THROW(SaveTypes(*types, target), EError);
    EXPECT_TRUE(types->Modified);
    for (int i = 0; i < types->Count(); ++i)
        EXPECT_FALSE(types->Items(i)->Stored);
    // The next save writes every type again.
    auto loaded = NewTypes();
    Load(*loaded, Save(*types));
    // Had a mark stayed set, the type would be absent here.
    EXPECT_EQ(Contents(*loaded), Contents(*types));
}

// Webs that no definition can build (they come from code that binds types
// directly): saving must end and write a file that reads back.
TEST_F(TypesFileTest, TypesThatReferToThemselvesStillSaveAndLoad) {
    struct TCase {
        const char* what;
        std::function<void(TTypes&)> build;
        // False where the loaded collection may differ from the saved one. Such a case only asks
        // that the save ends, the file loads and the marks are cleared.
        bool readsBackEqual;
    };
    std::vector<TCase> cases{
        {"union among its own members",
         [](TTypes& t) {
             auto* u = DefineUnionType(t, "U", "", {}, "", false);
             u->Members.AddObject("self", u);
         },
         true},
        {"array of itself",
         [](TTypes& t) {
             auto* a = DefineArrayType(t, "A", "", "", ',', 0, 1, false, 1);
             // An array cannot name itself while it is being defined, so it is bound to itself
             // afterwards.
             a->ElementType = a;
         },
         true},
        {"two unions that contain each other",
         [](TTypes& t) {
             DefineTextType(t, "T", "", false, 0, 1);
             auto* a = DefineUnionType(t, "A", "", {"t=T"}, "", false);
             auto* b = DefineUnionType(t, "B", "", {"a=A"}, "", false);
             // Closes the circle. Whichever union is written first refers to one whose record has
             // not come yet, so writing references first cannot hold for both.
             a->Members.AddObject("b", b);
         },
         false},
        {"function whose parameter is its own default-bearing union",
         [](TTypes& t) {
             DefineTextType(t, "T", "", false, 0, 1);
             auto* u = DefineUnionType(t, "U", "", {"t=T"}, "", false);
             auto* f = DefineFunctionType(t, "F", "", false, "f", {"u=U"});
             // The circle runs through a parameter and a default here, so it is not enough to
             // watch for repeats among union members.
             u->DefaultType = f;
         },
         false},
        {"member bound to the time zone",
         [](TTypes& t) {
             auto* u = DefineUnionType(t, "U", "", {}, "", false);
             auto* zone = t.Add<TTZType>();
             zone->Owner().Rename(zone, " TimeZone");
             // The time zone is not kept in the file but added by each load, so this member has no
             // record to refer to.
             u->Members.AddObject("zone", zone);
         },
         false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto types = NewTypes();
        c.build(*types);
        // Following references without noting which types are already under way would never return
        // from this call.
        std::string bytes = Save(*types);
        auto loaded = NewTypes();
        ASSERT_NO_THROW(Load(*loaded, bytes));
        if (c.readsBackEqual) {
            EXPECT_EQ(Contents(*loaded), Contents(*types));
        }
        for (int i = 0; i < types->Count(); ++i)
            EXPECT_FALSE(types->Items(i)->Stored);
    }
}

// No other type refers to the first three, so only "Visible" is written. The time zone in the
// result comes from the load, not from the file.
TEST_F(TypesFileTest, HiddenTypesAreWrittenOnlyAsDependencies) {
    auto types = NewTypes();
    DefineTextType(*types, " Hidden", "", false, -1, 1);
    DefineTextType(*types, "", "", false, -1, 1);
    DefineTextType(*types, "\x1Fodd", "", false, -1, 1);
    DefineTextType(*types, "Visible", "", false, -1, 1);
    auto loaded = NewTypes();
    Load(*loaded, Save(*types));
    EXPECT_EQ(Names(*loaded), (std::vector<std::string>{"Visible", " TimeZone"}));
}

}  // namespace
