#pragma once
// The tag page of the property pane without its widgets: what its controls
// show, how they are filled from the model, the rules that enable them, and
// how the page is written back to the tag it was loaded for.
#include "base/Kinds.h"
#include "types/CSSList.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class IMessages;
class THTMLReference;
class THTMLSyntaxParser2;

// For each kind 0 to 8 whose rules hold tag rules sets, the names of the
// structural sets in collection order; null for the other kinds. The tag
// page keeps them up to date as it writes tags.
constexpr int StructuralKindCount = 9;
using TStructuralTags = std::array<std::unique_ptr<TStringList>, StructuralKindCount>;
void BuildStructuralTags(const THTMLSyntaxParser2* syntax, TStructuralTags& tags);

enum class TEndTagChoice { None, Required, Optional, Forbidden };

// What the tag page shows.
struct TTagPaneData {
    // The tag has a rules set; without one the page shows the tag with its
    // controls disabled, and applying writes nothing.
    bool HasRules = false;
    std::string Name;
    bool StartOptional = false;
    TEndTagChoice EndTag = TEndTagChoice::None;
    bool EmptyTag = false;
    // The entry of the compatibility list, 0 to 4 for the codes 1 to 5; -1
    // when the tag's code has no entry (none, or 6 and 7).
    int Compat = -1;
    // The user chose an entry since the page was filled. Only then is the
    // code written: a list that shows no entry keeps the tag's code.
    bool CompatChosen = false;
    bool Structural = false;
    bool DontInterpret = false;
    // Sorted without regard to case.
    std::vector<std::string> AllStructural, Embracing, Equivalent;
};

// The entries of the compatibility list: the codes 1 to 5.
constexpr int TagCompatEntries = 5;

// Which controls a kind shows: HTML the start and end tag, the structural
// box, "Don't interpret" and the compatibility; the others "empty tag".
bool TagPaneShowsHTMLControls(int kind);

// Which controls are enabled for what the page shows.
struct TTagPaneEnabled {
    bool StartOptional = false;
    bool Structural = false;
    bool DontInterpret = false;
    bool Equivalent = false;  // the list and its two buttons
};
TTagPaneEnabled TagPaneEnabled(const TTagPaneData& data);

// The user chose an end tag: the boxes it disables are unchecked.
void ChooseEndTag(TTagPaneData& data, TEndTagChoice choice);
// Adds a name to a sorted list unless the list holds it in any case;
// false when it was there.
bool AddTagName(std::vector<std::string>& list, const std::string& name);
// Removes the name at `index`; false when there is none.
bool RemoveTagName(std::vector<std::string>& list, int index);

// Fills the page for a tag of kind 0, 4 or 5.
TTagPaneData LoadTagPane(const THTMLReference& ref, const TStructuralTags& structural,
                         const std::string& tag, TTagType kind);

enum class TTagApply {
    Applied,
    Renamed,  // applied under a new name: the rows are to be rebuilt
    Refused,  // Cancel, or the new name is taken: nothing written
};
// Writes the page to `tag` of `kind`, the tag it was loaded for; asks before
// a rename and then sets `tag` to the new name. A name the kind already has
// is refused with the message "Duplicate name" and nothing is written.
TTagApply ApplyTagPane(THTMLReference& ref, TStructuralTags& structural, IMessages& messages,
                       std::string& tag, TTagType kind, const TTagPaneData& data);
