// The style, operator and operand pages in the main window, end to end: the
// user changes a page, leaves the row, saves, and the saved file holds it.
#include "ui/main/EditRefWorld.h"

#include "model/SyntaxParser2.h"
#include "rows/RowSet.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"
#include "ui/pane/CheckListModel.h"
#include "ui/pane/PropertyPane.h"
#include "ui/pane/StylePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using TStrings = std::vector<std::string>;
using nlohmann::json;

class EditRefScriptStylePages : public ::testing::Test {
protected:
    void SetUp() override {
        // The small references, with a style type for the style attributes.
        w.Install(TRefFile::Types,
                  R"({"file": "types", "types": [)" + TEditRefWorld::TextType("Text") + "," +
                      TEditRefWorld::TextType("N/A") +
                      R"(, {"class": "TStyleType", "name": "Style", "description": "",
                           "hasEditor": 0}]})");
        window = std::make_unique<TfrmEditRef>(w.Context());
        ASSERT_FALSE(window->Terminated());
        w.ClearModel();
        for (const char* style : {"margin", "margin-left", "margin-left-width", "marginal"})
            w.Style(style);
        w.Attr(ttHTML, "P", "style", "Style");
        w.Attr(ttHTML, "DIV", "style", "Style");
        w.Attr(ttHTML, "BR", "clear");
        AddOperator(w.Ref(), "Math\\abs", "Absolute value", "abs({%x})", ttJS);
        w.Attr(ttJS, "Math\\abs", "x");
        AddOperator(w.Ref(), "Math\\max", "Largest", "max({%a})", ttJS);
        w.Attr(ttJS, "Math\\max", "a");
        AddOperator(w.Ref(), "String\\substr", "Part of a string", "substr({%s}, {%start})", ttPHP);
        w.Attr(ttPHP, "String\\substr", "s");
        w.Attr(ttPHP, "String\\substr", "start");
        for (TTagType kind : {ttHTML, ttCSS, ttJS, ttPHP})
            w.Ref().SetModified(kind, false);
        window->FillGrid();
        Action(*window, "actnShowProperties")->setChecked(true);
        window->show();
    }

    // A node of the grid: a tag row without an attribute, else its row.
    void Select(const std::string& section, const std::string& tag,
                std::optional<std::string> attr = {}) {
        const QModelIndex node = GridNode(window->GridModel(), section, tag, attr);
        ASSERT_TRUE(node.isValid()) << section << " " << tag;
        window->Grid().setCurrentIndex(node);
    }
    TPanePage& Page() {
        TPanePage* page = window->Pane().CurrentPage();
        EXPECT_NE(page, nullptr);
        return *page;
    }
    template <class T> T* Control(const char* name) {
        T* control = Page().findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    void TypeInto(QLineEdit* edit, const char* text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    void Check(TCheckList& list, const std::string& name) {
        for (int i = 0; i < list.Model().Count(); ++i)
            if (list.Items()[i].Name == name) {
                list.Model().setData(list.Model().IndexOf(i), Qt::Checked, Qt::CheckStateRole);
                return;
            }
        ADD_FAILURE() << name;
    }
    // The saved file of a kind in its text form.
    json Saved(TTagType kind) { return json::parse(RefJson::Dump(w.dir.Read(FileOf(kind)))); }
    static std::string FileOf(TTagType kind) {
        return kind == ttCSS ? "css20.ref" : kind == ttJS ? "javascript.ref" : "php.ref";
    }
    static const json& Named(const json& list, const std::string& name) {
        for (const json& item : list)
            if (item["name"] == name)
                return item;
        static const json none;
        ADD_FAILURE() << name;
        return none;
    }
    static void ExpectQuestion(const TShownMessage& m, const std::string& text,
                               TMsgButtons buttons) {
        EXPECT_EQ(m.caption, "Confirm");
        EXPECT_EQ(m.text, text);
        EXPECT_EQ(m.icon, TMsgIcon::Question);
        EXPECT_EQ(m.buttons, buttons);
    }

    TEditRefWorld w{TEditRefWorld::Small};
    std::unique_ptr<TfrmEditRef> window;
};

}  // namespace

