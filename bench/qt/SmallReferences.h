#pragma once
// The benchmark windows load their references at creation: files with the
// types the entries need and no entries, so that the model is then filled
// with the rows to time.
#include "base/Kinds.h"
#include "reffiles/RefJson.h"
#include "shell/Settings.h"

#include <filesystem>
#include <fstream>
#include <string>

inline constexpr const char* CaptionTypesJson =
    R"({"file": "types", "types": [{"class": "TTextType", "name": "Caption",
        "description": "", "hasEditor": 0, "format": -1, "maxLength": 255}]})";

inline void WriteSmallReferences(const std::filesystem::path& folder, TSettings& settings,
                                 const char* typesJson = CaptionTypesJson) {
    const char* json[RefFileCount] = {
        typesJson,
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
