// Times what the type windows compute when they open, without the widgets:
// the names they offer (sorted, the edited type left out), a type's values
// and the types that depend on it, in collections of 5,000 and 20,000 types.
// Each walks the collection once or sorts its names, so 20,000 types cost at
// most 5 times as much as 5,000.
#include "rows/TypeDefinition.h"
#include "types/PropTypeSupport.h"
#include "types/TypeBuilders.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// As the GUI benchmark builds them: text types, arrays of them and unions
// of both, every tenth union also using the type opened.
struct TCollection {
    explicit TCollection(int count) {
        DefineTextType(types, "Base", "", false, 0, 100);
        edited = DefineUnionType(types, "Edited", "", {"a=Base", "b=Base"}, "Base", true);
        for (int i = 0; types.Count() < count; ++i) {
            const std::string n = std::to_string(i);
            DefineTextType(types, "Text" + n, "", false, i % 3 - 1, 255);
            DefineArrayType(types, "Array" + n, "", "Text" + n, ',', 0, 0x7FFF, false, 1);
            std::vector<std::string> members{"t=Text" + n, "a=Array" + n};
            if (i % 10 == 0)
                members.push_back("e=Edited");
            DefineUnionType(types, "union" + n, "", members, "", false);
        }
    }
    TTypes types;
    TType* edited = nullptr;
};

void BM_OfferedTypeNames(benchmark::State& state) {
    TCollection c(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(TypeDefinition::OfferedTypeNames(c.types, c.edited));
}
BENCHMARK(BM_OfferedTypeNames)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_LoadTypeAndDependents(benchmark::State& state) {
    TCollection c(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(TypeDefinition::LoadType(*c.edited));
        benchmark::DoNotOptimize(TypeDefinition::DependentTypes(c.types, *c.edited));
    }
}
BENCHMARK(BM_LoadTypeAndDependents)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
