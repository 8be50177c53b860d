/*
 * Exercises the grouped list of types against an in-memory world: rows are built from the types,
 * edits go through a row to its type, and saving or closing writes the types file. Rows are a
 * snapshot, so a test that changes the types directly calls Refresh before it looks up a place.
 * Places are found by name through PlaceOf, because a row's index depends on the sort order.
 * Answers to questions and error messages are queued in `messages` before the call that shows
 * them, and the log of shown messages is checked afterwards. The `Modified` flags of the types and
 * of each language kind are the shared state most tests reset and then watch.
 */
#include "shell/TypeGroups.h"

#include "model/ReferenceModel.h"
#include "platform/Files.h"
#include "reffiles/RefWorld.h"
#include "shell/Windows.h"
#include "support/FaultyFileSystem.h"
#include "support/ScriptedWindows.h"
#include "types/TypeBuilders.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The world is a base class rather than a member, so it is fully built before the members below,
// which are initialised from what it holds.
class TypeGroupsTest : public ::testing::Test, public TRefWorld {
protected:
    TypeGroupsTest() {
        text = DefineTextType(Types(), "Length", "a length", false, 0, 10);
        other = DefineTextType(Types(), "Width", "a width", false, 0, 10);
        // The leading blank keeps this type out of the rows and out of the count. It still
        // matters: attributes whose type is deleted end up with it, and its name takes part in the
        // duplicate check.
        caption = DefineTextType(Types(), " Caption", "", false, -1, 255);
    }

    std::vector<std::string> Names(int group) const {
        std::vector<std::string> names;
        for (const TTypeRow& row : groups.Rows(group))
            names.push_back(row.Name);
        return names;
    }
    // A non-fatal check is used because the fatal ones need a function returning void. When the
    // name has no row the test is marked failed and goes on with a default place instead of
    // throwing on an empty optional.
    TTypeRowPlace PlaceOf(const std::string& name) {
        auto place = groups.Find(name);
        EXPECT_TRUE(place.has_value()) << name;
        return place.value_or(TTypeRowPlace{});
    }
    // The kinds whose modified flag is set (the ASP language shares the
    // flag of ASP, and is left out).
    std::vector<int> ModifiedKinds() const {
        std::vector<int> kinds;
        // Kinds are collected in ascending numeric value, so the lists the tests expect follow the
        // order of the enum and not the order in which attributes were assigned.
        for (int k = 0; k < 11; ++k)
            if (k != ttASPLang && globals.HTMLRef->Modified(static_cast<TTagType>(k)))
                kinds.push_back(k);
        return kinds;
    }

    // Members are initialised in the order they are declared: `context` takes `windows`, and
    // `groups` takes `context`, so these three lines cannot be reordered.
    TScriptedWindows windows;
    TTypesContext context{globals, settings, messages, windows};
    TTypeGroups groups{context, RealFileSystem()};
    TType* text = nullptr;
    TType* other = nullptr;
    TType* caption = nullptr;
};

}  // namespace

