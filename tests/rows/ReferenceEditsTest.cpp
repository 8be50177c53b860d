#include "rows/ReferenceEdits.h"

#include "model/ReferenceEntries.h"
#include "model/SyntaxParser2.h"
#include "platform/Errors.h"
#include "reffiles/RefWorld.h"
#include "rows/OperandPane.h"
#include "rows/ReferenceRows.h"
#include "rows/RowSet.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The model with a few entries of each kind, its rows as the grid has them,
// and the row protocol attached.
class ReferenceEditsTest : public ::testing::Test, public TRefWorld {
protected:
    ReferenceEditsTest() {
        for (const char* type : {"Text", "URL", "Number"})
            MakeType(type);
        Attr(ttHTML, "A", "href", "URL");
        Attr(ttHTML, "A", "name", "Text");
        Attr(ttHTML, "B", "class", "Text");
        EnsureTag(Ref(), "BR", ttHTML);
        SetStyleType(Ref(), "color", "Text");
        Attr(ttXML, "note", "to", "Text");
        Attr(ttJS, "Math\\abs", "x", "Number");
        for (TTagType k : {ttHTML, ttCSS, ttXML, ttJS})
            Ref().SetModified(k, false);
        Ref().CompatModified = false;

        DefineReferenceFields(rows);
        rows.SetOnCalcFields(CalcReferenceFields);
        AppendReferenceRows(Ref(), rows);
        edits = std::make_unique<TReferenceEdits>(rows, Ref(), messages, [this] { ++cancels; });
    }

    void Attr(TTagType kind, const char* tag, const char* attr, const char* type) {
        EnsureTag(Ref(), tag, kind);
        SetAttributeType(Ref(), tag, attr, kind, type);
    }
    // Makes the row of tag and attribute current, as the window does.
    void Select(const std::string& tag, const std::string& attr) {
        const int row = rows.FindRow([&](int r) {
            return rows.Value(r, fldTAG).AsString() == tag &&
                   rows.Value(r, fldATTR).AsString() == attr;
        });
        ASSERT_GE(row, 0) << tag << "." << attr;
        rows.MoveTo(row);
        edits->CurrentTag = tag;
        edits->CurrentAttr = attr;
    }
    std::string TypeOf(const char* tag, const char* attr, TTagType kind = ttHTML) {
        const TType* t = Ref().GetPathType(tag, attr, kind);
        return t ? t->Name() : "-";
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const TShownMessage& m : messages.Shown())
            texts.push_back(m.text);
        return texts;
    }

    TRowSet rows;
    std::unique_ptr<TReferenceEdits> edits;
    int cancels = 0;
};

}  // namespace

TEST_F(ReferenceEditsTest, AnAttributeAddedInItsRowReachesTheModel) {
    Select("B", "class");
    ASSERT_TRUE(edits->InsertAttributeRow());
    rows.SetValue(fldATTR, "title");
    rows.SetValue(fldTYPE, "Text");
    rows.SetValue(fldCOMPAT, 2);
    rows.Post();
    EXPECT_EQ(TypeOf("B", "title"), "Text");
    EXPECT_EQ(Ref().GetCompatibility("B.title"), 3);
    EXPECT_TRUE(Ref().Modified(ttHTML));
    EXPECT_TRUE(messages.Shown().empty());
}

