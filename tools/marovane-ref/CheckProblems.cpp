#include "marovane-ref/CheckProblems.h"

#include "marovane-ref/Resave.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "rows/Problems.h"
#include "shell/Locations.h"

#include <ostream>

int RunCheckProblems(const std::string& configDir, const TLocations& where, std::ostream& out,
                     std::ostream& err) {
    TToolReferences set(err);
    UseLocations(set.Settings, where);
    if (configDir.empty()) {
        set.Settings.ConfigDir = set.Settings.DefaultConfigDir();
    } else {
        if (!Files::DirectoryExists(configDir)) {
            err << Format(Texts::ResaveNotAFolder, {configDir}) << '\n';
            return ExitUsage;
        }
        set.Settings.ConfigDir = Files::IncludeTrailingDelimiter(configDir);
        // A folder named on purpose must hold its settings: falling back on
        // the program's own files would check other files than meant.
        if (!Files::FileExists(set.Settings.SettingsFileName())) {
            err << Format(Texts::ProblemsNoSettings, {set.Settings.SettingsFileName()}) << '\n';
            return ExitUsage;
        }
    }
    if (int status = set.Load(); status != ExitOk)
        return status;

    TProblems problems(*set.Globals.HTMLRef);
    problems.FindAll();
    for (const TProblem& p : problems.List())
        out << Format(Texts::ProblemsLine,
                      {set.Settings.Path(p.File), CodePage::ToUtf8(p.Place),
                       CodePage::ToUtf8(ProblemKindName(p.Kind)), CodePage::ToUtf8(p.Text)})
            << '\n';
    return problems.List().empty() ? ExitOk : ExitInvalid;
}
