/*
 * Checks the review of unsaved changes, which compares the references in memory with their files
 * on disk, and the step from a listed difference to the place where its entry is shown. The
 * fixture loads all samples, so each test starts with memory and disk equal, then changes and
 * marks references and calls ReviewChanges. PlaceOf needs no loaded data and is tested from a
 * table.
 */
#include "shell/ReviewChanges.h"

#include "model/ReferenceEntries.h"
#include "reffiles/RefWorld.h"
#include "shell/LoadAll.h"
#include "shell/Loading.h"
#include "support/ScriptedMessages.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class ReviewChangesTest : public ::testing::Test, public TRefWorld {
protected:
    // Uses EXPECT_TRUE because the ASSERT macros return from the function and cannot be used in a
    // constructor.
    ReviewChangesTest() {
        InstallSamples(dir);
        TLoadContext load{messages, dialogs};
        EXPECT_TRUE(LoadAllReferences(globals, settings, load));
    }
    // Turns each difference into its line of text, so a test can compare kind, entry and values in
    // one string.
    static std::vector<std::string> Lines(const TFileReview& review) {
        std::vector<std::string> lines;
        for (const auto& d : review.differences)
            lines.push_back(RefJson::Line(d));
        return lines;
    }

    TScriptedFileDialogs dialogs;
};

}  // namespace

// Only what is marked modified is compared, in the order of a save; a kind
// marked but equal to its file has nothing to list; the marks stay.
TEST_F(ReviewChangesTest, TheModifiedFilesAgainstTheirFilesOnDisk) {
    // Nothing is marked after a load, so the review is empty.
    EXPECT_TRUE(ReviewChanges(globals, settings).empty());

    SetAttributeType(Ref(), "A", "id", ttHTML, "Text");
    Ref().SetModified(ttHTML, true);
    // Unlike the tag kinds, the compatibility list is not marked by hand here; the check of
    // CompatModified at the end relies on this call to do it.
    Ref().SetCompatibility(".!clip", 3);
    // PHP is marked without being changed, so it must appear in the review with an empty list.
    Ref().SetModified(ttPHP, true);
    MakeType("Fresh");
    Types().Modified = true;

    const auto reviews = ReviewChanges(globals, settings);
    // Types, HTML, PHP and the compatibility list make four. The index of each check below depends
    // on that order.
    ASSERT_EQ(reviews.size(), 4u);
    EXPECT_EQ(reviews[0].file, TRefFile::Types);
    EXPECT_EQ(Lines(reviews[0]), std::vector<std::string>{"type Fresh: added"});
    EXPECT_EQ(reviews[1].file, TRefFile::HTML);
    EXPECT_EQ(reviews[1].path, Path(TRefFile::HTML));
    EXPECT_EQ(Lines(reviews[1]),
              std::vector<std::string>{"tag A, attribute id: retyped: ID -> Text"});
    EXPECT_EQ(reviews[2].file, TRefFile::PHP);
    EXPECT_TRUE(reviews[2].differences.empty());
    EXPECT_EQ(reviews[3].file, TRefFile::Compat);
    EXPECT_EQ(Lines(reviews[3]), std::vector<std::string>{"compatibility .!clip: code: 5 -> 3"});
    for (const auto& r : reviews)
        EXPECT_TRUE(r.error.empty()) << r.error;

    // A review only looks: clearing a mark here would make a later save believe there was nothing
    // to write.
    EXPECT_TRUE(Types().Modified);
    EXPECT_TRUE(Ref().Modified(ttHTML));
    EXPECT_TRUE(Ref().Modified(ttPHP));
    EXPECT_TRUE(Ref().CompatModified);
    EXPECT_FALSE(Ref().Modified(ttCSS));
}

TEST_F(ReviewChangesTest, AFileThatCannotBeReadIsSaidSo) {
    Ref().SetModified(ttSSI, true);
    Ref().SetModified(ttXML, true);
    // One file is missing and the other is there but unreadable as a reference. Each must give an
    // entry with an error, and the first must not keep the second from being reviewed.
    std::filesystem::remove(Path(TRefFile::SSI));
    dir.Write("xml.ref", "damaged");
    const auto reviews = ReviewChanges(globals, settings);
    ASSERT_EQ(reviews.size(), 2u);
    EXPECT_EQ(reviews[0].error, "The file " + Path(TRefFile::SSI) + " cannot be read.");
    // The reason after the colon is left open. Searching backwards from position 0 can match only
    // at the start, so a result of 0 means the message begins with this text.
    EXPECT_EQ(reviews[1].error.rfind("The file " + Path(TRefFile::XML) + " cannot be read: ", 0),
              0u)
        << reviews[1].error;
    EXPECT_TRUE(reviews[1].differences.empty());
}

// Each difference leads where its entry is shown.
TEST(ReviewPlace, EachListLeadsToItsPlace) {
    using P = TReviewPlace;
    // The file and d are the input and the rest is the expected place. The file matters as much as
    // the list: "operators" leads to ttASPLang for the ASP file but to ttPHP for the PHP file. CSS
    // properties have no tag of their own, so color is found as an attribute under "Properties".
    struct TCase {
        TRefFile file;
        struct {
            std::string list, entry, member;
        } d;
        P::TTarget target;
        TTagType kind;
        std::string tag, attr, name;
    } cases[] = {
        {TRefFile::HTML, {"tags", "A", "href"}, P::Row, ttHTML, "A", "href", ""},
        {TRefFile::XML, {"tags", "item", ""}, P::Row, ttXML, "item", "", ""},
        {TRefFile::CSS, {"properties", "color", ""}, P::Row, ttCSS, "Properties", "color", ""},
        {TRefFile::CSS, {"rules", "@page", "size"}, P::Row, ttCSS, "@page", "size", ""},
        {TRefFile::SSI, {"commands", "#echo", "var"}, P::Row, ttSSI, "#echo", "var", ""},
        {TRefFile::ASP, {"directives", "LANGUAGE", ""}, P::Row, ttASP, "@ASP", "LANGUAGE", ""},
        {TRefFile::ASP, {"operators", "Len", "s"}, P::Row, ttASPLang, "Len", "s", ""},
        {TRefFile::PHP, {"operators", "strlen", ""}, P::Row, ttPHP, "strlen", "", ""},
        {TRefFile::Types, {"types", "Align", ""}, P::Type, ttHTML, "", "", "Align"},
        {TRefFile::Compat, {"entries", "A.href", ""}, P::Compat, ttHTML, "", "", "A.href"},
        {TRefFile::ASP, {"", "", ""}, P::None, ttHTML, "", "", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.d.list + " " + c.d.entry);
        RefJson::TDifference d;
        d.list = c.d.list;
        d.entry = c.d.entry;
        d.member = c.d.member;
        const P place = PlaceOf(c.file, d);
        EXPECT_EQ(place.Target, c.target);
        // The kind has a meaning only for a row, so the ttHTML given in the other cases is just a
        // filler and is not compared.
        if (c.target == P::Row) {
            EXPECT_EQ(place.Kind, c.kind);
        }
        EXPECT_EQ(place.Tag, c.tag);
        EXPECT_EQ(place.Attr, c.attr);
        EXPECT_EQ(place.Name, c.name);
    }
}
