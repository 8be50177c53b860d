// The style, operator and operand pages on a property pane of their own,
// driven through their controls.
#include "model/ReferenceEntries.h"
#include "model/SyntaxParser2.h"
#include "reffiles/RefWorld.h"
#include "ui/pane/CheckListModel.h"
#include "ui/pane/OperandPage.h"
#include "ui/pane/OperatorPage.h"
#include "ui/pane/PropertyPane.h"
#include "ui/pane/StylePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using TStrings = std::vector<std::string>;

class ScriptStylePages : public ::testing::Test, public TRefWorld {
protected:
    ScriptStylePages() {
        MakeType("Text");
        MakeType<TStyleType>("Style");
        AddOperator(Ref(), "Math\\abs", "Absolute value", "abs({%x})", ttJS);
        AddOperator(Ref(), "Math\\max", "Largest", "max()", ttJS);
        TOperandProp* x = Syntax().GetRules(ttJS)->FindOperatorRules("Math\\abs")->AddRule("x");
        x->Optional = true;
        x->Prefix = "[";
        x->Suffix = "]";
        x->Description = "The number";
        for (const char* style : {"margin", "margin-left", "margin-left-width", "marginal"})
            SetStyleType(Ref(), style, "Text");
        EnsureTag(Ref(), "P", ttHTML);
        SetAttributeType(Ref(), "P", "style", ttHTML, "Style");
        Ref().SetModified(ttJS, false);
        Ref().SetModified(ttCSS, false);

        pane = std::make_unique<TPropertyPane>(
            TPaneContext{Ref(), messages, structural, [this] { ++fills; }, [this] { return row; }});
        pane->resize(300, 500);
        pane->show();
        touched = std::make_unique<QSignalSpy>(pane.get(), &TPropertyPane::Touched);
    }

    // Shows the page of the kind for a row, as a change of selection does.
    void Show(TPageKind kind, int rowKind, const std::string& tag, const std::string& attr,
              bool tagRow) {
        row = {};
        row.Kind = rowKind;
        row.Tag = tag;
        row.Attr = attr;
        row.TagRow = tagRow;
        pane->ShowPage(kind, row);
        touched->clear();
    }
    template <class T> T* Control(const char* name) {
        T* control = pane->CurrentPage()->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    TPanePage& Page() { return *pane->CurrentPage(); }
    QPushButton* Reset() { return Control<QPushButton>("btnReset"); }
    // Types into a one-line box as the user does: the old text goes first.
    void TypeInto(QLineEdit* edit, const char* text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    std::string OperatorTexts(const char* op) {
        const TOperatorRulesSet* set = Syntax().GetRules(ttJS)->FindOperatorRules(op);
        return set ? set->Description + "|" + set->Template : "-";
    }
    static TStrings Checked(const TCheckItems& items) {
        TStrings names;
        for (const TCheckItem& item : items)
            if (item.Checked)
                names.push_back(item.Name);
        return names;
    }
    void Toggle(TCheckList& list, const std::string& name) {
        for (int i = 0; i < list.Model().Count(); ++i)
            if (list.Items()[i].Name == name) {
                const QModelIndex cell = list.Model().IndexOf(i);
                list.Model().setData(cell, list.Items()[i].Checked ? Qt::Unchecked : Qt::Checked,
                                     Qt::CheckStateRole);
                return;
            }
        ADD_FAILURE() << name;
    }

    TStructuralTags structural;
    TPaneRow row;
    int fills = 0;
    std::unique_ptr<TPropertyPane> pane;
    std::unique_ptr<QSignalSpy> touched;
};

}  // namespace

// Each box of the operator page marks the page changed, touches the row and
// enables "Reset"; "Reset" shows the operator as the model has it again.
TEST_F(ScriptStylePages, EveryOperatorBoxMarksThePageAndResetReloads) {
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"name", [&] { TypeInto(Control<QLineEdit>("editOperatorName"), "fabs"); }},
        {"description", [&] { TypeInto(Control<QLineEdit>("editOperatorDescription"), "Other"); }},
        {"template",
         [&] {
             auto* memo = Control<QPlainTextEdit>("memoTemplate");
             memo->setFocus();
             QTest::keyClicks(memo, "x");
         }},
        {"folder", [&] { TypeInto(Control<QComboBox>("cboxFolder")->lineEdit(), "Number\\"); }},
    };
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        Show(TPageKind::Operator, ttJS, "Math\\abs", "", true);
        EXPECT_EQ(Page().Header(), "Properties of Operator");
        EXPECT_FALSE(Page().Changed());
        EXPECT_FALSE(Reset()->isEnabled());
        edit();
        EXPECT_TRUE(Page().Changed());
        EXPECT_GE(touched->count(), 1);
        ASSERT_TRUE(Reset()->isEnabled());
        QTest::mouseClick(Reset(), Qt::LeftButton);
        EXPECT_FALSE(Page().Changed());
        EXPECT_EQ(Control<QLineEdit>("editOperatorName")->text(), "abs");
        EXPECT_EQ(Control<QLineEdit>("editOperatorDescription")->text(), "Absolute value");
        EXPECT_EQ(Control<QPlainTextEdit>("memoTemplate")->toPlainText(), "abs({%x})");
        EXPECT_EQ(Control<QComboBox>("cboxFolder")->currentText(), "Math\\");
    }
    EXPECT_EQ(OperatorTexts("Math\\abs"), "Absolute value|abs({%x})");
    EXPECT_FALSE(Ref().Modified(ttJS));
    EXPECT_TRUE(messages.Shown().empty());
}

