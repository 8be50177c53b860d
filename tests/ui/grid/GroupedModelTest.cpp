/*
 * Fills small row sets and checks how TGroupedModel turns their flat rows into a tree of groups
 * with data rows as leaves. A test builds a TRefRows, attaches a model to its row set, configures
 * columns and grouping, and reads the result as text through Dump or cell by cell through indexes,
 * keys and roles. Changes are then made on the row set or through setData, and the model has to
 * follow the row set they share. Tests of changes compare the updated tree with one built anew,
 * while signal spies and Qt's model tester watch how the change was announced.
 */
#include "ui/grid/GroupedModelTestRows.h"

#include "platform/Errors.h"
#include "support/ScriptedMessages.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

using R = TRefRows;

// The parts of a row that decide its place in the tree; type and compatibility take the defaults
// of TRefRows::Add, "Text" and 0.
struct TRowText {
    int kind;
    const char* tag;
    const char* attr;
};

// Rows are appended in list order, so in a new row set entry n becomes row n, and the last entry
// is left current.
void AddAll(TRefRows& rows, const std::vector<TRowText>& list) {
    for (const TRowText& r : list)
        rows.Add(r.kind, r.tag, r.attr);
}

// Makes the row with this tag and attribute current; its key.
TRowKey Go(TRefRows& rows, const std::string& tag, const std::string& attr) {
    const int row = rows.rs.FindRow([&](int r) {
        return rows.rs.Value(r, R::TAG).AsString() == tag &&
               rows.rs.Value(r, R::ATTR).AsString() == attr;
    });
    // ASSERT_GE would need a void function, so a miss is recorded here with the text that was
    // sought and the function still returns a key.
    EXPECT_GE(row, 0) << tag << "." << attr;
    rows.rs.MoveTo(row);
    return rows.rs.CurrentKey();
}

// Builds a second model over the same row set from nothing. A model that was updated step by step
// must give the same text, which catches updates that leave the tree in a different shape than a
// full build. It sets columns and grouping through Configure, so it suits models configured the
// same way, without sort fields of their own.
std::string FreshDump(TRowSet& rs) {
    TGroupedModel fresh(rs);
    R::Configure(fresh);
    return Dump(fresh);
}

}  // namespace

// ---- Grouping and order -------------------------------------------------------

TEST(GroupedModelOrder, GroupsAndRowsSortedWithoutRegardToCase) {
    // The expected text is in the notation of Dump: a group is its value with its children in
    // braces, and "_" is an empty attribute.
    struct TCase {
        const char* name;
        std::vector<TRowText> rows;
        std::string expected;
    };
    // Kinds become section names through the calculated SECTION field: 0 is HTML, 1 CSS, 5 XML, 6
    // JavaScript, and both 3 and 7 give ASP. The literals with \xC9 are cut in two because the "c"
    // that follows is itself a hex digit and would be read as part of the escape.
    const TCase cases[] = {
        {"sections by their names, not by kind; absent kinds have no group",
         {{0, "A", "x"}, {1, "P", "y"}, {3, "@ASP", "z"}, {6, "\\f", "w"}},
         "ASP{@ASP{z}} CSS{P{y}} HTML{A{x}} JavaScript{\\f{w}}"},
        {"tags and attributes ignore case",
         {{0, "b", "Zeta"}, {0, "A", "x"}, {0, "b", "alpha"}, {0, "C", "y"}, {0, "b", "Beta"}},
         "HTML{A{x} b{alpha Beta Zeta} C{y}}"},
        {"tags that differ only in case are groups of their own, in byte order",
         {{5, "img", "a"}, {5, "IMG", "b"}, {5, "Img", "c"}},
         "XML{IMG{b} Img{c} img{a}}"},
        {"code-page letters fold and sort after ASCII",
         {{0, "T",
           "\xC9"
           "clair"},
          {0, "T", "zebra"},
          {0, "T", "eclair"}},
         "HTML{T{eclair zebra \xC9"
         "clair}}"},
        {"an empty attribute comes first",
         {{0, "T", "b"}, {0, "T", ""}, {0, "T", "a"}},
         "HTML{T{_ a b}}"},
        {"two kinds with one section name share its group",
         {{7, "\\Fn", "b"}, {3, "@ASP", "a"}},
         "ASP{@ASP{a} \\Fn{b}}"},
    };
    for (const TCase& c : cases) {
        TRefRows rows;
        AddAll(rows, c.rows);
        // Declared after the rows, so that it is destroyed before the row set it reads.
        TGroupedModel model(rows.rs);
        R::Configure(model);
        EXPECT_EQ(Dump(model), c.expected) << c.name;
    }
}

