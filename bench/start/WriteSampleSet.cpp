// Writes the bundled samples, repeated FACTOR times as the benchmarks build
// them, into FOLDER as reference files, with the settings file that makes
// "marovane /i:FOLDER" start on them. The start-time script uses it.
#include "SampleSets.h"
#include "base/Kinds.h"
#include "shell/Settings.h"

#include <cstdio>
#include <exception>
#include <fstream>

namespace {
// Inside the namespace of the sets, where their Files is no file-system helper.
const TFileSet& SampleFiles(int factor) {
    return Files(factor);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER FACTOR\n", argv[0]);
        return 2;
    }
    try {
        const std::string dir = ::Files::IncludeTrailingDelimiter(argv[1]);
        const TFileSet& files = SampleFiles(std::stoi(argv[2]));
        // The sets follow the loading order, the settings the order of the files.
        const std::pair<TFile, TRefFile> order[] = {
            {Types, TRefFile::Types},  {HTML, TRefFile::HTML}, {CSS, TRefFile::CSS},
            {ASP, TRefFile::ASP},      {SSI, TRefFile::SSI},   {XML, TRefFile::XML},
            {WML, TRefFile::WML},      {PHP, TRefFile::PHP},   {JavaScript, TRefFile::JavaScript},
            {Compat, TRefFile::Compat}};
        TSettings settings;
        settings.ProgramDir = settings.ConfigDir = dir;
        for (const auto& [set, file] : order) {
            const std::string path = dir + RefFileInfo(file).defaultFile;
            std::ofstream out(path, std::ios::binary);
            if (!out.write(files[set].data(), static_cast<std::streamsize>(files[set].size())))
                throw std::runtime_error("cannot write " + path);
            settings.Path(file) = path;
        }
        if (!WriteSettings(settings))
            throw std::runtime_error("cannot write the settings in " + dir);
        std::printf("%lld bytes\n", static_cast<long long>(TotalBytes(files)));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
