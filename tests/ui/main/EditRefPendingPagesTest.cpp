// A page's pending change belongs to the row it was loaded or marked for: it
// is written when that row is stored, dropped when the row is taken back or
// its entry deleted, and never written into another row.
#include "ui/main/EditRefWorld.h"

#include "model/SyntaxParser2.h"
#include "rows/RowSet.h"
#include "types/CSSList.h"
#include "ui/grid/FindBar.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"
#include "ui/pane/AttributePage.h"
#include "ui/pane/CheckListModel.h"
#include "ui/pane/PropertyPane.h"
#include "ui/pane/StylePage.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace {

using nlohmann::json;

// A with an URL rule for href, IMG without rules; an XML element with two
// attributes; two style properties with a tag to give them to; two operators
// with an operand each.
class EditRefPendingPages : public ::testing::Test {
protected:
    void SetUp() override {
        w.Install(TRefFile::Types,
                  R"({"file": "types", "types": [)" + TEditRefWorld::TextType("Text") + "," +
                      TEditRefWorld::TextType("URL") + "," + TEditRefWorld::TextType("N/A") +
                      R"(, {"class": "TStyleType", "name": "Style", "description": "",
                           "hasEditor": 0}]})");
        w.Install(TRefFile::HTML, R"({"file": "html", "tags": [
          {"name": "A", "endTag": 0, "structural": 0, "dontInterpret": 0,
           "attributes": [{"name": "href", "type": "URL"}], "rules": [{"kind": 3, "name": "href"}]},
          {"name": "B", "endTag": 0, "structural": 0, "dontInterpret": 0, "attributes": [],
           "rules": []},
          {"name": "IMG", "endTag": 2, "structural": 0, "dontInterpret": 0,
           "attributes": [{"name": "src", "type": "Text"}, {"name": "style", "type": "Style"}],
           "rules": []}]})");
        w.Install(TRefFile::XML, R"({"file": "xml", "tags": [
          {"name": "note", "endTag": 0, "structural": 1, "dontInterpret": 0,
           "attributes": [{"name": "from", "type": "Text"}, {"name": "to", "type": "Text"}],
           "rules": [{"kind": 0, "name": "Schema"}]}]})");
        window = std::make_unique<TfrmEditRef>(w.Context());
        ASSERT_FALSE(window->Terminated());
        w.Style("color");
        w.Style("margin");
        AddOperator(w.Ref(), "Math\\abs", "Absolute value", "abs({%x})", ttJS);
        w.Attr(ttJS, "Math\\abs", "x");
        AddOperator(w.Ref(), "Math\\max", "Largest", "max({%a})", ttJS);
        w.Attr(ttJS, "Math\\max", "a");
        window->FillGrid();
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    TGroupedModel& Model() { return window->GridModel(); }
    TRowSet& Rows() { return window->Rows(); }
    void Select(const std::string& section, const std::string& tag,
                std::optional<std::string> attr = {}) {
        const QModelIndex node = GridNode(Model(), section, tag, attr);
        ASSERT_TRUE(node.isValid()) << section << " " << tag;
        window->Grid().setCurrentIndex(node);
    }
    // The type of the current row, chosen in its cell.
    void Retype(const char* type) {
        const QModelIndex cell =
            window->Grid().currentIndex().siblingAtColumn(Model().ColumnOfField(fldTYPE));
        ASSERT_TRUE(Model().setData(cell, QString(type), Qt::EditRole));
    }
    // Esc as often as the user presses it, to whatever has the focus.
    void Escape(int times) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    void ShowPane(bool shown) { Action(*window, "actnShowProperties")->setChecked(shown); }
    TPanePage& Page() {
        TPanePage* page = window->Pane().CurrentPage();
        EXPECT_NE(page, nullptr);
        return *page;
    }

public:
    static void Check(TCheckList& list, const std::string& name, bool on = true) {
        for (int i = 0; i < list.Model().Count(); ++i)
            if (list.Items()[i].Name == name) {
                list.Model().setData(list.Model().IndexOf(i), on ? Qt::Checked : Qt::Unchecked,
                                     Qt::CheckStateRole);
                return;
            }
        ADD_FAILURE() << name;
    }

protected:
    // The saved file of a kind in its text form.
    json Saved(const char* action, const char* file) {
        Action(*window, action)->trigger();
        return json::parse(RefJson::Dump(w.dir.Read(file)));
    }
    static json Named(const json& list, const std::string& name) {
        for (const json& item : list)
            if (item["name"] == name)
                return item;
        return json();
    }

    TEditRefWorld w{TEditRefWorld::Small};
    std::unique_ptr<TfrmEditRef> window;
};

}  // namespace

