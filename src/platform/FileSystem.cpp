/*
 * Carries out the file operations of a save on the real disk, through std::filesystem, the C
 * library and direct system calls. CreateFile and Flush work as a pair on a TFileStream, while the
 * calls that take paths report failure by their result. The one shared object holds no state of
 * its own.
 */
#include "platform/FileSystem.h"

#include "platform/Files.h"
#include "platform/Stream.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr auto kWriteBits =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

class TRealFileSystem : public IFileSystem {
public:
    std::unique_ptr<TStream> CreateFile(const std::string& path) override {
        return std::make_unique<TFileStream>(path, TFileStream::TMode::Create);
    }
    // Only a TFileStream has anything to flush here; another kind of stream is left alone without
    // an error.
    void Flush(TStream& stream) override {
        if (auto* file = dynamic_cast<TFileStream*>(&stream))
            file->Flush();
    }
    // Looks at the name itself and not at a link's target, so a link that points nowhere still
    // counts as existing.
    bool Exists(const std::string& path) override {
        std::error_code ec;
        return fs::exists(fs::symlink_status(path, ec));
    }
    bool Rename(const std::string& from, const std::string& to) override {
        return std::rename(from.c_str(), to.c_str()) == 0;
    }
    bool RenameNew(const std::string& from, const std::string& to) override {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        // Only these two codes lead to the fallback; a name already taken gives EEXIST and ends
        // here.
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        // A file system without the no-replace rename: a new link fails just
        // as surely when the name is taken.
        return ::link(from.c_str(), to.c_str()) == 0 && ::unlink(from.c_str()) == 0;
    }
    bool CreateDirectories(const std::string& path) override {
        std::error_code ec;
        fs::create_directories(path, ec);
        // The result of create_directories is no use here: it is false for a folder that was
        // already there.
        return fs::is_directory(path, ec);
    }
    bool Remove(const std::string& path) override { return std::remove(path.c_str()) == 0; }
    bool IsReadOnly(const std::string& path) override {
        std::error_code ec;
        auto st = fs::status(path, ec);
        return !ec && (st.permissions() & kWriteBits) == fs::perms::none;
    }
    // Setting takes the write bit from all three classes, clearing gives it back to the owner
    // alone: 0664 becomes 0444, then 0644. Mode and SetMode are the pair that restores the exact
    // bits.
    bool SetReadOnly(const std::string& path, bool readOnly) override {
        std::error_code ec;
        if (readOnly)
            fs::permissions(path, kWriteBits, fs::perm_options::remove, ec);
        else
            fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
        return !ec;
    }
    std::optional<unsigned> Mode(const std::string& path) override {
        std::error_code ec;
        auto st = fs::status(path, ec);
        if (ec || !fs::exists(st))
            return std::nullopt;
        return static_cast<unsigned>(st.permissions() & fs::perms::mask);
    }
    bool SetMode(const std::string& path, unsigned mode) override {
        std::error_code ec;
        fs::permissions(path, static_cast<fs::perms>(mode) & fs::perms::mask,
                        fs::perm_options::replace, ec);
        return !ec;
    }
};

}  // namespace

IFileSystem& RealFileSystem() {
    static TRealFileSystem fs;
    return fs;
}
