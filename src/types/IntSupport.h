#pragma once
#include "types/CSSList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ISystemInfo;

// The character-handling tables of web documents: code pages, character
// sets, locales and the HTML 4.01 character entities. Built once at start-up
// and freed at exit; nothing reads them in between.

struct TCodePage {
    std::uint16_t CodePage = 0;
    std::uint16_t Family = 0;  // equal to CodePage when it heads its family
    std::string Description;
    std::string WebCharset;
    bool UnicodeMark = false;
};

struct TCodePages {
    std::vector<std::unique_ptr<TCodePage>> Items;
    int Current = -1;
};

struct TCharacterSet {
    std::string Name;
    std::string CanonicalName;  // empty in the built-in list
    std::uint32_t Encoding = 0;
};

struct TCharacterSets {
    std::vector<std::unique_ptr<TCharacterSet>> Items;
};

struct TLocale {
    std::uint32_t LocaleNumber = 0;
    std::string LocaleName;
    std::string LanguageName;
    std::string LanguageCode;
    std::uint16_t AnsiCodePage = 0;
    std::uint16_t OemCodePage = 0;
};

struct TLocales {
    std::vector<std::unique_ptr<TLocale>> Items;
};

// Entity names with their code points, kept in case-sensitive order so that
// "Aacute" and "aacute" are different entries. The code point sits in the
// entry's object pointer as reinterpret_cast<void*>(static_cast<std::intptr_t>(n));
// it is negative for the six entities that must always stay escaped.
class THTMLEntities : public TStringList {
public:
    int CodePoint(int index) const;
    void AddEntity(const std::string& name, int codePoint);

protected:
    int CompareStrings(const std::string& a, const std::string& b) const override;
    // The sort must order as the lookup compares: by the bytes.
    bool FoldsCase() const override { return false; }
};

struct TIntTables {
    std::unique_ptr<THTMLEntities> Entities;
    std::unique_ptr<TLocales> Locales;
    std::unique_ptr<TCharacterSets> CharacterSets;
    std::unique_ptr<TCodePages> CodePages;

    bool Failed = false;  // some table could not be built or stayed empty
    std::uint16_t AnsiCodePage = 0;
    bool Initialized = false;
};

// Builds the four tables from `info`, with the built-in code pages and
// character sets when the source has none. Never throws: a failure sets
// `Failed` and keeps whatever tables were created.
void BuildIntTables(TIntTables& tables, const ISystemInfo& info);
// Entities first, then locales, character sets and code pages.
void FreeIntTables(TIntTables& tables) noexcept;
