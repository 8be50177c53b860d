/*
 * Reads and writes little-endian primitives, with a four-byte XOR check value running alongside. A
 * reader works on one buffer in memory, while a writer passes its bytes straight to the target
 * stream. Checked calls go through Fold and raw calls go round it. ReadChecksum and WriteChecksum
 * close a record and, with checks on, start the next from zero. Reads must repeat the sizes and
 * order of the writes, because folding restarts at check byte 0 with each call.
 */
#include "encoding/RefStream.h"

#include "platform/Errors.h"
#include "platform/Stream.h"

#include <algorithm>
#include <cstring>
#include <limits>

THTMLRefStream THTMLRefStream::CreateReader(TStream& source) {
    // Tested before ReadRest, so that an oversized source fails without being loaded.
    if (BytesLeft(source) > std::numeric_limits<std::uint32_t>::max())
        throw EAbort();  // positions are 32-bit: such a file cannot be a reference
    // A source that delivers less holds less data, never zero padding.
    return CreateReader(ReadRest(source));
}

THTMLRefStream THTMLRefStream::CreateReader(std::string bytes) {
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
        throw EAbort();
    THTMLRefStream s;
    s.buffer_ = std::move(bytes);
    // Taken from buffer_, since bytes has been moved from; the size test above keeps the cast from
    // cutting the value.
    s.size_ = static_cast<std::uint32_t>(s.buffer_.size());
    return s;
}

THTMLRefStream THTMLRefStream::CreateWriter(TStream& target) {
    THTMLRefStream s;
    // Only the address is kept, so the target must outlive the writer. size_ stays 0, so reading
    // even one byte from a writer throws.
    s.target_ = &target;
    return s;
}

void THTMLRefStream::ResetChecksum() {
    if (!NoChecksum)
        checksum_ = {};
}

// Folding depends on how calls are divided: bytes 1 and 2 in one call change check bytes 0 and 1,
// but in two calls both land on check byte 0, as 1 ^ 2 = 3.
void THTMLRefStream::Fold(const std::uint8_t* bytes, std::uint32_t n) {
    // Four bytes at a time: byte k of every group lands on check byte k, so
    // XOR-ing whole groups and then spreading the result is the same fold.
    std::uint32_t i = 0;
    if (n >= 8) {
        std::uint32_t acc = 0;
        for (; i + 4 <= n; i += 4) {
            std::uint32_t word;
            // Copying in and out through memcpy allows unaligned input, and the byte order of the
            // machine cancels out.
            std::memcpy(&word, bytes + i, 4);
            acc ^= word;
        }
        std::uint8_t spread[4];
        std::memcpy(spread, &acc, 4);
        for (int k = 0; k < 4; ++k)
            checksum_[k] ^= spread[k];
    }
    // Here i is a multiple of 4, so the tail stays in step: with n = 10 the groups cover bytes 0
    // to 7, and bytes 8 and 9 land on check bytes 0 and 1.
    for (; i < n; ++i)
        checksum_[i % 4] ^= bytes[i];
}

void THTMLRefStream::Take(void* dest, std::uint32_t n) {
    // Summed in 64 bits: position 4294967290 plus 10 would wrap to 4 in 32 bits and pass the test.
    if (static_cast<std::uint64_t>(position_) + n > size_)
        throw EAbort();
    if (n)
        std::memcpy(dest, buffer_.data() + position_, n);
}

void THTMLRefStream::ReadBytes(void* dest, std::uint32_t n) {
    Take(dest, n);
    if (!NoChecksum)
        Fold(static_cast<const std::uint8_t*>(dest), n);
    // Take leaves the position alone, so a read that throws changes neither it nor the check
    // value.
    position_ += n;
}

void THTMLRefStream::ReadRaw(void* dest, std::uint32_t n) {
    Take(dest, n);
    position_ += n;
}

std::string_view THTMLRefStream::ReadShortView() {
    // Checked whole before anything is taken: a failed read leaves the
    // stream and its check value as they were.
    if (position_ >= size_)
        throw EAbort();
    const auto* at = reinterpret_cast<const std::uint8_t*>(buffer_.data()) + position_;
    std::uint8_t len = at[0];
    if (static_cast<std::uint64_t>(position_) + 1 + len > size_)
        throw EAbort();
    if (!NoChecksum) {
        // Folded as a call of its own, matching the two WriteBytes calls of WriteShortString. For
        // "AB" the length 2 and 'A' (0x41) both land on check byte 0, giving 0x43.
        checksum_[0] ^= len;
        Fold(at + 1, len);
    }
    position_ += 1u + len;
    return {reinterpret_cast<const char*>(at + 1), len};
}