// Values 10, none, 9 and -1 tell number order from text order: as text "10" would come before "9",
// while here the result is none, -1, 9, 10.
TEST(GroupedModelOrder, IntegerSortFieldsCompareAsNumbersAndGroupingIsOptional) {
    TRefRows rows;
    rows.Add(0, "T", "ten", "Text", 10);
    // With nullopt Add leaves COMPAT unset, so the row has a null there and not 0.
    rows.Add(0, "T", "none", "Text", std::nullopt);
    rows.Add(1, "T", "nine", "Text", 9);
    rows.Add(0, "T", "minus", "Text", -1);
    TGroupedModel model(rows.rs);
    // Dump prints the first column, so ATTR stands first to make the rows tell themselves apart by
    // name.
    model.SetColumns({R::ATTR, R::COMPAT});
    model.SetSortFields({R::COMPAT});
    EXPECT_EQ(Dump(model), "none minus nine ten");
    // Without SetGrouping the rows themselves are the top level of the tree.
    EXPECT_EQ(model.GroupLevels(), 0);
    // Grouping set on a model already in use regroups it and keeps the sort fields: "none" stays
    // before "minus" within HTML.
    model.SetGrouping({R::SECTION});
    EXPECT_EQ(Dump(model), "CSS{nine} HTML{none minus ten}");
}

TEST(GroupedModelOrder, CaptionsAndColoursComeFromTheHooks) {
    TRefRows rows;
    AddAll(rows, {{0, "A", "x"}, {1, "P", "y"}, {1, "@media", "z"}});
    TGroupedModel model(rows.rs);
    R::Configure(model);
    // Sections sort by name, so CSS is 0 and HTML 1 although the HTML row was added first. Within
    // CSS "@media" comes before "P", since "@" is the lower character.
    const QModelIndex css = model.index(0, 0);
    const QModelIndex media = model.index(0, 0, css);
    const QModelIndex html = model.index(1, 0);
    // With no caption hook a group shows the title of its field and its value, joined by a colon.
    EXPECT_EQ(css.data().toString(), "Section: CSS");
    EXPECT_EQ(model.index(0, 0, html).data().toString(), "Tag: A");
    EXPECT_FALSE(css.data(Qt::BackgroundRole).isValid());

    std::vector<TGroupPath> asked;
    // The path runs from the section down to the group asked about, so its length tells the level:
    // 1 for a section, 2 for a tag with its section in path[0].
    model.SetGroupCaption([&](const TGroupPath& path) {
        asked.push_back(path);
        if (path.size() == 1)
            return "Section: " + path[0].Value.AsString();
        return path[0].Value.AsString() == "CSS" ? "Rule: " + path[1].Value.AsString()
                                                 : path[1].Value.AsString();
    });
    model.SetGroupStyle([](const TGroupPath& path, int role) -> QVariant {
        if (role != Qt::BackgroundRole)
            return {};
        // The colour carries the hook's arguments back to the checks: red is the level, green the
        // section's position, blue the group's own position. For a section both positions come
        // from the same entry, so HTML gives 100, 1, 1.
        return QColor(path.size() == 1 ? 100 : 200, path[0].Position, path.back().Position);
    });
    EXPECT_EQ(model.index(0, 0, model.index(0, 0)).data().toString(), "Rule: @media");
    // The checks below read the last path and its second entry, which would be undefined on an
    // empty list or a shorter path, so the test stops here if either is absent.
    ASSERT_FALSE(asked.empty());
    ASSERT_EQ(asked.back().size(), 2u);
    EXPECT_EQ(asked.back()[0].Value, TFieldValue("CSS"));
    EXPECT_EQ(asked.back()[1].Position, 0);
    // Position among siblings in display order: HTML is the second section,
    // P the second tag of CSS.
    EXPECT_EQ(model.index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(100, 1, 1));
    // P is the second tag of the first section, hence 200 for a tag, 0 for CSS and 1 for P itself.
    EXPECT_EQ(model.index(1, 0, model.index(0, 0)).data(Qt::BackgroundRole).value<QColor>(),
              QColor(200, 0, 1));
    // A data row gets no colour even with the hook set: the style hook speaks for groups.
    EXPECT_FALSE(
        model.index(0, 0, model.index(0, 0, model.index(0, 0))).data(Qt::BackgroundRole).isValid());
    (void)media;
}

