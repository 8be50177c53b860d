#include "monkey/MonkeyTables.h"

#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Stream.h"
#include "platform/SystemInfo.h"
#include "reffiles/RefJson.h"
#include "reffiles/RefSave.h"
#include "rows/Problems.h"
#include "rows/ReferenceRows.h"
#include "rows/RowSet.h"
#include "shell/FileCommands.h"
#include "shell/Globals.h"
#include "shell/LoadAll.h"
#include "shell/ReferenceFiles.h"
#include "shell/Settings.h"
#include "types/PropTypeSupport.h"
#include "types/TypesFile.h"
#include "ui/main/EditRefUnit.h"
#include "ui/main/ProblemsPanel.h"

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

// What the kinds' files are checked for: the eight language kinds, the types
// and the compatibility reference.
enum class TFileKind { Language, Types, Compat };
struct TKindFile {
    std::string name;
    TFileKind what;
    TTagType kind = ttHTML;
    TRefFile file = TRefFile::HTML;
};

std::vector<TKindFile> KindFiles() {
    std::vector<TKindFile> out;
    for (TTagType k : MenuKinds)
        out.push_back({KindNames(k), TFileKind::Language, k, *Kinds[k].file});
    out.push_back({"types", TFileKind::Types, ttHTML, TRefFile::Types});
    out.push_back({"compatibility", TFileKind::Compat, ttHTML, TRefFile::Compat});
    return out;
}

using TImage = std::vector<std::pair<std::string, std::string>>;  // path, bytes

// The files of a kind as a save would write them now, leaving the model as
// it was (the writers clear the modified flags).
TImage MemoryImage(TMonkey& m, TGlobals& g, const TSettings& settings, const TKindFile& k) {
    TImage image;
    const std::string path = settings.Path(k.file);
    try {
        switch (k.what) {
        case TFileKind::Language: {
            TRefTarget target = RefTargetOf(g);
            const bool modified = g.HTMLRef->Modified(k.kind);
            auto files = WriteKindFiles(target, k.kind, path);
            g.HTMLRef->SetModified(k.kind, modified);
            for (auto& f : files)
                image.emplace_back(f.path, f.bytes.Bytes());
            break;
        }
        case TFileKind::Types: {
            TMemoryStream s;
            const bool modified = g.HTMLTypes->Modified;
            SaveTypes(*g.HTMLTypes, s);
            g.HTMLTypes->Modified = modified;
            image.emplace_back(path, s.Bytes());
            break;
        }
        case TFileKind::Compat: {
            TMemoryStream s;
            const bool modified = g.HTMLRef->CompatModified;
            g.HTMLRef->SaveCompatibility(s);
            g.HTMLRef->CompatModified = modified;
            image.emplace_back(path, s.Bytes());
            break;
        }
        }
    } catch (const std::exception& e) {
        m.Fail("the model holds what its file cannot (" + k.name + ")", e.what());
    }
    return image;
}

bool Modified(TGlobals& g, const TKindFile& k) {
    switch (k.what) {
    case TFileKind::Language:
        return g.HTMLRef->Modified(k.kind);
    case TFileKind::Types:
        return g.HTMLTypes->Modified;
    case TFileKind::Compat:
        return g.HTMLRef->CompatModified;
    }
    return false;
}

// The first line where the text forms of two files differ; both text forms
// are written beside the log.
std::string TextDifference(TMonkey& m, const std::string& a, const std::string& b) {
    std::string ta, tb;
    try {
        ta = RefJson::Dump(a);
    } catch (const std::exception& e) {
        return std::string("the first does not dump: ") + e.what();
    }
    try {
        tb = RefJson::Dump(b);
    } catch (const std::exception& e) {
        return std::string("the second does not dump: ") + e.what();
    }
    std::ofstream(m.Options().log + ".first.json") << ta;
    std::ofstream(m.Options().log + ".second.json") << tb;
    std::istringstream la(ta), lb(tb);
    std::string x, y;
    for (int line = 1;; ++line) {
        const bool ha = static_cast<bool>(std::getline(la, x));
        const bool hb = static_cast<bool>(std::getline(lb, y));
        if (!ha && !hb)
            return "the same text form, other bytes";
        if (x != y || ha != hb)
            return "line " + std::to_string(line) + ":\n  " + (ha ? x : "<end>") + "\n  " +
                   (hb ? y : "<end>");
    }
}

