#include "base/HelpContexts.h"
#include "platform/FileSystem.h"
#include "shell/CompatFiles.h"
#include "shell/ReviewChanges.h"
#include "shell/WebImport.h"
#include "support/TempDir.h"
#include "types/PropTypeSupport.h"
#include "ui/Help.h"
#include "ui/QtWindows.h"
#include "ui/dialogs/DialogTesting.h"
#include "ui/main/EditRefWorld.h"

#include <QApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// The focused control by its object name (an inner part, such as the editor
// of a combo box, by its control's name); "<none>" without focus.
std::string FocusedControl() {
    QWidget* focus = QApplication::focusWidget();
    while (focus && focus->objectName().isEmpty() && !focus->isWindow())
        focus = focus->parentWidget();
    return focus ? focus->objectName().toStdString() : "<none>";
}

}  // namespace

// Every window takes the keyboard at once: when it opens, as the user opens
// it over the main window, its first field has the focus.
TEST(WindowFocusTest, TheFirstFieldHasTheFocusWhenAWindowOpens) {
    TQtWindows windows;
    TEditRefWorld world(TEditRefWorld::Small);
    TEditRefContext context{world.globals, world.settings, world.messages, world.dialogs, windows};
    TfrmEditRef main(context);
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    EXPECT_EQ(FocusedControl(), "gridReference");

    TTypesContext types{world.globals, world.settings, world.messages, windows};
    TCompatContext compat{world.Ref(), world.settings, world.messages, world.dialogs,
                          RealFileSystem()};
    TTempDir sources;
    sources.Write("html.json", R"({"tags": [{"name": "dialog"}]})");
    TImportContext import{
        world.globals, world.messages, world.dialogs, {sources.File("html.json")}};
    std::string text = "text";
    std::string tagName;
    int endTag = 0;
    EntryDialogs::TNewOperator op;
    struct TCase {
        const char* window;
        std::function<void()> open;
        const char* first;
        // Whether Tab is to come round to the first field again; a grid
        // keeps Tab for its cells.
        bool tabComesRound;
    } cases[] = {
        {"about box", [&] { windows.About(); }, "btnOk", true},
        {"one-line input", [&] { windows.InputLine("Name:", "Rename", text, {}); }, "editLine",
         true},
        {"tag dialog", [&] { windows.AddTag(tagName, endTag, {}); }, "editTagName", true},
        {"choice of a type",
         [&] {
             TItemChoice choice;
             choice.Caption = "Set Type";
             choice.Items = {"Text", "URL"};
             choice.Chosen = 1;
             int chosen = 0;
             windows.ChooseItem(choice, chosen);
         },
         "cboxItem", true},
        {"choice of a compatibility",
         [&] {
             TItemChoice choice;
             choice.Items = {"HTML Standard", "N/A"};
             choice.CompatValues = {0, -1};
             int chosen = 0;
             windows.ChooseItem(choice, chosen);
         },
         "cboxItem", true},
        {"operator dialog", [&] { windows.AddOperator(world.Ref(), op, {}); }, "editName", true},
        {"new-type wizard by Ctrl+Insert",
         [&] { QTest::keyClick(&main, Qt::Key_Insert, Qt::ControlModifier); }, "editTypeName",
         true},
        // The editor opens on the page of the type's kind.
        {"type editor", [&] { windows.EditType(types, *FindType(world.Types(), "URL")); },
         "lboxTextFormats", true},
        {"types list", [&] { windows.ShowTypes(types, "Text"); }, "tlTypes", false},
        {"compatibility editor", [&] { windows.Compatibility(compat); }, "gridCompat", false},
        {"import window", [&] { windows.Import(import); }, "treePlan", true},
        {"review of the changes",
         [&] {
             TReviewPlace place;
             windows.ReviewChanges({TFileReview{TRefFile::HTML, "html40.ref", {}, {}}}, place);
         },
         "treeChanges", true},
    };
    for (const TCase& c : cases) {
        std::string focused = "<not opened>";
        WhileModal(
            [&](QDialog& dialog) {
                // Not qWaitForWindowActive: it takes a dialog for active while
                // the window it belongs to is.
                EXPECT_TRUE(QTest::qWaitFor([&] {
                    return QApplication::activeWindow() == &dialog;
                })) << c.window;
                focused = FocusedControl();
                if (c.tabComesRound) {
                    int tabs = 0;
                    do
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    while (++tabs < 20 && FocusedControl() != focused);
                    EXPECT_EQ(FocusedControl(), focused) << c.window << ": Tab never came round";
                }
                dialog.reject();
            },
            [&] {
                c.open();
                return 0;
            });
        EXPECT_EQ(focused, c.first) << c.window;
        QApplication::setActiveWindow(&main);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main)) << c.window;
    }

    // The help window is no dialog of the user's work: it opens beside, on
    // its text.
    windows.Help(HelpContext::MainContents);
    ASSERT_NE(windows.HelpWindow(), nullptr);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return QApplication::activeWindow() == windows.HelpWindow(); }));
    EXPECT_EQ(FocusedControl(), "txtHelp");
    windows.HelpWindow()->close();
}
