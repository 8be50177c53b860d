#include "platform/FileSystem.h"
#include "platform/qt/QtMessages.h"
#include "platform/qt/QtSystemInfo.h"
#include "shell/Globals.h"
#include "shell/Settings.h"
#include "shell/Windows.h"
#include "types/PropTypeSupport.h"
#include "ui/QtWindows.h"
#include "ui/types/TypesList.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// `count` user types spread over the kinds of the list, with names in no
// order, so that the refresh has to sort them.
void FillTypes(TTypes& types, int count) {
    const TTypeClass* classes[] = {&TTextType::StaticClass(),    &TListType::StaticClass(),
                                   &TNumericType::StaticClass(), &TURLType::StaticClass(),
                                   &TUnionType::StaticClass(),   &TDateTimeType::StaticClass()};
    for (int i = 0; i < count; ++i) {
        TType* t = types.Add(*classes[i % 6]);
        types.Rename(t, "Type" + std::to_string((i * 7919) % count) + "x" + std::to_string(i));
        t->Description = "the description of type " + std::to_string(i);
    }
}

struct TBench {
    TQtSystemInfo info;
    TGlobals globals;
    TSettings settings;
    TQtMessages messages;
    TQtWindows windows;
    std::unique_ptr<TTypesContext> context;

    explicit TBench(int count) {
        CreateGlobals(globals, info);
        FillTypes(*globals.HTMLTypes, count);
        context =
            std::make_unique<TTypesContext>(TTypesContext{globals, settings, messages, windows});
    }
    ~TBench() { FreeGlobals(globals); }
};

// The refresh after the wizard or the editor closed: the rows made anew from
// every type, every group open, a type focused again and the tree painted.
void BM_Refresh(benchmark::State& state) {
    TBench bench(static_cast<int>(state.range(0)));
    TfrmTypesList window(*bench.context, RealFileSystem());
    window.show();
    window.Tree().expandAll();
    window.Tree().setCurrentIndex(window.IndexOf(bench.globals.HTMLTypes->Items(1)->Name()));
    QApplication::processEvents();
    for (auto _ : state) {
        window.Refresh();
        QApplication::processEvents();
    }
    if (!window.Tree().currentIndex().isValid())
        state.SkipWithError("the focused type was not found again");
}
BENCHMARK(BM_Refresh)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Opening the window: the first fill, all groups closed.
void BM_Open(benchmark::State& state) {
    TBench bench(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TfrmTypesList window(*bench.context, RealFileSystem());
        window.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_Open)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
