// Times "&Undo" and "&Redo" of a stored row in the main window on grids of
// 5,000 and 50,000 rows: the images put back and the rows of the one entry
// made anew, with the grid shown. Neither may grow with the rows around it.
#include "SmallReferences.h"

#include "model/ReferenceEntries.h"
#include "model/ReferenceModel.h"
#include "platform/qt/QtMessages.h"
#include "platform/qt/QtSystemInfo.h"
#include "rows/ReferenceRows.h"
#include "rows/RowSet.h"
#include "shell/Globals.h"
#include "shell/Settings.h"
#include "types/TypeBuilders.h"
#include "ui/QtWindows.h"
#include "ui/grid/GroupedView.h"
#include "ui/main/EditRefUnit.h"

#include <QAction>
#include <QApplication>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Stands in for both the window opener and the message boxes, so one object fills two places of
// the window's context. Every question is answered Yes at once, so no message box waits for a
// click during a run.
class TSilentUser : public TQtWindows, public IMessages {
public:
    TMsgAnswer Show(const std::string&, const std::string&, TMsgIcon, TMsgButtons) override {
        return TMsgAnswer::Yes;
    }
};

struct TUndoWindow {
    std::filesystem::path folder;
    TQtSystemInfo info;
    TGlobals globals;
    TSettings settings;
    TSilentUser user;
    TQtFileDialogs dialogs;
    std::unique_ptr<TfrmEditRef> window;

    // The process id in the folder name keeps benchmark processes running at the same time from
    // overwriting each other's files.
    explicit TUndoWindow(int rowCount)
        : folder(std::filesystem::temp_directory_path() /
                 ("marovane-undo-" + std::to_string(QCoreApplication::applicationPid()))) {
        // Has to come before the window is made: it also sets the reference paths in the settings
        // that the window loads from.
        WriteSmallReferences(folder, settings);
        CreateGlobals(globals, info);
        window = std::make_unique<TfrmEditRef>(
            TEditRefContext{globals, settings, user, dialogs, user, nullptr});
        if (window->Terminated())
            throw std::runtime_error("the references in " + folder.string() + " did not load");
        for (const char* name : {"Text", "URL"})
            DefineTextType(*globals.HTMLTypes, name, {}, false, 0, 0);
        THTMLReference& ref = *globals.HTMLRef;
        // Ten attributes to a tag: row 2503 becomes "attribute3" of "TAG250". With 5,000 rows
        // there are 500 tags, and rowCount / 20 picks TAG250, halfway through.
        for (int i = 0; i < rowCount; ++i) {
            std::string tag = "TAG", attr = "attribute";
            tag += std::to_string(i / 10);
            attr += std::to_string(i % 10);
            EnsureTag(ref, tag, ttHTML);
            SetAttributeType(ref, tag, attr, ttHTML, "Text");
        }
        // The rows went straight into the model after the window was made, so the grid is filled
        // here.
        window->FillGrid();
        window->resize(1000, 700);
        window->show();
        QApplication::processEvents();
        // A row in the middle, renamed and stored: the step to take back.
        const std::string tag = "TAG" + std::to_string(rowCount / 20);
        if (!window->SelectRow(ttHTML, tag, "attribute3"))
            throw std::runtime_error("no row " + tag);
        TRowSet& rows = window->Rows();
        rows.SetValue(fldATTR, "renamed");
        rows.Post();
        window->SelectRow(ttHTML, tag, "attribute4");
        undo = window->findChild<QAction*>("actnUndo");
        redo = window->findChild<QAction*>("actnRedo");
    }
    // The window is reset by hand because members are destroyed only after this body, when the
    // globals it was built on would already be freed.
    ~TUndoWindow() {
        window.reset();
        FreeGlobals(globals);
        std::filesystem::remove_all(folder);
    }
    // Both actions are children of the window, which owns them; they are not deleted here.
    QAction* undo = nullptr;
    QAction* redo = nullptr;
};

void BM_UndoRedoStoredRow(benchmark::State& state) {
    TUndoWindow bench(static_cast<int>(state.range(0)));
    // Redo restores the renamed row, so each pass starts from the same state. The time reported
    // covers the pair and one round of event handling.
    for (auto _ : state) {
        bench.undo->trigger();
        bench.redo->trigger();
        QApplication::processEvents();
    }
    state.counters["rows"] = bench.window->Rows().RowCount();
}
BENCHMARK(BM_UndoRedoStoredRow)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
