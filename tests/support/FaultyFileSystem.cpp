/*
 * Makes a chosen file operation fail and shows what a folder holds afterwards. Each counted
 * operation asks Fails first and then either goes on to the real file system or fails in its own
 * way: CreateFile and Flush throw, the others return false. Files it creates are wrapped in a
 * stream that adds to the BytesWritten of the file system, so the byte limit covers all of them
 * together.
 */
#include "support/FaultyFileSystem.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Stream.h"

#include <cstdio>
#include <filesystem>

namespace {

class TCountingStream : public TStream {
public:
    TCountingStream(std::unique_ptr<TStream> inner, TFaultyFileSystem& fs)
        : inner_(std::move(inner)), fs_(fs) {}
    void Write(const void* data, std::size_t n) override {
        // The limit is tested before anything is written, so a refused write leaves no part of
        // itself. With a limit of 10 and 8 bytes written, a write of 3 throws and the count stays
        // at 8.
        if (fs_.FailAfterBytes >= 0 &&
            fs_.BytesWritten + static_cast<long long>(n) > fs_.FailAfterBytes)
            throw EError("disk full (simulated)");
        fs_.BytesWritten += static_cast<long long>(n);
        inner_->Write(data, n);
    }
    std::size_t Read(void* data, std::size_t n) override { return inner_->Read(data, n); }
    std::uint64_t Position() const override { return inner_->Position(); }
    void Seek(std::uint64_t offset) override { inner_->Seek(offset); }
    std::uint64_t Size() const override { return inner_->Size(); }
    TStream& Inner() { return *inner_; }

private:
    std::unique_ptr<TStream> inner_;
    // A reference, so the file system must outlive the streams it has created.
    TFaultyFileSystem& fs_;
};

}  // namespace

bool TFaultyFileSystem::Fails() {
    // Equality makes exactly one call fail, and later ones go through again. Calls counts up from
    // 0, so -1 is never met.
    return ++Calls == FailAtCall;
}

std::unique_ptr<TStream> TFaultyFileSystem::CreateFile(const std::string& path) {
    if (Fails())
        throw EError("cannot create (simulated)");
    return std::make_unique<TCountingStream>(RealFileSystem().CreateFile(path), *this);
}

void TFaultyFileSystem::Flush(TStream& stream) {
    if (Fails())
        throw EError("cannot flush (simulated)");
    // The real file system is handed the stream it created itself, not the counting wrapper around
    // it.
    auto* counting = dynamic_cast<TCountingStream*>(&stream);
    RealFileSystem().Flush(counting ? counting->Inner() : stream);
}

bool TFaultyFileSystem::Rename(const std::string& from, const std::string& to) {
    // A simulated failure stops here, before the disk is touched.
    return !Fails() && RealFileSystem().Rename(from, to);
}

bool TFaultyFileSystem::RenameNew(const std::string& from, const std::string& to) {
    return !Fails() && RealFileSystem().RenameNew(from, to);
}

bool TFaultyFileSystem::CreateDirectories(const std::string& path) {
    return !Fails() && RealFileSystem().CreateDirectories(path);
}

bool TFaultyFileSystem::Remove(const std::string& path) {
    return !Fails() && RealFileSystem().Remove(path);
}

bool TFaultyFileSystem::SetReadOnly(const std::string& path, bool readOnly) {
    return !Fails() && RealFileSystem().SetReadOnly(path, readOnly);
}

bool TFaultyFileSystem::SetMode(const std::string& path, unsigned mode) {
    return !Fails() && RealFileSystem().SetMode(path, mode);
}

TFolderState SnapshotFolder(const std::string& dir) {
    TFolderState state;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string path = entry.path().string();
        const std::string name = entry.path().filename().string();
        // A file that cannot be read is entered with empty bytes rather than left out.
        state.files[name] = {Files::ReadWholeFile(path).value_or(""),
                             RealFileSystem().IsReadOnly(path)};
        state.modes[name] = RealFileSystem().Mode(path).value_or(0);
    }
    return state;
}

std::string Describe(const TFolderState& state) {
    std::string out;
    for (const auto& [name, file] : state.files) {
        auto mode = state.modes.find(name);
        // Stays "?" for a state written by hand without permission bits.
        char octal[8] = "?";
        if (mode != state.modes.end())
            std::snprintf(octal, sizeof octal, "%04o", mode->second);
        out += name + "=" + file.first + (file.second ? " (read-only)" : "") + " " + octal + "; ";
    }
    return out;
}
