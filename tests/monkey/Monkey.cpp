#include "monkey/Monkey.h"

#include "monkey/MonkeyTables.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Stream.h"
#include "platform/qt/QtSystemInfo.h"
#include "shell/Globals.h"
#include "shell/Program.h"
#include "shell/Settings.h"
#include "ui/QtWindows.h"
#include "ui/grid/GroupedModel.h"
#include "ui/main/EditRefUnit.h"

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMenu>
#include <QThread>
#include <QTimer>
#include <QWhatsThis>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

// ---- Decisions -------------------------------------------------------------------

TDecisions::TDecisions(const TMonkeyOptions& options)
    : rng_(options.seed), drop_(options.drop), verbose_(options.verbose) {
    if (!options.replay.empty()) {
        std::ifstream in(options.replay);
        std::string line;
        long step = 0;
        while (std::getline(in, line)) {
            if (line.rfind("# step ", 0) == 0) {
                step = std::stol(line.substr(7));
                lastStep_ = std::max(lastStep_, step);
                if (line.find("left out") != std::string::npos)
                    drop_.insert(step);
            } else if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
                replay_[step].push_back(std::stoi(line));
        }
        replaying_ = true;
        current_ = &replay_[0];
    }
    log_.open(options.log, std::ios::trunc);
    log_ << "# monkey seed " << options.seed << '\n';
}

bool TDecisions::BeginStep(long step) {
    step_ = step;
    const bool left = drop_.contains(step);
    log_ << "# step " << step << (left ? " left out" : "") << '\n';
    if (replaying_) {
        current_ = &replay_[left ? -1 : step];
        next_ = 0;
    }
    return !left;
}

int TDecisions::Pick(int range, const std::string& what) {
    if (range <= 1)
        return 0;
    int value = 0;
    if (replaying_)
        value = next_ < current_->size() ? (*current_)[next_++] % range : 0;
    else
        value = static_cast<int>(std::uniform_int_distribution<int>(0, range - 1)(rng_));
    log_ << value << ' ' << range << ' ' << what << '\n' << std::flush;
    if (verbose_)
        std::cerr << value << ' ' << range << ' ' << what << '\n';
    return value;
}

void TDecisions::Note(const std::string& text) {
    // Every line of a note is marked as one, so that no text reads as a choice.
    std::string marked = text;
    for (std::size_t at = marked.find('\n'); at != std::string::npos && at + 1 < marked.size();
         at = marked.find('\n', at + 3))
        marked.insert(at + 1, "# ");
    log_ << "# " << marked << '\n' << std::flush;
    if (verbose_)
        std::cerr << "# " << text << '\n';
}

// ---- The file system ---------------------------------------------------------------

std::unique_ptr<TStream> TMonkeyFileSystem::CreateFile(const std::string& path) {
    if (IsLocked(path))
        throw EError("locked: " + path);
    return TFaultyFileSystem::CreateFile(path);
}

bool TMonkeyFileSystem::Rename(const std::string& from, const std::string& to) {
    return !IsLocked(from) && !IsLocked(to) && TFaultyFileSystem::Rename(from, to);
}

bool TMonkeyFileSystem::Remove(const std::string& path) {
    return !IsLocked(path) && TFaultyFileSystem::Remove(path);
}

bool TMonkeyFileSystem::SetReadOnly(const std::string& path, bool readOnly) {
    return !IsLocked(path) && TFaultyFileSystem::SetReadOnly(path, readOnly);
}

bool TMonkeyFileSystem::SetMode(const std::string& path, unsigned mode) {
    return !IsLocked(path) && TFaultyFileSystem::SetMode(path, mode);
}

// ---- Messages and file dialogs -----------------------------------------------------

TMsgAnswer TMonkeyMessages::Show(const std::string& caption, const std::string& text, TMsgIcon,
                                 TMsgButtons buttons) {
    std::vector<TMsgAnswer> choices;
    switch (buttons) {
    case TMsgButtons::OK:
        choices = {TMsgAnswer::OK};
        break;
    case TMsgButtons::OKCancel:
        choices = {TMsgAnswer::OK, TMsgAnswer::Cancel};
        break;
    case TMsgButtons::YesNo:
        choices = {TMsgAnswer::Yes, TMsgAnswer::No};
        break;
    case TMsgButtons::YesNoCancel:
        choices = {TMsgAnswer::Yes, TMsgAnswer::No, TMsgAnswer::Cancel};
        break;
    }
    std::string shown = caption + ": " + text;
    std::replace(shown.begin(), shown.end(), '\r', ' ');
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    if (shown.size() > 120)
        shown.resize(120);
    if (choices.size() == 1) {
        monkey_.Decide.Note("box " + shown);
        return choices[0];
    }
    return choices[monkey_.Decide.Pick(static_cast<int>(choices.size()), "answer " + shown)];
}

