/*
 * Tests the context help from the topic texts up to the windows a user sees. Help contexts are
 * numbers kept in the "helpContext" property of widgets and actions. The tests look them up in
 * THelpTopics, copy topic texts into what's-this texts with InstallWhatsThis, and follow them
 * through F1, the help window and the what's-this pop-up. Several tests work with real active
 * windows and focus, so they show a window and wait for its activation before they send clicks or
 * keys.
 */
#include "ui/Help.h"
#include "base/HelpContexts.h"
#include "platform/FileSystem.h"
#include "shell/HelpTopics.h"
#include "support/TempDir.h"
#include "ui/QtWindows.h"
#include "ui/compat/EditCompatUnit.h"
#include "ui/dialogs/DialogTesting.h"
#include "ui/dialogs/EditOperatorUnit.h"
#include "ui/dialogs/InputLineUnit.h"
#include "ui/dialogs/SyntaxEditTag.h"
#include "ui/main/EditRefWorld.h"
#include "ui/types/TypeEditor.h"
#include "ui/types/TypeWizard.h"
#include "ui/types/TypesList.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWhatsThis>
#include <gtest/gtest.h>
#include <map>

namespace {

// Every non-zero help context of a window's widgets and commands, with the
// object that carries it.
std::map<int, QString> HelpContextsOf(const QObject& window) {
    std::map<int, QString> contexts;
    // findChildren searches the whole tree below the window but leaves out the window itself, so
    // the window is put in front by hand. The const_cast only fits the list's element type; the
    // objects are just read.
    QList<QObject*> objects = window.findChildren<QObject*>();
    objects.prepend(const_cast<QObject*>(&window));
    // emplace keeps the first entry of a key, so a context carried by several objects of one
    // window is reported once, under the first object's name. A missing property converts to 0 and
    // is skipped.
    for (const QObject* object : objects)
        if (int context = object->property("helpContext").toInt())
            contexts.emplace(context, object->objectName());
    return contexts;
}

// The what's-this pop-up on the screen, if any.
QWidget* WhatsThisPopup() {
    // The pop-up is recognised by the class name of Qt's internal widget, because QWhatsThis gives
    // no access to it. A pop-up that is hidden but not yet deleted does not count.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && QByteArray(w->metaObject()->className()) == "QWhatsThat")
            return w;
    return nullptr;
}

}  // namespace

// The help installed beside the program explains every control and command
// of the windows that has a help context.
TEST(HelpTest, EveryHelpContextOfTheWindowsHasATopic) {
    const THelpTopics topics = THelpTopics::Load(THelpTopics::DefaultFolder());
    // Without any topics each context below would fail on its own; stopping here names the folder
    // that was searched instead.
    ASSERT_FALSE(topics.Empty()) << THelpTopics::DefaultFolder();

    // Declared before the windows that use it, so it is destroyed after them.
    TEditRefWorld world(TEditRefWorld::Small);
    TfrmEditRef main(world.Context());
    TfrmEditTag tag;
    TfrmEditOperator op(world.Ref());
    TfrmInputLine input;
    TTypesContext types{world.globals, world.settings, world.messages, world.windows};
    TfrmTypesList typesList(types, RealFileSystem());
    TfrmTypeWizard wizard(types);
    TfrmTypeEditor editor(types);
    TCompatContext compatContext{world.Ref(), world.settings, world.messages, world.dialogs,
                                 RealFileSystem()};
    TfrmCompatEditor compat(compatContext);
    int found = 0;
    for (const QObject* window : std::initializer_list<const QObject*>{
             &main, &tag, &op, &input, &typesList, &wizard, &editor, &compat})
        for (const auto& [context, name] : HelpContextsOf(*window)) {
            // Counts contexts per window: one that appears in two windows adds two.
            ++found;
            EXPECT_TRUE(topics.Has(context))
                << window->objectName().toStdString() << ": " << name.toStdString() << " has "
                << context << ", which the help lacks";
        }
    // Guards against an empty pass: if the windows stopped carrying contexts, the loop would check
    // nothing and still succeed.
    EXPECT_GE(found, 20);
}

