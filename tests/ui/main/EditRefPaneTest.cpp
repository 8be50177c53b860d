#include "ui/main/EditRefWorld.h"

#include "model/SyntaxParser2.h"
#include "rows/RowSet.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"
#include "ui/pane/AttributePage.h"
#include "ui/pane/CheckListModel.h"
#include "ui/pane/PropertyPane.h"
#include "ui/pane/TagPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// HTML tags with their rules: TABLE and BODY structural, TR with an
// optional end tag and the compatibility code 6 that the tag page's list
// has no entry for, IMG and A with attributes to give rules and tags to.
const char* const HtmlJson = R"({"file": "html", "tags": [
  {"name": "A", "endTag": 0, "structural": 0, "dontInterpret": 0,
   "attributes": [{"name": "href", "type": "URL"}, {"name": "name", "type": "Text"}],
   "rules": []},
  {"name": "B", "endTag": 0, "structural": 0, "dontInterpret": 0, "attributes": [], "rules": []},
  {"name": "BODY", "endTag": 3, "structural": 1, "dontInterpret": 0, "attributes": [], "rules": []},
  {"name": "IMG", "endTag": 2, "structural": 0, "dontInterpret": 0,
   "attributes": [{"name": "href", "type": "Text"}, {"name": "src", "type": "Text"}],
   "rules": [{"kind": 5, "name": "src"}]},
  {"name": "P", "endTag": 1, "structural": 0, "dontInterpret": 0, "attributes": [], "rules": []},
  {"name": "TABLE", "endTag": 0, "structural": 1, "dontInterpret": 0,
   "attributes": [{"name": "border", "type": "Text"}], "rules": [{"kind": 0, "name": "BODY"}]},
  {"name": "TR", "endTag": 1, "structural": 0, "dontInterpret": 0,
   "attributes": [{"name": "align", "type": "Text"}], "rules": [{"kind": 0, "name": "TABLE"}]}
]})";

const char* const XmlJson = R"({"file": "xml", "tags": [
  {"name": "note", "endTag": 0, "structural": 1, "dontInterpret": 0,
   "attributes": [{"name": "to", "type": "Text"}], "rules": [{"kind": 0, "name": "Schema"}]}
]})";

// The window with "Show &Properties" checked, on the references above.
class EditRefPane : public ::testing::Test {
protected:
    void SetUp() override {
        w.Install(TRefFile::HTML, HtmlJson);
        w.Install(TRefFile::XML, XmlJson);
        w.Install(TRefFile::Compat, R"({"file": "compat", "entries": [{"key": "TR", "code": 6}]})");
        window = std::make_unique<TfrmEditRef>(w.Context());
        ASSERT_FALSE(window->Terminated());
        Action(*window, "actnShowProperties")->setChecked(true);
    }

    TGroupedModel& Model() { return window->GridModel(); }
    TPropertyPane& Pane() { return window->Pane(); }
    TTagPage& TagPage() { return *Pane().TagPage(); }
    TAttributePage& AttrPage() { return *Pane().AttributePage(); }
    // A control of the tag or the attribute page (the other pages may use
    // the same names).
    template <class T> T* Control(const char* name) {
        T* control = TagPage().findChild<T*>(name);
        if (control == nullptr)
            control = AttrPage().findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // A node by its section, tag and attribute values: a tag row without
    // the attribute.
    QModelIndex Node(const std::string& section, const std::string& tag,
                     std::optional<std::string> attr = {}) {
        const TGroupedModel& m = Model();
        auto child = [&](const QModelIndex& parent, auto match) {
            for (int r = 0; r < m.rowCount(parent); ++r)
                if (match(m.index(r, 0, parent)))
                    return m.index(r, 0, parent);
            return QModelIndex();
        };
        auto value = [&](const QModelIndex& i) { return m.GroupPath(i).back().Value.AsString(); };
        QModelIndex node = child({}, [&](const QModelIndex& i) { return value(i) == section; });
        node = child(node, [&](const QModelIndex& i) { return value(i) == tag; });
        if (!attr || !node.isValid())
            return node;
        return child(
            node, [&](const QModelIndex& i) { return i.data().toString().toStdString() == *attr; });
    }
    void Select(const QModelIndex& node) {
        ASSERT_TRUE(node.isValid());
        window->Grid().setCurrentIndex(node);
    }
    void SelectTag(const char* tag, const char* section = "HTML") { Select(Node(section, tag)); }
    void SelectAttr(const char* tag, const char* attr, const char* section = "HTML") {
        Select(Node(section, tag, attr));
    }
    // A type for the name box, as the user types it.
    void TypeName(const char* name) {
        auto* edit = Control<QLineEdit>("editName");
        edit->selectAll();
        QTest::keyClicks(edit, name);
    }
    void ChooseInList(const char* list, const char* name) {
        auto* box = Control<QListWidget>(list);
        const auto found = box->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        box->setCurrentItem(found.front());
    }
    // The HTML reference as saved, in its JSON form; a tag by its name.
    json SavedTag(const std::string& name) {
        Action(*window, "actnSaveHTML")->trigger();
        const json file = json::parse(RefJson::Dump(w.dir.Read("html40.ref")));
        for (const json& tag : file["tags"])
            if (tag["name"] == name)
                return tag;
        return json();
    }
    static std::vector<std::pair<int, std::string>> Rules(const json& tag) {
        std::vector<std::pair<int, std::string>> rules;
        for (const json& r : tag["rules"])
            rules.emplace_back(r["kind"].get<int>(), r["name"].get<std::string>());
        return rules;
    }
    static std::vector<std::string> Attributes(const json& tag) {
        std::vector<std::string> names;
        for (const json& a : tag["attributes"])
            names.push_back(a["name"].get<std::string>() + ":" + a["type"].get<std::string>());
        return names;
    }

    TEditRefWorld w{TEditRefWorld::Small};
    std::unique_ptr<TfrmEditRef> window;
};

using TRules = std::vector<std::pair<int, std::string>>;

}  // namespace

