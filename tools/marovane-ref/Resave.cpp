#include "marovane-ref/Resave.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "model/ReferenceModel.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/FileDialogs.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Stream.h"
#include "platform/SystemInfo.h"
#include "reffiles/RefJson.h"
#include "reffiles/RefSave.h"
#include "reffiles/SafeSave.h"
#include "shell/Globals.h"
#include "shell/LoadAll.h"
#include "shell/Loading.h"
#include "shell/ReferenceFiles.h"
#include "shell/Settings.h"
#include "types/PropTypeSupport.h"

#include <algorithm>
#include <optional>
#include <ostream>

// Nobody is there to answer: every box is written to standard error and
// answered with the choice that gives up (No, Cancel), so the editor's own
// code stops where it would have waited for the user.
class TUnattendedMessages : public IMessages {
public:
    explicit TUnattendedMessages(std::ostream& err) : err_(err) {}

    TMsgAnswer Show(const std::string& caption, const std::string& text, TMsgIcon,
                    TMsgButtons buttons) override {
        texts_.push_back(text);
        std::string shown = text;
        // The question after a missing or damaged file is answered here already.
        if (shown.size() > std::char_traits<char>::length(Texts::TryToFind) &&
            shown.ends_with(Texts::TryToFind))
            shown.resize(shown.size() - std::char_traits<char>::length(Texts::TryToFind));
        std::replace(shown.begin(), shown.end(), '\r', '\n');
        err_ << caption << ": " << shown << '\n';
        switch (buttons) {
        case TMsgButtons::OK:
            return TMsgAnswer::OK;
        case TMsgButtons::YesNo:
            return TMsgAnswer::No;
        default:
            return TMsgAnswer::Cancel;
        }
    }

    bool Any() const { return !texts_.empty(); }
    const std::string& First() const { return texts_.front(); }

private:
    std::ostream& err_;
    std::vector<std::string> texts_;
};