// Renaming, retyping and the compatibility of a stored row, and what the
// model keeps when a change cannot be made.
TEST_F(ReferenceEditsTest, EditsOfAStoredRow) {
    struct TCase {
        const char* what;
        const char* attr;  // typed name, or nullptr to keep it
        const char* type;  // chosen type, or nullptr
        int compat;        // chosen code, or -2
        const char* rowAttr;
        std::vector<std::pair<const char*, const char*>> types;  // attribute, type of A
        int compatOfHref;
    } cases[] = {
        {"rename", "link", nullptr, -2, "link", {{"link", "URL"}, {"href", "-"}}, 1},
        {"retype", nullptr, "Text", -2, "href", {{"href", "Text"}}, 1},
        {"compatibility", nullptr, nullptr, 3, "href", {{"href", "URL"}}, 4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        Ref().SetModified(ttHTML, false);
        Select("A", "href");
        if (c.attr)
            rows.SetValue(fldATTR, std::string(c.attr));
        if (c.type)
            rows.SetValue(fldTYPE, std::string(c.type));
        if (c.compat != -2)
            rows.SetValue(fldCOMPAT, c.compat);
        rows.Post();
        EXPECT_EQ(rows.AsString("ATTR"), c.rowAttr);
        for (const auto& [attr, type] : c.types)
            EXPECT_EQ(TypeOf("A", attr), type) << attr;
        EXPECT_EQ(Ref().GetCompatibility(std::string("A.") + c.rowAttr), c.compatOfHref);
        EXPECT_TRUE(Ref().Modified(ttHTML));
        // Back to the start for the next case.
        if (std::string(c.rowAttr) != "href")
            Ref().RenameAttribute("A", ttHTML, c.rowAttr, "href");
        Ref().AssignAttributeType("A", "href", ttHTML, FindType(Types(), "URL"));
        Ref().SetCompatibility("A.href", 1);
        rows.SetStoredValue(fldATTR, std::string("href"));
        rows.SetStoredValue(fldTYPE, std::string("URL"));
        rows.SetStoredValue(fldCOMPAT, 0);
    }
    EXPECT_TRUE(messages.Shown().empty());
}

// The compatibility keys name HTML tags and attributes (and CSS entries):
// a row of a kind without codes has none of its own, and storing it leaves
// the key of the HTML entry of the same name as it was.
TEST_F(ReferenceEditsTest, ARowOfAKindWithoutCodesLeavesTheKeysAlone) {
    const struct {
        TTagType kind;
        const char* tag;
        const char* attr;
    } cases[] = {{ttXML, "note", "to"}, {ttJS, "Math\\abs", "x"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(KindNames(c.kind));
        const std::string key = std::string(c.tag) + "." + c.attr;
        Ref().SetCompatibility(key, 3);
        Ref().CompatModified = false;
        Select(c.tag, c.attr);
        rows.Edit();
        rows.SetValue(fldTYPE, std::string("URL"));
        rows.Post();
        EXPECT_EQ(TypeOf(c.tag, c.attr, c.kind), "URL");
        EXPECT_EQ(static_cast<int>(Ref().GetCompatibility(key)), 3);
        EXPECT_FALSE(Ref().CompatModified);
    }
}

// A name is not deleted by clearing it: the only row of a tag gets it back
// when stored, a row among others is cancelled.
TEST_F(ReferenceEditsTest, AClearedNameComesBack) {
    Select("B", "class");
    rows.SetValue(fldATTR, std::string());
    rows.Post();
    EXPECT_EQ(rows.AsString("ATTR"), "class");
    EXPECT_EQ(TypeOf("B", "class"), "Text");

    Select("A", "href");
    rows.SetValue(fldATTR, std::string());
    EXPECT_THROW(rows.Post(), EAbort);
    EXPECT_EQ(cancels, 1);
    rows.Cancel();
    EXPECT_EQ(rows.AsString("ATTR"), "href");
    EXPECT_EQ(TypeOf("A", "href"), "URL");
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(ReferenceEditsTest, ARowIsStoredOnlyWithATypeThatExists) {
    Select("B", "class");
    edits->InsertAttributeRow();
    rows.SetValue(fldATTR, "lang");
    messages.Answer(TMsgAnswer::OK).Answer(TMsgAnswer::OK);
    EXPECT_THROW(rows.Post(), EAbort);
    rows.SetValue(fldTYPE, "Nothing");
    EXPECT_THROW(rows.Post(), EAbort);
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"Enter type before.", "Type \"Nothing\" does not exist."}));
    for (const TShownMessage& m : messages.Shown())
        EXPECT_EQ(m.icon, TMsgIcon::Error);
    EXPECT_EQ(rows.State(), TRowSetState::Insert);
    EXPECT_EQ(rows.AsString("TYPE"), "Nothing");
    EXPECT_EQ(TypeOf("B", "lang"), "-");
    EXPECT_FALSE(Ref().Modified(ttHTML));
}

