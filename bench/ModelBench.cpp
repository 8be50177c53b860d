// Times the name lookups and the edits of the reference model at two sizes:
// the time per operation must grow far slower than the number of names.
#include "model/ReferenceEntries.h"
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "types/PropTypeSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Batch = 500;  // edits between two restores of what they removed

// An HTML reference of n tags, each with four attributes, a rules set that
// names its neighbour and the first tag (so one bucket of tag rules holds
// every set), and ten compatibility keys.
struct TWorld {
    explicit TWorld(int n) : Count(n), ref(&types) {
        ref.Syntax = &syntax;
        text = types.Add<TTextType>();
        types.Rename(text, "Text");
        TType* caption = types.Add<TTextType>();
        types.Rename(caption, " Caption");
        for (int i = 0; i < n; ++i)
            AddTag(i);
        std::mt19937 random(12345);
        for (int i = 0; i < n; ++i)
            Order.push_back(i);
        std::shuffle(Order.begin(), Order.end(), random);
    }

    static std::string Name(int i) { return "Tag" + std::to_string(i); }

    // A tag put back after a deletion is named again by its neighbour's rules.
    void AddTag(int i, bool restoring = false) {
        const std::string name = Name(i);
        EnsureTag(ref, name, ttHTML);
        TAttrList* attrs = ref.Tags(ttHTML).FindObject(name);
        for (const char* a : {"a0", "a1", "a2", "a3"})
            attrs->Add(a, text);
        TRefRules& rules = *syntax.GetRules(ttHTML);
        auto* set = static_cast<TTagRulesSet*>(rules.AddRulesSet(name));
        set->AddRule(Name((i + 1) % Count));
        set->AddRule(Name(0))->SetRuleKind(rkEquivalent);
        set->AddRule("a1")->SetRuleKind(rkURL);
        if (restoring)
            if (TRulesSet* before = rules.FindRulesSet(Name((i + Count - 1) % Count)))
                before->AddRule(name);
        for (const char* suffix :
             {"", ".a0", ".a1", ".a2", ".a3", ".a0.x", ".a1.y", ".!color", ".a2.z.w", ".a3.q"})
            ref.Compatibility.Add(name + suffix, 2);
        if (i % 10 == 0)
            ref.SetTagStyle("color", name, true);
    }

    void AddAttribute(int i, const std::string& attribute) {
        const std::string name = Name(i);
        ref.Tags(ttHTML).FindObject(name)->Add(attribute, text);
        ref.Compatibility.Add(name + "." + attribute, 3);
        ref.Compatibility.Add(name + "." + attribute + ".y", 3);
        syntax.GetRules(ttHTML)->FindRulesSet(name)->AddRule(attribute);
    }

    int Next() {
        int i = Order[cursor];
        cursor = (cursor + 1) % Count;
        return i;
    }

    int Count;
    TTypes types;
    THTMLSyntaxParser2 syntax;
    THTMLReference ref;
    TType* text = nullptr;
    std::vector<int> Order;  // the tags in a fixed random order
    int cursor = 0;
};

TWorld& World(int n) {
    static std::map<int, std::unique_ptr<TWorld>> worlds;
    auto& w = worlds[n];
    if (!w) {
        worlds.clear();  // one size at a time keeps the memory in bounds
        worlds[n] = std::make_unique<TWorld>(n);
        return *worlds[n];
    }
    return *w;
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(5000)->Arg(50000);
}

// Runs `lookup` on the names in turn, round and round.
template <class TLookup>
void LookupEach(benchmark::State& state, TWorld& w, const std::vector<std::string>& names,
                TLookup lookup) {
    std::size_t j = 0;
    for (auto _ : state) {
        lookup(w, names[j]);
        j = (j + 1) % names.size();
    }
}

void FindTag(TWorld& w, const std::string& name) {
    benchmark::DoNotOptimize(w.ref.Tags(ttHTML).Find(name));
    benchmark::DoNotOptimize(w.syntax.GetRules(ttHTML)->FindRulesSet(name));
}

// Lookups of names in a random order: every probe lands somewhere new in memory.
void BM_FindTag(benchmark::State& state) {
    TWorld& w = World(static_cast<int>(state.range(0)));
    std::vector<std::string> names;
    for (int i = 0; i < w.Count; ++i)
        names.push_back(TWorld::Name(w.Next()));
    LookupEach(state, w, names, FindTag);
    state.counters["keys"] = static_cast<double>(w.ref.Compatibility.Count());
}

