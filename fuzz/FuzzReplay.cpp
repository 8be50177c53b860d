// Feeds every file of the given corpus folders to one fuzz target, as
// libFuzzer would, so that the seeds and the inputs the fuzzers found keep
// passing in every test build. A target that finds a fault aborts.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#define MAROVANE_FUZZ_TARGET(name)                                                                 \
    extern "C" int FuzzOne_##name(const std::uint8_t* data, std::size_t size);
#include "FuzzTargets.inc"
#undef MAROVANE_FUZZ_TARGET

namespace {

struct TTarget {
    const char* name;
    int (*run)(const std::uint8_t*, std::size_t);
};

const TTarget Targets[] = {
#define MAROVANE_FUZZ_TARGET(name) {#name, FuzzOne_##name},
#include "FuzzTargets.inc"
#undef MAROVANE_FUZZ_TARGET
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: fuzz_replay TARGET FOLDER...\n";
        return 2;
    }
    auto target = std::find_if(std::begin(Targets), std::end(Targets),
                               [&](const TTarget& t) { return std::strcmp(t.name, argv[1]) == 0; });
    if (target == std::end(Targets)) {
        std::cerr << "fuzz_replay: no target " << argv[1] << "\n";
        return 2;
    }
    std::vector<std::filesystem::path> inputs;
    for (int i = 2; i < argc; ++i)
        for (const auto& entry : std::filesystem::directory_iterator(argv[i]))
            if (entry.is_regular_file())
                inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::cerr << "fuzz_replay: no inputs for " << argv[1] << "\n";
        return 1;
    }
    for (const auto& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A copy of its own, so that a read past the input shows under the sanitizers.
        std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        target->run(data.data(), data.size());
    }
    std::cout << inputs.size() << " inputs replayed through " << argv[1] << "\n";
    return 0;
}
