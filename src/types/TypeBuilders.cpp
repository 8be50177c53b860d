/*
 * Defines the types of a TTypes collection from plain arguments. A Define function creates the
 * type under its name through Create, fills in its fields and returns the pointer; a wrapper such
 * as DefineSystemListType calls a plainer one and then sets what that one leaves out. Functions
 * that take type names run CheckTypeReferences before anything is created, so a refused definition
 * throws with the collection unchanged, and turn the names into pointers with Bind only
 * afterwards. Names and member lists are taken by value, so they stay good even when they were
 * copied out of the type being replaced.
 */
#include "types/TypeBuilders.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "platform/Collation.h"
#include "platform/Errors.h"
#include "types/PropTypeSupport.h"
#include "types/SystemLists.h"
#include "types/TypeRedefine.h"
#include "types/TypesFile.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Blank is every byte up to the space, control characters included; the cast to unsigned keeps
// bytes from 128 up, as in UTF-8 text, from counting as blank. In an all-blank string the forward
// search stops at the end and the backward one at the start, so first < last fails and the result
// is empty.
std::string Trim(const std::string& s) {
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    auto first = std::find_if_not(s.begin(), s.end(), blank);
    auto last = std::find_if_not(s.rbegin(), s.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

// A reference by name; the empty name is no type, as the types file reader
// has it, so that what is built here reads back the same.
TType* Bind(const TTypes& types, const std::string& typeName) {
    return typeName.empty() ? nullptr : FindType(types, typeName);
}

struct TSplit {
    std::string name;
    std::string typeName;
};

// Only the first "=" splits: "a=b=c" gives name "a" and type "b=c". Text without one is taken as a
// type name with an empty name.
TSplit SplitAtEquals(const std::string& text) {
    auto p = text.find('=');
    if (p == std::string::npos)
        return {std::string(), text};
    return {text.substr(0, p), text.substr(p + 1)};
}

// Trims both halves, so " Width = Number " gives Width and Number. The member lists of compounds
// use SplitAtEquals directly and keep their blanks.
TSplit SplitParameter(const std::string& text) {
    TSplit s = SplitAtEquals(text);
    return {Trim(s.name), Trim(s.typeName)};
}

// Walks the stored dependencies with an explicit stack; seen stops it from looping when types
// refer to each other. The target is looked for among the dependencies of each type visited, so
// `from` being the target does not count by itself.
bool DependsOn(const TType& from, const TType* target) {
    std::unordered_set<const TType*> seen;
    std::vector<const TType*> work{&from};
    while (!work.empty()) {
        const TType* t = work.back();
        work.pop_back();
        if (!seen.insert(t).second)
            continue;
        bool found = false;
        ForEachStoredDependency(*t, [&](TType* d) {
            found = found || d == target;
            work.push_back(d);
        });
        if (found)
            return true;
    }
    return false;
}

template <class T>
T* Create(TTypes& types, const std::string& name, const std::string& description) {
    auto* t = static_cast<T*>(CreateType(types, name, T::StaticClass()));
    t->Description = description;
    return t;
}

std::vector<std::string> MemberTypeNames(const std::vector<std::string>& members,
                                         const std::string& defaultTypeName) {
    std::vector<std::string> names;
    names.reserve(members.size() + 1);
    for (const std::string& m : members)
        names.push_back(SplitAtEquals(m).typeName);
    names.push_back(defaultTypeName);
    return names;
}

template <class T>
T* DefineCompound(TTypes& types, std::string name, std::string description,
                  std::vector<std::string> members, std::string defaultTypeName,
                  bool showAsSubproperties) {
    // Runs before Create, so a refused reference throws while the old type of this name still
    // stands.
    CheckTypeReferences(types, name, MemberTypeNames(members, defaultTypeName));
    T* t = Create<T>(types, name, description);
    for (const std::string& m : members) {
        TSplit s = SplitAtEquals(m);
        // A member whose type name is empty or finds nothing is left out.
        if (TType* memberType = Bind(types, s.typeName))
            t->Members.AddObject(s.name, memberType);
    }
    t->DefaultType = Bind(types, defaultTypeName);
    t->ShowAsSubproperties = showAsSubproperties;
    // The editor comes from the default type; without one there is none.
    t->HasEditor = t->DefaultType && t->DefaultType->HasEditor;
    return t;
}

template <class T>
T* DefineSeparatedCompound(TTypes& types, std::string name, std::string description,
                           std::vector<std::string> members, std::string defaultTypeName,
                           bool showAsSubproperties, std::string separator) {
    T* t =
        DefineCompound<T>(types, name, description, members, defaultTypeName, showAsSubproperties);
    // Only the first byte is kept, so ", " becomes ","; an empty or zero separator becomes a
    // space.
    t->Separator =
        separator.empty() || separator[0] == '\0' ? std::string(" ") : separator.substr(0, 1);
    return t;
}

}  // namespace

void CheckTypeReferences(const TTypes& types, const std::string& name,
                         const std::vector<std::string>& typeNames) {
    // The bindings are foreseen as FindType will make them once the new type
    // stands at the end under the name and the type it replaces is gone;
    // everything that used the replaced type will then use the new one.
    const TType* old = FindType(types, name);
    for (const std::string& typeName : typeNames) {
        if (typeName.empty())
            continue;
        // With two types named Color, redefining the one FindType returns with a reference to
        // Color ends up at the other, which is the one left once the first is gone.
        const TType* bound = FindType(types, typeName);
        // The type of the name once old is gone: the next one of the name.
        for (int i = 0; i < types.Count() && bound == old && old; ++i) {
            const TType* t = types.Items(i);
            if (t != old && Collation::SameText(t->Name(), typeName))
                bound = t;
        }
        if (bound == old)
            bound = nullptr;
        if (!bound) {
            // Having nothing to bind to is an error only for the type's own name. Any other
            // unknown name passes here, and the caller then drops it or stores a null type.
            if (Collation::SameText(typeName, name))
                throw EError(Format(Texts::TypeRefersToItself, {name}));
            continue;
        }
        if (bound->Kind() < 0)
            throw EError(Format(Texts::TypeNotStorable, {bound->Name()}));
        // If B uses A, redefining A with a member B would make the new A and B use each other, as
        // B's reference moves to the new A. Without an old type nothing can refer back yet.
        if (old && DependsOn(*bound, old))
            throw EError(Format(Texts::TypeRefersBack, {name, bound->Name(), bound->Name(), name}));
    }
}

TTextType* DefineTextType(TTypes& types, std::string name, std::string description, bool,
                          std::int32_t format, std::int32_t maxLength) {
    auto* t = Create<TTextType>(types, name, description);
    t->HasEditor = format > -1;
    t->Format = format;
    t->MaxLength = maxLength;
    return t;
}

TListType* DefineListType(TTypes& types, std::string name, std::string description,
                          const TStringList* values, bool listOnly, bool caseSensitive,
                          bool hasEditor) {
    // The values may be those of the type about to be replaced.
    const TStringList copy = values ? TStringList(*values) : TStringList();
    auto* t = Create<TListType>(types, name, description);
    t->HasEditor = hasEditor;
    if (caseSensitive)
        t->Values = std::make_unique<TCaseSensitiveStringList>();
    else
        t->Values = std::make_unique<TStringList2>();
    t->Values->Assign(copy);
    t->ListOnly = listOnly;
    // Zero stands for values that came from no system list; DefineSystemListType writes its number
    // over this after the call.
    t->SystemList = 0;
    return t;
}

TListType* DefineListTypeFromStrings(TTypes& types, std::string name, std::string description,
                                     const TStringList& strings, bool listOnly, bool caseSensitive,
                                     bool hasEditor) {
    if (strings.Empty())
        return DefineListType(types, name, description, nullptr, listOnly, caseSensitive,
                              hasEditor);
    // Only the texts are copied, so numbers that system list entries carry in their object
    // pointers do not reach the type.
    TStringList2 texts;
    for (int i = 0; i < strings.Count(); ++i)
        texts.Add(strings[i]);
    return DefineListType(types, name, description, &texts, listOnly, caseSensitive, hasEditor);
}

TListType* DefineSystemListType(TTypes& types, std::string name, std::string description,
                                int systemList, bool listOnly, bool hasEditor) {
    static const TStringList none;
    const TSystemLists* lists = types.Env.Lists;
    // Reading the entry may build it from the system at this point. Valid numbers are 1 to 10, as
    // index 0 is unused and the array holds 11.
    const TStringList& source =
        lists && systemList >= 1 && systemList < static_cast<int>(lists->SystemLists.size())
            ? lists->SystemLists[static_cast<std::size_t>(systemList)]
            : none;
    TListType* t =
        DefineListTypeFromStrings(types, name, description, source, listOnly, false, hasEditor);
    // Set last, because DefineListType resets it to 0. The number is kept even when no list was
    // found for it.
    t->SystemList = static_cast<std::uint8_t>(systemList);
    return t;
}

TNumericType* DefineNumericType(TTypes& types, std::string name, std::string description,
                                bool hasEditor, std::string units, bool integerOnly,
                                std::int32_t minValue, std::int32_t maxValue) {
    auto* t = Create<TNumericType>(types, name, description);
    t->HasEditor = hasEditor;
    t->MinValue = minValue;
    t->MaxValue = maxValue;
    t->IntegerOnly = integerOnly;
    std::string text = units;
    // Units come separated by "|": "cm|mm" becomes two lines. Blank units become a single line
    // break instead of empty text.
    if (Trim(text).empty())
        text.assign(1, '\n');  // assign, not =: GCC 12 warns falsely on = "\n"
    else
        std::replace(text.begin(), text.end(), '|', '\n');
    t->Units.SetText(text);
    return t;
}

TArrayType* DefineArrayType(TTypes& types, std::string name, std::string description,
                            std::string elementTypeName, char separator, std::int16_t minCount,
                            std::uint16_t maxCount, bool allowDuplicates, std::uint8_t groupSize) {
    CheckTypeReferences(types, name, {elementTypeName});
    auto* t = Create<TArrayType>(types, name, description);
    t->HasEditor = false;
    // Unlike a compound member, an element type that is not found is stored as null.
    t->ElementType = Bind(types, elementTypeName);
    // The file keeps a separator as one byte, zero for none.
    t->Separator = separator ? std::string(1, separator) : std::string();
    t->MinCount = minCount;
    t->MaxCount = maxCount;
    t->AllowDuplicates = allowDuplicates;
    t->GroupSize = groupSize;
    return t;
}

TURLType* DefineURLType(TTypes& types, std::string name, std::string description, bool hasEditor,
                        std::string filter, std::string defaultExtension,
                        std::int32_t filterIndex) {
    auto* t = Create<TURLType>(types, name, description);
    t->HasEditor = hasEditor;
    t->Filter = filter;
    t->DefaultExtension = defaultExtension;
    t->FilterIndex = filterIndex;
    return t;
}

TURLType* DefinePresetURLType(TTypes& types, std::string name, std::string description,
                              bool hasEditor, int preset) {
    const TSystemLists* lists = types.Env.Lists;
    std::string filter = lists && preset >= 1 && preset < static_cast<int>(lists->URLFilters.size())
                             ? lists->URLFilters[static_cast<std::size_t>(preset)]
                             : std::string();
    // Filter index 1 selects the first entry, which in a filter from BuildContentTypeFilter covers
    // all the extensions gathered for the major type.
    TURLType* t = DefineURLType(types, name, description, hasEditor, filter, std::string(), 1);
    t->FilterPreset = static_cast<std::uint8_t>(preset);
    return t;
}

TObjectType* DefineObjectType(TTypes& types, std::string name, std::string description,
                              std::string listName) {
    auto* t = Create<TObjectType>(types, name, description);
    t->HasEditor = false;
    t->ListName = listName;
    return t;
}

TObjectRefType* DefineObjectRefType(TTypes& types, std::string name, std::string description,
                                    std::string listName, std::string prefix, bool selfReference,
                                    bool hasEditor) {
    auto* t = Create<TObjectRefType>(types, name, description);
    t->HasEditor = hasEditor;
    t->ListName = listName;
    t->Prefix = prefix;
    t->SelfReference = selfReference;
    return t;
}

TUnionType* DefineUnionType(TTypes& types, std::string name, std::string description,
                            std::vector<std::string> members, std::string defaultTypeName,
                            bool showAsSubproperties) {
    return DefineCompound<TUnionType>(types, name, description, members, defaultTypeName,
                                      showAsSubproperties);
}

TCombinedType* DefineCombinedType(TTypes& types, std::string name, std::string description,
                                  std::vector<std::string> members, std::string defaultTypeName,
                                  bool showAsSubproperties, std::string separator) {
    return DefineSeparatedCompound<TCombinedType>(types, name, description, members,
                                                  defaultTypeName, showAsSubproperties, separator);
}

TRecordType* DefineRecordType(TTypes& types, std::string name, std::string description,
                              std::vector<std::string> members, std::string defaultTypeName,
                              bool showAsSubproperties, std::string separator) {
    return DefineSeparatedCompound<TRecordType>(types, name, description, members, defaultTypeName,
                                                showAsSubproperties, separator);
}

// Defining a combined type also defines one for each part: format "dt" creates the type itself,
// then a "d" type under DatePartName and a "t" type under TimePartName. The recursion goes one
// level deep, as a lone "d" or "t" meets neither condition below.
TDateTimeType* DefineDateTimeType(TTypes& types, std::string name, std::string description,
                                  std::string format, std::string dateFormat,
                                  std::string timeFormat) {
    auto* t = Create<TDateTimeType>(types, name, description);
    t->HasEditor = false;
    t->Format = format;
    bool hasDate = format.find('d') != std::string::npos;
    bool hasTime = format.find('t') != std::string::npos;
    t->DateFormat = hasDate ? dateFormat : std::string();
    t->TimeFormat = hasTime ? timeFormat : std::string();
    if (format != "d" && hasDate)
        DefineDateTimeType(types, t->DatePartName(), std::string(), "d", dateFormat, std::string());
    if (format != "t" && hasTime)
        DefineDateTimeType(types, t->TimePartName(), std::string(), "t", std::string(), timeFormat);
    return t;
}

TFunctionType* DefineFunctionType(TTypes& types, std::string name, std::string description,
                                  bool freeParameters, std::string functionName,
                                  std::vector<std::string> parameters) {
    std::vector<std::string> typeNames;
    typeNames.reserve(parameters.size());
    // The parameters are split twice, here for the check and below for the binding, since binding
    // has to wait until the type exists.
    for (const std::string& p : parameters)
        typeNames.push_back(SplitParameter(p).typeName);
    CheckTypeReferences(types, name, typeNames);

    auto* t = Create<TFunctionType>(types, name, description);
    t->FunctionName = functionName;
    t->FreeParameters = freeParameters;
    t->Parameters.Clear();
    for (const std::string& p : parameters) {
        TSplit s = SplitParameter(p);
        // A parameter whose type is not found keeps its place with a null type, so count and order
        // stay as given.
        t->Parameters.AddObject(s.name, Bind(types, s.typeName));
    }
    // A single parameter lends the function its editor, and a null type gives none. With no
    // parameters or several, HasEditor is simply true.
    if (t->Parameters.Count() == 1) {
        TType* only = t->ParameterType(0);
        t->HasEditor = only && only->HasEditor;
    } else {
        t->HasEditor = true;
    }
    return t;
}
