/*
 * Tests the tag files of HTML, WML and XML, where one record fills both a tag's attribute list and
 * its rules set. Most tests build bytes with TagRecord, load them into the fixture's model, and
 * then look at the lists, the rules or the bytes of a new save. A load adds !DOCTYPE and ?xml
 * where the file lacks them, so many tests expect two more entries than they supplied. The others
 * cover refused loads and saves, which must leave the model, the modified flag and the output as
 * they were.
 */
#include "MarkupFilesFixture.h"

#include "base/Texts.h"

#include <functional>
#include <memory>

namespace {

const TTagType TagKinds[] = {ttHTML, ttWML, ttXML};

// TABLE and TR as a small HTML file would hold them.
std::string TwoTags(TTagType kind, bool spoilSecond = false, std::uint32_t count = 2) {
    // The count goes into the header as given, whatever number of records follows: 3 promises a
    // record that is not there.
    TFileBytes b(TagCode(kind), count);
    TagRecord(b, "TABLE", 0, 1, 0, {{"border", "Text"}, {"frame", "NoSuchType"}},
              {{0, "BODY"}, {5, "summary"}});
    TagRecord(b, "TR", 1, 0, 0, {{"align", "text"}}, {{0, "TABLE"}}, spoilSecond);
    return b.Bytes;
}

// Stands in for a full disk. It takes writes until the next one would bring the total above room_,
// and then refuses that write whole, so it never holds part of one.
class TFailingStream : public TMemoryStream {
public:
    explicit TFailingStream(std::size_t room) : room_(room) {}
    void Write(const void* data, std::size_t n) override {
        if (Bytes().size() + n > room_)
            throw EError("disk full");
        TMemoryStream::Write(data, n);
    }

private:
    std::size_t room_;
};

}  // namespace

TEST_F(MarkupFilesTest, TagFileFillsListAndRules) {
    LoadHTML(target, TwoTags(ttHTML));

    // The file's own tags come first and the built-in ones are added behind them.
    EXPECT_EQ(Names(ttHTML), (TStrings{"TABLE", "TR", "!DOCTYPE", "?xml"}));
    auto* table = static_cast<TTagList*>(ref.Tags(ttHTML).FindObject("TABLE"));
    ASSERT_EQ(table->Count(), 2);
    EXPECT_TRUE(table->RulesLoaded);
    EXPECT_EQ(table->Type(0), text);
    EXPECT_EQ(table->Type(1), nullptr) << "a type name the types lack leaves no type";
    EXPECT_EQ(ref.Tags(ttHTML).FindObject("TR")->Type(0), text) << "found without regard to case";

    TTagRulesSet* rules = Rules(ttHTML, "TABLE");
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->Structural, 1);
    ASSERT_EQ(rules->RuleCount(), 2);
    EXPECT_EQ(rules->GetRule(0)->Name(), "BODY");
    // The second rule was stored with the kind byte 5, which reads back as rkMandatory.
    EXPECT_EQ(rules->GetRule(1)->RuleKind(), rkMandatory);
    EXPECT_EQ(Rules(ttHTML, "TR")->EndTag, 1);
    EXPECT_FALSE(ref.Modified(ttHTML));
}

