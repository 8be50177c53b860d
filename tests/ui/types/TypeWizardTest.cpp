/*
 * Drives the new type wizard through its own controls and checks both what it shows and what it
 * leaves in the collection of types. A test makes a world holding the types Length, Align and
 * Html, puts a wizard over its context, names the type, checks a kind and works on that kind's
 * page, whose Next button has become Finish. Messages go to the world's scripted messages, so an
 * answer is queued before the click that brings one up. The world is declared before the wizard
 * and so outlives it. The later tests also cover the modal opening, rows still being typed in the
 * grids, and undo.
 */
#include "ui/types/TypeWizard.h"
#include "base/HelpContexts.h"
#include "ui/QtWindows.h"
#include "ui/grid/GroupedModel.h"
#include "ui/main/UndoHistory.h"
#include "ui/types/DefinitionGrid.h"
#include "ui/types/TypeWindowsWorld.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <functional>

using namespace TypeDefinition;

namespace {

struct TWizard {
    // The wizard is built from the member and not from the temporary that Context() returns, so a
    // test can still change the context afterwards.
    explicit TWizard(TTypeWindowsWorld& world) : context(world.Context()), wizard(context) {}

    template <class T> T* C(const char* name) { return Control<T>(wizard, name); }
    QPushButton* Next() { return C<QPushButton>("btnNext"); }
    QPushButton* Previous() { return C<QPushButton>("btnPrevious"); }
    QListWidget* Kinds() { return C<QListWidget>("lboxTypeKinds"); }

    // Types the name and goes on to the kind list.
    void Name(const char* name) {
        // Goes through the keys, so characters the field filters are dropped. A test that needs
        // such a name sets the text itself and clicks Next. If the name is to be refused, the
        // answer to the message must be queued before this call.
        Type(C<QLineEdit>("editTypeName"), name);
        QTest::mouseClick(Next(), Qt::LeftButton);
    }
    // From the kind list to the page of a kind.
    void Kind(int kind) {
        // The kind's constant serves as its row in the list. The click toggles, so the kind must
        // not be checked yet: a second call with the same kind would uncheck it and leave Next
        // disabled. Another kind still checked from before does no harm, since the new check
        // replaces it.
        ClickCheck(Kinds(), kind);
        QTest::mouseClick(Next(), Qt::LeftButton);
    }

    // Must stay above the wizard: members are initialized in the order of their declaration, and
    // the wizard's constructor takes this one. FinishIsOneStepOfTheHistory sets Steps here after
    // construction and counts on the wizard seeing it.
    TTypesContext context;
    TfrmTypeWizard wizard;
};

}  // namespace

TEST(TypeWizardTest, NamePageFiltersTheKeysAndEnablesNext) {
    TTypeWindowsWorld world;
    TWizard t(world);
    EXPECT_EQ(t.wizard.windowTitle(), "New type wizard - General");
    EXPECT_EQ(t.wizard.CurrentPage(), wpGeneral);
    EXPECT_FALSE(t.Previous()->isEnabled());
    EXPECT_FALSE(t.Next()->isEnabled());
    EXPECT_TRUE(t.Next()->isDefault());
    EXPECT_EQ(t.Next()->text(), "&Next >");
    EXPECT_EQ(t.Next()->property("helpContext").toInt(), HelpContext::WizardNext);

    auto* name = t.C<QLineEdit>("editTypeName");
    EXPECT_EQ(name->maxLength(), 255);
    // The keys drop the blank, the dot, the plus and the accented letter, while letters of both
    // cases, digits, the hyphen and the underscore pass: 15 characters typed leave the 11 of
    // "mytypex-1_Z".
    Type(name, QString::fromUtf8("my type.x+\u00e9-1_Z"));
    EXPECT_EQ(name->text(), "mytypex-1_Z");
    EXPECT_TRUE(t.Next()->isEnabled());
    name->clear();
    EXPECT_FALSE(t.Next()->isEnabled());
    // Pasted text is not filtered; blanks alone are no name.
    name->setText("  ");
    EXPECT_FALSE(t.Next()->isEnabled());
}

// Names are compared without regard to case, but the message quotes the name as it was typed,
// which is why the expected text is built from the loop's name.
TEST(TypeWizardTest, ADuplicateNameIsRefusedWhateverItsCase) {
    for (const char* name : {"Length", "lENGTH"}) {
        SCOPED_TRACE(name);
        TTypeWindowsWorld world;
        TWizard t(world);
        // Queued first because the message comes up while the click on Next is still being
        // handled, inside Name().
        world.messages.Answer(TMsgAnswer::OK);
        t.Name(name);
        EXPECT_EQ(t.wizard.CurrentPage(), wpGeneral);
        // An assertion that stops the test, since back() on an empty list would be undefined.
        ASSERT_EQ(world.messages.Shown().size(), 1u);
        const TShownMessage& box = world.messages.Shown().back();
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.text, std::string("Duplicate type name \"") + name + "\".");
        EXPECT_EQ(box.icon, TMsgIcon::Error);
        EXPECT_EQ(box.buttons, TMsgButtons::OK);
    }
    // The whole name counts: "Lengths" begins with an existing name and is still accepted, without
    // a message.
    TTypeWindowsWorld world;
    TWizard t(world);
    t.Name("Lengths");
    EXPECT_EQ(t.wizard.CurrentPage(), wpKind);
    EXPECT_TRUE(world.messages.Shown().empty());
}

