#pragma once
// What importing the web's reference catalogues (shell/WebData.h) would
// change in a reference set, one change at a time, and applying the changes
// the user keeps through the model's own operations. Planning reads the set
// and changes nothing; every look-up goes through an index, so that the plan
// costs what the sources hold, not sources times set.
#include "base/Kinds.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class IFileDialogs;
class IFileSystem;
class IMessages;
class IUndoSteps;
class THTMLReference;
class TListType;
class TType;
class TTypes;
struct TGlobals;
struct TSettings;
struct TWebSource;

// The groups of a plan, in the order they are shown (Texts::ImportGroups).
enum class TImportGroup : std::uint8_t {
    Tags,
    Attributes,
    GlobalAttributes,
    Properties,
    Types,
    Compatibility,
    Retyped,
    Refused
};
constexpr std::size_t ImportGroupCount = 8;

// One change of a plan. Names are code-page text, except those of a refused
// change, which are the source's own (UTF-8), since the code page could not
// hold them.
struct TImportChange {
    TImportGroup Group = TImportGroup::Tags;
    // Attributes, Retyped: the HTML tag (empty for a style property).
    std::string Tag;
    // The tag, attribute, style property, type or compatibility key.
    std::string Name;
    // The type the entry gets (existing, or made by a Types change it needs).
    std::string Type;
    std::string OldType;  // Retyped
    // Types: the values of the new list type, and whether only they are allowed.
    std::vector<std::string> Values;
    bool ListOnly = true;
    // GlobalAttributes: the tags that lack the attribute.
    std::vector<std::string> Tags;
    std::uint8_t EndTag = 0;             // Tags: the start- and end-tag code
    std::uint8_t Code = 0, OldCode = 0;  // Compatibility: new code, the key's own before (0: none)
    std::string Description;             // from the source, UTF-8
    std::string Reason;                  // Refused: why, UTF-8
    // The changes (earlier in the plan) this one cannot go without: a new tag,
    // a new type, the new entry a compatibility code belongs to.
    std::vector<std::size_t> Needs;
    bool Checked = true;
};

struct TImportOptions {
    bool GlobalAttributes = false;  // add global attributes to every tag that lacks them
    bool Retype = false;            // existing entries take the source's type
    bool OverwriteCompat = false;   // codes also where a key has one of its own
};

class TImportPlan {
public:
    std::vector<TImportChange> Changes;

    // Checks or unchecks changes with what hangs on them: an unchecked
    // change unchecks the changes that need it (and a new type that no
    // checked change takes any more), a checked one checks what it needs. A
    // refused change stays unchecked.
    void SetChecked(const std::vector<std::size_t>& changes, bool checked);
    std::size_t Count(TImportGroup group, bool checkedOnly = false) const;
    // Whether any change could be applied (refused ones cannot).
    bool Empty() const;
    // "12 tags, 340 attributes, 7 types": every group that has changes.
    std::string Summary(bool checkedOnly = false) const;
};

// The type as a list of values of its own (not a system list, an object
// reference or a time zone), or null.
const TListType* OwnListType(const TType* type);

// The type a CSS value syntax term names ("length" -> "Length"), and the
// term of a type, through the one small table of both; empty for none.
std::string TypeOfSyntaxTerm(const std::string& term);
std::string SyntaxTermOfType(const std::string& typeName);

// The line a change is shown as (UTF-8), without its group.
std::string ImportLine(const TImportChange& change);

// The plan of the sources against the set. Custom data of HTML goes to the
// HTML kind, of CSS to the CSS kind; the compatibility data gives codes to
// the entries the set has or the plan adds. Existing entries are never
// removed or renamed, and retyped only with `Retype`; existing types never change.
TImportPlan PlanImport(const std::vector<TWebSource>& sources, const THTMLReference& ref,
                       const TTypes& types, const TImportOptions& options);

// What applying changed, and so what is to be saved.
struct TImportApplied {
    bool HTML = false, CSS = false, Types = false, Compat = false;
    bool Any() const { return HTML || CSS || Types || Compat; }
};

// Applies the checked changes whose needs are checked, in order, through
// the model's and the type builders' own operations (a new tag gets its
// rules set as "&HTML Tag" makes it), and marks what changed modified.
TImportApplied ApplyImport(const TImportPlan& plan, THTMLReference& ref, TTypes& types);

// What the import window works on: the loaded set, and the sources the user
// picked before it opened (it may add more).
struct TImportContext {
    TGlobals& Globals;
    IMessages& Messages;
    IFileDialogs& Dialogs;
    std::vector<std::string> Sources;
    // Where the applied import is recorded as one step; none without one.
    IUndoSteps* Steps = nullptr;
};

// Saves everything `applied` names in one save: the types, the HTML
// reference with its indexes, the CSS reference and the compatibility
// reference are written all at once or not at all, with the ".org" and
// ".bak" copies of every file overwritten. Throws EError (the file that
// could not be written, or why the model cannot be stored); every file is
// then as it was and the kinds stay modified. Returns the files written.
std::vector<std::string> SaveImport(TGlobals& globals, const TSettings& settings, IFileSystem& fs,
                                    const TImportApplied& applied);
