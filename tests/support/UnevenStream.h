#pragma once
#include "platform/Stream.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

// A source whose size is not what it delivers, or that delivers a little at
// a time, as a reader must still take whole.
class TUnevenStream : public TMemoryStream {
public:
    TUnevenStream(std::string bytes, std::int64_t sizeError, std::size_t piece)
        : TMemoryStream(std::move(bytes)), sizeError_(sizeError), piece_(piece) {}
    std::size_t Read(void* data, std::size_t n) override {
        return TMemoryStream::Read(data, std::min(n, piece_));
    }
    std::uint64_t Size() const override { return TMemoryStream::Size() + sizeError_; }

private:
    std::int64_t sizeError_;
    std::size_t piece_;
};
