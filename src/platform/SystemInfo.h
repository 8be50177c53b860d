#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the machine tells us about fonts, languages, content types, character
// sets, code pages, data sources, controls and time zones. The records keep
// the shape of the classic system database so the list builders in the core
// work the same over any source. Every text is in the model's code page;
// a source leaves out what it cannot express in it. An empty result means
// the source is missing: callers treat it as such and never fail over it.

// One entry of the MIME language database: `ValueName` is the locale number
// in hexadecimal ("0409"), `Value` is "code;name" ("en-us;English (United States)").
struct TMimeLanguage {
    std::string ValueName;
    std::string Value;
};

// A registered file extension, "." included, with its content type and the
// description of its file type (empty when the file type has none).
struct TFileExtension {
    std::string Extension;
    std::string ContentType;
    std::string Description;
};

// A character set; `AliasFor` names the set this one is an alias for (empty
// when it is canonical); `InternetEncoding` is its code page number.
struct TCharsetInfo {
    std::string Name;
    std::string AliasFor;
    std::uint32_t InternetEncoding = 0;
};

struct TCodePageInfo {
    std::uint32_t CodePage = 0;
    std::string Description;
    std::string BodyCharset;
    std::string WebCharset;               // empty when the body charset is used on the web too
    std::optional<std::uint32_t> Family;  // absent when the code page heads its own family
    bool Supported = true;                // whether this machine can convert it
};

// `ClassId` in the registry form with braces: "{8856F961-340A-11D0-A96B-00C04FD705A2}".
struct TControlInfo {
    std::string ClassId;
    std::string Name;
};

// `Display` in the form "(GMT+01:00) Amsterdam" or "(GMT) London"; `Offset`
// is the same offset alone ("+01:00"), for displays that do not carry it.
struct TTimeZoneInfo {
    std::string Offset;
    std::string Display;
};

// One record of the system's locale data, in the order the system keeps them.
struct TLocaleRecord {
    std::uint32_t LocaleNumber = 0;
    std::string LocaleName;  // "en-US"
    std::uint16_t AnsiCodePage = 0;
    std::uint16_t OemCodePage = 0;
};

class ISystemInfo {
public:
    virtual ~ISystemInfo() = default;

    virtual std::vector<std::string> FontFamilies() const = 0;
    virtual std::vector<TMimeLanguage> MimeLanguages() const = 0;
    virtual std::vector<std::string> ContentTypes() const = 0;
    virtual std::vector<TFileExtension> FileExtensions() const = 0;
    virtual std::vector<TCharsetInfo> Charsets() const = 0;
    virtual std::vector<TCodePageInfo> CodePages() const = 0;
    virtual std::vector<std::string> OdbcDataSources() const = 0;
    virtual std::vector<TControlInfo> ActiveXControls() const = 0;
    virtual std::vector<TTimeZoneInfo> TimeZones() const = 0;
    virtual std::vector<TLocaleRecord> LocaleRecords() const = 0;
};

// A machine with none of the sources: every list empty. Loading and saving
// references never consult the system lists, so headless tools run on this.
class TNoSystemInfo : public ISystemInfo {
public:
    std::vector<std::string> FontFamilies() const override { return {}; }
    std::vector<TMimeLanguage> MimeLanguages() const override { return {}; }
    std::vector<std::string> ContentTypes() const override { return {}; }
    std::vector<TFileExtension> FileExtensions() const override { return {}; }
    std::vector<TCharsetInfo> Charsets() const override { return {}; }
    std::vector<TCodePageInfo> CodePages() const override { return {}; }
    std::vector<std::string> OdbcDataSources() const override { return {}; }
    std::vector<TControlInfo> ActiveXControls() const override { return {}; }
    std::vector<TTimeZoneInfo> TimeZones() const override { return {}; }
    std::vector<TLocaleRecord> LocaleRecords() const override { return {}; }
};