// A style property's tags and sub-properties, set on its page, confirmed when
// its row is left, and saved with the CSS reference.
TEST_F(EditRefScriptStylePages, AStylePropertysTagsAndSubPropertiesSaved) {
    Select("CSS", "Properties", "margin");
    auto& page = static_cast<TStylePage&>(Page());
    EXPECT_EQ(page.Header(), "Properties of style for: margin");
    Check(page.Tags(), "P");
    QTest::mouseClick(Control<QPushButton>("btnAutoDefine"), Qt::LeftButton);
    EXPECT_EQ(window->Rows().State(), TRowSetState::Edit);

    w.messages.Answer(TMsgAnswer::Yes);
    Select("CSS", "Properties", "marginal");
    EXPECT_EQ(window->Rows().State(), TRowSetState::Browse);
    ASSERT_EQ(w.messages.Shown().size(), 1u);
    ExpectQuestion(w.messages.Shown()[0], "Do you want to confirm the changes?",
                   TMsgButtons::YesNo);
    EXPECT_TRUE(w.Ref().Modified(ttCSS));

    Action(*window, "actnSaveCSS")->trigger();
    EXPECT_FALSE(w.Ref().Modified(ttCSS));
    const json css = Saved(ttCSS);
    const json& margin = Named(css["properties"], "margin");
    EXPECT_EQ(margin.value("tags", json()), json::array({"P"}));
    EXPECT_EQ(margin.value("subProperties", json()), json::array({"margin-left"}));
    EXPECT_EQ(Named(css["properties"], "marginal").value("subProperties", json::array()),
              json::array());
    EXPECT_EQ(w.messages.Shown().size(), 1u);
}

// An operator's description and template are written when the selection
// moves on; a new folder renames it after the question. The JavaScript file
// holds the operator under its new name with its texts and its operand.
TEST_F(EditRefScriptStylePages, AnOperatorsDescriptionTemplateAndFolderSaved) {
    Select("JavaScript", "Math\\abs");
    EXPECT_EQ(Page().Header(), "Properties of Operator");
    EXPECT_EQ(Control<QLineEdit>("editOperatorName")->text(), "abs");
    TypeInto(Control<QLineEdit>("editOperatorDescription"), "Magnitude");
    auto* memo = Control<QPlainTextEdit>("memoTemplate");
    memo->setFocus();
    memo->selectAll();
    QTest::keyClicks(memo, "Math.abs({%x})");
    Select("JavaScript", "Math\\max");
    EXPECT_TRUE(w.messages.Shown().empty());
    EXPECT_TRUE(w.Ref().Modified(ttJS));

    Select("JavaScript", "Math\\abs");
    EXPECT_EQ(Control<QLineEdit>("editOperatorDescription")->text(), "Magnitude");
    TypeInto(Control<QComboBox>("cboxFolder")->lineEdit(), "Number\\");
    w.messages.Answer(TMsgAnswer::Yes);
    Select("JavaScript", "Math\\max");
    ASSERT_EQ(w.messages.Shown().size(), 1u);
    ExpectQuestion(w.messages.Shown()[0],
                   "Are you sure you want to rename operator \"Math\\abs\" to \"Number\\abs\"?",
                   TMsgButtons::YesNoCancel);
    // The rows were rebuilt under the new name.
    const TRowSet& rows = window->Rows();
    EXPECT_GE(rows.FindRow([&](int r) { return rows.Value(r, fldTAG).Text() == "Number\\abs"; }),
              0);

    Action(*window, "actnSaveJavaScript")->trigger();
    const json js = Saved(ttJS);
    TStrings names;
    for (const json& op : js["operators"])
        names.push_back(op["name"].get<std::string>());
    // Renamed in its place.
    EXPECT_EQ(names, (TStrings{"Number\\abs", "Math\\max"}));
    const json& abs = Named(js["operators"], "Number\\abs");
    EXPECT_EQ(abs["description"], "Magnitude");
    EXPECT_EQ(abs["template"], "Math.abs({%x})");
    ASSERT_EQ(abs["operands"].size(), 1u);
    EXPECT_EQ(abs["operands"][0]["name"], "x");
    EXPECT_EQ(Named(js["operators"], "Math\\max")["description"], "Largest");
}