// The operator page is applied on leaving, to the operator it was loaded
// for: its texts alone ask nothing; a rename asks, and rebuilds the rows.
TEST_F(ScriptStylePages, TheOperatorPageAppliesOnLeaving) {
    Show(TPageKind::Operator, ttJS, "Math\\abs", "", true);
    TypeInto(Control<QLineEdit>("editOperatorDescription"), "Magnitude");
    TPaneRow next;  // the row selected next, which the page does not write to
    next.Kind = ttJS;
    next.Tag = "Math\\max";
    next.TagRow = true;
    EXPECT_TRUE(pane->ApplyLeaving(next));
    EXPECT_EQ(OperatorTexts("Math\\abs"), "Magnitude|abs({%x})");
    EXPECT_EQ(OperatorTexts("Math\\max"), "Largest|max()");
    EXPECT_FALSE(Page().Changed());
    EXPECT_EQ(fills, 0);

    TypeInto(Control<QLineEdit>("editOperatorName"), "fabs");
    messages.Answer(TMsgAnswer::Cancel).Answer(TMsgAnswer::Yes);
    EXPECT_FALSE(pane->ApplyLeaving(next));
    EXPECT_TRUE(Page().Changed());
    EXPECT_TRUE(pane->ApplyLeaving(next));
    EXPECT_EQ(OperatorTexts("Math\\fabs"), "Magnitude|abs({%x})");
    EXPECT_EQ(OperatorTexts("Math\\abs"), "-");
    EXPECT_EQ(fills, 1);
    EXPECT_TRUE(Ref().Modified(ttJS));

    // The page now stands for the new name: a further change goes there.
    TypeInto(Control<QLineEdit>("editOperatorDescription"), "Size");
    EXPECT_TRUE(pane->ApplyLeaving(next));
    EXPECT_EQ(OperatorTexts("Math\\fabs"), "Size|abs({%x})");
    ASSERT_EQ(messages.Shown().size(), 2u);
    EXPECT_EQ(messages.Shown()[0].text,
              "Are you sure you want to rename operator \"Math\\abs\" to \"Math\\fabs\"?");
}

