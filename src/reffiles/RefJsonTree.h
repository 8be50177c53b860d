#pragma once
// The text form as a document, before it is written out: what Dump prints
// and what Diff compares are one and the same.
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RefJson {

// Whether record `index` of the file's list `list` ("tags", "types", ...)
// goes into the document.
using TKeepRecord = std::function<bool(std::string_view list, std::size_t index)>;

// The document Dump writes for a file; with `keep`, the file's lists hold
// only the records it keeps (the others are read and checked all the same).
// Throws ERefJsonError.
nlohmann::ordered_json ReadTree(std::string_view bytes, const TKeepRecord& keep = {});

// The bytes of every record of the file's lists, by list in file order, each
// without its check value (which follows from the records before it and is
// not in the text form). Two records of equal bytes have one text form.
using TRecordSpans = std::vector<std::pair<std::string, std::vector<std::string_view>>>;
TRecordSpans RecordSpans(std::string_view bytes);

}  // namespace RefJson
