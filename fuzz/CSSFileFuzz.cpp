#include "MarkupFuzz.h"

#include <cstdint>

// Any bytes as a CSS file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckLoad(std::string(reinterpret_cast<const char*>(data), size), LoadCSS, SaveCSS);
    return 0;
}
