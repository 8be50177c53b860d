#include "rows/ReferenceRows.h"

#include "base/Kinds.h"
#include "base/Texts.h"
#include "model/ReferenceModel.h"
#include "platform/Collation.h"
#include "rows/RowFilter.h"
#include "rows/RowSet.h"
#include "types/PropTypeSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

bool IsScriptKind(int kind) {
    return kind == ttASP || kind == ttJS || kind == ttASPLang || kind == ttPHP;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Which compatibility keys exist for the keys of one tag.
struct TCompatHint {
    bool tagKeys = true;      // a key begins with the tag and "."
    bool generalKeys = true;  // a key begins with "."
};

// The part of the hint every tag shares, worked out once for many tags.
TCompatHint SharedCompatHint(const THTMLReference& ref) {
    return {.tagKeys = true, .generalKeys = ref.Compatibility.HasKeyWithPrefix(".")};
}

TCompatHint CompatHintFor(const THTMLReference& ref, std::string_view tag, TCompatHint shared) {
    return {.tagKeys = ref.Compatibility.HasKeyWithPrefix(Joined(tag, ".")),
            .generalKeys = shared.generalKeys};
}

// What ref.GetCompatibility(key) answers for key = tag "." attribute, when the
// caller already holds GetPathType(tag, attribute, ttHTML): a fill asks this
// of every attribute and need not find each one twice. `hint`, from
// CompatHintFor(tag), lets it skip look-ups that cannot find anything.
std::uint8_t CompatibilityOf(const THTMLReference& ref, std::string_view key, std::size_t tagLength,
                             const TType* htmlPathType, TCompatHint hint) {
    // Only a key whose first "." follows the tag splits where the caller split
    // it. Such a key is never blank, the "." being no blank.
    if (tagLength >= key.size() || key[tagLength] != '.' ||
        key.substr(0, tagLength).find('.') != std::string_view::npos)
        return ref.GetCompatibility(key);
    if (hint.tagKeys)
        if (const std::uint8_t* code = ref.Compatibility.Find(key))
            return *code;
    if (hint.generalKeys)
        if (const std::uint8_t* code = ref.Compatibility.Find(key.substr(tagLength)))
            return *code;
    return htmlPathType ? CompatCode::HTMLStandard : CompatCode::None;
}

// A tag's attribute names with their types.
using TNamedTypes = std::vector<std::pair<std::string_view, TType*>>;

// Sorts the names as the string list sorts them, without copying them into
// one, when no two are equal but for case (the only names whose order is the
// string list's own); otherwise leaves them as they were (false).
bool SortDistinctNames(TNamedTypes& names, TNamedTypes& scratch) {
    scratch = names;
    auto less = [](const auto& a, const auto& b) {
        return Collation::CompareText(a.first, b.first) < 0;
    };
    std::sort(scratch.begin(), scratch.end(), less);
    for (std::size_t i = 1; i < scratch.size(); ++i)
        if (!less(scratch[i - 1], scratch[i]))
            return false;
    names.swap(scratch);
    return true;
}

}  // namespace

void DefineReferenceFields(TRowSet& rows) {
    rows.AddField(
        {.Name = "SECTION", .Size = 16, .Calculated = true, .Title = Texts::ColumnSection});
    rows.AddField({.Name = "TAG", .Size = 255, .Required = true, .Title = Texts::ColumnTag});
    rows.AddField({.Name = "ATTR", .Size = 64, .Title = Texts::ColumnAttribute});
    rows.AddField({.Name = "TYPE", .Size = 64, .Title = Texts::ColumnType});
    rows.AddField(
        {.Name = "COMPAT", .Kind = TFieldKind::Integer, .Title = Texts::ColumnCompatibility});
    rows.AddField({.Name = "TAGTYPE", .Kind = TFieldKind::Integer});
    rows.AddField({.Name = "TAGNAME", .Size = 255, .Calculated = true});
    rows.AddField({.Name = "FOLDER", .Size = 255, .Calculated = true});
}

namespace {

// Makes the rows of entries and style properties for one fill, keeping what
// every entry's rows share (the fallback type, the general keys) and the
// scratch lists between entries.
class TRowMaker {
public:
    TRowMaker(const THTMLReference& ref, TRowSet& rs)
        : ref_(ref), rs_(rs), sharedHint_(SharedCompatHint(ref)) {}