TEST_F(MarkupFilesTest, EmptyTagFileHoldsOnlyTheBuiltInEntries) {
    for (TTagType kind : TagKinds) {
        SCOPED_TRACE(KindNames(kind));
        // The HTML round puts ?xml into this list. If that stayed, the WML and XML rounds would
        // find it and fail.
        ref.Compatibility.Clear();
        ref.CompatModified = false;
        ref.SetModified(kind, true);
        LoadMarkup(target, TFileBytes(TagCode(kind), 0).Bytes, kind);

        EXPECT_EQ(Names(kind), (TStrings{"!DOCTYPE", "?xml"}));
        const TAttrList* doctype = ref.Tags(kind).FindObject("!DOCTYPE");
        const TAttrList* xml = ref.Tags(kind).FindObject("?xml");
        ASSERT_TRUE(doctype && xml);
        // Joining the three names checks their order as well as their spelling.
        EXPECT_EQ(doctype->Name(0) + doctype->Name(1) + doctype->Name(2), "dtdtypeuri");
        EXPECT_EQ(xml->Name(0) + xml->Name(1) + xml->Name(2), "encodingstandaloneversion");
        for (const TAttrList* list : {doctype, xml})
            for (const TAttr& a : *list)
                EXPECT_EQ(a.Type, caption) << a.Name;
        // In memory the value is 2 for all three kinds, even though WML and XML write it as 4.
        EXPECT_EQ(Rules(kind, "!DOCTYPE")->EndTag, 2);
        EXPECT_EQ(Rules(kind, "?xml")->EndTag, 2);
        EXPECT_FALSE(ref.Modified(kind));
        // Only HTML marks ?xml as XHTML.
        bool html = kind == ttHTML;
        EXPECT_EQ(ref.Compatibility.Contains("?xml"), html);
        EXPECT_EQ(ref.CompatModified, html);
        // With no entry in the list, the answer falls back to HTMLStandard, which is what WML and
        // XML give here.
        EXPECT_EQ(ref.GetCompatibility("?xml"),
                  html ? CompatCode::XHTML10 : CompatCode::HTMLStandard);
    }
}

TEST_F(MarkupFilesTest, BuiltInEntriesOfTheFileAreKeptAsRead) {
    TFileBytes b(FileCode::HTML, 2);
    // HTML finds names without regard to case, so ?XML and !doctype count as the built-in entries.
    // None are added, and the end tag value 1 from the file is not replaced by 2.
    TagRecord(b, "?XML", 0, 0, 0, {{"version", "Text"}});
    TagRecord(b, "!doctype", 1, 0, 0, {});
    LoadHTML(target, b.Bytes);

    EXPECT_EQ(Names(ttHTML), (TStrings{"?XML", "!doctype"}));
    EXPECT_EQ(Rules(ttHTML, "!DOCTYPE")->EndTag, 1);
    EXPECT_TRUE(ref.Compatibility.Empty());
    EXPECT_EQ(SaveTags(ttHTML), b.Bytes);
}

TEST_F(MarkupFilesTest, EndTagAsStoredAndReadBack) {
    struct TCase {
        TTagType kind;
        std::uint8_t endTag, stored;
    };
    // HTML stores the value unchanged. In the WML and XML cases 2 and 4 are stored as 4, while the
    // others become 0.
    const TCase cases[] = {
        {ttHTML, 0, 0}, {ttHTML, 1, 1}, {ttHTML, 2, 2}, {ttHTML, 3, 3},
        {ttWML, 0, 0},  {ttWML, 1, 0},  {ttWML, 2, 4},  {ttWML, 3, 0},
        {ttWML, 4, 4},  {ttXML, 2, 4},  {ttXML, 4, 4},  {ttXML, 1, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(KindNames(c.kind)) + " " + std::to_string(c.endTag));
        // Loading an empty file drops the "card" of the case before, so the search below cannot
        // hit an old record.
        LoadMarkup(target, TFileBytes(TagCode(c.kind), 0).Bytes, c.kind);
        ref.Tags(c.kind).Add("card", std::make_unique<TTagList>());
        // The tag list and the rules set are separate objects joined by name, so a tag made by
        // hand needs an entry in both.
        static_cast<TTagRulesSet*>(syntax.GetRules(c.kind)->Add("card"))->EndTag = c.endTag;

        std::string bytes = SaveTags(c.kind);
        // code, count, then the two built-in records, then "card".
        std::size_t card = bytes.find("\x04"
                                      "card");
        ASSERT_NE(card, std::string::npos);
        // One length byte and the four letters come before the end tag byte, hence card + 5.
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[card + 5]), c.stored);
        LoadMarkup(target, bytes, c.kind);
        // The original value does not return: a WML tag given 2 comes back as 4, and one given 1
        // comes back as 0.
        EXPECT_EQ(Rules(c.kind, "card")->EndTag, c.stored);
    }
}