// "&Add Attribute" on an XML element marks the page mandatory for the new
// row; taken back with Esc, nothing is made mandatory when other rows, of XML
// or of HTML, are stored later with the pane hidden.
TEST_F(EditRefPendingPages, ATakenBackNewAttributeLeavesItsMandatoryRuleUnwritten) {
    Select("XML", "note", "to");
    Action(*window, "actnAddAttribute")->trigger();
    ASSERT_EQ(Rows().State(), TRowSetState::Insert);
    Escape(2);
    ASSERT_EQ(Rows().State(), TRowSetState::Browse);

    Select("XML", "note", "from");
    Retype("URL");
    Select("XML", "note", "to");
    Select("HTML", "A", "href");
    Retype("Text");
    Select("HTML", "IMG", "src");

    const json note = Named(Saved("actnSaveXML", "xml.ref")["tags"], "note");
    EXPECT_EQ(note["rules"], json::parse(R"([{"kind": 0, "name": "Schema"}])"));
    const json a = Named(Saved("actnSaveHTML", "html40.ref")["tags"], "A");
    EXPECT_EQ(a["rules"], json::parse(R"([{"kind": 3, "name": "href"}])"));
    EXPECT_EQ(a["attributes"][0]["type"], "Text");
    EXPECT_TRUE(w.messages.Shown().empty());
}

// Tags ticked under "Define multiple tags" and taken back with Esc: storing a
// style property afterwards puts no CSS rule of those tags into the CSS file.
TEST_F(EditRefPendingPages, TakenBackMultipleTagsAreNotDefinedForAStyleProperty) {
    ShowPane(true);
    Select("HTML", "A", "href");
    window->findChild<QPushButton*>("btnMultipleTags")->click();
    auto& page = *window->Pane().AttributePage();
    ASSERT_TRUE(page.MultipleTagsShown());
    Check(page.MultipleTags(), "B");
    ASSERT_EQ(Rows().State(), TRowSetState::Edit);
    window->Grid().setFocus();
    Escape(2);
    ASSERT_EQ(Rows().State(), TRowSetState::Browse);
    EXPECT_FALSE(page.Changed());

    Select("CSS", "Properties", "color");
    const QModelIndex compat =
        window->Grid().currentIndex().siblingAtColumn(Model().ColumnOfField(fldCOMPAT));
    ASSERT_TRUE(Model().setData(compat, 2, Qt::EditRole));
    Select("CSS", "Properties", "margin");

    EXPECT_EQ(Saved("actnSaveCSS", "css20.ref")["rules"], json::array());
    EXPECT_FALSE(w.Ref().HasAttribute("B", "href", ttHTML));
    EXPECT_TRUE(w.messages.Shown().empty());
}

// The pages written with their row: a change taken back with Esc is dropped,
// so that neither another row of the page's kind nor the row itself, stored
// later, gets it.
namespace {

struct TPendingRow {
    const char* section;
    const char* tag;
    const char* attr;
};
struct TPendingCase {
    const char* name;
    TPendingRow changed, other;
    void (*touch)(TPanePage& page);
    // What a change written where it does not belong would alter.
    std::string (*probe)(TEditRefWorld& world);
};

void PrintTo(const TPendingCase& c, std::ostream* os) {
    *os << c.name;
}

class EditRefPendingPage : public EditRefPendingPages,
                           public ::testing::WithParamInterface<TPendingCase> {};

}  // namespace

TEST_P(EditRefPendingPage, ChangeTakenBackIsWrittenNowhere) {
    const TPendingCase& c = GetParam();
    ShowPane(true);
    const std::string before = c.probe(w);
    Select(c.changed.section, c.changed.tag, c.changed.attr);
    c.touch(Page());
    ASSERT_TRUE(Page().Changed());
    ASSERT_EQ(Rows().State(), TRowSetState::Edit);
    window->Grid().setFocus();
    Escape(1);
    EXPECT_FALSE(Page().Changed());

    for (const TPendingRow& r : {c.other, c.changed, c.other}) {
        Select(r.section, r.tag, r.attr);
        Retype("URL");
    }
    EXPECT_EQ(c.probe(w), before);
    EXPECT_TRUE(w.messages.Shown().empty());
}