// Each type under the group of exactly its class, sorted without regard to
// case; the status counts every letter-initial name, shown or not.
TEST_F(TypeGroupsTest, RowsByExactClass) {
    // The lower-case initial tests the sorting: by character code "alpha" would come after
    // "Width", since 'a' is 97 and 'W' is 87, but it is expected first.
    DefineTextType(Types(), "alpha", "", false, 0, 1);
    DefineURLType(Types(), "Link", "", false, "", "", 1);
    DefineObjectRefType(Types(), "Ref", "", "ids", "#", false, false);
    DefineListType(Types(), "Align", "", nullptr, true, false, false);
    DefineUnionType(Types(), "U", "", {"l=Length"}, "", false);
    DefineCombinedType(Types(), "C", "", {"l=Length"}, "", false, " ");
    DefineRecordType(Types(), "R", "", {"l=Length"}, "", false, " ");
    DefineDateTimeType(Types(), "When", "", "d t", "yyyy", "hh");  // and its two hidden parts
    MakeType<TColorType>("Color");                                 // counted, not shown
    MakeType<TFontType>("Font");                                   // counted, not shown
    DefineTextType(Types(), "1st", "", false, 0, 1);               // neither
    groups.Refresh();

    // The position in this table is the group number, and an empty entry is a group that has no
    // type here. A new group needs an entry of its own, as the loop below indexes the table up to
    // Count.
    const std::vector<std::vector<std::string>> expected{{"alpha", "Length", "Width"},
                                                         {"Align"},
                                                         {},
                                                         {"Link"},
                                                         {},
                                                         {"Ref"},
                                                         {},
                                                         {},
                                                         {"U"},
                                                         {"C"},
                                                         {"R"},
                                                         {"When"}};
    for (int g = 0; g < TTypeGroups::Count; ++g)
        EXPECT_EQ(Names(g), expected[g]) << TTypeGroups::GroupCaption(g);
    // Ten rows are shown, and Color and Font add two. Not counted are "1st", " Caption" and the
    // two hidden parts of When.
    EXPECT_EQ(groups.ItemCount(), 12);
    EXPECT_EQ(groups.StatusText(), "12 item(s)");
    EXPECT_EQ(std::string(TTypeGroups::GroupCaption(0)), "Text types");
    EXPECT_EQ(std::string(TTypeGroups::GroupCaption(11)), "Date and time types");
}

// Two types whose names differ only in case (a file may hold them) are two
// rows, each bound to its own type.
TEST_F(TypeGroupsTest, TwinNamesAreTwoRows) {
    // MakeType puts a second type beside the first. DefineTextType would not do here, because
    // defining a name again replaces the type that held it.
    TType* twin = MakeType("LENGTH");
    groups.Refresh();
    ASSERT_EQ(groups.Rows(0).size(), 3u);
    EXPECT_EQ(groups.Rows(0)[0].Type, text);
    EXPECT_EQ(groups.Rows(0)[1].Type, twin);
    // The lookup ignores case, so "length" matches both twins, and the first of the two rows is
    // returned.
    EXPECT_EQ(groups.Find("length"), (TTypeRowPlace{0, 0}));
    EXPECT_FALSE(groups.Find(" Caption").has_value());
}

// A type replaced behind the rows' back (the editor's rebuild, the list not
// yet told) leaves the rows stale: what the list does to a row is refused
// without reaching the type let go of, until the rows are made anew.
TEST_F(TypeGroupsTest, RowsOfReplacedTypesAreStale) {
    groups.Refresh();
    EXPECT_FALSE(groups.Stale());
    // Staleness is a matter of which type objects the rows are bound to, not of their names, so a
    // rename made directly on the list does not trigger it.
    Types().Rename(other, "Breadth");  // the same members: the rows hold
    EXPECT_FALSE(groups.Stale());

    // From here on `text` points to freed memory, and the rest of the test must not use it;
    // `rebuilt` takes its place.
    TType* rebuilt = DefineTextType(Types(), "Length", "rebuilt", false, 0, 20);  // frees `text`
    // Cleared so that the check after the refused edits shows that none of them touched the types.
    Types().Modified = false;
    EXPECT_TRUE(groups.Stale());
    // The place is written out because it means the old row: the rows were made when Length sorted
    // first. No answer is queued either, since Delete has to refuse before it asks anything.
    EXPECT_FALSE(groups.SetName({0, 0}, "Span"));
    EXPECT_FALSE(groups.SetDescription({0, 0}, "a span"));
    EXPECT_FALSE(groups.Delete({0, 0}));
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(FindType(Types(), "Length"), rebuilt);
    EXPECT_EQ(rebuilt->Description, "rebuilt");
    EXPECT_FALSE(Types().Modified);

    groups.Refresh();
    EXPECT_FALSE(groups.Stale());
    // The new rows are sorted afresh: Breadth, which was Width, now comes first and Length moves
    // from row 0 to row 1. That is why the place is looked up again.
    EXPECT_EQ(groups.Rows(0).at(PlaceOf("Length").Row).Type, rebuilt);
    EXPECT_TRUE(groups.SetDescription(PlaceOf("Length"), "a span"));
    EXPECT_EQ(rebuilt->Description, "a span");
}

