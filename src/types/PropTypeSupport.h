#pragma once
// The value types: the type classes, their collection and lookups, the
// sub-properties and value operations, and the record bodies each type reads
// and writes in the types file.
#include "model/HashIndex.h"
#include "types/CSSList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class THTMLRefStream;
class TType;
class TTypes;
struct TSystemLists;

// One type class: its kind number in the types file, its place among the
// user-definable kinds, its name, its base class and a factory that creates
// an object of the class in a collection.
struct TTypeClass {
    int Kind;      // index in TypeClasses; -1 for a class that is never stored
    int UserKind;  // index in UserTypeKinds; -1 when the user cannot define it
    const char* ClassName;
    const TTypeClass* Parent;  // nullptr for TType
    std::unique_ptr<TType> (*Create)(TTypes& owner);

    // True for this class and every class derived from it.
    bool InheritsFrom(const TTypeClass& other) const;
};

using TTypeClassList = std::vector<const TTypeClass*>;

// What the value operations read beyond the fields of the types: the system
// lists and preset filters, the two quoting flags and the colour names the
// consumer supplies. Nothing here is owned.
struct TTypeEnvironment {
    const TSystemLists* Lists = nullptr;
    bool QuoteNumbers = false;
    bool QuoteIdentifiers = true;
    const TStringList* ColorNames = nullptr;
};

// An optional supplier of the values of a list type. Called with no buffer it
// answers the length of its text; called with a buffer of `size` bytes it
// fills it with the values, one per line.
using TValueProvider = std::function<int(char* buffer, int size)>;

class TType {
public:
    explicit TType(TTypes& owner);
    virtual ~TType();
    TType(const TType&) = delete;
    TType& operator=(const TType&) = delete;

    static const TTypeClass& StaticClass();
    virtual const TTypeClass& Class() const;
    int Kind() const;  // kind number in the types file, -1 when never stored
    TTypes& Owner() const { return *owner_; }

    bool Stored = false;
    // Renamed only through the collection (TTypes::Rename), which indexes
    // its types by name.
    const std::string& Name() const { return name_; }
    std::string Description;
    bool HasEditor = false;

    // Value operations.
    virtual void GetErrorFormat(std::string& format) const;
    virtual bool HasValueList() const;
    virtual void GetValueList(TStringList& list) const;
    virtual void GetValueAt(int index, std::string& value) const;
    virtual int IndexOfValue(const std::string& value) const;
    virtual TType* FindTypeOfKind(const TTypeClass& cls) const;

    // The record body in the types file (kind number and check value excluded).
    virtual void Load(THTMLRefStream& reader);
    virtual void Store(THTMLRefStream& writer) const;

    // Sub-properties.
    virtual void GetSubproperties(TStringList& list) const;
    virtual bool HasSubproperties() const;
    virtual TType* GetSubpropertyType(const std::string& name) const;

    // Dependencies.
    virtual bool UsesType(const TType* t) const;
    virtual void ReplaceType(TType* oldType, TType* newType);
    // May delete this type (through Owner().Delete) as its last act.
    virtual void RemoveType(TType* t);

    virtual bool UseQuotes(const std::string& value) const;

    // Every type this one refers to and that must be written before it, in
    // file order; types bound to nothing are skipped.
    virtual void ForEachReferencedType(const std::function<void(TType*)>& visit) const;

protected:
    const TTypeEnvironment& Env() const;
    void LoadBase(THTMLRefStream& reader);
    void StoreBase(THTMLRefStream& writer) const;

    // Guards the operations that follow references to other types: a web of
    // types may contain cycles (a union among its own members), and a type
    // met again on the same walk answers as if it had nothing to offer.
    class TWalkGuard {
    public:
        explicit TWalkGuard(const TType& t);
        ~TWalkGuard();
        TWalkGuard(const TWalkGuard&) = delete;
        TWalkGuard& operator=(const TWalkGuard&) = delete;
        bool Entered() const { return entered_; }

    private:
        const TType& type_;
        bool entered_;
    };

private:
    friend class TTypes;

    TTypes* owner_;
    std::string name_;
    // Place in the order of creation, which is the order of the collection:
    // types are only ever appended to it.
    std::uint64_t order_ = 0;
    // False once the collection has let go of it (a walk may still hold it).
    bool member_ = false;
    mutable bool busy_ = false;
};

class TTextType : public TType {
public:
    explicit TTextType(TTypes& owner);
    static const TTypeClass& StaticClass();
    const TTypeClass& Class() const override;

    std::int32_t Format = 0;  // -1 caption, 0 HTML, 1 CSS, 2 script, 6 non-formatted
    std::int32_t MaxLength = 0;

    void Load(THTMLRefStream& reader) override;
    void Store(THTMLRefStream& writer) const override;
};

