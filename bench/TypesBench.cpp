// Times redefining and deleting one type in collections of growing size.
// Each of them walks the collection a fixed number of times, so the time
// must grow with the number of types, not faster: from 1,000 to 16,000
// types at most 24 times.
#include "types/PropTypeSupport.h"
#include "types/TypeBuilders.h"
#include "types/TypeRedefine.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Half text types, half arrays, each array of its own text type, so that
// redefining a text type rebinds one array and deleting it deletes that
// array too.
struct TCollection {
    explicit TCollection(int n) : Pairs(n / 2) {
        for (int i = 0; i < Pairs; ++i)
            AddPair(i);
    }

    static std::string Text(int i) { return "Text" + std::to_string(i); }
    static std::string Array(int i) { return "Array" + std::to_string(i); }

    void AddPair(int i) {
        DefineTextType(types, Text(i), "a text", true, 0, 100);
        DefineArrayType(types, Array(i), "an array", Text(i), ',', 0, 0x7FFF, true, 1);
    }

    int Pairs;
    TTypes types;
};

void BM_RedefineType(benchmark::State& state) {
    TCollection c(static_cast<int>(state.range(0)));
    int next = 0;
    for (auto _ : state) {
        // Spread over the collection: the types redefined last stand at its end.
        const int i = next;
        next = (next + 7919) % c.Pairs;
        benchmark::DoNotOptimize(
            DefineTextType(c.types, TCollection::Text(i), "a text", true, 0, 100));
    }
    state.SetComplexityN(state.range(0));
}

void BM_DeleteType(benchmark::State& state) {
    TCollection c(static_cast<int>(state.range(0)));
    int next = 0;
    for (auto _ : state) {
        const int i = next;
        next = (next + 7919) % c.Pairs;
        // The text type goes, and its array with it.
        DeleteType(c.types, FindType(c.types, TCollection::Text(i)));
        state.PauseTiming();
        c.AddPair(i);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_RedefineType)->Apply(Sizes);
BENCHMARK(BM_DeleteType)->Apply(Sizes);
