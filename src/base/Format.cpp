/*
 * Copies the pattern from left to right and puts a value at each marker; inserted values are never
 * scanned again, so a "%s" inside one stays.
 */
#include "base/Format.h"

std::string Format(std::string_view format, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(format.size());
    auto value = values.begin();
    for (std::size_t at = 0; at < format.size();) {
        const std::size_t mark = format.find("%s", at);
        if (mark == std::string_view::npos || value == values.end()) {
            out.append(format.substr(at));
            break;
        }
        out.append(format.substr(at, mark - at)).append(*value++);
        at = mark + 2;
    }
    return out;
}