TEST(HelpTest, WhatsThisTextsComeFromTheTopicsOfTheHelpContexts) {
    THelpTopics topics;
    // Two topics in one page: each runs from its own heading to the next one or to the end of the
    // body, so the text of 970 stops right before the heading of 44.
    topics.AddFile("t.html", "<body><h3><a name=\"970\"></a>Tag name</h3><p>The name.</p>"
                             "<h3><a name=\"44\"></a>Cancel</h3><p>Closes.</p></body>");
    TfrmEditTag dialog;
    auto* cancel = Control<QPushButton>(dialog, "btnCancel");
    // An old text shows that the installation overwrites what is there and does not just fill in
    // empty ones.
    cancel->setWhatsThis("stale");
    InstallWhatsThis(&dialog, topics);

    EXPECT_EQ(Control<QLineEdit>(dialog, "editTagName")->whatsThis(),
              "<h3><a name=\"970\"></a>Tag name</h3><p>The name.</p>");
    EXPECT_EQ(cancel->whatsThis(), "<h3><a name=\"44\"></a>Cancel</h3><p>Closes.</p>");
    // A context the help lacks, and no context at all, show nothing.
    EXPECT_EQ(Control<QPushButton>(dialog, "btnOk")->whatsThis(), "");
    // The empty text also matters for labels: InstallWhatsThis must not hand them the topic of a
    // neighbouring control.
    for (auto* label : dialog.findChildren<QLabel*>())
        EXPECT_EQ(label->whatsThis(), "") << label->text().toStdString();

    // Run again after a context changed, the texts follow.
    cancel->setProperty("helpContext", 970);
    // The button moved from context 44 to 970, so its text must change from the Cancel topic to
    // the Tag name topic.
    InstallWhatsThis(&dialog, topics);
    EXPECT_EQ(cancel->whatsThis(), "<h3><a name=\"970\"></a>Tag name</h3><p>The name.</p>");

    // Commands get theirs too.
    TEditRefWorld world(TEditRefWorld::Small);
    TfrmEditRef main(world.Context());
    // The installed help is used here, so only the end of each heading is compared, not the whole
    // topic text.
    InstallWhatsThis(&main, THelpTopics::Load(THelpTopics::DefaultFolder()));
    EXPECT_TRUE(Action(main, "actnOpenHTML")->whatsThis().contains("Open</h3>"));
    EXPECT_TRUE(Action(main, "actnRevert")->whatsThis().contains("Revert</h3>"));
    EXPECT_EQ(Action(main, "actnAddHTMLTag")->whatsThis(), "");
}

TEST(HelpTest, AControlWithoutContextTakesThatOfItsNearestParent) {
    QWidget window;
    window.setProperty("helpContext", 190);
    auto* box = new QGroupBox(&window);
    box->setProperty("helpContext", 671);
    auto* inner = new QLineEdit(box);
    auto* beside = new QLineEdit(&window);
    // The nearest context wins: inner has none, its parent box has 671, and the search ends there
    // without reaching the 190 of the window.
    EXPECT_EQ(HelpContextOf(inner), 671);
    EXPECT_EQ(HelpContextOf(box), 671);
    EXPECT_EQ(HelpContextOf(beside), 190);
    // No widget gives 0, the same answer as no context found.
    EXPECT_EQ(HelpContextOf(nullptr), 0);

    // A window's own context stops the search: none is taken from its owner.
    QDialog owned(&window);
    // The dialog's Qt parent is window, whose context is 190, yet the field gets 0: the search
    // ends at the dialog because it is a window itself.
    auto* field = new QLineEdit(&owned);
    EXPECT_EQ(HelpContextOf(field), 0);
}

