#include "rows/RowSet.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

enum { SECTION, TAG, ATTR, TYPE, COMPAT, TAGTYPE };

void DefineFields(TRowSet& rs) {
    rs.AddField({.Name = "SECTION", .Size = 16, .Calculated = true});
    rs.AddField({.Name = "TAG", .Size = 255, .Required = true});
    rs.AddField({.Name = "ATTR", .Size = 64});
    rs.AddField({.Name = "TYPE", .Size = 64});
    rs.AddField({.Name = "COMPAT", .Kind = TFieldKind::Integer});
    rs.AddField({.Name = "TAGTYPE", .Kind = TFieldKind::Integer});
    rs.SetOnCalcFields([](TCalcRow& row) {
        static const char* const names[] = {"HTML", "CSS",        "SSI", "ASP", "WML",
                                            "XML",  "JavaScript", "ASP", "PHP"};
        row.SetValue("SECTION", names[row.AsInteger("TAGTYPE") % 9]);
    });
}

// Rows as the main window appends them: kind by kind, tag by tag, eight
// attributes a tag on average, names in no helpful order.
void Fill(TRowSet& rs, int count) {
    rs.Reserve(count);
    for (int i = 0; i < count; ++i) {
        const int tag = i / 8;
        rs.Append();
        rs.SetValue(TAGTYPE, tag * 9 / (count / 8 + 1));
        rs.SetValue(TAG, "Tag" + std::to_string((tag * 7919) % 100003));
        rs.SetValue(ATTR, "attribute" + std::to_string((i * 104729) % 1000003));
        rs.SetValue(TYPE, i % 3 == 0 ? "Text" : "Number");
        rs.SetValue(COMPAT, i % 8 - 1);
        rs.Post();
    }
}

void Configure(TGroupedModel& model) {
    model.SetColumns({ATTR, TYPE, COMPAT});
    model.SetGrouping({SECTION, TAG});
}

}  // namespace

// The model alone: the tree over rows whose calculated fields are known.
static void BM_RebuildModel(benchmark::State& state) {
    TRowSet rs;
    DefineFields(rs);
    Fill(rs, static_cast<int>(state.range(0)));
    TGroupedModel model(rs);
    Configure(model);
    for (auto _ : state)
        model.Rebuild();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RebuildModel)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// A refill as the window does it: rows replaced with the controls disabled,
// then one reset on enabling them, with a view that opens every group and
// selects the current row. Only the enabling is timed.
static void BM_RefillWithView(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TRowSet rs;
    DefineFields(rs);
    TGroupedModel model(rs);
    Configure(model);
    TGroupedView view;
    view.setModel(&model);
    view.resize(800, 600);
    for (auto _ : state) {
        state.PauseTiming();
        rs.DisableControls();
        rs.Clear();
        Fill(rs, count);
        rs.MoveTo(count / 2);
        state.ResumeTiming();
        rs.EnableControls();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RefillWithView)->Arg(50000)->Unit(benchmark::kMillisecond);

// One stored row moved to another tag, in a full grid with its view.
static void BM_MoveOneRow(benchmark::State& state) {
    TRowSet rs;
    DefineFields(rs);
    Fill(rs, static_cast<int>(state.range(0)));
    TGroupedModel model(rs);
    Configure(model);
    TGroupedView view;
    view.setModel(&model);
    view.resize(800, 600);
    rs.MoveTo(rs.RowCount() / 2);
    bool flip = false;
    for (auto _ : state) {
        rs.SetValue(TAG, flip ? "Tag1" : "Tag2");
        rs.Post();
        flip = !flip;
    }
}
BENCHMARK(BM_MoveOneRow)->Arg(50000)->Unit(benchmark::kMicrosecond);