// ---- Index and key ---------------------------------------------------------------

TEST(GroupedModelKeys, IndexAndRowKeyMapBothWays) {
    TRefRows rows;
    AddAll(rows, {{0, "B", "b"}, {0, "A", "z"}, {1, "P", "c"}, {0, "A", "a"}});
    // An inserted row leaves the keys out of row order.
    rows.rs.MoveTo(1);
    // Insert puts the new row before the current one, so the row set becomes B.b, A.m, A.z, P.c,
    // A.a. Row number, key and place on the screen now all differ in order, and a mix-up of any
    // two would show in the loop below.
    rows.rs.Insert();
    rows.rs.SetValue(R::TAG, "A");
    rows.rs.SetValue(R::ATTR, "m");
    rows.rs.Post();
    TGroupedModel model(rows.rs);
    R::Configure(model);
    ASSERT_EQ(Dump(model), "CSS{P{c}} HTML{A{a m z} B{b}}");

    for (int row = 0; row < rows.rs.RowCount(); ++row) {
        const TRowKey key = rows.rs.KeyAt(row);
        // Column 1 is asked for so that a lookup that ignored the column and returned column 0
        // would fail.
        const QModelIndex index = model.IndexOfKey(key, 1);
        ASSERT_TRUE(index.isValid()) << row;
        EXPECT_EQ(index.column(), 1);
        EXPECT_EQ(model.KeyOf(index), key);
        EXPECT_EQ(model.RowOf(index), row);
        EXPECT_EQ(index.data(TGroupedModel::KeyRole).toLongLong(), key);
        // Levels count from 0 at the section, so with two grouping fields data rows are at level
        // 2.
        EXPECT_EQ(model.Level(index), 2);
        EXPECT_EQ(model.IndexOfRow(row, 1), index);
    }
    const QModelIndex html = model.index(1, 0);
    const QModelIndex tagA = model.index(0, 0, html);
    EXPECT_TRUE(model.IsGroup(html));
    EXPECT_EQ(model.Level(html), 0);
    EXPECT_EQ(model.Level(tagA), 1);
    // A group has no row of its own: the key is then 0 and the row -1. FirstRowOf is the call that
    // leads from a group to a row.
    EXPECT_EQ(model.KeyOf(html), 0);
    EXPECT_EQ(model.RowOf(html), -1);
    // A group stands for its first row on the screen: A.a, the last row appended.
    EXPECT_EQ(model.FirstRowOf(html), 4);
    EXPECT_EQ(model.FirstRowOf(tagA), 4);
    EXPECT_FALSE(model.IndexOfKey(9999).isValid());
    EXPECT_EQ(model.KeyOf(QModelIndex()), 0);
}

// ---- Rebuilding ---------------------------------------------------------------------