// Runs each new name against a type called Length that has Width and the hidden " Caption" beside
// it. "LENGTH" is accepted because the only name it equals is the type's own, while "width" meets
// another type when case is ignored. " caption" breaks two rules, the duplicate and the leading
// blank, and the duplicate is the one reported. The long name has 256 characters, one above the
// limit.
TEST_F(TypeGroupsTest, Rename) {
    struct TCase {
        std::string name;
        bool accepted;
        std::string message;  // empty: none
    } cases[] = {
        {"LENGTH", true, ""},
        {"Size", true, ""},
        {"Size ", true, ""},
        {"9lives", true, ""},
        {"width", false, "Duplicate type name \"width\"."},
        {" caption", false, "Duplicate type name \" caption\"."},
        {"", false, "A type cannot be without a name; the type keeps the name \"Length\"."},
        {std::string(256, 'x'), false, "The text is longer than 255 characters."},
        // The types file would leave the type out.
        {" Coords", false,
         "A type name cannot begin with a blank or a control character; the type keeps the "
         "name \"Length\"."},
        {"\tCoords", false,
         "A type name cannot begin with a blank or a control character; the type keeps the "
         "name \"Length\"."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 20));
        // Undoes the previous case directly on the list, past the checks of SetName. The flag is
        // cleared after it so that only the rename under test can set it, and Refresh gives the
        // row its old name back for PlaceOf.
        Types().Rename(text, "Length");
        Types().Modified = false;
        groups.Refresh();
        if (!c.message.empty())
            messages.Answer(TMsgAnswer::OK);
        // The log of messages grows over all the cases, so each case compares with the count just
        // before its own call.
        const std::size_t shown = messages.Shown().size();
        EXPECT_EQ(groups.SetName(PlaceOf("Length"), c.name), c.accepted);
        EXPECT_EQ(text->Name(), c.accepted ? c.name : "Length");
        // The row takes the new name at once and stays where it is, without a Refresh. This holds
        // even for "9lives", which, like "1st", would get no row when the rows are next made.
        EXPECT_EQ(groups.Rows(0)[0].Name, text->Name());
        EXPECT_EQ(Types().Modified, c.accepted);
        if (c.message.empty()) {
            EXPECT_EQ(messages.Shown().size(), shown);
        } else {
            // This check is fatal because back() below needs at least one message in the log.
            ASSERT_EQ(messages.Shown().size(), shown + 1);
            const TShownMessage& m = messages.Shown().back();
            EXPECT_EQ(m.caption, "Error");
            EXPECT_EQ(m.text, c.message);
            EXPECT_EQ(m.icon, TMsgIcon::Error);
            EXPECT_EQ(m.buttons, TMsgButtons::OK);
        }
    }
}

// Committing a cell without changing it changes nothing, so that closing
// asks nothing.
TEST_F(TypeGroupsTest, UnchangedTextsLeaveTheTypesUnmodified) {
    groups.Refresh();
    // True means the text was accepted, not that something changed; the flag below tells the
    // difference.
    EXPECT_TRUE(groups.SetName(PlaceOf("Length"), "Length"));
    EXPECT_TRUE(groups.SetDescription(PlaceOf("Length"), "a length"));
    EXPECT_FALSE(Types().Modified);
    EXPECT_TRUE(groups.SetDescription(PlaceOf("Length"), "how long"));
    EXPECT_EQ(text->Description, "how long");
    EXPECT_EQ(groups.Rows(0)[0].Description, "how long");
    EXPECT_TRUE(Types().Modified);
}

