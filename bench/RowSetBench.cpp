/*
 * Measures how fast a row set of 50,000 generated rows is rebuilt, alone and followed by a read of
 * every field. Both benchmarks define the fields once, outside the timed loop, then call the same
 * fill routine on the same row set in each iteration. The fields must exist before filling,
 * because the fill looks up their indexes by name.
 */
#include "rows/RowSet.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kRows = 50000;

// The fields of the reference grid, with a calculation like its own.
void DefineFields(TRowSet& rs) {
    rs.AddField({.Name = "SECTION", .Size = 16, .Calculated = true});
    rs.AddField({.Name = "TAG", .Size = 255, .Required = true});
    rs.AddField({.Name = "ATTR", .Size = 64});
    rs.AddField({.Name = "TYPE", .Size = 64});
    rs.AddField({.Name = "COMPAT", .Kind = TFieldKind::Integer});
    rs.AddField({.Name = "TAGTYPE", .Kind = TFieldKind::Integer});
    rs.AddField({.Name = "TAGNAME", .Size = 255, .Calculated = true});
    rs.SetOnCalcFields([](TCalcRow& row) {
        row.SetValue("SECTION", row.AsInteger("TAGTYPE") == 1 ? "CSS" : "HTML");
        row.SetValue("TAGNAME", row.AsString("TAG"));
    });
}

struct TCounter : IRowSetObserver {
    int resets = 0;
    void DataReset() override { ++resets; }
};

void Fill(TRowSet& rs) {
    // Lives until the function returns, so its scope covers the clearing, all the posts and the
    // final move to the first row.
    TDisabledControls disabled(rs);
    // The row set is reused between iterations; without this, the second would end with 100,000
    // rows.
    rs.Clear();
    rs.Reserve(kRows);
    const int tag = rs.FieldIndex("TAG"), attr = rs.FieldIndex("ATTR"),
              type = rs.FieldIndex("TYPE"), compat = rs.FieldIndex("COMPAT"),
              kind = rs.FieldIndex("TAGTYPE");
    // Eight rows share a tag: row 17 gets TAG2, attribute1 and kind 8. Kind 1 falls on rows 1, 10,
    // 19 and so on, which SECTION then shows as CSS.
    for (int i = 0; i < kRows; ++i) {
        rs.Append();
        rs.SetValue(kind, i % 9);
        rs.SetValue(tag, "TAG" + std::to_string(i / 8));
        rs.SetValue(attr, "attribute" + std::to_string(i % 8));
        rs.SetValue(type, "Text");
        rs.SetValue(compat, -1);
        rs.Post();
    }
    rs.First();
}

// A rebuild of the reference grid: an observer attached and the row events
// the rebuild keeps attached.
void BM_FillRows(benchmark::State& state) {
    TRowSet rs;
    DefineFields(rs);
    TCounter counter;
    rs.AddObserver(&counter);
    int newRows = 0;
    rs.OnNewRecord = [&](TRowSet&) { ++newRows; };
    for (auto _ : state)
        Fill(rs);
    benchmark::DoNotOptimize(newRows);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FillRows)->Unit(benchmark::kMillisecond);

// The first paint after a rebuild reads every row, calculated fields included.
void BM_FillAndReadRows(benchmark::State& state) {
    TRowSet rs;
    DefineFields(rs);
    std::size_t chars = 0;
    for (auto _ : state) {
        Fill(rs);
        for (int row = 0; row < rs.RowCount(); ++row)
            for (int field = 0; field < rs.FieldCount(); ++field)
                chars += rs.Value(row, field).AsString().size();
    }
    benchmark::DoNotOptimize(chars);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FillAndReadRows)->Unit(benchmark::kMillisecond);

}  // namespace
