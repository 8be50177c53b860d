#pragma once
#include "platform/FileSystem.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

// The real file system with faults on demand: the N-th operation that changes
// something fails (CreateFile, Flush, Rename, RenameNew, CreateDirectories,
// Remove, SetReadOnly count), or writing fails once a number of bytes has been
// written in total. SetMode counts as well; everything else, permission bits
// included, is the real file system's.
class TFaultyFileSystem : public IFileSystem {
public:
    long FailAtCall = -1;           // 1-based; -1: never
    long long FailAfterBytes = -1;  // -1: never
    long Calls = 0;
    long long BytesWritten = 0;

    std::unique_ptr<TStream> CreateFile(const std::string& path) override;
    void Flush(TStream& stream) override;
    bool Exists(const std::string& path) override { return RealFileSystem().Exists(path); }
    bool Rename(const std::string& from, const std::string& to) override;
    bool RenameNew(const std::string& from, const std::string& to) override;
    bool CreateDirectories(const std::string& path) override;
    bool Remove(const std::string& path) override;
    bool IsReadOnly(const std::string& path) override { return RealFileSystem().IsReadOnly(path); }
    bool SetReadOnly(const std::string& path, bool readOnly) override;
    std::optional<unsigned> Mode(const std::string& path) override {
        return RealFileSystem().Mode(path);
    }
    bool SetMode(const std::string& path, unsigned mode) override;

    bool Fails();  // counts one call; true when this one is to fail
};

// Every file of a folder with its bytes and whether it is read-only, and its
// exact permission bits beside: a save that fails must give back those too.
// An expectation written out by hand may leave the bits out; two snapshots
// are compared with them.
struct TFolderState {
    std::map<std::string, std::pair<std::string, bool>> files;
    std::map<std::string, unsigned> modes;
    bool operator==(const TFolderState& other) const {
        return files == other.files &&
               (modes.empty() || other.modes.empty() || modes == other.modes);
    }
};
TFolderState SnapshotFolder(const std::string& dir);
std::string Describe(const TFolderState& state);
// So that a failed comparison shows the files.
inline void PrintTo(const TFolderState& state, std::ostream* out) {
    *out << Describe(state);
}