namespace {

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() != ".ini" && e.path().extension() != ".tmp")
            files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The current file of some kind: the save dialog offers none of another
// kind's files (nor copies or index files), so that a save never overwrites
// what another kind stands for: the user could, but the checks would then
// have to tell which kind the file is to hold.
bool IsCurrentFile(const TSettings* settings, const std::string& path) {
    if (!settings)
        return false;
    for (const std::string& p : settings->ReferencePath)
        if (p == path)
            return true;
    return false;
}

}  // namespace

bool TMonkeyFileDialogs::OpenFile(const TFileDialogRequest& request, std::string& chosen) {
    std::vector<std::string> choices{""};
    // A dialog whose filter names the files it wants gets mostly those, as a
    // user picks them; the others stay among the choices.
    const bool json = request.filter.find("*.json") != std::string::npos;
    for (const std::string& dir : {monkey_.ConfigDir, monkey_.OtherDir, monkey_.LockedDir})
        for (const std::string& f : FilesIn(dir))
            for (int n = json && fs::path(f).extension() == ".json" ? 8 : 1; n > 0; --n)
                choices.push_back(f);
    choices.push_back(monkey_.OtherDir + "missing.ref");
    const int at = monkey_.Decide.Pick(static_cast<int>(choices.size()),
                                       "open dialog '" + request.title + "'");
    if (at == 0) {
        monkey_.Decide.Note("open dialog cancelled");
        return false;
    }
    chosen = choices[at];
    monkey_.Decide.Note("open " + chosen);
    return true;
}

bool TMonkeyFileDialogs::SaveFile(const TFileDialogRequest& request, std::string& chosen) {
    std::vector<std::string> choices{"", request.fileName};
    for (const std::string& dir : {monkey_.OtherDir, monkey_.LockedDir})
        for (const std::string& f : FilesIn(dir))
            if (fs::path(f).extension() == ".ref" && !IsCurrentFile(monkey_.Settings, f) &&
                f != request.fileName)
                choices.push_back(f);
    choices.push_back(monkey_.OtherDir + "new" + std::to_string(monkey_.ActionCount()) + ".ref");
    choices.push_back(monkey_.LockedDir + "new.ref");
    const int at = monkey_.Decide.Pick(static_cast<int>(choices.size()),
                                       "save dialog '" + request.title + "'");
    if (at == 0) {
        monkey_.Decide.Note("save dialog cancelled");
        return false;
    }
    chosen = choices[at];
    monkey_.Decide.Note("save as " + chosen);
    return true;
}

// ---- The run -----------------------------------------------------------------------

TMonkey::TMonkey(const TMonkeyOptions& options) : Decide(options), options_(options) {}

TMonkey::~TMonkey() = default;