// Renaming to a name the kind has: the message, and the closing ends with
// the page as the user left it; with the name mended, the window closes.
TEST_F(EditRefScriptStylePages, ARenameOntoATakenNameStopsTheClosing) {
    Select("JavaScript", "Math\\abs");
    TypeInto(Control<QLineEdit>("editOperatorName"), "MAX");
    w.messages.Answer(TMsgAnswer::OK);
    EXPECT_FALSE(window->close());
    ASSERT_EQ(w.messages.Shown().size(), 1u);
    EXPECT_EQ(w.messages.Shown()[0].caption, "Error");
    EXPECT_EQ(w.messages.Shown()[0].text, "Duplicate name \"Math\\MAX\".");
    EXPECT_EQ(w.messages.Shown()[0].icon, TMsgIcon::Error);
    EXPECT_EQ(w.messages.Shown()[0].buttons, TMsgButtons::OK);
    EXPECT_TRUE(Page().Changed());
    EXPECT_EQ(Control<QLineEdit>("editOperatorName")->text(), "MAX");
    EXPECT_NE(w.Ref().Tags(ttJS).FindObject("Math\\abs"), nullptr);
    EXPECT_EQ(w.Syntax().GetRules(ttJS)->FindOperatorRules("Math\\max")->Description, "Largest");

    TypeInto(Control<QLineEdit>("editOperatorName"), "abs");
    TypeInto(Control<QLineEdit>("editOperatorDescription"), "Magnitude");
    w.messages.Answer(TMsgAnswer::No);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(w.messages.Shown().back().text,
              "References were not saved: javascript.ref.\rDo you want to save changes?");
    EXPECT_EQ(w.Syntax().GetRules(ttJS)->FindOperatorRules("Math\\abs")->Description, "Magnitude");
}

// An operand made optional with a prefix and a suffix on its page is written
// when its row is stored and saved with the PHP reference.
TEST_F(EditRefScriptStylePages, AnOptionalOperandWithPrefixAndSuffixSaved) {
    Select("PHP", "String\\substr", "start");
    EXPECT_EQ(Page().Header(), "Properties of Operand");
    auto* prefix = Control<QLineEdit>("editPrefix");
    EXPECT_FALSE(prefix->isEnabled());
    auto* optional = Control<QCheckBox>("chkOptional");
    // On the box itself: the control is wider than its text.
    QTest::mouseClick(optional, Qt::LeftButton, {}, QPoint(6, optional->height() / 2));
    EXPECT_TRUE(prefix->isEnabled());
    TypeInto(prefix, "[");
    TypeInto(Control<QLineEdit>("editSuffix"), "]");
    TypeInto(Control<QLineEdit>("editOperandDescription"), "From where");
    EXPECT_EQ(window->Rows().State(), TRowSetState::Edit);
    Select("PHP", "String\\substr", "s");
    EXPECT_EQ(window->Rows().State(), TRowSetState::Browse);

    Action(*window, "actnSavePHP")->trigger();
    const json php = Saved(ttPHP);
    const json& substr = Named(php["operators"], "String\\substr");
    EXPECT_EQ(substr["description"], "Part of a string");
    const json& start = Named(substr["operands"], "start");
    EXPECT_EQ(start["optional"], 1);
    EXPECT_EQ(start["prefix"], "[");
    EXPECT_EQ(start["suffix"], "]");
    EXPECT_EQ(start["description"], "From where");
    const json& s = Named(substr["operands"], "s");
    EXPECT_EQ(s["optional"], 0);
    EXPECT_EQ(s["prefix"], "");
    EXPECT_TRUE(w.messages.Shown().empty());
}