// The types list and every list of types show only names that begin with
// an ASCII letter: the wizard makes no type they would leave out.
TEST(TypeWizardTest, ANameNotBeginningWithALetterIsRefused) {
    // The first three consist of characters the key filter lets through, so they can be typed. The
    // last two have a letter after a blank or a tab: the name is judged by its very first
    // character, without trimming, and the message quotes the blank too.
    for (const char* name : {"2col", "-x", "_x", " Size", "\tSize"}) {
        SCOPED_TRACE(name);
        TTypeWindowsWorld world;
        TWizard t(world);
        t.C<QLineEdit>("editTypeName")->setText(name);  // pasted, or typed where the keys pass
        world.messages.Answer(TMsgAnswer::OK);
        QTest::mouseClick(t.Next(), Qt::LeftButton);
        EXPECT_EQ(t.wizard.CurrentPage(), wpGeneral);
        ASSERT_EQ(world.messages.Shown().size(), 1u);
        const TShownMessage& box = world.messages.Shown().back();
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.text, std::string("The type name \"") + name +
                                "\" does not begin with a letter (A to Z or a to z).");
        EXPECT_EQ(box.icon, TMsgIcon::Error);
        EXPECT_EQ(box.buttons, TMsgButtons::OK);
    }
}

// The entries have check boxes but behave like radio buttons that can also be switched off, and
// Next follows whether one is checked.
TEST(TypeWizardTest, KindListAllowsOneChoice) {
    TTypeWindowsWorld world;
    TWizard t(world);
    t.Name("T");
    EXPECT_EQ(t.wizard.windowTitle(), "New type wizard - Type definition");
    EXPECT_TRUE(t.Previous()->isEnabled());
    EXPECT_FALSE(t.Next()->isEnabled());
    EXPECT_EQ(t.Kinds()->count(), KindCount);
    EXPECT_EQ(t.Kinds()->item(7)->text(), "Array of values of one type");

    struct TStep {
        int click;
        std::vector<int> checked;
        int chosen;
    };
    // Run in order on the same list: 8 is checked, 9 takes its place, a second click on 9 leaves
    // nothing checked and the choice at -1, and 0 is checked last.
    for (TStep s : {TStep{8, {8}, 8}, TStep{9, {9}, 9}, TStep{9, {}, -1}, TStep{0, {0}, 0}}) {
        ClickCheck(t.Kinds(), s.click);
        EXPECT_EQ(Checked(t.Kinds()), s.checked) << s.click;
        EXPECT_EQ(t.wizard.ChosenKind(), s.chosen) << s.click;
        // Zero is a real kind, so the test for a choice is >= 0 and not a test for nonzero.
        EXPECT_EQ(t.Next()->isEnabled(), s.chosen >= 0) << s.click;
    }

    // Highlighting an entry explains it and changes no choice.
    t.Kinds()->setCurrentRow(2);
    EXPECT_EQ(t.C<QLabel>("lblKindExplanation")->text(),
              "The value of this type is an integer or a real number which can be combined "
              "with unity.");
    EXPECT_EQ(t.C<QLabel>("lblKindExample")->text(), "Example: 12.8; 15px; 80%");
    // Row 2 is now the current one while row 0 keeps its check. The explanation follows the
    // current row, the choice follows the check.
    EXPECT_EQ(t.wizard.ChosenKind(), 0);
}

// Each kind leads to its page: the caption, the Finish button and whether it
// is enabled as the page stands when entered.
TEST(TypeWizardTest, EveryKindHasItsPage) {
    struct TCase {
        int kind;
        TPage page;
        const char* caption;
        bool finish;
    };
    // Numeric is the one page here that can be finished as it stands; the others wait for some
    // input. Union, combination and record share one page, so for them the caption is what tells
    // the kinds apart.
    const TCase cases[] = {
        {tkText, wpText, "Text", false},
        {tkList, wpList, "List", false},
        {tkNumeric, wpNumeric, "Numeric", true},
        {tkURL, wpURL, "URL", false},
        {tkObject, wpObject, "Object", false},
        {tkObjectRef, wpObjectRef, "Object reference", false},
        {tkFunction, wpFunction, "Function", false},
        {tkArray, wpArray, "Array", false},
        {tkUnion, wpCompound, "Union", false},
        {tkCombination, wpCompound, "Combination", false},
        {tkRecord, wpCompound, "Record", false},
        {tkDateTime, wpDateTime, "Date and Time", false},
    };
    // One world serves all the cases, because no wizard here is finished: "T" never enters the
    // collection and can be given again to the next wizard.
    TTypeWindowsWorld world;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.caption);
        TWizard t(world);
        t.Name("T");
        t.Kind(c.kind);
        EXPECT_EQ(t.wizard.CurrentPage(), c.page);
        EXPECT_EQ(t.wizard.windowTitle(), QString("New type wizard - ") + c.caption);
        EXPECT_EQ(t.Next()->text(), "&Finish");
        EXPECT_EQ(t.Next()->property("helpContext").toInt(), HelpContext::WizardFinish);
        EXPECT_EQ(t.Next()->isEnabled(), c.finish);
        EXPECT_TRUE(t.Previous()->isEnabled());

        // Back to the kind list, then the name, keeping everything.
        QTest::mouseClick(t.Previous(), Qt::LeftButton);
        EXPECT_EQ(t.wizard.CurrentPage(), wpKind);
        EXPECT_EQ(Checked(t.Kinds()), std::vector<int>{c.kind});
        QTest::mouseClick(t.Previous(), Qt::LeftButton);
        EXPECT_EQ(t.wizard.CurrentPage(), wpGeneral);
        EXPECT_EQ(t.C<QLineEdit>("editTypeName")->text(), "T");
    }
}