// The same lookups in list order, as the grid fill and the file writers make them.
void BM_FindTagInListOrder(benchmark::State& state) {
    TWorld& w = World(static_cast<int>(state.range(0)));
    std::vector<std::string> names;
    for (auto& entry : w.ref.Tags(ttHTML))
        names.push_back(entry.Name());
    LookupEach(state, w, names, FindTag);
}

void BM_HasAttribute(benchmark::State& state) {
    TWorld& w = World(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(w.ref.HasAttribute(TWorld::Name(w.Next()), "A2", ttHTML));
}

void BM_GetAttributes(benchmark::State& state) {
    TWorld& w = World(static_cast<int>(state.range(0)));
    TStringList list;
    for (auto _ : state) {
        w.ref.GetAttributes(TWorld::Name(w.Next()), ttHTML, list);
        benchmark::DoNotOptimize(list.Count());
    }
}

void BM_GetCompatibility(benchmark::State& state) {
    TWorld& w = World(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(w.ref.GetCompatibility(TWorld::Name(w.Next()) + ".a1.y"));
}

// A bare name list without the rest of the model, up to ten times the larger size.
void BM_NameListFind(benchmark::State& state) {
    TKindList list;
    std::vector<std::string> names;
    for (int i = 0; i < state.range(0); ++i) {
        names.push_back(TWorld::Name(i));
        list.Add(names.back(), nullptr);
    }
    std::shuffle(names.begin(), names.end(), std::mt19937(7));
    std::size_t j = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.Find(names[j]));
        if (++j == names.size())
            j = 0;
    }
}

void BM_EnsureTag(benchmark::State& state) {
    TWorld& w = World(static_cast<int>(state.range(0)));
    std::vector<std::string> added;
    auto removeAdded = [&] {
        for (const std::string& name : added)
            w.ref.Tags(ttHTML).Delete(w.ref.Tags(ttHTML).Find(name));
        added.clear();
    };
    int j = 0;
    for (auto _ : state) {
        std::string name = "New" + std::to_string(j++);
        EnsureTag(w.ref, name, ttHTML);
        added.push_back(std::move(name));
        if (added.size() == Batch) {
            state.PauseTiming();
            removeAdded();
            state.ResumeTiming();
        }
    }
    removeAdded();
}

void BM_RenameTag(benchmark::State& state) {
    TWorld& w = World(static_cast<int>(state.range(0)));
    std::vector<int> renamed;
    for (auto _ : state) {
        int i = w.Next();
        if (i == 0)
            i = 1;
        benchmark::DoNotOptimize(
            w.ref.RenameTag(TWorld::Name(i), "Renamed" + std::to_string(i), ttHTML));
        renamed.push_back(i);
        if (renamed.size() == Batch) {
            state.PauseTiming();
            for (int r : renamed)
                w.ref.RenameTag("Renamed" + std::to_string(r), TWorld::Name(r), ttHTML);
            renamed.clear();
            state.ResumeTiming();
        }
    }
    for (int r : renamed)
        w.ref.RenameTag("Renamed" + std::to_string(r), TWorld::Name(r), ttHTML);
}

void BM_DeleteTag(benchmark::State& state) {
    TWorld& w = World(static_cast<int>(state.range(0)));
    std::vector<int> deleted;
    auto restore = [&] {
        for (int d : deleted)
            w.AddTag(d, true);
        deleted.clear();
    };
    for (auto _ : state) {
        int i = w.Next();
        if (i == 0)  // every set names the first tag; deleting it is a walk over them all
            continue;
        w.ref.DeleteTag(TWorld::Name(i), ttHTML);
        deleted.push_back(i);
        if (deleted.size() == Batch) {
            state.PauseTiming();
            restore();
            state.ResumeTiming();
        }
    }
    restore();
}

void BM_RenameAttribute(benchmark::State& state) {
    TWorld& w = World(static_cast<int>(state.range(0)));
    std::vector<int> renamed;
    for (auto _ : state) {
        int i = w.Next();
        benchmark::DoNotOptimize(w.ref.RenameAttribute(TWorld::Name(i), ttHTML, "a1", "b1"));
        renamed.push_back(i);
        if (renamed.size() == Batch) {
            state.PauseTiming();
            for (int r : renamed)
                w.ref.RenameAttribute(TWorld::Name(r), ttHTML, "b1", "a1");
            renamed.clear();
            state.ResumeTiming();
        }
    }
    for (int r : renamed)
        w.ref.RenameAttribute(TWorld::Name(r), ttHTML, "b1", "a1");
}

