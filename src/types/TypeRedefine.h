#pragma once
// Redefining and deleting value types while keeping every reference to them
// consistent: the other types of the collection and the reference model.
#include <string>

class THTMLReference;
class TType;
class TTypes;
struct TTypeClass;

// Makes the collection keep its own types and `model` (may be null) in step
// whenever a type is redefined or deleted, also when a type deletes itself
// because it lost its element, last member or last parameter. Call once
// after creating the collection and the model; the model must outlive every
// redefinition and deletion (destroying the collection runs neither).
void ConnectTypes(TTypes& types, THTMLReference* model);

// Creates a type of the class in the collection under the name. A type of
// that name already there is replaced by the new one in every other type, in
// every attribute of every kind and in the style properties, and then freed.
// The new type is the last of the collection; the caller fills its fields.
// The name is taken by value: it may be the replaced type's own.
TType* CreateType(TTypes& types, std::string name, const TTypeClass& cls);

// Deletes a type: every other type drops its references to it (an array of
// it, and a union, combination, record or function left without members or
// parameters, is deleted in turn the same way); attributes and style
// properties typed with it get the type " Caption", or none when there is
// no such type, and the kinds holding them are marked modified; then it is
// freed. Freeing the whole collection at exit runs
// none of this.
void DeleteType(TTypes& types, TType* t);

// Gives a type another name (any text; the caller checks it). The files of
// the languages name their attributes' types, so every kind of `model` (may
// be null) with an attribute or style property of this type is marked
// modified; nothing is marked when the name stays exactly as it was.
void RenameType(TTypes& types, THTMLReference* model, TType* t, std::string name);

// The reference model's part of both: every attribute of every kind and
// every style property typed with oldType gets newType (none allowed).
void ReplaceTypeInModel(THTMLReference& model, const TType* oldType, TType* newType);