// An attribute row left without a name goes; the only row of a tag stays.
TEST_F(ReferenceEditsTest, EmptyRowsOfATag) {
    Select("B", "class");
    edits->InsertAttributeRow();
    const int count = rows.RowCount();
    EXPECT_THROW(rows.Post(), EAbort);
    EXPECT_EQ(cancels, 1);  // the window cancels once the post has ended
    rows.Cancel();
    EXPECT_EQ(rows.RowCount(), count - 1);

    // Leaving an empty row of a tag with other rows deletes it, and leaves
    // the model alone.
    Select("A", "name");
    rows.SetStoredValue(fldATTR, std::string());
    const int before = rows.RowCount();
    rows.Next();
    EXPECT_EQ(rows.RowCount(), before - 1);
    EXPECT_EQ(TypeOf("A", "name"), "Text");

    // The single row of BR stays, and posting it asks nothing.
    Select("BR", "");
    rows.SetValue(fldCOMPAT, 2);
    rows.Post();
    rows.Next();
    EXPECT_GE(rows.FindRow([&](int r) { return rows.Value(r, fldTAG).AsString() == "BR"; }), 0);
}

TEST_F(ReferenceEditsTest, DeletingAnAttributeRow) {
    Select("A", "name");
    EXPECT_EQ(edits->DeleteQuestion(false),
              "Are you sure you want to delete HTML attribute \"name\"?");
    edits->DeleteAttributeRow();
    EXPECT_EQ(TypeOf("A", "name"), "-");
    EXPECT_EQ(TypeOf("A", "href"), "URL");
    EXPECT_TRUE(Ref().Modified(ttHTML));

    Select("Properties", "color");
    edits->DeleteAttributeRow();
    EXPECT_EQ(Ref().GetPathType({}, "!color", ttCSS), nullptr);
    EXPECT_TRUE(Ref().Modified(ttCSS));
}

TEST_F(ReferenceEditsTest, DeleteQuestionNamesTheEntry) {
    const struct {
        const char* tag;
        const char* attr;
        bool tagRow;
        const char* question;
    } cases[] = {
        {"A", "href", true, "Are you sure you want to delete HTML tag \"A\"?"},
        {"note", "to", true, "Are you sure you want to delete XML element \"note\"?"},
        {"note", "to", false, "Are you sure you want to delete XML attribute \"to\"?"},
        {"Properties", "color", false, "Are you sure you want to delete CSS descriptor \"color\"?"},
        // Operators have no noun: two blanks stand before the name.
        {"Math\\abs", "x", true, "Are you sure you want to delete  \"Math\\abs\"?"},
    };
    for (const auto& c : cases) {
        Select(c.tag, c.attr);
        EXPECT_EQ(edits->DeleteQuestion(c.tagRow), c.question);
    }
}

