#pragma once
#include <memory>
#include <string>
#include <vector>

class IFileSystem;
class TStream;

// Keeps the copies of a file about to be overwritten: the first time a
// read-only ".org" copy, afterwards a ".bak" of the previous version.
// Failures are ignored (a file that does not exist yet has nothing to keep).
void BackupFile(IFileSystem& fs, const std::string& path);

// One save of one or more files, all or nothing. Each file is written to a
// temporary file beside it; Commit flushes them all and only then keeps the
// copies of the old files (as BackupFile does) and moves the new ones into
// place, each with the permission bits of the file it replaces. If anything
// fails, every step already taken is undone: the files and their copies are
// exactly as before, permission bits included, and the temporary files are gone.
class TSaveTransaction {
public:
    explicit TSaveTransaction(IFileSystem& fs);
    ~TSaveTransaction();  // without Commit: removes the temporary files
    TSaveTransaction(const TSaveTransaction&) = delete;
    TSaveTransaction& operator=(const TSaveTransaction&) = delete;

    // The stream to write the new content of `path` into; throws EError
    // naming `path` when the temporary file cannot be created.
    TStream& Create(const std::string& path);
    // Throws EError naming the file that could not be written or moved.
    void Commit();

private:
    struct TEntry {
        std::string path, temp;
        std::unique_ptr<TStream> stream;
    };
    // One undoable step of the commit.
    struct TStep {
        enum { Renamed, MadeReadOnly } kind;
        std::string from, to;
        unsigned mode = 0;  // MadeReadOnly: the permission bits before
    };
    void Backup(const std::string& path);
    void Rename(const std::string& from, const std::string& to);
    void Rollback();
    void RemoveTemps();

    IFileSystem& fs_;
    std::vector<TEntry> entries_;
    std::vector<TStep> done_;
    std::vector<std::string> discard_;  // old ".bak" files, removed once all succeeded
    bool committed_ = false;
};
