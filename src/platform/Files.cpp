/*
 * Answers questions about files, folders and the running program, and takes path texts apart. The
 * queries on the disk use error_code forms and turn a failure into false, an empty text or no
 * value. The path functions at the end work on the text alone, without touching the disk, and
 * ProgramDir builds on them.
 */
#include "platform/Files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Files {

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// An empty file gives an empty string, not nothing: inserting no characters marks buf as failed,
// and only the state of the input is tested.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    if (!FileExists(path))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return std::move(buf).str();
}

std::vector<std::string> FilesIn(const std::string& folder, const std::string& ext) {
    std::vector<std::string> names;
    std::error_code ec;
    // increment(ec) is used because ++ would throw on an error.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, so that one entry whose type cannot be read is passed over without
        // ending the loop.
        std::error_code typeError;
        std::string name = it->path().filename().string();
        if (it->is_regular_file(typeError) && name.size() >= ext.size() &&
            name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ProgramFile() {
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

// When the program's own path cannot be read, the current folder stands in for it.
std::string ProgramDir() {
    std::string dir = ExtractFilePath(ProgramFile());
    return dir.empty() ? IncludeTrailingDelimiter(fs::current_path().string()) : dir;
}

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeDir() {
    std::string home = EnvironmentValue("HOME");
    if (!home.empty())
        return home;
    std::vector<char> buf(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with found left null, so both are tested. The strings of the
    // entry lie in buf, so the folder is copied into the result before buf goes.
    if (::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return {};
}

bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty())
        return false;
    std::error_code ec;
    // This compares the files themselves, so links and other spellings match; it can succeed only
    // when the files exist.
    if (fs::equivalent(a, b, ec))
        return true;
    // One of them is not there: compare where each would be, its links resolved.
    auto resolved = [](const std::string& name) {
        std::error_code error;
        // The name is made absolute first, because a relative name whose first part does not exist
        // could stay relative and not match its full spelling.
        fs::path path = fs::weakly_canonical(fs::absolute(name, error), error);
        return error ? fs::path(name).lexically_normal() : path;
    };
    return resolved(a) == resolved(b);
}

// A file written 90 seconds ago lies 90 seconds before the file clock's now, and so becomes the
// system clock's now minus 90 seconds.
std::optional<std::int64_t> FileDate(const std::string& path) {
    std::error_code ec;
    auto t = fs::last_write_time(path, ec);
    if (ec)
        return std::nullopt;
    // The file clock's epoch differs from the system clock's; carry the distance across.
    auto sys = std::chrono::system_clock::now() +
               std::chrono::duration_cast<std::chrono::system_clock::duration>(
                   t - fs::file_time_type::clock::now());
    return std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
}

std::string ExtractFilePath(const std::string& path) {
    auto pos = path.rfind(PathDelim);
    return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

std::string ExtractFileName(const std::string& path) {
    auto pos = path.rfind(PathDelim);
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string IncludeTrailingDelimiter(const std::string& dir) {
    if (!dir.empty() && dir.back() == PathDelim)
        return dir;
    return dir + PathDelim;
}

// A dot before the last separator belongs to a folder: "a.d/name" with ".txt" gives
// "a.d/name.txt". Only the last extension is replaced.
std::string ChangeFileExt(const std::string& path, const std::string& ext) {
    auto slash = path.rfind(PathDelim);
    auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ext;
    return path.substr(0, dot) + ext;
}

}  // namespace Files
