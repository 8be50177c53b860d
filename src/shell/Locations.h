#pragma once
// Where a run keeps its settings, its references and its help. A program in
// its build folder keeps all of them in its own folder; an installed one
// cannot write there, so it keeps the user's settings and references in the
// user's folders and finds its help and samples in its data folder.
#include <functional>
#include <string>

class IFileSystem;
class IMessages;
struct TSettings;

// The build puts this file beside the executables and the install does not;
// its presence, not whether the folder is writable (root can write /usr/bin),
// tells a build folder from an installed program.
inline constexpr const char* BuildMarkerFile = "marovane-build-folder";

// The value of an environment variable, empty when it is not set.
using TEnvironment = std::function<std::string(const char* name)>;

struct TLocations {
    bool Installed = false;
    std::string ProgramDir;    // the executable's folder
    std::string ConfigDir;     // the settings' folder when no "/i:" names one
    std::string ReferenceDir;  // where the references the settings do not name are looked for
    // The bundled samples that the first start copies into ReferenceDir;
    // empty in a build folder, which reads them where the build wrote them.
    std::string SampleDir;
    std::string HelpDir;
};

// Every folder ends with the separator. Installed: the settings in
// $XDG_CONFIG_HOME/marovane/, the references in $XDG_DATA_HOME/marovane/references/
// (the defaults ~/.config and ~/.local/share when a variable is unset or not
// an absolute path), the samples and help in the data folder beside the
// program's (`dataFromProgram`, relative to `programDir`), the help beside
// the program when the data folder has none.
TLocations FindLocations(const std::string& programDir, const std::string& dataFromProgram,
                         const TEnvironment& env, IFileSystem& fs);
// The locations of the running program, from its real environment.
TLocations ProgramLocations();
// A build folder's: everything in `programDir`.
TLocations BuildFolderLocations(const std::string& programDir);

// Points the settings at the locations' folders.
void UseLocations(TSettings& settings, const TLocations& where);

// The first start of an installed program, which is one whose settings file
// does not exist yet: copies the samples into the references folder, never
// over a file that is there, so that the first start opens a working set.
// Returns whether this was a first start; a file that cannot be copied is
// reported and the rest still copied.
bool PrepareFirstStart(const TSettings& settings, IFileSystem& fs, IMessages& messages);