// Finishing each page builds its type; the wizard then closes accepted.
TEST(TypeWizardTest, FinishBuildsTheTypeOfThePages) {
    // The fill function works on the page after it has been entered, and the check function gets
    // the built type and casts it to the class given by className. The two must therefore be kept
    // in step with kind and className.
    struct TCase {
        int kind;
        std::function<void(TWizard&)> fill;
        const char* className;
        std::function<void(const TType&)> check;
    };
    const std::vector<TCase> cases{
        {tkText,
         [](TWizard& t) {
             // Row 2 of the list is the HTML format, which the type stores as Format 0. The order
             // of the list is not the numbering of the formats.
             ClickCheck(t.C<QListWidget>("lboxTextFormats"), 2);
             t.C<QCheckBox>("chkMaxLength")->click();
             t.C<QSpinBox>("spinMaxLength")->setValue(80);
         },
         "TTextType",
         [](const TType& type) {
             auto& x = static_cast<const TTextType&>(type);
             EXPECT_EQ(x.Format, 0);
             EXPECT_EQ(x.MaxLength, 80);
         }},
        {tkList,
         [](TWizard& t) {
             // The values must come before the click on chkLogical: that box is enabled for
             // exactly two values, and click() on a disabled button does nothing.
             t.C<QPlainTextEdit>("memoValues")->setPlainText("yes\nno");
             t.C<QCheckBox>("chkLogical")->click();
             t.C<QCheckBox>("chkCaseSensitive")->click();
         },
         "TListType",
         [](const TType& type) {
             auto& x = static_cast<const TListType&>(type);
             EXPECT_EQ(x.Values->ToVector(), (std::vector<std::string>{"yes", "no"}));
             EXPECT_TRUE(x.Logical);
             EXPECT_TRUE(x.CaseSensitive());
             // This and SystemList are what the page gives when its list choices are left alone.
             EXPECT_TRUE(x.ListOnly);
             EXPECT_EQ(x.SystemList, 0);
         }},
        {tkNumeric, [](TWizard& t) { t.C<QPlainTextEdit>("memoUnits")->setPlainText("px\n%"); },
         "TNumericType",
         [](const TType& type) {
             auto& x = static_cast<const TNumericType&>(type);
             // The boxes for the limits were not checked, so the type gets the constants for no
             // limit and not the positions of the hidden spin boxes.
             EXPECT_EQ(x.MinValue, NoMinValue);
             EXPECT_EQ(x.MaxValue, NoMaxValue);
             EXPECT_EQ(x.Units.ToVector(), (std::vector<std::string>{"px", "%"}));
             EXPECT_TRUE(x.IntegerOnly);
         }},
        {tkURL, [](TWizard& t) { t.C<QRadioButton>("grpFilters3")->click(); }, "TURLType",
         [](const TType& type) { EXPECT_EQ(static_cast<const TURLType&>(type).FilterPreset, 3); }},
        {tkObjectRef,
         [](TWizard& t) {
             Type(t.C<QLineEdit>("editRefList"), "ids");
             // The field holds one character, so of "#x" just the "#" stays and reaches the type.
             Type(t.C<QLineEdit>("editPrefix"), "#x");
         },
         "TObjectRefType",
         [](const TType& type) {
             auto& x = static_cast<const TObjectRefType&>(type);
             EXPECT_EQ(x.ListName, "ids");
             EXPECT_EQ(x.Prefix, "#");
         }},
        {tkArray,
         [](TWizard& t) {
             auto* types = t.C<QComboBox>("cboxElementType");
             // The three types of the world. The type being made is not in the collection yet and
             // so is not offered as its own element.
             EXPECT_EQ(types->count(), 3);
             types->setCurrentIndex(types->findText("Length"));
             // The field already holds a blank, which the typed comma replaces; no deleting is
             // needed first.
             QTest::keyClick(t.C<QLineEdit>("editArraySeparator"), ',');
         },
         "TArrayType",
         [](const TType& type) {
             auto& x = static_cast<const TArrayType&>(type);
             EXPECT_EQ(x.ElementType->Name(), "Length");
             EXPECT_EQ(x.Separator, ",");
             // The page's counts were not touched, so these two are its defaults.
             EXPECT_EQ(x.MinCount, 0);
             EXPECT_EQ(x.MaxCount, 32767);
         }},
        {tkRecord,
         [](TWizard& t) {
             // Each pair is a member's name and the name of its type. The type names must exist in
             // the world, or the build has nothing to refer to.
             t.wizard.ParamGrid().Fill({{"a", "Length"}, {"b", "Align"}});
             QTest::keyClick(t.C<QLineEdit>("editCompoundSeparator"), '/');
         },
         "TRecordType",
         [](const TType& type) {
             auto& x = static_cast<const TRecordType&>(type);
             EXPECT_EQ(x.Members.ToVector(), (std::vector<std::string>{"a", "b"}));
             EXPECT_EQ(x.Separator, "/");
         }},
        {tkDateTime, [](TWizard& t) { Type(t.C<QLineEdit>("editDateFormat"), "yyyy-mm-dd"); },
         "TDateTimeType",
         [](const TType& type) {
             auto& x = static_cast<const TDateTimeType&>(type);
             // Typed with small m; the field turns it into capital M, because in Qt's formats MM
             // is the month and mm the minutes.
             EXPECT_EQ(x.DateFormat, "yyyy-MM-dd");
             // The time format is read-only on the page and reaches the type as preset.
             EXPECT_EQ(x.TimeFormat, "HH:mm:ss");
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.className);
        // A new world for each case: the first Finish leaves "Made" in the collection, and the
        // same name would then be refused as a duplicate.
        TTypeWindowsWorld world;
        TWizard t(world);
        // The description is on the name page, so it is typed before Name() leaves that page. It
        // must still be there when Finish builds the type two pages later.
        Type(t.C<QLineEdit>("editDescription"), "about");
        t.Name("Made");
        t.Kind(c.kind);
        c.fill(t);
        // A click on a disabled button does nothing, so without this check a page left incomplete
        // would show up as a puzzling failure further down.
        ASSERT_TRUE(t.Next()->isEnabled());
        QTest::mouseClick(t.Next(), Qt::LeftButton);
        EXPECT_EQ(t.wizard.result(), QDialog::Accepted);
        EXPECT_EQ(t.wizard.BuiltName(), "Made");
        const TType* made = world.Find("Made");
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->Class().ClassName, c.className);
        EXPECT_EQ(made->Description, "about");
        EXPECT_TRUE(world.Types().Modified);
        c.check(*made);
    }
}