// The language files name each attribute's type: a rename or a deletion
// changes what the kinds that use the type would write, and only those.
TEST_F(TypeGroupsTest, RenameAndDeleteMarkTheKindsThatNameTheType) {
    // The array refers to Length as its element. The attribute that uses the array names "Lengths"
    // and not "Length", so a rename of Length leaves WML alone, whereas deleting Length also
    // removes the array and does reach WML.
    auto* array = DefineArrayType(Types(), "Lengths", "", "Length", ',', 0, 1, false, 1);
    Ref().AssignAttributeType("TD", "width", ttHTML, text);
    Ref().AssignAttributeType("card", "size", ttWML, array);
    // The counter-example: this attribute uses Width, so JavaScript must stay unmodified through
    // both the rename and the deletion.
    Ref().AssignAttributeType("abs", "x", ttJS, other);
    // A style property is addressed with an empty tag and a "!" before its name.
    Ref().AssignAttributeType("", "!margin", ttCSS, text);
    // Assigned under the ASP language but expected below as ttASP, because the two share one flag.
    Ref().AssignAttributeType("@page", "size", ttASPLang, text);
    for (int k = 0; k < 11; ++k)
        Ref().SetModified(static_cast<TTagType>(k), false);
    groups.Refresh();

    ASSERT_TRUE(groups.SetName(PlaceOf("Length"), "Len"));
    EXPECT_EQ(ModifiedKinds(), (std::vector<int>{ttHTML, ttCSS, ttASP}));

    for (int k = 0; k < 11; ++k)
        Ref().SetModified(static_cast<TTagType>(k), false);
    groups.Refresh();
    messages.Answer(TMsgAnswer::Yes);
    ASSERT_TRUE(groups.Delete(PlaceOf("Len")));
    // The array went with its element, and its WML attribute with it.
    EXPECT_EQ(ModifiedKinds(), (std::vector<int>{ttHTML, ttCSS, ttASP, ttWML}));
    // The attribute itself survives the deletion and is given the type " Caption".
    EXPECT_EQ(Ref().GetPathType("card", "size", ttWML), caption);
    EXPECT_EQ(FindType(Types(), "Lengths"), nullptr);
}

TEST_F(TypeGroupsTest, DeleteAsksFirst) {
    Ref().AssignAttributeType("TD", "width", ttHTML, text);
    Ref().SetModified(ttHTML, false);
    groups.Refresh();
    messages.Answer(TMsgAnswer::No);
    EXPECT_FALSE(groups.Delete(PlaceOf("Length")));
    // Comparing the pointer shows that the same object is still there, not one deleted and made
    // again under the same name.
    EXPECT_EQ(FindType(Types(), "Length"), text);
    EXPECT_FALSE(Types().Modified);
    EXPECT_FALSE(Ref().Modified(ttHTML));

    messages.Answer(TMsgAnswer::Yes);
    EXPECT_TRUE(groups.Delete(PlaceOf("Length")));
    EXPECT_EQ(FindType(Types(), "Length"), nullptr);
    EXPECT_TRUE(Types().Modified);
    EXPECT_EQ(Ref().GetPathType("TD", "width", ttHTML), caption);
    // The log holds two questions by now, one answered No and one answered Yes, and both must read
    // the same.
    for (const TShownMessage& m : messages.Shown()) {
        EXPECT_EQ(m.caption, "Confirm");
        EXPECT_EQ(m.text, "Are you sure you want to delete the type \"Length\"?");
        EXPECT_EQ(m.icon, TMsgIcon::Information);
        EXPECT_EQ(m.buttons, TMsgButtons::YesNo);
    }
    groups.Refresh();
    EXPECT_EQ(Names(0), (std::vector<std::string>{"Width"}));
}

