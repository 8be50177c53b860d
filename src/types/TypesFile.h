#pragma once
// The types reference file: reading it into a collection and writing a
// collection back, each record preceded by the records of the types it needs.
#include <cstdint>
#include <functional>
#include <string>

class TStream;
class TType;
class TTypes;

// Adds the types of the file to the collection, then the built-in " TimeZone"
// type, and clears Modified. All or nothing: when the content is wrong or
// damaged the collection keeps exactly the types it held, the very same
// objects, none added (no date and time part types either), and the failure
// (EAbort for a damaged file) is passed on.
void LoadTypes(TTypes& types, TStream& content);

// Writes every type whose name begins with a character above the space, and
// the fallback " Caption" (attributes name it), each after the types it
// refers to; other hidden types are written only when another type needs
// them. Clears every Stored flag whatever happens, and Modified when the
// writing succeeded. Target failures are passed on. Refused with
// EError before anything is written: a collection with no type to write (the
// file could not be read back), and a text of a record longer than a short
// string holds (it would come back cut), naming the type and the field.
void SaveTypes(TTypes& types, TStream& target);

// The types that must stand before `t` in the file, in file order: the
// referenced types of the class, then a default type of a union that is not
// among its members. Types bound to nothing are skipped.
void ForEachStoredDependency(const TType& t, const std::function<void(TType*)>& visit);

// Every text of the record of `t` that is written as a short string, with the
// name of its field as a message shows it.
void ForEachStoredText(
    const TType& t, const std::function<void(const char* field, const std::string& text)>& visit);