namespace {

class TNoFileDialogs : public IFileDialogs {
public:
    bool OpenFile(const TFileDialogRequest&, std::string&) override { return false; }
    bool SaveFile(const TFileDialogRequest&, std::string&) override { return false; }
};

// What one name on the command line saves.
struct TResaveKind {
    const char* name;
    enum { Types, Language, Compat } what;
    TTagType kind;
    TRefFile file;
};

// In saving order: the types first, as every reference names them.
const TResaveKind ResaveKinds[] = {
    {"types", TResaveKind::Types, ttHTML, TRefFile::Types},
    {"html", TResaveKind::Language, ttHTML, TRefFile::HTML},
    {"css", TResaveKind::Language, ttCSS, TRefFile::CSS},
    {"asp", TResaveKind::Language, ttASP, TRefFile::ASP},
    {"ssi", TResaveKind::Language, ttSSI, TRefFile::SSI},
    {"xml", TResaveKind::Language, ttXML, TRefFile::XML},
    {"wml", TResaveKind::Language, ttWML, TRefFile::WML},
    {"javascript", TResaveKind::Language, ttJS, TRefFile::JavaScript},
    {"php", TResaveKind::Language, ttPHP, TRefFile::PHP},
    {"compat", TResaveKind::Compat, ttHTML, TRefFile::Compat},
};

// The layout name that the text form gives each reference file.
const char* LayoutOf(TRefFile file) {
    for (const TResaveKind& k : ResaveKinds)
        if (k.file == file)
            return k.name;
    return "";
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The kinds asked for, in saving order, each once; nothing when a name is unknown.
std::optional<std::vector<const TResaveKind*>> ParseKinds(const std::vector<std::string>& names,
                                                          std::ostream& err) {
    std::vector<bool> wanted(std::size(ResaveKinds), names.empty());
    if (names.empty())
        wanted.front() = wanted.back() = false;
    for (const std::string& name : names) {
        auto it = std::find_if(std::begin(ResaveKinds), std::end(ResaveKinds),
                               [&](const TResaveKind& k) { return Lower(name) == k.name; });
        if (it == std::end(ResaveKinds)) {
            err << Format(Texts::ResaveUnknownKind, {name}) << '\n';
            return std::nullopt;
        }
        wanted[static_cast<std::size_t>(it - std::begin(ResaveKinds))] = true;
    }
    std::vector<const TResaveKind*> kinds;
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (wanted[i])
            kinds.push_back(&ResaveKinds[i]);
    return kinds;
}

// After loading stopped: which file it was, what is wrong with it as far as
// the text form can tell (record, byte offset), and the exit status.
int ExplainLoadFailure(const TSettings& settings, const std::string& message, std::ostream& err) {
    for (std::size_t f = 0; f < RefFileCount; ++f) {
        auto file = static_cast<TRefFile>(f);
        const std::string& path = settings.Path(file);
        if (message.starts_with(RefFileInfo(file).missingMessage)) {
            err << Format(Texts::RefToolCannotRead, {path}) << '\n';
            return ExitUsage;
        }
        if (!message.starts_with(Format(Texts::WrongOrDamagedFile, {CodePage::ShownPath(path)})))
            continue;
        if (auto bytes = Files::ReadWholeFile(path)) {
            try {
                auto summary = RefJson::Check(*bytes);
                if (summary.layout != LayoutOf(file))
                    err << Format(Texts::ResaveWrongLayout, {path, summary.layout, LayoutOf(file)})
                        << '\n';
            } catch (const RefJson::ERefJsonError& e) {
                err << path << ": " << e.what() << '\n';
            }
        }
        return ExitInvalid;
    }
    return ExitInvalid;
}

// The compatibility reference through the same all-or-nothing save with
// copies as every other reference.
void SaveCompatibilityFile(THTMLReference& ref, const std::string& path, IFileSystem& fs) {
    TMemoryStream bytes;
    ref.SaveCompatibility(bytes);
    TSaveTransaction save(fs);
    try {
        save.Create(path).Write(bytes.Bytes().data(), bytes.Bytes().size());
    } catch (const EError&) {
        throw;
    } catch (const std::exception&) {
        throw EError(Format(Texts::ErrorWritingFile, {path}));
    }
    save.Commit();
    ref.CompatModified = false;
}

}  // namespace

int SaveStatus(const std::string& message) {
    const std::string writing = Texts::ErrorWritingFile;
    return message.starts_with(writing.substr(0, writing.find("%s"))) ? ExitUsage : ExitInvalid;
}

TToolReferences::TToolReferences(std::ostream& err)
    : err_(err), messages_(std::make_unique<TUnattendedMessages>(err)) {}

TToolReferences::~TToolReferences() {
    FreeGlobals(Globals);
}

IMessages& TToolReferences::Messages() {
    return *messages_;
}

bool TToolReferences::AnyMessage() const {
    return messages_->Any();
}

const std::string& TToolReferences::FirstMessage() const {
    return messages_->First();
}

int TToolReferences::Load() {
    ReadSettings(Settings);
    CreateGlobals(Globals, info_);
    TNoFileDialogs dialogs;
    TLoadContext context{*messages_, dialogs};
    if (!LoadAllReferences(Globals, Settings, context) || messages_->Any())
        return messages_->Any() ? ExplainLoadFailure(Settings, messages_->First(), err_)
                                : ExitInvalid;
    return ExitOk;
}

int TToolReferences::Load(const std::string& configDir, const TLocations& where,
                          const char* noSettings) {
    UseLocations(Settings, where);
    if (configDir.empty()) {
        Settings.ConfigDir = Settings.DefaultConfigDir();
    } else {
        if (!Files::DirectoryExists(configDir)) {
            err_ << Format(Texts::ResaveNotAFolder, {configDir}) << '\n';
            return ExitUsage;
        }
        Settings.ConfigDir = Files::IncludeTrailingDelimiter(configDir);
        if (!Files::FileExists(Settings.SettingsFileName())) {
            err_ << Format(noSettings, {Settings.SettingsFileName()}) << '\n';
            return ExitUsage;
        }
    }
    return Load();
}

int RunResave(const std::string& configDir, const std::vector<std::string>& kindNames,
              const TLocations& where, IFileSystem& fs, std::ostream& out, std::ostream& err) {
    auto kinds = ParseKinds(kindNames, err);
    if (!kinds)
        return ExitUsage;
    if (!Files::DirectoryExists(configDir)) {
        err << Format(Texts::ResaveNotAFolder, {configDir}) << '\n';
        return ExitUsage;
    }
    TToolReferences set(err);
    TSettings& settings = set.Settings;
    TGlobals& globals = set.Globals;
    UseLocations(settings, where);
    settings.ConfigDir = Files::IncludeTrailingDelimiter(configDir);
    // Without its settings file the editor falls back on the files of its own
    // folder; a mistyped folder must not make the tool rewrite those.
    if (!Files::FileExists(settings.SettingsFileName())) {
        err << Format(Texts::ResaveNoSettings, {settings.SettingsFileName()}) << '\n';
        return ExitUsage;
    }
    if (int status = set.Load(); status != ExitOk) {
        err << Texts::ResaveNothingWritten << '\n';
        return status;
    }
    IMessages& messages = set.Messages();

    for (const TResaveKind* k : *kinds) {
        const std::string& path = settings.Path(k->file);
        try {
            switch (k->what) {
            case TResaveKind::Types:
                SaveTypesFile(*globals.HTMLTypes, path, fs);
                break;
            case TResaveKind::Compat:
                SaveCompatibilityFile(*globals.HTMLRef, path, fs);
                break;
            case TResaveKind::Language:
                // The editor's save writes only what changed; here every kind named is.
                globals.HTMLRef->SetModified(k->kind, true);
                if (!SaveReference(globals, settings, messages, fs, k->kind) || set.AnyMessage())
                    throw EAbort();
                break;
            }
        } catch (const EAbort&) {
            err << Texts::ResaveStopped << '\n';
            return set.AnyMessage() ? SaveStatus(set.FirstMessage()) : ExitInvalid;
        } catch (const std::exception& e) {
            // A writer that refuses the model (a text too long for the file)
            // or a file that cannot be written; the save has undone itself.
            err << e.what() << '\n' << Texts::ResaveStopped << '\n';
            return SaveStatus(e.what());
        }
        out << Format(Texts::ResaveSaved, {path, k->name}) << '\n';
    }
    return ExitOk;
}
