#include "GridRows.h"
#include "SmallReferences.h"

#include "base/Kinds.h"
#include "model/ReferenceEntries.h"
#include "model/ReferenceModel.h"
#include "platform/Collation.h"
#include "platform/qt/QtMessages.h"
#include "platform/qt/QtSystemInfo.h"
#include "platform/qt/QtText.h"
#include "rows/ReferenceRows.h"
#include "rows/RowSet.h"
#include "shell/Globals.h"
#include "shell/Settings.h"
#include "types/PropTypeSupport.h"
#include "types/TypeBuilders.h"
#include "ui/QtWindows.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"
#include "ui/main/EditRefUnit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The user of the add and delete commands: names the new tag and says Yes.
class TBenchUser : public TQtWindows, public IMessages {
public:
    std::string NextTag;
    bool AddTag(std::string& name, int& endTagCode, const TNameCheck& check) override {
        name = NextTag;
        endTagCode = 0;
        return !check || check(name);
    }
    TMsgAnswer Show(const std::string&, const std::string&, TMsgIcon, TMsgButtons) override {
        return TMsgAnswer::Yes;
    }
};

struct TBenchWindow {
    std::filesystem::path folder;
    TQtSystemInfo info;
    TGlobals globals;
    TSettings settings;
    TBenchUser user;
    IMessages& messages = user;
    TQtFileDialogs dialogs;
    TQtWindows& windows = user;
    std::unique_ptr<TfrmEditRef> window;

    TBenchWindow()
        : folder(std::filesystem::temp_directory_path() /
                 ("marovane-fillgrid-" + std::to_string(QCoreApplication::applicationPid()))) {
        WriteSmallReferences(folder, settings);
        CreateGlobals(globals, info);
        window = std::make_unique<TfrmEditRef>(
            TEditRefContext{globals, settings, messages, dialogs, windows, nullptr});
        if (window->Terminated())
            throw std::runtime_error("the references in " + folder.string() + " did not load");
        FillGridRows(globals);
        window->FillGrid();
        window->show();
        QApplication::processEvents();
    }
    ~TBenchWindow() {
        window.reset();
        FreeGlobals(globals);
        std::filesystem::remove_all(folder);
    }
};

// The rebuild the commands run: rows from the model, one reset of the grid,
// the groups opened and the previous row selected again.
void BM_FillGrid(benchmark::State& state) {
    TBenchWindow bench;
    for (auto _ : state)
        bench.window->FillGrid();
    state.counters["rows"] = bench.window->Rows().RowCount();
    state.SetItemsProcessed(state.iterations() * bench.window->Rows().RowCount());
}
BENCHMARK(BM_FillGrid)->Unit(benchmark::kMillisecond);

// What the user waits for: the rebuild and the first paint of the grid.
void BM_FillGridAndPaint(benchmark::State& state) {
    TBenchWindow bench;
    for (auto _ : state) {
        bench.window->FillGrid();
        QApplication::processEvents();
        bench.window->Grid().viewport()->repaint();
    }
    state.counters["rows"] = bench.window->Rows().RowCount();
}
BENCHMARK(BM_FillGridAndPaint)->Unit(benchmark::kMillisecond);

// The yardstick: the same rows, grouped the same way, put into a
// QStandardItemModel tree with sorted groups and shown expanded.
class TStandardItemTree {
public:
    explicit TStandardItemTree(const TBenchWindow& bench) {
        const TRowSet& rows = bench.window->Rows();
        const int fSection = rows.FieldIndex("SECTION"), fTag = rows.FieldIndex("TAG"),
                  fAttr = rows.FieldIndex("ATTR"), fType = rows.FieldIndex("TYPE");
        for (int r = 0; r < rows.RowCount(); ++r) {
            auto text = [&](int f) { return ToQString(std::string(rows.Value(r, f).Text())); };
            data_.push_back({text(fSection), text(fTag), text(fAttr), text(fType), QString()});
        }
        view_.resize(bench.window->Grid().size());
        view_.show();
    }
    std::size_t Rows() const { return data_.size(); }

