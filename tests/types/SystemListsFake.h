/*
 * Feeds hand-written system data to the list and table builders through ISystemInfo. A test fills
 * the public fields and passes the object to a builder; each override goes through Answer, which
 * logs the request and then throws or hands back the field.
 */
#pragma once
#include "platform/SystemInfo.h"

#include <stdexcept>

// A system information source that answers from its public fields; a field
// named in `Throwing` makes its method throw, as a broken source would.
// `Asked` names the sources in the order they were consulted.
struct TFakeSystemInfo : ISystemInfo {
    std::vector<std::string> Fonts, Types, Odbc;
    std::vector<TMimeLanguage> Languages;
    std::vector<TFileExtension> Extensions;
    std::vector<TCharsetInfo> CharsetList;
    std::vector<TCodePageInfo> CodePageList;
    std::vector<TControlInfo> Controls;
    std::vector<TTimeZoneInfo> Zones;
    std::vector<TLocaleRecord> Records;
    // Compared with the labels passed to Answer, such as "charsets" for CharsetList, not with the
    // field names.
    std::string Throwing;
    // Mutable because the overrides are const. It grows across builds until a test clears it.
    mutable std::vector<std::string> Asked;

    // The request is logged before the check for a throw, so a broken source counts as asked too.
    // The reference is to the field itself; the overrides return copies.
    template <class T> const T& Answer(const char* what, const T& value) const {
        Asked.push_back(what);
        if (Throwing == what)
            throw std::runtime_error(std::string("broken source: ") + what);
        return value;
    }
    std::vector<std::string> FontFamilies() const override { return Answer("fonts", Fonts); }
    std::vector<TMimeLanguage> MimeLanguages() const override {
        return Answer("languages", Languages);
    }
    std::vector<std::string> ContentTypes() const override { return Answer("types", Types); }
    std::vector<TFileExtension> FileExtensions() const override {
        return Answer("extensions", Extensions);
    }
    std::vector<TCharsetInfo> Charsets() const override { return Answer("charsets", CharsetList); }
    std::vector<TCodePageInfo> CodePages() const override {
        return Answer("codepages", CodePageList);
    }
    std::vector<std::string> OdbcDataSources() const override { return Answer("odbc", Odbc); }
    std::vector<TControlInfo> ActiveXControls() const override {
        return Answer("controls", Controls);
    }
    std::vector<TTimeZoneInfo> TimeZones() const override { return Answer("zones", Zones); }
    std::vector<TLocaleRecord> LocaleRecords() const override { return Answer("records", Records); }
};
