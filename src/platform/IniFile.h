#pragma once
#include <string>
#include <vector>

// Settings file with private-profile semantics: section and key names match
// without regard to case, the first matching section and key win, and every
// line the program does not change (other keys, comments, blank lines, order)
// is written back as it was. A missing file reads as a file with no keys; a
// file that is there but cannot be read reads the same, and is never
// written. Changes stay in memory until UpdateFile (also run by the destructor).
class TIniFile {
public:
    explicit TIniFile(std::string fileName);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const std::string& FileName() const { return fileName_; }

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) const;
    // Decimal, or hexadecimal with a 0x prefix; anything else yields the default.
    long long ReadInteger(const std::string& section, const std::string& key, long long def) const;
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, long long value);

    std::vector<std::string> ReadSections() const;
    std::vector<std::string> ReadSection(const std::string& section) const;  // its key names
    // The value of every key line of the section, in file order, duplicate keys
    // included, trimmed but with any enclosing quotes left on: for values that
    // carry quoting of their own, which ReadString would strip.
    std::vector<std::string> ReadSectionValues(const std::string& section) const;
    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& key);

    // Writes the changes, if any, through a temporary file so that a failure
    // never leaves a truncated settings file; through a symbolic link, the
    // file it points to is replaced, and the new file keeps the permission
    // bits of the old. Returns false when it could not, or must not because
    // the file could not be read.
    bool UpdateFile();

private:
    // Index of the header line of the first matching section, or -1.
    long FindSection(const std::string& section) const;
    // Index of the key line within the section that starts at `header`, or -1.
    long FindKey(long header, const std::string& key) const;
    // One past the last line of the section that starts at `header`.
    long SectionEnd(long header) const;

    std::string fileName_;
    std::vector<std::string> lines_;
    std::string eol_ = "\n";
    bool dirty_ = false;
    bool unreadable_ = false;
};