// A text the reference files cannot hold is refused with a message, like a
// Cancel: nothing is written and the page keeps it to be mended.
TEST_F(ScriptStylePages, AForeignCharacterIsRefusedAndKept) {
    Show(TPageKind::Operator, ttJS, "Math\\abs", "", true);
    // Pasted rather than typed: no key of the test's keyboard gives it.
    Control<QLineEdit>("editOperatorDescription")->setText(QStringLiteral(u"\u03a9"));
    messages.Answer(TMsgAnswer::OK);
    EXPECT_FALSE(pane->ApplyLeaving(row));
    EXPECT_TRUE(Page().Changed());
    EXPECT_EQ(OperatorTexts("Math\\abs"), "Absolute value|abs({%x})");

    Show(TPageKind::Operand, ttJS, "Math\\abs", "x", false);
    Control<QLineEdit>("editPrefix")->setText(QStringLiteral(u"\u03a9"));
    messages.Answer(TMsgAnswer::OK);
    EXPECT_FALSE(pane->ApplyPosted(row));
    EXPECT_TRUE(Page().Changed());
    ASSERT_EQ(messages.Shown().size(), 2u);
    for (const TShownMessage& m : messages.Shown()) {
        EXPECT_EQ(m.caption, "Error");
        EXPECT_EQ(m.text,
                  "The text holds a character (U+03A9) that a reference file cannot store.");
        EXPECT_EQ(m.icon, TMsgIcon::Error);
    }
    EXPECT_FALSE(Ref().Modified(ttJS));
}

// "Operand is optional" enables the two one-character boxes and their
// labels; the page is written when the row is stored, and "Reset" reloads.
TEST_F(ScriptStylePages, TheOperandPage) {
    Show(TPageKind::Operand, ttJS, "Math\\abs", "x", false);
    auto* optional = Control<QCheckBox>("chkOptional");
    auto* prefix = Control<QLineEdit>("editPrefix");
    auto* suffix = Control<QLineEdit>("editSuffix");
    EXPECT_EQ(Page().Header(), "Properties of Operand");
    EXPECT_TRUE(optional->isChecked());
    EXPECT_EQ(prefix->text(), "[");
    EXPECT_EQ(suffix->text(), "]");
    EXPECT_EQ(Control<QLineEdit>("editOperandDescription")->text(), "The number");
    EXPECT_EQ(Control<QLineEdit>("editOperandDescription")->cursorPosition(),
              0);  // seen from its start
    EXPECT_EQ(prefix->maxLength(), 1);
    EXPECT_EQ(suffix->maxLength(), 1);
    // The two boxes with their labels, "1" for each one enabled.
    auto enabled = [&] {
        std::string shown;
        for (QLabel* label : Page().findChildren<QLabel*>())
            if (label->buddy() == prefix || label->buddy() == suffix)
                shown += std::string(label->isEnabled() ? "1" : "0") +
                         (label->buddy()->isEnabled() ? "1" : "0");
        return shown;
    };
    EXPECT_EQ(enabled(), "1111");

    // An operand the rules lack: unchecked and empty, boxes disabled.
    Show(TPageKind::Operand, ttJS, "Math\\abs", "y", false);
    EXPECT_FALSE(optional->isChecked());
    EXPECT_EQ(prefix->text() + suffix->text(), "");
    EXPECT_EQ(enabled(), "0000");

    // On the box itself: the control is wider than its text.
    QTest::mouseClick(optional, Qt::LeftButton, {}, QPoint(6, optional->height() / 2));
    EXPECT_EQ(enabled(), "1111");
    EXPECT_TRUE(Page().Changed());
    EXPECT_EQ(touched->count(), 1);
    TypeInto(prefix, "<>");  // one character only
    TypeInto(suffix, ">");
    TypeInto(Control<QLineEdit>("editOperandDescription"), "Second");
    EXPECT_TRUE(pane->ApplyPosted(row));
    EXPECT_FALSE(Page().Changed());
    const TOperandProp* y =
        Syntax().GetRules(ttJS)->FindOperatorRules("Math\\abs")->FindOperand("y");
    ASSERT_NE(y, nullptr);
    EXPECT_TRUE(y->Optional);
    EXPECT_EQ(y->Prefix + "|" + y->Suffix + "|" + y->Description, "<|>|Second");
    EXPECT_TRUE(Ref().Modified(ttJS));

    TypeInto(Control<QLineEdit>("editOperandDescription"), "Changed");
    QTest::mouseClick(Reset(), Qt::LeftButton);
    EXPECT_EQ(Control<QLineEdit>("editOperandDescription")->text(), "Second");
    EXPECT_FALSE(Page().Changed());
}