namespace {

std::string TagRules(TEditRefWorld& world, TTagType kind, const char* tag) {
    std::string text;
    const TTagRulesSet* set = world.Syntax().GetRules(kind)->FindTagRules(tag);
    for (int i = 0; set != nullptr && i < set->RuleCount(); ++i)
        text += std::to_string(set->GetRule(i)->RuleKind()) + set->GetRule(i)->Name() + " ";
    return text;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Pages, EditRefPendingPage,
    ::testing::Values(
        TPendingCase{"attribute",
                     {"HTML", "A", "href"},
                     {"HTML", "IMG", "src"},
                     [](TPanePage& page) { page.findChild<QCheckBox*>("chkMandatory")->click(); },
                     [](TEditRefWorld& world) {
                         return TagRules(world, ttHTML, "A") + "/ " +
                                TagRules(world, ttHTML, "IMG");
                     }},
        // Applied, the style page would ask for a confirmation nobody expects.
        TPendingCase{"style",
                     {"CSS", "Properties", "color"},
                     {"CSS", "Properties", "margin"},
                     [](TPanePage& page) {
                         EditRefPendingPages::Check(static_cast<TStylePage&>(page).Tags(), "IMG");
                     },
                     [](TEditRefWorld& world) {
                         TStringList tags;
                         world.Ref().GetStyleTags(tags, "color");
                         return std::to_string(tags.Count());
                     }},
        TPendingCase{
            "operand",
            {"JavaScript", "Math\\abs", "x"},
            {"JavaScript", "Math\\max", "a"},
            [](TPanePage& page) { page.findChild<QCheckBox*>("chkOptional")->click(); },
            [](TEditRefWorld& world) {
                std::string text;
                for (const char* op : {"Math\\abs", "Math\\max"})
                    for (const char* operand : {"x", "a"})
                        if (const TOperandProp* p =
                                world.Syntax().GetRules(ttJS)->FindOperatorRules(op)->FindOperand(
                                    operand))
                            text += std::string(operand) + (p->Optional ? "? " : " ");
                return text;
            }}),
    [](const ::testing::TestParamInfo<TPendingCase>& info) { return info.param.name; });

// An operator whose page has a pending change, deleted: the page is not
// applied when the rows are rebuilt, so the operator stays deleted in the file.
TEST_F(EditRefPendingPages, ADeletedOperatorWithAPendingPageStaysDeleted) {
    ShowPane(true);
    Select("JavaScript", "Math\\abs");
    auto* description = Page().findChild<QLineEdit*>("editOperatorDescription");
    ASSERT_NE(description, nullptr);
    description->setFocus();
    QTest::keyClicks(description, " of x");
    ASSERT_TRUE(Page().Changed());
    w.messages.Answer(TMsgAnswer::Yes);
    Action(*window, "actnDelete")->trigger();
    EXPECT_FALSE(w.Ref().Tags(ttJS).Contains("Math\\abs"));

    const json js = Saved("actnSaveJavaScript", "javascript.ref");
    ASSERT_EQ(js["operators"].size(), 1u);
    EXPECT_EQ(js["operators"][0]["name"], "Math\\max");
    EXPECT_EQ(w.messages.Shown().size(), 1u);  // the question only
}

// With every row hidden by the find bar the pane shows no page; it shows the
// row's page again once the row is shown.
TEST_F(EditRefPendingPages, NoPageWhileTheFindBarHidesEveryRow) {
    ShowPane(true);
    Select("HTML", "IMG", "src");
    ASSERT_TRUE(window->Pane().isVisible());
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
    auto* field = window->findChild<QLineEdit*>("edtFind");
    ASSERT_NE(field, nullptr);
    window->findChild<QCheckBox*>("chkHideOthers")->setChecked(true);
    QTest::keyClicks(field, "nothing-like-it");
    QApplication::processEvents();
    ASSERT_FALSE(window->Grid().currentIndex().isValid());
    EXPECT_FALSE(window->Pane().isVisible());

    field->clear();
    QApplication::processEvents();
    Select("HTML", "IMG", "src");
    EXPECT_TRUE(window->Pane().isVisible());
}

// The pane hidden and shown again over a row with a pending change: the page
// shows the change, and it is written when the row is stored.
TEST_F(EditRefPendingPages, APendingChangeOutlivesThePaneHiddenAndShown) {
    ShowPane(true);
    Select("HTML", "IMG", "src");
    Page().findChild<QCheckBox*>("chkMandatory")->click();
    ShowPane(false);
    ShowPane(true);
    EXPECT_TRUE(Page().Changed());
    EXPECT_TRUE(Page().findChild<QCheckBox*>("chkMandatory")->isChecked());
    Select("HTML", "A", "href");
    const json img = Named(Saved("actnSaveHTML", "html40.ref")["tags"], "IMG");
    EXPECT_EQ(img["rules"], json::parse(R"([{"kind": 5, "name": "src"}])"));
}