// A text longer than the types file holds is refused at Finish, with the
// message the save would give; the wizard stays open and builds nothing.
TEST(TypeWizardTest, FinishRefusesATextTooLongForTheTypesFile) {
    // One character over the limit of 255, so this is the shortest text that has to be refused.
    const QString long256(256, QLatin1Char('x'));
    const QString filter100(100, QLatin1Char('f'));
    struct TCase {
        int kind;
        std::function<void(TWizard&)> fill;
        const char* field;
    };
    // The long value and the long unit stand second, after a short one, so looking at the first
    // line alone would not find them. The functions capture the strings above by reference and
    // must not outlive this test.
    const std::vector<TCase> cases{
        {tkList,
         [&](TWizard& t) { t.C<QPlainTextEdit>("memoValues")->setPlainText("a\n" + long256); },
         "value"},
        {tkNumeric,
         [&](TWizard& t) { t.C<QPlainTextEdit>("memoUnits")->setPlainText("px\n" + long256); },
         "unit"},
        {tkURL,
         [&](TWizard& t) {
             // No single pattern is too long here. Three of 100 characters make at least 300 once
             // joined, so it is the filter as a whole that is measured against 255.
             const std::string f = filter100.toStdString();
             t.wizard.FilterGrid().Fill({{"A", f}, {"B", f}, {"C", f}});
         },
         "filter"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.field);
        TTypeWindowsWorld world;
        TWizard t(world);
        t.Name("Long");
        t.Kind(c.kind);
        c.fill(t);
        // The page itself does not object to the length: Finish stays enabled, and the refusal
        // comes with the click.
        ASSERT_TRUE(t.Next()->isEnabled());
        world.messages.Answer(TMsgAnswer::OK);
        QTest::mouseClick(t.Next(), Qt::LeftButton);
        ASSERT_EQ(world.messages.Shown().size(), 1u);
        const TShownMessage& box = world.messages.Shown().back();
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.text, std::string("The ") + c.field +
                                " of the type \"Long\" is longer than 255 characters and cannot "
                                "be saved. Nothing was written.");
        EXPECT_EQ(box.icon, TMsgIcon::Error);
        EXPECT_NE(t.wizard.result(), QDialog::Accepted);
        EXPECT_EQ(t.wizard.CurrentPage(), PageOfKind(c.kind));
        EXPECT_EQ(world.Find("Long"), nullptr);
        // The world starts with Modified false, so a refused Finish must leave no trace there
        // either.
        EXPECT_FALSE(world.Types().Modified);
    }
}

// Highlighting a text format explains it and changes no choice.
TEST(TypeWizardTest, TextFormatsAreExplained) {
    TTypeWindowsWorld world;
    TWizard t(world);
    t.Name("T");
    t.Kind(tkText);
    auto* formats = t.C<QListWidget>("lboxTextFormats");
    // Indexed by row in the loop below, so the texts must stand in the order of the list and there
    // must be one for each of the TextFormatCount rows.
    const char* explanations[] = {
        "Select \"Caption\" format to specify short, single-line text.",
        "Select \"Non-formatted text\" to specify free text.",
        "Select \"HTML text\" to specify text that conforms to the HTML standard.",
        "Select \"CSS stylesheet\" to specify text which is inline CSS stylesheet.",
        "Select \"Script\" to specify text which is inline JavaScript or VBScript."};
    for (int row = 0; row < TextFormatCount; ++row) {
        formats->setCurrentRow(row);
        EXPECT_EQ(t.C<QLabel>("lblFormatExplanation")->text().toStdString(), explanations[row]);
    }
    // Every row has been the current one by now, yet none was checked, and -1 stands for no
    // choice.
    EXPECT_EQ(t.wizard.ChosenTextFormat(), -1);
}

// Follows one page through a chain of states, each step starting from what the one before left:
// values alone, the logical box, then a system list.
TEST(TypeWizardTest, ListPage) {
    TTypeWindowsWorld world;
    TWizard t(world);
    t.Name("T");
    t.Kind(tkList);
    auto* values = t.C<QPlainTextEdit>("memoValues");
    auto* logical = t.C<QCheckBox>("chkLogical");
    // No button of the group is preset, and checkedButton() is null until one is clicked.
    EXPECT_FALSE(t.C<QGroupBox>("grpLists")->findChild<QButtonGroup*>()->checkedButton());
    EXPECT_EQ(t.C<QLabel>("lblValues")->text(),
              "Enter a list of values (one value on each line).\nUse form value=explanation to "
              "use list of explanations instead of values.");

    // With no choice made, values alone enable Finish.
    values->setPlainText("yes");
    EXPECT_TRUE(t.Next()->isEnabled());
    EXPECT_FALSE(logical->isEnabled());
    // The logical box needs exactly two values: with "yes" alone it is disabled, with "no" added
    // it opens, and with "maybe" as a third it closes again and loses its check, so a stale choice
    // cannot reach the type.
    values->setPlainText("yes\nno");
    EXPECT_TRUE(logical->isEnabled());
    logical->click();
    EXPECT_TRUE(logical->isChecked());
    values->appendPlainText("maybe");
    EXPECT_FALSE(logical->isEnabled());
    EXPECT_FALSE(logical->isChecked());

    // A system list closes the values, keeping their text.
    values->clear();
    EXPECT_FALSE(t.Next()->isEnabled());
    // A system list supplies the values itself, so Finish is enabled although the memo is empty.
    t.C<QRadioButton>("grpLists2")->click();
    EXPECT_TRUE(t.Next()->isEnabled());
    EXPECT_FALSE(values->isEnabled());
    EXPECT_FALSE(t.C<QLabel>("lblValues")->isEnabled());
    // Hands the choice back to the memo. It is still empty from the clear above, so Finish is
    // disabled again.
    t.C<QRadioButton>("grpLists0")->click();
    EXPECT_TRUE(values->isEnabled());
    EXPECT_FALSE(t.Next()->isEnabled());
}