// A second model that every kind's image is read into and written from.
struct TReloadWorld {
    TReloadWorld() {
        CreateGlobals(g, info);
        g.HTMLSyntax = std::make_unique<THTMLSyntaxParser2>();
        g.HTMLRef->Syntax = g.HTMLSyntax.get();
    }
    ~TReloadWorld() { FreeGlobals(g); }
    TNoSystemInfo info;
    TGlobals g;
    std::string typesImage;
    bool typesLoaded = false;
};

TReloadWorld& World() {
    static std::unique_ptr<TReloadWorld> world;
    if (!world)
        world = std::make_unique<TReloadWorld>();
    return *world;
}

// Reads the image into the second model, with the model's types.
void ReadInto(TMonkey& m, TReloadWorld& world, TGlobals& live, const TSettings& settings,
              const TKindFile& k, const TImage& image, const char* what) {
    try {
        if (k.what != TFileKind::Types && !world.typesLoaded) {
            TKindFile types{"types", TFileKind::Types, ttHTML, TRefFile::Types};
            const TImage t = MemoryImage(m, live, settings, types);
            ReloadTypes(world.g, t[0].second);
            world.typesLoaded = true;
        }
        switch (k.what) {
        case TFileKind::Language: {
            TRefTarget target = RefTargetOf(world.g);
            ReadKind(target, k.kind, image[0].second);
            break;
        }
        case TFileKind::Types:
            ReloadTypes(world.g, image[0].second);
            world.typesLoaded = true;
            break;
        case TFileKind::Compat: {
            TMemoryStream s(image[0].second);
            world.g.HTMLRef->LoadCompatibility(s);
            break;
        }
        }
    } catch (const std::exception& e) {
        m.Fail(std::string("a ") + what + " " + k.name + " does not load again", e.what());
    }
}

// Reads the image into the second model and writes it again: the same files
// come out.
void RoundTrip(TMonkey& m, TReloadWorld& world, TGlobals& live, const TSettings& settings,
               const TKindFile& k, const TImage& image) {
    ++m.CheckRuns["round trip"];
    ReadInto(m, world, live, settings, k, image, "saved");
    const TImage again = MemoryImage(m, world.g, settings, k);
    for (std::size_t i = 0; i < image.size() && i < again.size(); ++i)
        if (image[i].second != again[i].second)
            m.Fail("a saved " + k.name + " reloads to another file (" + image[i].first + ")",
                   TextDifference(m, image[i].second, again[i].second));
}

// Each kind changed since its last check (every kind when `all`) saves to
// memory and reloads to the very same file.
void CheckKinds(TMonkey& m, bool all) {
    TGlobals& g = m.Globals();
    TReloadWorld* world = &World();
    world->typesLoaded = false;
    // The types first: the kinds are read with them.
    std::vector<TKindFile> kinds = KindFiles();
    std::rotate(kinds.begin(), kinds.end() - 2, kinds.end() - 1);  // types, languages, compat
    for (const TKindFile& k : kinds) {
        if (!all && !Modified(g, k))
            continue;
        const TImage image = MemoryImage(m, g, *m.Settings, k);
        const std::size_t hash = std::hash<std::string>()(image[0].second);
        auto& last = m.CheckedImages[k.name];
        if (!all && last == hash)
            continue;
        last = hash;
        RoundTrip(m, *world, g, *m.Settings, k, image);
    }
}

