#include "reffiles/RefDiff.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "platform/CodePage.h"
#include "reffiles/RefJsonTree.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace RefJson {

namespace {

using json = nlohmann::ordered_json;

// A text of the document as the model holds it.
std::string Bytes(const json& v) {
    return v.is_string() ? CodePage::FromUtf8(v.get_ref<const std::string&>()).text : v.dump();
}

const json* Member(const json& object, const char* key) {
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string_view NameOf(const json& record, const char* nameKey) {
    const json* name = Member(record, nameKey);
    return name != nullptr && name->is_string()
               ? std::string_view(name->get_ref<const std::string&>())
               : std::string_view();
}

std::string NameBytes(const json& record, const char* nameKey) {
    return CodePage::FromUtf8(NameOf(record, nameKey)).text;
}

// What the user calls a record of a list, and a named member of a record;
// null for a list that is compared as a whole (a tag's rules, a list's values).
const char* RecordLabel(std::string_view list) {
    struct TLabel {
        std::string_view list;
        const char* label;
    };
    static constexpr TLabel Labels[] = {
        {"tags", Texts::DiffTag},
        {"properties", Texts::DiffProperty},
        {"rules", Texts::DiffRule},
        {"commands", Texts::DiffCommand},
        {"directives", Texts::DiffDirective},
        {"operators", Texts::DiffOperator},
        {"entries", Texts::DiffEntry},
        {"types", Texts::DiffType},
    };
    for (const TLabel& l : Labels)
        if (l.list == list)
            return l.label;
    return nullptr;
}

const char* MemberLabel(std::string_view list) {
    if (list == "attributes")
        return Texts::DiffAttribute;
    if (list == "descriptors")
        return Texts::DiffDescriptor;
    if (list == "parameters")
        return Texts::DiffParameter;
    if (list == "operands")
        return Texts::DiffOperand;
    return nullptr;
}

// A value as the user reads it in a line; nothing for one too long for it.
std::optional<std::string> Shown(const json* v) {
    constexpr std::size_t MaxShown = 40;
    if (v == nullptr || v->is_null())
        return std::string(Texts::DiffNone);
    if (v->is_number())
        return v->dump();
    if (v->is_string()) {
        std::string text = Bytes(*v);
        if (text.size() <= MaxShown)
            return "\"" + text + "\"";
    }
    return std::nullopt;
}

// Which record of `before` each record of `after` is, by name: the first of
// an equal name not taken yet.
struct TMatch {
    std::vector<std::ptrdiff_t> beforeOf;  // per record of after; -1 for none
    std::vector<bool> taken;               // per record of before
};

TMatch MatchByName(const json& before, const json& after, const char* nameKey) {
    TMatch m;
    m.beforeOf.assign(after.size(), -1);
    m.taken.assign(before.size(), false);
    std::unordered_map<std::string_view, std::vector<std::size_t>> byName;
    byName.reserve(before.size());
    for (std::size_t i = before.size(); i-- > 0;)
        byName[NameOf(before[i], nameKey)].push_back(i);
    for (std::size_t j = 0; j < after.size(); ++j) {
        const auto it = byName.find(NameOf(after[j], nameKey));
        if (it == byName.end() || it->second.empty())
            continue;
        m.beforeOf[j] = static_cast<std::ptrdiff_t>(it->second.back());
        m.taken[it->second.back()] = true;
        it->second.pop_back();
    }
    return m;
}

// A record's content without its name, to find the two halves of a rename.
std::string ContentOf(const json& record, const char* nameKey) {
    json copy = record;
    copy.erase(nameKey);
    return copy.dump();
}

bool IsRecordList(const json& v, const char*& nameKey) {
    if (!v.is_array() || v.empty())
        return false;
    nameKey = Member(v[0], "name") != nullptr ? "name" : Member(v[0], "key") ? "key" : nullptr;
    return nameKey != nullptr;
}

class TDiffer {
public:
    explicit TDiffer(std::vector<TDifference>& out) : out_(out) {}

    void Documents(const json& before, const json& after) {
        static const json Missing;
        const json* layout = Member(before, "file");
        if (layout == nullptr || *layout != after.at("file")) {
            Field({}, {}, {}, {}, "file", layout, &after.at("file"));
            return;
        }
        for (const auto& [key, value] : after.items()) {
            const json* old = Member(before, key.c_str());
            if (key != "file")
                TopLevel(key, old != nullptr ? *old : Missing, value);
        }
        for (const auto& [key, value] : before.items())
            if (Member(after, key.c_str()) == nullptr)
                Field({}, {}, {}, {}, key, &value, nullptr);
    }

private:
    std::vector<TDifference>& out_;

    void Add(std::string_view list, std::string_view entry, std::string_view member,
             std::string what, std::string change) {
        out_.push_back({std::string(list), std::string(entry), std::string(member), std::move(what),
                        std::move(change)});
    }

    // One field that differs: a type by its names, a short value by its
    // values, anything else by its name.
    void Field(std::string_view list, std::string_view entry, std::string_view member,
               const std::string& what, const std::string& key, const json* before,
               const json* after) {
        if (before != nullptr && after != nullptr && *before == *after)
            return;
        std::string change;
        const auto a = Shown(before), b = Shown(after);
        if (key == "type" && before != nullptr && after != nullptr && before->is_string() &&
            after->is_string())
            change = Format(Texts::DiffRetyped, {Bytes(*before), Bytes(*after)});
        else if (a && b)
            change = Format(Texts::DiffValue, {key, *a, *b});
        else
            change = Format(Texts::DiffChanged, {key});
        Add(list, entry, member, what, std::move(change));
    }

    void TopLevel(const std::string& key, const json& before, const json& after) {
        const char* label = RecordLabel(key);
        const char* nameKey = nullptr;
        if (label != nullptr && (IsRecordList(after, nameKey) || IsRecordList(before, nameKey)) &&
            (before.is_array() || before.is_null()) && after.is_array())
            Records(key, label, nameKey, before.is_array() ? before : json::array(), after);
        else
            Field({}, {}, {}, {}, key, before.is_null() && !after.is_null() ? nullptr : &before,
                  &after);
    }

    static std::string AddedChange(const json& record) {
        const json* type = Member(record, "type");
        return type != nullptr && type->is_string() ? Format(Texts::DiffAddedAs, {Bytes(*type)})
                                                    : std::string(Texts::DiffAdded);
    }

    void Records(const std::string& list, const char* label, const char* nameKey,
                 const json& before, const json& after) {
        const TMatch match = MatchByName(before, after, nameKey);
        // The records no longer there, by their content, for the renames;
        // a key of the compatibility file is its content, never renamed.
        std::unordered_map<std::string, std::vector<std::size_t>> removed;
        if (std::string_view(nameKey) == "name")
            for (std::size_t i = before.size(); i-- > 0;)
                if (!match.taken[i])
                    removed[ContentOf(before[i], nameKey)].push_back(i);
        std::vector<bool> renamed(before.size(), false);

        for (std::size_t j = 0; j < after.size(); ++j) {
            const json& record = after[j];
            const std::string name = NameBytes(record, nameKey);
            if (match.beforeOf[j] >= 0) {
                const json& old = before[static_cast<std::size_t>(match.beforeOf[j])];
                if (old != record)
                    Record(list, Format(Texts::DiffWhat, {label, name}), name, nameKey, old,
                           record);
                continue;
            }
            if (!removed.empty()) {
                const auto it = removed.find(ContentOf(record, nameKey));
                if (it != removed.end() && !it->second.empty()) {
                    const std::size_t i = it->second.back();
                    it->second.pop_back();
                    renamed[i] = true;
                    Add(list, name, {},
                        Format(Texts::DiffWhat, {label, NameBytes(before[i], nameKey)}),
                        Format(Texts::DiffRenamed, {name}));
                    continue;
                }
            }
            Add(list, name, {}, Format(Texts::DiffWhat, {label, name}), AddedChange(record));
        }
        for (std::size_t i = 0; i < before.size(); ++i)
            if (!match.taken[i] && !renamed[i]) {
                const std::string name = NameBytes(before[i], nameKey);
                Add(list, name, {}, Format(Texts::DiffWhat, {label, name}), Texts::DiffRemoved);
            }
    }

    // The fields of two records of one name, in the order of the text form.
    void Record(const std::string& list, const std::string& what, const std::string& entry,
                const char* nameKey, const json& before, const json& after) {
        for (const auto& [key, value] : after.items()) {
            if (key == nameKey)
                continue;
            const json* old = Member(before, key.c_str());
            const char* label = MemberLabel(key);
            if (label != nullptr && old != nullptr && old->is_array() && value.is_array())
                Members(list, what, entry, label, *old, value);
            else
                Field(list, entry, {}, what, key, old, &value);
        }
        for (const auto& [key, value] : before.items())
            if (Member(after, key.c_str()) == nullptr)
                Field(list, entry, {}, what, key, &value, nullptr);
    }

    // The attributes (descriptors, parameters, operands) of a record.
    void Members(const std::string& list, const std::string& what, const std::string& entry,
                 const char* label, const json& before, const json& after) {
        const TMatch match = MatchByName(before, after, "name");
        for (std::size_t j = 0; j < after.size(); ++j) {
            const json& member = after[j];
            const std::string name = NameBytes(member, "name");
            const std::string memberWhat = Format(Texts::DiffWhatMember, {what, label, name});
            if (match.beforeOf[j] < 0) {
                Add(list, entry, name, memberWhat, AddedChange(member));
                continue;
            }
            const json& old = before[static_cast<std::size_t>(match.beforeOf[j])];
            if (old == member)
                continue;
            for (const auto& [key, value] : member.items())
                if (key != "name")
                    Field(list, entry, name, memberWhat, key, Member(old, key.c_str()), &value);
        }
        for (std::size_t i = 0; i < before.size(); ++i)
            if (!match.taken[i]) {
                const std::string name = NameBytes(before[i], "name");
                Add(list, entry, name, Format(Texts::DiffWhatMember, {what, label, name}),
                    Texts::DiffRemoved);
            }
    }
};

}  // namespace

std::vector<TDifference> DiffWhole(std::string_view before, std::string_view after) {
    const json a = ReadTree(before);
    const json b = ReadTree(after);
    std::vector<TDifference> out;
    TDiffer(out).Documents(a, b);
    return out;
}

// A kind of 50,000 rows with a hundred changes would otherwise build two
// documents of every record, to find most of them equal. Records of equal
// bytes (their check values aside) have one text form, so each record of
// `after` whose bytes some record of `before` has pairs with it and both are
// left out of the documents; what remains is compared as a whole is. With
// names unique in their list, that is the very list DiffWhole finds: a pair
// of equal bytes has one name, which would match it, and it adds nothing.
std::vector<TDifference> Diff(std::string_view before, std::string_view after) {
    const TRecordSpans a = RecordSpans(before), b = RecordSpans(after);
    // The records left out, by list.
    std::unordered_map<std::string_view, std::vector<bool>> skipA, skipB;
    for (const auto& [list, records] : b) {
        const auto old =
            std::find_if(a.begin(), a.end(), [&](const auto& l) { return l.first == list; });
        if (old == a.end())
            continue;
        std::unordered_map<std::string_view, std::vector<std::size_t>> byBytes;
        byBytes.reserve(old->second.size());
        for (std::size_t i = old->second.size(); i-- > 0;)
            byBytes[old->second[i]].push_back(i);
        std::vector<bool>& skippedA = skipA[old->first];
        std::vector<bool>& skippedB = skipB[list];
        skippedA.assign(old->second.size(), false);
        skippedB.assign(records.size(), false);
        for (std::size_t j = 0; j < records.size(); ++j) {
            const auto same = byBytes.find(records[j]);
            if (same == byBytes.end() || same->second.empty())
                continue;
            skippedA[same->second.back()] = true;
            skippedB[j] = true;
            same->second.pop_back();
        }
    }
    auto keep = [](const std::unordered_map<std::string_view, std::vector<bool>>& skip) {
        return [&skip](std::string_view list, std::size_t index) {
            const auto it = skip.find(list);
            return it == skip.end() || index >= it->second.size() || !it->second[index];
        };
    };
    const json da = ReadTree(before, keep(skipA));
    const json db = ReadTree(after, keep(skipB));
    std::vector<TDifference> out;
    TDiffer(out).Documents(da, db);
    return out;
}

std::string Line(const TDifference& d) {
    return d.what.empty() ? d.change : Format(Texts::DiffLine, {d.what, d.change});
}

}  // namespace RefJson
