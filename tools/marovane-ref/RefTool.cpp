/*
 * Runs the command line of the tool: RunRefTool binds the options of seven subcommands to local
 * variables, parses, and passes the values to one handler. Dump, build, diff, check and export are
 * handled here, while import, resave and the problems part of check go to functions declared in
 * the other headers. Handlers report through the streams they are given and return 0, 1 or 2,
 * which becomes the exit status. Build and export, the two handlers here that write files, share
 * one routine that writes a temporary file and renames it.
 */
#include "marovane-ref/RefTool.h"

#include "marovane-ref/CheckProblems.h"
#include "marovane-ref/Import.h"
#include "marovane-ref/Resave.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "platform/CodePage.h"
#include "platform/Collation.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Files.h"
#include "platform/Stream.h"
#include "reffiles/RefDiff.h"
#include "reffiles/RefJson.h"
#include "shell/Locations.h"
#include "shell/WebExport.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <unistd.h>

namespace {

// A path of "-" drains `in` to its end; any other path is read as a file. Empty input on the
// stream gives an empty string, not nullopt, so a caller must test the optional and not the text.
std::optional<std::string> ReadInput(const std::string& path, std::istream& in) {
    if (path != "-")
        return Files::ReadWholeFile(path);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    return text;
}

// For messages only: keeps a bare "-" from standing where the user expects a file name.
std::string ShownName(const std::string& path) {
    return path == "-" ? Texts::RefToolStdin : path;
}

// The new file is complete on disk before it takes the place of the old one,
// so a failure at any step leaves an existing file as it was.
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
    // The process id keeps two running tools apart and the counter two calls within one process.
    // For "a.ref" in process 412 the first call writes "a.ref.new412-1.tmp", the next one ends in
    // "-2.tmp". The name extends the target's own path, so the rename stays within one folder.
    static std::atomic<unsigned> counter{0};
    IFileSystem& fs = RealFileSystem();
    std::string temp =
        path + ".new" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
    std::unique_ptr<TStream> stream;
    try {
        stream = fs.CreateFile(temp);
        stream->Write(bytes.data(), bytes.size());
        fs.Flush(*stream);
        // Closes the file before the rename. It also leaves `stream` null, which the cleanup below
        // relies on to tell how far the work got.
        stream.reset();
        if (!fs.Rename(temp, path))
            throw EError(std::strerror(errno));
        return true;
    } catch (const std::exception& e) {
        error = e.what();
    }
    // Must be read before the reset. A stream still held means that Write or Flush threw, so the
    // temporary file is there. A null one means that either CreateFile threw or the rename failed,
    // and then only Exists can tell whether something is left to remove.
    bool created = stream != nullptr;
    stream.reset();
    if (created || fs.Exists(temp))
        fs.Remove(temp);
    return false;
}

int DumpCommand(const std::string& path, std::ostream& out, std::ostream& err) {
    auto bytes = Files::ReadWholeFile(path);
    if (!bytes) {
        err << Format(Texts::RefToolCannotRead, {path}) << '\n';
        return ExitUsage;
    }
    try {
        // Dump makes the whole text before anything is inserted, so a damaged file leaves `out`
        // empty instead of holding half a dump.
        out << RefJson::Dump(*bytes);
    } catch (const RefJson::ERefJsonError& e) {
        err << path << ": " << e.what() << '\n';
        return ExitInvalid;
    }
    return ExitOk;
}

int BuildCommand(const std::string& jsonPath, const std::string& outPath, std::istream& in,
                 std::ostream& err) {
    auto text = ReadInput(jsonPath, in);
    if (!text) {
        err << Format(Texts::RefToolCannotRead, {ShownName(jsonPath)}) << '\n';
        return ExitUsage;
    }
    // Built in memory first: JSON that is refused returns 1 before the output path is touched,
    // while a failed write returns 2.
    std::string bytes;
    try {
        bytes = RefJson::Build(*text);
    } catch (const RefJson::ERefJsonError& e) {
        err << ShownName(jsonPath) << ": " << e.what() << '\n';
        return ExitInvalid;
    }
    std::string error;
    if (!WriteWholeFile(outPath, bytes, error)) {
        err << Format(Texts::RefToolCannotWrite, {outPath, error}) << '\n';
        return ExitUsage;
    }
    return ExitOk;
}

