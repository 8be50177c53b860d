#include "types/TypeRedefine.h"

#include "model/ReferenceModel.h"
#include "platform/Collation.h"
#include "types/PropTypeSupport.h"

namespace {

// The type that attributes of a deleted type fall back to. The deleted type
// itself may bear that name; it must never be handed out, as it is about to
// be freed.
TType* FallbackFor(const TTypes& types, const TType* deleted) {
    TType* first = FindType(types, FallbackTypeName);
    if (first != deleted)
        return first;
    for (int i = 0; i < types.Count(); ++i) {
        TType* t = types.Items(i);
        if (t != deleted && Collation::SameText(t->Name(), FallbackTypeName))
            return t;
    }
    return nullptr;
}

// Runs inside TTypes::Delete before t is freed. A type that loses its reason
// to exist deletes itself through TTypes::Delete, which comes back here, so
// the deletion cascades; the walk still gives every type that remains its
// one turn. Types without a name are visited too: a type left holding t
// would hold freed memory.
void ClearReferences(TTypes& types, THTMLReference* model, TType* t) {
    types.ForEach([t](TType* other) {
        if (other != t)
            other->RemoveType(t);
    });
    // The files name each attribute's type: the kinds whose attributes are
    // about to fall back on another type change.
    if (model) {
        model->MarkKindsUsingType(t);
        model->ReplaceType(t, FallbackFor(types, t));
    }
}

void EnsureConnected(TTypes& types) {
    if (!types.OnDelete)
        ConnectTypes(types, nullptr);
}

}  // namespace

void ConnectTypes(TTypes& types, THTMLReference* model) {
    if (model)
        types.OnReplace = [model](TType* oldType, TType* newType) {
            ReplaceTypeInModel(*model, oldType, newType);
        };
    else
        types.OnReplace = nullptr;
    types.OnDelete = [&types, model](TType* t) { ClearReferences(types, model, t); };
}

TType* CreateType(TTypes& types, std::string name, const TTypeClass& cls) {
    EnsureConnected(types);
    return types.Redefine(std::move(name), cls);
}

void DeleteType(TTypes& types, TType* t) {
    EnsureConnected(types);
    types.Delete(t);
}

void RenameType(TTypes& types, THTMLReference* model, TType* t, std::string name) {
    if (t->Name() == name)
        return;
    types.Rename(t, std::move(name));
    if (model)
        model->MarkKindsUsingType(t);
}

void ReplaceTypeInModel(THTMLReference& model, const TType* oldType, TType* newType) {
    model.ReplaceType(oldType, newType);
}