TEST_F(MarkupFilesTest, DamagedTagFileLeavesTheKindAsItWas) {
    for (TTagType kind : TagKinds) {
        SCOPED_TRACE(KindNames(kind));
        TFileBytes before(TagCode(kind), 1);
        TagRecord(before, "card", 4, 1, 1, {{"id", "Text"}}, {{0, "wml"}, {3, "href"}});
        LoadMarkup(target, before.Bytes, kind);
        ref.SetModified(kind, true);
        // The compatibility list is part of State(), so this entry also shows that a refused load
        // leaves it alone.
        ref.SetCompatibility("card", 5);
        const std::string state = State();
        // These plain pointers are compared after all the failed loads. That is valid only because
        // a refused load keeps the old objects instead of putting equal ones in their place.
        TAttrList* objectBefore = ref.Tags(kind).FindObject("card");
        TRefRules* rulesBefore = syntax.GetRules(kind);
        TRulesSet* setBefore = rulesBefore->FindRulesSet("card");

        const std::string good = TwoTags(kind);
        // The two wrong counts fail differently: 3 runs out of bytes after two good records, while
        // 0x80000001 has the top bit set and would be negative as a signed number.
        std::vector<std::pair<std::string, std::string>> damaged = {
            {"second record's check value", TwoTags(kind, true)},
            {"count past the records", TwoTags(kind, false, 3)},
            {"negative count", TwoTags(kind, false, 0x80000001u)},
            {"code of another kind", TwoTags(kind == ttHTML ? ttXML : ttHTML)},
            {"code of the CSS file", TFileBytes(FileCode::CSS, 0).Bytes},
        };
        // Every shorter piece of a good file, down to nothing.
        for (std::size_t n = 0; n < good.size(); ++n)
            damaged.emplace_back("cut at " + std::to_string(n), good.substr(0, n));
        for (auto& [what, bytes] : damaged) {
            SCOPED_TRACE(what);
            EXPECT_THROW(LoadMarkup(target, bytes, kind), EAbort);
            EXPECT_EQ(State(), state);
        }
        // The very objects stay, not copies of them.
        EXPECT_EQ(ref.Tags(kind).FindObject("card"), objectBefore);
        EXPECT_EQ(syntax.GetRules(kind), rulesBefore);
        EXPECT_EQ(rulesBefore->FindRulesSet("card"), setBefore);
    }
}

TEST_F(MarkupFilesTest, ReloadReplacesTheKindsRules) {
    for (TTagType kind : TagKinds) {
        SCOPED_TRACE(KindNames(kind));
        TFileBytes a(TagCode(kind), 2);
        // The rules in this file name b, and b is also a tag in the next file, so old and new sets
        // with the same name meet during the second load.
        TagRecord(a, "a", 1, 1, 1, {{"x", "Text"}}, {{0, "b"}, {5, "x"}});
        TagRecord(a, "b", 0, 0, 0, {});
        TFileBytes b(TagCode(kind), 2);
        TagRecord(b, "b", 3, 0, 1, {}, {{1, "c"}});
        TagRecord(b, "c", 0, 1, 0, {{"y", "Color"}}, {{0, "b"}});

        LoadMarkup(target, a.Bytes, kind);
        LoadMarkup(target, b.Bytes, kind);
        EXPECT_EQ(RulesSetNames(kind), (TStrings{"b", "c", "!DOCTYPE", "?xml"}));
        EXPECT_EQ(Rules(kind, "b")->DontInterpret, 1) << "the set read last is found";
        // Freeing the earlier sets must not take tag rules naming b or c out of the new ones.
        ASSERT_EQ(Rules(kind, "c")->RuleCount(), 1);
        EXPECT_EQ(Rules(kind, "c")->GetRule(0)->Name(), "b");
        ASSERT_EQ(Rules(kind, "b")->RuleCount(), 1);

        // The save is not compared with b.Bytes, because it also holds the two built-in records,
        // and in WML and XML the end tag value 3 is written as 0. What must hold is that loading
        // and saving once more changes nothing.
        const std::string saved = SaveTags(kind);
        LoadMarkup(target, saved, kind);
        EXPECT_EQ(SaveTags(kind), saved);

        const std::string state = State();
        // Only the last byte is missing, so the load fails as late as it can, inside the final
        // check value.
        EXPECT_THROW(LoadMarkup(target, a.Bytes.substr(0, a.Bytes.size() - 1), kind), EAbort);
        EXPECT_EQ(State(), state);
    }
}