// The end tag, the structure and the embracing and equivalent tags of TR,
// set on its page and written when the selection leaves it; the code 6 the
// compatibility list cannot show is kept.
TEST_F(EditRefPane, TagPageChangesEndTagStructureAndEmbracingTags) {
    SelectTag("TR");
    EXPECT_EQ(Pane().CurrentPage(), &TagPage());
    EXPECT_EQ(TagPage().Header().toStdString(), "Properties of <TR>:");
    EXPECT_EQ(Control<QComboBox>("cboxCompat")->currentIndex(), -1);
    auto* structural = Control<QCheckBox>("chkStructural");
    auto* reset = TagPage().findChild<QPushButton*>("btnReset");
    ASSERT_NE(reset, nullptr);
    EXPECT_FALSE(reset->isEnabled());
    EXPECT_FALSE(Control<QListWidget>("lboxEquivalent")->isEnabled());

    Control<QRadioButton>("rbRequired")->click();
    EXPECT_TRUE(reset->isEnabled());
    EXPECT_EQ(window->Rows().State(), TRowSetState::Edit);  // the row has a pending change
    EXPECT_TRUE(Control<QCheckBox>("chkDontInterpret")->isEnabled());
    structural->click();
    EXPECT_TRUE(Control<QListWidget>("lboxEquivalent")->isEnabled());
    ChooseInList("lboxEmbracing", "TABLE");
    Control<QPushButton>("btnRemoveEmbracing")->click();
    ChooseInList("lboxAllStructural", "BODY");
    Control<QPushButton>("btnAddEmbracing")->click();
    Control<QPushButton>("btnAddEmbracing")->click();  // held already: not twice
    ChooseInList("lboxAllStructural", "TABLE");
    Control<QPushButton>("btnAddEquivalent")->click();
    EXPECT_TRUE(TagPage().Changed());

    SelectTag("A");
    EXPECT_FALSE(TagPage().Changed());
    EXPECT_EQ(window->Rows().State(), TRowSetState::Browse);
    EXPECT_EQ(window->StructuralTagsOf(ttHTML)->ToVector(),
              (std::vector<std::string>{"BODY", "TABLE", "TR"}));
    const json tr = SavedTag("TR");
    EXPECT_EQ(tr["endTag"], 0);
    EXPECT_EQ(tr["structural"], 1);
    EXPECT_EQ(Rules(tr), (TRules{{0, "BODY"}, {1, "TABLE"}}));
    EXPECT_EQ(w.Ref().GetCompatibility("TR"), 6);
    EXPECT_TRUE(w.messages.Shown().empty());

    // Forbidden: the structural box goes unchecked and disabled, and with it
    // the equivalent tags.
    SelectTag("TR");
    EXPECT_TRUE(structural->isChecked());
    Control<QRadioButton>("rbForbidden")->click();
    EXPECT_FALSE(structural->isChecked());
    EXPECT_FALSE(structural->isEnabled());
    EXPECT_FALSE(Control<QLabel>("lblStructural")->isEnabled());
    EXPECT_FALSE(Control<QListWidget>("lboxEquivalent")->isEnabled());
    // "Reset" takes the changes back.
    reset->click();
    EXPECT_TRUE(structural->isChecked());
    EXPECT_TRUE(Control<QRadioButton>("rbRequired")->isChecked());
    EXPECT_FALSE(TagPage().Changed());
    EXPECT_FALSE(reset->isEnabled());
}

