/*
 * Builds and tears down the program's shared objects in an order set by who points at whom: the
 * types use the system lists, and the reference model uses the types.
 */
#include "shell/Globals.h"

#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "types/PropTypeSupport.h"
#include "types/SystemListsBuild.h"
#include "types/TypeRedefine.h"

// Defined here because the header only declares the owned classes, and unique_ptr needs them
// complete to delete them.
TGlobals::TGlobals() = default;
TGlobals::~TGlobals() = default;

TType* TGlobals::TimeZoneType() const {
    return HTMLTypes ? HTMLTypes->TimeZoneType : nullptr;
}

void CreateGlobals(TGlobals& globals, const ISystemInfo& info) {
    globals.QuoteNumbers = false;
    globals.QuoteIdentifiers = true;
    BuildSystemListsOnDemand(globals.SystemLists, info);
    RegisterTypeClasses(globals.TypeClasses, globals.UserTypeKinds);
    TTypeEnvironment env;
    env.Lists = &globals.SystemLists;
    env.QuoteNumbers = globals.QuoteNumbers;
    env.QuoteIdentifiers = globals.QuoteIdentifiers;
    globals.HTMLTypes = std::make_unique<TTypes>(env);
    globals.HTMLRef = std::make_unique<THTMLReference>(globals.HTMLTypes.get());
    ConnectTypes(*globals.HTMLTypes, globals.HTMLRef.get());
}

void FreeGlobals(TGlobals& globals) {
    // The model goes first: it refers to the types, never the other way round.
    globals.HTMLRef.reset();
    globals.HTMLSyntax.reset();
    globals.HTMLTypes.reset();
    globals.TypeClasses.clear();
    globals.UserTypeKinds.clear();
    // Emptied last, since the environment of HTMLTypes points at these lists.
    globals.SystemLists = TSystemLists();
}