// Every unmodified kind's files on disk load and are what the model would
// write. A file that names a type the types file lacks (the types were saved
// without it, the kind was not) loads with no type there, as the model does:
// such a file is compared as it loads.
void CheckDisk(TMonkey& m) {
    TGlobals& g = m.Globals();
    ++m.CheckRuns["disk"];
    TReloadWorld& world = World();
    world.typesLoaded = false;
    for (const TKindFile& k : KindFiles()) {
        if (Modified(g, k))
            continue;
        const std::string& path = m.Settings->Path(k.file);
        if (!Files::FileExists(path))
            m.Fail("the file of an unchanged " + k.name + " is missing", path);
        const TImage image = MemoryImage(m, g, *m.Settings, k);
        TImage disk;
        bool same = true;
        for (const auto& [file, bytes] : image) {
            auto read = Files::ReadWholeFile(file);
            if (!read)
                continue;  // an index file not written yet
            same = same && *read == bytes;
            disk.emplace_back(file, *read);
        }
        if (same)
            continue;
        if (k.what == TFileKind::Language && disk[0].first == path) {
            // As it loads: the file read with the model's types.
            ReadInto(m, world, g, *m.Settings, k, disk, "file on disk of an unchanged");
            const TImage loaded = MemoryImage(m, world.g, *m.Settings, k);
            for (std::size_t i = 0; i < loaded.size() && i < image.size(); ++i)
                if (loaded[i].second != image[i].second)
                    m.Fail("the " + k.name + " on disk differs from the unchanged model (" +
                               image[i].first + ")",
                           TextDifference(m, loaded[i].second, image[i].second));
            continue;
        }
        for (std::size_t i = 0; i < disk.size(); ++i)
            if (disk[i].second != image[i].second)
                m.Fail("the " + k.name + " on disk differs from the unchanged model (" +
                           disk[i].first + ")",
                       TextDifference(m, disk[i].second, image[i].second));
    }
}

// After a rebuild, the grid's rows are a fresh fill of the model.
void CheckGrid(TMonkey& m) {
    const TRowSet& rows = m.Window()->Rows();
    static TRowKey lastMax = 0;
    TRowKey min = 0, max = 0;
    for (int r = 0; r < rows.RowCount(); ++r) {
        const TRowKey key = rows.KeyAt(r);
        min = r == 0 ? key : std::min(min, key);
        max = std::max(max, key);
    }
    // A fill makes every row anew; rows removed after it are what the row
    // protocol may leave different until the next fill.
    const bool rebuilt = rows.RowCount() > 0 && min > lastMax && !m.GridRowsRemoved;
    lastMax = std::max(lastMax, max);
    if (!rebuilt)
        return;
    ++m.CheckRuns["grid"];
    TRowSet fresh;
    DefineReferenceFields(fresh);
    fresh.SetOnCalcFields(CalcReferenceFields);
    AppendReferenceRows(*m.Globals().HTMLRef, fresh);
    if (fresh.RowCount() != rows.RowCount())
        m.Fail("the grid's rows differ from a fresh fill", std::to_string(rows.RowCount()) +
                                                               " rows, a fresh fill has " +
                                                               std::to_string(fresh.RowCount()));
    for (int r = 0; r < rows.RowCount(); ++r)
        for (int f = 0; f < fresh.FieldCount(); ++f)
            if (rows.Value(r, f).AsString() != fresh.Value(r, f).AsString())
                m.Fail("the grid's rows differ from a fresh fill",
                       "row " + std::to_string(r) + " field " + std::to_string(f) + ": '" +
                           rows.Value(r, f).AsString() + "', fresh '" +
                           fresh.Value(r, f).AsString() + "'");
}

std::string Describe(const TProblem& p) {
    return std::string(ProblemKindName(p.Kind)) + " " + p.Place + " " + p.Text;
}

// The panel's problems, kept current change by change, are those of a
// fresh look at the whole set.
void CheckProblems(TMonkey& m) {
    TProblemsPanel& panel = m.Window()->ProblemsPanel();
    if (panel.isHidden())
        return;
    ++m.CheckRuns["problems"];
    TProblems fresh(*m.Globals().HTMLRef);
    fresh.FindAll();
    const auto& shown = panel.Shown();
    const auto& all = fresh.List();
    if (shown == all)
        return;
    std::string details =
        std::to_string(shown.size()) + " shown, " + std::to_string(all.size()) + " found afresh";
    for (std::size_t i = 0; i < std::max(shown.size(), all.size()); ++i)
        if (i >= shown.size() || i >= all.size() || !(shown[i] == all[i])) {
            details += "\n  first difference: shown " +
                       (i < shown.size() ? Describe(shown[i]) : "<none>") + "\n  afresh " +
                       (i < all.size() ? Describe(all[i]) : "<none>");
            break;
        }
    m.Fail("the problems kept current differ from a fresh look", details);
}

