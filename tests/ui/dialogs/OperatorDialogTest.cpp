/*
 * Drives the dialog that collects a new operator, first on its own and then through the modal call
 * of TQtWindows. A reference is filled with operators of three script kinds, and the dialog reads
 * its folder list from that reference once a kind is chosen. The tests type into the controls and
 * then look at two results: whether Ok is enabled, and what GetOperator or AddOperator hands back.
 * The entry is written to the caller's variable when it is accepted; a refused or cancelled one
 * leaves that variable as it was.
 */
#include "model/ReferenceEntries.h"
#include "model/ReferenceModel.h"
#include "ui/QtWindows.h"
#include "ui/dialogs/DialogTesting.h"
#include "ui/dialogs/EditOperatorUnit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using EntryDialogs::TNewOperator;

namespace {

// Operators of three script kinds, in folders spelt in several cases.
struct TOperatorWorld {
    THTMLReference ref;
    TOperatorWorld() {
        // The folder is the part of the name up to and including the backslash. "echo" has none,
        // so it adds nothing to the PHP folder list, while "Math\\abs" and "math\\max" differ in
        // case alone and must come out as the single entry "Math\\".
        for (const char* name : {"string\\strlen", "Math\\abs", "echo", "math\\max", "Array\\map"})
            EnsureTag(ref, name, ttPHP);
        EnsureTag(ref, "Math\\round", ttJS);
        EnsureTag(ref, "Global\\eval", ttJS);
        EnsureTag(ref, "VBScript\\Len", ttASPLang);
    }
};

// The reference sits in the base class because bases are constructed before members: it is already
// filled when the dialog receives it. The dialog must likewise stay above the control pointers,
// whose initializers search it, as members are initialized in the order of their declaration.
struct TOperatorDialog : TOperatorWorld {
    TfrmEditOperator dialog{ref};
    QLineEdit* name = Control<QLineEdit>(dialog, "editName");
    QComboBox* language = Control<QComboBox>(dialog, "cboxLanguage");
    QLineEdit* description = Control<QLineEdit>(dialog, "editDescription");
    QLineEdit* templ = Control<QLineEdit>(dialog, "editTemplate");
    QComboBox* folder = Control<QComboBox>(dialog, "cboxFolder");
    QLabel* refused = Control<QLabel>(dialog, "lblRefused");
    QPushButton* ok = Control<QPushButton>(dialog, "btnOk");
    QPushButton* cancel = Control<QPushButton>(dialog, "btnCancel");

    // Reads the items in list order, so a comparison checks the sorting as well as the content.
    QStringList Folders() const {
        QStringList items;
        for (int i = 0; i < folder->count(); ++i)
            items << folder->itemText(i);
        return items;
    }
};

}  // namespace

TEST(OperatorDialogTest, CaptionsListAndTabOrder) {
    TOperatorDialog t;
    EXPECT_EQ(t.dialog.windowTitle(), "Add new operator");
    QStringList labels;
    // The refusal label is left out of the captions because its text is a message that depends on
    // what was typed.
    for (auto* label : t.dialog.findChildren<QLabel*>())
        if (label != t.refused)
            labels << label->text();
    EXPECT_EQ(labels,
              (QStringList{"&Name:", "&Reference:", "&Description:", "&Template:", "&Folder:"}));
    EXPECT_EQ(t.language->count(), 3);
    EXPECT_EQ(t.language->itemText(0), "ASP");
    EXPECT_EQ(t.language->itemText(1), "JavaScript");
    EXPECT_EQ(t.language->itemText(2), "PHP");
    EXPECT_FALSE(t.language->isEditable());  // only an entry of the list
    // No reference is chosen at first, which by itself is enough to keep Ok disabled.
    EXPECT_EQ(t.language->currentIndex(), -1);
    EXPECT_TRUE(t.folder->isEditable());
    EXPECT_FALSE(t.ok->isEnabled());
    EXPECT_TRUE(t.ok->isDefault());
    EXPECT_EQ(t.ok->text(), "Ok");
    EXPECT_EQ(t.cancel->text(), "Cancel");
    EXPECT_FALSE(t.refused->isVisible());

    // A complete entry enables Ok. Without it the button would be disabled, and Tab skips disabled
    // widgets, so btnOk would be missing from the order below.
    t.dialog.SetOperator({"abs", ttPHP, "", "abs(%n)", "Math\\"});
    // Seven controls take the focus; the eighth name shows that Tab wraps round to the first.
    EXPECT_EQ(TabOrder(t.dialog, t.name, 8),
              (QStringList{"editName", "cboxLanguage", "editDescription", "editTemplate",
                           "cboxFolder", "btnOk", "btnCancel", "editName"}));
}