class TURLType : public TTextType {
public:
    explicit TURLType(TTypes& owner);
    static const TTypeClass& StaticClass();
    const TTypeClass& Class() const override;

    std::string Filter;
    std::int32_t FilterIndex = 0;
    std::string DefaultExtension;
    std::uint8_t FilterPreset = 0;  // 0 own filter, 1..5 a preset filter

    // The filter offered: a preset's from the system lists, else Filter. A
    // preset read from a types file leaves Filter empty while the system
    // has not built that preset yet, since building it reads the MIME database.
    const std::string& CurrentFilter() const;

    void Load(THTMLRefStream& reader) override;
    void Store(THTMLRefStream& writer) const override;
};

class TStyleType : public TTextType {
public:
    explicit TStyleType(TTypes& owner);
    static const TTypeClass& StaticClass();
    const TTypeClass& Class() const override;

    // Its body holds the base fields only; the text fields are fixed.
    void Load(THTMLRefStream& reader) override;
    void Store(THTMLRefStream& writer) const override;
};

class TListType : public TType {
public:
    explicit TListType(TTypes& owner);
    static const TTypeClass& StaticClass();
    const TTypeClass& Class() const override;

    // The type's own values; a TCaseSensitiveStringList when the values are
    // case-sensitive. Null in object references and time zones.
    std::unique_ptr<TStringList2> Values;
    std::uint8_t SystemList = 0;  // 0 own values, 1..10 a system list
    bool ListOnly = false;
    bool Logical = false;
    TValueProvider ValueProvider;

    bool CaseSensitive() const;

    bool HasValueList() const override;
    void GetValueList(TStringList& list) const override;
    void GetValueAt(int index, std::string& value) const override;
    int IndexOfValue(const std::string& value) const override;
    void Load(THTMLRefStream& reader) override;
    void Store(THTMLRefStream& writer) const override;
    bool UseQuotes(const std::string& value) const override;

protected:
    TListType(TTypes& owner, bool ownValues);
};

class TObjectRefType : public TListType {
public:
    explicit TObjectRefType(TTypes& owner);
    static const TTypeClass& StaticClass();
    const TTypeClass& Class() const override;

    std::string ListName;
    std::string Prefix;
    bool SelfReference = false;

    void GetValueList(TStringList& list) const override;
    void GetValueAt(int index, std::string& value) const override;
    int IndexOfValue(const std::string& value) const override;
    void Load(THTMLRefStream& reader) override;
    void Store(THTMLRefStream& writer) const override;
    bool UseQuotes(const std::string& value) const override;
};

class TTZType : public TListType {
public:
    explicit TTZType(TTypes& owner);
    static const TTypeClass& StaticClass();
    const TTypeClass& Class() const override;
};

class TNumericType : public TType {
public:
    explicit TNumericType(TTypes& owner);
    static const TTypeClass& StaticClass();
    const TTypeClass& Class() const override;

    TStringList Units;  // an empty entry stands for a number without unit
    std::int32_t MinValue = 0;
    std::int32_t MaxValue = 0;
    bool IntegerOnly = false;

    void Load(THTMLRefStream& reader) override;
    void Store(THTMLRefStream& writer) const override;
    bool UseQuotes(const std::string& value) const override;
};

class TArrayType : public TType {
public:
    explicit TArrayType(TTypes& owner);
    static const TTypeClass& StaticClass();
    const TTypeClass& Class() const override;

    TType* ElementType = nullptr;
    std::string Separator;  // one character
    std::int16_t MinCount = 0;
    std::uint16_t MaxCount = 0;
    bool AllowDuplicates = false;
    std::uint8_t GroupSize = 0;

    void GetErrorFormat(std::string& format) const override;
    bool HasValueList() const override;
    void GetValueList(TStringList& list) const override;
    void GetValueAt(int index, std::string& value) const override;
    int IndexOfValue(const std::string& value) const override;
    TType* FindTypeOfKind(const TTypeClass& cls) const override;
    void Load(THTMLRefStream& reader) override;
    void Store(THTMLRefStream& writer) const override;
    void GetSubproperties(TStringList& list) const override;
    bool HasSubproperties() const override;
    TType* GetSubpropertyType(const std::string& name) const override;
    bool UsesType(const TType* t) const override;
    void ReplaceType(TType* oldType, TType* newType) override;
    void RemoveType(TType* t) override;
    bool UseQuotes(const std::string& value) const override;
    void ForEachReferencedType(const std::function<void(TType*)>& visit) const override;
};

class TFunctionType : public TType {
public:
    explicit TFunctionType(TTypes& owner);
    static const TTypeClass& StaticClass();
    const TTypeClass& Class() const override;

    std::string FunctionName;
    TStringList Parameters;  // parameter names, each with its TType* as object
    bool FreeParameters = false;

