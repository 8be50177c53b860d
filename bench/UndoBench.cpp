// Times the steps of the history: the images a step takes before and after
// it and the undo that puts the first back. A stored row (rename, retype,
// compatibility) touches its entry only, so that its step costs the same at
// 5,000 and at 50,000 rows; the steps that end in a rebuild of the grid (a
// tag deleted, "Define multiple tags") are set against the rows of the whole
// set, which every rebuild makes. The memory of 100 steps of attribute edits
// at ten times the samples is the heap they keep (counter "MB"). The steps of
// the type windows end in a rebuild too; their images are taken whole and
// settled to what changed, and the memory of 100 type steps is measured as
// kept, against what one image of the whole collection would hold.
#include "SampleSets.h"

#include "model/ReferenceEntries.h"
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "rows/AttributePane.h"
#include "rows/ReferenceRows.h"
#include "rows/RowSet.h"
#include "rows/UndoImage.h"
#include "types/PropTypeSupport.h"
#include "types/TypeRedefine.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Tags of eight attributes each, with rules sets and a compatibility key
// every seventh tag, as in the row edits benchmark.
struct TModel {
    explicit TModel(int rowCount) : ref(&types) {
        ref.Syntax = &syntax;
        for (const char* name : {"Text", "URL"})
            types.Rename(types.Add<TTextType>(), name);
        TRefRules& rules = *syntax.GetRules(ttHTML);
        for (int i = 0; i < rowCount; ++i) {
            std::string tag = "T", attr = "a";
            tag += std::to_string(i / 8);
            attr += std::to_string(i % 8);
            EnsureTag(ref, tag, ttHTML);
            SetAttributeType(ref, tag, attr, ttHTML, "Text");
            if (i % 8 == 0) {
                static_cast<TTagRulesSet*>(rules.AddRulesSet(tag))->AddRule("T0", rkEmbracing);
                if (i % 56 == 0)
                    ref.SetCompatibility(tag + ".a1", 3);
            }
        }
        middle = ref.Tags(ttHTML).Name(ref.Tags(ttHTML).Count() / 2);
    }
    TTypes types;
    THTMLReference ref;
    THTMLSyntaxParser2 syntax;
    std::string middle;
};

// Takes the images around the step, then undoes and redoes it.
void RunStep(benchmark::State& state, THTMLReference& ref, const std::vector<TUndoUnit>& units,
             const std::function<void(int)>& step) {
    int i = 0;
    for (auto _ : state) {
        TUndoImage before = TUndoImage::Take(ref, units);
        step(i++);
        TUndoImage after = TUndoImage::Take(ref, units);
        before.Restore(ref);
        after.Restore(ref);
        benchmark::DoNotOptimize(before);
    }
}

void BM_StepRenameAttribute(benchmark::State& state) {
    TModel m(static_cast<int>(state.range(0)));
    const std::string names[] = {"a1", "renamed"};
    RunStep(state, m.ref, {TUndoUnit::Entry(ttHTML, m.middle)}, [&](int i) {
        m.ref.RenameAttribute(m.middle, ttHTML, names[i % 2], names[(i + 1) % 2]);
    });
}

void BM_StepRetypeAttribute(benchmark::State& state) {
    TModel m(static_cast<int>(state.range(0)));
    TType* types[] = {FindType(m.types, "Text"), FindType(m.types, "URL")};
    RunStep(state, m.ref, {TUndoUnit::Entry(ttHTML, m.middle)},
            [&](int i) { m.ref.AssignAttributeType(m.middle, "a2", ttHTML, types[i % 2]); });
}

void BM_StepCompatibility(benchmark::State& state) {
    TModel m(static_cast<int>(state.range(0)));
    RunStep(state, m.ref, {TUndoUnit::Entry(ttHTML, m.middle)}, [&](int i) {
        m.ref.SetCompatibility(m.middle + ".a3", static_cast<std::uint8_t>(2 + i % 2));
    });
}

// ---- At ten times the samples ----

TLoaded& Loaded10() {
    static TLoaded loaded(Files(10));
    return loaded;
}

// What every rebuild of the grid costs at least: the rows of the whole set.
void BM_RowsOfTheSet(benchmark::State& state) {
    const THTMLReference& ref = *Loaded10().globals.HTMLRef;
    for (auto _ : state) {
        TRowSet rows;
        DefineReferenceFields(rows);
        rows.SetOnCalcFields(CalcReferenceFields);
        TDisabledControls quiet(rows);
        AppendReferenceRows(ref, rows);
        benchmark::DoNotOptimize(rows.RowCount());
    }
}

void BM_StepDeleteTag(benchmark::State& state) {
    THTMLReference& ref = *Loaded10().globals.HTMLRef;
    const std::string tag = ref.Tags(ttHTML).Name(ref.Tags(ttHTML).Count() / 2);
    for (auto _ : state) {
        TUndoImage before = TUndoImage::Take(ref, {TUndoUnit::Entry(ttHTML, tag)});
        ref.DeleteTag(tag, ttHTML);
        TUndoImage after = TUndoImage::Take(ref, {TUndoUnit::Entry(ttHTML, tag)});
        before.Restore(ref);
        benchmark::DoNotOptimize(after);
    }
}

void BM_StepDefineMultipleTags(benchmark::State& state) {
    THTMLReference& ref = *Loaded10().globals.HTMLRef;
    TCheckItems tags;
    for (std::size_t i = 0; i < ref.Tags(ttHTML).Count(); i += 10)
        tags.push_back({ref.Tags(ttHTML).Name(i), true});
    for (auto _ : state) {
        TUndoImage before = TUndoImage::Take(ref, {TUndoUnit::WholeKind(ttHTML)});
        ApplyMultipleTags(ref, ttHTML, "data-undo", "Text", 0, tags, {});
        TUndoImage after = TUndoImage::Take(ref, {TUndoUnit::WholeKind(ttHTML)});
        before.Restore(ref);
        benchmark::DoNotOptimize(after);
    }
}