// As diff does: 0 the same, 1 they differ, 2 trouble (a file that cannot be
// read or dumped, which would otherwise pass for a difference).
int DiffCommand(const std::string& beforePath, const std::string& afterPath, std::ostream& out,
                std::ostream& err) {
    // Both files are read and checked before the comparison, so trouble with the second one is
    // reported without any difference having been printed.
    std::string files[2];
    const std::string* paths[2] = {&beforePath, &afterPath};
    for (int i = 0; i < 2; ++i) {
        auto bytes = Files::ReadWholeFile(*paths[i]);
        if (!bytes) {
            err << Format(Texts::RefToolCannotRead, {*paths[i]}) << '\n';
            return ExitUsage;
        }
        try {
            // Called only for its exception; the summary is dropped. A damaged file gives 2 here,
            // not the 1 of the other commands, because 1 already means that the files differ.
            RefJson::Check(*bytes);
        } catch (const RefJson::ERefJsonError& e) {
            err << *paths[i] << ": " << e.what() << '\n';
            return ExitUsage;
        }
        files[i] = std::move(*bytes);
    }
    const auto differences = RefJson::Diff(files[0], files[1]);
    for (const auto& d : differences)
        out << CodePage::ToUtf8(RefJson::Line(d)) << '\n';
    return differences.empty() ? ExitOk : ExitInvalid;
}

using TTypeNames = std::set<std::string, Collation::LessText>;

// Goes through every path even after a failure and returns the worst status met: a sound file (0),
// an unreadable one (2) and a damaged one (1) give 2 in any order.
int CheckCommand(const std::vector<std::string>& paths, const std::string& typesPath,
                 std::ostream& out, std::ostream& err) {
    int status = ExitOk;
    // Relies on the exit values rising with severity: ExitOk, ExitInvalid, ExitUsage.
    auto report = [&](int s) { status = std::max(status, s); };

    // Unset and empty differ. Unset, because no types file was named or it could not be used,
    // skips the lookup of type names; an empty set would make every use a missing type. When the
    // types file fails, the files are still checked on their own and its status is kept.
    std::optional<TTypeNames> known;
    if (!typesPath.empty()) {
        auto bytes = Files::ReadWholeFile(typesPath);
        if (!bytes) {
            err << Format(Texts::RefToolCannotRead, {typesPath}) << '\n';
            report(ExitUsage);
        } else {
            try {
                auto summary = RefJson::Check(*bytes);
                if (summary.layout != "types") {
                    err << Format(Texts::RefToolNotTypesFile, {typesPath, summary.layout}) << '\n';
                    report(ExitUsage);
                } else {
                    known.emplace(summary.definedTypes.begin(), summary.definedTypes.end());
                }
            } catch (const RefJson::ERefJsonError& e) {
                err << typesPath << ": " << e.what() << '\n';
                report(ExitInvalid);
            }
        }
    }

    for (const auto& path : paths) {
        auto bytes = Files::ReadWholeFile(path);
        if (!bytes) {
            err << Format(Texts::RefToolCannotRead, {path}) << '\n';
            report(ExitUsage);
            continue;
        }
        try {
            auto summary = RefJson::Check(*bytes);
            bool consistent = true;
            if (known) {
                for (const auto& use : summary.typeUses) {
                    // Names match by the order of Collation::LessText, not byte by byte.
                    if (known->count(use.name))
                        continue;
                    // Built but not thrown, just for its text: a missing type reads like any other
                    // error with its place in the file, and the loop goes on to list the remaining
                    // ones.
                    RefJson::ERefJsonError missing(
                        use.path, use.offset,
                        Format(Texts::RefToolMissingType, {CodePage::ToUtf8(use.name), typesPath}));
                    err << path << ": " << missing.what() << '\n';
                    consistent = false;
                }
            }
            if (consistent)
                out << Format(Texts::RefToolCheckOk, {path, summary.layout}) << '\n';
            else
                report(ExitInvalid);
        } catch (const RefJson::ERefJsonError& e) {
            err << path << ": " << e.what() << '\n';
            report(ExitInvalid);
        }
    }
    return status;
}

