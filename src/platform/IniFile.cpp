/*
 * Keeps a settings file as a list of text lines and interprets them anew on each lookup, so
 * untouched lines survive a save. The constructor splits the file into lines; reads locate a
 * section header, then a key line between it and the next header. Writes edit the list and set
 * dirty_, and UpdateFile then replaces the file by way of a temporary one. Line indexes are valid
 * only until the next insertion or erasure, which is why methods look them up afresh.
 */
#include "platform/IniFile.h"

#include "platform/Collation.h"
#include "platform/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// "[name]" -> name; anything else -> false.
bool SectionName(const std::string& line, std::string& name) {
    std::string t = Trim(line);
    // The name is assigned only on success. Text after the closing bracket is ignored, so "[a] ;
    // note" names section a, and "[]" is a header with an empty name.
    if (t.size() < 2 || t.front() != '[')
        return false;
    auto close = t.find(']');
    if (close == std::string::npos)
        return false;
    name = Trim(t.substr(1, close - 1));
    return true;
}

bool RawKeyValue(const std::string& line, std::string& key, std::string& value) {
    std::string t = Trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[')
        return false;
    // The first equals sign splits the line: "a=b=c" gives key "a" and value "b=c".
    auto eq = t.find('=');
    if (eq == std::string::npos)
        return false;
    key = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    return true;
}

bool KeyValue(const std::string& line, std::string& key, std::string& value) {
    if (!RawKeyValue(line, key, value))
        return false;
    // One matching pair of quotes is removed, after trimming, so blanks inside the quotes survive.
    // The length test keeps a lone quote from being taken as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return true;
}

// The file a path names once symbolic links are followed: replacing the link
// itself would cut it off from the file it shares.
std::string LinkTarget(const std::string& path) {
    fs::path p(path);
    // The limit ends the walk when links point at each other in a circle.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec)))
            break;
        fs::path link = fs::read_symlink(p, ec);
        if (ec)
            break;
        // A relative link counts from the folder of the link, not the current one: "/etc/a.ini"
        // pointing to "b.ini" leads to "/etc/b.ini". If the target does not exist, its path is
        // still returned, and a save creates it there.
        p = link.is_absolute() ? link : p.parent_path() / link;
    }
    return p.string();
}

}  // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
    auto content = Files::ReadWholeFile(fileName_);
    if (!content) {
        // Only a file that is not there reads as empty and may be written;
        // one that is there but could not be read stays as it is.
        std::error_code ec;
        // A folder at this path also counts as unreadable, because its type is known and is not
        // not_found.
        unreadable_ = fs::status(fileName_, ec).type() != fs::file_type::not_found;
        return;
    }
    const std::string& s = *content;
    // One CRLF anywhere selects that ending for all lines written, since the lines are stored
    // without their endings.
    if (s.find("\r\n") != std::string::npos)
        eol_ = "\r\n";
    std::size_t start = 0;
    // A final line break adds no empty line: "a\nb\n" and "a\nb" both give two lines, and saving
    // ends each with eol_.
    while (start < s.size()) {
        auto nl = s.find('\n', start);
        std::string line =
            s.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines_.push_back(std::move(line));
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
}

TIniFile::~TIniFile() {
    // The result is lost here; a caller that must know whether the save worked calls UpdateFile
    // first.
    UpdateFile();
}

long TIniFile::FindSection(const std::string& section) const {
    std::string name;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (SectionName(lines_[i], name) && Collation::SameText(name, section))
            return static_cast<long>(i);
    return -1;
}

long TIniFile::SectionEnd(long header) const {
    std::string name;
    long i = header + 1;
    // The section runs to the next header or the end of the list. Key lines above the first header
    // belong to no section and are not found.
    while (i < static_cast<long>(lines_.size()) && !SectionName(lines_[i], name))
        ++i;
    return i;
}

long TIniFile::FindKey(long header, const std::string& key) const {
    std::string k, v;
    long end = SectionEnd(header);
    for (long i = header + 1; i < end; ++i)
        if (KeyValue(lines_[i], k, v) && Collation::SameText(k, key))
            return i;
    return -1;
}

bool TIniFile::SectionExists(const std::string& section) const {
    return FindSection(section) >= 0;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
    long h = FindSection(section);
    return h >= 0 && FindKey(h, key) >= 0;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) const {
    long h = FindSection(section);
    if (h < 0)
        return def;
    long i = FindKey(h, key);
    if (i < 0)
        return def;
    std::string k, v;
    // FindKey accepted this line through the same parser, so the call succeeds and v is set.
    KeyValue(lines_[i], k, v);
    return v;
}

