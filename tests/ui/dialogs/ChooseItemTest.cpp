#include "shell/Windows.h"
#include "ui/dialogs/ChooseItemUnit.h"
#include "ui/dialogs/DialogTesting.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// A typed name is taken when it names an item, in the item's own spelling
// (the exact one first, then one of another case); Ok waits for one.
TEST(ChooseItemTest, TypedTextNamesAnItemOrOkWaits) {
    TItemChoice choice;
    choice.Caption = "Set Type";
    choice.Prompt = "&Type of the 3 selected rows:";
    choice.Items = {"Color", "URL", "url", "Text"};
    choice.Chosen = 3;
    struct Case {
        const char* typed;
        int chosen;  // -1: Ok disabled
    } cases[] = {
        {"URL", 1}, {"url", 2}, {"Url", 1}, {"text", 3}, {"Tex", -1}, {"", -1}, {"Colour", -1},
    };
    for (const Case& c : cases) {
        TfrmChooseItem dialog(choice);
        auto* combo = Control<QComboBox>(dialog, "cboxItem");
        auto* ok = Control<QPushButton>(dialog, "btnOk");
        EXPECT_EQ(combo->currentText(), "Text");
        EXPECT_TRUE(ok->isEnabled());
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), c.typed);
        if (*c.typed == '\0')
            combo->lineEdit()->clear();
        EXPECT_EQ(dialog.Chosen(), c.chosen) << c.typed;
        EXPECT_EQ(ok->isEnabled(), c.chosen >= 0) << c.typed;
    }
}

// Compatibility values are picked, not typed, each with its picture.
TEST(ChooseItemTest, CompatibilityValuesArePicked) {
    TItemChoice choice;
    choice.Items = {"HTML Standard", "Netscape Navigator", "N/A"};
    choice.CompatValues = {0, 2, -1};
    choice.Chosen = -1;
    TfrmChooseItem dialog(choice);
    auto* combo = Control<QComboBox>(dialog, "cboxItem");
    EXPECT_FALSE(combo->isEditable());
    EXPECT_FALSE(combo->itemIcon(1).isNull());
    EXPECT_FALSE(Control<QPushButton>(dialog, "btnOk")->isEnabled());
    combo->setCurrentIndex(2);
    EXPECT_EQ(dialog.Chosen(), 2);
    EXPECT_TRUE(Control<QPushButton>(dialog, "btnOk")->isEnabled());
}