// The style page: its lists, "&Auto define", and the confirmation before
// anything is written when the row is stored.
TEST_F(ScriptStylePages, TheStylePage) {
    Ref().SubStyles.Add("marginal=margin");
    Show(TPageKind::Style, ttCSS, "Properties", "margin", false);
    auto& page = static_cast<TStylePage&>(Page());
    EXPECT_EQ(Page().Header(), "Properties of style for: margin");
    EXPECT_EQ(page.Tags().Items().size(), 1u);
    EXPECT_EQ(page.SubStyles().Items().size(), 3u);
    EXPECT_EQ(Checked(page.SubStyles().Items()), (TStrings{"marginal"}));

    Toggle(page.Tags(), "P");
    EXPECT_TRUE(Page().Changed());
    EXPECT_EQ(touched->count(), 1);
    QTest::mouseClick(Control<QPushButton>("btnAutoDefine"), Qt::LeftButton);
    EXPECT_EQ(Checked(page.SubStyles().Items()), (TStrings{"margin-left"}));

    // No: nothing is written, and the page shows its changes until reloaded.
    messages.Answer(TMsgAnswer::No);
    EXPECT_TRUE(pane->ApplyPosted(row));
    EXPECT_FALSE(Page().Changed());
    EXPECT_EQ(Ref().SubStyles.ToVector(), (TStrings{"marginal=margin"}));
    EXPECT_FALSE(Ref().TagStyles.Contains("P"));
    EXPECT_FALSE(Ref().Modified(ttCSS));
    EXPECT_EQ(Checked(page.SubStyles().Items()), (TStrings{"margin-left"}));

    Toggle(page.SubStyles(), "margin-left-width");
    messages.Answer(TMsgAnswer::Yes);
    EXPECT_TRUE(pane->ApplyPosted(row));
    EXPECT_EQ(Ref().SubStyles.ToVector(),
              (TStrings{"margin-left=margin", "margin-left-width=margin"}));
    EXPECT_TRUE(Ref().TagStyles.Contains("P"));
    EXPECT_TRUE(Ref().Modified(ttCSS));
    for (const TShownMessage& m : messages.Shown()) {
        EXPECT_EQ(m.caption, "Confirm");
        EXPECT_EQ(m.text, "Do you want to confirm the changes?");
        EXPECT_EQ(m.icon, TMsgIcon::Question);
        EXPECT_EQ(m.buttons, TMsgButtons::YesNo);
    }
}

// The files break a template's lines with "\r\n": the box shows them as
// lines, a template left alone keeps its bytes, and a line typed is stored
// with the files' break.
TEST_F(ScriptStylePages, TheTemplateKeepsTheFilesLineBreaks) {
    TOperatorRulesSet* abs = Syntax().GetRules(ttJS)->FindOperatorRules("Math\\abs");
    for (const char* stored : {"abs(\r\n{%x})", "abs(\n{%x})"}) {
        SCOPED_TRACE(stored);
        abs->Template = stored;
        Show(TPageKind::Operator, ttJS, "Math\\abs", "", true);
        auto* memo = Control<QPlainTextEdit>("memoTemplate");
        EXPECT_EQ(memo->document()->blockCount(), 2);
        TypeInto(Control<QLineEdit>("editOperatorDescription"), "Magnitude");
        EXPECT_TRUE(pane->ApplyLeaving(row));
        EXPECT_EQ(abs->Template, stored);
    }
    auto* memo = Control<QPlainTextEdit>("memoTemplate");
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, ";");
    EXPECT_TRUE(pane->ApplyLeaving(row));
    EXPECT_EQ(abs->Template, "abs(\r\n{%x})\r\n;");
}
