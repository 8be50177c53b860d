#pragma once
// What is wrong with a loaded reference set as a whole, beyond what any one
// file can tell: attributes without a type, types nothing uses, compatibility
// keys whose tag or property is gone, names equal but for case within one
// list, and embracing or equivalent rules naming a tag that does not exist.
//
// The problems are found once for the whole set and then kept up to date
// from what each stored change touched, so that storing one row costs the
// same in a set of any size.
#include "base/Kinds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class THTMLReference;

enum class TProblemKind : std::uint8_t {
    NoType,         // an attribute, descriptor, parameter, operand or style property without a type
    UnusedType,     // a stored type that no attribute, property or other type uses
    OrphanCompat,   // a compatibility key whose tag, attribute or style property does not exist
    CaseDuplicate,  // two names of one list that are equal but for case
    MissingRuleTag,  // an embracing or equivalent rule naming a tag its kind lacks
};

// Where double-clicking a problem goes.
enum class TProblemTarget : std::uint8_t {
    Row,     // the grid row of Kind, Tag and Attr (Attr empty: the entry's first row)
    Type,    // the type TypeName in the types list
    Compat,  // the key CompatKey in the compatibility editor
};

struct TProblem {
    TProblemKind Kind = TProblemKind::NoType;
    // The file the problem is in, for the command line and the panel.
    TRefFile File = TRefFile::HTML;
    TProblemTarget Target = TProblemTarget::Row;
    // Row: the section and the names as the grid's TAG and ATTR fields hold
    // them (a style property: ttCSS, Texts::PropertiesTag and the property).
    TTagType RowKind = ttHTML;
    std::string Tag, Attr;
    std::string TypeName;
    std::string CompatKey;
    // Where it is, as shown ("A.href", "Properties.border", "Align",
    // "TABLE.align"), and the short explanation; both code-page text from
    // the table of texts.
    std::string Place;
    std::string Text;

    bool operator==(const TProblem&) const = default;
};

// The kind of a problem as shown in the panel and printed by the command line.
const char* ProblemKindName(TProblemKind kind);

class TProblems {
public:
    // The set is read through `ref` (its Types and Syntax included), which
    // must outlive this object; nothing is found until FindAll.
    explicit TProblems(const THTMLReference& ref);
    ~TProblems();
    TProblems(const TProblems&) = delete;
    TProblems& operator=(const TProblems&) = delete;

    // Finds every problem of the set from scratch: after loading, reverting,
    // opening a file, and after changes that touch much at once (the type
    // windows, the compatibility editor, defining an attribute for many tags).
    void FindAll();

    // After one stored change, what it touched. Each call looks again at that
    // name alone and at what depends on it (the compatibility keys of the
    // entry, the rules naming it, the use counts of the types its attributes
    // had and have), never at the whole set. A rename touches both the old
    // and the new name; a deleted name is passed like any other.
    void EntryChanged(TTagType kind, std::string_view name);
    void StyleChanged(std::string_view style);

    // Every problem, ordered by file, then place, then kind. The list is
    // rebuilt from what the changes left only when asked for after a change.
    const std::vector<TProblem>& List() const;
    // Grows with every change of the list, so that a view can tell whether
    // to refill.
    std::uint64_t Generation() const;

private:
    struct TState;
    std::unique_ptr<TState> state_;
};
