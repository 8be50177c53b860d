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
// the modified flag included; a file that loads saves bytes that load again,
// and from the second save on the bytes stay the same.
namespace {

struct TTypesModel {
    TTypesModel() {
        Add<TTextType>("Caption");
        Add<TColorType>("Color");
        types.Modified = true;
    }
    template <class T> void Add(const char* name) { types.Rename(types.Add<T>(), name); }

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
        s << t << " " << t->Kind() << " " << t->Name() << "\n";
    }
    return s.str() + Saved(types);
}

// Loaded into an empty collection and saved; a load that fails here is a fault.
std::string LoadedAndSaved(const std::string& bytes) {
    TTypesModel m;
    m.types.Clear();
    TMemoryStream content(bytes);
    LoadTypes(m.types, content);
    return Saved(m.types);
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

    // The same into an empty collection, which a failure must leave empty.
    {
        TTypesModel empty;
        empty.types.Clear();
        empty.types.Modified = true;
        try {
            TMemoryStream content(input);
            LoadTypes(empty.types, content);
        } catch (const EAbort&) {
            if (empty.types.Count() != 0 || !empty.types.Modified || empty.types.TimeZoneType)
                std::abort();
            return 0;
        }
    }

    // Saving drops what it cannot store (types without a name), so the
    // bytes must be the same from the second save on, and every save must load.
    std::string first;
    try {
        first = LoadedAndSaved(input);
    } catch (const EError&) {
        // A collection without a single storable type is refused: its file
        // would hold no record, which no load accepts.
        return 0;
    }
    std::string second = LoadedAndSaved(first);
    if (LoadedAndSaved(second) != second)
        std::abort();
    return 0;
}
