#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// File-system helpers of the platform. Paths are the bytes the OS takes;
// folders handed around the program end with the separator.
namespace Files {

constexpr char PathDelim = '/';

bool FileExists(const std::string& path);  // a regular file
bool DirectoryExists(const std::string& path);
// The whole file, or nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// The names (without the folder) of the regular files in `folder` whose names
// end with `ext`, sorted by bytes; none when the folder cannot be read.
std::vector<std::string> FilesIn(const std::string& folder, const std::string& ext);

// Folder of the running executable, ending with the separator.
std::string ProgramDir();
std::string ProgramFile();
// An environment variable's value, empty when it is not set.
std::string EnvironmentValue(const char* name);
// The user's home folder: $HOME, else the one the user database names; no
// trailing separator.
std::string HomeDir();
// Whether two names stand for one file as the file system sees it: another
// spelling of the name or a link to it included, and a file not yet there
// by the name it would be created under. Never for an empty name.
bool SameFile(const std::string& a, const std::string& b);
// Last-modified time of a file as seconds since the epoch, or nothing.
std::optional<std::int64_t> FileDate(const std::string& path);

// "dir/name.ext" -> "dir/" ; "name.ext" -> ""
std::string ExtractFilePath(const std::string& path);
std::string ExtractFileName(const std::string& path);
std::string IncludeTrailingDelimiter(const std::string& dir);
// Replaces (or appends) the extension, "." included in `ext`.
std::string ChangeFileExt(const std::string& path, const std::string& ext);

}  // namespace Files
