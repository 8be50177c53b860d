#include "reffiles/SafeSave.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Stream.h"

#include <atomic>
#include <optional>
#include <unistd.h>

namespace {

const char* kOrg = ".org";
const char* kBak = ".bak";

std::string WriteError(const std::string& path) {
    return Format(Texts::ErrorWritingFile, {CodePage::ShownPath(path)});
}

// A name beside `path` that no other save of this process uses.
std::string TempName(const std::string& path, const char* what) {
    static std::atomic<unsigned> counter{0};
    return path + "." + what + std::to_string(::getpid()) + "-" + std::to_string(++counter) +
           ".tmp";
}

}  // namespace

void BackupFile(IFileSystem& fs, const std::string& path) {
    if (!fs.Exists(path))
        return;
    if (!fs.Exists(path + kOrg)) {
        fs.SetReadOnly(path, true);
        fs.Rename(path, path + kOrg);
    } else {
        fs.Remove(path + kBak);
        fs.Rename(path, path + kBak);
    }
}

TSaveTransaction::TSaveTransaction(IFileSystem& fs) : fs_(fs) {}

TSaveTransaction::~TSaveTransaction() {
    if (!committed_)
        RemoveTemps();
}

TStream& TSaveTransaction::Create(const std::string& path) {
    TEntry e;
    e.path = path;
    e.temp = TempName(path, "new");
    try {
        e.stream = fs_.CreateFile(e.temp);
    } catch (const std::exception&) {
        throw EError(WriteError(path));
    }
    entries_.push_back(std::move(e));
    return *entries_.back().stream;
}

void TSaveTransaction::Rename(const std::string& from, const std::string& to) {
    if (!fs_.Rename(from, to))
        throw EError(WriteError(to));
    done_.push_back({TStep::Renamed, from, to});
}

// The same copies as BackupFile, but every step is recorded so that it can be
// undone, and an old ".bak" is only set aside, not deleted, until the end.
void TSaveTransaction::Backup(const std::string& path) {
    if (!fs_.Exists(path))
        return;
    if (!fs_.Exists(path + kOrg)) {
        // Undone by putting back the exact bits: making the file writable
        // again would not give back write bits of the group or of others.
        const std::optional<unsigned> mode = fs_.Mode(path);
        bool madeReadOnly = mode && !fs_.IsReadOnly(path) && fs_.SetReadOnly(path, true);
        try {
            Rename(path, path + kOrg);
        } catch (...) {
            if (madeReadOnly)
                fs_.SetMode(path, *mode);
            throw;
        }
        if (madeReadOnly)
            done_.push_back({TStep::MadeReadOnly, path + kOrg, {}, *mode});
    } else {
        if (fs_.Exists(path + kBak)) {
            std::string aside = TempName(path, "bak");
            Rename(path + kBak, aside);
            discard_.push_back(aside);
        }
        Rename(path, path + kBak);
    }
}

void TSaveTransaction::Commit() {
    try {
        for (auto& e : entries_) {
            try {
                fs_.Flush(*e.stream);
            } catch (const std::exception&) {
                throw EError(WriteError(e.path));
            }
            e.stream.reset();  // closes the file
        }
        for (auto& e : entries_) {
            // The new file takes the place of the old one with its
            // permission bits, not those a new file gets.
            const std::optional<unsigned> mode = fs_.Mode(e.path);
            if (mode && !fs_.SetMode(e.temp, *mode))
                throw EError(WriteError(e.path));
            Backup(e.path);
            Rename(e.temp, e.path);
        }
    } catch (...) {
        Rollback();
        RemoveTemps();
        throw;
    }
    committed_ = true;
    for (const auto& aside : discard_)
        fs_.Remove(aside);
}

void TSaveTransaction::Rollback() {
    for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
        if (it->kind == TStep::Renamed)
            fs_.Rename(it->to, it->from);
        else
            fs_.SetMode(it->from, it->mode);
    }
    done_.clear();
}

void TSaveTransaction::RemoveTemps() {
    for (auto& e : entries_) {
        e.stream.reset();
        if (fs_.Exists(e.temp))
            fs_.Remove(e.temp);
    }
}
