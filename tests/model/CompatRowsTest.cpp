/*
 * Checks how a row of compatibility data turns into an entry of the reference model and back. Keys
 * are split into parts and rebuilt first, then rows are stored and deleted against a freshly
 * filled list of entries, and last the tag and property choices are compared. Store and delete
 * take two sets of parts, those the row began with and those it holds now, because an edit can
 * move an entry to another key. Results are read back through the fixture as sorted key=code
 * texts.
 */
#include "ModelFixture.h"

#include "model/CompatRows.h"

#include <optional>

namespace {

// (css, tag, prop, sub) written as one text for readable failures.
std::string Shown(const TCompatKeyParts& p) {
    return std::string(p.Css ? "CSS" : "HTML") + "(" + p.Tag + "|" + p.Prop + "|" + p.Sub + ")";
}

TCompatKeyParts Html(std::string tag, std::string prop = {}, std::string sub = {}) {
    return {.Css = false, .Tag = std::move(tag), .Prop = std::move(prop), .Sub = std::move(sub)};
}
TCompatKeyParts Css(std::string tag, std::string prop = {}, std::string sub = {}) {
    return {.Css = true, .Tag = std::move(tag), .Prop = std::move(prop), .Sub = std::move(sub)};
}

}  // namespace

// The first dot ends the tag, a "!" right after it marks a CSS key, and the next dot ends the
// property. What follows stays whole as the sub-property, so "A.font.size.unit" gives A, font and
// size.unit.
TEST(CompatKeys, SplitAndBuiltBack) {
    struct TCase {
        const char* key;
        TCompatKeyParts parts;
    } cases[] = {
        {"TABLE", Html("TABLE")},
        {"TABLE.align", Html("TABLE", "align")},
        {".align", Html("", "align")},
        {"P.!color", Css("P", "color")},
        {"TABLE.style.color", Html("TABLE", "style", "color")},
        {".!color", Css("", "color")},
        {"P.!border.color", Css("P", "border", "color")},
        {"A.font.size.unit", Html("A", "font", "size.unit")},
        {"?xml", Html("?xml")},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Shown(SplitCompatKey(c.key)), Shown(c.parts)) << c.key;
        // The same pair is used in both directions, so a key that splits correctly but is built
        // back differently still fails.
        EXPECT_EQ(CompatKey(c.parts), c.key);
    }
}

// Without a property the builder drops the sub-property and the CSS mark too: CSS parts holding
// just the sub-property color give an empty key, not ".!".
TEST(CompatKeys, ASubPropertyNeedsAProperty) {
    EXPECT_EQ(CompatKey(Html("TABLE", "", "color")), "TABLE");
    EXPECT_EQ(CompatKey(Css("", "", "color")), "");
    EXPECT_EQ(CompatKey(Html("", "", "")), "");
    // Keys a file may hold that no row would build: an empty part between dots.
    EXPECT_EQ(Shown(SplitCompatKey("TD.")), Shown(Html("TD")));
    // Splitting keeps what building drops: x survives as a sub-property although the property
    // between the dots is empty.
    EXPECT_EQ(Shown(SplitCompatKey("TD..x")), Shown(Html("TD", "", "x")));
}

using CompatRows = ModelFixture;

