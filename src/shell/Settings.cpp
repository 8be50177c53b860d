/*
 * Decides which settings file a run uses and moves paths and options between that file and
 * TSettings. ReadCommandLine has to come first, because it sets ConfigDir, from which
 * SettingsFileName builds the name that both ReadSettings and WriteSettings open.
 */
#include "shell/Settings.h"

#include "base/Texts.h"
#include "platform/Collation.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"

#include <ostream>

namespace {

// Strips spaces and tabs only. A blank string has to return early, since substr would throw on
// npos. For "  -h " the first kept index is 2 and the last 3, which gives a length of 2.
std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

constexpr const char* kReferences = "References";
constexpr const char* kOptions = "Options";

}  // namespace

// Falls back by itself, so it also works while ConfigDir is still empty, as after a command line
// that ended at the usage.
std::string TSettings::SettingsFileName() const {
    return (ConfigDir.empty() ? DefaultConfigDir() : ConfigDir) + SettingsFile;
}

// Returns true as soon as the usage was shown; later arguments are then not looked at, while a
// folder set by an earlier one stays.
bool ReadCommandLine(TSettings& settings, const std::vector<std::string>& args, IMessages& messages,
                     std::ostream& console) {
    for (const auto& raw : args) {
        std::string arg = Trim(raw);
        if (StartsWith(arg, "-?") || StartsWith(arg, "/?")) {
            messages.Show(Texts::AppTitle, Texts::Usage, TMsgIcon::Warning, TMsgButtons::OK);
            return true;
        }
        if (arg == "--help" || arg == "-h") {
            // The box's text with the line breaks of a text stream.
            std::string usage;
            // Drops a '\r' only in front of '\n'. Looking at c[1] stays within the text, as c[0]
            // is not the terminator.
            for (const char* c = Texts::Usage; *c != '\0'; ++c)
                if (c[0] != '\r' || c[1] != '\n')
                    usage += *c;
            console << usage << std::flush;
            return true;
        }
        // Lowercase serves the comparison only; the folder is cut from arg, so its case survives.
        std::string lower = Collation::LowerCase(arg);
        if (StartsWith(lower, "-i") || StartsWith(lower, "/i")) {
            // Skips the switch and one separator: "/i:/tmp/cfg" gives "/tmp/cfg", and a bare "/i:"
            // gives an empty name.
            std::string dir = arg.size() > 3 ? arg.substr(3) : std::string();
            dir = Files::IncludeTrailingDelimiter(dir);
            if (Files::DirectoryExists(dir)) {
                settings.ConfigDir = dir;
            } else {
                // The last such switch decides: a wrong folder also discards one accepted before
                // it, and the default is filled in below.
                settings.ConfigDir.clear();
                messages.Show(Texts::CaptionError, Texts::InvalidConfigDir, TMsgIcon::Warning,
                              TMsgButtons::OK);
            }
        }
    }
    if (settings.ConfigDir.empty())
        settings.ConfigDir = settings.DefaultConfigDir();
    return false;
}

void ReadSettings(TSettings& settings) {
    TIniFile ini(settings.SettingsFileName());
    // A stored path counts only if the file exists and the value names a folder; a bare file name
    // would depend on the current folder. The fallback is not checked here, so a file missing
    // there first shows when it is loaded.
    auto readPath = [&](TRefFile f) {
        const auto& info = RefFileInfo(f);
        std::string value = ini.ReadString(kReferences, info.settingsKey, info.defaultFile);
        if (Files::FileExists(value) && !Files::ExtractFilePath(value).empty())
            settings.Path(f) = value;
        else
            settings.Path(f) = settings.FallbackDir() + info.defaultFile;
    };
    for (TRefFile f : {TRefFile::Types, TRefFile::HTML, TRefFile::CSS, TRefFile::SSI, TRefFile::ASP,
                       TRefFile::XML, TRefFile::WML, TRefFile::JavaScript, TRefFile::PHP})
        readPath(f);
    // Only the low byte is kept, and that byte is what goes back to the file.
    settings.TagCase = static_cast<std::uint8_t>(ini.ReadInteger(kOptions, "TagCase", 0));
    // A stored 300 becomes 44 (300 - 256); a missing key gives 0.
    settings.AttrCase = static_cast<std::uint8_t>(ini.ReadInteger(kOptions, "AttrCase", 0));
    settings.PropCase = static_cast<std::uint8_t>(ini.ReadInteger(kOptions, "PropCase", 0));
    readPath(TRefFile::Compat);
}

bool WriteSettings(const TSettings& settings) {
    TIniFile ini(settings.SettingsFileName());
    // The index serves both arrays, so ReferencePath must keep the order of RefFiles.
    for (std::size_t f = 0; f < RefFileCount; ++f)
        ini.WriteString(kReferences, RefFiles[f].settingsKey, settings.ReferencePath[f]);
    ini.WriteInteger(kOptions, "TagCase", settings.TagCase);
    ini.WriteInteger(kOptions, "AttrCase", settings.AttrCase);
    ini.WriteInteger(kOptions, "PropCase", settings.PropCase);
    return ini.UpdateFile();
}

// Callers must expect an empty name: ttXHTML gets one whatever Kinds holds for it.
std::string ReferenceFileName(const TSettings& settings, TTagType kind) {
    const auto& file = Kinds[kind].file;
    if (!file || kind == ttXHTML)
        return {};
    return settings.Path(*file);
}