void BM_DeleteAttribute(benchmark::State& state) {
    TWorld& w = World(static_cast<int>(state.range(0)));
    std::vector<int> deleted;
    auto restore = [&] {
        for (int d : deleted)
            w.AddAttribute(d, "a1");
        deleted.clear();
    };
    for (auto _ : state) {
        int i = w.Next();
        w.ref.DeleteAttribute(TWorld::Name(i), ttHTML, "a1");
        deleted.push_back(i);
        if (deleted.size() == Batch) {
            state.PauseTiming();
            restore();
            state.ResumeTiming();
        }
    }
    restore();
}

void BM_SetCompatibility(benchmark::State& state) {
    TWorld& w = World(static_cast<int>(state.range(0)));
    // Four edits per tag that leave the list as large as they found it.
    int j = 0;
    std::string name;
    for (auto _ : state) {
        if (j % 4 == 0)
            name = TWorld::Name(w.Next());
        switch (j++ % 4) {
        case 0:
            w.ref.SetCompatibility(name + ".extra", 4);  // added
            break;
        case 1:
            w.ref.SetCompatibility(name + ".a2", 3);  // changed, or added again
            break;
        case 2:
            w.ref.SetCompatibility(name + ".extra", 0);  // removed
            break;
        default:
            w.ref.SetCompatibility(name + ".a2", 1);  // overrides nothing: removed
            break;
        }
    }
}

// The same lookups over a few tags spread through the whole list, so that at
// both sizes what they touch stays in the cache: this shows the work of a
// lookup itself, which the random order above hides behind memory latency.
std::vector<std::string> FewTags(const TWorld& w) {
    std::vector<std::string> names;
    for (int i = 0; i < 64; ++i)
        names.push_back(TWorld::Name(i * (w.Count / 64)));
    return names;
}

template <class TLookup> void LookupFewTags(benchmark::State& state, TLookup lookup) {
    TWorld& w = World(static_cast<int>(state.range(0)));
    LookupEach(state, w, FewTags(w), lookup);
}

void BM_FindTagFew(benchmark::State& state) {
    LookupFewTags(state, FindTag);
}

void BM_HasAttributeFew(benchmark::State& state) {
    LookupFewTags(state, [](TWorld& w, const std::string& name) {
        benchmark::DoNotOptimize(w.ref.HasAttribute(name, "A2", ttHTML));
    });
}

void BM_GetAttributesFew(benchmark::State& state) {
    TStringList list;
    LookupFewTags(state, [&](TWorld& w, const std::string& name) {
        w.ref.GetAttributes(name, ttHTML, list);
        benchmark::DoNotOptimize(list.Count());
    });
}

void BM_GetCompatibilityFew(benchmark::State& state) {
    LookupFewTags(state, [](TWorld& w, const std::string& name) {
        benchmark::DoNotOptimize(w.ref.GetCompatibility(name + ".a1.y"));
    });
}

}  // namespace

BENCHMARK(BM_FindTag)->Apply(Sizes);
BENCHMARK(BM_FindTagInListOrder)->Apply(Sizes);
BENCHMARK(BM_HasAttribute)->Apply(Sizes);
BENCHMARK(BM_GetAttributes)->Apply(Sizes);
BENCHMARK(BM_GetCompatibility)->Apply(Sizes);
BENCHMARK(BM_FindTagFew)->Apply(Sizes);
BENCHMARK(BM_HasAttributeFew)->Apply(Sizes);
BENCHMARK(BM_GetAttributesFew)->Apply(Sizes);
BENCHMARK(BM_GetCompatibilityFew)->Apply(Sizes);
BENCHMARK(BM_EnsureTag)->Apply(Sizes);
BENCHMARK(BM_RenameTag)->Apply(Sizes);
BENCHMARK(BM_DeleteTag)->Apply(Sizes);
BENCHMARK(BM_RenameAttribute)->Apply(Sizes);
BENCHMARK(BM_DeleteAttribute)->Apply(Sizes);
BENCHMARK(BM_SetCompatibility)->Apply(Sizes);
BENCHMARK(BM_NameListFind)->Arg(5000)->Arg(50000)->Arg(500000);
