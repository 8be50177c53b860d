#include "ui/main/EditRefWorld.h"

#include "model/SyntaxParser2.h"
#include "platform/Files.h"
#include "rows/Problems.h"
#include "rows/RowSet.h"
#include "types/TypeRedefine.h"
#include "ui/MouseTesting.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"
#include "ui/main/ProblemsPanel.h"
#include "ui/pane/PropertyPane.h"
#include "ui/pane/TagPage.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <memory>
#include <string>

namespace {

void ClearLayout() {
    QSettings s(TfrmEditRef::LayoutOrganization, TfrmEditRef::LayoutApplication);
    s.remove(TfrmEditRef::LayoutGroup);
}

enum TColumn { colKind, colFile, colPlace, colText };

// The window on small references whose model a test fills with its own
// entries; the panel is read as the user reads it, through its list.
class ProblemsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearLayout();
        window = std::make_unique<TfrmEditRef>(w.Context());
        ASSERT_FALSE(window->Terminated());
        w.ClearModel();
    }
    void TearDown() override {
        window.reset();
        ClearLayout();
    }

    QTreeView& List() { return window->ProblemsPanel().List(); }
    QAction* ShowCommand() { return Action(*window, "actnShowProblems"); }
    // The grid shows the entries put into the model, and the panel is opened,
    // which finds the problems.
    void ShowPanel() {
        window->FillGrid();
        ShowCommand()->trigger();
    }
    std::string Cell(int row, int column) {
        return List().model()->index(row, column).data().toString().toStdString();
    }
    // The row of a problem of `kind` whose place or explanation names
    // `name`; -1 when the panel lists none.
    int RowOf(TProblemKind kind, const std::string& name) {
        for (int r = 0; r < List().model()->rowCount(); ++r)
            if (Cell(r, colKind) == ProblemKindName(kind) &&
                (Cell(r, colPlace).find(name) != std::string::npos ||
                 Cell(r, colText).find(name) != std::string::npos))
                return r;
        return -1;
    }
    bool Listed(TProblemKind kind, const std::string& name) { return RowOf(kind, name) >= 0; }

    // Types into a cell of the grid's current row, as its editor stores it.
    void Type(int field, const char* text) {
        TGroupedModel& model = window->GridModel();
        const QModelIndex cell =
            model.IndexOfKey(window->Rows().CurrentKey(), model.ColumnOfField(field));
        ASSERT_TRUE(cell.isValid());
        ASSERT_TRUE(model.setData(cell, QString::fromUtf8(text), Qt::EditRole));
    }
    void SelectAttribute(const char* attr) {
        ASSERT_TRUE(window->Rows().Locate("ATTR", TFieldValue(attr)));
        window->Grid().SelectKey(window->Rows().CurrentKey());
    }
    // Leaves the current row for another one: the row is stored.
    void LeaveRow() {
        window->Grid().CommitEdit();
        const TRowSet& rows = window->Rows();
        const int other = rows.FindRow([&](int r) { return rows.KeyAt(r) != rows.CurrentKey(); });
        ASSERT_GE(other, 0);
        window->Grid().setCurrentIndex(window->GridModel().IndexOfKey(rows.KeyAt(other)));
        ASSERT_EQ(rows.State(), TRowSetState::Browse);
    }

    // One problem of each kind, each named so that it is found by its name.
    void OneOfEachKind() {
        w.Entry(ttHTML, "A", {{"href", nullptr}});  // an attribute without a type
        w.Type("Lonely");                           // a type nothing uses
        w.Ref().SetCompatibility("Gone.x", 3);      // a key of a tag that does not exist
        w.Entry(ttHTML, "Quux");                    // two tags equal but for case
        w.Ref().Tags(ttHTML).Add("QUUX", std::make_unique<TTagList>());
        w.Entry(ttHTML, "Q");  // a rule naming a tag that does not exist
        RulesOf("Q")->AddRule("Nowhere", rkEmbracing);
    }
    TTagRulesSet* RulesOf(const char* tag) {
        return static_cast<TTagRulesSet*>(w.Syntax().GetRules(ttHTML)->AddRulesSet(tag));
    }
    // Selects the tag row of an HTML tag, as a click on it does.
    void SelectTag(const char* tag) {
        const TRowSet& rows = window->Rows();
        const int row = rows.FindRow([&](int r) { return rows.Value(r, fldTAG).Text() == tag; });
        ASSERT_GE(row, 0) << tag;
        window->Grid().setCurrentIndex(window->GridModel().IndexOfKey(rows.KeyAt(row)).parent());
    }

    TEditRefWorld w{TEditRefWorld::Small};
    std::unique_ptr<TfrmEditRef> window;
};

}  // namespace

