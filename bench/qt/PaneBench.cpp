#include "SmallReferences.h"

#include "base/Kinds.h"
#include "model/ReferenceEntries.h"
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/qt/QtMessages.h"
#include "platform/qt/QtSystemInfo.h"
#include "rows/RowSet.h"
#include "rows/StylePane.h"
#include "shell/Globals.h"
#include "shell/Settings.h"
#include "types/PropTypeSupport.h"
#include "types/TypeBuilders.h"
#include "ui/QtWindows.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"
#include "ui/main/EditRefUnit.h"
#include "ui/pane/AttributePage.h"
#include "ui/pane/CheckListModel.h"
#include "ui/pane/PropertyPane.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int TagCount = 50000;
constexpr int StyleCount = 5000;

// 50,000 HTML tags, each with three attributes and a rules set (every tenth
// structural, each embraced by two tags and with an attribute rule), and
// 5,000 style properties.
void FillModel(TGlobals& g) {
    const char* types[] = {"Text", "URL", "Number", "Color"};
    for (const char* name : types)
        DefineTextType(*g.HTMLTypes, name, {}, false, 0, 0);
    THTMLReference& ref = *g.HTMLRef;
    TRefRules& rules = *g.HTMLSyntax->GetRules(ttHTML);
    for (int t = 0; t < TagCount; ++t) {
        const std::string tag = "TAG" + std::to_string(t);
        EnsureTag(ref, tag, ttHTML);
        for (int a = 0; a < 3; ++a)
            SetAttributeType(ref, tag, "attribute" + std::to_string(a), ttHTML, types[(t + a) % 4]);
        auto* set = static_cast<TTagRulesSet*>(rules.AddRulesSet(tag));
        set->Structural = t % 10 == 0 ? 1 : 0;
        set->AddRule("TAG" + std::to_string((t / 10) * 10), rkEmbracing);
        set->AddRule("TAG0", rkEmbracing);
        set->AddRule("attribute1", rkURL);
        ref.SetCompatibility(tag, static_cast<std::uint8_t>(1 + t % 5));
    }
    for (int s = 0; s < StyleCount; ++s)
        SetStyleType(ref, "style-" + std::to_string(s), types[s % 4]);
}

struct TBenchWindow {
    std::filesystem::path folder;
    TQtSystemInfo info;
    TGlobals globals;
    TSettings settings;
    TQtMessages messages;
    TQtFileDialogs dialogs;
    TQtWindows windows;
    std::unique_ptr<TfrmEditRef> window;

    TBenchWindow()
        : folder(std::filesystem::temp_directory_path() /
                 ("marovane-pane-" + std::to_string(QCoreApplication::applicationPid()))) {
        WriteSmallReferences(folder, settings);
        CreateGlobals(globals, info);
        window = std::make_unique<TfrmEditRef>(
            TEditRefContext{globals, settings, messages, dialogs, windows, nullptr});
        if (window->Terminated())
            throw std::runtime_error("the references in " + folder.string() + " did not load");
        FillModel(globals);
        // The structural tags of the rules made above.
        BuildStructuralTags(globals.HTMLSyntax.get(), window->Pane().Context().StructuralTags);
        window->FillGrid();
        window->findChild<QAction*>("actnShowProperties")->setChecked(true);
        window->resize(1280, 800);
        window->show();
        QApplication::processEvents();
    }
    ~TBenchWindow() {
        window.reset();
        FreeGlobals(globals);
        std::filesystem::remove_all(folder);
    }

    // A node of the grid: the tag row of the tag, or its attribute's row.
    QModelIndex Node(const std::string& tag, int attribute = -1) {
        TRowSet& rows = window->Rows();
        const int row = rows.FindRow([&](int r) {
            return rows.Value(r, fldTAG).Text() == tag &&
                   (attribute < 0 ||
                    rows.Value(r, fldATTR).Text() == "attribute" + std::to_string(attribute));
        });
        const QModelIndex cell = window->GridModel().IndexOfKey(rows.KeyAt(row), 0);
        return attribute < 0 ? cell.parent() : cell;
    }
    // A change of selection as the user sees it: handled and painted.
    void Select(const QModelIndex& node) {
        window->Grid().setCurrentIndex(node);
        QApplication::processEvents();
    }
};

