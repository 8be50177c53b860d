/*
 * Loads the references, has TProblems search the HTML reference and writes one line to `out` for
 * each problem found.
 */
#include "marovane-ref/CheckProblems.h"

#include "marovane-ref/Resave.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "platform/CodePage.h"
#include "rows/Problems.h"
#include "shell/Locations.h"

#include <ostream>

int RunCheckProblems(const std::string& configDir, const TLocations& where, std::ostream& out,
                     std::ostream& err) {
    TToolReferences set(err);
    // A failed load ends the run with its own status, before anything is written to `out`.
    if (int status = set.Load(configDir, where, Texts::ProblemsNoSettings); status != ExitOk)
        return status;

    TProblems problems(*set.Globals.HTMLRef);
    problems.FindAll();
    for (const TProblem& p : problems.List())
        out << Format(Texts::ProblemsLine,
                      {set.Settings.Path(p.File), CodePage::ToUtf8(p.Place),
                       CodePage::ToUtf8(ProblemKindName(p.Kind)), CodePage::ToUtf8(p.Text)})
            << '\n';
    // Finding a problem is a result and not a failure to run, yet it gives a nonzero status that
    // scripts can test.
    return problems.List().empty() ? ExitOk : ExitInvalid;
}
