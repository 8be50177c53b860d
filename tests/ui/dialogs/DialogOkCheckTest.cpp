#include "model/ReferenceModel.h"
#include "ui/QtWindows.h"
#include "ui/dialogs/DialogTesting.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using EntryDialogs::TNewOperator;

// A name the opener cannot take (its check has told the user why) keeps the
// dialog open with the name selected, so that typing replaces it; the next Ok
// is checked again. Each of the dialogs that ask for a new entry's name.
TEST(DialogOkCheckTest, ARefusedNameKeepsTheDialogOpenWithTheNameSelected) {
    THTMLReference ref;
    TQtWindows windows;
    std::vector<std::string> checked;
    const TNameCheck check = [&](const std::string& name) {
        checked.push_back(name);
        return name != "Taken";
    };
    std::string name;
    TNewOperator op{"", ttJS, "", "t()", "Math\\"};
    int code = 0;
    const struct {
        const char* dialog;
        const char* field;
        std::function<bool()> open;
        std::function<std::string()> handedBack;
    } cases[] = {
        {"InputLine", "editLine",
         [&] { return windows.InputLine("Prompt:", "Caption", name, check); },
         [&] { return name; }},
        {"AddTag", "editTagName", [&] { return windows.AddTag(name, code, check); },
         [&] { return name; }},
        {"AddOperator", "editName",
         [&] {
             return windows.AddOperator(
                 ref, op, [&](const TNewOperator& typed) { return check(typed.Name); });
         },
         [&] { return op.Name; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        checked.clear();
        name.clear();
        const bool ok = WhileModal(
            [&](QDialog& d) {
                auto* field = Control<QLineEdit>(d, c.field);
                Type(field, "Taken");
                QTest::keyClick(field, Qt::Key_Return);
                EXPECT_TRUE(d.isVisible());
                EXPECT_EQ(field->text(), "Taken");
                EXPECT_EQ(field->selectedText(), "Taken");
                Type(field, "Fresh");
                QTest::keyClick(field, Qt::Key_Return);
                EXPECT_FALSE(d.isVisible());
            },
            c.open);
        EXPECT_TRUE(ok);
        EXPECT_EQ(c.handedBack(), "Fresh");
        EXPECT_EQ(checked, (std::vector<std::string>{"Taken", "Fresh"}));
    }
}
