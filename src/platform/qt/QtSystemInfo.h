#pragma once
#include "platform/SystemInfo.h"

#include <optional>

// The system information of this machine: installed font families, Qt's
// locale database joined with a table of locale numbers, the shared MIME
// database, the converters Qt offers, ODBC data sources from the odbc.ini
// files and the time zones Qt knows. No ActiveX controls exist here. Every
// method returns what it can find and never throws for a missing source.
class TQtSystemInfo : public ISystemInfo {
public:
    // Reads the data sources of the user's ~/.odbc.ini and of /etc/odbc.ini.
    TQtSystemInfo();
    // Reads the data sources of the given odbc.ini files, in that order.
    explicit TQtSystemInfo(std::vector<std::string> odbcFiles);

    std::vector<std::string> FontFamilies() const override;
    std::vector<TMimeLanguage> MimeLanguages() const override;
    std::vector<std::string> ContentTypes() const override;
    std::vector<TFileExtension> FileExtensions() const override;
    std::vector<TCharsetInfo> Charsets() const override;
    std::vector<TCodePageInfo> CodePages() const override;
    std::vector<std::string> OdbcDataSources() const override;
    std::vector<TControlInfo> ActiveXControls() const override;
    std::vector<TTimeZoneInfo> TimeZones() const override;
    std::vector<TLocaleRecord> LocaleRecords() const override;

private:
    std::vector<std::string> odbcFiles_;
    // The filters ask for the extensions once per major type; matching every
    // suffix against the MIME database once is enough.
    mutable std::optional<std::vector<TFileExtension>> extensions_;
};
