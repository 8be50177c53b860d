#include "GridRows.h"
#include "SmallReferences.h"

#include "base/Kinds.h"
#include "model/ReferenceEntries.h"
#include "model/ReferenceModel.h"
#include "platform/qt/QtMessages.h"
#include "platform/qt/QtSystemInfo.h"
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
#include "ui/main/UndoHistory.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QUndoStack>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The grid's rows, and two types no row has, for the retypes.
void FillModel(TGlobals& g) {
    FillGridRows(g);
    for (const char* name : {"First", "Second"})
        DefineTextType(*g.HTMLTypes, name, {}, false, 0, 0);
}

// The user of Set Type: chooses the type named next.
class TBenchUser : public TQtWindows, public IMessages {
public:
    std::string NextType;
    bool ChooseItem(const TItemChoice& choice, int& chosen) override {
        const auto at = std::find(choice.Items.begin(), choice.Items.end(), NextType);
        chosen = static_cast<int>(at - choice.Items.begin());
        return at != choice.Items.end();
    }
    TMsgAnswer Show(const std::string&, const std::string&, TMsgIcon, TMsgButtons) override {
        return TMsgAnswer::OK;
    }
};

struct TBenchWindow {
    std::filesystem::path folder;
    TQtSystemInfo info;
    TGlobals globals;
    TSettings settings;
    TBenchUser user;
    TQtFileDialogs dialogs;
    std::unique_ptr<TfrmEditRef> window;

    TBenchWindow()
        : folder(std::filesystem::temp_directory_path() /
                 ("marovane-bulkedit-" + std::to_string(QCoreApplication::applicationPid()))) {
        WriteSmallReferences(folder, settings);
        CreateGlobals(globals, info);
        window = std::make_unique<TfrmEditRef>(
            TEditRefContext{globals, settings, user, dialogs, user, nullptr});
        if (window->Terminated())
            throw std::runtime_error("the references in " + folder.string() + " did not load");
        FillModel(globals);
        window->FillTypePickList();
        window->FillGrid();
        window->show();
        QApplication::processEvents();
    }
    ~TBenchWindow() {
        window.reset();
        FreeGlobals(globals);
        std::filesystem::remove_all(folder);
    }

    // The attribute rows of the first `tags` tags "TAGn" (the built-in
    // "!DOCTYPE" left out), as Shift+clicks from the first to the last would
    // select them, without the tag rows.
    int SelectTags(int tags) {
        TGroupedModel& model = window->GridModel();
        QModelIndex html;
        for (int r = 0; r < model.rowCount(); ++r)
            if (model.GroupPath(model.index(r, 0)).back().Value.AsString() == "HTML")
                html = model.index(r, 0);
        QItemSelection selection;
        const int last = model.columnCount() - 1;
        for (int t = 0; tags > 0 && t < model.rowCount(html); ++t) {
            const QModelIndex tag = model.index(t, 0, html);
            if (model.GroupPath(tag).back().Value.AsString().rfind("TAG", 0) != 0)
                continue;
            selection.select(model.index(0, 0, tag),
                             model.index(model.rowCount(tag) - 1, last, tag));
            --tags;
        }
        window->Grid().setCurrentIndex(selection.first().topLeft());
        window->Grid().selectionModel()->select(selection, QItemSelectionModel::Select);
        return static_cast<int>(window->Grid().SelectedRows(false).size());
    }
};

// Set Type over 5,000 selected rows (500 tags of ten attributes) against one
// FillGrid, timed in turn so that the machine's speed changes alike for both;
// each retype gives every row another type than it has.
void BM_BulkRetypeAgainstFillGrid(benchmark::State& state) {
    TBenchWindow bench;
    const int selected = bench.SelectTags(500);
    QAction* setType = bench.window->findChild<QAction*>("actnSetType");
    using TClock = std::chrono::steady_clock;
    TClock::duration fill{}, retype{};
    bool flip = false;
    for (auto _ : state) {
        // The fill puts the selection back to the current row.
        const TClock::time_point start = TClock::now();
        bench.window->FillGrid();
        const TClock::time_point middle = TClock::now();
        state.PauseTiming();
        bench.SelectTags(500);
        bench.user.NextType = flip ? "First" : "Second";
        flip = !flip;
        state.ResumeTiming();
        const TClock::time_point before = TClock::now();
        setType->trigger();
        retype += TClock::now() - before;
        fill += middle - start;
    }
    auto ms = [&](TClock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["rows"] = bench.window->Rows().RowCount();
    state.counters["selected"] = selected;
    state.counters["FillGrid_ms"] = ms(fill);
    state.counters["retype_ms"] = ms(retype);
    state.counters["ratio"] = ms(retype) / ms(fill);
    // Every iteration is a step that changed the rows.
    state.counters["steps"] = bench.window->History().Stack().count();
    const TType* type = bench.globals.HTMLRef->GetPathType("TAG0", "attribute0", ttHTML);
    if (type == nullptr || type->Name() != (flip ? "Second" : "First"))
        state.SkipWithError("the rows were not retyped");
}
BENCHMARK(BM_BulkRetypeAgainstFillGrid)->Unit(benchmark::kMillisecond)->Iterations(10);

// Undo of that retype: the rows of the 500 tags made anew in place.
void BM_UndoBulkRetype(benchmark::State& state) {
    TBenchWindow bench;
    bench.SelectTags(500);
    bench.user.NextType = "First";
    bench.window->findChild<QAction*>("actnSetType")->trigger();
    QAction* undo = bench.window->findChild<QAction*>("actnUndo");
    QAction* redo = bench.window->findChild<QAction*>("actnRedo");
    bool back = true;
    for (auto _ : state) {
        (back ? undo : redo)->trigger();
        back = !back;
    }
}
BENCHMARK(BM_UndoBulkRetype)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
