#include "encoding/RefStream.h"
#include "reffiles/RefJson.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// Any bytes as a name index (".ndx") or object index (".ndo"): bytes that do
// not begin with an index code get one put in front, so that every input
// reaches the index layouts of the codec. The dump refuses them with its own
// error, or gives a text that builds back to exactly those bytes and that the
// check accepts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::uint32_t code = 0;
    if (size >= 4)
        code = std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 | std::uint32_t(data[2]) << 16 |
               std::uint32_t(data[3]) << 24;
    if (code != FileCode::NameIndex && code != FileCode::ObjectIndex) {
        std::uint32_t put = size % 2 ? FileCode::NameIndex : FileCode::ObjectIndex;
        bytes.insert(0, std::string{char(put), char(put >> 8), char(put >> 16), char(put >> 24)});
    }
    std::string json;
    try {
        json = RefJson::Dump(bytes);
    } catch (const RefJson::ERefJsonError&) {
        return 0;
    }
    if (RefJson::Build(json) != bytes)
        std::abort();
    auto summary = RefJson::Check(bytes);
    if (summary.layout != "ndx" && summary.layout != "ndo")
        std::abort();
    return 0;
}