// A new name is asked for when the selection leaves the tag: Cancel keeps
// the tag and its page, a name the kind has already is refused with a
// message, Yes renames and rebuilds the rows.
TEST_F(EditRefPane, TagPageRenameAskedRefusedAndDone) {
    SelectTag("TR");
    TypeName("ROW");
    w.messages.Answer(TMsgAnswer::Cancel);
    SelectTag("A");
    ASSERT_EQ(w.messages.Shown().size(), 1u);
    const TShownMessage& question = w.messages.Shown()[0];
    EXPECT_EQ(question.caption, "Confirm");
    EXPECT_EQ(question.text, "Are you sure you want to rename HTML tag \"TR\" to \"ROW\"?");
    EXPECT_EQ(question.icon, TMsgIcon::Question);
    EXPECT_EQ(question.buttons, TMsgButtons::YesNoCancel);
    EXPECT_TRUE(TagPage().Changed());
    EXPECT_EQ(Pane().CurrentPage(), &TagPage());
    EXPECT_EQ(Control<QLineEdit>("editName")->text(), "ROW");
    EXPECT_TRUE(w.Ref().Tags(ttHTML).Contains("TR"));

    // The page still shows TR: the name of another tag.
    TypeName("p");
    w.messages.Answer(TMsgAnswer::Yes).Answer(TMsgAnswer::OK);
    SelectTag("B");
    ASSERT_EQ(w.messages.Shown().size(), 3u);
    const TShownMessage& duplicate = w.messages.Shown()[2];
    EXPECT_EQ(duplicate.caption, "Error");
    EXPECT_EQ(duplicate.text, "Duplicate name \"p\".");
    EXPECT_EQ(duplicate.icon, TMsgIcon::Error);
    EXPECT_EQ(duplicate.buttons, TMsgButtons::OK);
    EXPECT_TRUE(TagPage().Changed());
    EXPECT_TRUE(w.Ref().Tags(ttHTML).Contains("TR"));
    EXPECT_FALSE(w.Ref().HasAttribute("P", "align", ttHTML));

    TypeName("ROW");
    w.messages.Answer(TMsgAnswer::Yes);
    SelectTag("A");
    EXPECT_FALSE(TagPage().Changed());
    EXPECT_FALSE(w.Ref().Tags(ttHTML).Contains("TR"));
    EXPECT_EQ(w.Ref().GetCompatibility("ROW"), 6);
    EXPECT_TRUE(Node("HTML", "ROW", "align").isValid());
    EXPECT_FALSE(Node("HTML", "TR").isValid());
    EXPECT_EQ(window->SelectedTag(), "A");
    const json row = SavedTag("ROW");
    EXPECT_EQ(Attributes(row), (std::vector<std::string>{"align:Text"}));
}

// The tag page is written when the window closes; Cancel in its question
// keeps the window open.
TEST_F(EditRefPane, TagPageAppliedWhenClosing) {
    window->show();
    SelectTag("TR");
    TypeName("ROW");
    w.messages.Answer(TMsgAnswer::Cancel);
    EXPECT_FALSE(window->close());
    w.messages.Answer(TMsgAnswer::No).Answer(TMsgAnswer::No);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(w.messages.Shown().back().text,
              "References were not saved: html40.ref.\rDo you want to save changes?");
    EXPECT_TRUE(w.Ref().Tags(ttHTML).Contains("TR"));
    EXPECT_TRUE(w.Ref().Modified(ttHTML));
}

// A tag without a rules set is shown with its controls disabled; nothing
// can be changed, so nothing is written.
TEST_F(EditRefPane, ATagWithoutRulesShowsDisabledControls) {
    w.Tag(ttHTML, "NORULES");
    window->FillGrid();
    SelectTag("NORULES");
    EXPECT_EQ(TagPage().Header().toStdString(), "Properties of <NORULES>:");
    EXPECT_EQ(Control<QLineEdit>("editName")->text(), "NORULES");
    for (const char* name : {"editName", "rbRequired", "chkStructural", "cboxCompat",
                             "btnAddEmbracing", "lboxEquivalent"})
        EXPECT_FALSE(Control<QWidget>(name)->isEnabled()) << name;
}