TEST_F(MarkupFilesTest, ReloadIntoANewRulesHolder) {
    LoadHTML(target, TwoTags(ttHTML));
    const std::string bytes = SaveTags(ttHTML);

    // The revert command starts from an empty holder while the lists still hold the old content.
    THTMLSyntaxParser2 fresh;
    TRefTarget reverted{ref, fresh, types};
    // Twenty bytes end inside the first record: 8 for the header, 6 for "TABLE" with its length, 3
    // flags, and 3 of the 4 bytes of the attribute count.
    EXPECT_THROW(LoadHTML(reverted, bytes.substr(0, 20)), EAbort);
    EXPECT_EQ(fresh.GetRules(ttHTML)->Count(), 0) << "a failed read leaves the new holder empty";
    EXPECT_EQ(Names(ttHTML), (TStrings{"TABLE", "TR", "!DOCTYPE", "?xml"}));

    LoadHTML(reverted, bytes);
    // TABLE, TR and the two built-in entries. The bytes already hold all four, so the load adds
    // none.
    EXPECT_EQ(fresh.GetRules(ttHTML)->Count(), 4);
    // HTML and XHTML share one rules holder, so a load of HTML has to serve both.
    EXPECT_EQ(fresh.GetRules(ttXHTML), fresh.GetRules(ttHTML));
    TMemoryStream again;
    SaveMarkup(reverted, again, ttHTML, nullptr);
    EXPECT_EQ(again.Bytes(), bytes);
}

TEST_F(MarkupFilesTest, SameNamesKeepTheirOwnRecords) {
    // HTML compares names without regard to case, XML with it: either way each
    // record comes back with its own rules.
    for (TTagType kind : {ttHTML, ttXML}) {
        SCOPED_TRACE(KindNames(kind));
        // The built-in records are written out here so that the load adds nothing and the save can
        // be compared with the input byte for byte.
        TFileBytes b(TagCode(kind), 4);
        TagRecord(b, "td", 0, 0, 0, {{"a", "Text"}}, {{0, "tr"}});
        TagRecord(b, "TD", 3, 1, 0, {{"b", "Text"}}, {{1, "th"}, {2, "b"}});
        TagRecord(b, "!DOCTYPE", 2, 0, 0, {});
        TagRecord(b, "?xml", 2, 0, 0, {});
        if (kind == ttXML)  // WML and XML store 2 as 4
            b = [] {
                TFileBytes x(FileCode::XML, 4);
                TagRecord(x, "td", 0, 0, 0, {{"a", "Text"}}, {{0, "tr"}});
                TagRecord(x, "TD", 4, 1, 0, {{"b", "Text"}}, {{1, "th"}, {2, "b"}});
                TagRecord(x, "!DOCTYPE", 4, 0, 0, {});
                TagRecord(x, "?xml", 4, 0, 0, {});
                return x;
            }();
        LoadMarkup(target, b.Bytes, kind);
        // In HTML a lookup by name cannot tell td from TD. Equal bytes show that each tag was
        // saved with the rules from its own record: "tr" for the first, "th" and "b" for the
        // second.
        EXPECT_EQ(SaveTags(kind), b.Bytes);
    }
}