// Finish looks at the positions of both spin boxes, whether or not their limits are checked.
TEST(TypeWizardTest, NumberFieldsTakeDigitsAndFinishFollowsTheSpinPositions) {
    TTypeWindowsWorld world;
    TWizard t(world);
    t.Name("T");
    t.Kind(tkNumeric);
    auto* min = t.C<QSpinBox>("spinMinValue");
    auto* max = t.C<QSpinBox>("spinMaxValue");
    EXPECT_FALSE(min->isVisible() && max->isVisible());
    EXPECT_TRUE(t.C<QCheckBox>("chkIntegerOnly")->isChecked());
    t.C<QCheckBox>("chkMinValue")->click();
    EXPECT_FALSE(min->isHidden());

    // Selects the old number so that the keys replace it. Of "-4a2" the minus and the letter are
    // dropped, which leaves 42.
    min->selectAll();
    QTest::keyClicks(min, "-4a2");
    // Makes the spin box take its text as the value now, without waiting for Enter or a change of
    // focus.
    min->interpretText();
    EXPECT_EQ(min->value(), 42);
    EXPECT_TRUE(t.Next()->isEnabled());
    // Equal positions disable Finish, though the maximum is not checked.
    max->setValue(42);
    EXPECT_FALSE(t.Next()->isEnabled());
    // 42 - 100 = -58. stepBy() keeps within the range of the box, so this also shows that the
    // range reaches below zero though a minus cannot be typed. The positions differ again, and
    // Finish comes back.
    min->stepBy(-100);  // the spin buttons reach below zero
    EXPECT_EQ(min->value(), -58);
    EXPECT_TRUE(t.Next()->isEnabled());
}

// The list name is what Finish needs: a prefix alone or a blank as the name is not enough. A
// reference to itself takes no prefix, so its field is emptied and disabled.
TEST(TypeWizardTest, ObjectReferenceToItselfHasNoPrefix) {
    TTypeWindowsWorld world;
    TWizard t(world);
    t.Name("T");
    t.Kind(tkObjectRef);
    auto* prefix = t.C<QLineEdit>("editPrefix");
    EXPECT_EQ(prefix->maxLength(), 1);
    Type(prefix, "#");
    EXPECT_FALSE(t.Next()->isEnabled());
    Type(t.C<QLineEdit>("editRefList"), " ");
    EXPECT_FALSE(t.Next()->isEnabled());
    Type(t.C<QLineEdit>("editRefList"), "ids");
    EXPECT_TRUE(t.Next()->isEnabled());
    t.C<QCheckBox>("chkSelfReference")->click();
    EXPECT_FALSE(prefix->isEnabled());
    EXPECT_FALSE(t.C<QLabel>("lblPrefix")->isEnabled());
    EXPECT_EQ(prefix->text(), "");
    // Unchecking opens the field again; the "#" typed earlier was removed from it by the first
    // click.
    t.C<QCheckBox>("chkSelfReference")->click();
    EXPECT_TRUE(prefix->isEnabled());
}

// The field is never left empty: a typed character takes the place of the old one, and the
// deleting keys have no effect.
TEST(TypeWizardTest, SeparatorFieldsHoldOneCharacter) {
    TTypeWindowsWorld world;
    TWizard t(world);
    t.Name("T");
    t.Kind(tkArray);
    auto* separator = t.C<QLineEdit>("editArraySeparator");
    EXPECT_EQ(separator->text(), " ");
    struct TKey {
        int key;
        char typed;
        const char* after;
    };
    // A key of 0 means that the character in typed is sent. The steps build on each other: the
    // blank becomes a comma, then a semicolon, which both Backspace and Delete leave standing, and
    // then a blank again.
    for (TKey k : {TKey{0, ',', ","}, TKey{0, ';', ";"}, TKey{Qt::Key_Backspace, 0, ";"},
                   TKey{Qt::Key_Delete, 0, ";"}, TKey{0, ' ', " "}}) {
        if (k.key)
            QTest::keyClick(separator, static_cast<Qt::Key>(k.key));
        else
            QTest::keyClick(separator, k.typed);
        EXPECT_EQ(separator->text(), k.after) << k.key << ' ' << k.typed;
    }
    // Text set from outside the keys can empty the field for a moment; it then falls back to a
    // blank.
    separator->setText("");  // a cut
    EXPECT_EQ(separator->text(), " ");
}

