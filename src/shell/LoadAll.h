#pragma once
#include <string>

struct TGlobals;
struct TLoadContext;
struct TSettings;
class TTypes;
class THTMLReference;

// Makes a new rules holder (HTMLRef.Syntax points at it), then reads the
// types, HTML, CSS, ASP, SSI, XML, WML, PHP, JavaScript and compatibility
// references from their configured paths, in that order, through
// LoadReferenceFile. Returns false, with context.terminate set, at the first
// reference the user gives up on; the later ones stay unread. A reference
// read from a file the user picked instead of its own counts as modified, so
// that its own file is written at the next save and asked about at the end.
//
// Runs at start-up and again to discard all changes. Reading the types into a
// collection that already holds types replaces the collection by one holding
// exactly the file's types (see ReloadTypes).
bool LoadAllReferences(TGlobals& globals, const TSettings& settings, TLoadContext& context);

// Reads a types file into the globals. An empty HTMLTypes is filled in place.
// A filled one is replaced as a whole by a new collection (HTMLRef.Types then
// points at it) that holds exactly the file's types; every attribute and
// style property of the model is bound to the new type of the same name, or
// to none. All or nothing: on failure nothing changes and the failure is
// passed on.
void ReloadTypes(TGlobals& globals, const std::string& bytes);