    TType* ParameterType(int index) const;

    bool HasValueList() const override;
    void GetValueList(TStringList& list) const override;
    void Load(THTMLRefStream& reader) override;
    void Store(THTMLRefStream& writer) const override;
    void GetSubproperties(TStringList& list) const override;
    bool HasSubproperties() const override;
    TType* GetSubpropertyType(const std::string& name) const override;
    bool UsesType(const TType* t) const override;
    void ReplaceType(TType* oldType, TType* newType) override;
    void RemoveType(TType* t) override;
    bool UseQuotes(const std::string& value) const override;
    void ForEachReferencedType(const std::function<void(TType*)>& visit) const override;
};

class TObjectType : public TType {
public:
    explicit TObjectType(TTypes& owner);
    static const TTypeClass& StaticClass();
    const TTypeClass& Class() const override;

    std::uint8_t CheckState = 0;  // not stored
    std::string ListName;

    void GetErrorFormat(std::string& format) const override;
    void Load(THTMLRefStream& reader) override;
    void Store(THTMLRefStream& writer) const override;
    bool UseQuotes(const std::string& value) const override;
};

class TUnionType : public TType {
public:
    explicit TUnionType(TTypes& owner);
    static const TTypeClass& StaticClass();
    const TTypeClass& Class() const override;

    TStringList Members;  // member names in order of definition, each with its TType*
    TType* DefaultType = nullptr;
    bool ShowAsSubproperties = false;
    std::string Separator = " ";  // one character

    TType* MemberType(int index) const;

    bool HasValueList() const override;
    void GetValueList(TStringList& list) const override;
    void GetValueAt(int index, std::string& value) const override;
    int IndexOfValue(const std::string& value) const override;
    TType* FindTypeOfKind(const TTypeClass& cls) const override;
    void Load(THTMLRefStream& reader) override;
    void Store(THTMLRefStream& writer) const override;
    void GetSubproperties(TStringList& list) const override;
    bool HasSubproperties() const override;
    TType* GetSubpropertyType(const std::string& name) const override;
    bool UsesType(const TType* t) const override;
    void ReplaceType(TType* oldType, TType* newType) override;
    void RemoveType(TType* t) override;
    bool UseQuotes(const std::string& value) const override;
    void ForEachReferencedType(const std::function<void(TType*)>& visit) const override;
};

class TCombinedType : public TUnionType {
public:
    explicit TCombinedType(TTypes& owner);
    static const TTypeClass& StaticClass();
    const TTypeClass& Class() const override;
};

class TRecordType : public TUnionType {
public:
    explicit TRecordType(TTypes& owner);
    static const TTypeClass& StaticClass();
    const TTypeClass& Class() const override;

    bool HasValueList() const override;
};

class TFontType : public TCombinedType {
public:
    explicit TFontType(TTypes& owner);
    static const TTypeClass& StaticClass();
    const TTypeClass& Class() const override;

    // Its body holds the base fields only; the members are fixed.
    void Load(THTMLRefStream& reader) override;
    void Store(THTMLRefStream& writer) const override;
    bool HasSubproperties() const override;
};

class TColorType : public TType {
public:
    explicit TColorType(TTypes& owner);
    static const TTypeClass& StaticClass();
    const TTypeClass& Class() const override;

    bool IsColorValue(const std::string& value) const;
    bool UseQuotes(const std::string& value) const override;
};

class TIdentType : public TType {
public:
    explicit TIdentType(TTypes& owner);
    static const TTypeClass& StaticClass();
    const TTypeClass& Class() const override;

    bool UseQuotes(const std::string& value) const override;
};

class TDateTimeType : public TType {
public:
    explicit TDateTimeType(TTypes& owner);
    static const TTypeClass& StaticClass();
    const TTypeClass& Class() const override;

    std::string Format;  // d date, t time, z time zone; anything else separates
    std::string DateFormat;
    std::string TimeFormat;

    // Names of the hidden part types: a space, the name and "-date" / "-time".
    std::string DatePartName() const;
    std::string TimePartName() const;

    void Load(THTMLRefStream& reader) override;
    void Store(THTMLRefStream& writer) const override;
    void GetSubproperties(TStringList& list) const override;
    bool HasSubproperties() const override;
    TType* GetSubpropertyType(const std::string& name) const override;
};

// The collection of value types. It owns every type, keeps the order in
// which they were created and the first type of each name, so that a type is
// found by name at once; that is why a type is renamed only through it.
class TTypes {
public:
    explicit TTypes(const TTypeEnvironment& env = {});
    // Frees every type without any of the deletion steps (program exit).
    ~TTypes();
    TTypes(const TTypes&) = delete;
    TTypes& operator=(const TTypes&) = delete;

    TTypeEnvironment Env;
    bool Modified = false;
    // The built-in " TimeZone" type; cleared when that type is freed.
    TType* TimeZoneType = nullptr;