// "Attribute is URL" with "Loaded with document": the row goes into
// editing, and storing it writes the rule beside the attribute's others.
TEST_F(EditRefPane, AttributeMadeAURLLoadedWithTheDocument) {
    SelectAttr("IMG", "src");
    EXPECT_EQ(Pane().CurrentPage(), &AttrPage());
    EXPECT_EQ(AttrPage().Header().toStdString(), "Properties of <IMG src>:");
    auto* loaded = Control<QCheckBox>("chkLoaded");
    auto* none = Control<QRadioButton>("rbNone");
    EXPECT_TRUE(Control<QCheckBox>("chkMandatory")->isChecked());
    EXPECT_FALSE(loaded->isEnabled());
    EXPECT_TRUE(none->isHidden());

    Control<QRadioButton>("rbURL")->click();
    EXPECT_TRUE(loaded->isEnabled());
    EXPECT_FALSE(none->isHidden());
    loaded->click();
    EXPECT_EQ(window->Rows().State(), TRowSetState::Edit);
    SelectAttr("IMG", "href");
    EXPECT_FALSE(AttrPage().Changed());
    EXPECT_EQ(Rules(SavedTag("IMG")), (TRules{{5, "src"}, {4, "src"}}));

    // "None" takes the choice back; "Loaded with document" goes with it.
    SelectAttr("IMG", "src");
    EXPECT_TRUE(loaded->isChecked());
    none->click();
    EXPECT_FALSE(loaded->isEnabled());
    EXPECT_TRUE(none->isHidden());
    SelectAttr("IMG", "href");
    EXPECT_EQ(Rules(SavedTag("IMG")), (TRules{{5, "src"}}));
}

// "Define multiple tags": the attribute given to three tags with its type
// and taken from the one that had it with that type; the rows are rebuilt.
TEST_F(EditRefPane, DefineMultipleTagsAddsAndRemovesTheAttribute) {
    w.Ref().SetCompatibility("A.href", 3);
    window->FillGrid();
    SelectAttr("A", "href");
    auto* button = Control<QPushButton>("btnMultipleTags");
    ASSERT_FALSE(button->isHidden());
    button->click();
    ASSERT_TRUE(AttrPage().MultipleTagsShown());
    TCheckListModel& list = AttrPage().MultipleTags().Model();
    std::vector<std::string> names, checked;
    for (const TCheckItem& item : list.Items()) {
        names.push_back(item.Name);
        if (item.Checked)
            checked.push_back(item.Name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"!DOCTYPE", "?xml", "A", "B", "BODY", "IMG", "P",
                                               "TABLE", "TR"}));
    EXPECT_EQ(checked, (std::vector<std::string>{"A"}));
    auto toggle = [&](const char* tag, bool on) {
        for (int i = 0; i < list.Count(); ++i) {
            if (list.Items()[i].Name == tag) {
                ASSERT_TRUE(list.setData(list.IndexOf(i), on ? Qt::Checked : Qt::Unchecked,
                                         Qt::CheckStateRole));
            }
        }
    };
    toggle("B", true);
    toggle("P", true);
    toggle("TABLE", true);
    toggle("A", false);
    toggle("IMG", false);  // has href with another type: stays
    EXPECT_TRUE(AttrPage().MultiTagsChanged());
    EXPECT_EQ(window->Rows().State(), TRowSetState::Edit);

    SelectTag("TR");
    EXPECT_FALSE(AttrPage().MultipleTagsShown());
    for (const char* tag : {"B", "P", "TABLE"}) {
        ASSERT_TRUE(w.Ref().HasAttribute(tag, "href", ttHTML)) << tag;
        EXPECT_EQ(w.Ref().GetCompatibility(std::string(tag) + ".href"), 3) << tag;
        EXPECT_TRUE(Node("HTML", tag, "href").isValid()) << tag;
    }
    EXPECT_FALSE(Node("HTML", "A", "href").isValid());
    EXPECT_TRUE(w.Ref().CompatModified);
    EXPECT_EQ(Attributes(SavedTag("A")), (std::vector<std::string>{"name:Text"}));
    EXPECT_EQ(Attributes(SavedTag("B")), (std::vector<std::string>{"href:URL"}));
    EXPECT_EQ(Attributes(SavedTag("TABLE")), (std::vector<std::string>{"border:Text", "href:URL"}));
    EXPECT_EQ(Attributes(SavedTag("IMG")), (std::vector<std::string>{"href:Text", "src:Text"}));
}

