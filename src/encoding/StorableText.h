#pragma once
// Checks made before a writer puts anything into a file: a short string keeps
// only the low byte of its length, and a 16-bit count only its low 16 bits,
// so a longer value would be written as something else and read back changed.
#include <cstddef>
#include <string>

namespace StorableText {

constexpr std::size_t MaxLength = 255;

inline bool Fits(const std::string& text) {
    return text.size() <= MaxLength;
}

// A name as a message quotes it: long names are cut, so that the message
// stays readable when the name itself is the text that is too long.
inline std::string Shown(const std::string& name) {
    constexpr std::size_t Keep = 60;
    return name.size() <= Keep + 3 ? name : name.substr(0, Keep) + "...";
}

}  // namespace StorableText