TEST_F(TypeGroupsTest, SaveWritesOnlyChanges) {
    const std::string path = Path(TRefFile::Types);
    // With nothing modified, Save reports success without touching the folder.
    EXPECT_TRUE(groups.Save());
    EXPECT_EQ(SnapshotFolder(dir.Path()).files.size(), 0u);  // no file, no backup

    // Nothing has really changed here: the flag alone decides whether the file is written. The
    // save also leaves a good file behind, which the failing saves below must preserve.
    Types().Modified = true;
    EXPECT_TRUE(groups.Save());
    EXPECT_FALSE(Types().Modified);
    const auto written = Files::ReadWholeFile(path);
    ASSERT_TRUE(written.has_value());

    // A failing save keeps the file as it was and the types modified.
    groups.Refresh();
    // A real change, so that the text to be saved differs from the file and a partial write would
    // show in the snapshot comparison.
    ASSERT_TRUE(groups.SetName(PlaceOf("Length"), "Len"));
    const TFolderState before = SnapshotFolder(dir.Path());
    // Each round makes a different file system call fail, so the file has to survive a failure at
    // each of these three points of the save.
    for (long call : {1L, 2L, 3L}) {
        SCOPED_TRACE(call);
        TFaultyFileSystem fs;
        fs.FailAtCall = call;
        // A second list over the same context sees the same types but writes through the faulty
        // file system. It is never refreshed, as saving needs no rows.
        TTypeGroups failing(context, fs);
        messages.Answer(TMsgAnswer::OK);
        EXPECT_FALSE(failing.Save());
        // The flag also keeps the loop meaningful: were it cleared by a failed save, the next
        // round would succeed without writing anything.
        EXPECT_TRUE(Types().Modified);
        EXPECT_EQ(SnapshotFolder(dir.Path()), before);
        EXPECT_EQ(messages.Shown().back().text, "Error writing file " + path + ".");
        EXPECT_EQ(messages.Shown().back().caption, "Error");
    }
}

TEST_F(TypeGroupsTest, CloseQuery) {
    const char* question = "Types reference was modified.\rDo you want to save changes?";
    EXPECT_TRUE(groups.QueryClose());  // unmodified: nothing asked
    EXPECT_TRUE(messages.Shown().empty());

    Types().Modified = true;
    messages.Answer(TMsgAnswer::Cancel);
    EXPECT_FALSE(groups.QueryClose());
    // No keeps the changes, and asks again the next time.
    messages.Answer(TMsgAnswer::No).Answer(TMsgAnswer::No);
    // Answering No lets the list close but leaves the flag set, which is why two answers were
    // queued for two calls.
    EXPECT_TRUE(groups.QueryClose());
    EXPECT_TRUE(Types().Modified);
    EXPECT_TRUE(groups.QueryClose());
    EXPECT_FALSE(Files::FileExists(Path(TRefFile::Types)));

    // Yes saves; a save that fails keeps the list open.
    {
        TFaultyFileSystem fs;
        fs.FailAtCall = 1;
        TTypeGroups failing(context, fs);
        // Two answers are needed: Yes for the question, then OK for the error message that the
        // failed save shows.
        messages.Answer(TMsgAnswer::Yes).Answer(TMsgAnswer::OK);
        EXPECT_FALSE(failing.QueryClose());
        EXPECT_TRUE(Types().Modified);
    }
    messages.Answer(TMsgAnswer::Yes);
    EXPECT_TRUE(groups.QueryClose());
    EXPECT_FALSE(Types().Modified);
    EXPECT_TRUE(Files::FileExists(Path(TRefFile::Types)));

    // The log also holds the error message of the failed save, so only entries with the question's
    // text are counted: one for Cancel, two for No and two for Yes make five. The first call asked
    // nothing.
    int questions = 0;
    for (const TShownMessage& m : messages.Shown())
        if (m.text == question) {
            ++questions;
            EXPECT_EQ(m.caption, "Confirm");
            EXPECT_EQ(m.icon, TMsgIcon::Question);
            EXPECT_EQ(m.buttons, TMsgButtons::YesNoCancel);
        }
    EXPECT_EQ(questions, 5);
}
