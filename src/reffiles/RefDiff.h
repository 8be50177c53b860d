#pragma once
// What differs between two versions of a reference file, found in the text
// form `marovane-ref dump` writes (the documents themselves, not a second
// reading of the bytes).
#include <string>
#include <string_view>
#include <vector>

namespace RefJson {

// One difference. Every text is code-page bytes, as the model's are.
struct TDifference {
    // The list of the record in the text form ("tags", "properties",
    // "rules", "commands", "directives", "operators", "entries", "types");
    // empty for a field of the file itself.
    std::string list;
    // The record's name (a compatibility entry's key; after a rename the new
    // one), and the attribute, descriptor, parameter or operand the change
    // is about, if any.
    std::string entry, member;
    // For the user: what it is about ("tag A, attribute href") and what
    // happened to it ("retyped: URL -> Text").
    std::string what, change;

    bool operator==(const TDifference&) const = default;
};

// The differences from the file `before` to the file `after`, in the order
// of `after`, the records removed last. Records are matched by name; a record
// removed and one added with the same content but for the name are a rename.
// Throws ERefJsonError when either cannot be dumped.
std::vector<TDifference> Diff(std::string_view before, std::string_view after);

// The same, from the documents of both files whole: the plain path that
// Diff, which leaves out the records equal on both sides, is tested against.
std::vector<TDifference> DiffWhole(std::string_view before, std::string_view after);

// "what: change", the line `marovane-ref diff` prints.
std::string Line(const TDifference& difference);

}  // namespace RefJson