long long TIniFile::ReadInteger(const std::string& section, const std::string& key,
                                long long def) const {
    std::string v = ReadString(section, key, "");
    // A key with an empty value gives the default, just like a missing key.
    if (v.empty())
        return def;
    const char* p = v.c_str();
    int base = 10;
    // Base 10 is fixed unless a prefix says otherwise, so "010" is ten, not octal eight. The
    // length test requires something after "0x".
    if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        p += 2;
        base = 16;
    } else if (v[0] == '$') {
        // A leading dollar sign also marks hexadecimal: "$1F" is 31.
        p += 1;
        base = 16;
    }
    char* end = nullptr;
    errno = 0;
    long long n = std::strtoll(p, &end, base);
    // The whole text must be a number in range; "12px", a bare "$" and an overflowing value all
    // give the default.
    if (end == p || *end != '\0' || errno == ERANGE)
        return def;
    return n;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    std::string line = key + "=" + value;
    long h = FindSection(section);
    if (h < 0) {
        // A blank line sets the new section apart, unless the file already ends with one or is
        // empty.
        if (!lines_.empty() && !Trim(lines_.back()).empty())
            lines_.push_back("");
        lines_.push_back("[" + section + "]");
        lines_.push_back(line);
        dirty_ = true;
        return;
    }
    long i = FindKey(h, key);
    if (i >= 0) {
        std::string k, v;
        KeyValue(lines_[i], k, v);
        // Compares with quotes removed, so writing a to a line that holds "a" in quotes changes
        // nothing. When the values differ, the whole line is replaced, including its old spacing
        // and the spelling of the key.
        if (v != value) {
            lines_[i] = line;
            dirty_ = true;
        }
        return;
    }
    // After the last non-blank line of the section, so blank separators stay between sections.
    long end = SectionEnd(h);
    // With the header at 0, a key at 1, a blank at 2 and the next header at 3, end drops from 3 to
    // 2, and the new line goes in before the blank. Stopping at the header lets an empty section
    // take the line directly below it.
    while (end - 1 > h && Trim(lines_[end - 1]).empty())
        --end;
    lines_.insert(lines_.begin() + end, line);
    dirty_ = true;
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, long long value) {
    WriteString(section, key, std::to_string(value));
}

std::vector<std::string> TIniFile::ReadSections() const {
    std::vector<std::string> out;
    std::string name;
    // A section that occurs twice is listed twice, although lookups use only the first.
    for (const auto& l : lines_)
        if (SectionName(l, name))
            out.push_back(name);
    return out;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const {
    std::vector<std::string> out;
    long h = FindSection(section);
    if (h < 0)
        return out;
    std::string k, v;
    long end = SectionEnd(h);
    for (long i = h + 1; i < end; ++i)
        if (KeyValue(lines_[i], k, v))
            out.push_back(k);
    return out;
}

std::vector<std::string> TIniFile::ReadSectionValues(const std::string& section) const {
    std::vector<std::string> out;
    long h = FindSection(section);
    if (h < 0)
        return out;
    std::string k, v;
    long end = SectionEnd(h);
    // The raw parser keeps the enclosing quotes that KeyValue would remove.
    for (long i = h + 1; i < end; ++i)
        if (RawKeyValue(lines_[i], k, v))
            out.push_back(v);
    return out;
}

void TIniFile::EraseSection(const std::string& section) {
    // Removes all sections of this name, as a later one would otherwise take the place of the
    // first in lookups. The search restarts each time because erasing shifts the indexes.
    for (long h; (h = FindSection(section)) >= 0;) {
        long end = SectionEnd(h);
        lines_.erase(lines_.begin() + h, lines_.begin() + end);
        dirty_ = true;
    }
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key) {
    long h = FindSection(section);
    if (h < 0)
        return;
    long i = FindKey(h, key);
    if (i >= 0) {
        lines_.erase(lines_.begin() + i);
        dirty_ = true;
    }
}

bool TIniFile::UpdateFile() {
    if (!dirty_)
        return true;
    if (unreadable_)
        return false;
    const std::string target = LinkTarget(fileName_);
    // Next to the target, so that the rename stays within one file system.
    std::string tmp = target + ".tmp";
    {
        // The inner block closes the stream before the permissions are set and the file is
        // renamed.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        for (const auto& l : lines_)
            out << l << eol_;
        // Buffered bytes may fail only when they are flushed, so the check has to follow.
        out.flush();
        if (!out) {
            out.close();
            std::remove(tmp.c_str());
            return false;
        }
    }
    // The new file takes the permission bits of the one it replaces.
    std::error_code ec;
    const fs::file_status old = fs::status(target, ec);
    // When there is no earlier file, the new one keeps the permissions it was created with.
    if (fs::exists(old)) {
        fs::permissions(tmp, old.permissions() & fs::perms::mask, fs::perm_options::replace, ec);
        if (ec) {
            std::remove(tmp.c_str());
            return false;
        }
    }
    // The old file stays whole until this point, and on POSIX the rename swaps in the new one in a
    // single step.
    if (std::rename(tmp.c_str(), target.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    // Cleared only after success, so after a failure a later call or the destructor tries again.
    dirty_ = false;
    return true;
}
