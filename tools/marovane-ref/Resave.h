#pragma once
#include "platform/SystemInfo.h"
#include "shell/Globals.h"
#include "shell/Locations.h"
#include "shell/Settings.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

// The exit status of every command of the tool.
enum TToolExit { ExitOk = 0, ExitInvalid = 1, ExitUsage = 2 };

class IFileSystem;

// The exit status after a save failed with `message`: 2 when a file could
// not be written, 1 when the model could not be stored.
int SaveStatus(const std::string& message);
class IMessages;
class TUnattendedMessages;

// A whole reference set loaded as the editor loads it at start-up, for the
// commands that work on the set rather than on single files. Nobody is there
// to answer: every message goes to the error stream, answered with the
// choice that gives up.
class TToolReferences {
public:
    explicit TToolReferences(std::ostream& err);
    ~TToolReferences();
    TToolReferences(const TToolReferences&) = delete;
    TToolReferences& operator=(const TToolReferences&) = delete;

    // Set ConfigDir and the locations (UseLocations) before loading.
    TSettings Settings;
    TGlobals Globals;

    // Reads the settings file of Settings (the defaults of the program's
    // folder when there is none) and loads every reference. Returns 0 when
    // all is loaded; otherwise the exit status (1 a damaged file, 2 a file that
    // cannot be opened), with what went wrong on the error stream.
    int Load();
    // Load from the settings file in `configDir`, or, when that is empty, as
    // the editor finds the set without a configuration folder: from the
    // locations' settings folder, through its settings file when there is
    // one. A folder named on purpose must be there and hold its settings file
    // (else `noSettings`, naming the file, on the error stream, and 2):
    // falling back on the program's own files would work on other files than
    // meant.
    int Load(const std::string& configDir, const TLocations& where, const char* noSettings);

    IMessages& Messages();
    // Whether the editor would have shown any message so far, and the first one.
    bool AnyMessage() const;
    const std::string& FirstMessage() const;

private:
    std::ostream& err_;
    TNoSystemInfo info_;
    std::unique_ptr<TUnattendedMessages> messages_;
};

// `marovane-ref resave`: loads every reference the way the editor at `where`
// does at start-up, from the settings file `configDir`/Quorble.ini (and its
// folder of references for the files the settings do not name), then saves
// the named kinds through the editor's own save, unmodified or not. `kinds`
// are names as on the command line (html, css, asp, ssi, xml, wml,
// javascript, php, types, compat); none means the eight language kinds.
// Nothing is asked: the first message the editor would show stops the run,
// with its text on `err`.
// Returns 0, 1 (a file is damaged or cannot be stored) or 2 (usage, or a file
// that cannot be opened or written).
int RunResave(const std::string& configDir, const std::vector<std::string>& kinds,
              const TLocations& where, IFileSystem& fs, std::ostream& out, std::ostream& err);
