#include "shell/Globals.h"

#include "model/ReferenceModel.h"
#include "types/PropTypeSupport.h"

TGlobals::TGlobals() = default;
TGlobals::~TGlobals() = default;

TType* TGlobals::TimeZoneType() const {
    return HTMLTypes ? HTMLTypes->TimeZoneType : nullptr;
}