bool TMonkey::Prepare() {
    std::error_code ec;
    const std::string root = Files::IncludeTrailingDelimiter(options_.scratch);
    fs::remove_all(root, ec);
    ConfigDir = root + "config/";
    OtherDir = root + "other/";
    LockedDir = root + "locked/";
    HomeDir = root + "home/";
    for (const std::string& d : {ConfigDir, OtherDir, LockedDir, HomeDir})
        fs::create_directories(d, ec);
    FileSystem.Locked = LockedDir;
    const std::string from = options_.config.empty()
                                 ? Files::ProgramDir()
                                 : Files::IncludeTrailingDelimiter(options_.config);
    int copied = 0;
    for (const auto& e : fs::directory_iterator(from, ec)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".ref" && ext != ".ndx" && ext != ".ndo" &&
                                     e.path().filename() != SettingsFile))
            continue;
        fs::copy_file(e.path(), ConfigDir + e.path().filename().string(), ec);
        if (ext == ".ref") {
            ++copied;
            fs::copy_file(e.path(), OtherDir + "copy-" + e.path().filename().string(), ec);
            fs::copy_file(e.path(), LockedDir + e.path().filename().string(), ec);
        }
    }
    if (copied == 0) {
        std::cerr << "monkey: no reference files in " << from << '\n';
        return false;
    }
    // A damaged file, an empty one, one that is no reference, and a read-only one.
    if (auto html = Files::ReadWholeFile(ConfigDir + "html40.ref")) {
        std::ofstream(OtherDir + "damaged.ref", std::ios::binary)
            << html->substr(0, html->size() / 2);
        std::ofstream(OtherDir + "readonly.ref", std::ios::binary) << *html;
        fs::permissions(OtherDir + "readonly.ref",
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    // Sources for the import window: the web catalogues of the fuzz corpus.
    const fs::path corpus =
        fs::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz/corpus/web_data";
    for (const char* source : {"html-data", "css-data", "compat-data"})
        fs::copy_file(corpus / source, OtherDir + source + ".json", ec);
    std::ofstream(OtherDir + "empty.ref");
    std::ofstream(OtherDir + "notes.txt") << "not a reference\n";
    return true;
}

TWatchedFiles TMonkey::Watch() const {
    TWatchedFiles files;
    std::error_code ec;
    for (const std::string& dir : {ConfigDir, OtherDir, LockedDir})
        for (const auto& e : fs::directory_iterator(dir, ec)) {
            if (!e.is_regular_file() || e.path().extension() == ".ini")
                continue;
            const std::string path = e.path().string();
            files[path] = {Files::ReadWholeFile(path).value_or(""),
                           RealFileSystem().Mode(path).value_or(0)};
        }
    return files;
}

// A submenu closed with its menu may stay the "active popup" while hidden
// (on the offscreen platform): only a shown popup counts.
static QWidget* ShownPopup() {
    QWidget* popup = QApplication::activePopupWidget();
    return popup && popup->isVisible() ? popup : nullptr;
}

QWidget* TMonkey::ActiveWindow() const {
    if (QWidget* popup = ShownPopup())
        return popup;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // A window that closed may stay the active one for the platform.
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    return window_;
}

void TMonkey::Fail(const std::string& check, const std::string& details) {
    std::ostringstream out;
    out << "MONKEY FAILURE after action " << actions_ << ": " << check << "\n"
        << details << "\n"
        << "seed " << options_.seed << ", log " << options_.log << "\n"
        << "repeat: scripts/monkey --replay " << options_.log << "\n";
    Decide.Note(out.str());
    std::cerr << out.str() << std::flush;
    std::_Exit(1);
}

bool TMonkey::Over() const {
    if (Decide.Exhausted())
        return true;
    if (options_.actions >= 0)
        return actions_ >= options_.actions;
    return std::chrono::steady_clock::now() - start_ >
           std::chrono::duration<double, std::ratio<60>>(options_.minutes);
}

// The main window is at rest when no modal window or popup is open, no cell
// editor is open and no row is in editing.
bool TMonkey::AtRest() const {
    if (QApplication::activeModalWidget() || ShownPopup())
        return false;
    return MonkeyWindowAtRest(*window_);
}

void TMonkey::WatchModels() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QAbstractItemModel* model : top->findChildren<QAbstractItemModel*>()) {
            // Our own models only: those inside Qt's item widgets are Qt's,
            // and are taken down under the tester.
            if (model->property("monkeyWatched").toBool() ||
                model->metaObject()->className()[0] != 'T')
                continue;
            model->setProperty("monkeyWatched", true);
            new QAbstractItemModelTester(
                model, QAbstractItemModelTester::FailureReportingMode::Warning, model);
        }
}

void TMonkey::NoteReached() {
    for (const TMonkeyWindow& w : MonkeyWindows())
        if (!Reached.contains(w.name))
            for (QWidget* top : QApplication::topLevelWidgets()) {
                const bool self = top->isVisible() && top->inherits(w.className);
                bool part = false;
                if (!self && top->isVisible())
                    for (QWidget* child : top->findChildren<QWidget*>())
                        if (child->isVisible() && child->inherits(w.className)) {
                            part = true;
                            break;
                        }
                if (self || part) {
                    Reached.insert(w.name);
                    Decide.Note(std::string("reached ") + w.name);
                    break;
                }
            }
}

void TMonkey::RunChecks(bool all) {
    MonkeyRunChecks(*this, all);
}

