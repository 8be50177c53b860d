#include "platform/Errors.h"
#include "platform/Stream.h"
#include "types/PropTypeSupport.h"
#include "types/SystemLists.h"
#include "types/TypesFile.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

// Any bytes as a types file, loaded into a collection that already holds
// types: a failed load leaves it exactly as it was, the very same objects and
// the modified flag included; a file that loads saves bytes that load and
// save to the same bytes.
namespace {

struct TTypesModel {
    TTypesModel() {
        Add<TTextType>("Caption");
        Add<TColorType>("Color");
        types.Modified = true;
    }
    template <class T> void Add(const char* name) { types.Add<T>()->Name = name; }

    TSystemLists lists;
    TTypes types{TTypeEnvironment{&lists, false, true, nullptr}};
};

std::string Saved(TTypes& types) {
    bool modified = types.Modified;
    TMemoryStream bytes;
    SaveTypes(types, bytes);
    types.Modified = modified;
    return bytes.Bytes();
}

std::string State(TTypes& types) {
    std::ostringstream s;
    s << types.Modified << " " << types.TimeZoneType << "\n";
    for (int i = 0; i < types.Count(); ++i) {
        const TType* t = types.Items(i);
        s << t << " " << t->Kind() << " " << t->Name << "\n";
    }
    return s.str() + Saved(types);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    TTypesModel m;
    const std::string before = State(m.types);
    try {
        TMemoryStream content(input);
        LoadTypes(m.types, content);
    } catch (const EAbort&) {
        if (State(m.types) != before)
            std::abort();
        return 0;
    }

    TTypesModel fresh, again;
    TMemoryStream content(input);
    fresh.types.Clear();
    LoadTypes(fresh.types, content);
    std::string first = Saved(fresh.types);
    TMemoryStream firstStream(first);
    again.types.Clear();
    LoadTypes(again.types, firstStream);
    if (Saved(again.types) != first)
        std::abort();
    return 0;
}
