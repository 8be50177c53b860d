#pragma once
// The types list without its window: the twelve groups of user-definable
// types with the rows of each, and what the list does to the types (rename,
// describe, delete, save, the question before closing).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IFileSystem;
class TType;
class TTypes;
struct TTypeClass;
struct TTypesContext;

// One type row: the type and the texts it showed when the rows were made
// (or last edited here), so that drawing the list never reaches a type that
// a window opened from the list may have replaced meanwhile.
struct TTypeRow {
    TType* Type = nullptr;
    std::string Name;
    std::string Description;
};

struct TTypeRowPlace {
    int Group = -1;
    int Row = -1;
    bool operator==(const TTypeRowPlace&) const = default;
};

class TTypeGroups {
public:
    static constexpr int Count = 12;

    // `fileSystem` receives the saves; it and the context outlive the list.
    TTypeGroups(TTypesContext& context, IFileSystem& fileSystem);

    // The class a group collects (exactly: not its subclasses) and its caption.
    static const TTypeClass& GroupClass(int group);
    static const char* GroupCaption(int group);
    // The group of the type's exact class; -1 for a class the user cannot define.
    static int GroupOf(const TType& t);

    // Makes the rows anew from the types: every type whose name begins with
    // an ASCII letter, under the group of its class, sorted by name without
    // regard to case (types of the same name in collection order). The type
    // pointers of the rows are valid while the members of the types stay
    // those the rows were made from (a window opened from the list may
    // replace them; a closed dialog's event loop may still deliver a command
    // before the call that opened it returns).
    void Refresh();
    // Whether the members of the types changed since the rows were made: the
    // rows may then name types that are gone, and must be made anew before
    // their types are used. What the list does to a row (rename, describe,
    // delete) is refused, touching nothing, while they are stale.
    bool Stale() const;
    const std::vector<TTypeRow>& Rows(int group) const { return rows_.at(group); }
    // The number of type names that begin with an ASCII letter, and the
    // status line that tells it.
    int ItemCount() const { return itemCount_; }
    std::string StatusText() const;
    // The first type row, group by group, whose name is `name` without regard
    // to case.
    std::optional<TTypeRowPlace> Find(std::string_view name) const;

    // A name typed into a row. Refused, with a message and false, when it is
    // empty, too long for the file, another type's name in any letter case
    // (built-in types included), or begins with a blank or a control
    // character; the row then keeps the type's name.
    // A new name marks the types and every language kind that names the
    // type modified.
    bool SetName(const TTypeRowPlace& place, const std::string& name);
    // A description typed into a row; false, with a message, when it is too
    // long for the file.
    bool SetDescription(const TTypeRowPlace& place, const std::string& description);
    // Asks, then deletes the row's type and every type that cannot exist
    // without it. True when deleted: the rows must then be made anew.
    bool Delete(const TTypeRowPlace& place);
    // Writes the types reference when it has changes; false (with the
    // message) when that failed, and the types stay modified.
    bool Save();
    // Asked before the list closes: whether it may close.
    bool QueryClose();

private:
    TTypeRow& Row(const TTypeRowPlace& place) { return rows_.at(place.Group).at(place.Row); }

    TTypesContext& context_;
    IFileSystem& fileSystem_;
    std::array<std::vector<TTypeRow>, Count> rows_;
    // The collection and its count of member changes the rows were made from.
    const TTypes* madeFrom_ = nullptr;
    std::uint64_t madeAt_ = 0;
    int itemCount_ = 0;
};