TEST(GroupedModelRebuild, ReEnabledControlsRebuildWithoutPerRowSignals) {
    TRefRows rows;
    AddAll(rows, {{0, "A", "x"}});
    TGroupedModel model(rows.rs);
    R::Configure(model);
    // In Fatal mode the tester ends the program at the first inconsistency it sees, so it guards
    // the whole test without any further check.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy aboutToReset(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    {
        // Holds back notifications until the closing brace; the model is compared only after that,
        // when it has caught up.
        TDisabledControls off(rows.rs);
        rows.rs.Clear();
        // i % 3 gives the kinds HTML, CSS and SSI and i % 7 seven tags, so 300 rows fall into
        // three top-level groups.
        for (int i = 0; i < 300; ++i)
            rows.Add(i % 3, "T" + std::to_string(i % 7), "a" + std::to_string(i));
        rows.rs.First();
    }
    EXPECT_EQ(aboutToReset.count(), 1);
    EXPECT_EQ(reset.count(), 1);
    // Counted together, since one signal of any of these kinds would mean that the model also
    // announced single rows beside the reset.
    EXPECT_EQ(inserted.count() + removed.count() + moved.count() + changed.count(), 0);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(Dump(model), FreshDump(rows.rs));

    // Enabling controls after no change at all rebuilds nothing.
    rows.rs.DisableControls();
    rows.rs.EnableControls();
    EXPECT_EQ(reset.count(), 1);
}

// ---- Single-row changes -------------------------------------------------------------