// The option shows the panel below the grid and hides it again; hidden, the
// panel keeps no problems. It is an Options command with its help topic.
TEST_F(ProblemsPanelTest, TheOptionShowsAndHidesThePanel) {
    auto* options = window->menuBar()->actions()[3]->menu();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->actions().contains(ShowCommand()));
    EXPECT_EQ(ShowCommand()->text(), "Show P&roblems");
    EXPECT_EQ(ShowCommand()->property("helpContext").toInt(), 4902);
    EXPECT_TRUE(ShowCommand()->isCheckable());

    auto& panel = window->ProblemsPanel();
    EXPECT_FALSE(ShowCommand()->isChecked());
    EXPECT_TRUE(panel.isHidden());
    EXPECT_EQ(window->dockWidgetArea(&panel), Qt::BottomDockWidgetArea);
    EXPECT_EQ(panel.windowTitle(), "Problems");

    w.Entry(ttHTML, "A", {{"href", nullptr}});
    ShowPanel();
    EXPECT_TRUE(ShowCommand()->isChecked());
    EXPECT_FALSE(panel.isHidden());
    EXPECT_TRUE(Listed(TProblemKind::NoType, "href"));

    ShowCommand()->trigger();
    EXPECT_TRUE(panel.isHidden());
    EXPECT_EQ(List().model()->rowCount(), 0);
    // A change while hidden is found when the panel is shown again.
    w.Entry(ttHTML, "B", {{"src", nullptr}});
    ShowCommand()->trigger();
    EXPECT_TRUE(Listed(TProblemKind::NoType, "href"));
    EXPECT_TRUE(Listed(TProblemKind::NoType, "src"));
}

// Whether the panel is shown is kept with the bar layout; the next window
// finds the problems of what it loaded.
TEST_F(ProblemsPanelTest, TheShownPanelIsShownAgainInTheNextRun) {
    ShowCommand()->trigger();
    window.reset();
    w.Install(TRefFile::Compat, R"({"file": "compat", "entries": [{"key": "Gone.x", "code": 3}]})");
    TfrmEditRef again(w.Context());
    EXPECT_TRUE(Action(again, "actnShowProblems")->isChecked());
    EXPECT_FALSE(again.ProblemsPanel().isHidden());
    window.reset(new TfrmEditRef(w.Context()));
}

// Every kind of problem is listed with its file and place.
TEST_F(ProblemsPanelTest, OneProblemOfEachKindIsListed) {
    OneOfEachKind();
    ShowPanel();
    const std::string html = Files::ExtractFileName(w.Path(TRefFile::HTML));
    const std::string types = Files::ExtractFileName(w.Path(TRefFile::Types));
    const std::string compat = Files::ExtractFileName(w.Path(TRefFile::Compat));
    struct TCase {
        TProblemKind kind;
        const char* name;
        std::string file;
    } cases[] = {
        {TProblemKind::NoType, "href", html},
        {TProblemKind::UnusedType, "Lonely", types},
        {TProblemKind::OrphanCompat, "Gone", compat},
        {TProblemKind::CaseDuplicate, "QUUX", html},
        {TProblemKind::MissingRuleTag, "Nowhere", html},
    };
    for (const TCase& c : cases) {
        const int row = RowOf(c.kind, c.name);
        ASSERT_GE(row, 0) << ProblemKindName(c.kind) << " " << c.name;
        EXPECT_EQ(Cell(row, colFile), c.file) << c.name;
        EXPECT_FALSE(Cell(row, colText).empty()) << c.name;
    }
}

