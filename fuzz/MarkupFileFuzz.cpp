#include "MarkupFuzz.h"

#include "encoding/RefStream.h"

#include <cstdint>
#include <cstring>

// Any bytes as a tag file: of the kind whose code they begin with (HTML
// otherwise, so that foreign codes are tried too).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::uint32_t code = 0;
    if (size >= 4)
        code = std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 | std::uint32_t(data[2]) << 16 |
               std::uint32_t(data[3]) << 24;
    TTagType kind = code == FileCode::WML ? ttWML : code == FileCode::XML ? ttXML : ttHTML;
    CheckLoad(
        input, [kind](TRefTarget& t, const std::string& c) { LoadMarkup(t, c, kind); },
        [kind](TRefTarget& t, TStream& s) { SaveMarkup(t, s, kind, nullptr); });
    return 0;
}
