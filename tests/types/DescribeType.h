#pragma once
// Types described as text, for comparing collections in the tests.
#include "types/PropTypeSupport.h"

#include <set>
#include <sstream>
#include <string>

inline std::string RefName(const TType* t) {
    return t ? "'" + t->Name() + "'" : "<none>";
}

// Everything the types file keeps of a type, with referenced types by name,
// so that two collections can be compared object for object.
inline std::string Describe(const TType& t) {
    std::ostringstream s;
    s << t.Class().ClassName << " '" << t.Name() << "' '" << t.Description << "' " << t.HasEditor;
    if (auto* x = dynamic_cast<const TURLType*>(&t))
        s << " url " << x->Format << ' ' << x->MaxLength << ' ' << int(x->FilterPreset) << " '"
          << x->Filter << "' " << x->FilterIndex << " '" << x->DefaultExtension << "'";
    else if (auto* x = dynamic_cast<const TTextType*>(&t))
        s << " text " << x->Format << ' ' << x->MaxLength;
    if (auto* x = dynamic_cast<const TObjectRefType*>(&t))
        s << " ref '" << x->ListName << "' '" << x->Prefix << "' " << x->SelfReference;
    else if (auto* x = dynamic_cast<const TListType*>(&t)) {
        s << " list " << x->ListOnly << ' ' << int(x->SystemList) << ' ' << x->CaseSensitive()
          << ' ' << x->Logical << " [";
        // The values of a system list come from the system, never from the file.
        if (x->Values && x->SystemList == 0)
            for (int i = 0; i < x->Values->Count(); ++i)
                s << (*x->Values)[i] << ';';
        s << ']';
    }
    if (auto* x = dynamic_cast<const TNumericType*>(&t)) {
        s << " num " << x->MinValue << ' ' << x->MaxValue << ' ' << x->IntegerOnly << " [";
        for (int i = 0; i < x->Units.Count(); ++i)
            s << x->Units[i] << ';';
        s << ']';
    }
    if (auto* x = dynamic_cast<const TArrayType*>(&t))
        s << " array " << x->MinCount << ' ' << x->MaxCount << " '" << x->Separator << "' "
          << x->AllowDuplicates << ' ' << int(x->GroupSize) << ' ' << RefName(x->ElementType);
    if (auto* x = dynamic_cast<const TFunctionType*>(&t)) {
        s << " function '" << x->FunctionName << "' " << x->FreeParameters << " [";
        for (int i = 0; i < x->Parameters.Count(); ++i)
            s << x->Parameters[i] << '=' << RefName(x->ParameterType(i)) << ';';
        s << ']';
    }
    if (auto* x = dynamic_cast<const TUnionType*>(&t)) {
        s << " union [";
        for (int i = 0; i < x->Members.Count(); ++i)
            s << x->Members[i] << '=' << RefName(x->MemberType(i)) << ';';
        s << "] " << x->ShowAsSubproperties << " '" << x->Separator << "' "
          << RefName(x->DefaultType);
    }
    if (auto* x = dynamic_cast<const TObjectType*>(&t))
        s << " object '" << x->ListName << "'";
    if (auto* x = dynamic_cast<const TDateTimeType*>(&t))
        s << " datetime '" << x->Format << "' '" << x->DateFormat << "' '" << x->TimeFormat << "'";
    return s.str();
}

// The collection as the file sees it: every type but the time zone, in no
// particular order (the file puts dependencies first).
inline std::multiset<std::string> Contents(const TTypes& types) {
    std::multiset<std::string> out;
    for (int i = 0; i < types.Count(); ++i)
        if (types.Items(i)->Kind() >= 0)
            out.insert(Describe(*types.Items(i)));
    return out;
}
