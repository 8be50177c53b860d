#pragma once
#include <cstdint>
#include <string>

struct TSystemLists;
class ISystemInfo;

// Fills SystemLists 1 to 10 from the fixed colour names and the machine's
// sources. Each list starts empty; a source that is missing or fails leaves
// its list empty (the time zones keep their "Z=UTC" entry).
void BuildSystemLists(TSystemLists& lists, const ISystemInfo& info);

// Fills URLFilters 1 to 5 with the filters of the major types audio, video,
// image, text and application.
void BuildURLFilters(TSystemLists& lists, const ISystemInfo& info);

// Makes every list and filter of `lists` be built from `info` when it is first
// read, to hold then exactly what the two builds above would have put there.
// `info` must outlive the lists or the next call.
void BuildSystemListsOnDemand(TSystemLists& lists, const ISystemInfo& info);

// A file-dialog filter of every registered extension whose content type
// belongs to `majorType`, grouped by file-type description; empty when none does.
std::string BuildContentTypeFilter(const std::string& majorType, const ISystemInfo& info);

// The locale number of a language value name ("0409"); false when the name
// is not a hexadecimal number.
bool ParseLocaleValueName(const std::string& valueName, std::uint32_t& number);

// The number an entry carries in its object pointer (the locale number of the
// languages and locales lists, the code page of the code pages list).
inline void* SystemListObject(std::uint32_t number) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(number));
}
inline std::uint32_t SystemListNumber(const void* object) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(object));
}
