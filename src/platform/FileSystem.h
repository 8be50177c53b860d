#pragma once
#include <memory>
#include <optional>
#include <string>

class TStream;

// The file operations a save needs, behind an interface so that tests can put
// in a file system that fails on a chosen call or after some bytes.
class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    // A new, empty file for writing (an existing one is replaced); throws EError.
    virtual std::unique_ptr<TStream> CreateFile(const std::string& path) = 0;
    // Puts the written bytes on disk; throws EError.
    virtual void Flush(TStream& stream) = 0;
    virtual bool Exists(const std::string& path) = 0;
    // Replaces `to` when it exists.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    // Fails, leaving both as they are, when `to` exists.
    virtual bool RenameNew(const std::string& from, const std::string& to) = 0;
    // The folder and every missing folder above it; true when it is there after.
    virtual bool CreateDirectories(const std::string& path) = 0;
    virtual bool Remove(const std::string& path) = 0;
    virtual bool IsReadOnly(const std::string& path) = 0;
    virtual bool SetReadOnly(const std::string& path, bool readOnly) = 0;
    // The permission bits of a file (those of chmod), or nothing when it
    // cannot be read; and setting them exactly.
    virtual std::optional<unsigned> Mode(const std::string& path) = 0;
    virtual bool SetMode(const std::string& path, unsigned mode) = 0;
};

// The real file system.
IFileSystem& RealFileSystem();