// A stored code is one higher than the row's value: 2 becomes code 3, and -1 becomes 0, which
// removes the entry. No value at all is a separate case: a renamed row loses its old entry and
// gets no new one, while a mere change of case carries the old code over. Code 1 is stored only
// where a general entry such as .align would otherwise decide, which is why TR.align=1 appears and
// TD.nosuch does not.
TEST_F(CompatRows, StoringARowWritesItsKey) {
    struct TCase {
        const char* what;
        TCompatKeyParts old, row;
        std::optional<int> value;
        TStrings expected;
        bool changed;
    } cases[] = {
        {"a tag changed from TD to TH moves the key",
         Html("TD", "align"),
         Html("TH", "align"),
         2,
         {".align=5", "TABLE=6", "TH.align=3"},
         true},
        {"only the code changed: the key stays",
         Html("TD", "align"),
         Html("TD", "align"),
         1,
         {".align=5", "TABLE=6", "TD.align=2"},
         true},
        {"a row emptied writes nothing and its key stays",
         Html("TD", "align"),
         Html("", ""),
         1,
         {".align=5", "TABLE=6", "TD.align=4"},
         false},
        {"renamed without a value: the old key goes",
         Html("TD", "align"),
         Html("TD", "valign"),
         std::nullopt,
         {".align=5", "TABLE=6"},
         true},
        {"unchanged with code 6",
         Html("TABLE"),
         Html("TABLE"),
         5,
         {".align=5", "TABLE=6", "TD.align=4"},
         false},
        {"the three codes the main window also offers",
         Html(""),
         Html("TR"),
         4,
         {".align=5", "TABLE=6", "TD.align=4", "TR=5"},
         true},
        {"WML",
         Html(""),
         Html("TR", "x"),
         6,
         {".align=5", "TABLE=6", "TD.align=4", "TR.x=7"},
         true},
        {"N/A removes the key",
         Html("TD", "align"),
         Html("TD", "align"),
         -1,
         {".align=5", "TABLE=6"},
         true},
        {"a new CSS row",
         Html(""),
         Css("P", "color"),
         1,
         {".align=5", "P.!color=2", "TABLE=6", "TD.align=4"},
         true},
        {"the old key is built in the row's section",
         Html("", "align"),
         Css("", "align"),
         2,
         {".!align=3", ".align=5", "TABLE=6", "TD.align=4"},
         true},
        {"a change of case only respells the entry",
         Html("TD", "align"),
         Html("td", "ALIGN"),
         2,
         {".align=5", "TABLE=6", "td.ALIGN=3"},
         true},
        {"respelled without a value: the entry keeps its code",
         Html("TD", "align"),
         Html("TD", "Align"),
         std::nullopt,
         {".align=5", "TABLE=6", "TD.Align=4"},
         true},
        {"HTML Standard under a general entry is kept",
         Html(""),
         Html("TR", "align"),
         0,
         {".align=5", "TABLE=6", "TD.align=4", "TR.align=1"},
         true},
        {"HTML Standard without one is what the key counts as anyway",
         Html("TD", "align"),
         Html("TD", "nosuch"),
         0,
         {".align=5", "TABLE=6"},
         true},
        {"a sub-property",
         Html(""),
         Html("TABLE", "style", "color"),
         1,
         {".align=5", "TABLE=6", "TABLE.style.color=2", "TD.align=4"},
         true},
    };
    for (const TCase& c : cases) {
        // Clearing first makes the cases independent of each other, so their order does not
        // matter.
        ref.Compatibility.Clear();
        AddKeys({".align=5", "TABLE=6", "TD.align=4"});
        // This call edits the entries, so it has to run before they are listed below. The flag it
        // returns tells whether anything changed.
        EXPECT_EQ(StoreCompatRow(ref, c.old, c.row, c.value), c.changed) << c.what;
        EXPECT_EQ(CompatKeys(), c.expected) << c.what;
    }
}

// The old parts name the key to remove, but the CSS or HTML section comes from the row: old parts
// for HTML color with a CSS row remove ".!color". A row with neither tag nor property removes
// nothing, even though its old parts name TD, which has an entry.
TEST_F(CompatRows, DeletingARowRemovesTheKeyItHad) {
    struct TCase {
        const char* what;
        TCompatKeyParts old, row;
        TStrings expected;
    } cases[] = {
        {"TABLE.align", Html("TABLE", "align"), Html("TABLE", "align"), {".!color=2", "TD=3"}},
        {"edited before the delete: the key it began with",
         Html("TABLE", "align"),
         Html("TABLE", "valign"),
         {".!color=2", "TD=3"}},
        {"a CSS row", Html("", "color"), Css("", "color"), {"TABLE.align=4", "TD=3"}},
        {"a row without tag and property",
         Html("TD"),
         Html(""),
         {".!color=2", "TABLE.align=4", "TD=3"}},
    };
    for (const TCase& c : cases) {
        ref.Compatibility.Clear();
        AddKeys({".!color=2", "TABLE.align=4", "TD=3"});
        DeleteCompatRow(ref, c.old, c.row);
        EXPECT_EQ(CompatKeys(), c.expected) << c.what;
    }
}

// Tags and properties go in unsorted and in mixed case, and the lists are expected back sorted
// without regard to case. !DOCTYPE and ?xml are left out of the tag choices, and columns, which
// belongs to the WML TABLE, must not show up for the HTML one.
TEST_F(CompatRows, PickLists) {
    Tag("td", ttHTML, {{"valign", text}, {"Align", text}});
    Tag("TABLE", ttHTML, {{"border", text}, {"align", text}, {"style", style}});
    Tag("!DOCTYPE", ttHTML);
    Tag("?xml", ttHTML, {{"version", text}});
    Tag("Body", ttHTML, {{"bgcolor", text}});
    Tag("TABLE", ttWML, {{"columns", text}});
    ref.Styles.Add("color", text);
    ref.Styles.Add("Border", text);
    // color is now both a general style and one of TABLE's own, yet the CSS choices must list it
    // once.
    ref.TagStyles.Add("TABLE", std::make_unique<TStyleSet>())->Object->Add("color");

    const std::vector<std::string> tags = CompatTagChoices(ref);
    EXPECT_EQ(tags, (TStrings{"Body", "TABLE", "td"}));
    EXPECT_EQ(CompatPropChoices(ref, Css("TABLE"), tags), (TStrings{"Border", "color"}));
    // The "!" entries of a tag with a style attribute stay out.
    EXPECT_EQ(CompatPropChoices(ref, Html("TABLE"), tags), (TStrings{"align", "border", "style"}));
    EXPECT_EQ(CompatPropChoices(ref, Html("nosuch"), tags), TStrings{});
    // With an empty tag the choices are joined over the tags passed in, so version from ?xml is
    // missing. Align of td and align of TABLE become one entry in TABLE's spelling, although td
    // was added first.
    EXPECT_EQ(CompatPropChoices(ref, Html(""), tags),
              (TStrings{"align", "bgcolor", "border", "style", "valign"}));
}
