/*
 * Runs the type editor dialog against a small world of linked types and checks how it loads a
 * type, when Ok is enabled and what Ok does to the types. A test opens the editor on a type by
 * name, works its named widgets as a user would and clicks the Ok button. The outcome is read back
 * from the world: looking a name up again and comparing pointers tells a rebuilt type from an
 * untouched one, while the Modified flag and the scripted message boxes show side effects. Message
 * answers have to be queued before the click, because the box is answered during it.
 */
#include "ui/types/TypeEditor.h"
#include "base/HelpContexts.h"
#include "model/ReferenceModel.h"
#include "platform/Stream.h"
#include "types/TypesFile.h"
#include "ui/QtWindows.h"
#include "ui/main/UndoHistory.h"
#include "ui/types/DefinitionGrid.h"
#include "ui/types/TypeWindowsWorld.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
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

struct TEditor {
    TEditor(TTypeWindowsWorld& world, const std::string& type)
        : context(world.Context()), editor(context) {
        // The type is dereferenced straight away, so it must be defined in the world before the
        // editor is constructed.
        editor.LoadType(*world.Find(type));
    }

    // Widgets are reached by object name, so renaming one in the form breaks these tests when they
    // run, not when they compile.
    template <class T> T* C(const char* name) { return Control<T>(editor, name); }
    QPushButton* Ok() { return C<QPushButton>("btnNext"); }
    QListWidget* Kinds() { return C<QListWidget>("lboxTypeKinds"); }
    QTabWidget* Tabs() { return C<QTabWidget>("pgcSteps"); }
    // Keeps the order of the list, so a comparison with it checks the order of the names as well.
    QStringList Dependent() {
        QStringList names;
        auto* list = C<QListWidget>("lboxDependent");
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }

    // Must stay declared before editor: members are initialised in the order of declaration, and
    // the editor is built from this context.
    TTypesContext context;
    TfrmTypeEditor editor;
};

// Lengths is an array of Length, Either a union of Length and Align with
// Length as default, and the attribute TD.width is a Length.
struct TEditorWorld : TTypeWindowsWorld {
    TEditorWorld() {
        DefineArrayType(Types(), "Lengths", "", "Length", ',', 0, 9, false, 1);
        DefineUnionType(Types(), "Either", "both", {"len=Length", "al=Align"}, "Length", true);
        globals.HTMLRef->AssignAttributeType("TD", "width", ttHTML, Find("Length"));
        // Starts from an unmodified state, so that a flag found set later does not stem from the
        // set-up above.
        Types().Modified = false;
    }
};

}  // namespace

TEST(TypeEditorTest, AUnionIsShownOnItsTabWithItsMembers) {
    TEditorWorld world;
    TEditor t(world, "Either");
    EXPECT_EQ(t.editor.windowTitle(), "Properties - Either");
    EXPECT_EQ(t.C<QLineEdit>("editShownName")->text(), "Either");
    EXPECT_EQ(t.C<QLineEdit>("editShownDescription")->text(), "both");
    EXPECT_TRUE(t.C<QLineEdit>("editShownName")->isReadOnly());
    EXPECT_EQ(ShownTabs(t.Tabs()), (QStringList{"Type definition", "Union", "Dependent types"}));
    EXPECT_EQ(t.Tabs()->currentWidget(), t.C<QWidget>("tabCompound"));
    EXPECT_EQ(t.editor.KindPage(), wpCompound);
    EXPECT_EQ(Checked(t.Kinds()), std::vector<int>{tkUnion});
    EXPECT_EQ(t.Ok()->text(), "Ok");
    EXPECT_TRUE(t.Ok()->isEnabled());
    // isHidden rather than !isVisible: this window is not shown, so isVisible would be false for
    // all its children and prove nothing.
    EXPECT_TRUE(t.C<QPushButton>("btnPrevious")->isHidden());
    EXPECT_TRUE(t.C<QWidget>("imgWizard")->isHidden());

    TParamGrid& grid = t.editor.ParamGrid();
    EXPECT_EQ(grid.Use(), TParamGridUse::UnionMembers);
    // Each "name=type" string of the definition becomes one row, in the order of definition.
    EXPECT_EQ(grid.CompletePairs(), (TDefinitionPairs{{"len", "Length"}, {"al", "Align"}}));
    // The default is kept as a mark on a row; this reads back the type name of the marked row,
    // here that of "len".
    EXPECT_EQ(grid.DefaultEditorType(), "Length");
    // Filling the widgets while loading must not count as an edit, or Ok would rebuild a type
    // nobody touched.
    EXPECT_FALSE(t.editor.Changed());
}