    void Fill() {
        auto* model = new QStandardItemModel(0, 3, &view_);
        model->setSortRole(Qt::UserRole);
        QHash<QString, QStandardItem*> sections, tags;
        for (const auto& row : data_) {
            QStandardItem*& section = sections[row.section];
            if (!section) {
                section = new QStandardItem(row.section);
                section->setData(row.section.toLower(), Qt::UserRole);
                model->appendRow(section);
            }
            QStandardItem*& tag = tags[row.section + QLatin1Char('\n') + row.tag];
            if (!tag) {
                tag = new QStandardItem(row.tag);
                tag->setData(row.tag.toLower(), Qt::UserRole);
                section->appendRow(tag);
            }
            auto* attr = new QStandardItem(row.attr);
            attr->setData(row.attr.toLower(), Qt::UserRole);
            tag->appendRow({attr, new QStandardItem(row.type), new QStandardItem(row.compat)});
        }
        model->sort(0);
        QAbstractItemModel* old = view_.model();
        view_.setModel(model);
        delete old;
        view_.expandAll();
        QApplication::processEvents();
    }

private:
    struct TRow {
        QString section, tag, attr, type, compat;
    };
    std::vector<TRow> data_;
    QTreeView view_;
};

void BM_StandardItemTree(benchmark::State& state) {
    TBenchWindow bench;
    TStandardItemTree tree(bench);
    for (auto _ : state)
        tree.Fill();
    state.counters["rows"] = static_cast<double>(tree.Rows());
}
BENCHMARK(BM_StandardItemTree)->Unit(benchmark::kMillisecond);

// Both in turn, so that they run at the same speed of the machine, whose
// speed changes over minutes: the ratio is the tree's time over FillGrid's.
// A tree fill leaves part of its cost to the next one (timed alone, one right
// after the FillGrids takes 87 ms, the one after it 220 ms), so the tree is
// timed over two fills in a row. FillGrid's six include the first after the
// tree, which finds its data out of the caches and pays for glibc sorting the
// blocks the tree freed.
void BM_FillGridAgainstStandardItemTree(benchmark::State& state) {
    TBenchWindow bench;
    TStandardItemTree tree(bench);
    using TClock = std::chrono::steady_clock;
    TClock::duration fill{}, yardstick{};
    constexpr int Fills = 6, TreeFills = 2;
    for (auto _ : state) {
        const TClock::time_point start = TClock::now();
        for (int i = 0; i < Fills; ++i)
            bench.window->FillGrid();
        const TClock::time_point middle = TClock::now();
        for (int i = 0; i < TreeFills; ++i)
            tree.Fill();
        fill += middle - start;
        yardstick += TClock::now() - middle;
    }
    auto ms = [&](TClock::duration d, int per) {
        return std::chrono::duration<double, std::milli>(d).count() / per /
               static_cast<double>(state.iterations());
    };
    state.counters["FillGrid_ms"] = ms(fill, Fills);
    state.counters["tree_ms"] = ms(yardstick, TreeFills);
    state.counters["ratio"] = ms(yardstick, TreeFills) / ms(fill, Fills);
}
BENCHMARK(BM_FillGridAgainstStandardItemTree)->Unit(benchmark::kMillisecond);

// Moving the selection between rows of different tags: the window's
// selection-change handler runs on every move.
void BM_SelectionChange(benchmark::State& state) {
    TBenchWindow bench;
    auto* view = &bench.window->Grid();
    auto* model = &bench.window->GridModel();
    const TRowSet& rows = bench.window->Rows();
    QModelIndex a = model->IndexOfRow(0), b = model->IndexOfRow(rows.RowCount() / 2);
    bool flip = false;
    for (auto _ : state) {
        view->setCurrentIndex(flip ? a : b);
        flip = !flip;
        QApplication::processEvents();
    }
    state.counters["rows"] = rows.RowCount();
}
BENCHMARK(BM_SelectionChange)->Unit(benchmark::kMicrosecond);

