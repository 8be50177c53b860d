#pragma once
#include "platform/Errors.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The lossless text form of reference and index files: one JSON element per
// record, in file order, straight from and to the bytes (never through the
// model). Check values are verified when dumping and computed when building.
namespace RefJson {

// A file that cannot be dumped (damaged or foreign) or a JSON text that
// cannot be built. what() is "PATH (byte N): REASON", or without the part
// that does not apply.
class ERefJsonError : public EError {
public:
    static constexpr std::int64_t NoOffset = -1;
    ERefJsonError(std::string path, std::int64_t offset, std::string reason);
    // JSON path of the record or field, e.g. "tags[3].attributes[0].name";
    // empty when the fault concerns the file as a whole.
    const std::string& Path() const { return path_; }
    // Byte offset where reading stopped (the start of the item that could not
    // be read); NoOffset for faults of a JSON text.
    std::int64_t Offset() const { return offset_; }
    const std::string& Reason() const { return reason_; }

private:
    std::string path_;
    std::int64_t offset_;
    std::string reason_;
};

// A type name stored in a file (empty names, which stand for "no type", are
// not listed).
struct TTypeUse {
    std::string path;      // JSON path of the field
    std::uint32_t offset;  // where the name is stored
    std::string name;      // bytes of the reference code page
};

struct TFileSummary {
    std::string layout;  // the "file" value: "html", "types", "ndx", ...
    std::vector<TTypeUse> typeUses;
    // Types files only: every type name that loading the file makes known,
    // the built-in " TimeZone" and the date and time part types included.
    std::vector<std::string> definedTypes;
};

// Both throw ERefJsonError.
std::string Dump(std::string_view bytes);
std::string Build(std::string_view json);

// Verifies a file as Dump does (file code, counts, check values, no trailing
// bytes) and tells what it names; throws ERefJsonError.
TFileSummary Check(std::string_view bytes);

}  // namespace RefJson