TEST(HelpTest, TheHelpWindowOpensAtTheTopic) {
    TQtWindows windows;
    // The expected address is a page and an anchor, and the anchor is the number of the topic
    // shown: TagName gives dialogs.html#970. Only the last case differs, where 31337 ends at the
    // anchor 190 of the contents.
    struct TCase {
        int topic;
        const char* shown;
        const char* heading;
    } cases[] = {
        {HelpContext::MainContents, "index.html#190", "Marovane"},
        {HelpContext::Revert, "index.html#4562", "Revert"},
        {HelpContext::TagName, "dialogs.html#970", "Tag name"},
        {HelpContext::TypesListContents, "types.html#550", "Types list"},
        {HelpContext::CompatContents, "compat.html#549", "Compatibility editor"},
        {31337, "index.html#190", "Marovane"},  // a topic the help lacks: the contents
    };
    // Holds the window of the first round, to be compared with that of each later one.
    THelpWindow* first = nullptr;
    for (const TCase& c : cases) {
        windows.Help(c.topic);
        THelpWindow* help = windows.HelpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_FALSE(help->isModal());
        EXPECT_EQ(help->Shown(), c.shown);
        EXPECT_TRUE(Control<QTextBrowser>(*help, "txtHelp")->toPlainText().contains(c.heading))
            << c.shown;
        if (!first)
            first = help;
        EXPECT_EQ(help, first) << "one help window is reused";
    }
    // Contents goes back to the contents from anywhere.
    windows.Help(HelpContext::TagName);
    // The topic opened just before takes the window away from index.html#190, where the last case
    // had left it; otherwise this check would pass even if the button did nothing.
    QTest::mouseClick(Control<QPushButton>(*first, "btnContents"), Qt::LeftButton);
    EXPECT_EQ(first->Shown(), "index.html#190");
    // Its links lead to the other pages.
    auto* browser = Control<QTextBrowser>(*first, "txtHelp");
    // A relative address, as a link in a page has, is resolved against the page now shown.
    browser->setSource(QUrl("pages.html#669"));
    EXPECT_TRUE(browser->toPlainText().contains("Structural tag"));
}

TEST(HelpTest, WithoutTheHelpFolderTheWindowSaysSo) {
    TTempDir dir;
    // The test only forms this path inside the temporary folder and never creates it.
    TQtWindows windows(dir.File("nohelp/"));
    windows.Help(HelpContext::MainContents);
    ASSERT_NE(windows.HelpWindow(), nullptr);
    const QString text = Control<QTextBrowser>(*windows.HelpWindow(), "txtHelp")->toPlainText();
    EXPECT_TRUE(text.startsWith("The help of Marovane is not installed: the folder "))
        << text.toStdString();
    EXPECT_TRUE(text.contains("nohelp")) << text.toStdString();
}

TEST(HelpTest, WhatsThisShowsTheTopicOfTheControlClickedAndNothingWithout) {
    TQtWindows windows;
    TfrmEditTag dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    windows.WhatsThis();
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    QTest::mouseClick(Control<QLineEdit>(dialog, "editTagName"), Qt::LeftButton);
    QWidget* popup = WhatsThisPopup();
    ASSERT_NE(popup, nullptr);
    // One click uses up the mode, whether or not it shows a text.
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
    // Closes the first pop-up, so that the search after the next click cannot find it again.
    QWhatsThis::hideText();

    // A label carries no context: the click shows nothing and ends the mode.
    windows.WhatsThis();
    // value(0) gives null for an empty list, which the assertion below can catch, where indexing
    // would be out of range.
    QLabel* label = dialog.findChildren<QLabel*>().value(0);
    ASSERT_NE(label, nullptr);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(WhatsThisPopup(), nullptr);
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
}

// A tool-bar button stands for its command: in what's-this mode a click on it
// shows the command's topic, as the menu item of the command does.
TEST(HelpTest, WhatsThisOnAToolBarButtonShowsTheTopicOfItsCommand) {
    TQtWindows qtWindows;
    TEditRefWorld world(TEditRefWorld::Small);
    TfrmEditRef main(world.Context());
    TTypesContext types{world.globals, world.settings, world.messages, world.windows};
    TfrmTypesList typesList(types, RealFileSystem());
    int clicked = 0;
    for (QWidget* window : std::initializer_list<QWidget*>{&main, &typesList}) {
        window->show();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        auto* bar = window->findChild<QToolBar*>("barStandard");
        ASSERT_NE(bar, nullptr);
        for (QAction* action : bar->actions()) {
            // Separators have a widget on the bar too, but not a QToolButton, so the cast gives
            // null and they are passed over.
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
            if (!button)
                continue;
            // Used in failure messages only; an action without an object name is named by its
            // caption.
            const std::string name = action->objectName().isEmpty()
                                         ? action->text().toStdString()
                                         : action->objectName().toStdString();
            // This test does not call InstallWhatsThis itself, so the texts are read only after
            // the mode has been started.
            qtWindows.WhatsThis();
            ASSERT_FALSE(action->whatsThis().isEmpty()) << name;
            EXPECT_EQ(button->whatsThis().toStdString(), action->whatsThis().toStdString()) << name;
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_NE(WhatsThisPopup(), nullptr) << name;
            EXPECT_FALSE(QWhatsThis::inWhatsThisMode()) << name;
            // Leaves no pop-up and no mode behind, even after a failed expectation, so that each
            // button starts from the same state.
            QWhatsThis::hideText();
            if (QWhatsThis::inWhatsThisMode())
                QWhatsThis::leaveWhatsThisMode();
            ++clicked;
        }
        window->hide();
    }
    EXPECT_GE(clicked, 10);
}