// The same moves with the pane hidden: what the grid itself takes.
void BM_SelectRowWithoutPane(benchmark::State& state) {
    TBenchWindow bench;
    bench.window->findChild<QAction*>("actnShowProperties")->setChecked(false);
    const QModelIndex nodes[] = {bench.Node("TAG1230"), bench.Node("TAG48001", 2)};
    int n = 0;
    for (auto _ : state)
        bench.Select(nodes[n++ % 2]);
}
BENCHMARK(BM_SelectRowWithoutPane)->Unit(benchmark::kMillisecond);

// Moving the selection between two tag rows: the tag page is loaded for
// each (its rules, the structural tags of the kind).
void BM_SelectTagRow(benchmark::State& state) {
    TBenchWindow bench;
    const QModelIndex nodes[] = {bench.Node("TAG1230"), bench.Node("TAG48001")};
    int n = 0;
    for (auto _ : state)
        bench.Select(nodes[n++ % 2]);
    if (bench.window->Pane().CurrentPage() != bench.window->Pane().Page(TPageKind::Tag))
        state.SkipWithError("the tag page is not shown");
}
BENCHMARK(BM_SelectTagRow)->Unit(benchmark::kMillisecond);

// Moving the selection between attribute rows with "Define multiple tags"
// open: the selection change hides the list, the page is loaded.
void BM_SelectAttributeRowMultipleTagsOpen(benchmark::State& state) {
    TBenchWindow bench;
    const QModelIndex nodes[] = {bench.Node("TAG1230", 1), bench.Node("TAG48001", 2)};
    auto* button = bench.window->Pane().findChild<QPushButton*>("btnMultipleTags");
    bench.Select(nodes[1]);
    int n = 0;
    const bool open = state.range(0) != 0;
    for (auto _ : state) {
        // Timed by hand: pausing the timers around the opening costs more
        // than the move itself.
        if (open) {
            button->click();
            QApplication::processEvents();
        }
        const auto start = std::chrono::steady_clock::now();
        bench.Select(nodes[n++ % 2]);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (bench.window->Pane().CurrentPage() != bench.window->Pane().Page(TPageKind::Attribute))
        state.SkipWithError("the attribute page is not shown");
}
// Arg 1: the list open before each move; 0: closed.
BENCHMARK(BM_SelectAttributeRowMultipleTagsOpen)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// "Define multiple tags" itself: the list of all 50,000 tags, checked by
// the attribute's type, refilled where it was scrolled to.
void BM_DefineMultipleTags(benchmark::State& state) {
    TBenchWindow bench;
    bench.Select(bench.Node("TAG1230", 1));
    auto* button = bench.window->Pane().findChild<QPushButton*>("btnMultipleTags");
    for (auto _ : state) {
        button->click();
        QApplication::processEvents();
    }
    state.counters["tags"] = bench.window->Pane().AttributePage()->MultipleTags().Model().Count();
}
BENCHMARK(BM_DefineMultipleTags)->Unit(benchmark::kMillisecond);

// The types the style entries need.
constexpr const char* StyleTypesJson = R"({"file": "types", "types": [
    {"class": "TTextType", "name": "Text", "description": "", "hasEditor": 0,
     "format": -1, "maxLength": 255},
    {"class": "TStyleType", "name": "Style", "description": "", "hasEditor": 0}]})";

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

struct TStyleBenchWindow {
    std::filesystem::path folder;
    TQtSystemInfo info;
    TGlobals globals;
    TSettings settings;
    TQtMessages messages;
    TQtFileDialogs dialogs;
    TQtWindows windows;
    std::unique_ptr<TfrmEditRef> window;

    TStyleBenchWindow()
        : folder(std::filesystem::temp_directory_path() /
                 ("marovane-pane-styles-" + std::to_string(QCoreApplication::applicationPid()))) {
        WriteSmallReferences(folder, settings, StyleTypesJson);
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
    ~TStyleBenchWindow() {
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
// filled with every HTML tag that takes styles and every other property.
// The selection goes back and forth between two properties far apart;
// handled and painted, as the user sees it.
void BM_SelectStyleRow(benchmark::State& state) {
    TStyleBenchWindow bench;
    const QModelIndex nodes[] = {bench.StyleNode("family-12"), bench.StyleNode("family-480-4805")};
    int next = 0;
    for (auto _ : state) {
        bench.window->Grid().setCurrentIndex(nodes[next]);
        next = 1 - next;
        QApplication::processEvents();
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
    TStyleBenchWindow bench;
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadStylePane(*bench.globals.HTMLRef, "family-12"));
}
BENCHMARK(BM_LoadStylePaneSorting)->Unit(benchmark::kMillisecond);

}  // namespace