    // The rows of one entry of the kind. `shared`: another entry has the
    // name but for case, and the rows then show the first one's attributes,
    // as a look-up by name finds them.
    void Entry(TTagType kind, const std::string& name, const TAttrList* list, bool shared) {
        // A row needs its tag; an entry without a name has no row to stand in,
        // and stays in the model as it is.
        if (name.empty())
            return;
        const int k = kind;
        // The tag's own attributes: the "!" entries GetAttributes adds for the
        // styles never get a row of their own, so they are not fetched.
        attrs_.clear();
        bool increasing = true;
        if (shared)
            list = ref_.Tags(kind).FindObject(name);
        if (list != nullptr)
            for (const TAttr& a : *list) {
                increasing =
                    increasing &&
                    (attrs_.empty() || Collation::CompareText(attrs_.back().first, a.Name) < 0);
                attrs_.emplace_back(a.Name, a.Type);
            }
        // Lists in name order are taken as they are; the others are sorted
        // as the string list sorts, which also decides the order of names
        // that differ only in case.
        if (!increasing && !SortDistinctNames(attrs_, sorted_)) {
            attributes_.Clear();
            for (const auto& [attribute, type] : attrs_)
                attributes_.AddObject(std::string(attribute), type);
            attributes_.Sort();
            attrs_.clear();
            for (int j = 0; j < attributes_.Count(); ++j)
                attrs_.emplace_back(attributes_[j], static_cast<TType*>(attributes_.Objects(j)));
        }
        const TCompatHint hint =
            kind == ttHTML ? CompatHintFor(ref_, name, sharedHint_) : TCompatHint{};
        const TFieldValue tagValue(name);  // copied into each of its rows
        bool appended = false;
        for (std::size_t j = 0; j < attrs_.size(); ++j) {
            const std::string_view attribute = attrs_[j].first;
            if (StartsWith(attribute, "!"))
                continue;
            // The attribute's own type is what GetPathType finds, unless the
            // name is a path or the first of its name is another entry (which
            // in increasing order none is).
            const bool plain =
                !attribute.empty() && attribute.find('.') == std::string_view::npos &&
                (increasing ||
                 (!(j > 0 && Collation::SameText(attrs_[j - 1].first, attribute)) &&
                  !(j + 1 < attrs_.size() && Collation::SameText(attrs_[j + 1].first, attribute))));
            const TType* type = plain ? attrs_[j].second : ref_.GetPathType(name, attribute, kind);
            if (plain && type == nullptr)
                type = CaptionType();
            int compat = -1;
            if (kind == ttHTML || kind == ttCSS) {
                key_.assign(name).append(1, '.').append(attribute);
                compat = (kind == ttHTML ? CompatibilityOf(ref_, key_, name.size(), type, hint)
                                         : ref_.GetCompatibility(key_)) -
                         1;
            }
            std::pair<int, TFieldValue> row[] = {
                {fldTAGTYPE, k},     {fldTAG, tagValue},        {fldATTR, attribute},
                {fldCOMPAT, compat}, {fldTYPE, TypeName(type)},
            };
            rs_.AppendRecord(row);
            appended = true;
        }
        if (!appended) {
            std::pair<int, TFieldValue> row[] = {{fldTAGTYPE, k}, {fldTAG, tagValue}};
            rs_.AppendRecord(row);
        }
    }

    void Style(const std::string& style) {
        std::pair<int, TFieldValue> row[] = {
            {fldTAG, Texts::PropertiesTag},
            {fldATTR, style},
            {fldTYPE, TypeName(ref_.GetPathType({}, "!" + style, ttCSS))},
            {fldCOMPAT, ref_.GetCompatibility(".!" + style) - 1},
            {fldTAGTYPE, static_cast<int>(ttCSS)},
        };
        rs_.AppendRecord(row);
    }

private:
    static std::string_view TypeName(const TType* type) {
        return type != nullptr ? std::string_view(type->Name()) : std::string_view();
    }
    // The type GetPathType falls back on; the types do not change during a fill.
    const TType* CaptionType() {
        if (!caption_)
            caption_ = ref_.Types != nullptr ? FindType(*ref_.Types, FallbackTypeName) : nullptr;
        return *caption_;
    }

    const THTMLReference& ref_;
    TRowSet& rs_;
    const TCompatHint sharedHint_;
    std::optional<const TType*> caption_;
    TStringList attributes_;
    TNamedTypes attrs_;  // one tag's, in name order
    TNamedTypes sorted_;
    std::string key_;
};

}  // namespace

void AppendReferenceRows(const THTMLReference& ref, TRowSet& rs) {
    TRowMaker maker(ref, rs);
    TStringList names;
    for (int k = 0; k < RowKindCount; ++k) {
        const auto kind = static_cast<TTagType>(k);
        ref.GetTags(names, kind);
        names.Sort();
        for (int i = 0; i < names.Count(); ++i) {
            const std::string& name = names[i];
            // GetTags hands over each tag's own list; a name that is there
            // more than once (equal but for case) shows the first one's.
            const bool shared = (i > 0 && Collation::SameText(names[i - 1], name)) ||
                                (i + 1 < names.Count() && Collation::SameText(names[i + 1], name));
            maker.Entry(kind, name, static_cast<const TAttrList*>(names.Objects(i)), shared);
        }
    }
    ref.GetStyles(names);
    names.Sort();
    for (int i = 0; i < names.Count(); ++i)
        maker.Style(names[i]);
}

