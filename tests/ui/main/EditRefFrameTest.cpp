#include "ui/main/EditRefUnit.h"
#include "ui/main/EditRefWorld.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

QStringList Captions(const QList<QAction*>& actions) {
    QStringList out;
    for (auto* a : actions)
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

void ClearLayout() {
    QSettings s(TfrmEditRef::LayoutOrganization, TfrmEditRef::LayoutApplication);
    s.remove(TfrmEditRef::LayoutGroup);
}

}  // namespace

TEST(EditRefFrame, MenusInOrderWithShortcutsAndHelpContexts) {
    TEditRefWorld env;
    TfrmEditRef w(env.Context());
    EXPECT_EQ(w.windowTitle(), "Marovane");
    EXPECT_EQ(Captions(w.menuBar()->actions()),
              (QStringList{"&File", "&Edit", "&Types", "&Options", "&Help"}));
    auto* file = w.menuBar()->actions()[0]->menu();
    EXPECT_EQ(Captions(file->actions()), (QStringList{"&Open...", "&Revert", "-", "&Save",
                                                      "Save &As", "&Save All", "-", "E&xit"}));
    EXPECT_EQ(Captions(file->actions()[0]->menu()->actions()),
              (QStringList{"&HTML", "&CSS", "&ASP", "&SSI", "&XML", "&WML", "JavaScript", "PHP"}));

    struct Case {
        QAction* action;
        const char* shortcut;
        int help;
    } cases[] = {
        {Action(w, "actnRevert"), "Ctrl+Shift+R", 4562},
        {Action(w, "actnSaveAll"), "Ctrl+Shift+T", 655},
        {Action(w, "actnExit"), "Alt+F4", 4582},
        {Action(w, "actnAddAttribute"), "Ctrl+Shift+A", 656},
        {Action(w, "actnDelete"), "Ctrl+Shift+D", 657},
        {Action(w, "actnCompatibility"), "", 702},
        {Action(w, "actnNewType"), "Ctrl+Ins", 660},
        {Action(w, "actnEditType"), "Ctrl+E", 659},
        {Action(w, "actnShowTypes"), "Ctrl+T", 661},
        {Action(w, "actnShowProperties"), "Ctrl+P", 658},
        {Action(w, "actnColoredSections"), "", 4552},
        {Action(w, "actnHelpContents"), "F1", 6},
        {Action(w, "actnWhatsThis"), "", 10},
        {Action(w, "actnAbout"), "", 2446},
        {Action(w, "actnOpenPHP"), "", 653},
        {Action(w, "actnSaveHTML"), "", 654},
        {Action(w, "actnSaveAsSSI"), "", 4572},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.action->shortcut().toString(), c.shortcut) << c.action->text().toStdString();
        EXPECT_EQ(c.action->property("helpContext").toInt(), c.help)
            << c.action->text().toStdString();
    }
    EXPECT_FALSE(Action(w, "actnShowProperties")->isChecked());
    EXPECT_TRUE(Action(w, "actnColoredSections")->isChecked());
    EXPECT_EQ(Captions(w.findChild<QMenu*>("popupGrid")->actions()),
              (QStringList{"&Edit Type", "&Delete", "-", "&Add", "&Add Attribute"}));
}

TEST(EditRefFrame, BarLayoutIsRestoredWhenPresentAndAlwaysSaved) {
    ClearLayout();
    {
        TEditRefWorld env;
        TfrmEditRef w(env.Context());
        EXPECT_FALSE(w.findChild<QToolBar*>("barStandard")->isHidden());
        w.findChild<QToolBar*>("barStandard")->setVisible(false);
    }  // destroying the window stores the layout
    {
        QSettings s(TfrmEditRef::LayoutOrganization, TfrmEditRef::LayoutApplication);
        EXPECT_TRUE(s.childGroups().contains("Marovane"));
    }
    {
        TEditRefWorld env;
        TfrmEditRef w(env.Context());
        EXPECT_TRUE(w.findChild<QToolBar*>("barStandard")->isHidden());
    }
    ClearLayout();
}

TEST(EditRefFrame, AboutOpensTheAboutBox) {
    TEditRefWorld env;
    TfrmEditRef w(env.Context());
    env.windows.Expect("About");
    Action(w, "actnAbout")->trigger();
    EXPECT_EQ(env.windows.Opened(), std::vector<std::string>{"About"});
}
