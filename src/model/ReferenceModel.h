#pragma once
// The in-memory form of every language reference: the entries of each kind
// with their attributes, the CSS style properties, the tags they apply to and
// their sub-properties, the compatibility codes, and the modified flags.
#include "base/Kinds.h"
#include "model/ModelLists.h"
#include "types/CSSList.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TStream;
class THTMLSyntaxParser2;
class TTypes;
class TType;

// A compatibility key with its code, as GetCompatibilityList hands them out.
struct TCompatEntry {
    std::string Key;
    std::uint8_t Code = 0;
};

// The compatibility codes; 0 is "no information" and is never stored.
namespace CompatCode {
constexpr std::uint8_t None = 0;
constexpr std::uint8_t HTMLStandard = 1;
constexpr std::uint8_t InternetExplorer = 2;
constexpr std::uint8_t Navigator = 3;
constexpr std::uint8_t HTML401 = 4;
constexpr std::uint8_t Obsolete = 5;
constexpr std::uint8_t XHTML10 = 6;
constexpr std::uint8_t WML10 = 7;
}  // namespace CompatCode

using TKindList = TNameList<TAttrList>;

class THTMLReference {
public:
    // The model refers to the types of `types` without owning them; the
    // fallback type of paths comes from there.
    explicit THTMLReference(TTypes* types = nullptr);
    ~THTMLReference();
    THTMLReference(const THTMLReference&) = delete;
    THTMLReference& operator=(const THTMLReference&) = delete;

    // Links to the collaborators, not owned. The rules holder belongs to the
    // main window and is replaced on every full reload; without one, the
    // edits below leave rules alone.
    TTypes* Types = nullptr;
    THTMLSyntaxParser2* Syntax = nullptr;

    // The entries of a kind in file order, each with its attribute list
    // (kind 11 is the list of kind 0).
    TKindList& Tags(TTagType kind) { return tags_.at(DataKind(kind)); }
    const TKindList& Tags(TTagType kind) const { return tags_.at(DataKind(kind)); }
    // Every CSS style property with its type, sorted.
    TStyleList Styles;
    // HTML tag -> the style properties of its style attribute; a tag without
    // an entry takes every style property.
    TNameList<TStyleSet> TagStyles;
    // Texts child=parent: the child is a sub-property of the parent.
    TStringList SubStyles;
    // Sorted compatibility keys with their codes.
    TCompatList Compatibility;
    bool CompatModified = false;

    // Queries. Lists are filled with names and, as objects, the attribute
    // lists (GetTags, GetOperators) or types (GetAttributes, GetStyles).
    void GetTags(TStringList& list, TTagType kind) const;
    void GetOperators(TTagType kind, TStringList& list) const { GetTags(list, kind); }
    void GetAttributes(std::string_view tag, TTagType kind, TStringList& list) const;
    bool HasAttribute(std::string_view tag, std::string_view attribute, TTagType kind) const;
    TType* GetPathType(std::string_view tag, std::string_view path, TTagType kind) const;
    void GetSubItems(std::string_view tag, std::string_view path, TStringList& list,
                     TTagType kind) const;
    bool HasStyleAttribute(std::string_view tag) const;
    void GetStyles(TStringList& list) const;
    void GetStyleTags(TStringList& list, std::string_view style) const;
    // The argument is "!" followed by the style.
    int SubStyleCount(std::string_view style) const;
    bool IsSubStyleOf(std::string_view ancestor, std::string_view style) const;
    void GetOperatorFolders(TStringList& list, TTagType kind) const;
    bool Modified(TTagType kind) const { return modified_.at(FlagKind(kind)); }

    // Edits.
    void DeleteTag(std::string_view name, TTagType kind);
    void DeleteAttribute(std::string_view tag, TTagType kind, std::string_view attribute);
    void DeleteStyle(std::string_view style);
    bool RenameTag(std::string_view oldName, const std::string& newName, TTagType kind);
    bool RenameAttribute(std::string_view tag, TTagType kind, std::string_view oldName,
                         const std::string& newName);
    bool RenameStyle(std::string_view oldName, const std::string& newName);
    void AssignAttributeType(std::string_view tag, std::string_view name, TTagType kind,
                             TType* type);
    void SetTagStyle(std::string_view style, std::string_view tag, bool include);
    void SetModified(TTagType kind, bool value) { modified_.at(FlagKind(kind)) = value; }

    // Every attribute and style property typed with oldType gets newType
    // (none allowed), for the redefinition and deletion of types.
    void ReplaceType(const TType* oldType, TType* newType);
    // Marks modified every kind with an attribute or style property typed t:
    // its file would now hold another name for it (t was renamed, or is about
    // to be deleted).
    void MarkKindsUsingType(const TType* t);

    // Compatibility.
    std::uint8_t GetCompatibility(std::string_view key) const;
    void SetCompatibility(std::string_view key, std::uint8_t code);
    void GetCompatibilityList(std::vector<TCompatEntry>& list) const;
    // Reads a compatibility file; on any failure the list and CompatModified
    // stay exactly as they were and the failure is passed on.
    void LoadCompatibility(TStream& content);
    // Throws EError, writing nothing, when a key is too long for the file.
    void SaveCompatibility(TStream& target);

private:
    // Kind 7 keeps its flag in kind 3 (one file); kind 11 in kind 0.
    static TTagType FlagKind(TTagType kind) { return kind == ttASPLang ? ttASP : DataKind(kind); }
    const TAttrList* FindAttributes(std::string_view tag, TTagType kind) const {
        return Tags(kind).FindObject(tag);
    }
    std::size_t RemoveCompatPrefixed(std::string_view prefix);
    std::size_t RekeyCompatPrefixed(std::string_view oldPrefix, std::string_view newPrefix);

    std::array<TKindList, TagTypeCount - 1> tags_;  // kind 11 has none of its own
    std::array<bool, TagTypeCount> modified_{};
};