// Description is the one field that may stay empty. A single blank counts as content in the
// others, so a row of blanks with a chosen reference is accepted.
TEST(OperatorDialogTest, OkNeedsNameReferenceTemplateAndFolder) {
    struct TCase {
        const char* what;
        const char* name;
        int reference;  // index in the list, -1 none
        const char* description;
        const char* templ;
        const char* folder;
        bool ok;
    } cases[] = {
        {"everything", "abs", 2, "Absolute value", "abs(%n)", "Math\\", true},
        {"no description", "abs", 2, "", "abs(%n)", "Math\\", true},
        {"no reference", "abs", -1, "Absolute value", "abs(%n)", "Math\\", false},
        {"no name", "", 2, "Absolute value", "abs(%n)", "Math\\", false},
        {"no template", "abs", 2, "Absolute value", "", "Math\\", false},
        {"no folder", "abs", 0, "Absolute value", "abs(%n)", "", false},
        {"blanks only", " ", 1, "", " ", " ", true},  // nothing is trimmed
    };
    for (const TCase& c : cases) {
        // A new dialog for each case keeps the text and the choice of the last one from enabling
        // Ok.
        TOperatorDialog t;
        Type(t.name, c.name);
        Type(t.description, c.description);
        Type(t.templ, c.templ);
        Type(t.folder->lineEdit(), c.folder);
        // The reference is chosen after the typing, so Ok has to follow a change of the list too,
        // and the folder typed before must survive the choice. Index -1 leaves the list without a
        // choice.
        t.language->setCurrentIndex(c.reference);
        EXPECT_EQ(t.ok->isEnabled(), c.ok) << c.what;
    }

    // Every change of name, template and folder applies the rule again.
    TOperatorDialog t;
    t.dialog.SetOperator({"abs", ttPHP, "", "abs(%n)", "Math\\"});
    EXPECT_TRUE(t.ok->isEnabled());
    // Each field is emptied and then restored, so the next one starts again from a complete entry
    // and a disabled Ok can be blamed on that field alone.
    for (QLineEdit* edit : {t.name, t.templ, t.folder->lineEdit()}) {
        const QString kept = edit->text();
        edit->clear();
        EXPECT_FALSE(t.ok->isEnabled()) << edit->objectName().toStdString();
        Type(edit, kept);
        EXPECT_TRUE(t.ok->isEnabled()) << edit->objectName().toStdString();
    }
}

// The folder list is a set of suggestions: it is refilled whenever the reference changes, but the
// text in the edit field belongs to the user and may name a folder that no operator has yet.
TEST(OperatorDialogTest, TheReferenceListsItsFoldersAndANewFolderIsAccepted) {
    TOperatorDialog t;
    EXPECT_TRUE(t.Folders().isEmpty());  // kind 0 has no folders
    Type(t.folder->lineEdit(), "Text\\");

    struct TCase {
        int reference;
        QStringList folders;
    } cases[] = {
        {2, {"Array\\", "Math\\", "string\\"}},  // PHP: each once, sorted without case
        {1, {"Global\\", "Math\\"}},             // JavaScript
        {0, {"VBScript\\"}},                     // the ASP language
    };
    // One dialog goes through all three references, so the folders of the previous one must be
    // gone each time. "Text\\" is in none of the lists, which shows that refilling does not
    // replace it.
    for (const TCase& c : cases) {
        t.language->setCurrentIndex(c.reference);
        EXPECT_EQ(t.Folders(), c.folders) << c.reference;
        EXPECT_EQ(t.folder->currentText(), "Text\\");  // what was typed stays
    }

    Type(t.name, "trim");
    Type(t.templ, "trim(%s)");
    EXPECT_TRUE(t.ok->isEnabled());
    TNewOperator op;
    ASSERT_TRUE(t.dialog.GetOperator(op));
    EXPECT_EQ(op.Folder, "Text\\");
    // The loop ended on list index 0, the ASP entry, and the operator carries the kind that
    // belongs to it.
    EXPECT_EQ(op.Kind, ttASPLang);
}

