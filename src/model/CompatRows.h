#pragma once
// The compatibility list as the compatibility editor shows it: one row per
// key, the key split into section, tag, property and sub-property, and the
// edits of such rows carried back into the model's list.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class THTMLReference;

// The parts of a key. A key whose property begins with "!" names a CSS
// style property (the "!" is not part of the property); every other key is
// an HTML one.
struct TCompatKeyParts {
    bool Css = false;
    std::string Tag;
    std::string Prop;
    std::string Sub;
    bool operator==(const TCompatKeyParts&) const = default;
};

// The same parts as views into a key, for splitting many keys.
struct TCompatKeyViews {
    bool Css = false;
    std::string_view Tag;
    std::string_view Prop;
    std::string_view Sub;
};

// The tag, then "." (HTML) or ".!" (CSS) and the property when there is
// one, then "." and the sub-property when there is a property too.
std::string CompatKey(const TCompatKeyParts& parts);
// The tag up to the first ".", the property up to the next one, the rest
// (dots and all) is the sub-property.
TCompatKeyParts SplitCompatKey(std::string_view key);
TCompatKeyViews SplitCompatKeyViews(std::string_view key);

// The editor shows a code as its value, the code minus one ("N/A" is -1).
inline int CompatValueOf(int code) {
    return code - 1;
}
inline int CompatCodeOf(int value) {
    return value + 1;
}

// A row stored after an edit or an insertion: `old` holds the parts at the
// start of the edit (all empty for a new row), `value` the row's value when
// it has one. A row without tag and property writes nothing; a key that the
// edit replaced goes, a key whose case alone changed takes the new spelling,
// and the row's key takes its value. True when the list changed.
bool StoreCompatRow(THTMLReference& ref, const TCompatKeyParts& old, const TCompatKeyParts& row,
                    std::optional<int> value);
// A row deleted: the key it had when its edit began goes, unless the row has
// neither tag nor property. True when the list changed.
bool DeleteCompatRow(THTMLReference& ref, const TCompatKeyParts& old, const TCompatKeyParts& row);

// What the Tag column offers: the HTML tags that begin with an ASCII letter,
// sorted without regard to case.
std::vector<std::string> CompatTagChoices(const THTMLReference& ref);
// What the Property column offers for a row: every style property for a CSS
// row; the attributes of the tag for an HTML row with a tag; those of every
// tag in `tags`, each name once, for an HTML row without one. Names that
// begin with "!" (the styles a tag takes) are left out; sorted without
// regard to case.
std::vector<std::string> CompatPropChoices(const THTMLReference& ref, const TCompatKeyParts& row,
                                           const std::vector<std::string>& tags);