// The kind page of every kind loads the type's values.
TEST(TypeEditorTest, EveryKindIsLoadedOnItsPage) {
    // One row per kind: define adds a type "X" to a fresh world, tab is the title its page must
    // carry, and check reads the widgets of that page.
    struct TCase {
        const char* what;
        std::function<void(TTypes&)> define;
        const char* tab;
        std::function<void(TEditor&)> check;
    };
    const std::vector<TCase> cases{
        {"text", [](TTypes& t) { DefineTextType(t, "X", "", false, 1, 300); }, "Text",
         [](TEditor& e) {
             EXPECT_EQ(Checked(e.C<QListWidget>("lboxTextFormats")), std::vector<int>{3});
             EXPECT_TRUE(e.C<QCheckBox>("chkMaxLength")->isChecked());
             EXPECT_EQ(e.C<QSpinBox>("spinMaxLength")->value(), 300);
         }},
        {"system list", [](TTypes& t) { DefineSystemListType(t, "X", "", 4, false, false); },
         "List",
         [](TEditor& e) {
             EXPECT_TRUE(e.C<QRadioButton>("grpLists4")->isChecked());
             EXPECT_TRUE(e.C<QCheckBox>("chkNotInList")->isChecked());
             // The values box is locked here, whereas the logical list below fills it with its own
             // values.
             EXPECT_FALSE(e.C<QPlainTextEdit>("memoValues")->isEnabled());
         }},
        {"logical list",
         [](TTypes& t) {
             TStringList v{"on", "off"};
             // Logical is not among the arguments, so it is set on the type the call returns.
             DefineListType(t, "X", "", &v, true, true, false)->Logical = true;
         },
         "List",
         [](TEditor& e) {
             // The values are shown one to a line, so two values give "on\noff".
             EXPECT_EQ(e.C<QPlainTextEdit>("memoValues")->toPlainText(), "on\noff");
             EXPECT_TRUE(e.C<QCheckBox>("chkLogical")->isChecked());
             EXPECT_TRUE(e.C<QCheckBox>("chkCaseSensitive")->isChecked());
             EXPECT_TRUE(e.C<QRadioButton>("grpLists0")->isChecked());
         }},
        {"numeric",
         [](TTypes& t) { DefineNumericType(t, "X", "", false, "em|ex", false, -5, 2000000); },
         "Numeric",
         [](TEditor& e) {
             EXPECT_TRUE(e.C<QCheckBox>("chkMinValue")->isChecked());
             EXPECT_EQ(e.C<QSpinBox>("spinMinValue")->value(), -5);
             EXPECT_TRUE(e.C<QCheckBox>("chkMaxValue")->isChecked());
             // The definition asks for 2000000, but the box shows 32767, the top of the signed
             // 16-bit range. The check box stays checked, so the capped value still counts as a
             // limit.
             EXPECT_EQ(e.C<QSpinBox>("spinMaxValue")->value(), 32767);
             EXPECT_FALSE(e.C<QCheckBox>("chkIntegerOnly")->isChecked());
             // The units are defined as one string parted by bars and edited one to a line:
             // "em|ex" becomes two lines.
             EXPECT_EQ(e.C<QPlainTextEdit>("memoUnits")->toPlainText(), "em\nex");
         }},
        {"URL with a preset", [](TTypes& t) { DefinePresetURLType(t, "X", "", true, 2); }, "URL",
         [](TEditor& e) {
             EXPECT_TRUE(e.C<QRadioButton>("grpFilters2")->isChecked());
             // With a preset chosen the type's own filters do not apply, so the grid is disabled
             // until the first radio button is clicked.
             EXPECT_FALSE(e.editor.FilterGrid().isEnabled());
             e.C<QRadioButton>("grpFilters0")->click();
             EXPECT_TRUE(e.editor.FilterGrid().isEnabled());
         }},
        {"URL with its own filter",
         [](TTypes& t) { DefineURLType(t, "X", "", true, "Pages|*.htm|All|*.*", "htm", 1); }, "URL",
         [](TEditor& e) {
             // The string alternates description and pattern, so four parts make two pairs. Pairs
             // returns them in the order of entry, although the grid shows its rows sorted, with
             // "All" before "Pages".
             EXPECT_EQ(e.editor.FilterGrid().Pairs(),
                       (TDefinitionPairs{{"Pages", "*.htm"}, {"All", "*.*"}}));
             EXPECT_EQ(e.C<QLineEdit>("editDefaultExt")->text(), "htm");
         }},
        {"object", [](TTypes& t) { DefineObjectType(t, "X", "", "ids"); }, "Object",
         [](TEditor& e) { EXPECT_EQ(e.C<QLineEdit>("editObjectList")->text(), "ids"); }},
        {"object reference",
         [](TTypes& t) { DefineObjectRefType(t, "X", "", "ids", "#", false, false); },
         "Object reference",
         [](TEditor& e) {
             EXPECT_EQ(e.C<QLineEdit>("editRefList")->text(), "ids");
             EXPECT_EQ(e.C<QLineEdit>("editPrefix")->text(), "#");
         }},
        {"function",
         [](TTypes& t) {
             DefineFunctionType(t, "X", "", true, "rgb", {"r=Length", "g=Html"});
         },
         "Function",
         [](TEditor& e) {
             EXPECT_EQ(e.C<QLineEdit>("editFunctionName")->text(), "rgb");
             EXPECT_TRUE(e.C<QCheckBox>("chkFreeParameters")->isChecked());
             EXPECT_EQ(e.editor.ParamGrid().Use(), TParamGridUse::FunctionParameters);
             EXPECT_EQ(e.editor.ParamGrid().CompletePairs(),
                       (TDefinitionPairs{{"r", "Length"}, {"g", "Html"}}));
         }},
        {"array", [](TTypes& t) { DefineArrayType(t, "X", "", "Align", ';', 2, 32767, true, 4); },
         "Array",
         [](TEditor& e) {
             EXPECT_EQ(e.C<QComboBox>("cboxElementType")->currentText(), "Align");
             EXPECT_EQ(e.C<QLineEdit>("editArraySeparator")->text(), ";");
             EXPECT_TRUE(e.C<QCheckBox>("chkMinCount")->isChecked());
             // A maximum count of 32767 stands for no limit and leaves the box unchecked, unlike
             // the numeric maximum above, which is checked at the same number.
             EXPECT_FALSE(e.C<QCheckBox>("chkMaxCount")->isChecked());
             EXPECT_EQ(e.C<QSpinBox>("spinGroupSize")->value(), 4);
         }},
        {"record", [](TTypes& t) { DefineRecordType(t, "X", "", {"a=Length"}, "", false, ","); },
         "Record",
         [](TEditor& e) {
             EXPECT_EQ(e.editor.ParamGrid().Use(), TParamGridUse::OtherMembers);
             EXPECT_EQ(e.C<QLineEdit>("editCompoundSeparator")->text(), ",");
             EXPECT_FALSE(e.C<QCheckBox>("chkShowAsSub")->isChecked());
         }},
        {"date and time", [](TTypes& t) { DefineDateTimeType(t, "X", "", "t", "", "HH:mm"); },
         "Date and Time",
         [](TEditor& e) {
             EXPECT_EQ(e.C<QLineEdit>("editFormat")->text(), "t");
             // The format "t" has no date part, so the date format cannot be edited; the test with
             // "d t" further down does edit it.
             EXPECT_FALSE(e.C<QLineEdit>("editDateFormat")->isEnabled());
             EXPECT_EQ(e.C<QLineEdit>("editTimeFormat")->text(), "HH:mm");
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TEditorWorld world;
        c.define(world.Types());
        world.Types().Modified = false;
        TEditor t(world, "X");
        EXPECT_EQ(ShownTabs(t.Tabs()), (QStringList{"Type definition", c.tab, "Dependent types"}));
        EXPECT_TRUE(t.Ok()->isEnabled());
        c.check(t);
        // The list names the types that refer to X, not those X refers to: the array case uses
        // Align and still has no entry here.
        EXPECT_EQ(t.Dependent(), QStringList());
    }
}

TEST(TypeEditorTest, OkWithoutAChangeRebuildsNothing) {
    TEditorWorld world;
    TType* either = world.Find("Either");
    TEditor t(world, "Either");
    t.Tabs()->setCurrentIndex(wpKind);  // looking around is no change
    t.Tabs()->setCurrentIndex(t.Tabs()->count() - 1);
    QTest::mouseClick(t.Ok(), Qt::LeftButton);
    EXPECT_EQ(t.editor.result(), QDialog::Accepted);
    EXPECT_FALSE(t.editor.Rebuilt());
    // Same pointer, not just an equal type: whoever holds the union keeps a valid reference.
    EXPECT_EQ(world.Find("Either"), either);
    EXPECT_FALSE(world.Types().Modified);
}

TEST(TypeEditorTest, ChangingOneValueRebuildsTheType) {
    TEditorWorld world;
    DefineDateTimeType(world.Types(), "Stamp", "", "d t", "yyyy", "HH:mm");
    TType* old = world.Find("Stamp");
    TEditor t(world, "Stamp");
    Type(t.C<QLineEdit>("editDateFormat"), "-mm");
    EXPECT_TRUE(t.editor.Changed());
    QTest::mouseClick(t.Ok(), Qt::LeftButton);
    EXPECT_TRUE(t.editor.Rebuilt());
    auto* stamp = static_cast<TDateTimeType*>(world.Find("Stamp"));
    EXPECT_NE(stamp, old);
    // The typed text follows the loaded "yyyy", giving "yyyy-mm". It is stored as "yyyy-MM",
    // because in Qt's date formats MM is the month and mm the minutes.
    EXPECT_EQ(stamp->DateFormat, "yyyy-MM");
    EXPECT_TRUE(world.Types().Modified);
}

// The rebuild is one step of the main window's history: undo brings back
// the very type it replaced, in the array, the union and the attribute that
// held it, and the types file as it was; redo the rebuilt one.
TEST(TypeEditorTest, OkIsOneStepOfTheHistory) {
    TEditorWorld world;
    TUndoHistory history(*world.globals.HTMLRef);
    auto typesFile = [&] {
        TMemoryStream bytes;
        SaveTypes(world.Types(), bytes);
        // Clears the flag as part of taking the snapshot. A check of Modified therefore has to
        // come before a call of this lambda, as it does after the undo below.
        world.Types().Modified = false;
        return bytes.Bytes();
    };
    const std::string before = typesFile();
    // Marks this point as the saved one, so that undoing back to it has to leave the types and the
    // reference unmodified.
    history.Saved();
    TType* old = world.Find("Length");
    // Reads one pointer from each sort of holder: the array's element, the union's first member
    // and the attribute. The array and the union are looked up by name on each call, so no older
    // pointer to them is relied on.
    auto holders = [&] {
        return std::vector<const TType*>{
            static_cast<TArrayType*>(world.Find("Lengths"))->ElementType,
            static_cast<TUnionType*>(world.Find("Either"))->MemberType(0),
            world.globals.HTMLRef->GetPathType("TD", "width", ttHTML)};
    };
    ASSERT_EQ(holders(), std::vector<const TType*>(3, old));

    TEditor t(world, "Length");
    // Set after the editor was built from the context, so the step reaches this history only
    // because the editor refers to the context instead of working on a copy.
    t.context.Steps = &history;
    t.C<QSpinBox>("spinMaxValue")->setValue(50);
    QTest::mouseClick(t.Ok(), Qt::LeftButton);
    ASSERT_TRUE(t.editor.Rebuilt());
    TType* rebuilt = world.Find("Length");
    ASSERT_NE(rebuilt, old);
    EXPECT_EQ(holders(), std::vector<const TType*>(3, rebuilt));
    // Three holders were switched to the new type, yet the user has a single step to undo.
    ASSERT_EQ(history.Stack().count(), 1);
    EXPECT_EQ(history.Stack().undoText(), "Change type \"Length\"");

    history.Stack().undo();
    // The very same object comes back, so the replaced type has to stay alive for as long as the
    // step can be undone.
    EXPECT_EQ(world.Find("Length"), old);
    EXPECT_EQ(holders(), std::vector<const TType*>(3, old));
    EXPECT_FALSE(world.Types().Modified);
    EXPECT_FALSE(world.globals.HTMLRef->Modified(ttHTML));
    EXPECT_TRUE(typesFile() == before);

    history.Stack().redo();
    // Redo puts back the object built at Ok and does not build another, so pointers taken after
    // the rebuild are valid again.
    EXPECT_EQ(world.Find("Length"), rebuilt);
    EXPECT_EQ(holders(), std::vector<const TType*>(3, rebuilt));
    EXPECT_EQ(static_cast<TNumericType*>(rebuilt)->MaxValue, 50);
    EXPECT_TRUE(world.Types().Modified);
}

// Ok after a change elsewhere rebuilds an array with the separator it had,
// "no separator" included.
TEST(TypeEditorTest, AnArrayKeepsItsSeparator) {
    for (const char separator : {'\0', ','}) {
        SCOPED_TRACE(static_cast<int>(separator));
        TEditorWorld world;
        DefineArrayType(world.Types(), "Words", "", "Length", separator, 0, 9, false, 1);
        TEditor t(world, "Words");
        // Some other value has to change, because Ok without a change rebuilds nothing and the
        // separator would not pass through the editor at all.
        t.C<QCheckBox>("chkAllowDuplicates")->click();
        QTest::mouseClick(t.Ok(), Qt::LeftButton);
        ASSERT_TRUE(t.editor.Rebuilt());
        auto* words = static_cast<TArrayType*>(world.Find("Words"));
        EXPECT_TRUE(words->AllowDuplicates);
        // No separator has to be an empty string; std::string(1, '\0') would be a string of length
        // one holding a null character.
        EXPECT_EQ(words->Separator, separator ? std::string(1, separator) : std::string());
    }
}

// A text longer than the types file holds is refused at Ok with the
// message the save would give; the editor stays open and the type as it was.
TEST(TypeEditorTest, OkRefusesATextTooLongForTheTypesFile) {
    TEditorWorld world;
    TType* length = world.Find("Length");
    TEditor t(world, "Length");
    // Each line is one unit: "px" fits, while the second has 256 characters, one more than the 255
    // allowed.
    t.C<QPlainTextEdit>("memoUnits")->setPlainText("px\n" + QString(256, QLatin1Char('x')));
    world.messages.Answer(TMsgAnswer::OK);
    QTest::mouseClick(t.Ok(), Qt::LeftButton);
    ASSERT_EQ(world.messages.Shown().size(), 1u);
    const TShownMessage& box = world.messages.Shown().back();
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.text, "The unit of the type \"Length\" is longer than 255 characters and cannot "
                        "be saved. Nothing was written.");
    EXPECT_EQ(box.icon, TMsgIcon::Error);
    EXPECT_NE(t.editor.result(), QDialog::Accepted);
    EXPECT_FALSE(t.editor.Rebuilt());
    EXPECT_EQ(world.Find("Length"), length);
    EXPECT_FALSE(world.Types().Modified);
}

TEST(TypeEditorTest, AListTypeMadeNumericIsReplacedEverywhere) {
    TEditorWorld world;
    TType* align = world.Find("Align");
    auto* either = static_cast<TUnionType*>(world.Find("Either"));
    world.globals.HTMLRef->AssignAttributeType("P", "align", ttHTML, align);
    TEditor t(world, "Align");
    // Only types are listed: the attribute P.align holds Align too but does not appear, though Ok
    // has to switch it as well.
    EXPECT_EQ(t.Dependent(), QStringList{"Either"});

    t.Tabs()->setCurrentIndex(wpKind);
    ClickCheck(t.Kinds(), tkNumeric);
    // Checking a kind unchecks the former one, so a type has at most one kind here.
    EXPECT_EQ(Checked(t.Kinds()), std::vector<int>{tkNumeric});
    EXPECT_EQ(ShownTabs(t.Tabs()), (QStringList{"Type definition", "Numeric", "Dependent types"}));
    EXPECT_EQ(t.Tabs()->currentIndex(), wpKind);  // the user stays where he was
    EXPECT_TRUE(t.Ok()->isEnabled());
    QTest::mouseClick(t.Ok(), Qt::LeftButton);

    TType* numeric = world.Find("Align");
    ASSERT_NE(numeric, nullptr);
    EXPECT_STREQ(numeric->Class().ClassName, "TNumericType");
    // The union fetched before Ok is still the live one: its reference to the member is exchanged,
    // the union itself is not rebuilt.
    EXPECT_EQ(either->MemberType(1), numeric);
    EXPECT_EQ(world.globals.HTMLRef->GetPathType("P", "align", ttHTML), numeric);
    EXPECT_TRUE(t.editor.Rebuilt());
    EXPECT_TRUE(world.Types().Modified);
}

TEST(TypeEditorTest, UncheckingTheKindRemovesItsTabAndDisablesOk) {
    TEditorWorld world;
    TEditor t(world, "Lengths");
    t.Tabs()->setCurrentIndex(wpKind);
    ClickCheck(t.Kinds(), tkArray);
    EXPECT_EQ(Checked(t.Kinds()), std::vector<int>{});
    EXPECT_EQ(ShownTabs(t.Tabs()), (QStringList{"Type definition", "Dependent types"}));
    EXPECT_FALSE(t.Ok()->isEnabled());
    EXPECT_EQ(t.editor.KindPage(), wpNone);

    // Checking it again brings the page back with what it held.
    ClickCheck(t.Kinds(), tkArray);
    EXPECT_EQ(ShownTabs(t.Tabs()), (QStringList{"Type definition", "Array", "Dependent types"}));
    // Removing the tab does not reset its widgets, so an accidental click on the kind costs the
    // user nothing.
    EXPECT_EQ(t.C<QComboBox>("cboxElementType")->currentText(), "Length");
    EXPECT_TRUE(t.Ok()->isEnabled());
    QTest::mouseClick(t.Ok(), Qt::LeftButton);
    EXPECT_TRUE(t.editor.Rebuilt());  // a kind was clicked
}

TEST(TypeEditorTest, OkFollowsTheRuleOfTheKindPage) {
    TEditorWorld world;
    TEditor t(world, "Lengths");
    t.C<QSpinBox>("spinMinCount")->setValue(100);  // above the maximum's position, 9
    EXPECT_FALSE(t.Ok()->isEnabled());
    // The rule belongs to the page of the kind, not to the tab in view: leaving the page must not
    // enable Ok.
    t.Tabs()->setCurrentIndex(wpKind);
    EXPECT_FALSE(t.Ok()->isEnabled());
    t.C<QSpinBox>("spinMinCount")->setValue(3);
    EXPECT_TRUE(t.Ok()->isEnabled());
}

TEST(TypeEditorTest, ATypeIsNeverOfferedForItself) {
    TEditorWorld world;
    TEditor t(world, "Length");
    auto* elements = t.C<QComboBox>("cboxElementType");
    QStringList offered;
    for (int i = 0; i < elements->count(); ++i)
        offered << elements->itemText(i);
    // The names come sorted and leave out Length itself. Either and Lengths are offered although
    // they refer to Length; such a circle is caught at Ok, not here.
    EXPECT_EQ(offered, (QStringList{"Align", "Either", "Html", "Lengths"}));
    EXPECT_EQ(t.editor.ParamGrid().TypeNames(),
              (std::vector<std::string>{"Align", "Either", "Html", "Lengths"}));
    // In contrast to the sorted offer above, the dependent types appear in the order they were
    // defined.
    EXPECT_EQ(t.Dependent(), (QStringList{"Lengths", "Either"}));
}

// A kind change that would make a type part of itself is refused by the
// builder; the editor says why and stays open with nothing changed.
TEST(TypeEditorTest, ARebuildThatWouldReferToItselfIsRefused) {
    TEditorWorld world;
    TType* length = world.Find("Length");
    TEditor t(world, "Length");
    ClickCheck(t.Kinds(), tkUnion);
    // Lengths has Length as its element, so this member would close the circle Length, Lengths,
    // Length. Fill does not report a user's change; the click on the kind above is what makes Ok
    // rebuild.
    t.editor.ParamGrid().Fill({{"many", "Lengths"}});
    // The page asks for complete rows and knows nothing of circles, so Ok is enabled and the
    // refusal comes after the click.
    ASSERT_TRUE(t.Ok()->isEnabled());
    world.messages.Answer(TMsgAnswer::OK);
    QTest::mouseClick(t.Ok(), Qt::LeftButton);
    ASSERT_EQ(world.messages.Shown().size(), 1u);
    const TShownMessage& box = world.messages.Shown()[0];
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.text, "Type \"Length\" cannot refer to type \"Lengths\", because \"Lengths\" "
                        "already refers to \"Length\".");
    EXPECT_EQ(box.icon, TMsgIcon::Error);
    EXPECT_EQ(box.buttons, TMsgButtons::OK);
    EXPECT_NE(t.editor.result(), QDialog::Accepted);
    EXPECT_EQ(world.Find("Length"), length);
    EXPECT_FALSE(world.Types().Modified);
}

