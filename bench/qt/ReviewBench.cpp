// Times "Review Changes" on a kind of 50,000 and of 100,000 rows with 100
// changes, from the command to the window shown, against writing the text
// form of that kind's file (dump). The review must stay within 3 times the
// dump, and twice the kind must cost at most twice as much.
#include "model/ReferenceEntries.h"
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/Files.h"
#include "platform/Stream.h"
#include "platform/SystemInfo.h"
#include "reffiles/RefFiles.h"
#include "reffiles/RefJson.h"
#include "shell/Globals.h"
#include "shell/ReviewChanges.h"
#include "shell/Settings.h"
#include "types/PropTypeSupport.h"
#include "types/TypesFile.h"
#include "ui/main/ReviewWindow.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using json = nlohmann::ordered_json;

constexpr int AttributesPerTag = 10;
constexpr int Changes = 100;

json TextType(const char* name) {
    return {{"class", "TTextType"}, {"name", name}, {"description", ""},
            {"hasEditor", 0},       {"format", -1}, {"maxLength", 255}};
}

// An HTML file of `rows` attribute rows, ten to a tag.
std::string HtmlFile(int rows) {
    json tags = json::array();
    for (int t = 0; t < rows / AttributesPerTag; ++t) {
        json attributes = json::array();
        for (int a = 0; a < AttributesPerTag; ++a)
            attributes.push_back(
                {{"name", "attr" + std::to_string(a)}, {"type", a % 3 ? "Text" : "URL"}});
        tags.push_back({{"name", "TAG" + std::to_string(100000 + t)},
                        {"endTag", t % 3},
                        {"structural", 0},
                        {"dontInterpret", 0},
                        {"attributes", std::move(attributes)},
                        {"rules", json::array()}});
    }
    return RefJson::Build(json{{"file", "html"}, {"tags", std::move(tags)}}.dump());
}

// The kind loaded from its file, then 100 changes spread over it: retyped,
// deleted and added attributes.
struct TReviewSet {
    explicit TReviewSet(int rows) : bytes(HtmlFile(rows)) {
        folder =
            std::filesystem::temp_directory_path() /
            ("marovane-review-bench-" + std::to_string(::getpid()) + "-" + std::to_string(rows));
        std::filesystem::create_directories(folder);
        settings.Path(TRefFile::HTML) = (folder / "html40.ref").string();
        std::ofstream(settings.Path(TRefFile::HTML), std::ios::binary) << bytes;

        CreateGlobals(globals, info);
        globals.HTMLSyntax = std::make_unique<THTMLSyntaxParser2>();
        globals.HTMLRef->Syntax = globals.HTMLSyntax.get();
        TMemoryStream types(RefJson::Build(
            json{{"file", "types"}, {"types", {TextType("Text"), TextType("URL")}}}.dump()));
        LoadTypes(*globals.HTMLTypes, types);
        TRefTarget target{*globals.HTMLRef, *globals.HTMLSyntax, *globals.HTMLTypes};
        LoadHTML(target, bytes);

        THTMLReference& ref = *globals.HTMLRef;
        const int tags = rows / AttributesPerTag;
        for (int i = 0; i < Changes; ++i) {
            const std::string tag = "TAG" + std::to_string(100000 + i * (tags / Changes));
            switch (i % 3) {
            case 0:
                SetAttributeType(ref, tag, "attr1", ttHTML, "URL");
                break;
            case 1:
                ref.DeleteAttribute(tag, ttHTML, "attr2");
                break;
            default:
                SetAttributeType(ref, tag, "extra", ttHTML, "Text");
                break;
            }
        }
        ref.SetModified(ttHTML, true);
    }
    ~TReviewSet() {
        FreeGlobals(globals);
        std::filesystem::remove_all(folder);
    }

    std::string bytes;
    std::filesystem::path folder;
    TNoSystemInfo info;
    TGlobals globals;
    TSettings settings;
};

TReviewSet& Set(int rows) {
    static std::map<int, std::unique_ptr<TReviewSet>> sets;
    auto& set = sets[rows];
    if (!set)
        set = std::make_unique<TReviewSet>(rows);
    return *set;
}

void BM_DumpKind(benchmark::State& state) {
    const TReviewSet& set = Set(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(RefJson::Dump(set.bytes));
    state.counters["bytes"] = static_cast<double>(set.bytes.size());
}

// From the command to the window shown: the kind written and compared with
// its file read from disk, the window made and painted.
void BM_ReviewKind(benchmark::State& state) {
    TReviewSet& set = Set(static_cast<int>(state.range(0)));
    std::size_t differences = 0;
    for (auto _ : state) {
        const auto reviews = ReviewChanges(set.globals, set.settings);
        TfrmReviewChanges window(reviews);
        window.show();
        QApplication::processEvents();
        differences = reviews.at(0).differences.size();
    }
    state.counters["differences"] = static_cast<double>(differences);
}

BENCHMARK(BM_DumpKind)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReviewKind)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
