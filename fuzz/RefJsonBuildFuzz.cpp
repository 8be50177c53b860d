#include "reffiles/RefJson.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// Any text: the build either refuses it with ERefJsonError or writes a file
// that passes the check and whose dump builds back to the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string bytes;
    try {
        bytes = RefJson::Build(text);
    } catch (const RefJson::ERefJsonError&) {
        return 0;
    }
    if (RefJson::Build(RefJson::Dump(bytes)) != bytes)
        std::abort();
    return 0;
}