// The format says which parts appear, and the date format is needed only as long as the format
// holds a date.
TEST(TypeWizardTest, DateAndTimePage) {
    TTypeWindowsWorld world;
    TWizard t(world);
    t.Name("T");
    t.Kind(tkDateTime);
    auto* format = t.C<QLineEdit>("editFormat");
    auto* date = t.C<QLineEdit>("editDateFormat");
    EXPECT_EQ(format->text(), "d t");
    EXPECT_EQ(t.C<QLineEdit>("editTimeFormat")->text(), "HH:mm:ss");
    EXPECT_TRUE(t.C<QLineEdit>("editTimeFormat")->isReadOnly());
    // The format starts with a date in it while the date format is still empty, so the page cannot
    // be finished yet.
    EXPECT_FALSE(t.Next()->isEnabled());

    // Moves the cursor to the end without selecting, so that the keys add to "d t" instead of
    // replacing it.
    format->end(false);
    // A part can be entered once: the d is refused because the format has one, D counts as a
    // different letter and passes, z and the hyphen pass, and the second z is refused. "d t"
    // becomes "d tDz-".
    QTest::keyClicks(format, "dDz-z");
    EXPECT_EQ(format->text(), "d tDz-");
    QTest::keyClicks(date, "dd.mm.yy");
    EXPECT_EQ(date->text(), "dd.MM.yy");
    EXPECT_TRUE(t.Next()->isEnabled());

    // Without a date the date format goes.
    format->setText("t z");
    EXPECT_EQ(date->text(), "");
    EXPECT_FALSE(date->isEnabled());
    EXPECT_FALSE(t.C<QLabel>("lblDateFormat")->isEnabled());
    EXPECT_TRUE(t.Next()->isEnabled());
    format->setText(" ");
    EXPECT_FALSE(t.Next()->isEnabled());
}

// One grid serves the function page and the compound page. Entering a page moves the grid there
// and sets its use, while its rows stay.
TEST(TypeWizardTest, FunctionAndCompoundPagesShareTheirRows) {
    TTypeWindowsWorld world;
    TWizard t(world);
    t.Name("T");
    t.Kind(tkUnion);
    // The reference is taken once and stays good through the page changes below, as the grid is
    // moved and not made anew.
    TParamGrid& grid = t.wizard.ParamGrid();
    EXPECT_EQ(grid.Use(), TParamGridUse::UnionMembers);
    EXPECT_EQ(grid.parentWidget(), t.C<QWidget>("tabCompound"));
    EXPECT_EQ(t.C<QLabel>("lblMembers")->text(), "Members of union:");
    // Asks whether the field itself was hidden. In a wizard that is not shown, isVisible() would
    // be false for any field.
    EXPECT_TRUE(t.C<QLineEdit>("editCompoundSeparator")->isHidden());
    // In alphabetical order, not in the order Length, Align, Html in which the world defines them.
    EXPECT_EQ(grid.TypeNames(), (std::vector<std::string>{"Align", "Html", "Length"}));
    grid.Fill({{"a", "Length"}});
    EXPECT_TRUE(t.Next()->isEnabled());

    QTest::mouseClick(t.Previous(), Qt::LeftButton);
    t.Kind(tkFunction);
    EXPECT_EQ(grid.Use(), TParamGridUse::FunctionParameters);
    EXPECT_EQ(grid.parentWidget(), t.C<QWidget>("tabFunction"));
    // The row filled in for the union has come along to the function page.
    EXPECT_EQ(grid.CompletePairs(), (TDefinitionPairs{{"a", "Length"}}));
    EXPECT_FALSE(t.Next()->isEnabled());  // no function name yet
    Type(t.C<QLineEdit>("editFunctionName"), "f");
    EXPECT_TRUE(t.Next()->isEnabled());

    QTest::mouseClick(t.Previous(), Qt::LeftButton);
    t.Kind(tkCombination);
    EXPECT_EQ(t.wizard.windowTitle(), "New type wizard - Combination");
    EXPECT_EQ(t.C<QLabel>("lblMembers")->text(), "Members of combination:");
    // A combination has a separator, which a union lacks, so the same page now brings the field
    // back.
    EXPECT_FALSE(t.C<QLineEdit>("editCompoundSeparator")->isHidden());
    EXPECT_EQ(grid.Use(), TParamGridUse::OtherMembers);
}

// The Type column offers existing types only; a row that names the new
// type itself still cannot make it.
TEST(TypeWizardTest, ABuildThatRefersToItselfIsRefusedWithAMessage) {
    TTypeWindowsWorld world;
    TWizard t(world);
    t.Name("Recursive");
    t.Kind(tkUnion);
    // Fill puts the name in directly, past the choice of the Type column. The row counts as
    // complete, so Finish is enabled and the refusal has to come from the build.
    t.wizard.ParamGrid().Fill({{"self", "Recursive"}});
    ASSERT_TRUE(t.Next()->isEnabled());
    world.messages.Answer(TMsgAnswer::OK);
    QTest::mouseClick(t.Next(), Qt::LeftButton);
    ASSERT_EQ(world.messages.Shown().size(), 1u);
    EXPECT_EQ(world.messages.Shown()[0].caption, "Error");
    EXPECT_EQ(world.messages.Shown()[0].text, "Type \"Recursive\" cannot refer to itself.");
    EXPECT_EQ(world.messages.Shown()[0].icon, TMsgIcon::Error);
    EXPECT_NE(t.wizard.result(), QDialog::Accepted);
    EXPECT_EQ(world.Find("Recursive"), nullptr);
    EXPECT_FALSE(world.Types().Modified);
}

