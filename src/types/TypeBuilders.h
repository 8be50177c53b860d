#pragma once
// The builders of the type windows: one Define operation per kind, each
// creating the type in the collection under its name (replacing a type of
// that name everywhere, see CreateType) and filling its fields. They never
// ask or show anything; a definition that would make a type refer to itself
// is refused with EError, whose text can be shown as it is, before anything
// changes. The caller sets Modified of the collection.
#include <cstdint>
#include <string>
#include <vector>

class TStringList;
class TTypes;
class TType;
class TArrayType;
class TCombinedType;
class TDateTimeType;
class TFunctionType;
class TListType;
class TNumericType;
class TObjectRefType;
class TObjectType;
class TRecordType;
class TTextType;
class TUnionType;
class TURLType;

// `flag` is not used; HasEditor follows the format (-1, caption, has none).
TTextType* DefineTextType(TTypes& types, std::string name, std::string description, bool flag,
                          std::int32_t format, std::int32_t maxLength);

// `values` may be null (an empty list); its texts and objects are copied.
TListType* DefineListType(TTypes& types, std::string name, std::string description,
                          const TStringList* values, bool listOnly, bool caseSensitive,
                          bool hasEditor);
// Copies the texts only.
TListType* DefineListTypeFromStrings(TTypes& types, std::string name, std::string description,
                                     const TStringList& strings, bool listOnly, bool caseSensitive,
                                     bool hasEditor);
// The current entries of system list n (1 to 10) are copied; SystemList is n.
TListType* DefineSystemListType(TTypes& types, std::string name, std::string description,
                                int systemList, bool listOnly, bool hasEditor);

// `units`: the units joined by "|"; blank for a number without unit.
TNumericType* DefineNumericType(TTypes& types, std::string name, std::string description,
                                bool hasEditor, std::string units, bool integerOnly,
                                std::int32_t minValue, std::int32_t maxValue);

// A separator '\0' stands for none.
TArrayType* DefineArrayType(TTypes& types, std::string name, std::string description,
                            std::string elementTypeName, char separator, std::int16_t minCount,
                            std::uint16_t maxCount, bool allowDuplicates, std::uint8_t groupSize);

TURLType* DefineURLType(TTypes& types, std::string name, std::string description, bool hasEditor,
                        std::string filter, std::string defaultExtension, std::int32_t filterIndex);
// The filter of preset n (1 to 5), filter index 1; FilterPreset is n.
TURLType* DefinePresetURLType(TTypes& types, std::string name, std::string description,
                              bool hasEditor, int preset);

TObjectType* DefineObjectType(TTypes& types, std::string name, std::string description,
                              std::string listName);
TObjectRefType* DefineObjectRefType(TTypes& types, std::string name, std::string description,
                                    std::string listName, std::string prefix, bool selfReference,
                                    bool hasEditor);

// Members are texts member=type name, split at the first "=" as they are;
// a member whose type is not found is left out.
TUnionType* DefineUnionType(TTypes& types, std::string name, std::string description,
                            std::vector<std::string> members, std::string defaultTypeName,
                            bool showAsSubproperties);
// The separator is the first character of the text, " " when it is empty.
TCombinedType* DefineCombinedType(TTypes& types, std::string name, std::string description,
                                  std::vector<std::string> members, std::string defaultTypeName,
                                  bool showAsSubproperties, std::string separator);
TRecordType* DefineRecordType(TTypes& types, std::string name, std::string description,
                              std::vector<std::string> members, std::string defaultTypeName,
                              bool showAsSubproperties, std::string separator);

// Also (re)builds the hidden part types " name-date" and " name-time".
TDateTimeType* DefineDateTimeType(TTypes& types, std::string name, std::string description,
                                  std::string format, std::string dateFormat,
                                  std::string timeFormat);

// Parameters are texts parameter=type name, both parts trimmed; a parameter
// whose type is not found stays, without type.
TFunctionType* DefineFunctionType(TTypes& types, std::string name, std::string description,
                                  bool freeParameters, std::string functionName,
                                  std::vector<std::string> parameters);

// Throws EError with a text for the user when a type of that name bound to
// the types of these names would refer to itself, directly or through other
// types, or would need a type the types file cannot hold. The Define
// operations call it themselves; windows may call it to check early.
void CheckTypeReferences(const TTypes& types, const std::string& name,
                         const std::vector<std::string>& typeNames);