    // Told after every type of the collection has been rebound from oldType
    // to newType by Redefine, so that holders of types outside the collection
    // (the reference model) follow.
    std::function<void(TType* oldType, TType* newType)> OnReplace;
    // The deletion procedure for references to t (other types, the reference
    // model); runs inside Delete before t is freed. Types that delete
    // themselves on the way come back through Delete.
    std::function<void(TType* t)> OnDelete;

    int Count() const { return static_cast<int>(items_.size()); }
    TType* Items(int index) const;
    // Compare addresses only, so that they answer for a type already freed.
    int IndexOf(const TType* t) const;
    bool Contains(const TType* t) const { return IndexOf(t) >= 0; }
    // Counts the changes of the members (a type added, let go of, brought
    // back): a holder of type pointers taken at one count knows them all to
    // be members still while the count is the same.
    std::uint64_t MemberChanges() const { return memberChanges_; }

    // The first type in collection order with that name (case-insensitive,
    // as the collation folds), or nullptr.
    TType* Find(std::string_view name) const;

    // Creates an object of the class, without a name, appended to the collection.
    TType* Add(const TTypeClass& cls);
    template <class T> T* Add() { return static_cast<T*>(Add(T::StaticClass())); }

    // Gives a type of the collection another name.
    void Rename(TType* t, std::string name);

    // Creates a type of the class under the name; a type of that name already
    // there is replaced in every type of the collection (and through
    // OnReplace elsewhere) and deleted. The new type is the last item. The
    // name is taken by value: it may be the replaced type's own.
    TType* Redefine(std::string name, const TTypeClass& cls);

    // Deletes a type: OnDelete, then Free. A type that is not (or no longer)
    // in the collection, or whose deletion is already under way, is left alone.
    void Delete(TType* t);
    // Takes t out of the collection and frees it. During a ForEach walk the
    // object stays alive, out of the collection, until the outermost walk
    // ends, so neither the walk nor a type that deleted itself touches freed
    // memory.
    void Free(TType* t);
    // Visits, in collection order, every type that was in the collection
    // when the walk began and is still in it when its turn comes.
    void ForEach(const std::function<void(TType*)>& visit);
    // Frees every type without any of the deletion steps.
    void Clear();

    // While set, a type the collection lets go of (deleted, replaced, or
    // cleared) is kept alive out of it, so that the history of changes can
    // bring it back and none of its images names freed memory.
    bool KeepFreed = false;
    // Frees the types kept so (the history that named them is gone).
    void ReleaseFreed();
    // The history's restore: the collection holds exactly `members`, in this
    // order, each one of its types or one kept since it was let go of; the
    // types it held and are not named are let go of (and kept).
    void SetMembers(const std::vector<TType*>& members);

private:
    // The first type of a name and how many types bear it: when the first
    // goes and others remain, the next one is looked for in the collection.
    struct TFirstOfName {
        TType* first = nullptr;
        int count = 0;
    };
    struct TNameOfFirst {
        std::string_view operator()(const TFirstOfName& f) const { return f.first->name_; }
    };
    void IndexName(TType* t);
    void UnindexName(TType* t);

    std::vector<std::unique_ptr<TType>> items_;
    std::vector<std::unique_ptr<TType>> detached_;
    std::vector<std::unique_ptr<TType>> kept_;
    std::vector<const TType*> deleting_;
    // Names are never empty here: a type is created without one, and an
    // empty name is looked up in the collection itself.
    THashIndex<TFirstOfName, TNameOfFirst> names_{false};
    std::uint64_t created_ = 0;
    std::uint64_t memberChanges_ = 0;
    int walkDepth_ = 0;
};

// Fills TypeClasses (by kind number, 17 classes) and UserTypeKinds (the 12
// user-definable classes in the order of the type windows).
void RegisterTypeClasses(TTypeClassList& typeClasses, TTypeClassList& userTypeKinds);
// The storable class of a kind number; nullptr outside 0 to 16.
const TTypeClass* TypeClassOfKind(int kind);

// The hidden type that attributes get when theirs is deleted or unknown.
inline constexpr const char* FallbackTypeName = " Caption";
// The first type in collection order with that name (case-insensitive), or nullptr.
TType* FindType(const TTypes& types, std::string_view name);
// The type a file names: an empty name is how files write no type, and names
// none, whatever the collection holds under it.
inline TType* FindStoredType(const TTypes& types, std::string_view name) {
    return name.empty() ? nullptr : types.Find(name);
}
// Clears the list, then adds the names that begin with an ASCII letter, in
// collection order, unsorted.
void GetTypeNames(const TTypes& types, TStringList& list);
// True when the exact class of the type is user-definable.
bool IsUserTypeKind(const TType& t);