TEST(HelpTest, F1InADialogOpensTheTopicOfTheFocusedControl) {
    TScriptedWindows windows;
    TfrmEditTag dialog;
    InstallDialogHelp(&dialog, windows);
    dialog.MakeNameEditable();
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    struct TCase {
        const char* focus;
        int topic;
    } cases[] = {{"editTagName", 970}, {"rbRequired", 971}, {"btnCancel", 44}};
    for (const TCase& c : cases) {
        Control<QWidget>(dialog, c.focus)->setFocus();
        // Set up before the key press, because the key event is handled within keyClick. The
        // lambda therefore runs while c still refers to this case.
        windows.Expect("Help", [&] {
            EXPECT_EQ(windows.HelpTopic, c.topic) << c.focus;
            return true;
        });
        // The key goes to the widget that really has the focus. Had the control refused it, the
        // topic of another one would arrive and the check would fail.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    }
    windows.Expect("WhatsThis");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1, Qt::ShiftModifier);
    // Three F1 presses and one Shift+F1, in this order, and nothing else opened.
    EXPECT_EQ(windows.Opened(), (std::vector<std::string>{"Help", "Help", "Help", "WhatsThis"}));
}

// The help window may be the active window when a command of the window
// below it opens a dialog: the dialog belongs to that window, not to the
// help, which F1 in the dialog replaces (and so deletes) by its own.
TEST(HelpTest, ADialogOpenedWhileTheHelpIsActiveOutlivesTheHelp) {
    TQtWindows windows;
    TEditRefWorld world(TEditRefWorld::Small);
    TfrmEditRef main(world.Context());
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    windows.Help(HelpContext::MainContents);
    THelpWindow* help = windows.HelpWindow();
    ASSERT_NE(help, nullptr);
    QApplication::setActiveWindow(help);
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));

    QWidget* parent = nullptr;
    // InputLine runs its own event loop until the dialog closes, so the checks are queued first
    // and run inside that loop, once the dialog is up.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Noted while the dialog is open, as it is not available after InputLine has returned.
        parent = dialog->parentWidget();
        windows.Help(HelpContext::MainContents);  // F1 in the dialog
        dialog->reject();
    });
    std::string text = "x";
    // Returns only after the queued function has rejected the dialog.
    windows.InputLine("Name:", "Rename", text, {});
    EXPECT_EQ(parent, &main);
}

// A popup (a pick list's completer, left by a cell editor that goes later)
// may be the active window when a command runs: a dialog that belonged to it
// would be deleted with it while it is open.
TEST(HelpTest, ADialogOpenedWhileAPopupIsActiveBelongsToItsWindow) {
    TQtWindows windows;
    TEditRefWorld world(TEditRefWorld::Small);
    TfrmEditRef main(world.Context());
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // A child of main in ownership, but with the Popup flag a top-level window of its own, so it
    // can be the active window.
    auto* popup = new QWidget(&main, Qt::Popup);
    popup->resize(50, 50);
    popup->show();
    QApplication::setActiveWindow(popup);
    ASSERT_TRUE(QTest::qWaitForWindowActive(popup));

    QWidget* parent = nullptr;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        parent = dialog->parentWidget();
        dialog->reject();
    });
    std::string text = "x";
    windows.InputLine("Name:", "Rename", text, {});
    EXPECT_EQ(parent, &main);
    // Deleting a child also removes it from its parent's list, so main does not delete it a second
    // time.
    delete popup;
}
