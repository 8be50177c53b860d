#pragma once
// The monkey: seeded random use of the real windows, with checks of the
// model, the grids and the files after every action at rest.
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "support/FaultyFileSystem.h"

#include <QObject>
#include <QPointer>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

class QEventLoop;
class QWidget;
class TfrmEditRef;
struct TGlobals;
struct TSettings;

struct TMonkeyOptions {
    std::uint64_t seed = 1;
    long actions = -1;     // stop after this many actions; -1: by time
    double minutes = 1;    // stop after this long when actions is -1
    std::string replay;    // a log to repeat decision by decision
    std::set<long> drop;   // steps of the replayed log to leave out (shrinking)
    std::string log;       // where the log goes
    std::string config;    // the reference set to copy; the samples by default
    std::string scratch;   // the folder everything happens in
    bool verbose = false;  // the log's lines on standard error as well
};

// Every random choice of the run goes through here and into the log, one
// line each ("VALUE RANGE what"), grouped by the step that drew them ("#
// step N"), so that --replay repeats the run choice by choice, and a replay
// that leaves steps out gives each remaining step its own choices.
class TDecisions {
public:
    TDecisions(const TMonkeyOptions& options);
    // The choices from here on are those of the step; false when the step
    // is left out.
    bool BeginStep(long step);
    int Pick(int range, const std::string& what);
    bool Chance(int percent, const std::string& what) { return Pick(100, what) < percent; }
    void Note(const std::string& text);
    // A replayed log has no more steps.
    bool Exhausted() const { return replaying_ && step_ >= lastStep_; }

private:
    std::mt19937_64 rng_;
    std::ofstream log_;
    // The replayed choices by step (0: those before the first step); a step
    // left out has none.
    std::map<long, std::vector<int>> replay_;
    std::set<long> drop_;
    const std::vector<int>* current_ = nullptr;
    std::size_t next_ = 0;
    long step_ = 0, lastStep_ = 0;
    bool replaying_ = false;
    bool verbose_ = false;
};

// The file system of the run: the real one with faults on demand, and the
// folder "locked" that nothing may change, as a folder the user may not
// write is (the tests run as root, who could).
class TMonkeyFileSystem : public TFaultyFileSystem {
public:
    std::string Locked;  // ends with the separator
    std::unique_ptr<TStream> CreateFile(const std::string& path) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Remove(const std::string& path) override;
    bool SetReadOnly(const std::string& path, bool readOnly) override;
    bool SetMode(const std::string& path, unsigned mode) override;

private:
    bool IsLocked(const std::string& path) const { return path.rfind(Locked, 0) == 0; }
};

class TMonkey;

// Random answers to every message box.
class TMonkeyMessages : public IMessages {
public:
    explicit TMonkeyMessages(TMonkey& monkey) : monkey_(monkey) {}
    TMsgAnswer Show(const std::string& caption, const std::string& text, TMsgIcon icon,
                    TMsgButtons buttons) override;

private:
    TMonkey& monkey_;
};

// Random choices in the open and save dialogs among the files of the run.
class TMonkeyFileDialogs : public IFileDialogs {
public:
    explicit TMonkeyFileDialogs(TMonkey& monkey) : monkey_(monkey) {}
    bool OpenFile(const TFileDialogRequest& request, std::string& chosen) override;
    bool SaveFile(const TFileDialogRequest& request, std::string& chosen) override;

private:
    TMonkey& monkey_;
};

// One file of the watched folders: its bytes and permission bits.
struct TWatchedFile {
    std::string bytes;
    unsigned mode = 0;
    bool operator==(const TWatchedFile&) const = default;
};
using TWatchedFiles = std::map<std::string, TWatchedFile>;

class TMonkey : public QObject {
public:
    explicit TMonkey(const TMonkeyOptions& options);
    ~TMonkey() override;

    // Prepares the scratch folder; false when it cannot.
    bool Prepare();
    // Runs sessions of the program until the run is over; the exit status.
    int Run();

    TDecisions Decide;
    TMonkeyFileSystem FileSystem;
    const TMonkeyOptions& Options() const { return options_; }
    // The folders of the run, each ending with the separator.
    std::string ConfigDir, OtherDir, LockedDir, HomeDir;
    // The settings of the running session (the file dialogs keep clear of
    // the files of other kinds).
    TSettings* Settings = nullptr;

    // What the actions work on.
    TfrmEditRef* Window() const { return window_; }
    TGlobals& Globals() const { return *globals_; }
    QWidget* ActiveWindow() const;
    void Fail(const std::string& check, const std::string& details);

    // What the checks compare with: the files as they were before the action.
    TWatchedFiles Before;
    // The kinds' paths as they were then: opening a file may save the kind
    // before its path changes.
    std::vector<std::string> BeforePaths;
    TWatchedFiles Watch() const;
    // The windows reached so far, by the names of the window table.
    std::set<std::string> Reached;
    // Counters of the checks, for the summary.
    std::map<std::string, long> CheckRuns;
    long ActionCount() const { return actions_; }
    // A fault armed for the last action struck: a copy may then lack its
    // read-only bit (making it read-only is allowed to fail).
    bool FaultStruck = false;
    // Rows were removed from the grid since its last fill.
    bool GridRowsRemoved = false;
    // Files changed since the last check of the files against the model.
    bool FilesChanged = false;
    // Byte images of each file kind as last checked, so that a kind is
    // reloaded only when it has changed.
    std::map<std::string, std::size_t> CheckedImages;

private:
    void Step();
    bool AtRest() const;
    void RunChecks(bool all);
    void NoteReached();
    void WatchModels();
    bool Over() const;
    int Session();

    TMonkeyOptions options_;
    TfrmEditRef* window_ = nullptr;
    TGlobals* globals_ = nullptr;
    QEventLoop* loop_ = nullptr;
    int depth_ = 0;
    int baseLoopLevel_ = 1;
    long actions_ = 0;
    long sessions_ = 0;
    // Actions done in the dialog that is open now, so that none is kept open forever.
    long inDialog_ = 0;
    int finishTries_ = 0, closeTries_ = 0;
    bool finishing_ = false;
    bool done_ = false;
    std::chrono::steady_clock::time_point start_;
    std::vector<QPointer<QObject>> watchedModels_;
};