// Each add command's name rule, the rules set it makes and the row it leaves.
TEST_F(ReferenceEditsTest, AddingEntries) {
    struct TCase {
        TNewEntry entry;
        const char* name;
        const char* embracing;  // the rule of the new rules set, or nullptr for none
        int endTag;
        int compat;  // of the row left in editing
    } cases[] = {
        {{.Kind = ttHTML, .Name = "Q", .EndTagCode = 3}, "Q", "body", 3, -9},
        // Storing the row made its compatibility "HTML Standard".
        {{.Kind = ttCSS, .Name = "media"}, "@media", nullptr, 0, 0},
        {{.Kind = ttCSS, .Name = "@page"}, "@page", nullptr, 0, 0},
        {{.Kind = ttSSI, .Name = "#echo"}, "#echo", nullptr, 0, -1},
        {{.Kind = ttSSI, .Name = "include"}, "#include", nullptr, 0, -1},
        {{.Kind = ttXML, .Name = "item"}, "item", "Schema", 0, -1},
        {{.Kind = ttWML, .Name = "card"}, "card", "WML", 0, -1},
        {{.Kind = ttJS, .Name = "max", .Folder = "Math", .Template = "max()"},
         "Math\\max",
         nullptr,
         0,
         -1},
        {{.Kind = ttPHP, .Name = "echo", .Template = "echo"}, "\\echo", nullptr, 0, -1},
        {{.Kind = ttASPLang, .Name = "End", .Folder = "Response\\", .Template = "End"},
         "Response\\End",
         nullptr,
         0,
         -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(edits->AddEntry(c.entry));
        EXPECT_NE(Ref().Tags(c.entry.Kind).FindObject(c.name), nullptr);
        EXPECT_TRUE(Ref().Modified(c.entry.Kind));
        const TRefRules* rules = Syntax().GetRules(c.entry.Kind);
        const TRulesSet* set = rules ? rules->FindRulesSet(c.name) : nullptr;
        if (c.embracing) {
            ASSERT_NE(set, nullptr);
            const auto* tagSet = static_cast<const TTagRulesSet*>(set);
            EXPECT_EQ(tagSet->EndTag, c.endTag);
            EXPECT_EQ(tagSet->Structural, c.entry.Kind == ttHTML ? 0 : 1);
            ASSERT_EQ(tagSet->RuleCount(), 1);
            EXPECT_EQ(tagSet->GetRule(0)->Name(), c.embracing);
        }
        // The row waits, in editing, for the first attribute.
        EXPECT_EQ(rows.State(), TRowSetState::Edit);
        EXPECT_EQ(rows.AsString("TAG"), c.name);
        EXPECT_TRUE(rows.IsNull("ATTR"));
        EXPECT_TRUE(rows.IsNull("TYPE"));
        EXPECT_EQ(rows.IsNull("COMPAT") ? -9 : rows.AsInteger("COMPAT"), c.compat);
        EXPECT_EQ(edits->CurrentTag, c.name);
        EXPECT_EQ(edits->CurrentAttr, "");
        // Left empty, the entry keeps its one row and gets no attribute.
        rows.Post();
        EXPECT_EQ(rows.State(), TRowSetState::Browse);
        EXPECT_TRUE(Ref().Tags(c.entry.Kind).FindObject(c.name)->Empty());
    }
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(ReferenceEditsTest, TheFirstAttributeOfANewEntry) {
    ASSERT_TRUE(edits->AddEntry({.Kind = ttCSS, .Name = "media"}));
    rows.SetValue(fldATTR, "screen");
    rows.SetValue(fldTYPE, "Text");
    rows.Post();
    EXPECT_EQ(TypeOf("@media", "screen", ttCSS), "Text");
    EXPECT_EQ(rows.AsInteger("COMPAT"), 0);  // "HTML Standard"
}

TEST_F(ReferenceEditsTest, ADuplicateNameInAnyCaseChangesNothing) {
    const std::pair<TNewEntry, const char*> cases[] = {
        {{.Kind = ttHTML, .Name = "a"}, "Duplicate name \"a\"."},
        {{.Kind = ttXML, .Name = "NOTE"}, "Duplicate name \"NOTE\"."},
        {{.Kind = ttJS, .Name = "ABS", .Folder = "math"}, "Duplicate name \"math\\ABS\"."},
    };
    for (const auto& [entry, message] : cases) {
        const int count = rows.RowCount();
        messages.Answer(TMsgAnswer::OK);
        EXPECT_FALSE(edits->AddEntry(entry));
        EXPECT_EQ(messages.Shown().back().text, message);
        EXPECT_EQ(rows.RowCount(), count);
        EXPECT_FALSE(Ref().Modified(entry.Kind));
    }
}

// A name that the rule of its kind makes too long for the files would stop
// every later save of the kind: it is refused when it is given.
TEST_F(ReferenceEditsTest, ANameTooLongForTheFilesIsRefused) {
    const std::string long254(254, 'm'), long255(255, 'm');
    const struct {
        TNewEntry entry;
        bool added;
    } cases[] = {
        {{.Kind = ttCSS, .Name = long254}, true},
        {{.Kind = ttCSS, .Name = long255}, false},
        {{.Kind = ttCSS, .Name = "@" + long255}, false},
        {{.Kind = ttSSI, .Name = long255}, false},
        {{.Kind = ttXML, .Name = std::string(256, 'x')}, false},
        // Folder and name joined.
        {{.Kind = ttJS, .Name = std::string(100, 'n'), .Folder = std::string(155, 'F')}, false},
        {{.Kind = ttJS, .Name = std::string(99, 'n'), .Folder = std::string(155, 'F')}, true},
        {{.Kind = ttPHP, .Name = "f", .Template = std::string(256, 't')}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TReferenceEdits::EntryName(c.entry).size());
        Ref().SetModified(c.entry.Kind, false);
        const std::size_t shown = messages.Shown().size();
        const int count = rows.RowCount();
        if (!c.added)
            messages.Answer(TMsgAnswer::OK);
        EXPECT_EQ(edits->CanAdd(c.entry), c.added);
        EXPECT_EQ(messages.Shown().size(), shown + (c.added ? 0u : 1u));
        if (!c.added) {
            EXPECT_EQ(messages.Shown().back().text, "The text is longer than 255 characters.");
            EXPECT_EQ(messages.Shown().back().icon, TMsgIcon::Error);
            messages.Answer(TMsgAnswer::OK);
        }
        EXPECT_EQ(edits->AddEntry(c.entry), c.added);
        EXPECT_EQ(Ref().Tags(c.entry.Kind).FindObject(TReferenceEdits::EntryName(c.entry)) !=
                      nullptr,
                  c.added);
        EXPECT_EQ(rows.RowCount(), count + (c.added ? 1 : 0));
        if (c.added) {
            rows.Post();
        } else {
            EXPECT_FALSE(Ref().Modified(c.entry.Kind));
        }
    }
}

// A new attribute (or style property, or operand) named as one its tag has,
// in any case, would retype that one while the grid shows two rows; a rename
// to such a name would be refused by the model and leave the row showing the
// typed name. Both are refused when the row is stored, and the row stays as
// typed, to be mended.
TEST_F(ReferenceEditsTest, ANameTheTagHasAlreadyIsRefused) {
    const struct {
        const char* tag;
        const char* attr;  // the row to start from
        bool rename;       // rename that row, or insert a new one beside it
        const char* typed;
        const char* type;
        TTagType kind;
    } cases[] = {
        {"A", "name", false, "HREF", "Number", ttHTML},
        {"A", "name", false, "href", "Number", ttHTML},
        {"A", "name", true, "HREF", "Number", ttHTML},
        {"Properties", "color", false, "COLOR", "Number", ttCSS},
        {"note", "to", false, "To", "Number", ttXML},
        {"Math\\abs", "x", false, "X", "Text", ttJS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.typed + (c.rename ? " renamed" : " new"));
        const bool style = c.kind == ttCSS;
        auto typeOfTaken = [&] {
            const TType* t = style ? Ref().GetPathType({}, "!color", ttCSS)
                                   : Ref().GetPathType(c.tag, c.typed, c.kind);
            return t ? t->Name() : "-";
        };
        const std::string takenType = typeOfTaken();
        const std::string compatKey = style ? ".!color" : std::string(c.tag) + "." + c.typed;
        const int takenCompat = Ref().GetCompatibility(compatKey);
        Select(c.tag, c.attr);
        if (!c.rename) {
            ASSERT_TRUE(edits->InsertAttributeRow());
        }
        const TRowSetState state =
            rows.State() == TRowSetState::Browse ? TRowSetState::Edit : rows.State();
        rows.SetValue(fldATTR, std::string(c.typed));
        rows.SetValue(fldTYPE, std::string(c.type));
        if (c.kind == ttHTML)
            rows.SetValue(fldCOMPAT, 4);
        messages.Answer(TMsgAnswer::OK);
        EXPECT_THROW(rows.Post(), EAbort);
        ASSERT_FALSE(messages.Shown().empty());
        const TShownMessage& shown = messages.Shown().back();
        EXPECT_EQ(shown.caption, "Error");
        EXPECT_EQ(shown.text, std::string("Duplicate name \"") + c.typed + "\".");
        EXPECT_EQ(shown.icon, TMsgIcon::Error);
        EXPECT_EQ(shown.buttons, TMsgButtons::OK);
        EXPECT_EQ(rows.State(), state);
        EXPECT_EQ(rows.AsString("ATTR"), c.typed);
        EXPECT_EQ(typeOfTaken(), takenType);
        EXPECT_EQ(Ref().GetCompatibility(compatKey), takenCompat);
        if (c.rename) {
            EXPECT_EQ(TypeOf(c.tag, c.attr, c.kind), "Text");
        }
        EXPECT_FALSE(Ref().Modified(c.kind));
        EXPECT_EQ(cancels, 0);
        rows.Cancel();
    }
    EXPECT_FALSE(Ref().CompatModified);
}

// The model keeps style properties under "!" and their paths: an attribute
// named so would be written as a style property, into the CSS reference,
// while its own row and kind lost it. Such a name waits for another.
TEST_F(ReferenceEditsTest, ANameBeginningWithTheStyleMarkIsRefused) {
    const struct {
        const char* tag;
        const char* attr;
        bool rename;
        TTagType kind;
    } cases[] = {
        {"A", "name", true, ttHTML},          {"A", "name", false, ttHTML},
        {"note", "to", true, ttXML},          {"Math\\abs", "x", true, ttJS},
        {"Properties", "color", true, ttCSS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.rename ? " renamed" : " new"));
        Select(c.tag, c.attr);
        if (!c.rename) {
            ASSERT_TRUE(edits->InsertAttributeRow());
        } else {
            rows.Edit();
        }
        rows.SetValue(fldATTR, std::string("!x"));
        rows.SetValue(fldTYPE, std::string("Text"));
        messages.Answer(TMsgAnswer::OK);
        EXPECT_THROW(rows.Post(), EAbort);
        ASSERT_FALSE(messages.Shown().empty());
        EXPECT_EQ(messages.Shown().back().text, "The name \"!x\" may not begin with \"!\".");
        EXPECT_EQ(rows.AsString("ATTR"), "!x");
        EXPECT_FALSE(Ref().Styles.Contains("x"));
        EXPECT_FALSE(Ref().Modified(c.kind));
        EXPECT_FALSE(Ref().Modified(ttCSS));
        rows.Cancel();
    }
}

// A new entry's row, its edit cancelled, shows the blank name and type it was
// stored with: a name and a type typed there later are still its first
// attribute.
TEST_F(ReferenceEditsTest, ANewEntrysCancelledRowTakesItsFirstAttribute) {
    const struct {
        TNewEntry entry;
        const char* tag;
    } cases[] = {
        {{.Kind = ttHTML, .Name = "Q"}, "Q"},
        {{.Kind = ttCSS, .Name = "media"}, "@media"},
        {{.Kind = ttJS, .Name = "max", .Folder = "Math", .Template = "max()"}, "Math\\max"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        ASSERT_TRUE(edits->AddEntry(c.entry));
        rows.Cancel();
        // As the window does when the row is left and entered again.
        Select(c.tag, " ");
        rows.Edit();
        rows.SetValue(fldATTR, "cite");
        // The blank type the row was stored with is no type.
        messages.Answer(TMsgAnswer::OK);
        EXPECT_THROW(rows.Post(), EAbort);
        EXPECT_EQ(Texts().back(), "Enter type before.");
        rows.SetValue(fldTYPE, "URL");
        rows.Post();
        EXPECT_EQ(rows.AsString("ATTR"), "cite");
        EXPECT_EQ(TypeOf(c.tag, "cite", c.entry.Kind), "URL");
    }
    EXPECT_EQ(messages.Shown().size(), 3u);
}

// The neighbour test stands for a look at every row of the section.
TEST_F(ReferenceEditsTest, TagHasOtherRowsAgreesWithAFullScan) {
    auto plain = [&](int row) {
        for (int other = 0; other < rows.RowCount(); ++other)
            if (other != row && rows.Value(other, fldTAG) == rows.Value(row, fldTAG) &&
                rows.Value(other, fldSECTION) == rows.Value(row, fldSECTION))
                return true;
        return false;
    };
    auto check = [&](const char* after) {
        for (int row = 0; row < rows.RowCount(); ++row)
            EXPECT_EQ(edits->TagHasOtherRows(row), plain(row)) << after << ", row " << row;
    };
    check("the fill");
    edits->AddEntry({.Kind = ttHTML, .Name = "Q"});
    rows.Post();
    check("a new entry");
    Select("A", "name");
    edits->InsertAttributeRow();
    rows.SetValue(fldATTR, "rel");
    rows.SetValue(fldTYPE, "Text");
    rows.Post();
    check("a new attribute");
    Select("A", "href");
    edits->DeleteAttributeRow();
    check("a deleted attribute");
}

// An operator's operands come over with their type and what the rules say
// of them; an operand the target has keeps its own, and one without a type
// is listed, not copied.
TEST_F(ReferenceEditsTest, CopyAttributesOfAnOperatorWithItsOperandRules) {
    AddOperator(Ref(), "Math\\max", "The larger", "max({%a}, {%b})", ttJS);
    AddOperator(Ref(), "Math\\min", "The smaller", "min({%b})", ttJS);
    SetAttributeType(Ref(), "Math\\max", "a", ttJS, "Number");
    SetAttributeType(Ref(), "Math\\max", "b", ttJS, "Text");
    Ref().Tags(ttJS).FindObject("Math\\max")->Add("c", nullptr);
    SetAttributeType(Ref(), "Math\\min", "b", ttJS, "URL");
    TOperatorRulesSet& rules = *Syntax().GetRules(ttJS)->FindOperatorRules("Math\\max");
    TOperandProp* a = rules.AddRule("a");
    a->Optional = true;
    a->Prefix = "[";
    a->Description = "The first";
    Ref().SetModified(ttJS, false);

    const TBulkResult result = edits->CopyAttributes(ttJS, "Math\\max", "Math\\min");
    EXPECT_EQ(result.Changed, 1);
    EXPECT_EQ(result.Refused, (std::vector<std::string>{"c: has no type"}));
    EXPECT_EQ(TypeOf("Math\\min", "a", ttJS), "Number");
    EXPECT_EQ(TypeOf("Math\\min", "b", ttJS), "URL");
    EXPECT_FALSE(Ref().HasAttribute("Math\\min", "c", ttJS));
    const TOperandPane copied = LoadOperandPane(Ref(), "Math\\min", "a", ttJS);
    EXPECT_TRUE(copied.Optional);
    EXPECT_EQ(copied.Prefix, "[");
    EXPECT_EQ(copied.Description, "The first");
    EXPECT_TRUE(Ref().Modified(ttJS));
    // Copied again, there is nothing left to copy.
    EXPECT_EQ(edits->CopyAttributes(ttJS, "Math\\max", "Math\\min").Changed, 0);
}
