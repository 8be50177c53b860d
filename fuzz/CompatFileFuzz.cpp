#include "MarkupFuzz.h"

#include <cstdint>

// Any bytes as a compatibility file: a failed load leaves the list and its
// flag as they were (and everything else of the model); a successful one
// saves bytes that load and save to the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzModel m;
    const std::string before = MarkupState::Dump(m.ref, m.syntax);
    TMemoryStream content(std::string(reinterpret_cast<const char*>(data), size));
    try {
        m.ref.LoadCompatibility(content);
    } catch (const EAbort&) {
        if (MarkupState::Dump(m.ref, m.syntax) != before)
            std::abort();
        return 0;
    }
    TMemoryStream first;
    m.ref.SaveCompatibility(first);
    TFuzzModel other;
    first.Seek(0);
    other.ref.LoadCompatibility(first);
    TMemoryStream second;
    other.ref.SaveCompatibility(second);
    if (second.Bytes() != first.Bytes())
        std::abort();
    return 0;
}
