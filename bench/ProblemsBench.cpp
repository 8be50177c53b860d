// Times finding the problems of a whole set against loading that set, and
// keeping them current after one stored change. The set is the samples made
// 10 times larger (about 50,000 names: entries, attributes, style
// properties, types and compatibility keys) and 40 times larger, with a few
// problems of each kind added. Finding them all must cost at most three
// loads; one change must cost the same at either size.
#include "SampleSets.h"

#include "rows/Problems.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Names of every kind: entries, their attributes, style properties, types
// and compatibility keys.
std::int64_t NameCount(const THTMLReference& ref) {
    std::int64_t n = 0;
    for (int k = 0; k < static_cast<int>(TagTypeCount) - 1; ++k)
        for (const auto& entry : ref.Tags(static_cast<TTagType>(k))) {
            ++n;
            if (entry.Object)
                n += entry.Object->Count();
        }
    n += static_cast<std::int64_t>(ref.Styles.Count() + ref.Compatibility.Count());
    if (ref.Types)
        n += ref.Types->Count();
    return n;
}

// A few problems of each kind besides the unused types the samples hold.
void AddProblems(TGlobals& globals) {
    THTMLReference& ref = *globals.HTMLRef;
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        auto* attrs =
            ref.Tags(ttHTML).Add("NOTYPE" + n, std::make_unique<TTagList>())->Object.get();
        attrs->Add("untyped", nullptr);
        attrs->Add("UNTYPED", nullptr);
        ref.Tags(ttHTML).Add("notype" + n, std::make_unique<TTagList>());
        ref.Styles.Add("no-type-" + n, nullptr);
        ref.Compatibility.Add("NOSUCHTAG" + n + ".x", CompatCode::Obsolete);
        ref.Compatibility.Add("A.nosuchattribute" + n, CompatCode::Obsolete);
        auto* rules = static_cast<TTagRulesSet*>(
            globals.HTMLSyntax->GetRules(ttHTML)->AddRulesSet("NOTYPE" + n));
        rules->AddRule("NOSUCHTAG" + n, rkEmbracing);
    }
}

struct TProblemSet {
    explicit TProblemSet(int factor) : loaded(Files(factor)) { AddProblems(loaded.globals); }
    THTMLReference& Ref() { return *loaded.globals.HTMLRef; }
    TLoaded loaded;
};

void BM_Load(benchmark::State& state) {
    const TFileSet& files = Files(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto set = std::make_unique<TLoaded>(files);
        benchmark::DoNotOptimize(set.get());
        state.PauseTiming();
        set.reset();
        state.ResumeTiming();
    }
    TLoaded once(files);
    state.counters["names"] = static_cast<double>(NameCount(*once.globals.HTMLRef));
}

void BM_FindAll(benchmark::State& state) {
    TProblemSet set(static_cast<int>(state.range(0)));
    std::size_t found = 0;
    for (auto _ : state) {
        auto problems = std::make_unique<TProblems>(set.Ref());
        problems->FindAll();
        found = problems->List().size();
        benchmark::DoNotOptimize(found);
        // Freeing is left out, as in BM_Load.
        state.PauseTiming();
        problems.reset();
        state.ResumeTiming();
    }
    state.counters["names"] = static_cast<double>(NameCount(set.Ref()));
    state.counters["problems"] = static_cast<double>(found);
}

// One attribute retyped back and forth: one entry, and a type that becomes
// used and unused on the way.
void BM_EntryChangedRetype(benchmark::State& state) {
    TProblemSet set(static_cast<int>(state.range(0)));
    TProblems problems(set.Ref());
    problems.FindAll();
    TTypes& types = *set.Ref().Types;
    TType* retyped[] = {types.Find("URL~3"), types.Find("Angle~3")};
    if (retyped[0] == nullptr || retyped[1] == nullptr) {
        state.SkipWithError("the sample set has no URL~3 or Angle~3");
        return;
    }
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        set.Ref().AssignAttributeType("A~3", "href", ttHTML, retyped[flip]);
        flip = !flip;
        state.ResumeTiming();
        problems.EntryChanged(ttHTML, "A~3");
    }
    state.counters["problems"] = static_cast<double>(problems.List().size());
    state.counters["generations"] = static_cast<double>(problems.Generation());
}

// A tag renamed back and forth: its compatibility keys move with it, and the
// rules naming it (those of its own copy) are looked at again.
void BM_EntryChangedRename(benchmark::State& state) {
    TProblemSet set(static_cast<int>(state.range(0)));
    TProblems problems(set.Ref());
    problems.FindAll();
    const std::string names[] = {"TD~3", "CELL~3"};
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        set.Ref().RenameTag(names[flip], names[!flip], ttHTML);
        state.ResumeTiming();
        problems.EntryChanged(ttHTML, names[flip]);
        problems.EntryChanged(ttHTML, names[!flip]);
        flip = !flip;
    }
    state.counters["problems"] = static_cast<double>(problems.List().size());
    state.counters["generations"] = static_cast<double>(problems.Generation());
}

// The list rebuilt after a change (a problem that comes and goes): it costs
// what the problems cost, not what the names do. Generations counts the
// changes of the list, one per iteration, besides those FindAll made.
void BM_ListAfterChange(benchmark::State& state) {
    TProblemSet set(static_cast<int>(state.range(0)));
    TProblems problems(set.Ref());
    problems.FindAll();
    bool flip = false;
    TAttrList* attrs = set.Ref().Tags(ttHTML).FindObject("NOTYPE0");
    TType* url = set.Ref().Types->Find("URL~3");
    if (attrs == nullptr || url == nullptr) {
        state.SkipWithError("the sample set has no NOTYPE0 or URL~3");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        attrs->SetType(0, flip ? nullptr : url);
        flip = !flip;
        problems.EntryChanged(ttHTML, "NOTYPE0");
        state.ResumeTiming();
        benchmark::DoNotOptimize(problems.List().size());
    }
    state.counters["problems"] = static_cast<double>(problems.List().size());
    state.counters["generations"] = static_cast<double>(problems.Generation());
}

}  // namespace

BENCHMARK(BM_Load)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAll)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntryChangedRetype)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EntryChangedRename)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListAfterChange)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);
