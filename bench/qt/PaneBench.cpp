// The property pane as the user meets it: the main window with many rows,
// "Show &Properties" checked, and the selection moving from row to row.
#include "model/ReferenceEntries.h"
#include "model/ReferenceModel.h"
#include "platform/qt/QtMessages.h"
#include "platform/qt/QtSystemInfo.h"
#include "reffiles/RefJson.h"
#include "rows/RowSet.h"
#include "rows/StylePane.h"
#include "shell/Globals.h"
#include "shell/Kinds.h"
#include "shell/Settings.h"
#include "types/PropTypeSupport.h"
#include "types/TypeBuilders.h"
#include "ui/QtWindows.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"
#include "ui/main/EditRefUnit.h"
#include "ui/pane/PropertyPane.h"

#include <QAction>
#include <QApplication>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The window loads its references at creation: files with the types the
// entries need and no entries, so that the model is then filled by hand.
void WriteReferences(const std::filesystem::path& folder, TSettings& settings) {
    const char* json[RefFileCount] = {
        R"({"file": "types", "types": [
            {"class": "TTextType", "name": "Text", "description": "", "hasEditor": 0,
             "format": -1, "maxLength": 255},
            {"class": "TStyleType", "name": "Style", "description": "", "hasEditor": 0}]})",
        R"({"file": "html", "tags": []})",
        R"({"file": "css", "properties": [], "rules": []})",
        R"({"file": "ssi", "commands": []})",
        R"({"file": "asp", "directivesOnly": 0, "directives": [], "operators": []})",
        R"({"file": "xml", "tags": []})",
        R"({"file": "wml", "tags": []})",
        R"({"file": "javascript", "operators": []})",
        R"({"file": "php", "operators": []})",
        R"({"file": "compat", "entries": []})",
    };
    std::filesystem::create_directories(folder);
    for (std::size_t f = 0; f < RefFileCount; ++f) {
        const std::filesystem::path path = folder / RefFiles[f].defaultFile;
        std::ofstream(path, std::ios::binary) << RefJson::Build(json[f]);
        settings.ReferencePath[f] = path.string();
    }
}

// 50,000 HTML tags, every one with a style attribute and one in ten with a
// style set of its own, and 5,000 style properties in families of ten
// ("family-3", "family-3-17") with their sub-property pairs.
void FillStyles(THTMLReference& ref) {
    constexpr int Tags = 50000;
    constexpr int Styles = 5000;
    for (int t = 0; t < Tags; ++t) {
        const std::string tag = "TAG" + std::to_string(t);
        EnsureTag(ref, tag, ttHTML);
        SetAttributeType(ref, tag, "style", ttHTML, "Style");
        SetAttributeType(ref, tag, "class", ttHTML, "Text");
    }
    for (int s = 0; s < Styles; ++s) {
        const std::string family = "family-" + std::to_string(s / 10);
        const std::string style = s % 10 == 0 ? family : family + "-" + std::to_string(s);
        SetStyleType(ref, style, "Text");
        if (s % 10 != 0)
            AddSubStyle(ref, family, style);
    }
    for (int t = 0; t < Tags; t += 10)
        for (int s = 0; s < 3; ++s)
            ref.SetTagStyle("family-" + std::to_string((t / 10 + s) % (Styles / 10)),
                            "TAG" + std::to_string(t), true);
}

struct TPaneBenchWindow {
    std::filesystem::path folder;
    TQtSystemInfo info;
    TGlobals globals;
    TSettings settings;
    TQtMessages messages;
    TQtFileDialogs dialogs;
    TQtWindows windows;
    std::unique_ptr<TfrmEditRef> window;

    TPaneBenchWindow()
        : folder(std::filesystem::temp_directory_path() /
                 ("marovane-pane-" + std::to_string(QCoreApplication::applicationPid()))) {
        WriteReferences(folder, settings);
        CreateGlobals(globals, info);
        window = std::make_unique<TfrmEditRef>(
            TEditRefContext{globals, settings, messages, dialogs, windows, nullptr});
        if (window->Terminated())
            throw std::runtime_error("the references in " + folder.string() + " did not load");
        FillStyles(*globals.HTMLRef);
        window->FillGrid();
        window->findChild<QAction*>("actnShowProperties")->setChecked(true);
        window->show();
        QApplication::processEvents();
    }
    ~TPaneBenchWindow() {
        window.reset();
        FreeGlobals(globals);
        std::filesystem::remove_all(folder);
    }

    // The grid's node of a row of the "Properties" group.
    QModelIndex StyleNode(const std::string& style) const {
        TRowSet& rows = window->Rows();
        const int row = rows.FindRow([&](int r) {
            return rows.Value(r, rows.FieldIndex("TAG")).Text() == "Properties" &&
                   rows.Value(r, rows.FieldIndex("ATTR")).Text() == style;
        });
        const QModelIndex node = window->GridModel().IndexOfKey(rows.KeyAt(row), 0);
        if (!node.isValid())
            throw std::runtime_error("no row for the style property " + style);
        return node;
    }
};

// Moving the selection onto a style property's row: the style page is
// filled with every HTML tag that takes styles and every other property,
// and painted. The selection goes back and forth between two properties
// far apart.
void BM_SelectStyleRow(benchmark::State& state) {
    TPaneBenchWindow bench;
    const QModelIndex nodes[] = {bench.StyleNode("family-12"), bench.StyleNode("family-480-4805")};
    int next = 0;
    for (auto _ : state) {
        bench.window->Grid().setCurrentIndex(nodes[next]);
        next = 1 - next;
        bench.window->Pane().repaint();
    }
    if (bench.window->Pane().CurrentPage() != bench.window->Pane().Page(TPageKind::Style))
        state.SkipWithError("the style page is not shown");
    state.counters["tags"] = static_cast<double>(bench.globals.HTMLRef->Tags(ttHTML).Count());
    state.counters["styles"] = static_cast<double>(bench.globals.HTMLRef->Styles.Count());
}
BENCHMARK(BM_SelectStyleRow)->Unit(benchmark::kMillisecond);

// What the first move onto a style row costs besides: the page keeps the
// sorted order of the tags between fills, which a first fill has to make.
void BM_LoadStylePaneSorting(benchmark::State& state) {
    TPaneBenchWindow bench;
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadStylePane(*bench.globals.HTMLRef, "family-12"));
}
BENCHMARK(BM_LoadStylePaneSorting)->Unit(benchmark::kMillisecond);

}  // namespace
