#include "model/CompatRows.h"
#include "model/ReferenceModel.h"
#include "platform/FileSystem.h"
#include "platform/qt/QtMessages.h"
#include "platform/qt/QtSystemInfo.h"
#include "platform/qt/QtText.h"
#include "rows/RowSet.h"
#include "shell/CompatFiles.h"
#include "shell/Globals.h"
#include "shell/Settings.h"
#include "ui/compat/EditCompatUnit.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

// `count` keys of every form the list holds: tags, attributes of a tag and
// in general, style properties of a tag and in general, sub-properties;
// codes 1 to 7.
void FillList(THTMLReference& ref, int count) {
    ref.Compatibility.Clear();
    for (int i = 0; ref.Compatibility.Count() < static_cast<std::size_t>(count); ++i) {
        const std::string tag = "TAG" + std::to_string(i / 16);
        const std::string name = "name" + std::to_string(i % 977);
        std::string key;
        switch (i % 6) {
        case 0:
            key = tag;
            break;
        case 1:
            key = tag + "." + name;
            break;
        case 2:
            key = "." + name + std::to_string(i);
            break;
        case 3:
            key = tag + ".!" + name;
            break;
        case 4:
            key = ".!" + name + std::to_string(i);
            break;
        default:
            key = tag + ".style." + name;
            break;
        }
        ref.Compatibility.Add(key, static_cast<std::uint8_t>(1 + (i * 7919) % 7));
    }
}

struct TBench {
    TQtSystemInfo info;
    TGlobals globals;
    TSettings settings;
    TQtMessages messages;
    TQtFileDialogs dialogs;
    std::unique_ptr<TCompatContext> context;

    explicit TBench(int keys) {
        CreateGlobals(globals, info);
        FillList(*globals.HTMLRef, keys);
        context = std::make_unique<TCompatContext>(
            TCompatContext{*globals.HTMLRef, settings, messages, dialogs, RealFileSystem()});
    }
    ~TBench() { FreeGlobals(globals); }

    // What the user waits for: the window made, its rows loaded, shown and painted.
    std::unique_ptr<TfrmCompatEditor> Open() {
        auto window = std::make_unique<TfrmCompatEditor>(*context);
        window->show();
        QApplication::processEvents();
        return window;
    }
};

// The yardstick: the same rows in a QStandardItemModel tree, grouped by
// section with the groups sorted, the rows sorted by their value, and shown
// expanded.
class TStandardItemTree {
public:
    explicit TStandardItemTree(const TRowSet& rows) {
        for (int r = 0; r < rows.RowCount(); ++r) {
            auto text = [&](int f) { return ToQString(rows.Value(r, f).Text()); };
            data_.push_back({text(TfrmCompatEditor::fldSECTION), text(TfrmCompatEditor::fldTAG),
                             text(TfrmCompatEditor::fldPROP), text(TfrmCompatEditor::fldSUB),
                             rows.Value(r, TfrmCompatEditor::fldCOMPAT).AsInteger()});
        }
        view_.resize(760, 500);
    }

    // The rows go in sorted as the grid shows them (the model's own sort
    // leaves its items' places unknown, and freeing such a tree of half a
    // million siblings then takes minutes).
    void Fill() {
        std::vector<std::size_t> order(data_.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const int ga = Group(data_[a]), gb = Group(data_[b]);
            return ga != gb ? ga < gb : data_[a].compat < data_[b].compat;
        });
        auto* model = new QStandardItemModel(0, 4, &view_);
        QStandardItem* groups[2] = {};
        for (std::size_t i : order) {
            const TRow& row = data_[i];
            const int g = Group(row);
            if (!groups[g]) {
                groups[g] = new QStandardItem(row.section);
                model->appendRow(groups[g]);
            }
            groups[g]->appendRow({new QStandardItem(row.tag), new QStandardItem(row.prop),
                                  new QStandardItem(row.sub),
                                  new QStandardItem(QString::number(row.compat))});
        }
        view_.setModel(model);
        view_.expandAll();
        view_.show();
        QApplication::processEvents();
    }
    // Not timed, as the window's closing is not.
    void Clear() {
        QAbstractItemModel* old = view_.model();
        view_.setModel(nullptr);
        delete old;
    }

private:
    struct TRow {
        QString section, tag, prop, sub;
        int compat;
    };
    static int Group(const TRow& row) { return row.section == QLatin1String("CSS") ? 0 : 1; }
    std::vector<TRow> data_;
    QTreeView view_;
};

// Opening the window against the yardstick, in turn, so that both run at the
// same speed of the machine; the ratio is the tree's time over the window's.
void BM_OpenAgainstStandardItemTree(benchmark::State& state) {
    TBench bench(static_cast<int>(state.range(0)));
    std::unique_ptr<TStandardItemTree> tree;
    {
        auto window = bench.Open();
        tree = std::make_unique<TStandardItemTree>(window->Rows());
    }
    using TClock = std::chrono::steady_clock;
    TClock::duration open{}, yardstick{};
    for (auto _ : state) {
        TClock::time_point start = TClock::now();
        auto window = bench.Open();
        open += TClock::now() - start;
        start = TClock::now();
        tree->Fill();
        yardstick += TClock::now() - start;
        state.PauseTiming();
        window.reset();
        tree->Clear();
        state.ResumeTiming();
    }
    auto ms = [&](TClock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["open_ms"] = ms(open);
    state.counters["tree_ms"] = ms(yardstick);
    state.counters["ratio"] = ms(yardstick) / ms(open);
}
BENCHMARK(BM_OpenAgainstStandardItemTree)
    ->Arg(500000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The rows loaded again into an open window, as after "Open...".
void BM_Reload(benchmark::State& state) {
    TBench bench(static_cast<int>(state.range(0)));
    auto window = bench.Open();
    for (auto _ : state) {
        window->ReloadCompatRows();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_Reload)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond);

// One edited row stored, its change carried into the list and the grid
// shown again: the code of a row in the middle, so that the row moves to
// the rows of the other code; or its tag, so that the key is replaced.
void StoreRow(benchmark::State& state, int field) {
    TBench bench(static_cast<int>(state.range(0)));
    auto window = bench.Open();
    TRowSet& rows = window->Rows();
    rows.MoveTo(rows.RowCount() / 2);
    QApplication::processEvents();
    const std::string tag = rows.AsString("TAG");
    bool flip = false;
    for (auto _ : state) {
        if (field == TfrmCompatEditor::fldCOMPAT)
            rows.SetValue(field, flip ? 1 : 3);
        else
            rows.SetValue(field, flip ? tag : tag + "X");
        rows.Post();
        QApplication::processEvents();
        flip = !flip;
    }
    state.counters["keys"] = static_cast<double>(bench.globals.HTMLRef->Compatibility.Count());
}
void BM_StoreCode(benchmark::State& state) {
    StoreRow(state, TfrmCompatEditor::fldCOMPAT);
}
void BM_StoreTag(benchmark::State& state) {
    StoreRow(state, TfrmCompatEditor::fldTAG);
}
BENCHMARK(BM_StoreCode)->Arg(50000)->Arg(500000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreTag)->Arg(50000)->Arg(500000)->Unit(benchmark::kMicrosecond);

}  // namespace
