/*
 * Implements byte streams over a string in memory and over a C file, with helpers that read either
 * to its end. Both keep one position that reads and writes share and advance. File writes pass
 * through the library's buffer, so a full disk may show only in Flush; the destructor closes the
 * file without reporting errors. Call Flush before letting go of a file whose contents matter.
 */
#include "platform/Stream.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

void TMemoryStream::Write(const void* data, std::size_t n) {
    if (n == 0)
        return;
    // Seek accepts offsets past the end; the gap is filled with zero bytes only when something is
    // written there.
    if (pos_ > data_.size())
        data_.resize(pos_, '\0');
    std::size_t overlap = std::min<std::size_t>(n, data_.size() - pos_);
    // Overwrites what overlaps and appends the rest: with 10 bytes, position 8 and n = 5, two
    // bytes are replaced and the size becomes 13.
    data_.replace(pos_, overlap, static_cast<const char*>(data), n);
    pos_ += n;
}

std::size_t TMemoryStream::Read(void* data, std::size_t n) {
    if (pos_ >= data_.size())
        return 0;
    std::size_t k = std::min<std::size_t>(n, data_.size() - pos_);
    std::memcpy(data, data_.data() + pos_, k);
    pos_ += k;
    return k;
}

namespace {
// Beyond this a stream's size is not trusted: the text grows as it is read.
constexpr std::uint64_t MaxReadAtOnce = 256u << 20;

// The reason the system gives follows the program's own text.
std::string WritingError(const std::string& path) {
    return Format(Texts::ErrorWritingFile, {CodePage::ShownPath(path)}) + " " +
           std::strerror(errno);
}
}  // namespace

std::uint64_t BytesLeft(const TStream& stream) {
    const std::uint64_t size = stream.Size();
    // A position beyond the size gives 0 instead of wrapping around to a huge unsigned number.
    return size - std::min(size, stream.Position());
}

std::string ReadRest(TStream& stream) {
    const std::uint64_t left = BytesLeft(stream);
    std::string bytes(left <= MaxReadAtOnce ? static_cast<std::size_t>(left) : 0, '\0');
    // Cuts the text to what really arrived, so no filler zeros remain after a short read.
    bytes.resize(bytes.empty() ? 0 : stream.Read(bytes.data(), bytes.size()));
    char buffer[65536];
    // Picks up what the size did not announce, and the entire text when the size was 0 or above
    // the limit. A read of 0 bytes ends it.
    while (std::size_t got = stream.Read(buffer, sizeof buffer))
        bytes.append(buffer, got);
    return bytes;
}

TFileStream::TFileStream(const std::string& path, TMode mode) : path_(path) {
    // Create mode empties an existing file at once, before anything is written.
    file_ = std::fopen(path.c_str(), mode == TMode::Read ? "rb" : "wb");
    if (!file_)
        throw EError("Cannot " + std::string(mode == TMode::Read ? "open" : "create") + " file " +
                     path + ". " + std::strerror(errno));
}

TFileStream::~TFileStream() {
    if (file_)
        std::fclose(file_);
}

void TFileStream::Write(const void* data, std::size_t n) {
    if (n && std::fwrite(data, 1, n, file_) != n)
        throw EError(WritingError(path_));
}

std::size_t TFileStream::Read(void* data, std::size_t n) {
    return std::fread(data, 1, n, file_);
}

std::uint64_t TFileStream::Position() const {
    long p = std::ftell(file_);
    // ftell returns -1 on failure, which would become an enormous offset if it were cast directly.
    return p < 0 ? 0 : static_cast<std::uint64_t>(p);
}

void TFileStream::Seek(std::uint64_t offset) {
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0)
        throw EError(Format(Texts::ErrorSeekingFile, {CodePage::ShownPath(path_)}));
}

std::uint64_t TFileStream::Size() const {
    // Measuring moves the file's only position, so it is noted here and put back below, even
    // though the method is const.
    long here = std::ftell(file_);
    std::fseek(file_, 0, SEEK_END);
    long end = std::ftell(file_);
    std::fseek(file_, here, SEEK_SET);
    return end < 0 ? 0 : static_cast<std::uint64_t>(end);
}

void TFileStream::Flush() {
    // The order matters: fflush hands the library's buffer to the system, and fsync then sends the
    // system's copy to disk. Reversed, the buffered bytes would miss the sync.
    if (std::fflush(file_) != 0 || ::fsync(fileno(file_)) != 0)
        throw EError(WritingError(path_));
}