// The check runs as the text changes, not at Finish: Next is disabled and a label names the
// character by its code.
TEST(TypeWizardTest, ACharacterTheFilesCannotHoldKeepsTheWizardFromGoingOn) {
    TTypeWindowsWorld world;
    TWizard t(world);
    Type(t.C<QLineEdit>("editTypeName"), "T");
    Type(t.C<QLineEdit>("editDescription"), QString::fromUtf8("\u4e2d"));
    // The name is valid, so it is the description alone that holds Next back.
    EXPECT_FALSE(t.Next()->isEnabled());
    EXPECT_EQ(t.C<QLabel>("lblRefused")->text(),
              "The text holds a character (U+4E2D) that a reference file cannot store.");
    // Not every character beyond ASCII is refused: the accented e can be stored, and the label
    // goes away as soon as the text is acceptable.
    t.C<QLineEdit>("editDescription")->setText(QString::fromUtf8("caf\u00e9"));
    EXPECT_TRUE(t.Next()->isEnabled());
    EXPECT_TRUE(t.C<QLabel>("lblRefused")->isHidden());
}

// The windows open the wizard over the active window; Cancel creates nothing.
TEST(TypeWizardTest, OpenedByTheWindows) {
    TTypeWindowsWorld world;
    TTypesContext context = world.Context();
    // The real windows, not the scripted ones of the world, so that a true modal dialog is opened.
    TQtWindows windows;
    std::string name = "kept";
    // The second function opens the dialog and does not return until it closes; the first one
    // works on the dialog in the meantime. Every such function must therefore end by closing it,
    // or the call would not come back.
    bool made = WhileModal(
        [](QDialog& d) {
            EXPECT_EQ(d.objectName(), "frmTypeWizard");
            QTest::mouseClick(Control<QPushButton>(d, "btnCancel"), Qt::LeftButton);
        },
        [&] { return windows.NewType(context, name); });
    EXPECT_FALSE(made);
    // The name is written only when a type was made; after Cancel the caller's text stands as it
    // was.
    EXPECT_EQ(name, "kept");
    EXPECT_FALSE(world.Types().Modified);

    made = WhileModal(
        [](QDialog& d) {
            Type(Control<QLineEdit>(d, "editTypeName"), "Ids");
            QTest::mouseClick(Control<QPushButton>(d, "btnNext"), Qt::LeftButton);
            ClickCheck(Control<QListWidget>(d, "lboxTypeKinds"), tkObject);
            QTest::mouseClick(Control<QPushButton>(d, "btnNext"), Qt::LeftButton);
            Type(Control<QLineEdit>(d, "editObjectList"), "ids");
            // Finishes with the Return key instead of a click, which works because the Next button
            // is the default one and acts as Finish on this page.
            QTest::keyClick(Control<QLineEdit>(d, "editObjectList"), Qt::Key_Return);
        },
        [&] { return windows.NewType(context, name); });
    EXPECT_TRUE(made);
    EXPECT_EQ(name, "Ids");
    EXPECT_NE(world.Find("Ids"), nullptr);
}

