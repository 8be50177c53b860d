/*
 * Drives the one-line text dialog through key presses and clicks, and checks when Ok is enabled
 * and what text comes back. Some tests build the dialog directly and read its controls; the
 * hand-back test runs it modally through WhileModal, where the simulated user has to close it.
 * Text goes in as Unicode and comes out as single code-page bytes, so expected results are written
 * as byte escapes.
 */
#include "base/Texts.h"
#include "ui/QtWindows.h"
#include "ui/dialogs/DialogTesting.h"
#include "ui/dialogs/InputLineUnit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The members initialise in declaration order, so the dialog has to stay first: the lookups below
// it search its children. The pointers are valid only as long as this object lives.
struct TInputLine {
    TfrmInputLine dialog;
    QLabel* prompt = Control<QLabel>(dialog, "lblPrompt");
    QLineEdit* line = Control<QLineEdit>(dialog, "editLine");
    QLabel* refused = Control<QLabel>(dialog, "lblRefused");
    QPushButton* ok = Control<QPushButton>(dialog, "btnOk");
    QPushButton* cancel = Control<QPushButton>(dialog, "btnCancel");
};

}  // namespace

TEST(InputLineTest, OkForAnyTextButTheEmptyOne) {
    TInputLine t;
    EXPECT_EQ(t.ok->text(), "Ok");
    EXPECT_EQ(t.cancel->text(), "Cancel");
    EXPECT_TRUE(t.ok->isDefault());
    EXPECT_FALSE(t.ok->isEnabled());
    EXPECT_TRUE(t.prompt->wordWrap());

    QTest::keyClick(t.line, Qt::Key_Space);  // a single blank is content
    EXPECT_TRUE(t.ok->isEnabled());
    QTest::keyClick(t.line, Qt::Key_Backspace);
    EXPECT_FALSE(t.ok->isEnabled());

    // Opened with a text, Ok is enabled at once.
    for (const char* text : {"@media", " "}) {
        TInputLine opened;
        opened.dialog.SetText(text);
        EXPECT_TRUE(opened.ok->isEnabled()) << '"' << text << '"';
    }
    TInputLine empty;
    empty.dialog.SetText("");
    EXPECT_FALSE(empty.ok->isEnabled());
}

TEST(InputLineTest, ACharacterTheReferencesCannotHoldKeepsOkDisabled) {
    TInputLine t;
    // A child of a hidden dialog is never visible, so the isVisible check further down needs the
    // dialog shown.
    t.dialog.show();
    Type(t.line, QString::fromUtf8("caf\u00e9"));  // é is in the code page
    EXPECT_TRUE(t.ok->isEnabled());
    std::string text;
    ASSERT_TRUE(t.dialog.GetText(text));
    EXPECT_EQ(text, "caf\xE9");

    // Typed after the text already there, so one unstorable character at the end of four good ones
    // is enough to disable Ok.
    Type(t.line, QString::fromUtf8("\u4e2d"));
    EXPECT_FALSE(t.ok->isEnabled());
    EXPECT_TRUE(t.refused->isVisible());
    EXPECT_EQ(t.refused->text(),
              "The text holds a character (U+4E2D) that a reference file cannot store.");
    // A marker value, to prove that a failing GetText leaves its argument alone.
    text = "kept";
    EXPECT_FALSE(t.dialog.GetText(text));
    EXPECT_EQ(text, "kept");
}

// ShowInputLine and the windows' InputLine behave alike; both are checked.
TEST(InputLineTest, OkHandsBackTheTextAndCancelLeavesIt) {
    TQtWindows windows;
    using TShow = std::function<bool(std::string&)>;
    const TShow shows[] = {
        [](std::string& text) {
            return ShowInputLine(Texts::AddCSSRulePrompt, Texts::AddCSSRuleCaption, text);
        },
        [&windows](std::string& text) {
            return windows.InputLine(Texts::AddCSSRulePrompt, Texts::AddCSSRuleCaption, text, {});
        },
    };
    for (const TShow& show : shows) {
        std::string text = "@page";
        bool ok = WhileModal(
            [](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), "Add CSS rule");
                EXPECT_EQ(Control<QLabel>(d, "lblPrompt")->text(), "Enter new CSS rule:");
                auto* line = Control<QLineEdit>(d, "editLine");
                EXPECT_EQ(line->text(), "@page");
                EXPECT_TRUE(Control<QPushButton>(d, "btnOk")->isEnabled());
                line->selectAll();
                Type(line, QString::fromUtf8("@m\u00e9dia"));
                QTest::keyClick(line, Qt::Key_Return);
            },
            [&] { return show(text); });
        EXPECT_TRUE(ok);
        // The literal is split because a hex escape takes every hex digit that follows: unsplit,
        // the d of "dia" would join \xE9.
        EXPECT_EQ(text, "@m\xE9"
                        "dia");

        // Two ways to cancel: the Escape key, and 0 for a click on the Cancel button.
        for (int key : {int(Qt::Key_Escape), 0}) {
            ok = WhileModal(
                [key](QDialog& d) {
                    auto* line = Control<QLineEdit>(d, "editLine");
                    line->clear();
                    Type(line, "@font-face");
                    if (key)
                        QTest::keyClick(line, static_cast<Qt::Key>(key));
                    else
                        QTest::mouseClick(Control<QPushButton>(d, "btnCancel"), Qt::LeftButton);
                },
                [&] { return show(text); });
            EXPECT_FALSE(ok);
            // Still the result of the Ok run above, so the typed "@font-face" was dropped.
            EXPECT_EQ(text, "@m\xE9"
                            "dia");
        }
    }
}

// The refusal line comes up under a dialog already laid out for the line
// alone; it must be read whole, however narrow the dialog and however long
// the prompt.
TEST(InputLineTest, TheRefusalLineIsShownWhole) {
    // Width 0 keeps the size the dialog takes by itself.
    for (const int width : {0, 320, 600}) {
        TInputLine t;
        t.dialog.SetPrompt(Texts::AddCSSRulePrompt);
        t.dialog.show();
        if (width)
            t.dialog.resize(width, t.dialog.height());
        // Settles the layout before the refusal line appears; the second call, after typing, lets
        // the layout make room for it.
        QApplication::processEvents();
        Type(t.line, QString::fromUtf8("@\u4e2d"));
        QApplication::processEvents();
        ASSERT_TRUE(t.refused->isVisible());
        const QRect shown = t.refused->geometry();
        // The height the text needs depends on the width it wraps at, so it is asked for at the
        // width actually given.
        EXPECT_GE(shown.height(), t.refused->heightForWidth(shown.width())) << width;
        EXPECT_TRUE(t.dialog.rect().contains(shown)) << width;
        // The buttons stay below it, none covered.
        EXPECT_GT(t.ok->geometry().top(), shown.bottom()) << width;
    }
}