// Both files are complete before either is written; a failure on the second
// leaves the first written, as each file is one of its own to the format.
int ExportCommand(const std::string& outDir, const std::string& configDir, std::ostream& out,
                  std::ostream& err) {
    if (!Files::DirectoryExists(outDir)) {
        err << Format(Texts::ExportNotAFolder, {outDir}) << '\n';
        return ExitUsage;
    }
    // Owns the loaded globals and frees them on every return below.
    TToolReferences set(err);
    if (int status = set.Load(configDir, ProgramLocations(), Texts::ImportNoSettings);
        status != ExitOk)
        return status;
    const TWebExport files = ExportWebData(*set.Globals.HTMLRef);
    const std::string dir = Files::IncludeTrailingDelimiter(outDir);
    // The pairs hold pointers into `files`, which must outlive the loop. HTML goes first; if it
    // cannot be written, the CSS file is not attempted.
    for (const auto& [name, text] :
         {std::pair{"html-data.json", &files.HTML}, std::pair{"css-data.json", &files.CSS}}) {
        std::string error;
        if (!WriteWholeFile(dir + name, *text, error)) {
            err << Format(Texts::RefToolCannotWrite, {dir + name, error}) << '\n';
            return ExitUsage;
        }
        out << Format(Texts::ExportWritten, {dir + name}) << '\n';
    }
    return ExitOk;
}

}  // namespace