TEST(TypeEditorTest, OpenedByTheWindowsForAType) {
    TEditorWorld world;
    TTypesContext context = world.Context();
    TQtWindows windows;

    // EditType blocks while its dialog is open, so the first function acts on the dialog and the
    // second one opens it.
    bool rebuilt = WhileModal(
        [](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Properties - Html");
            QTest::mouseClick(Control<QPushButton>(d, "btnCancel"), Qt::LeftButton);
        },
        [&] { return windows.EditType(context, *world.Find("Html")); });
    EXPECT_FALSE(rebuilt);

    rebuilt = WhileModal(
        [](QDialog& d) {
            // The row is not the format number: row 4 is stored as Format 2.
            ClickCheck(Control<QListWidget>(d, "lboxTextFormats"), 4);
            QTest::mouseClick(Control<QPushButton>(d, "btnNext"), Qt::LeftButton);
        },
        [&] { return windows.EditType(context, *world.Find("Html")); });
    EXPECT_TRUE(rebuilt);
    EXPECT_EQ(static_cast<TTextType*>(world.Find("Html"))->Format, 2);
}

// A row deleted from the member grid is a change: Ok rebuilds the union.
TEST(TypeEditorTest, AGridEditIsAChange) {
    TEditorWorld world;
    TEditor t(world, "Either");
    // A widget gets the keyboard focus only in an active window, so the editor is shown and
    // activated before the grid is focused.
    t.editor.show();
    QApplication::setActiveWindow(&t.editor);
    TParamGrid& grid = t.editor.ParamGrid();
    grid.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&grid, Qt::Key_Delete);  // the first row, current after loading
    EXPECT_TRUE(t.editor.Changed());
    QTest::mouseClick(t.Ok(), Qt::LeftButton);
    EXPECT_TRUE(t.editor.Rebuilt());
    auto* either = static_cast<TUnionType*>(world.Find("Either"));
    EXPECT_EQ(either->Members.ToVector(), std::vector<std::string>{"al"});
    // The deleted row "len" carried the mark, and the mark does not move on to the remaining row,
    // so the union ends up without a default.
    EXPECT_EQ(either->DefaultType, nullptr);  // the marked member went
}
