#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TStream;

// File codes: the first four bytes of every reference and index file.
namespace FileCode {
constexpr std::uint32_t Types = 0x1001E4AC;
constexpr std::uint32_t HTML = 0x1002E4AC;
constexpr std::uint32_t CSS = 0x1003E4AC;
constexpr std::uint32_t SSI = 0x1004E4AC;
constexpr std::uint32_t ASPDirectives = 0x1005E4AC;  // read, never written
constexpr std::uint32_t ASP = 0x1105E4AC;
constexpr std::uint32_t Compat = 0x1006E4AC;
constexpr std::uint32_t WML = 0x1008E4AC;
constexpr std::uint32_t XML = 0x1009E4AC;
constexpr std::uint32_t JavaScript = 0x100AE4AC;
constexpr std::uint32_t PHP = 0x100CE4AC;
constexpr std::uint32_t NameIndex = 0x2000E5AC;
constexpr std::uint32_t ObjectIndex = 0x3000E5AC;
}  // namespace FileCode

// Reads or writes the primitives every reference file is made of, keeping the
// running check value. A reader decodes from one in-memory copy of the whole
// source and never reads past it: any structural failure throws EAbort and
// leaves the position where it was. A stream is either a reader or a writer.
class THTMLRefStream {
public:
    static THTMLRefStream CreateReader(TStream& source);
    // A reader over bytes already in memory (no copy of the source stream needed).
    static THTMLRefStream CreateReader(std::string bytes);
    static THTMLRefStream CreateWriter(TStream& target);

    THTMLRefStream(THTMLRefStream&&) = default;
    THTMLRefStream& operator=(THTMLRefStream&&) = default;

    bool NoChecksum = false;

    void ResetChecksum();

    void ReadBytes(void* dest, std::uint32_t n);
    void ReadRaw(void* dest, std::uint32_t n);
    void ReadShortString(std::string& text);
    // The same read, the text left in the reader's buffer: valid while the
    // reader lives, for texts that are looked up rather than kept.
    std::string_view ReadShortView();
    void ReadChecksum();

    void WriteBytes(const void* src, std::uint32_t n);
    void WriteRaw(const void* src, std::uint32_t n);
    void WriteShortString(const std::string& text);
    void WriteChecksum();

    void AddIndexEntry(const std::string& name);
    void WriteIndex(TStream& index) const;
    void Seek(std::uint32_t offset);

    // Typed helpers over ReadBytes/WriteBytes (one call each, so the check
    // value is folded exactly as for the raw primitive of that size).
    std::uint8_t ReadByte();
    std::uint16_t ReadWord();
    std::int32_t ReadInt();
    std::uint32_t ReadRawU32();
    std::string ReadString();
    void WriteByte(std::uint8_t v);
    void WriteWord(std::uint16_t v);
    void WriteInt(std::int32_t v);
    void WriteRawU32(std::uint32_t v);

    std::uint32_t Position() const { return position_; }
    std::uint32_t Size() const { return size_; }
    bool AtEnd() const { return position_ >= size_; }
    // How many of `count` records the rest of the data could hold at
    // `minSize` bytes each: room reserved for what a damaged count claims
    // never exceeds what the data could fill.
    std::size_t Plausible(std::uint32_t count, std::uint32_t minSize) const {
        const std::size_t fit = (size_ - std::min(position_, size_)) / minSize;
        return count < fit ? count : fit;
    }
    const std::array<std::uint8_t, 4>& Checksum() const { return checksum_; }
    const std::vector<std::pair<std::string, std::uint32_t>>& IndexList() const { return index_; }

private:
    THTMLRefStream() = default;
    void Fold(const std::uint8_t* bytes, std::uint32_t n);
    void Take(void* dest, std::uint32_t n);

    std::string buffer_;
    std::uint32_t position_ = 0;
    TStream* target_ = nullptr;
    std::uint32_t size_ = 0;
    std::array<std::uint8_t, 4> checksum_{};
    std::vector<std::pair<std::string, std::uint32_t>> index_;
};