TEST_F(MarkupFilesTest, NameIndexPointsAtEachRecord) {
    LoadHTML(target, TwoTags(ttHTML));
    TMemoryStream file, index;
    SaveHTML(target, file, index);

    THTMLRefStream reader = THTMLRefStream::CreateReader(index.Bytes());
    EXPECT_EQ(reader.ReadRawU32(), FileCode::NameIndex);
    ASSERT_EQ(reader.ReadRawU32(), 4u);
    for (const char* name : {"TABLE", "TR", "!DOCTYPE", "?xml"}) {
        std::uint8_t len;
        reader.ReadRaw(&len, 1);
        std::string read(len, '\0');
        reader.ReadRaw(read.data(), len);
        EXPECT_EQ(read, name);
        std::uint32_t offset = reader.ReadRawU32();
        // Must stop the test here, since substr throws when its start lies past the end.
        ASSERT_LT(offset, file.Bytes().size());
        // The offset leads to the length byte of the record's name, so the name itself starts one
        // byte later.
        EXPECT_EQ(file.Bytes().substr(offset + 1, len), name);
    }
    // Nothing may follow the fourth entry, so the index carries no check value of its own.
    EXPECT_TRUE(reader.AtEnd());

    TMemoryStream plain;
    SaveMarkup(target, plain, ttHTML, nullptr);
    EXPECT_EQ(plain.Bytes(), file.Bytes()) << "the index changes nothing in the file";
}

TEST_F(MarkupFilesTest, AttributeWithoutTypeIsWrittenWithAnEmptyTypeName) {
    // Brings in the built-in entries first. Without them the reload below would add two records,
    // and the second save would no longer match the first.
    LoadXML(target, TFileBytes(FileCode::XML, 0).Bytes);
    auto tag = std::make_unique<TTagList>();
    tag->Add("id", nullptr);
    ref.Tags(ttXML).Add("item", std::move(tag));
    syntax.GetRules(ttXML)->Add("item");

    std::string bytes = SaveTags(ttXML);
    // The name "id" with its length 2 is followed directly by a zero, the length of an empty type
    // name. The size 4 keeps that zero in the search text.
    EXPECT_NE(bytes.find(std::string("\x02id\x00", 4)), std::string::npos);
    LoadXML(target, bytes);
    EXPECT_EQ(ref.Tags(ttXML).FindObject("item")->Type(0), nullptr);
    EXPECT_EQ(SaveTags(ttXML), bytes);
}

TEST_F(MarkupFilesTest, TagWithoutRulesSetIsWrittenWithZeros) {
    LoadWML(target, TFileBytes(FileCode::WML, 0).Bytes);
    // Only the list gets "p". With no rules set to ask, the writer puts zeros for the three flags
    // and for the number of rules.
    ref.Tags(ttWML).Add("p", std::make_unique<TTagList>());

    TFileBytes expected(FileCode::WML, 3);
    TagRecord(expected, "!DOCTYPE", 4, 0, 0,
              {{"dtd", "Caption"}, {"type", "Caption"}, {"uri", "Caption"}});
    TagRecord(expected, "?xml", 4, 0, 0,
              {{"encoding", "Caption"}, {"standalone", "Caption"}, {"version", "Caption"}});
    TagRecord(expected, "p", 0, 0, 0, {});
    EXPECT_EQ(SaveTags(ttWML), expected.Bytes);
}

TEST_F(MarkupFilesTest, ReadTagRecordIsAllOrNothing) {
    LoadHTML(target, TwoTags(ttHTML));
    const std::string state = State();
    TFileBytes b(0, 0);
    TagRecord(b, "P", 1, 0, 0, {{"align", "Text"}}, {{0, "BODY"}});
    // Dropping the 8 header bytes leaves a bare record. Its check value still fits, as the header
    // was never folded in.
    std::string record = b.Bytes.substr(8);

    for (std::size_t n = 0; n < record.size(); ++n) {
        THTMLRefStream reader = THTMLRefStream::CreateReader(record.substr(0, n));
        // A cut can fall after the attributes are complete but before the rules or the check
        // value, so the tag may enter the lists only once the whole record has been read.
        EXPECT_THROW(ReadTagRecord(target, ttHTML, reader), EAbort) << n;
        EXPECT_EQ(State(), state) << n;
    }
    THTMLRefStream reader = THTMLRefStream::CreateReader(record);
    ReadTagRecord(target, ttHTML, reader);
    // A single record is added behind what is there, so P follows even the built-in entries.
    EXPECT_EQ(Names(ttHTML).back(), "P");
    EXPECT_EQ(Rules(ttHTML, "P")->EndTag, 1);
}