int RunRefTool(int argc, const char* const* argv, std::istream& in, std::ostream& out,
               std::ostream& err) {
    CLI::App app(Texts::RefToolDescription, "marovane-ref");
    // Exactly one subcommand must be given, otherwise parsing fails.
    app.require_subcommand(1);

    // The options keep references to these variables and parsing fills them, so they have to live
    // in this function until the handlers have run.
    std::string dumpPath;
    auto* dump = app.add_subcommand("dump", Texts::RefToolDumpHelp);
    dump->add_option("FILE", dumpPath, Texts::RefToolFileArg)->required()->type_name("FILE");

    std::string jsonPath, outPath;
    auto* build = app.add_subcommand("build", Texts::RefToolBuildHelp);
    build->add_option("JSON", jsonPath, Texts::RefToolJsonArg)->required()->type_name("JSON");
    build->add_option("-o,--output", outPath, Texts::RefToolOutputArg)
        ->required()
        ->type_name("FILE");

    std::vector<std::string> checkPaths;
    std::string typesPath, checkConfigDir;
    bool problems = false;
    auto* check = app.add_subcommand("check", Texts::RefToolCheckHelp);
    // Not required, since --problems works without files; the case of neither is caught after
    // parsing.
    check->add_option("FILE", checkPaths, Texts::RefToolFilesArg)->type_name("FILE");
    check->add_option("--types", typesPath, Texts::RefToolTypesArg)->type_name("FILE");
    auto* problemsFlag = check->add_flag("--problems", problems, Texts::RefToolProblemsHelp);
    // Giving --config without --problems is a parse error.
    check->add_option("--config", checkConfigDir, Texts::RefToolConfigArg)
        ->type_name("DIR")
        ->needs(problemsFlag);

    std::string diffBefore, diffAfter;
    auto* diff = app.add_subcommand("diff", Texts::RefToolDiffHelp);
    diff->add_option("A", diffBefore, Texts::RefToolDiffBeforeArg)->required()->type_name("FILE");
    diff->add_option("B", diffAfter, Texts::RefToolDiffAfterArg)->required()->type_name("FILE");

    std::string configDir;
    std::vector<std::string> kinds;
    auto* resave = app.add_subcommand("resave", Texts::RefToolResaveHelp);
    resave->add_option("--config", configDir, Texts::RefToolConfigArg)
        ->required()
        ->type_name("DIR");
    resave->add_option("KIND", kinds, Texts::RefToolKindsArg)->type_name("KIND");

    TImportRequest import;
    auto* importCmd = app.add_subcommand("import", Texts::RefToolImportHelp);
    importCmd->add_option("--config", import.ConfigDir, Texts::RefToolConfigArg)->type_name("DIR");
    importCmd->add_option("SOURCE", import.Sources, Texts::RefToolImportSources)
        ->required()
        ->type_name("SOURCE");
    importCmd->add_flag("--apply", import.Apply, Texts::RefToolApplyHelp);
    importCmd->add_flag("--retype", import.Options.Retype, Texts::RefToolRetypeHelp);
    importCmd->add_flag("--overwrite-compat", import.Options.OverwriteCompat,
                        Texts::RefToolOverwriteCompatHelp);
    importCmd->add_flag("--globals", import.Options.GlobalAttributes, Texts::RefToolGlobalsHelp);
    importCmd->add_flag("--json", import.Json, Texts::RefToolJsonHelp);

    std::string exportDir, exportConfig;
    auto* exportCmd = app.add_subcommand("export", Texts::RefToolExportHelp);
    exportCmd->add_option("--vscode", exportDir, Texts::RefToolVscodeArg)
        ->required()
        ->type_name("OUT_DIR");
    exportCmd->add_option("--config", exportConfig, Texts::RefToolConfigArg)->type_name("DIR");

    // Looks for an unknown command before parsing, to give the tool's own message. Arguments that
    // start with a dash, such as --help, are left to the parser. This has to follow the last
    // add_subcommand, or a valid command would be refused.
    if (argc > 1 && argv[1][0] != '-') {
        bool known = false;
        // The empty filter asks for all registered subcommands; the call without an argument would
        // give only the parsed ones, none so far.
        for (const auto* sub : app.get_subcommands({}))
            known = known || sub->get_name() == argv[1];
        if (!known) {
            err << Format(Texts::RefToolUnknownCommand, {argv[1]}) << '\n';
            return ExitUsage;
        }
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help arrives as an exception too, with exit code 0. The library's other codes are its
        // own, so each of them is turned into 2.
        return app.exit(e, out, err) == 0 ? ExitOk : ExitUsage;
    }

    try {
        if (dump->parsed())
            return DumpCommand(dumpPath, out, err);
        if (build->parsed())
            return BuildCommand(jsonPath, outPath, in, err);
        if (diff->parsed())
            return DiffCommand(diffBefore, diffAfter, out, err);
        if (check->parsed()) {
            if (checkPaths.empty() && !problems) {
                err << Texts::RefToolCheckNothing << '\n';
                return ExitUsage;
            }
            int status =
                checkPaths.empty() ? ExitOk : CheckCommand(checkPaths, typesPath, out, err);
            if (problems)
                status = std::max(status,
                                  RunCheckProblems(checkConfigDir, ProgramLocations(), out, err));
            return status;
        }
        if (exportCmd->parsed())
            return ExportCommand(exportDir, exportConfig, out, err);
        if (importCmd->parsed())
            return RunImport(import, ProgramLocations(), RealFileSystem(), out, err);
        if (resave->parsed())
            return RunResave(configDir, kinds, ProgramLocations(), RealFileSystem(), out, err);
    } catch (const std::exception& e) {
        // Out of memory on a huge input, or the like: still a message and a status.
        err << "marovane-ref: " << e.what() << '\n';
        return ExitUsage;
    }
    // Not reached in normal use, as parsing insists on a subcommand; it gives a new one without a
    // branch above a failing status.
    return ExitUsage;
}
