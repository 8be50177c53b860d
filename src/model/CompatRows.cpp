/*
 * Translates between rows of tag, property and sub-property and the dotted keys of the model's
 * compatibility list. An edit rebuilds the row's former key and its present one, settles the
 * former first, then stores the value under the present one. Changes of code go through SetCode,
 * which compares the entry before and after to report a real change. The choice functions only
 * read the model and build the lists offered for a row.
 */
#include "model/CompatRows.h"

#include "model/ReferenceModel.h"
#include "platform/Collation.h"
#include "types/CSSList.h"

#include <algorithm>

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Sets a key's code and tells whether its entry changed: the model also
// raises its modified flag where nothing changed (a code set again).
bool SetCode(THTMLReference& ref, std::string_view key, std::uint8_t code) {
    // -1 stands for no entry.
    auto entry = [&] {
        const std::uint8_t* found = ref.Compatibility.Find(key);
        return found != nullptr ? int{*found} : -1;
    };
    // Kept as a number, not a pointer, because SetCompatibility may remove the entry. A standard
    // code set on a key with neither an entry nor a general one gives -1 both times, so no change
    // is reported.
    const int before = entry();
    ref.SetCompatibility(key, code);
    return entry() != before;
}

void SortedDistinct(std::vector<std::string>& names) {
    // The sort brings equal names together, as unique only drops neighbours; being stable, it lets
    // the spelling met first survive.
    std::stable_sort(names.begin(), names.end(), Collation::LessText());
    names.erase(std::unique(names.begin(), names.end(),
                            [](const std::string& a, const std::string& b) {
                                return Collation::SameText(a, b);
                            }),
                names.end());
}

void AddAttributes(const THTMLReference& ref, std::string_view tag, TStringList& scratch,
                   std::vector<std::string>& out) {
    ref.GetAttributes(tag, ttHTML, scratch);
    for (int i = 0; i < scratch.Count(); ++i)
        if (!scratch[i].starts_with('!'))
            out.push_back(scratch[i]);
}

}  // namespace

// A CSS row with tag "a" and property "color" gives "a.!color", and without the tag ".!color". A
// sub-property without a property is dropped, and so is the CSS mark.
std::string CompatKey(const TCompatKeyParts& parts) {
    std::string key = parts.Tag;
    if (!parts.Prop.empty()) {
        key.append(parts.Css ? ".!" : ".").append(parts.Prop);
        if (!parts.Sub.empty())
            key.append(1, '.').append(parts.Sub);
    }
    return key;
}

// "a.!color.x.y" gives tag "a", the CSS mark, property "color" and sub-property "x.y". The views
// point into the key, so its text must outlive them.
TCompatKeyViews SplitCompatKeyViews(std::string_view key) {
    TCompatKeyViews parts;
    const std::size_t dot = key.find('.');
    parts.Tag = key.substr(0, dot);
    if (dot == std::string_view::npos)
        return parts;
    std::string_view rest = key.substr(dot + 1);
    const std::size_t next = rest.find('.');
    parts.Prop = rest.substr(0, next);
    if (parts.Prop.starts_with('!')) {
        parts.Css = true;
        parts.Prop.remove_prefix(1);
    }
    if (next != std::string_view::npos)
        parts.Sub = rest.substr(next + 1);
    return parts;
}

TCompatKeyParts SplitCompatKey(std::string_view key) {
    const TCompatKeyViews views = SplitCompatKeyViews(key);
    return {.Css = views.Css,
            .Tag = std::string(views.Tag),
            .Prop = std::string(views.Prop),
            .Sub = std::string(views.Sub)};
}

bool StoreCompatRow(THTMLReference& ref, const TCompatKeyParts& old, const TCompatKeyParts& row,
                    std::optional<int> value) {
    if (row.Tag.empty() && row.Prop.empty())
        return false;
    const std::string key = CompatKey(row);
    // The row keeps its section, so the key it had is built with that one.
    TCompatKeyParts before = old;
    before.Css = row.Css;
    const std::string oldKey = CompatKey(before);
    bool changed = false;
    // A new row has an empty old key and skips both branches. SameText decides between a replaced
    // key, whose entry goes, and a mere change of case.
    if (!oldKey.empty() && !Collation::SameText(oldKey, key)) {
        changed = SetCode(ref, oldKey, CompatCode::None);
    } else if (!oldKey.empty() && oldKey != key && ref.Compatibility.Rekey(oldKey, key)) {
        // The list finds a key in any case, so only its spelling changes.
        ref.CompatModified = true;
        changed = true;
    }
    // The range is tested before the cast to a byte: 255 would become code 256 and wrap to 0.
    // SetCode stands before the || so that it runs even when the key has already changed.
    if (value && *value >= -1 && *value <= CompatCode::WML10 - 1)
        changed = SetCode(ref, key, static_cast<std::uint8_t>(CompatCodeOf(*value))) || changed;
    return changed;
}

bool DeleteCompatRow(THTMLReference& ref, const TCompatKeyParts& old, const TCompatKeyParts& row) {
    if (row.Tag.empty() && row.Prop.empty())
        return false;
    // The entry is sought under the key from the start of the edit, since parts typed since then
    // have not reached the list.
    TCompatKeyParts before = old;
    before.Css = row.Css;
    const std::string oldKey = CompatKey(before);
    return !oldKey.empty() && SetCode(ref, oldKey, CompatCode::None);
}

std::vector<std::string> CompatTagChoices(const THTMLReference& ref) {
    TStringList tags;
    ref.GetTags(tags, ttHTML);
    std::vector<std::string> out;
    out.reserve(tags.Count());
    for (int i = 0; i < tags.Count(); ++i)
        if (!tags[i].empty() && IsAsciiLetter(tags[i][0]))
            out.push_back(tags[i]);
    std::stable_sort(out.begin(), out.end(), Collation::LessText());
    return out;
}

std::vector<std::string> CompatPropChoices(const THTMLReference& ref, const TCompatKeyParts& row,
                                           const std::vector<std::string>& tags) {
    TStringList scratch;
    std::vector<std::string> out;
    if (row.Css) {
        ref.GetStyles(scratch);
        out = scratch.ToVector();
        return out;
    }
    if (!row.Tag.empty()) {
        AddAttributes(ref, row.Tag, scratch, out);
        std::stable_sort(out.begin(), out.end(), Collation::LessText());
        return out;
    }
    for (const std::string& tag : tags)
        AddAttributes(ref, tag, scratch, out);
    // Different tags can share an attribute, so only this merged list needs its duplicates
    // removed.
    SortedDistinct(out);
    return out;
}
