#pragma once
// Copies of a type's fields, for the history of changes: a copy holds every
// field of its type (references to other types as the same pointers) out of
// any collection, and can be compared with it and put back into it.
#include <memory>

class TType;

// An object of the type's class, in no collection, with its fields and name.
std::unique_ptr<TType> CopyOfType(const TType& t);
// Whether two types of the same class hold the same fields and name.
bool SameTypeFields(const TType& a, const TType& b);
// Gives `to` the fields and name of `from`, of the same class; the name
// through the collection of `to`, which indexes its types by name.
void AssignTypeFields(TType& to, const TType& from);
