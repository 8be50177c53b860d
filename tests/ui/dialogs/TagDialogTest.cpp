/*
 * Drives the dialog that collects a new HTML tag: its name, and whether its start and end tags may
 * be left out. The name decides whether Ok is enabled, while the end-tag choice decides whether
 * the start-tag box can be used. Both choices are combined in one code: 0 for a required end tag,
 * 1 for an optional one, 2 for a forbidden one and 3 when start and end tag are both optional. The
 * name is read-only until MakeNameEditable is called, so tests that type call it first. The last
 * test goes through TQtWindows and checks what reaches the caller.
 */
#include "base/HelpContexts.h"
#include "ui/QtWindows.h"
#include "ui/dialogs/DialogTesting.h"
#include "ui/dialogs/SyntaxEditTag.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The dialog is declared first because the initializers of the pointers below search it for their
// controls.
struct TTagDialog {
    TfrmEditTag dialog;
    QLineEdit* name = Control<QLineEdit>(dialog, "editTagName");
    QCheckBox* startOptional = Control<QCheckBox>(dialog, "chkStartOptional");
    QRadioButton* required = Control<QRadioButton>(dialog, "rbRequired");
    QRadioButton* optional = Control<QRadioButton>(dialog, "rbOptional");
    QRadioButton* forbidden = Control<QRadioButton>(dialog, "rbForbidden");
    QPushButton* ok = Control<QPushButton>(dialog, "btnOk");
    QPushButton* cancel = Control<QPushButton>(dialog, "btnCancel");
};

}  // namespace

