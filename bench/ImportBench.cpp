// Times planning an import of the full HTML and CSS custom data against the
// bundled samples, beside parsing the same sources, and the same for the
// sources doubled (a copy with every name suffixed). Planning must cost no
// more than parsing, and the doubled sources at most twice the planning:
// every look-up of the plan goes through an index.
//
// The custom data comes from MAROVANE_WEB_DATA (a folder holding
// browsers.html-data.json and browsers.css-data.json) or from the cache the
// samples generator fetches it into; without it the benchmarks are skipped.
#include "SampleSets.h"

#include "shell/WebData.h"
#include "shell/WebImport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string DataDir() {
    if (const char* dir = std::getenv("MAROVANE_WEB_DATA"))
        return dir;
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    const std::string cache = xdg ? xdg : std::string(home ? home : "") + "/.cache";
    return cache + "/marovane-samples/npm/vscode-web-custom-data/package/data";
}

// Every name of a custom-data document with a suffix: tags, attributes,
// value sets and their references, values, properties.
void Suffix(json& value, const std::string& suffix) {
    if (value.is_array()) {
        for (json& v : value)
            Suffix(v, suffix);
        return;
    }
    if (!value.is_object())
        return;
    for (auto& [key, v] : value.items()) {
        if ((key == "name" || key == "valueSet") && v.is_string())
            v = v.get<std::string>() + suffix;
        else if (key != "description" && key != "references")
            Suffix(v, suffix);
    }
}

// The document with a suffixed copy of each of its lists appended.
std::string Doubled(const std::string& text) {
    json doc = json::parse(text);
    for (const char* list : {"tags", "globalAttributes", "valueSets", "properties"}) {
        if (!doc.contains(list))
            continue;
        json copy = doc[list];
        Suffix(copy, "-copy");
        for (json& item : copy)
            doc[list].push_back(std::move(item));
    }
    return doc.dump();
}

struct TSources {
    std::vector<std::string> texts[2];  // once, and doubled
};

const std::optional<TSources>& Sources() {
    static const std::optional<TSources> sources = []() -> std::optional<TSources> {
        TSources s;
        for (const char* name : {"browsers.html-data.json", "browsers.css-data.json"}) {
            auto text = Files::ReadWholeFile(DataDir() + "/" + name);
            if (!text)
                return std::nullopt;
            s.texts[0].push_back(*text);
            s.texts[1].push_back(Doubled(*text));
        }
        return s;
    }();
    return sources;
}

std::vector<TWebSource> Parse(const std::vector<std::string>& texts) {
    std::vector<TWebSource> sources;
    for (const std::string& t : texts)
        sources.push_back(ParseWebSource(t, "bench"));
    return sources;
}

void BM_ParseSources(benchmark::State& state) {
    if (!Sources()) {
        state.SkipWithError("no custom data (set MAROVANE_WEB_DATA)");
        return;
    }
    const auto& texts = Sources()->texts[state.range(0) - 1];
    for (auto _ : state)
        benchmark::DoNotOptimize(Parse(texts));
}
BENCHMARK(BM_ParseSources)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_PlanImport(benchmark::State& state) {
    if (!Sources()) {
        state.SkipWithError("no custom data (set MAROVANE_WEB_DATA)");
        return;
    }
    const std::vector<TWebSource> sources = Parse(Sources()->texts[state.range(0) - 1]);
    TLoaded set(Files(1));
    std::size_t changes = 0;
    for (auto _ : state) {
        TImportPlan plan = PlanImport(sources, *set.globals.HTMLRef, *set.globals.HTMLTypes, {});
        changes = plan.Changes.size();
        benchmark::DoNotOptimize(plan);
    }
    state.counters["changes"] = static_cast<double>(changes);
}
BENCHMARK(BM_PlanImport)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