TEST(OperatorDialogTest, ACharacterTheReferencesCannotHoldKeepsOkDisabled) {
    TOperatorDialog t;
    t.dialog.SetOperator({"abs", ttPHP, "", "abs(%n)", "Math\\"});
    // isVisible is false for a child of a hidden window, so the dialog must be shown before the
    // refusal label can be checked.
    t.dialog.show();
    Type(t.description,
         QString::fromUtf8("\u2248 value"));  // ≈ is not in the code page
    EXPECT_FALSE(t.ok->isEnabled());
    EXPECT_TRUE(t.refused->isVisible());
    EXPECT_EQ(t.refused->text(),
              "The text holds a character (U+2248) that a reference file cannot store.");
    // The variable starts with a recognizable name, so a refused GetOperator that wrote to it
    // would be noticed.
    TNewOperator op{"kept", ttJS, "", "", ""};
    EXPECT_FALSE(t.dialog.GetOperator(op));
    EXPECT_EQ(op.Name, "kept");

    // A character of the code page beyond ASCII is fine, stored as its byte.
    t.description->setText(QString::fromUtf8("\u20ac value"));  // €, 0x80
    // Replacing the text is enough to lift the refusal: Ok comes back and the message disappears
    // without any other field being touched.
    EXPECT_TRUE(t.ok->isEnabled());
    EXPECT_FALSE(t.refused->isVisible());
    ASSERT_TRUE(t.dialog.GetOperator(op));
    // The space after 80 also ends the hex escape; a hex digit in its place would be read as part
    // of the character code.
    EXPECT_EQ(op.Description, "\x80 value");
}

TEST(OperatorDialogTest, TheWindowsStartFromNameAndReferenceAndHandBackOnOkOnly) {
    TOperatorWorld world;
    TQtWindows windows;
    TNewOperator op{"round", ttJS, "", "", ""};
    // The first function works the dialog while the second is still blocked in its modal call,
    // whose return value comes back as the result.
    bool ok = WhileModal(
        [](QDialog& d) {
            EXPECT_EQ(Control<QLineEdit>(d, "editName")->text(), "round");
            auto* folder = Control<QComboBox>(d, "cboxFolder");
            EXPECT_EQ(folder->count(), 2);  // the folders of JavaScript
            // Name and kind came from the caller, but template and folder are still empty.
            EXPECT_FALSE(Control<QPushButton>(d, "btnOk")->isEnabled());
            Type(Control<QLineEdit>(d, "editTemplate"), "Math.round(%n)");
            folder->setCurrentIndex(folder->findText("Math\\"));
            QTest::keyClick(&d, Qt::Key_Return);  // Ok is the default button
        },
        [&] { return windows.AddOperator(world.ref, op, {}); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(op.Name, "round");
    EXPECT_EQ(op.Kind, ttJS);
    EXPECT_EQ(op.Template, "Math.round(%n)");
    EXPECT_EQ(op.Folder, "Math\\");

    // The operator is passed by reference again, now complete, so the copy is needed to tell
    // whether the cancelled call changed it.
    const TNewOperator before = op;
    ok = WhileModal(
        [](QDialog& d) {
            // The entry would still be valid with this name, so it is Esc alone that keeps "other"
            // from reaching the caller.
            Control<QLineEdit>(d, "editName")->setText("other");
            QTest::keyClick(&d, Qt::Key_Escape);
        },
        [&] { return windows.AddOperator(world.ref, op, {}); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(op.Name, before.Name);
    EXPECT_EQ(op.Template, before.Template);
}