// A rebuild right after the add and delete commands changed the model and
// the rows (a new tag's row inserted, then its rows removed) against a plain
// rebuild, timed in turn so that the machine's speed changes alike for both.
void BM_FillGridAfterAddAndDelete(benchmark::State& state) {
    TBenchWindow bench;
    TfrmEditRef& window = *bench.window;
    auto command = [&](const char* name) { window.findChild<QAction*>(name)->trigger(); };
    using TClock = std::chrono::steady_clock;
    TClock::duration plain{}, afterAdd{}, afterDelete{};
    auto timed = [&](TClock::duration& sum) {
        const TClock::time_point start = TClock::now();
        window.FillGrid();
        sum += TClock::now() - start;
    };
    int added = 0;
    for (auto _ : state) {
        timed(plain);
        const std::string tag = "ADDED" + std::to_string(added++);
        bench.user.NextTag = tag;
        command("actnAddHTMLTag");
        window.Rows().Cancel();  // the first attribute is left unnamed
        timed(afterAdd);
        const int row = window.Rows().FindRow(
            [&](int r) { return window.Rows().Value(r, fldTAG).Text() == tag; });
        window.Grid().setCurrentIndex(window.GridModel().IndexOfRow(row));
        command("actnDelete");
        timed(afterDelete);
    }
    auto ms = [&](TClock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["plain_ms"] = ms(plain);
    state.counters["afterAdd"] = ms(afterAdd) / ms(plain);
    state.counters["afterDelete"] = ms(afterDelete) / ms(plain);
}
BENCHMARK(BM_FillGridAfterAddAndDelete)->Unit(benchmark::kMillisecond);

// A keystroke in the find bar with "Hide other rows" on: the text found
// anew in every row and the grid's tree built again over the rows kept, the
// rows themselves left as they are. The texts alternate as when the user
// types a character and takes it back: most rows kept, then a tenth of them.
void Refilter(benchmark::State& state, const QString& wide, const QString& narrow) {
    TBenchWindow bench;
    TfrmEditRef& window = *bench.window;
    window.findChild<QAction*>("actnFind")->trigger();
    window.findChild<QCheckBox*>("chkHideOthers")->setChecked(true);
    auto* field = window.findChild<QLineEdit*>("edtFind");
    bool flip = false;
    for (auto _ : state) {
        field->setText(flip ? narrow : wide);
        flip = !flip;
    }
    state.counters["rows"] = window.Rows().RowCount();
    state.counters["shown"] = static_cast<double>(window.GridModel().ShownRows().size());
}

void BM_Refilter(benchmark::State& state) {
    Refilter(state, QStringLiteral("attribute"), QStringLiteral("attribute1"));
}
BENCHMARK(BM_Refilter)->Unit(benchmark::kMillisecond);

void BM_RefilterRegex(benchmark::State& state) {
    Refilter(state, QStringLiteral("/^attr.*[0-9]$"), QStringLiteral("/^attr.*1$"));
}
BENCHMARK(BM_RefilterRegex)->Unit(benchmark::kMillisecond);

// A keystroke's refilter against a FillGrid, in turn, so that both run at the
// same speed of the machine: the ratio is the refilter's time over FillGrid's.
void BM_RefilterAgainstFillGrid(benchmark::State& state) {
    TBenchWindow bench;
    TfrmEditRef& window = *bench.window;
    window.findChild<QAction*>("actnFind")->trigger();
    window.findChild<QCheckBox*>("chkHideOthers")->setChecked(true);
    auto* field = window.findChild<QLineEdit*>("edtFind");
    using TClock = std::chrono::steady_clock;
    TClock::duration refilter{}, fill{};
    constexpr int Keys = 4;
    for (auto _ : state) {
        const TClock::time_point start = TClock::now();
        for (int i = 0; i < Keys; ++i)
            field->setText(i % 2 == 0 ? QStringLiteral("attribute") : QStringLiteral("attribute1"));
        refilter += TClock::now() - start;
        // The yardstick is the plain rebuild, without a text.
        field->clear();
        const TClock::time_point middle = TClock::now();
        window.FillGrid();
        fill += TClock::now() - middle;
    }
    auto ms = [&](TClock::duration d, int per) {
        return std::chrono::duration<double, std::milli>(d).count() / per /
               static_cast<double>(state.iterations());
    };
    state.counters["refilter_ms"] = ms(refilter, Keys);
    state.counters["FillGrid_ms"] = ms(fill, 1);
    state.counters["ratio"] = ms(refilter, Keys) / ms(fill, 1);
}
BENCHMARK(BM_RefilterAgainstFillGrid)->Unit(benchmark::kMillisecond);

}  // namespace
