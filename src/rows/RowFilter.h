#pragma once
// Finding rows of the reference grid by a text: which rows match, and which
// are kept when the other rows are hidden. The texts are the model's code-page
// bytes; regular expressions are compiled by the caller (the GUI has an engine
// that knows the code page's letters), the core only asks them.
#include "rows/RowSet.h"

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The columns a find looks in on the reference grid, in the order "Look in"
// offers them; Name is the tag's (entry's) and the attribute's name.
enum class TFindColumn { Any, Name, Type, Compatibility };

// What one choice of "Look in" looks in: text fields, and a field whose
// integer is shown as a compatibility text.
struct TFindChoice {
    const char* Caption = "";
    std::vector<int> Fields;
    int CompatField = -1;
};

// Where a find looks in the rows of one grid: the choices of "Look in" (the
// first is every column), the grid's top group field, and the fields that
// tell a row from every other (an integer kind, if any, and up to four
// texts), by which the rows the user changed are found again after a rebuild.
struct TFindFields {
    std::vector<TFindChoice> Choices;
    int SectionField = -1;
    int KindField = -1;
    std::vector<int> IdFields;
};
// The reference grid's (fields of TRefField, choices in TFindColumn's order).
const TFindFields& ReferenceFindFields();

// Whether one cell's code-page text matches.
using TTextTest = std::function<bool(std::string_view text)>;
// Makes the test of a regular expression that ignores case for every letter
// of the code page; an empty test, with `error` saying why, for a bad one.
using TRegexCompiler = std::function<TTextTest(std::string_view pattern, std::string& error)>;

// The text the grids show for a compatibility value (-1 .. 6; the stored
// code less one).
const char* CompatShownText(int value);

// A find over the rows of a grid, by default the reference grid.
//
// A row matches when the text is found in one of the cells the chosen column
// names; on the reference grid the tag's name, the attribute's name, the
// type, the compatibility as the grid shows it. A row whose tag name matches
// thus brings every row of its tag. Plain text is a substring found without regard to case as the
// collation folds it; a leading "/" makes the rest a regular expression.
//
// Rows the user changed or added while the find was set are pinned: kept
// whatever they now hold, until the query changes. They are known by kind,
// tag and attribute, so that they are found again among the new rows of a
// rebuild.
class TRowFind {
public:
    explicit TRowFind(const TFindFields& fields = ReferenceFindFields()) : fields_(&fields) {}

    // False, with Error() telling why and the previous query still in force,
    // for a bad regular expression. A query unlike the one before drops the
    // pins.
    // `column` is a choice of the fields, by position; one out of range looks
    // in every column.
    bool SetQuery(std::string_view text, int column, const TRegexCompiler& compile);
    bool SetQuery(std::string_view text, TFindColumn column, const TRegexCompiler& compile) {
        return SetQuery(text, static_cast<int>(column), compile);
    }
    void Clear();
    // A text to look for is set ("" and a lone "/" are none).
    bool Active() const { return active_; }
    const std::string& Error() const { return error_; }
    int Column() const { return column_; }
    const TFindFields& Fields() const { return *fields_; }

    // Whether the chosen column looks in `field` and its text `text` matches:
    // the test of one cell, for lists that are not row sets.
    bool CellMatches(int field, std::string_view text) const;
    bool Matches(const TRowSet& rows, int row) const;
    // Matches of every row of the row set, by row, and how many there are:
    // one pass where a refilter needs both.
    int MatchAll(const TRowSet& rows, std::vector<char>& matches) const;
    // Matches, or is pinned; every row while no text is set.
    bool Keeps(const TRowSet& rows, int row) const;
    // The matching rows among all rows of the row set.
    int CountMatches(const TRowSet& rows) const;

    // The row with this key holds these values now; a row pinned before under
    // the same key gives up its old values.
    void Pin(const TRowSet& rows, int row);
    bool Pinned(const TRowSet& rows, int row) const;
    bool HasPins() const { return !pinned_.empty(); }

private:
    static constexpr std::size_t IdTexts = 4;
    struct TRowId {
        int kind;
        std::array<std::string, IdTexts> texts;
    };
    struct TRowIdView {
        int kind;
        std::array<std::string_view, IdTexts> texts;
    };
    // Orders ids and views of them alike, so that a row is looked up
    // without copying its texts.
    struct TIdLess {
        using is_transparent = void;
        static TRowIdView View(const TRowId& id) {
            TRowIdView view{id.kind, {}};
            for (std::size_t i = 0; i < IdTexts; ++i)
                view.texts[i] = id.texts[i];
            return view;
        }
        static TRowIdView View(const TRowIdView& id) { return id; }
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            const TRowIdView x = View(a), y = View(b);
            if (x.kind != y.kind)
                return x.kind < y.kind;
            return x.texts < y.texts;
        }
    };
    TRowIdView IdOf(const TRowSet& rows, int row) const;
    bool TextMatches(std::string_view text) const;
    const TFindChoice& Choice() const;

    const TFindFields* fields_;  // outlives the find
    bool active_ = false;
    std::string query_;  // as typed, to tell a new query from the same one
    int column_ = 0;
    std::string folded_;  // plain text: the text looked for, folded
    TTextTest regex_;     // a regular expression: its test
    std::string error_;
    unsigned char fold_[256] = {};  // the collation's folding, at hand for the search
    std::map<TRowKey, TRowId> byKey_;
    std::multiset<TRowId, TIdLess> pinned_;
};

// The next position in `order` (rows in display order) after `from` (before
// it when `step` is -1) whose row satisfies `match`, going round past the
// end; `from` may be -1 (none, or just before the first) and the row at
// `from` itself comes last. -1 when no row matches.
int NextMatch(const std::vector<int>& order, int from, int step,
              const std::function<bool(int row)>& match);
