/*
 * Plans an import of web data into the references and prints the plan as text or JSON. RunImport
 * reads the sources first, then loads the references, then plans; it changes and saves them only
 * when Apply is set and the plan is not empty. Printing to `out` comes last, so a run that fails
 * on the way leaves only messages on `err`.
 */
#include "marovane-ref/Import.h"

#include "marovane-ref/Resave.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "shell/WebData.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace {

// The group names of the JSON form, in the order of TImportGroup.
const char* const GroupKeys[] = {"tag",  "attribute",     "globalAttribute", "property",
                                 "type", "compatibility", "retyped",         "refused"};

// The JSON library throws when it dumps a string that is not valid UTF-8, so names in the code
// page of the references pass through here first.
std::string Utf8(const std::string& text) {
    return CodePage::ToUtf8(text);
}

// Keys come out in the order they are added. General keys are left out when empty, but those that
// belong to a group are written regardless: a Types change without values still gets an empty
// "values" array.
nlohmann::ordered_json ChangeJson(const TImportChange& c) {
    nlohmann::ordered_json j;
    // The enum value is the index, so a new group needs its key at the same position in GroupKeys.
    j["group"] = GroupKeys[static_cast<std::size_t>(c.Group)];
    // A refused change keeps the source's own spelling, which is UTF-8 already.
    j["name"] = c.Group == TImportGroup::Refused ? c.Name : Utf8(c.Name);
    if (!c.Tag.empty())
        j["tag"] = Utf8(c.Tag);
    if (!c.Type.empty())
        j["type"] = Utf8(c.Type);
    if (c.Group == TImportGroup::Retyped)
        j["oldType"] = Utf8(c.OldType);
    if (c.Group == TImportGroup::Types) {
        auto& values = j["values"] = nlohmann::ordered_json::array();
        for (const std::string& v : c.Values)
            values.push_back(Utf8(v));
        j["listOnly"] = c.ListOnly;
    }
    if (c.Group == TImportGroup::GlobalAttributes) {
        auto& tags = j["tags"] = nlohmann::ordered_json::array();
        for (const std::string& t : c.Tags)
            tags.push_back(Utf8(t));
    }
    if (c.Group == TImportGroup::Tags)
        j["endTag"] = c.EndTag;
    if (c.Group == TImportGroup::Compatibility) {
        j["code"] = c.Code;
        j["oldCode"] = c.OldCode;
    }
    if (!c.Reason.empty())
        j["reason"] = c.Reason;
    if (!c.Description.empty())
        j["description"] = c.Description;
    if (!c.Needs.empty())
        j["needs"] = c.Needs;
    return j;
}

// Goes through all changes once per group, which sorts them by group and keeps the plan's order
// within each. An empty plan prints its summary alone.
void PrintPlan(const TImportPlan& plan, std::ostream& out) {
    for (std::size_t g = 0; g < ImportGroupCount; ++g) {
        const auto group = static_cast<TImportGroup>(g);
        const std::size_t count = plan.Count(group);
        if (count == 0)
            continue;
        out << Texts::ImportGroups[g] << " (" << count << "):\n";
        for (const TImportChange& c : plan.Changes)
            if (c.Group == group)
                out << "  " << ImportLine(c) << '\n';
    }
    out << plan.Summary() << '\n';
}

void PrintJson(const TImportPlan& plan, const std::vector<std::string>& written,
               std::ostream& out) {
    nlohmann::ordered_json j;
    j["summary"] = plan.Summary();
    // This reference must be finished with before "written" is added: ordered_json keeps its
    // members in a vector, and a new key can move them.
    auto& changes = j["changes"] = nlohmann::ordered_json::array();
    for (const TImportChange& c : plan.Changes)
        changes.push_back(ChangeJson(c));
    auto& files = j["written"] = nlohmann::ordered_json::array();
    for (const std::string& f : written)
        files.push_back(f);
    out << j.dump(2) << '\n';
}

}  // namespace

int RunImport(const TImportRequest& request, const TLocations& where, IFileSystem& fs,
              std::ostream& out, std::ostream& err) {
    std::vector<TWebSource> sources;
    for (const std::string& path : request.Sources) {
        // A source may be a file or a folder. A path that is neither counts as wrong usage, while
        // one that exists but cannot be read as web data ends with ExitInvalid.
        if (!Files::FileExists(path) && !Files::DirectoryExists(path)) {
            err << Format(Texts::ImportCannotRead, {path}) << '\n';
            return ExitUsage;
        }
        try {
            sources.push_back(ReadWebSource(path));
        } catch (const EError& e) {
            err << e.what() << '\n';
            return ExitInvalid;
        }
    }
    TToolReferences set(err);
    if (int status = set.Load(request.ConfigDir, where, Texts::ImportNoSettings); status != ExitOk)
        return status;
    TGlobals& globals = set.Globals;
    TImportPlan plan = PlanImport(sources, *globals.HTMLRef, *globals.HTMLTypes, request.Options);

    // Stays empty when nothing is applied, and then no lines about saved files are printed.
    std::vector<std::string> written;
    if (request.Apply && !plan.Empty()) {
        const TImportApplied applied = ApplyImport(plan, *globals.HTMLRef, *globals.HTMLTypes);
        try {
            written = SaveImport(globals, set.Settings, fs, applied);
        } catch (const EError& e) {
            err << e.what() << '\n' << Texts::ImportStopped << '\n';
            // The status is chosen from the text of the message, which is all that SaveStatus is
            // given.
            return SaveStatus(e.what());
        }
    }
    // The JSON form has no dry-run note; its "written" array is empty then.
    if (request.Json) {
        PrintJson(plan, written, out);
        return ExitOk;
    }
    PrintPlan(plan, out);
    for (const std::string& f : written)
        out << Format(Texts::ImportSaved, {f}) << '\n';
    if (!request.Apply && !plan.Empty())
        out << Texts::ImportDryRun << '\n';
    return ExitOk;
}
