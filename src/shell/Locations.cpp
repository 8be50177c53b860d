#include "shell/Locations.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Stream.h"
#include "shell/Settings.h"

#include <cstring>
#include <filesystem>

// The build tells where the data folder lies from the executable's; this is
// what GNUInstallDirs gives without changes.
#ifndef MAROVANE_DATA_FROM_PROGRAM
#define MAROVANE_DATA_FROM_PROGRAM "../share/marovane"
#endif

namespace {

constexpr const char* kOwnFolder = "marovane";

// "a/b/../c" -> "a/c/": shown to the user and written into the settings.
std::string Folder(const std::string& path) {
    return Files::IncludeTrailingDelimiter(std::filesystem::path(path).lexically_normal().string());
}

// The XDG base folder of `variable`, or its default under the home folder.
// A relative value is to be ignored, as if it were unset.
std::string BaseFolder(const TEnvironment& env, const char* variable, const char* underHome) {
    std::string value = env(variable);
    if (value.empty() || value.front() != Files::PathDelim)
        value = env("HOME") + Files::PathDelim + underHome;
    return Folder(value);
}

// Copies through a temporary file and a rename that never replaces, so that
// neither a failed copy nor a file that appeared meanwhile is left damaged.
bool CopyNew(const std::string& from, const std::string& to, IFileSystem& fs) {
    auto bytes = Files::ReadWholeFile(from);
    if (!bytes)
        return false;
    const std::string tmp = to + ".copying";
    try {
        auto out = fs.CreateFile(tmp);
        out->Write(bytes->data(), bytes->size());
        fs.Flush(*out);
    } catch (const EError&) {
        fs.Remove(tmp);
        return false;
    }
    if (fs.RenameNew(tmp, to))
        return true;
    fs.Remove(tmp);
    return fs.Exists(to);
}

}  // namespace

TLocations FindLocations(const std::string& programDir, const std::string& dataFromProgram,
                         const TEnvironment& env, IFileSystem& fs) {
    if (fs.Exists(programDir + BuildMarkerFile))
        return BuildFolderLocations(programDir);
    TLocations where;
    where.Installed = true;
    where.ProgramDir = programDir;
    where.ConfigDir = Folder(BaseFolder(env, "XDG_CONFIG_HOME", ".config") + kOwnFolder);
    where.ReferenceDir =
        Folder(BaseFolder(env, "XDG_DATA_HOME", ".local/share") + kOwnFolder + "/references");
    const std::string data = Folder(programDir + dataFromProgram);
    where.SampleDir = data + "references/";
    where.HelpDir = fs.Exists(data + "help") ? data + "help/" : programDir + "help/";
    return where;
}

TLocations ProgramLocations() {
    auto env = [](const char* name) {
        return std::strcmp(name, "HOME") == 0 ? Files::HomeDir() : Files::EnvironmentValue(name);
    };
    return FindLocations(Files::ProgramDir(), MAROVANE_DATA_FROM_PROGRAM, env, RealFileSystem());
}

TLocations BuildFolderLocations(const std::string& programDir) {
    TLocations where;
    where.ProgramDir = where.ConfigDir = where.ReferenceDir = programDir;
    where.HelpDir = programDir + "help/";
    return where;
}

void UseLocations(TSettings& settings, const TLocations& where) {
    settings.ProgramDir = where.ProgramDir;
    if (!where.Installed)
        return;
    settings.UserConfigDir = where.ConfigDir;
    settings.ReferenceDir = where.ReferenceDir;
    settings.SampleDir = where.SampleDir;
}

bool PrepareFirstStart(const TSettings& settings, IFileSystem& fs, IMessages& messages) {
    if (settings.SampleDir.empty() || fs.Exists(settings.SettingsFileName()))
        return false;
    const std::string& target = settings.FallbackDir();
    // The folder of a settings file written at exit; "/i:" names one that exists.
    fs.CreateDirectories(Files::ExtractFilePath(settings.SettingsFileName()));
    bool copied = fs.CreateDirectories(target);
    if (copied)
        for (const std::string& name : Files::FilesIn(settings.SampleDir, ""))
            if (!fs.Exists(target + name) && !CopyNew(settings.SampleDir + name, target + name, fs))
                copied = false;
    if (!copied)
        messages.Show(Texts::CaptionError,
                      Format(Texts::SamplesNotCopied, {CodePage::ShownPath(target)}),
                      TMsgIcon::Error, TMsgButtons::OK);
    return true;
}