void THTMLRefStream::ReadShortString(std::string& text) {
    // The text changes only once the read has succeeded.
    text.assign(ReadShortView());
}

void THTMLRefStream::ReadChecksum() {
    std::uint8_t c[4];
    // Read raw, since the stored value must not be folded into the one it is compared with. With
    // NoChecksum the four bytes are still consumed.
    ReadRaw(c, 4);
    if (NoChecksum)
        return;
    if (std::memcmp(c, checksum_.data(), 4) != 0) {
        position_ -= 4;
        throw EAbort();
    }
    ResetChecksum();
}

void THTMLRefStream::WriteBytes(const void* src, std::uint32_t n) {
    target_->Write(src, n);
    Fold(static_cast<const std::uint8_t*>(src), n);
}

void THTMLRefStream::WriteRaw(const void* src, std::uint32_t n) {
    target_->Write(src, n);
}

void THTMLRefStream::WriteShortString(const std::string& text) {
    // A text must have at most 255 characters to be stored whole: 300 would give length 44 and
    // only the first 44 characters.
    auto len = static_cast<std::uint8_t>(text.size() & 0xFF);
    WriteBytes(&len, 1);
    if (len > 0)
        WriteBytes(text.data(), len);
}

void THTMLRefStream::WriteChecksum() {
    target_->Write(checksum_.data(), 4);
    ResetChecksum();
}

void THTMLRefStream::AddIndexEntry(const std::string& name) {
    // Records where the target stands now, so the call has to come before the entry itself is
    // written.
    index_.emplace_back(name, static_cast<std::uint32_t>(target_->Position()));
}

namespace {
void PutU32(TStream& s, std::uint32_t v) {
    std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                         std::uint8_t(v >> 24)};
    s.Write(b, 4);
}
}  // namespace

// Writes the file code, the count, then a length byte, name and offset for each entry, with no
// check values.
void THTMLRefStream::WriteIndex(TStream& index) const {
    PutU32(index, FileCode::NameIndex);
    PutU32(index, static_cast<std::uint32_t>(index_.size()));
    for (const auto& [name, offset] : index_) {
        auto len = static_cast<std::uint8_t>(name.size() & 0xFF);
        index.Write(&len, 1);
        index.Write(name.data(), len);
        PutU32(index, offset);
    }
}

void THTMLRefStream::Seek(std::uint32_t offset) {
    if (target_)
        target_->Seek(offset);
    // Not bounded here: a reader placed past the end throws at its next non-empty read. The check
    // value is left as it is.
    position_ = offset;
}

std::uint8_t THTMLRefStream::ReadByte() {
    std::uint8_t v;
    ReadBytes(&v, 1);
    return v;
}

std::uint16_t THTMLRefStream::ReadWord() {
    std::uint8_t b[2];
    ReadBytes(b, 2);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::int32_t THTMLRefStream::ReadInt() {
    std::uint8_t b[4];
    ReadBytes(b, 4);
    // Each byte is widened to unsigned first, because shifting a promoted int by 24 could reach
    // the sign bit. FF FF FF FF comes back as -1.
    return static_cast<std::int32_t>(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) |
                                     (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24));
}

std::uint32_t THTMLRefStream::ReadRawU32() {
    std::uint8_t b[4];
    ReadRaw(b, 4);
    return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
           (std::uint32_t(b[3]) << 24);
}

std::string THTMLRefStream::ReadString() {
    return std::string(ReadShortView());
}

void THTMLRefStream::WriteByte(std::uint8_t v) {
    WriteBytes(&v, 1);
}

void THTMLRefStream::WriteWord(std::uint16_t v) {
    std::uint8_t b[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
    WriteBytes(b, 2);
}

void THTMLRefStream::WriteInt(std::int32_t v) {
    // Made unsigned so that the shifts work on the bit pattern: -2 is written as FE FF FF FF.
    auto u = static_cast<std::uint32_t>(v);
    std::uint8_t b[4] = {std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16),
                         std::uint8_t(u >> 24)};
    WriteBytes(b, 4);
}

void THTMLRefStream::WriteRawU32(std::uint32_t v) {
    std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                         std::uint8_t(v >> 24)};
    WriteRaw(b, 4);
}
