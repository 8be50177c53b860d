#pragma once
// The text form as a document, before it is written out: what Dump prints
// and what Diff compares are one and the same.
#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace RefJson {

// The document Dump writes for a file; throws ERefJsonError.
nlohmann::ordered_json ReadTree(std::string_view bytes);

}  // namespace RefJson
