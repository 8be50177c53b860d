// Times opening the new-type wizard and the type editor in collections of
// 5,000 and 20,000 types: the window made, its type lists filled (and for the
// editor a union loaded with its dependent types), shown and painted. The
// work grows with the number of types, not faster: at 20,000 types opening
// takes at most 5 times as long as at 5,000.
#include "platform/qt/QtMessages.h"
#include "platform/qt/QtSystemInfo.h"
#include "shell/Globals.h"
#include "shell/Settings.h"
#include "shell/Windows.h"
#include "types/PropTypeSupport.h"
#include "types/TypeBuilders.h"
#include "ui/QtWindows.h"
#include "ui/types/TypeEditor.h"
#include "ui/types/TypeWizard.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// `count` types as a types file holds them: a third text types, a third
// arrays of those, a third unions of a text type and an array; every tenth
// union also uses the type the editor opens ("Edited", a union itself).
struct TBench {
    TQtSystemInfo info;
    TGlobals globals;
    TSettings settings;
    TQtMessages messages;
    TQtWindows windows;  // nothing here opens a further window
    std::unique_ptr<TTypesContext> context;

    explicit TBench(int count) {
        CreateGlobals(globals, info);
        TTypes& types = *globals.HTMLTypes;
        DefineTextType(types, "Base", "", false, 0, 100);
        DefineUnionType(types, "Edited", "the type opened", {"a=Base", "b=Base"}, "Base", true);
        for (int i = 0; types.Count() < count; ++i) {
            const std::string n = std::to_string(i);
            DefineTextType(types, "Text" + n, "", false, i % 3 - 1, 255);
            DefineArrayType(types, "Array" + n, "", "Text" + n, ',', 0, 0x7FFF, false, 1);
            std::vector<std::string> members{"t=Text" + n, "a=Array" + n};
            if (i % 10 == 0)
                members.push_back("e=Edited");
            DefineUnionType(types, "union" + n, "", members, "", false);
        }
        context =
            std::make_unique<TTypesContext>(TTypesContext{globals, settings, messages, windows});
    }
    ~TBench() { FreeGlobals(globals); }
};

template <class TShow> void Open(benchmark::State& state, TShow show) {
    TBench bench(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto window = show(*bench.context, bench.globals);
        window->show();
        QApplication::processEvents();
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["types"] = static_cast<double>(bench.globals.HTMLTypes->Count());
}

void BM_OpenWizard(benchmark::State& state) {
    Open(state, [](TTypesContext& context, TGlobals&) {
        return std::make_unique<TfrmTypeWizard>(context);
    });
}
BENCHMARK(BM_OpenWizard)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_OpenEditor(benchmark::State& state) {
    Open(state, [](TTypesContext& context, TGlobals& globals) {
        auto editor = std::make_unique<TfrmTypeEditor>(context);
        editor->LoadType(*FindType(*globals.HTMLTypes, "Edited"));
        return editor;
    });
}
BENCHMARK(BM_OpenEditor)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
