#pragma once
#include "types/IntSupport.h"
#include "types/SystemLists.h"

#include <memory>
#include <vector>

class THTMLReference;
class THTMLSyntaxParser2;
class TType;
class TTypes;
struct TTypeClass;

// The program's global objects, in one structure that tests can create and
// destroy freely. CreateGlobals/FreeGlobals build and free its content in the
// start-up and exit order; nothing else in the program is global and mutable.
//
// Members are added here by each subsystem as it arrives, with a line saying
// what owns what.
struct TGlobals {
    TGlobals();
    ~TGlobals();
    TGlobals(const TGlobals&) = delete;
    TGlobals& operator=(const TGlobals&) = delete;

    // Consulted by the value operations of the types when deciding on quotes.
    bool QuoteNumbers = false;
    bool QuoteIdentifiers = true;

    // Value types. The system lists and preset filters are owned here; the
    // type classes are constant descriptors (RegisterTypeClasses fills the
    // two lists); HTMLTypes owns every type and should be created with an
    // environment pointing at SystemLists and the two flags above.
    TSystemLists SystemLists;
    std::vector<const TTypeClass*> TypeClasses;
    std::vector<const TTypeClass*> UserTypeKinds;
    std::unique_ptr<TTypes> HTMLTypes;
    // The built-in " TimeZone" type, kept by HTMLTypes itself (so that it can
    // never outlive the type); nullptr while there is none.
    TType* TimeZoneType() const;

    // The international tables: built before the other globals and freed
    // after the settings are written.
    TIntTables IntTables;
    // The reference model; it refers to the types of HTMLTypes without owning them.
    std::unique_ptr<THTMLReference> HTMLRef;
    // The rules holder. Made anew by every LoadAllReferences (start-up and
    // revert) and kept here, where the main window and the command-line tool
    // both reach it; HTMLRef.Syntax points at it.
    std::unique_ptr<THTMLSyntaxParser2> HTMLSyntax;
};

class ISystemInfo;

// Creates the global objects in their start-up order: the two flags, the
// system lists and preset filters (each built from `info` when first read),
// the type classes, HTMLTypes, HTMLRef.
void CreateGlobals(TGlobals& globals, const ISystemInfo& info);
// Frees what CreateGlobals made (the international tables stay).
void FreeGlobals(TGlobals& globals);