void TMonkey::Step() {
    if (done_)
        return;
    // One step is always pending, so that a modal window opened by an action
    // is driven from its own event loop.
    QTimer::singleShot(0, this, [this] { Step(); });
    NoteReached();
    WatchModels();
    // Whatever changed on disk since the last step, at any depth: only the
    // files of a save, with their copies.
    TWatchedFiles now = Watch();
    if (now != Before) {
        MonkeyCheckFileChanges(*this, Before, now);
        FilesChanged = true;
        Before = std::move(now);
    }
    BeforePaths.assign(Settings->ReferencePath.begin(), Settings->ReferencePath.end());
    FaultStruck = false;
    // At the top: no action under way and no window's event loop running (a
    // command run from a queued call opens its dialog outside any step, and
    // a closed dialog's loop may still run a step before its command goes on).
    const bool top = depth_ == 0 && QThread::currentThread()->loopLevel() <= baseLoopLevel_;
    if (top) {
        if (QWidget* active = QApplication::activeWindow();
            active && !active->isVisible() && window_->isVisible())
            QApplication::setActiveWindow(window_);
        if (!window_->isVisible()) {  // the program ended
            done_ = true;
            loop_->quit();
            return;
        }
        if (AtRest())
            RunChecks(false);
        // A popup of the main window is left after a while, as a dialog is.
        if (ActiveWindow() != window_ && ++inDialog_ > 60) {
            inDialog_ = 0;
            MonkeyCloseActive(*this);
            return;
        }
        if (finishing_ || Over()) {
            finishing_ = true;
            if (!AtRest() && ++finishTries_ <= 5) {
                // A row in editing is taken back, an open editor closed.
                MonkeyLeaveEditing(*this);
                return;
            }
            if (AtRest())
                RunChecks(true);
            else
                Decide.Note("the window does not come to rest: no checks at the end");
            done_ = true;
            loop_->quit();
            return;
        }
    } else {
        if (Over())
            finishing_ = true;
        // Nobody stays in a dialog for ever.
        if (finishing_ || ++inDialog_ > 60) {
            inDialog_ = 0;
            if (finishing_ && ++closeTries_ > 50)
                Fail("a window does not close", "Esc, then Cancel or the close button, 50 times");
            MonkeyCloseActive(*this);
            return;
        }
    }
    if (top && ActiveWindow() == window_)
        inDialog_ = 0;
    ++actions_;
    if (!Decide.BeginStep(actions_))
        return;
    ++depth_;
    MonkeyAct(*this, ActiveWindow(), !top);
    --depth_;
    if (top) {
        // A fault armed for the action does not outlive it.
        FaultStruck = (FileSystem.FailAtCall >= 0 && FileSystem.Calls >= FileSystem.FailAtCall) ||
                      (FileSystem.FailAfterBytes >= 0 &&
                       FileSystem.BytesWritten >= FileSystem.FailAfterBytes);
        FileSystem.FailAtCall = -1;
        FileSystem.FailAfterBytes = -1;
    }
}

int TMonkey::Session() {
    ++sessions_;
    Decide.Note("session " + std::to_string(sessions_));
    TSettings settings;
    settings.ProgramDir = ConfigDir;
    TGlobals globals;
    TQtSystemInfo systemInfo;
    TMonkeyMessages messages(*this);
    TMonkeyFileDialogs dialogs(*this);
    TQtWindows windows;
    TProgramContext context{settings, globals, messages, systemInfo, std::cout};
    Settings = &settings;
    globals_ = &globals;
    RunProgram(context, {}, [&] {
        TfrmEditRef window({globals, settings, messages, dialogs, windows, nullptr, FileSystem});
        if (window.Terminated()) {
            Decide.Note("the program ended while loading");
            ++actions_;  // so that a set that never loads still ends the run
            return 0;
        }
        window.show();
        QApplication::setActiveWindow(&window);
        // Rows taken out after a fill make the grid differ from a fresh one,
        // as the row protocol allows (a tag whose last row was deleted).
        GridRowsRemoved = false;
        QObject::connect(&window.GridModel(), &QAbstractItemModel::modelReset, this,
                         [this] { GridRowsRemoved = false; });
        QObject::connect(&window.GridModel(), &QAbstractItemModel::rowsRemoved, this,
                         [this] { GridRowsRemoved = true; });
        Before = Watch();
        BeforePaths.assign(settings.ReferencePath.begin(), settings.ReferencePath.end());
        window_ = &window;
        QEventLoop loop;
        loop_ = &loop;
        baseLoopLevel_ = QThread::currentThread()->loopLevel() + 1;
        done_ = false;
        QTimer::singleShot(0, this, [this] { Step(); });
        loop.exec();
        window_ = nullptr;
        loop_ = nullptr;
        return 0;
    });
    Settings = nullptr;
    globals_ = nullptr;
    return 0;
}

int TMonkey::Run() {
    start_ = std::chrono::steady_clock::now();
    while (!Over() && !finishing_)
        Session();
    std::cout << "monkey: seed " << options_.seed << ", " << actions_ << " actions in " << sessions_
              << " sessions, "
              << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                                  start_)
                     .count()
              << " s; windows reached:";
    for (const TMonkeyWindow& w : MonkeyWindows())
        std::cout << (Reached.contains(w.name) ? " +" : " -") << w.name;
    std::cout << "\nchecks:";
    for (const auto& [name, count] : CheckRuns)
        std::cout << ' ' << name << '=' << count;
    std::cout << std::endl;
    return 0;
}