TEST(GroupedModelRows, SingleRowChangesMoveOnlyThatRow) {
    struct TCase {
        const char* name;
        const char* tag;  // the row the change is about; a view's index on it must follow it
        const char* attr;
        // Makes the change itself; the model is passed too, so that a case can look at the tree in
        // the middle of an edit.
        std::function<void(TRefRows&, TGroupedModel&)> change;
        std::string expected;
    };
    // Every case starts from CSS{P{color}} HTML{A{x z} B{q}}, so each expected text shows what one
    // change did to that tree.
    const TCase cases[] = {
        {"insert into a tag", nullptr, nullptr,
         [](TRefRows& r, TGroupedModel&) { r.Add(0, "A", "y"); },
         "CSS{P{color}} HTML{A{x y z} B{q}}"},
        {"insert with a new tag", nullptr, nullptr,
         [](TRefRows& r, TGroupedModel&) { r.Add(0, "AB", "n"); },
         "CSS{P{color}} HTML{A{x z} AB{n} B{q}}"},
        {"insert with a new section", nullptr, nullptr,
         [](TRefRows& r, TGroupedModel&) { r.Add(2, "#echo", "v"); },
         "CSS{P{color}} HTML{A{x z} B{q}} SSI{#echo{v}}"},
        {"cancelled insert leaves nothing behind", nullptr, nullptr,
         [](TRefRows& r, TGroupedModel&) {
             // The row is given a tag but no Post, so neither the row nor a group "New" may remain
             // after Cancel.
             r.rs.Insert();
             r.rs.SetValue(R::TAG, "New");
             r.rs.Cancel();
         },
         "CSS{P{color}} HTML{A{x z} B{q}}"},
        {"delete the last row of a tag", "B", "q",
         [](TRefRows& r, TGroupedModel&) { r.rs.Delete(); }, "CSS{P{color}} HTML{A{x z}}"},
        {"delete the last row of a section", "P", "color",
         [](TRefRows& r, TGroupedModel&) { r.rs.Delete(); }, "HTML{A{x z} B{q}}"},
        {"a tag renamed to another tag's name joins it", "B", "q",
         [](TRefRows& r, TGroupedModel&) {
             // Groups are told apart by case, so "a" would be a group of its own. Passing through
             // it before the Post must leave no trace: the row ends in A, ahead of x because q
             // sorts first.
             r.rs.SetValue(R::TAG, "a");
             r.rs.SetValue(R::TAG, "A");
             r.rs.Post();
         },
         "CSS{P{color}} HTML{A{q x z}}"},
        {"a tag renamed to a new name gets its own group", "A", "x",
         [](TRefRows& r, TGroupedModel&) {
             r.rs.SetValue(R::TAG, "C");
             r.rs.Post();
         },
         "CSS{P{color}} HTML{A{z} B{q} C{x}}"},
        {"another kind moves the row to another section", "A", "x",
         [](TRefRows& r, TGroupedModel&) {
             // The section is calculated from the kind, so setting TAGTYPE to 1 carries A.x from
             // HTML to CSS without SECTION being written.
             r.rs.SetValue(R::TAGTYPE, 1);
             r.rs.Post();
         },
         "CSS{A{x} P{color}} HTML{A{z} B{q}}"},
        {"an edited attribute keeps its place until stored", "A", "x",
         [](TRefRows& r, TGroupedModel& m) {
             // The cell shows the new text at once but the row does not sort until the Post: first
             // "zz z", then "z zz".
             r.rs.SetValue(R::ATTR, "zz");
             EXPECT_EQ(Dump(m), "CSS{P{color}} HTML{A{zz z} B{q}}");
             r.rs.Post();
         },
         "CSS{P{color}} HTML{A{z zz} B{q}}"},
        {"a cancelled edit goes back to its place", "A", "z",
         [](TRefRows& r, TGroupedModel&) {
             // Both the sort value and the group value are changed, so Cancel has to undo either
             // kind of move.
             r.rs.SetValue(R::ATTR, "a");
             r.rs.SetValue(R::TAG, "B");
             r.rs.Cancel();
         },
         "CSS{P{color}} HTML{A{x z} B{q}}"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRefRows rows;
        AddAll(rows, {{0, "A", "x"}, {0, "B", "q"}, {1, "P", "color"}, {0, "A", "z"}});
        TGroupedModel model(rows.rs);
        R::Configure(model);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Created after Configure, so resets from setting up the model are not counted and the
        // expected count is 0.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        TRowKey key = 0;
        // A persistent index is kept up to date by the model as rows move, as a view's current
        // index is. It is taken before the change and must still lead to the same key afterwards.
        QPersistentModelIndex followed;
        if (c.tag != nullptr) {
            key = Go(rows, c.tag, c.attr);
            followed = model.IndexOfKey(key, 1);
        }
        c.change(rows, model);
        EXPECT_EQ(Dump(model), c.expected);
        EXPECT_EQ(Dump(model), FreshDump(rows.rs));
        EXPECT_EQ(reset.count(), 0);
        // Key 0 means the case follows no row; a key the row set no longer finds belongs to a
        // deleted row, whose index has nothing left to point to.
        if (key != 0 && rows.rs.IndexOfKey(key) >= 0) {
            ASSERT_TRUE(followed.isValid());
            EXPECT_EQ(model.KeyOf(followed), key);
            EXPECT_EQ(followed.column(), 1);
        }
        // Inserts and deletes renumber the rows behind them, so every row is looked up again, not
        // just the changed one.
        for (int row = 0; row < rows.rs.RowCount(); ++row)
            EXPECT_EQ(model.RowOf(model.IndexOfKey(rows.rs.KeyAt(row))), row);
    }
}

// ---- Editing ------------------------------------------------------------------------

TEST(GroupedModelEdit, SetDataEditsTheRowInTheRowSet) {
    TRefRows rows;
    AddAll(rows, {{0, "A", "x"}, {0, "B", "q"}});
    // Makes A.x current, so the first setData on q also has to move the row set.
    rows.rs.First();
    int beforeEdit = 0;
    rows.rs.BeforeEdit = [&](TRowSet&) { ++beforeEdit; };
    TGroupedModel model(rows.rs);
    R::Configure(model);
    const TRowKey q = rows.rs.KeyAt(1);
    const QModelIndex type = model.IndexOfKey(q, 1);
    const QModelIndex compat = model.IndexOfKey(q, 2);
    EXPECT_EQ(type.data(Qt::EditRole).toString(), "Text");
    EXPECT_EQ(compat.data(Qt::EditRole).toInt(), 0);
    EXPECT_EQ(type.data(TGroupedModel::MaxLengthRole).toInt(), 64);

    // This opens the edit: the row set moves to q, BeforeEdit runs once and the value goes into
    // the open row, which is not stored yet.
    EXPECT_TRUE(model.setData(type, QStringLiteral("Number")));
    EXPECT_EQ(rows.rs.CurrentKey(), q);
    EXPECT_EQ(rows.rs.State(), TRowSetState::Edit);
    EXPECT_EQ(rows.rs.AsString("TYPE"), "Number");
    EXPECT_EQ(beforeEdit, 1);
    EXPECT_TRUE(model.setData(compat, 4));
    EXPECT_EQ(rows.rs.AsInteger("COMPAT"), 4);
    // The row is already being edited, so the second cell joins the same edit and BeforeEdit is
    // not run again.
    EXPECT_EQ(beforeEdit, 1);
    // An invalid QVariant clears the field to null, which reads back as an invalid value and not
    // as 0.
    EXPECT_TRUE(model.setData(compat, QVariant()));
    EXPECT_TRUE(rows.rs.IsNull("COMPAT"));
    EXPECT_FALSE(compat.data(Qt::EditRole).isValid());
    EXPECT_TRUE(model.submit());
    EXPECT_EQ(rows.rs.State(), TRowSetState::Browse);
    EXPECT_EQ(type.data().toString(), "Number");
    // Code-page text reaches the row set as its bytes.
    EXPECT_TRUE(model.setData(model.IndexOfKey(q, 0), QString::fromUtf8("caf\xC3\xA9")));
    EXPECT_EQ(rows.rs.AsString("ATTR"), "caf\xE9");
    // Revert gives up the open edit, so the attribute returns to the stored "q".
    model.revert();
    EXPECT_EQ(rows.rs.AsString("ATTR"), "q");
}

TEST(GroupedModelEdit, ReadOnlyCellsByTheHook) {
    TRefRows rows;
    rows.Add(0, "A", "x", "N/A", -1);
    rows.Add(0, "A", "y", "Text", 0);
    TGroupedModel model(rows.rs);
    R::Configure(model);
    // The hook receives a row-set row and a field number, not a view column: column 1 shows the
    // field TYPE and column 2 COMPAT.
    model.SetReadOnly([&](int row, int field) {
        return (field == R::TYPE || field == R::COMPAT) &&
               rows.rs.Value(row, R::TYPE).AsString() == "N/A";
    });
    const QModelIndex na = model.IndexOfKey(rows.rs.KeyAt(0), 1);
    EXPECT_FALSE(model.flags(na) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(na.siblingAtColumn(2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(na.siblingAtColumn(0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.IndexOfKey(rows.rs.KeyAt(1), 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    // The refusal holds in setData too, not just in the flags, and comes without leaving the row
    // in an edit.
    EXPECT_FALSE(model.setData(na, QStringLiteral("Text")));
    EXPECT_EQ(rows.rs.State(), TRowSetState::Browse);
    EXPECT_EQ(rows.rs.Value(0, R::TYPE).AsString(), "N/A");

    // A hook named for some fields is asked for those only.
    model.SetReadOnly([](int, int) { return true; }, {R::TYPE});
    // The hook now says yes to everything, so ATTR and COMPAT can stay editable only because it
    // was registered for TYPE alone.
    const QModelIndex y = model.IndexOfKey(rows.rs.KeyAt(1), 0);
    EXPECT_TRUE(model.flags(y) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(y.siblingAtColumn(1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(y.siblingAtColumn(2)) & Qt::ItemIsEditable);
}

TEST(GroupedModelEdit, RefusedValuesAreReportedAndChangeNothing) {
    struct TCase {
        const char* name;
        QVariant value;
        int column;
        // Null in the cases where the value itself is at fault; the others use it to make the row
        // refuse the edit by throwing.
        std::function<void(TRowSet&)> beforeEdit;
        std::string message;  // empty: refused silently
    };
    // The column picks the rule being tested: 0 is ATTR with room for 64 characters, so 65 is one
    // too many, and 2 is the integer COMPAT. An EError brings its text to the user, an EAbort
    // refuses without a message.
    const TCase cases[] = {
        {"a character the code page lacks",
         QString::fromUtf8("\xC5\x82"
                           "a"),
         0, nullptr, "The text holds a character (U+0142) that a reference file cannot store."},
        {"longer than the field", QString(65, QLatin1Char('a')), 0, nullptr,
         "The text is longer than 64 characters."},
        {"not a number", QStringLiteral("many"), 2, nullptr,
         "\"many\" is not a valid integer value."},
        {"the row refuses with a text", QStringLiteral("b"), 0,
         [](TRowSet&) { throw EError("Not now."); }, "Not now."},
        {"the row refuses silently", QStringLiteral("b"), 0, [](TRowSet&) { throw EAbort(); }, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRefRows rows;
        rows.Add(0, "A", "x");
        rows.rs.BeforeEdit = c.beforeEdit;
        TScriptedMessages messages;
        // The reply has to be scripted before the message appears, and a silent refusal needs
        // none.
        if (!c.message.empty())
            messages.Answer(TMsgAnswer::OK);
        TGroupedModel model(rows.rs);
        R::Configure(model);
        model.SetMessages(&messages);
        EXPECT_FALSE(model.setData(model.IndexOfKey(rows.rs.KeyAt(0), c.column), c.value));
        // Whichever way the value was refused, the row must not be left half edited.
        EXPECT_EQ(rows.rs.State(), TRowSetState::Browse);
        EXPECT_EQ(rows.rs.Value(0, R::ATTR).AsString(), "x");
        EXPECT_EQ(rows.rs.Value(0, R::COMPAT).AsInteger(), 0);
        if (c.message.empty()) {
            EXPECT_TRUE(messages.Shown().empty());
        } else {
            // Must hold before the first message is read, or the checks below would index an empty
            // list.
            ASSERT_EQ(messages.Shown().size(), 1u);
            EXPECT_EQ(messages.Shown()[0].caption, "Error");
            EXPECT_EQ(messages.Shown()[0].text, c.message);
            EXPECT_EQ(messages.Shown()[0].icon, TMsgIcon::Error);
        }
    }
}

TEST(GroupedModelEdit, ARefusedStoreKeepsTheEditedRowCurrent) {
    TRefRows rows;
    AddAll(rows, {{0, "A", "x"}, {0, "B", "q"}});
    // Throws EAbort, so the store of "bad" fails without a message; that is why the list of shown
    // messages stays empty in the first half.
    rows.rs.BeforePost = [](TRowSet& rs) {
        if (rs.AsString("ATTR") == "bad")
            throw EAbort();
    };
    TScriptedMessages messages;
    TGroupedModel model(rows.rs);
    R::Configure(model);
    model.SetMessages(&messages);
    const TRowKey x = rows.rs.KeyAt(0);
    const TRowKey q = rows.rs.KeyAt(1);
    ASSERT_TRUE(model.setData(model.IndexOfKey(x, 0), QStringLiteral("bad")));
    // Editing q would mean leaving x, whose open edit must be stored first. The store is refused,
    // so setData, MoveTo and submit all return false and x stays current with its edit open.
    EXPECT_FALSE(model.setData(model.IndexOfKey(q, 1), QStringLiteral("Number")));
    EXPECT_FALSE(model.MoveTo(model.IndexOfKey(q)));
    EXPECT_FALSE(model.submit());
    EXPECT_EQ(rows.rs.CurrentKey(), x);
    EXPECT_EQ(rows.rs.State(), TRowSetState::Edit);
    EXPECT_EQ(rows.rs.Value(1, R::TYPE).AsString(), "Text");
    EXPECT_TRUE(messages.Shown().empty());

    // A required field left empty is refused with the row set's text.
    ASSERT_TRUE(model.setData(model.IndexOfKey(x, 0), QStringLiteral("good")));
    rows.rs.Append();
    // The missing Tag is reported with a text, unlike the EAbort above, so a reply has to be ready
    // before the move is tried.
    messages.Answer(TMsgAnswer::OK);
    EXPECT_FALSE(model.MoveTo(model.IndexOfKey(q)));
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, "Field 'Tag' must have a value");
    // The new row is still open after the refusal, so the user can fill in the tag.
    EXPECT_EQ(rows.rs.State(), TRowSetState::Insert);
}

// A stored row that sorts elsewhere among its siblings: the rows in between
// shift through their nodes, announced as a change of them, never as a move;
// every persistent index keeps its row.
TEST(GroupedModelRows, ARowSortedFarAwayShiftsTheRowsInBetween) {
    TRefRows rows;
    // Row i gets the number i, so screen order and row order agree at first: a0 to a7.
    for (int i = 0; i < 8; ++i)
        rows.Add(0, "A", "a" + std::to_string(i), "Text", i);
    TGroupedModel model(rows.rs);
    model.SetColumns({R::ATTR, R::TYPE, R::COMPAT});
    model.SetGrouping({R::SECTION, R::TAG});
    model.SetSortFields({R::COMPAT});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The cases build on each other: each starts from the order the one before it left. In the
    // first, a1 gets 6 like a6 and goes before it, because row 1 comes before row 6.
    struct TCase {
        const char* attr;
        int compat;
        const char* expected;
    } cases[] = {
        {"a1", 6, "HTML{A{a0 a2 a3 a4 a5 a1 a6 a7}}"},  // ties keep the row-set order
        {"a7", -1, "HTML{A{a7 a0 a2 a3 a4 a5 a1 a6}}"},
        {"a1", 6, "HTML{A{a7 a0 a2 a3 a4 a5 a1 a6}}"},  // in place: nothing shifts
        {"a0", 9, "HTML{A{a7 a2 a3 a4 a5 a1 a6 a0}}"},
    };
    for (const TCase& c : cases) {
        std::vector<std::pair<QPersistentModelIndex, std::string>> held;
        // The columns alternate through r % 3, so the check also notices an index that keeps its
        // row but loses its column. The attribute serves as the row's name, since the cases change
        // COMPAT alone.
        for (int r = 0; r < rows.rs.RowCount(); ++r)
            held.emplace_back(model.IndexOfRow(r, r % 3), rows.rs.Value(r, R::ATTR).AsString());
        const int row =
            rows.rs.FindRow([&](int r) { return rows.rs.Value(r, R::ATTR).AsString() == c.attr; });
        rows.rs.MoveTo(row);
        rows.rs.SetValue(R::COMPAT, c.compat);
        rows.rs.Post();
        EXPECT_EQ(Dump(model), c.expected) << c.attr;
        for (const auto& [index, attr] : held) {
            EXPECT_EQ(rows.rs.Value(model.RowOf(index), R::ATTR).AsString(), attr) << c.attr;
            // The held index must equal the one the model hands out now; leading to the right row
            // is not enough if its position is stale.
            EXPECT_EQ(model.IndexOfRow(model.RowOf(index), index.column()), QModelIndex(index));
        }
    }
    EXPECT_EQ(moved.count(), 0);
    EXPECT_GT(changed.count(), 0);
}

// Rows sorted by one number, with few or many distinct numbers and empty
// values: empty first, then by number, equal numbers in the row set's order.
TEST(GroupedModelOrder, RowsByOneNumberKeepTheRowOrderAmongEqualNumbers) {
    // With 3 distinct numbers nearly every row has many equals, with 100 just a few, so both a
    // crowded and a sparse spread are covered.
    for (int distinct : {3, 100}) {
        TRefRows rows;
        std::vector<std::optional<int>> values;
        for (int i = 0; i < 300; ++i) {
            // Every seventh row is empty, 43 of 300. Multiplying by 37 scatters the numbers: with
            // 100 distinct ones, rows 1, 2 and 3 get 37, 74 and 11, so row order and number order
            // differ.
            values.push_back(i % 7 == 0 ? std::nullopt : std::optional<int>((i * 37) % distinct));
            rows.Add(0, "A", "a" + std::to_string(i), "Text", values.back());
        }
        TGroupedModel model(rows.rs);
        model.SetColumns({R::ATTR, R::TYPE, R::COMPAT});
        model.SetGrouping({R::SECTION, R::TAG});
        model.SetSortFields({R::COMPAT});
        std::vector<int> expected(values.size());
        std::iota(expected.begin(), expected.end(), 0);
        // An empty optional compares less than any number, and a stable sort keeps equal elements
        // in their order. The expected list therefore begins with the empty rows 0, 7, 14 and so
        // on, found without the model's own sorting.
        std::stable_sort(expected.begin(), expected.end(),
                         [&](int a, int b) { return values[a] < values[b]; });
        // All rows share one section and one tag, so the first child of the first group holds all
        // 300 of them.
        const QModelIndex tag = model.index(0, 0, model.index(0, 0));
        ASSERT_EQ(model.rowCount(tag), 300);
        for (int r = 0; r < 300; ++r)
            ASSERT_EQ(model.RowOf(model.index(r, 0, tag)), expected[r]) << distinct << " " << r;
    }
}
