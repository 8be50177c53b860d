#pragma once
// The bundled samples, and sets 10 and 100 times (or any factor) larger made
// from them, as file bytes and loaded as the start-up loads them, for the
// benchmarks that need a real set of a given size.
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/Collation.h"
#include "platform/Files.h"
#include "platform/Stream.h"
#include "platform/SystemInfo.h"
#include "reffiles/RefFiles.h"
#include "reffiles/RefJson.h"
#include "shell/Globals.h"
#include "types/PropTypeSupport.h"
#include "types/TypesFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using nlohmann::json;

// The sample files in the order the editor loads them.
enum TFile { Types, HTML, CSS, ASP, SSI, XML, WML, PHP, JavaScript, Compat, FileCount };
const char* const SampleNames[FileCount] = {"types", "html40", "css20", "asp",        "ssi",
                                            "xml",   "wml",    "php",   "javascript", "compat"};

// The arrays of records of each layout and the key that names a record.
const std::map<std::string, std::vector<std::pair<const char*, const char*>>> Records = {
    {"types", {{"types", "name"}}},
    {"html", {{"tags", "name"}}},
    {"wml", {{"tags", "name"}}},
    {"xml", {{"tags", "name"}}},
    {"css", {{"properties", "name"}, {"rules", "name"}}},
    {"ssi", {{"commands", "name"}}},
    {"asp", {{"directives", "name"}, {"operators", "name"}}},
    {"javascript", {{"operators", "name"}}},
    {"php", {{"operators", "name"}}},
    {"compat", {{"entries", "key"}}},
};

// The keys that name a value type, wherever they stand in a record.
bool NamesType(const std::string& key) {
    return key == "type" || key == "elementType" || key == "defaultType";
}

std::string Suffixed(std::string name, const std::string& suffix) {
    if (name.size() + suffix.size() > 255)
        name.resize(255 - suffix.size());
    return name + suffix;
}

// Makes every type name of the record that the types file defines name the
// same copy's type instead, so that a larger set also names more types.
void RenameTypes(json& value, const std::set<std::string>& defined, const std::string& suffix) {
    if (value.is_array()) {
        for (json& v : value)
            RenameTypes(v, defined, suffix);
        return;
    }
    if (!value.is_object())
        return;
    for (auto& [key, v] : value.items()) {
        if (NamesType(key) && v.is_string() && defined.count(v.get<std::string>()))
            v = Suffixed(v.get<std::string>(), suffix);
        else
            RenameTypes(v, defined, suffix);
    }
}

// Every record once more for each copy, under its name with a suffix; the
// types it names are those of its own copy. Copies follow the originals in
// their order, so every type still stands after the types it needs and the
// larger files stay valid.
json Enlarge(json doc, int factor, const std::set<std::string>& types) {
    for (const auto& [array, key] : Records.at(doc["file"].get<std::string>())) {
        if (!doc[array].is_array())
            continue;
        json original = doc[array];
        for (int copy = 1; copy < factor; ++copy) {
            std::string suffix = std::to_string(copy);
            suffix.insert(suffix.begin(), '~');
            for (json record : original) {
                record[key] = Suffixed(record[key].get<std::string>(), suffix);
                RenameTypes(record, types, suffix);
                doc[array].push_back(std::move(record));
            }
        }
        // The editor writes style properties and compatibility keys in their
        // sorted order; the larger files are to look like files it wrote.
        if (std::string_view(array) == "properties" || std::string_view(array) == "entries")
            std::stable_sort(doc[array].begin(), doc[array].end(),
                             [&](const json& a, const json& b) {
                                 return Collation::LessText()(a[key].get<std::string>(),
                                                              b[key].get<std::string>());
                             });
    }
    return doc;
}

using TFileSet = std::array<std::string, FileCount>;

const TFileSet& Files(int factor) {
    static std::map<int, TFileSet> sets;
    auto [it, added] = sets.try_emplace(factor);
    if (!added)
        return it->second;
    auto dir = std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "sample";
    std::array<json, FileCount> docs;
    for (int f = 0; f < FileCount; ++f) {
        auto path = dir / (std::string(SampleNames[f]) + ".json");
        auto text = ::Files::ReadWholeFile(path.string());
        if (!text)
            throw std::runtime_error("no sample " + path.string());
        docs[f] = json::parse(*text);
    }
    std::set<std::string> types;
    for (const json& t : docs[Types]["types"])
        types.insert(t["name"].get<std::string>());
    for (int f = 0; f < FileCount; ++f)
        it->second[f] = RefJson::Build(Enlarge(docs[f], factor, types).dump());
    return it->second;
}

inline std::int64_t TotalBytes(const TFileSet& files) {
    std::int64_t n = 0;
    for (const auto& f : files)
        n += static_cast<std::int64_t>(f.size());
    return n;
}

// The globals as the start-up makes them, loaded as LoadAllReferences loads
// them, from memory instead of files.
struct TLoaded {
    explicit TLoaded(const TFileSet& files) {
        CreateGlobals(globals, info);
        globals.HTMLSyntax = std::make_unique<THTMLSyntaxParser2>();
        globals.HTMLRef->Syntax = globals.HTMLSyntax.get();
        TMemoryStream types(files[Types]);
        LoadTypes(*globals.HTMLTypes, types);
        TRefTarget t{*globals.HTMLRef, *globals.HTMLSyntax, *globals.HTMLTypes};
        LoadHTML(t, files[HTML]);
        LoadCSS(t, files[CSS]);
        LoadASP(t, files[ASP]);
        LoadSSI(t, files[SSI]);
        LoadXML(t, files[XML]);
        LoadWML(t, files[WML]);
        LoadPHP(t, files[PHP]);
        LoadJavaScript(t, files[JavaScript]);
        TMemoryStream compat(files[Compat]);
        globals.HTMLRef->LoadCompatibility(compat);
    }
    ~TLoaded() { FreeGlobals(globals); }
    TRefTarget Target() { return {*globals.HTMLRef, *globals.HTMLSyntax, *globals.HTMLTypes}; }

    TNoSystemInfo info;
    TGlobals globals;
};

}  // namespace
