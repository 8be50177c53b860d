#pragma once
// File bytes built item by item as the layouts describe them, with a check
// value folded here rather than by the stream class under test.
#include "encoding/RefStream.h"

#include <array>
#include <cstdint>
#include <string>

class TFileBytes {
public:
    TFileBytes& Raw32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    TFileBytes& U8(std::uint8_t v) { return Fold(std::string(1, static_cast<char>(v))); }
    TFileBytes& U16(std::uint16_t v) {
        return Fold(std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)});
    }
    TFileBytes& Str(const std::string& s) {
        U8(static_cast<std::uint8_t>(s.size()));
        return s.empty() ? *this : Fold(s);
    }
    TFileBytes& Check() {
        for (auto c : check_)
            bytes += static_cast<char>(c);
        check_ = {};
        return *this;
    }
    // name, type, optional, prefix, suffix, description
    TFileBytes& Operand(const std::string& name, const std::string& type, bool optional = false,
                        const std::string& prefix = "", const std::string& suffix = "",
                        const std::string& description = "") {
        return Str(name).Str(type).U8(optional ? 1 : 0).Str(prefix).Str(suffix).Str(description);
    }
    TFileBytes& Append(const std::string& raw) {
        bytes += raw;
        return *this;
    }

    std::string bytes;

private:
    TFileBytes& Fold(const std::string& s) {
        for (std::size_t i = 0; i < s.size(); ++i)
            check_[i % 4] ^= static_cast<std::uint8_t>(s[i]);
        bytes += s;
        return *this;
    }
    std::array<std::uint8_t, 4> check_{};
};