namespace {

// Types into the field's cell of the grid's current row, leaving it open.
void TypeIntoCell(TDefinitionGrid& grid, int field, const QString& text) {
    TGroupedModel& model = grid.Model();
    // The cell is found by the key of the current row and by field, so the helper need not know
    // where the row or the column stands in the view.
    grid.setCurrentIndex(model.IndexOfKey(grid.Rows().CurrentKey(), model.ColumnOfField(field)));
    QTest::keyClick(&grid, Qt::Key_F2);
    auto* edit = qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
    // In a helper this ends the helper alone; the calling test goes on after the failure.
    ASSERT_NE(edit, nullptr);
    // Lets the new text replace what the cell holds, as when "size" is corrected to "Width".
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Picks a type in the Type cell of the grid's current row.
void PickTypeInCell(TParamGrid& grid, const QString& type) {
    TGroupedModel& model = grid.Model();
    grid.setCurrentIndex(
        model.IndexOfKey(grid.Rows().CurrentKey(), model.ColumnOfField(TParamTable::fldTYPE)));
    QTest::keyClick(&grid, Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(grid.indexWidget(grid.currentIndex()));
    ASSERT_NE(combo, nullptr);
    const int at = combo->findText(type);
    // findText() gives -1 for a type that is not offered.
    ASSERT_GE(at, 0);
    combo->setCurrentIndex(at);
    // Setting the index from code does not send activated, which Qt keeps for a choice by the
    // user, so it is sent by hand.
    emit combo->activated(at);
    // Stores the choice in the row, unlike TypeIntoCell, which leaves its editor open.
    grid.CommitEdit();
}

}  // namespace

// Finish first stores the row being entered; a row its rules refuse keeps
// the wizard open on the page, with the grid's message, and builds nothing.
TEST(TypeWizardTest, FinishStoresTheRowBeingEnteredFirst) {
    TTypeWindowsWorld world;
    TWizard t(world);
    t.wizard.show();
    // Keyboard focus goes to widgets of the active window, and the grid needs it for the keys
    // below.
    QApplication::setActiveWindow(&t.wizard);
    t.Name("F");
    t.Kind(tkFunction);
    Type(t.C<QLineEdit>("editFunctionName"), "f");
    TParamGrid& grid = t.wizard.ParamGrid();
    grid.Fill({{"Size", "Length"}});
    grid.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&grid, Qt::Key_Down);  // on the last row: a new one
    // The type is picked first so that the name's editor is the one still open when Finish is
    // clicked.
    PickTypeInCell(grid, "Html");
    TypeIntoCell(grid, TParamTable::fldPARAM, "size");
    // The first row and the function name are enough to enable Finish. That "size" repeats "Size"
    // but for its case is found when the row is stored.
    EXPECT_TRUE(t.Next()->isEnabled());

    world.messages.Answer(TMsgAnswer::OK);
    QTest::mouseClick(t.Next(), Qt::LeftButton);
    ASSERT_EQ(world.messages.Shown().size(), 1u);
    EXPECT_EQ(world.messages.Shown()[0].caption, "Error");
    EXPECT_EQ(world.messages.Shown()[0].text, "Duplicate name.");
    EXPECT_EQ(t.wizard.CurrentPage(), wpFunction);
    EXPECT_NE(t.wizard.result(), QDialog::Accepted);
    EXPECT_EQ(world.Find("F"), nullptr);

    // The refused row is still the current one and keeps its type Html, so correcting the name is
    // enough. The last check of the test relies on that.
    TypeIntoCell(grid, TParamTable::fldPARAM, "Width");
    QTest::mouseClick(t.Next(), Qt::LeftButton);
    EXPECT_EQ(t.wizard.result(), QDialog::Accepted);
    auto* f = static_cast<TFunctionType*>(world.Find("F"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Parameters.ToVector(), (std::vector<std::string>{"Size", "Width"}));
    EXPECT_EQ(f->ParameterType(1), world.Find("Html"));
}

// The empty row the grid appends for typing is not in the way of Finish.
TEST(TypeWizardTest, AnUntouchedNewRowDoesNotStopFinish) {
    TTypeWindowsWorld world;
    TWizard t(world);
    t.wizard.show();
    QApplication::setActiveWindow(&t.wizard);
    t.Name("U");
    t.Kind(tkUnion);
    TParamGrid& grid = t.wizard.ParamGrid();
    grid.Fill({{"len", "Length"}});
    grid.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&grid, Qt::Key_Down);  // a new, empty row
    // Makes sure that the new row is really open; otherwise the test would pass without trying its
    // case.
    ASSERT_EQ(grid.Rows().State(), TRowSetState::Insert);
    QTest::mouseClick(t.Next(), Qt::LeftButton);
    EXPECT_EQ(t.wizard.result(), QDialog::Accepted);
    auto* u = static_cast<TUnionType*>(world.Find("U"));
    ASSERT_NE(u, nullptr);
    // The empty row was dropped and not stored as a second member.
    EXPECT_EQ(u->Members.ToVector(), std::vector<std::string>{"len"});
}

// Finish is one step of the main window's history: undo takes the new union
// out of the collection, redo brings the same object back; a Finish the
// builder refuses records nothing.
TEST(TypeWizardTest, FinishIsOneStepOfTheHistory) {
    TTypeWindowsWorld world;
    TUndoHistory history(*world.globals.HTMLRef);
    {
        // The wizard is gone before the undo, so neither the type nor the recorded step may depend
        // on it.
        TWizard t(world);
        t.context.Steps = &history;
        t.Name("U");
        t.Kind(tkUnion);
        t.wizard.ParamGrid().Fill({{"len", "Length"}});
        QTest::mouseClick(t.Next(), Qt::LeftButton);
        ASSERT_EQ(t.wizard.result(), QDialog::Accepted);
    }
    TType* u = world.Find("U");
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(history.Stack().count(), 1);
    EXPECT_EQ(history.Stack().undoText(), "Add type \"U\"");
    const int count = world.Types().Count();

    history.Stack().undo();
    EXPECT_EQ(world.Find("U"), nullptr);
    EXPECT_EQ(world.Types().Count(), count - 1);
    // Undo also restores the flag: it was false before Finish, and redo sets it again.
    EXPECT_FALSE(world.Types().Modified);
    history.Stack().redo();
    // Compares pointers: the object survived the undo outside the collection and was not built a
    // second time. Its member still refers to the world's Length.
    EXPECT_EQ(world.Find("U"), u);
    EXPECT_EQ(static_cast<TUnionType*>(u)->MemberType(0), world.Find("Length"));
    EXPECT_TRUE(world.Types().Modified);

    // A union of itself is refused.
    TWizard again(world);
    again.context.Steps = &history;
    again.Name("V");
    again.Kind(tkUnion);
    again.wizard.ParamGrid().Fill({{"self", "V"}});
    world.messages.Answer(TMsgAnswer::OK);
    QTest::mouseClick(again.Next(), Qt::LeftButton);
    EXPECT_NE(again.wizard.result(), QDialog::Accepted);
    // Still the one step from the first wizard.
    EXPECT_EQ(history.Stack().count(), 1);
}

// A preset filter leaves the rows out of the type: a row half typed in the
// grid before is dropped, so that it does not hold Finish back.
TEST(TypeWizardTest, APresetDropsTheFilterRowBeingEntered) {
    TTypeWindowsWorld world;
    TWizard t(world);
    t.wizard.show();
    QApplication::setActiveWindow(&t.wizard);
    t.Name("Sound");
    t.Kind(tkURL);
    TFilterGrid& grid = t.wizard.FilterGrid();
    grid.Fill({{"Pages", "*.htm"}});
    grid.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&grid, Qt::Key_Down);  // on the last row: a new one
    // Leaves the editor open on a row that has a description but no filter, so both the cell and
    // the row are unfinished.
    TypeIntoCell(grid, TFilterTable::fldDESCR, "Half");
    t.C<QRadioButton>("grpFilters1")->click();
    // The click on the preset ended the entry. The one row left is "Pages", so just the unfinished
    // row was dropped and the stored one stayed in the grid.
    EXPECT_EQ(grid.Rows().State(), TRowSetState::Browse);
    EXPECT_EQ(grid.Rows().RowCount(), 1);
    ASSERT_TRUE(t.Next()->isEnabled());
    QTest::mouseClick(t.Next(), Qt::LeftButton);
    EXPECT_EQ(t.wizard.result(), QDialog::Accepted);
    auto* sound = static_cast<TURLType*>(world.Find("Sound"));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->FilterPreset, 1);
}
