#include "MarkupFuzz.h"

#include "shell/WebData.h"
#include "shell/WebImport.h"

#include <cstdint>

// Any bytes as a source of the web's reference data: the reader refuses them
// with its own error, or the plan of what it read applies to the model, and
// planning the same source again then finds nothing left to apply.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TWebSource source;
    try {
        source = ParseWebSource(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    } catch (const EError&) {
        return 0;
    }
    TFuzzModel m;
    const std::vector<TWebSource> sources{source};
    const TImportOptions options{.GlobalAttributes = true};
    ApplyImport(PlanImport(sources, m.ref, m.types, options), m.ref, m.types);
    if (!PlanImport(sources, m.ref, m.types, options).Empty())
        std::abort();
    return 0;
}
