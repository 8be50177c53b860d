#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// The reference kinds. Stored as one byte in files and indexes.
enum TTagType : std::uint8_t {
    ttHTML = 0,
    ttCSS = 1,
    ttSSI = 2,
    ttASP = 3,
    ttWML = 4,
    ttXML = 5,
    ttJS = 6,
    ttASPLang = 7,  // the ASP language's operators; kept in the ASP file
    ttPHP = 8,
    ttPerl = 9,
    ttTxt = 10,
    ttXHTML = 11,  // shares every list, rules collection and file of ttHTML
};
constexpr std::size_t TagTypeCount = 12;

// The reference files named in the settings file, in the order the settings
// step reads them (Options come between PHP and Compatibility).
enum class TRefFile : std::uint8_t {
    Types,
    HTML,
    CSS,
    SSI,
    ASP,
    XML,
    WML,
    JavaScript,
    PHP,
    Compat
};
constexpr std::size_t RefFileCount = 10;

enum class TRulesKind : std::uint8_t { None, Tags, Operators, SharesHTML };

struct TKindInfo {
    const char* name;  // display name, as put into messages and section names
    std::optional<TRefFile> file;
    TRulesKind rules;
};

struct TRefFileInfo {
    const char* settingsKey;
    const char* defaultFile;
    const char* missingMessage;
};

// The single source of the facts about every kind and every file.
extern const std::array<TKindInfo, TagTypeCount> Kinds;
extern const std::array<TRefFileInfo, RefFileCount> RefFiles;

inline const char* KindNames(TTagType kind) {
    return Kinds[kind].name;
}
inline const TRefFileInfo& RefFileInfo(TRefFile f) {
    return RefFiles[static_cast<std::size_t>(f)];
}
// The kind whose data a kind uses (kind 11 uses kind 0's).
inline TTagType DataKind(TTagType kind) {
    return kind == ttXHTML ? ttHTML : kind;
}
