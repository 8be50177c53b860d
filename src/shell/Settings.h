#pragma once
#include "base/Kinds.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class IMessages;

// What the command line and the settings file decide for the whole run.
struct TSettings {
    std::string ConfigDir;  // ends with the separator, or empty
    std::array<std::string, RefFileCount> ReferencePath;
    std::uint8_t TagCase = 0;
    std::uint8_t AttrCase = 0;
    std::uint8_t PropCase = 0;
    // Folder of the program file, ending with the separator; tests put their own.
    std::string ProgramDir;
    // An installed program's own folders (UseLocations, shell/Locations.h).
    // Empty in a build folder, where ProgramDir stands for each of them.
    std::string UserConfigDir;  // the configuration folder when no "/i:" names one
    std::string ReferenceDir;   // where the references the settings do not name are
    std::string SampleDir;      // the samples a first start copies into ReferenceDir

    const std::string& DefaultConfigDir() const {
        return UserConfigDir.empty() ? ProgramDir : UserConfigDir;
    }
    const std::string& FallbackDir() const {
        return ReferenceDir.empty() ? ProgramDir : ReferenceDir;
    }

    std::string& Path(TRefFile f) { return ReferencePath[static_cast<std::size_t>(f)]; }
    const std::string& Path(TRefFile f) const { return ReferencePath[static_cast<std::size_t>(f)]; }
    // The settings file; without a configuration folder it lies in the default one.
    std::string SettingsFileName() const;
};

inline constexpr const char* SettingsFile = "Quorble.ini";

// Examines the arguments (without the program name). Returns true when the
// usage was asked for: then no window is to be created. "/?" and "-?" show
// the usage box; "--help" and "-h" write the usage to `console` instead, for
// a caller in a terminal.
bool ReadCommandLine(TSettings& settings, const std::vector<std::string>& args, IMessages& messages,
                     std::ostream& console);
void ReadSettings(TSettings& settings);
// Writes [References] and [Options], keeping everything else in the file.
bool WriteSettings(const TSettings& settings);
// Kind 7 yields the ASP path; kinds without a file yield an empty name.
std::string ReferenceFileName(const TSettings& settings, TTagType kind);