struct TMonkeyCheck {
    const char* name;
    // When it runs besides the end: at every rest, or after files changed
    // and every 50 actions.
    enum { EveryRest, AfterFiles } when;
    std::function<void(TMonkey&, bool all)> run;
};

const TMonkeyCheck Checks[] = {
    {"grid", TMonkeyCheck::EveryRest, [](TMonkey& m, bool) { CheckGrid(m); }},
    {"problems", TMonkeyCheck::EveryRest, [](TMonkey& m, bool) { CheckProblems(m); }},
    {"kinds", TMonkeyCheck::EveryRest, CheckKinds},
    {"disk", TMonkeyCheck::AfterFiles, [](TMonkey& m, bool) { CheckDisk(m); }},
};

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

void MonkeyRunChecks(TMonkey& m, bool all) {
    const bool every50 = m.ActionCount() % 50 == 0;
    for (const TMonkeyCheck& c : Checks) {
        if (c.when == TMonkeyCheck::AfterFiles && !all && !m.FilesChanged && !every50)
            continue;
        c.run(m, all || every50);
    }
    m.FilesChanged = false;
}

void MonkeyCheckFileChanges(TMonkey& m, const TWatchedFiles& before, const TWatchedFiles& after) {
    ++m.CheckRuns["file changes"];
    std::vector<std::string> kindPaths = m.BeforePaths;
    if (m.Settings)
        kindPaths.insert(kindPaths.end(), m.Settings->ReferencePath.begin(),
                         m.Settings->ReferencePath.end());
    auto current = [&](const std::string& path) {
        for (const std::string& p : kindPaths)
            if (p == path || Files::ChangeFileExt(p, ".ndx") == path ||
                Files::ChangeFileExt(p, ".ndo") == path)
                return true;
        return false;
    };
    auto find = [](const TWatchedFiles& files, const std::string& path) -> const TWatchedFile* {
        auto at = files.find(path);
        return at == files.end() ? nullptr : &at->second;
    };
    std::set<std::string> paths;
    for (const auto& [p, f] : before)
        paths.insert(p);
    for (const auto& [p, f] : after)
        paths.insert(p);
    for (const std::string& path : paths) {
        const TWatchedFile* b = find(before, path);
        const TWatchedFile* a = find(after, path);
        if (a && b && *a == *b)
            continue;
        if (!a)
            m.Fail("a file was removed", path);
        // The old backup set aside during a save is removed once the save
        // has succeeded; when that removal fails, it stays (nothing is lost).
        const bool oldBackup = path.find(".bak") != std::string::npos && !b && m.FaultStruck;
        if (EndsWith(path, ".tmp") && !oldBackup)
            m.Fail("a temporary file was left", path);
        if (EndsWith(path, ".tmp"))
            continue;
        if (path.rfind(m.LockedDir, 0) == 0)
            m.Fail("a file of the folder nobody may write changed", path);
        if (EndsWith(path, ".org") || EndsWith(path, ".bak")) {
            const std::string base = path.substr(0, path.size() - 4);
            const TWatchedFile* was = find(before, base);
            if (!was || was->bytes != a->bytes)
                m.Fail("a copy is not the file it was made of", path);
            if (EndsWith(path, ".org") && (b || ((a->mode & 0222) != 0 && !m.FaultStruck)))
                m.Fail("a first-time copy was made twice, or is not read-only", path);
            if (EndsWith(path, ".bak") && !find(before, base + ".org"))
                m.Fail("a backup copy was made before the first-time copy", path);
            continue;
        }
        if (!current(path))
            m.Fail("a file that no save wrote changed", path);
        if (b) {
            const TWatchedFile* org = find(after, path + ".org");
            const TWatchedFile* bak = find(after, path + ".bak");
            const bool kept =
                (org && !find(before, path + ".org")) || (bak && bak->bytes == b->bytes);
            if (!kept)
                m.Fail("a replaced file has no copy of what it held", path);
            if (a->mode != b->mode)
                m.Fail("a replaced file lost its permission bits", path);
        }
    }
}