// The heap 100 steps of attribute edits keep, each with its two images.
void BM_MemoryOf100AttributeSteps(benchmark::State& state) {
    THTMLReference& ref = *Loaded10().globals.HTMLRef;
    TType* text = FindType(*Loaded10().globals.HTMLTypes, "Text");
    double megabytes = 0;
    for (auto _ : state) {
        const std::size_t start = mallinfo2().uordblks;
        std::vector<TUndoImage> kept;
        kept.reserve(200);
        for (std::size_t i = 0; i < 100; ++i) {
            const std::string tag = ref.Tags(ttHTML).Name(i * 7 % ref.Tags(ttHTML).Count());
            const TAttrList* attrs = ref.Tags(ttHTML).FindObject(tag);
            if (attrs == nullptr || attrs->Empty())
                continue;
            kept.push_back(TUndoImage::Take(ref, {TUndoUnit::Entry(ttHTML, tag)}));
            ref.AssignAttributeType(tag, attrs->Name(0), ttHTML, text);
            kept.push_back(TUndoImage::Take(ref, {TUndoUnit::Entry(ttHTML, tag)}));
        }
        megabytes = static_cast<double>(mallinfo2().uordblks - start) / (1024.0 * 1024.0);
        state.PauseTiming();
        for (auto it = kept.rbegin(); it != kept.rend(); it += 2)
            std::next(it)->Restore(ref);
        state.ResumeTiming();
    }
    state.counters["MB"] = megabytes;
}

// A type step as the history takes it: whole images, settled, undone, redone.
void RunTypeStep(benchmark::State& state, const std::function<void(int)>& step) {
    THTMLReference& ref = *Loaded10().globals.HTMLRef;
    const std::vector<TUndoUnit> units = {TUndoUnit::Types()};
    int i = 0;
    for (auto _ : state) {
        TUndoImage before = TUndoImage::Take(ref, units);
        step(i++);
        TUndoImage after = TUndoImage::Take(ref, units);
        TUndoImage::Settle(before, after);
        before.Restore(ref);
        after.Restore(ref);
        before.Restore(ref);
        benchmark::DoNotOptimize(after);
    }
}

// A type of an array, two unions and style properties.
TType* SharedType() {
    return FindType(*Loaded10().globals.HTMLTypes, "LineStyle");
}

void BM_StepTypeRename(benchmark::State& state) {
    TTypes& types = *Loaded10().globals.HTMLTypes;
    TType* t = SharedType();
    RunTypeStep(state, [&](int) {
        RenameType(types, Loaded10().globals.HTMLRef.get(), t, "LineStyleRenamed");
    });
}

void BM_StepTypeDelete(benchmark::State& state) {
    TTypes& types = *Loaded10().globals.HTMLTypes;
    TType* t = SharedType();
    RunTypeStep(state, [&](int) { DeleteType(types, t); });
}

// The heap 100 steps of type renames keep, settled; "WholeMB" is what one
// image of the whole collection and every attribute's type holds, which a
// step would keep twice without settling.
void BM_MemoryOf100TypeSteps(benchmark::State& state) {
    THTMLReference& ref = *Loaded10().globals.HTMLRef;
    TTypes& types = *Loaded10().globals.HTMLTypes;
    double megabytes = 0, whole = 0;
    for (auto _ : state) {
        std::size_t start = mallinfo2().uordblks;
        {
            TUndoImage one = TUndoImage::Take(ref, {TUndoUnit::Types()});
            whole = static_cast<double>(mallinfo2().uordblks - start) / (1024.0 * 1024.0);
        }
        start = mallinfo2().uordblks;
        std::vector<TUndoImage> kept;
        kept.reserve(200);
        for (int i = 0; i < 100; ++i) {
            TType* t = types.Items(i * 37 % types.Count());
            kept.push_back(TUndoImage::Take(ref, {TUndoUnit::Types()}));
            RenameType(types, &ref, t, t->Name() + "-renamed");
            kept.push_back(TUndoImage::Take(ref, {TUndoUnit::Types()}));
            TUndoImage::Settle(kept[kept.size() - 2], kept.back());
            if (i < 3) {
                malloc_trim(0);
                fprintf(stderr, "step %d: %zu arena %zu free %zu fast %zu\n", i,
                        mallinfo2().uordblks - start, mallinfo2().arena, mallinfo2().fordblks,
                        mallinfo2().fsmblks);
            }
        }
        megabytes = static_cast<double>(mallinfo2().uordblks - start) / (1024.0 * 1024.0);
        state.PauseTiming();
        for (auto it = kept.rbegin(); it != kept.rend(); it += 2)
            std::next(it)->Restore(ref);
        state.ResumeTiming();
    }
    state.counters["MB"] = megabytes;
    state.counters["WholeMB"] = whole;
}

}  // namespace

BENCHMARK(BM_StepRenameAttribute)->Arg(5000)->Arg(50000);
BENCHMARK(BM_StepRetypeAttribute)->Arg(5000)->Arg(50000);
BENCHMARK(BM_StepCompatibility)->Arg(5000)->Arg(50000);
BENCHMARK(BM_RowsOfTheSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepDeleteTag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepDefineMultipleTags)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryOf100AttributeSteps)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StepTypeRename)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepTypeDelete)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryOf100TypeSteps)->Unit(benchmark::kMillisecond)->Iterations(3);