void AppendEntryRows(const THTMLReference& ref, TTagType kind, std::string_view name, TRowSet& rs) {
    TRowMaker maker(ref, rs);
    const auto entries = ref.Tags(kind).FindAll(name);
    for (const auto* entry : entries)
        maker.Entry(kind, entry->Name(), entry->Object.get(), entries.size() > 1);
}

void AppendStyleRows(const THTMLReference& ref, std::string_view style, TRowSet& rs) {
    auto it = ref.Styles.PrefixBegin(style);
    if (it != ref.Styles.end() && Collation::SameText(it->first, style))
        TRowMaker(ref, rs).Style(it->first);
}

void CalcReferenceFields(TCalcRow& row) {
    // Made once: every row of the grid gets one.
    static const std::vector<TFieldValue> sections = [] {
        std::vector<TFieldValue> names;
        for (std::size_t k = 0; k < TagTypeCount; ++k)
            names.emplace_back(KindNames(static_cast<TTagType>(k)));
        return names;
    }();
    const TFieldValue& kindValue = row.Value(fldTAGTYPE);
    if (kindValue.IsNull())
        return;
    const int kind = kindValue.AsInteger();
    if (kind >= 0 && kind < static_cast<int>(TagTypeCount))
        row.SetValue(fldSECTION, sections[kind]);
    const TFieldValue& tagValue = row.Value(fldTAG);
    const std::string_view tag = tagValue.Text();
    if (IsScriptKind(kind)) {
        const std::size_t slash = tag.rfind('\\');
        if (slash == std::string_view::npos) {
            row.SetValue(fldTAGNAME, tagValue);
        } else {
            row.SetValue(fldTAGNAME, tag.substr(slash + 1));
            row.SetValue(fldFOLDER, tag.substr(0, slash + 1));
        }
    } else {
        row.SetValue(fldTAGNAME, tagValue);
    }
}

TRowPlace PlaceOfRow(const TRowSet& rows, int row) {
    TRowPlace place;
    if (row < 0 || row >= rows.RowCount())
        return place;
    const TFieldValue& kind = rows.Value(row, fldTAGTYPE);
    place.Kind = kind.IsInteger() ? static_cast<int>(kind.AsInteger()) : -1;
    place.Tag = rows.Value(row, fldTAG).Text();
    place.Attr = rows.Value(row, fldATTR).Text();
    place.Index = row;
    return place;
}

int RowAfterRebuild(const TRowSet& rows, const TRowPlace& place) {
    const int count = rows.RowCount();
    if (count == 0)
        return -1;
    auto kindOf = [&](int row) {
        const TFieldValue& kind = rows.Value(row, fldTAGTYPE);
        return kind.IsInteger() ? static_cast<int>(kind.AsInteger()) : -1;
    };
    if (place.Index >= 0) {
        auto entry = [&](int row) {
            return kindOf(row) == place.Kind && rows.Value(row, fldTAG).Text() == place.Tag;
        };
        int row = rows.FindRow(
            [&](int r) { return entry(r) && rows.Value(r, fldATTR).Text() == place.Attr; });
        if (row < 0)
            row = rows.FindRow(entry);
        if (row >= 0)
            return row;
        // The rows of a kind stand together, in the order the view shows them.
        row = std::min(place.Index, count - 1);
        if (kindOf(row) != place.Kind && row > 0 && kindOf(row - 1) == place.Kind)
            --row;
        return row;
    }
    const int html = rows.FindRow([&](int r) { return kindOf(r) == ttHTML; });
    return html >= 0 ? html : 0;
}

namespace {

void AppendTabCell(std::string& out, std::string_view cell) {
    if (cell.find_first_of("\t\r\n\"") == std::string_view::npos) {
        out += cell;
        return;
    }
    out += '"';
    for (const char c : cell) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string RowsAsTabText(const TRowSet& rows, const std::vector<int>& which) {
    std::string out;
    for (const int row : which) {
        for (const int field : {fldSECTION, fldTAG, fldATTR, fldTYPE}) {
            AppendTabCell(out, rows.Value(row, field).Text());
            out += '\t';
        }
        const TFieldValue& compat = rows.Value(row, fldCOMPAT);
        if (!compat.IsNull())
            out += CompatShownText(compat.AsInteger());
        out += '\n';
    }
    return out;
}