TEST(TagDialogTest, CaptionsHelpContextsAndButtons) {
    TTagDialog t;
    EXPECT_EQ(t.dialog.windowTitle(), "Add HTML tag");
    QStringList labels;
    for (auto* label : t.dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_EQ(labels, (QStringList{"Tag name:", "Start tag:", "End tag:"}));
    EXPECT_EQ(t.startOptional->text(), "optional");
    EXPECT_EQ(t.required->text(), "required");
    EXPECT_EQ(t.optional->text(), "optional");
    EXPECT_EQ(t.forbidden->text(), "forbidden");
    EXPECT_EQ(t.ok->text(), "Ok");
    EXPECT_EQ(t.cancel->text(), "Cancel");

    // The three end-tag buttons share one help context, as they are answers to one question; the
    // start-tag box has its own.
    struct TCase {
        QWidget* control;
        int context;
    } contexts[] = {
        {t.name, 970},     {t.startOptional, 972}, {t.required, 971},
        {t.optional, 971}, {t.forbidden, 971},     {t.ok, 49},
        {t.cancel, 44},
    };
    for (const TCase& c : contexts)
        EXPECT_EQ(c.control->property("helpContext").toInt(), c.context)
            << c.control->objectName().toStdString();

    // As it opens: a read-only name, "required", no start-tag choice, Ok
    // disabled but the default button.
    EXPECT_TRUE(t.name->isReadOnly());
    EXPECT_TRUE(t.required->isChecked());
    EXPECT_FALSE(t.startOptional->isEnabled());
    EXPECT_FALSE(t.ok->isEnabled());
    EXPECT_TRUE(t.ok->isDefault());
    // Code 0 goes with the "required" button that is checked at the start.
    EXPECT_EQ(t.dialog.GetEndTagCode(), 0);

    t.dialog.MakeNameEditable();
    EXPECT_FALSE(t.name->isReadOnly());
    // With every control enabled, Tab stops once in the end-tag choices.
    t.name->setText("H1");
    // Choosing the optional end tag enables the start-tag box, and the valid name enables Ok. Both
    // would otherwise be passed over by Tab.
    t.optional->click();
    EXPECT_EQ(TabOrder(t.dialog, t.name, 6),
              (QStringList{"editTagName", "chkStartOptional", "rbRequired", "btnOk", "btnCancel",
                           "editTagName"}));
}

// Letters here means ASCII letters: the accented and the Greek name are refused although they hold
// nothing but letters. A digit is allowed from the second character on, so "H1" passes and "1H"
// does not.
TEST(TagDialogTest, OkOnlyForALetterFollowedByLettersAndDigits) {
    struct TCase {
        QString typed;
        bool valid;
    } cases[] = {
        {"H1", true},
        {"x", true},
        {"BlockQuote", true},
        {"1H", false},
        {"my-tag", false},
        {"my tag", false},
        {"", false},
        {QString::fromUtf8("caf\u00e9"), false},
        {QString::fromUtf8("\u03a9"), false},
    };
    for (const TCase& c : cases) {
        TTagDialog t;
        // Keys sent to a read-only line edit change nothing, so this has to come before the
        // typing.
        t.dialog.MakeNameEditable();
        Type(t.name, c.typed);
        EXPECT_EQ(t.ok->isEnabled(), c.valid) << c.typed.toStdString();
        if (c.valid) {
            EXPECT_EQ(t.dialog.GetTagName(), c.typed.toStdString());  // case as typed
        }
    }

    // The check runs on every change, deleting too.
    TTagDialog t;
    t.dialog.MakeNameEditable();
    Type(t.name, "1H");
    EXPECT_FALSE(t.ok->isEnabled());
    // Deleting the first character turns "1H" into "H", which is valid, so Ok must be enabled by a
    // deletion as well.
    t.name->setCursorPosition(0);
    QTest::keyClick(t.name, Qt::Key_Delete);
    EXPECT_TRUE(t.ok->isEnabled());
}

// The steps share one dialog and build on each other, so their order matters. Leaving "optional"
// clears the start-tag box as well as disabling it: after "forbidden", going back to "optional"
// gives code 1 and not the earlier 3.
TEST(TagDialogTest, TheStartTagIsOptionalOnlyWithAnOptionalEndTag) {
    TTagDialog t;
    struct TStep {
        const char* what;
        std::function<void()> act;
        bool startEnabled;
        bool startChecked;
        int code;
    } steps[] = {
        {"optional", [&] { QTest::mouseClick(t.optional, Qt::LeftButton); }, true, false, 1},
        {"start optional", [&] { QTest::mouseClick(t.startOptional, Qt::LeftButton); }, true, true,
         3},
        {"forbidden", [&] { QTest::mouseClick(t.forbidden, Qt::LeftButton); }, false, false, 2},
        {"optional again", [&] { QTest::mouseClick(t.optional, Qt::LeftButton); }, true, false, 1},
        {"start optional again", [&] { t.startOptional->click(); }, true, true, 3},
        {"required", [&] { QTest::mouseClick(t.required, Qt::LeftButton); }, false, false, 0},
    };
    for (const TStep& s : steps) {
        s.act();
        EXPECT_EQ(t.startOptional->isEnabled(), s.startEnabled) << s.what;
        EXPECT_EQ(t.startOptional->isChecked(), s.startChecked) << s.what;
        // With the end tag optional, the start-tag box adds 2 to the code: 1 unchecked, 3 checked.
        EXPECT_EQ(t.dialog.GetEndTagCode(), s.code) << s.what;
    }
}

TEST(TagDialogTest, EnterAcceptsAValidNameOnlyAndEscCancels) {
    struct TCase {
        const char* typed;
        int key;
        // Accepted and Rejected are 1 and 0, so a negative number cannot be mistaken for a result.
        int result;  // -1: still open
    } cases[] = {
        {"H1", Qt::Key_Return, QDialog::Accepted},
        {"1H", Qt::Key_Return, -1},
        {"H1", Qt::Key_Escape, QDialog::Rejected},
    };
    for (const TCase& c : cases) {
        TTagDialog t;
        t.dialog.MakeNameEditable();
        // The dialog must be visible first, or the check that a key closed it would pass without
        // any key.
        t.dialog.show();
        Type(t.name, c.typed);
        // Enter in the name field reaches the dialog, which presses its default button. With "1H"
        // that button is disabled, so nothing happens and the dialog stays open.
        QTest::keyClick(t.name, static_cast<Qt::Key>(c.key));
        if (c.result < 0) {
            EXPECT_TRUE(t.dialog.isVisible()) << c.typed;
        } else {
            EXPECT_FALSE(t.dialog.isVisible()) << c.typed;
            EXPECT_EQ(t.dialog.result(), c.result) << c.typed;
        }
    }
}

TEST(TagDialogTest, TheWindowsHandBackNameAndCodeOnOkOnly) {
    TQtWindows windows;
    std::string name = "old";
    // None of the choices gives 7, so a code that was not written back would show.
    int code = 7;
    bool ok = WhileModal(
        [](QDialog& d) {
            auto* edit = Control<QLineEdit>(d, "editTagName");
            EXPECT_FALSE(edit->isReadOnly());
            EXPECT_EQ(edit->text(), "old");
            // The field opens with the caller's name, which has to go before the new one is typed.
            edit->clear();
            Type(edit, "Nav");
            // This click must come before the next one: the start-tag box is disabled until the
            // end tag is optional. Together they give code 3.
            QTest::mouseClick(Control<QRadioButton>(d, "rbOptional"), Qt::LeftButton);
            QTest::mouseClick(Control<QCheckBox>(d, "chkStartOptional"), Qt::LeftButton);
            QTest::mouseClick(Control<QPushButton>(d, "btnOk"), Qt::LeftButton);
        },
        [&] { return windows.AddTag(name, code, {}); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(name, "Nav");
    EXPECT_EQ(code, 3);

    // The second dialog is changed and then cancelled; name and code must keep what the first one
    // stored.
    ok = WhileModal(
        [](QDialog& d) {
            Type(Control<QLineEdit>(d, "editTagName"), "x");
            QTest::mouseClick(Control<QPushButton>(d, "btnCancel"), Qt::LeftButton);
        },
        [&] { return windows.AddTag(name, code, {}); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(name, "Nav");
    EXPECT_EQ(code, 3);
}
