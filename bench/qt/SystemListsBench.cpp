#include "platform/qt/QtSystemInfo.h"
#include "types/IntSupport.h"
#include "types/SystemLists.h"
#include "types/SystemListsBuild.h"

#include <benchmark/benchmark.h>

// The start-up cost of the system lists and filters on this machine. A fresh
// source per run, so the cached extension list does not hide its reading.
static void BM_BuildSystemListsAndFilters(benchmark::State& state) {
    for (auto _ : state) {
        TQtSystemInfo info;
        TSystemLists lists;
        BuildSystemLists(lists, info);
        BuildURLFilters(lists, info);
        benchmark::DoNotOptimize(lists.URLFilters[5].size());
    }
}
BENCHMARK(BM_BuildSystemListsAndFilters)->Unit(benchmark::kMillisecond);

static void BM_BuildIntTables(benchmark::State& state) {
    TQtSystemInfo info;
    for (auto _ : state) {
        TIntTables tables;
        BuildIntTables(tables, info);
        benchmark::DoNotOptimize(tables.Failed);
    }
}
BENCHMARK(BM_BuildIntTables)->Unit(benchmark::kMillisecond);
