#include "reffiles/RefJson.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// Any bytes: the dump either refuses them with ERefJsonError or gives a text
// that builds back to exactly those bytes, and the check agrees with the dump.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string json;
    try {
        json = RefJson::Dump(bytes);
    } catch (const RefJson::ERefJsonError&) {
        return 0;
    }
    if (RefJson::Build(json) != bytes)
        std::abort();
    RefJson::Check(bytes);
    return 0;
}