// "&Add Attribute" on an XML element: the new attribute is mandatory once
// its row is stored, whatever the page showed before.
TEST_F(EditRefPane, AddAttributeMakesAnXMLAttributeMandatory) {
    SelectAttr("note", "to", "XML");
    Control<QRadioButton>("rbAnchor")->click();
    // The row of "to" is stored (with its anchor rule) before the new row.
    Action(*window, "actnAddAttribute")->trigger();
    TRowSet& rows = window->Rows();
    ASSERT_EQ(rows.State(), TRowSetState::Insert);
    window->Grid().CommitEdit();
    rows.SetValue(fldATTR, "from");
    rows.SetValue(fldTYPE, "Text");
    SelectTag("?xml", "XML");
    const TTagRulesSet* set = w.Syntax().GetRules(ttXML)->FindTagRules("note");
    ASSERT_NE(set, nullptr);
    TRules rules;
    for (int i = 0; i < set->RuleCount(); ++i)
        rules.emplace_back(set->GetRule(i)->RuleKind(), set->GetRule(i)->Name());
    EXPECT_EQ(rules, (TRules{{0, "Schema"}, {6, "to"}, {5, "from"}}));
}

// Outside HTML the page offers only "empty tag" of the end-tag controls; the
// pane's pending page is applied when "Show &Properties" is unchecked.
TEST_F(EditRefPane, XMLElementEmptyTagAppliedWhenThePaneIsHidden) {
    SelectTag("note", "XML");
    EXPECT_EQ(TagPage().Header().toStdString(), "Properties of <note>:");
    auto* empty = Control<QCheckBox>("chkEmptyTag");
    EXPECT_FALSE(empty->isHidden());
    for (const char* name :
         {"rbRequired", "chkStartOptional", "chkStructural", "cboxCompat", "chkDontInterpret"})
        EXPECT_TRUE(Control<QWidget>(name)->isHidden()) << name;
    empty->click();
    Action(*window, "actnShowProperties")->trigger();
    EXPECT_TRUE(Pane().isHidden());
    EXPECT_FALSE(TagPage().Changed());
    EXPECT_EQ(w.Syntax().GetRules(ttXML)->FindTagRules("note")->EndTag, 4);
    EXPECT_TRUE(w.Ref().Modified(ttXML));
}

// "&Revert" reloads the model under the pages: their pending changes are
// dropped, not written into the reloaded model.
TEST_F(EditRefPane, RevertDropsThePendingPageChanges) {
    SelectTag("TR");
    Control<QRadioButton>("rbForbidden")->click();
    ASSERT_TRUE(TagPage().Changed());
    w.messages.Answer(TMsgAnswer::Yes);
    Action(*window, "actnRevert")->trigger();
    EXPECT_EQ(w.messages.Shown().back().text, "Are you sure you want to discard all changes?");
    EXPECT_FALSE(TagPage().Changed());
    EXPECT_EQ(w.Syntax().GetRules(ttHTML)->FindTagRules("TR")->EndTag, 1);
    EXPECT_FALSE(w.Ref().Modified(ttHTML));
}

// The pages are made when the pane is first shown, after the rest of the
// window: Shift+Tab from the problems list still goes back through the
// shown page's controls to the grid, and Tab on to the find bar.
TEST_F(EditRefPane, TabGoesThroughThePaneInItsPlace) {
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Action(*window, "actnShowProblems")->setChecked(true);
    Action(*window, "actnFind")->trigger();
    SelectAttr("IMG", "src");
    auto* problems = window->findChild<QWidget*>("lvProblems");
    auto walk = [&](Qt::KeyboardModifier modifier) {
        problems->setFocus();
        std::vector<std::string> names;
        for (int i = 0; i < 20 && QApplication::focusWidget() != &window->Grid(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifier);
            names.push_back(QApplication::focusWidget()->objectName().toStdString());
        }
        return names;
    };
    using TNames = std::vector<std::string>;
    // The checked one of the radio buttons takes the focus for its group.
    EXPECT_EQ(walk(Qt::ShiftModifier),
              (TNames{"btnMultipleTags", "rbAnchor", "chkMandatory", "gridReference"}));
    EXPECT_EQ(walk(Qt::NoModifier),
              (TNames{"edtFind", "cboxFindColumn", "chkHideOthers", "gridReference"}));
}