TEST_F(MarkupFilesTest, WritersClearTheModifiedFlagOnlyWhenDone) {
    LoadHTML(target, TwoTags(ttHTML));
    const std::size_t size = SaveTags(ttHTML).size();

    ref.SetModified(ttHTML, true);
    // One byte too small, so the failure comes at the very end of the save, when an early clearing
    // of the flag would already have happened.
    TFailingStream full(size - 1);
    EXPECT_THROW(SaveMarkup(target, full, ttHTML, nullptr), EError);
    EXPECT_TRUE(ref.Modified(ttHTML));

    TFailingStream roomy(size);
    SaveMarkup(target, roomy, ttHTML, nullptr);
    EXPECT_FALSE(ref.Modified(ttHTML));
}

TEST_F(MarkupFilesTest, TextsTooLongForTheFileRefuseTheSave) {
    const std::string longName(256, 'n');
    // The message shows the first 60 characters of a long text and then three dots.
    const std::string shown = std::string(60, 'n') + "...";
    struct TCase {
        const char* what;
        TTagType kind;
        std::function<void(TMarkupModel&)> spoil;
        std::string item;  // how the message names the item
    };
    // Each case puts one text of 256 characters into an otherwise good model, so the item named in
    // the message can only be that one. The cases that rename a type leave the attribute names
    // short, and the message then names the first place that uses the type, such as "dtd" of
    // !DOCTYPE for Caption.
    const std::vector<TCase> cases = {
        {"tag name", ttHTML,
         [&](TMarkupModel& t) { t.ref.Tags(ttHTML).Add(longName, std::make_unique<TTagList>()); },
         "The name of the tag \"" + shown + "\""},
        {"attribute name", ttWML,
         [&](TMarkupModel& t) { t.ref.Tags(ttWML).FindObject("?xml")->Add(longName, t.text); },
         "The name of the attribute \"" + shown + "\" of the tag \"?xml\""},
        {"type name", ttXML,
         [&](TMarkupModel& t) { t.caption->Owner().Rename(t.caption, longName); },
         "The type name \"" + shown + "\" of the attribute \"dtd\" of the tag \"!DOCTYPE\""},
        {"rule name", ttHTML, [&](TMarkupModel& t) { t.Rules(ttHTML, "?xml")->AddRule(longName); },
         "The name \"" + shown + "\" in a rule of the tag \"?xml\""},
        {"style property", ttCSS, [&](TMarkupModel& t) { t.ref.Styles.Add(longName, t.color); },
         "The name of the style property \"" + shown + "\""},
        {"style type", ttCSS,
         [&](TMarkupModel& t) {
             t.ref.Styles.Add("color", t.color);
             t.color->Owner().Rename(t.color, longName);
         },
         "The type name \"" + shown + "\" of the style property \"color\""},
        {"style tag", ttCSS,
         [&](TMarkupModel& t) {
             t.ref.Styles.Add("color", t.color);
             t.ref.SetTagStyle("color", longName, true);
         },
         "The name of the tag \"" + shown + "\" that takes the style property \"color\""},
        {"sub-property", ttCSS,
         [&](TMarkupModel& t) {
             t.ref.Styles.Add("border", t.text);
             t.ref.SubStyles.Add(longName + "=border");
         },
         "The name of the sub-property \"" + shown + "\" of the style property \"border\""},
        {"CSS rule", ttCSS,
         [&](TMarkupModel& t) { t.ref.Tags(ttCSS).Add(longName, std::make_unique<TAttrList>()); },
         "The name of the CSS rule \"" + shown + "\""},
        {"descriptor", ttCSS,
         [&](TMarkupModel& t) {
             auto list = std::make_unique<TAttrList>();
             list->Add(longName, t.text);
             t.ref.Tags(ttCSS).Add("@page", std::move(list));
         },
         "The name of the descriptor \"" + shown + "\" of the CSS rule \"@page\""},
        {"descriptor type", ttCSS,
         [&](TMarkupModel& t) {
             auto list = std::make_unique<TAttrList>();
             list->Add("size", t.text);
             t.ref.Tags(ttCSS).Add("@page", std::move(list));
             t.text->Owner().Rename(t.text, longName);
         },
         "The type name \"" + shown + "\" of the descriptor \"size\" of the CSS rule \"@page\""},
        {"SSI command", ttSSI,
         [&](TMarkupModel& t) { t.ref.Tags(ttSSI).Add(longName, std::make_unique<TAttrList>()); },
         "The name of the SSI command \"" + shown + "\""},
        {"parameter", ttSSI,
         [&](TMarkupModel& t) {
             auto list = std::make_unique<TAttrList>();
             list->Add(longName, t.text);
             t.ref.Tags(ttSSI).Add("echo", std::move(list));
         },
         "The name of the parameter \"" + shown + "\" of the SSI command \"echo\""},
        {"parameter type", ttSSI,
         [&](TMarkupModel& t) {
             auto list = std::make_unique<TAttrList>();
             list->Add("var", t.text);
             t.ref.Tags(ttSSI).Add("echo", std::move(list));
             t.text->Owner().Rename(t.text, longName);
         },
         "The type name \"" + shown + "\" of the parameter \"var\" of the SSI command \"echo\""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new model for each case, because a renamed type or a long name would otherwise spoil
        // the cases after it.
        TMarkupModel t;
        // These loads create the !DOCTYPE and ?xml entries that several cases change or expect to
        // be named.
        for (TTagType kind : TagKinds)
            LoadMarkup(t.target, TFileBytes(TagCode(kind), 0).Bytes, kind);
        c.spoil(t);
        t.ref.SetModified(c.kind, true);
        TMemoryStream out, index;
        try {
            if (c.kind == ttCSS)
                SaveCSS(t.target, out);
            else if (c.kind == ttSSI)
                SaveSSI(t.target, out);
            else
                SaveMarkup(t.target, out, c.kind, &index);
            ADD_FAILURE() << "saved";
        } catch (const EError& e) {
            EXPECT_EQ(std::string(e.what()), c.item + " is longer than 255 characters, so the " +
                                                 KindNames(c.kind) + " reference cannot be saved.");
        }
        // Nothing at all may have been written, neither to the file nor to the index, so the
        // lengths have to be checked before the first byte goes out.
        EXPECT_TRUE(out.Bytes().empty());
        EXPECT_TRUE(index.Bytes().empty());
        EXPECT_TRUE(t.ref.Modified(c.kind));
    }
}

// The longest text that fits its one length byte is used as tag, attribute and rule name at once;
// one character more is refused in the test above.
TEST_F(MarkupFilesTest, TextsOf255CharactersAreWrittenWhole) {
    const std::string name(255, 'x');
    // With the built-in entries already there, the new tag is the last one both before the save
    // and after the reload.
    LoadHTML(target, TFileBytes(FileCode::HTML, 0).Bytes);
    auto tag = std::make_unique<TTagList>();
    tag->Add(name, text);
    ref.Tags(ttHTML).Add(name, std::move(tag));
    syntax.GetRules(ttHTML)->Add(name)->AddRule(name);

    std::string bytes = SaveTags(ttHTML);
    LoadHTML(target, bytes);
    EXPECT_EQ(Names(ttHTML).back(), name);
    EXPECT_EQ(ref.Tags(ttHTML).FindObject(name)->Name(0), name);
    EXPECT_EQ(SaveTags(ttHTML), bytes);
}

TEST_F(MarkupFilesTest, KindsWithoutTagFilesAreRefused) {
    // The bytes carry the proper CSS code, so it is the kind that is refused. That is a wrong call
    // and not a damaged file, hence std::invalid_argument instead of EAbort.
    EXPECT_THROW(LoadMarkup(target, TFileBytes(FileCode::CSS, 0).Bytes, ttCSS),
                 std::invalid_argument);
    TMemoryStream out;
    EXPECT_THROW(SaveMarkup(target, out, ttJS, nullptr), std::invalid_argument);
    EXPECT_TRUE(out.Bytes().empty());
}
