#pragma once
// A configuration folder holding copies of the built samples and a settings
// file that names every one of them by its full path, so that nothing falls
// back on the files of the program's folder.
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

// The settings keys with the sample file each names.
inline const std::pair<const char*, const char*> SampleFiles[] = {
    {"Types", "types.ref"}, {"HTML", "html40.ref"},
    {"CSS", "css20.ref"},   {"SSI", "ssi.ref"},
    {"ASP", "asp.ref"},     {"XML", "xml.ref"},
    {"WML", "wml.ref"},     {"JavaScript", "javascript.ref"},
    {"PHP", "php.ref"},     {"Compatibility", "compat.ref"},
};

// The folder of the built samples (set by ctest), empty when not known.
inline std::string SampleDir() {
    const char* dir = std::getenv("MAROVANE_SAMPLE_DIR");
    return dir ? dir : "";
}

// Fills `config`; `original` gets the bytes of every file copied.
inline void WriteSampleConfig(const TTempDir& config,
                              std::map<std::string, std::string>& original) {
    std::string ini = "[References]\n";
    for (auto [key, file] : SampleFiles) {
        std::filesystem::copy_file(std::filesystem::path(SampleDir()) / file, config.File(file));
        ini += std::string(key) + "=" + config.File(file) + "\n";
        original[file] = config.Read(file);
    }
    config.Write("Quorble.ini", ini);
}