// A double click, or Enter, on a problem goes to it: the grid row of an
// entry, the types list at the type, the compatibility editor at the key.
TEST_F(ProblemsPanelTest, ActivatingAProblemGoesToIt) {
    OneOfEachKind();
    ShowPanel();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    struct TCase {
        TProblemKind kind;
        const char* name;
        bool byKey;
        const char* opens;  // the window opened; none for a row of the grid
        std::function<void()> check;
    } cases[] = {
        {TProblemKind::NoType, "href", false, nullptr,
         [&] {
             EXPECT_EQ(window->SelectedTag(), "A");
             EXPECT_EQ(window->SelectedAttr(), "href");
         }},
        {TProblemKind::MissingRuleTag, "Nowhere", true, nullptr,
         [&] {
             EXPECT_EQ(window->SelectedTag(), "Q");
             EXPECT_EQ(window->GridModel().Level(window->Grid().currentIndex()), 1);
         }},
        {TProblemKind::UnusedType, "Lonely", false, "ShowTypes",
         [&] { EXPECT_EQ(w.windows.Type.name, "Lonely"); }},
        {TProblemKind::OrphanCompat, "Gone", true, "Compatibility",
         [&] { EXPECT_EQ(w.windows.CompatKey, "Gone.x"); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        window->Grid().setCurrentIndex(window->GridModel().index(0, 0));
        if (c.opens)
            w.windows.Expect(c.opens);
        const int row = RowOf(c.kind, c.name);
        ASSERT_GE(row, 0);
        const QModelIndex at = List().model()->index(row, colPlace);
        if (c.byKey) {
            List().setFocus();
            List().setCurrentIndex(at);
            QTest::keyClick(&List(), Qt::Key_Return);
        } else {
            DoubleClick(List().viewport(), List().visualRect(at).center());
        }
        QApplication::processEvents();
        c.check();
    }
    EXPECT_EQ(w.windows.Opened(), (std::vector<std::string>{"ShowTypes", "Compatibility"}));
}

// A stored edit in the grid mends or makes a problem, and the list follows at
// once: only what the edit touched is looked at again.
TEST_F(ProblemsPanelTest, AStoredEditUpdatesTheList) {
    struct TCase {
        const char* what;
        std::function<void()> edit;
        TProblemKind kind;
        const char* name;
        bool listedAfter;
    } cases[] = {
        {"a type for the attribute without one",
         [&] {
             SelectAttribute("href");
             Type(fldTYPE, "URL");
             LeaveRow();
         },
         TProblemKind::NoType, "href", false},
        {"the only attribute of a type deleted",
         [&] {
             SelectAttribute("only");
             w.messages.Answer(TMsgAnswer::Yes);
             Action(*window, "actnDelete")->trigger();
         },
         TProblemKind::UnusedType, "Lonely", true},
        {"another type for the only attribute of a type",
         [&] {
             SelectAttribute("only");
             Type(fldTYPE, "Text");
             LeaveRow();
         },
         TProblemKind::UnusedType, "Lonely", true},
        // Written by the tag page when the tag is left.
        {"a tag renamed to the name a rule gives",
         [&] {
             Action(*window, "actnShowProperties")->setChecked(true);
             SelectTag("X");
             auto* name = window->Pane().TagPage()->findChild<QLineEdit*>("editName");
             ASSERT_NE(name, nullptr);
             name->selectAll();
             QTest::keyClicks(name, "Nowhere");
             w.messages.Answer(TMsgAnswer::Yes);
             SelectTag("A");
             ASSERT_TRUE(w.Ref().Tags(ttHTML).Contains("Nowhere"));
         },
         TProblemKind::MissingRuleTag, "Nowhere", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        ShowCommand()->setChecked(false);
        w.ClearModel();
        w.Entry(ttHTML, "A", {{"href", nullptr}});
        w.Type("Lonely");
        w.Attr(ttHTML, "B", "only", "Lonely");
        w.Attr(ttHTML, "B", "other", "Text");
        w.Entry(ttHTML, "Q");
        RulesOf("Q")->AddRule("Nowhere", rkEmbracing);
        w.Entry(ttHTML, "X");
        RulesOf("X");
        ShowPanel();
        ASSERT_EQ(Listed(c.kind, c.name), !c.listedAfter);
        c.edit();
        EXPECT_EQ(Listed(c.kind, c.name), c.listedAfter);
    }
}

// The list is refilled under the user's selection: the focused problem stays
// focused, and the list stays scrolled where it was, when another problem is
// mended.
TEST_F(ProblemsPanelTest, TheFocusedProblemAndTheScrollPositionStay) {
    for (int i = 0; i < 40; ++i)
        w.Entry(ttHTML, "T" + std::to_string(100 + i), {{"src", nullptr}});
    w.Entry(ttHTML, "A", {{"href", nullptr}});
    ShowPanel();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const int focused = RowOf(TProblemKind::NoType, "T130");
    ASSERT_GE(focused, 0);
    List().setCurrentIndex(List().model()->index(focused, colKind));
    List().scrollTo(List().currentIndex(), QAbstractItemView::PositionAtCenter);
    const int scrolled = List().verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    SelectAttribute("href");
    Type(fldTYPE, "URL");
    LeaveRow();
    ASSERT_FALSE(Listed(TProblemKind::NoType, "href"));
    EXPECT_EQ(List().currentIndex().row(), RowOf(TProblemKind::NoType, "T130"));
    EXPECT_EQ(List().verticalScrollBar()->value(), scrolled);
}

// The windows that change much at once have the problems found again when
// they close.
TEST_F(ProblemsPanelTest, TheProblemsAreFoundAgainAfterTheWindowsThatChangeMuch) {
    struct TCase {
        const char* command;
        const char* window;
        std::function<void()> user;  // what the user does in the window
        TProblemKind kind;
        const char* name;
        bool listedAfter;
    } cases[] = {
        {"actnShowTypes", "ShowTypes",
         [&] { DeleteType(w.Types(), FindType(w.Types(), "Lonely")); }, TProblemKind::UnusedType,
         "Lonely", false},
        {"actnNewType", "NewType",
         [&] {
             w.Type("Fresh");
             w.windows.Type.name = "Fresh";
         },
         TProblemKind::UnusedType, "Fresh", true},
        {"actnCompatibility", "Compatibility", [&] { w.Ref().SetCompatibility("Gone.y", 3); },
         TProblemKind::OrphanCompat, "Gone.y", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.window);
        ShowCommand()->setChecked(false);
        w.ClearModel();
        w.Attr(ttHTML, "A", "href", "Text");
        if (FindType(w.Types(), "Lonely") == nullptr)
            w.Type("Lonely");
        ShowPanel();
        ASSERT_EQ(Listed(c.kind, c.name), !c.listedAfter);
        w.windows.Expect(c.window, [&] {
            c.user();
            return true;
        });
        Action(*window, c.command)->trigger();
        EXPECT_EQ(Listed(c.kind, c.name), c.listedAfter);
    }
}
