/*
 * Defines the static descriptor of each type class and the collection that owns the type objects.
 * A descriptor links a class to its kind numbers, its parent and its factory; TTypes::Add runs the
 * factory and appends the nameless result, and Rename then enters it in the name index. Types
 * refer to one another by plain pointers, so a type is removed in steps: references are dealt with
 * through callbacks, then Free takes it out of items_. Its object is destroyed at once, held in
 * detached_ until the outermost walk ends, or held in kept_ so that SetMembers can bring it back.
 * The index, the creation numbers and the member_ flags must stay in step with items_ throughout.
 */
#include "types/PropTypeSupport.h"

#include "platform/Collation.h"
#include "types/SystemLists.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>

// ---------------------------------------------------------------------------
// Class descriptors

namespace {

// Gives each descriptor a plain function pointer as its factory. The object is destroyed later
// through a TType pointer, which the virtual destructor allows.
template <class T> std::unique_ptr<TType> Make(TTypes& owner) {
    return std::make_unique<T>(owner);
}

// Bases come before the classes derived from them, so every Parent pointer
// is an address constant and the table needs no start-up code.
const TTypeClass cType{10, -1, "TType", nullptr, &Make<TType>};
const TTypeClass cText{9, 8, "TTextType", &cType, &Make<TTextType>};
const TTypeClass cURL{11, 9, "TURLType", &cText, &Make<TURLType>};
const TTypeClass cStyle{13, -1, "TStyleType", &cText, &Make<TStyleType>};
const TTypeClass cList{5, 4, "TListType", &cType, &Make<TListType>};
const TTypeClass cObjectRef{7, 6, "TObjectRefType", &cList, &Make<TObjectRefType>};
const TTypeClass cTZ{-1, -1, "TTZType", &cList, &Make<TTZType>};
const TTypeClass cNumeric{6, 5, "TNumericType", &cType, &Make<TNumericType>};
const TTypeClass cArray{0, 0, "TArrayType", &cType, &Make<TArrayType>};
const TTypeClass cFunction{4, 3, "TFunctionType", &cType, &Make<TFunctionType>};
const TTypeClass cObject{8, 7, "TObjectType", &cType, &Make<TObjectType>};
const TTypeClass cUnion{3, 2, "TUnionType", &cType, &Make<TUnionType>};
const TTypeClass cCombined{2, 1, "TCombinedType", &cUnion, &Make<TCombinedType>};
const TTypeClass cRecord{15, 10, "TRecordType", &cUnion, &Make<TRecordType>};
const TTypeClass cFont{12, -1, "TFontType", &cCombined, &Make<TFontType>};
const TTypeClass cColor{1, -1, "TColorType", &cType, &Make<TColorType>};
const TTypeClass cIdent{14, -1, "TIdentType", &cType, &Make<TIdentType>};
const TTypeClass cDateTime{16, 11, "TDateTimeType", &cType, &Make<TDateTimeType>};

// The position in this array is the kind number, so each entry must sit at the index its
// descriptor gives as Kind: cArray has 0, cType 10, cDateTime 16. Moving an entry changes how kind
// numbers in existing files are read. cTZ has kind -1 and is left out.
const std::array<const TTypeClass*, 17> StoredClasses{
    &cArray, &cColor, &cCombined, &cUnion, &cFunction, &cList,  &cNumeric, &cObjectRef, &cObject,
    &cText,  &cType,  &cURL,      &cFont,  &cStyle,    &cIdent, &cRecord,  &cDateTime};

// Here the position must equal UserKind, which differs from Kind: cURL is kind 11 in a file but
// entry 9 here.
const std::array<const TTypeClass*, 12> UserClasses{&cArray, &cCombined, &cUnion,     &cFunction,
                                                    &cList,  &cNumeric,  &cObjectRef, &cObject,
                                                    &cText,  &cURL,      &cRecord,    &cDateTime};

}  // namespace

// Both functions return the same descriptor object. StaticClass serves code that knows only the
// class, such as Add<T>, while the virtual Class answers for the actual object behind a TType
// pointer.
#define MAROVANE_TYPE_CLASS(T, descriptor)                                                         \
    const TTypeClass& T::StaticClass() {                                                           \
        return descriptor;                                                                         \
    }                                                                                              \
    const TTypeClass& T::Class() const {                                                           \
        return descriptor;                                                                         \
    }

MAROVANE_TYPE_CLASS(TType, cType)
MAROVANE_TYPE_CLASS(TTextType, cText)
MAROVANE_TYPE_CLASS(TURLType, cURL)
MAROVANE_TYPE_CLASS(TStyleType, cStyle)
MAROVANE_TYPE_CLASS(TListType, cList)
MAROVANE_TYPE_CLASS(TObjectRefType, cObjectRef)
MAROVANE_TYPE_CLASS(TTZType, cTZ)
MAROVANE_TYPE_CLASS(TNumericType, cNumeric)
MAROVANE_TYPE_CLASS(TArrayType, cArray)
MAROVANE_TYPE_CLASS(TFunctionType, cFunction)
MAROVANE_TYPE_CLASS(TObjectType, cObject)
MAROVANE_TYPE_CLASS(TUnionType, cUnion)
MAROVANE_TYPE_CLASS(TCombinedType, cCombined)
MAROVANE_TYPE_CLASS(TRecordType, cRecord)
MAROVANE_TYPE_CLASS(TFontType, cFont)
MAROVANE_TYPE_CLASS(TColorType, cColor)
MAROVANE_TYPE_CLASS(TIdentType, cIdent)
MAROVANE_TYPE_CLASS(TDateTimeType, cDateTime)

#undef MAROVANE_TYPE_CLASS

bool TTypeClass::InheritsFrom(const TTypeClass& other) const {
    // Comparing addresses is enough because each class has exactly one descriptor. For cFont the
    // chain is cFont, cCombined, cUnion, cType, so it inherits from cUnion but not from cList.
    for (const TTypeClass* c = this; c; c = c->Parent)
        if (c == &other)
            return true;
    return false;
}

void RegisterTypeClasses(TTypeClassList& typeClasses, TTypeClassList& userTypeKinds) {
    typeClasses.assign(StoredClasses.begin(), StoredClasses.end());
    userTypeKinds.assign(UserClasses.begin(), UserClasses.end());
}

const TTypeClass* TypeClassOfKind(int kind) {
    if (kind < 0 || kind >= static_cast<int>(StoredClasses.size()))
        return nullptr;
    return StoredClasses[static_cast<std::size_t>(kind)];
}

// Looks at the object's own descriptor and not at its parents: a TFontType answers false with
// UserKind -1, although its base TCombinedType has 1.
bool IsUserTypeKind(const TType& t) {
    return t.Class().UserKind >= 0;
}

// ---------------------------------------------------------------------------
// Constructors

TType::TType(TTypes& owner) : owner_(&owner) {}
TType::~TType() = default;

int TType::Kind() const {
    return Class().Kind;
}

const TTypeEnvironment& TType::Env() const {
    return owner_->Env;
}

// Only the guard that finds the type idle marks it busy. A nested guard on the same type gets
// entered_ false and its destructor leaves the mark alone, so the type stays busy until the first
// guard goes.
TType::TWalkGuard::TWalkGuard(const TType& t) : type_(t), entered_(!t.busy_) {
    if (entered_)
        type_.busy_ = true;
}

TType::TWalkGuard::~TWalkGuard() {
    if (entered_)
        type_.busy_ = false;
}

TTextType::TTextType(TTypes& owner) : TType(owner) {}
TURLType::TURLType(TTypes& owner) : TTextType(owner) {}

const std::string& TURLType::CurrentFilter() const {
    const TSystemLists* lists = Env().Lists;
    // Preset numbers index URLFilters directly, so entry 0 is never offered. With a list of 4
    // entries, preset 3 is used and preset 5 falls back to Filter.
    if (FilterPreset == 0 || !lists || FilterPreset >= lists->URLFilters.size())
        return Filter;
    return lists->URLFilters[FilterPreset];
}

TStyleType::TStyleType(TTypes& owner) : TTextType(owner) {
    Format = 2;
    MaxLength = std::numeric_limits<std::int32_t>::max();
    HasEditor = false;
}

TListType::TListType(TTypes& owner) : TListType(owner, true) {}

TListType::TListType(TTypes& owner, bool ownValues) : TType(owner) {
    // Derived classes that pass false leave Values null, so code handling any TListType has to
    // test the pointer before using it.
    if (ownValues)
        Values = std::make_unique<TStringList2>();
}

bool TListType::CaseSensitive() const {
    // The class of the Values object carries the setting, so there is no flag to keep in step. A
    // null Values gives false.
    return dynamic_cast<const TCaseSensitiveStringList*>(Values.get()) != nullptr;
}

TObjectRefType::TObjectRefType(TTypes& owner) : TListType(owner, false) {}

TTZType::TTZType(TTypes& owner) : TListType(owner, false) {
    SystemList = 10;
    ListOnly = false;
    HasEditor = false;
}

TNumericType::TNumericType(TTypes& owner) : TType(owner) {}
TArrayType::TArrayType(TTypes& owner) : TType(owner) {}
TFunctionType::TFunctionType(TTypes& owner) : TType(owner) {}
TObjectType::TObjectType(TTypes& owner) : TType(owner) {}
TUnionType::TUnionType(TTypes& owner) : TType(owner) {}
TCombinedType::TCombinedType(TTypes& owner) : TUnionType(owner) {}
TRecordType::TRecordType(TTypes& owner) : TUnionType(owner) {}

TFontType::TFontType(TTypes& owner) : TCombinedType(owner) {
    static constexpr std::array<std::pair<const char*, const char*>, 6> FixedMembers{{
        {"style", "FontStyle"},
        {"weight", "FontWeight"},
        {"variant", "FontVariant"},
        {"size", "FontSizeEx"},
        {"line-height", "LineHeight"},
        {"face", "FontFamilies"},
    }};
    // The member types are looked up when the object is created, so they must already be in the
    // collection under these names. A name not found binds its member to nullptr, and a type added
    // later is not picked up here.
    for (const auto& [member, typeName] : FixedMembers)
        Members.AddObject(member, FindType(owner, typeName));
}

TColorType::TColorType(TTypes& owner) : TType(owner) {}
TIdentType::TIdentType(TTypes& owner) : TType(owner) {}
TDateTimeType::TDateTimeType(TTypes& owner) : TType(owner) {}

// For a type named Stamp this gives " Stamp-date". The leading space also keeps the part out of
// GetTypeNames, which takes only names that begin with a letter.
std::string TDateTimeType::DatePartName() const {
    return " " + Name() + "-date";
}
std::string TDateTimeType::TimePartName() const {
    return " " + Name() + "-time";
}

TType* TFunctionType::ParameterType(int index) const {
    return static_cast<TType*>(Parameters.Objects(index));
}

// The list holds untyped object pointers, so the cast relies on each entry having been stored as a
// TType pointer. The result is null for a member bound to nothing.
TType* TUnionType::MemberType(int index) const {
    return static_cast<TType*>(Members.Objects(index));
}

// ---------------------------------------------------------------------------
// The collection

namespace {

// Keeps freed types alive while any walk over the collection is under way.
class TWalkScope {
public:
    TWalkScope(int& depth, std::vector<std::unique_ptr<TType>>& detached)
        : depth_(depth), detached_(detached) {
        ++depth_;
    }
    ~TWalkScope() {
        // Walks nest, for instance when a visitor deletes a type. Only the outermost scope brings
        // the depth back to 0 and destroys the detached types, since an outer walk may still hold
        // their addresses.
        if (--depth_ == 0)
            detached_.clear();
    }
    TWalkScope(const TWalkScope&) = delete;
    TWalkScope& operator=(const TWalkScope&) = delete;

private:
    int& depth_;
    std::vector<std::unique_ptr<TType>>& detached_;
};

}  // namespace

TTypes::TTypes(const TTypeEnvironment& env) : Env(env) {}

TTypes::~TTypes() {
    Clear();
}

TType* TTypes::Items(int index) const {
    // A negative index becomes a huge unsigned value, so at() throws std::out_of_range for it just
    // as for an index past the end.
    return items_.at(static_cast<std::size_t>(index)).get();
}

int TTypes::IndexOf(const TType* t) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == t)
            return static_cast<int>(i);
    return -1;
}

TType* TTypes::Find(std::string_view name) const {
    if (name.empty()) {
        for (const auto& t : items_)
            if (t->name_.empty())
                return t.get();
        return nullptr;
    }
    const TFirstOfName* found = names_.Find(name);
    return found ? found->first : nullptr;
}

// The index reads an entry's name through its first type, so name_ must already be set here and
// must not change while the type is indexed.
void TTypes::IndexName(TType* t) {
    if (t->name_.empty())
        return;
    auto [entry, added] = names_.Insert(TFirstOfName{t, 1});
    if (added)
        return;
    ++entry->count;
    // A rename can give an older type a name that a newer one already bears. If the type with
    // order 7 holds the name and the one with order 3 takes it, the entry switches to 3, as a
    // search in collection order would find it first.
    if (t->order_ < entry->first->order_)
        entry->first = t;
}

// Before the type's name changes or it leaves the collection.
void TTypes::UnindexName(TType* t) {
    if (t->name_.empty())
        return;
    TFirstOfName* entry = names_.Find(t->name_);
    if (!entry)
        return;
    // Erase must come while the type still has its old name, because that name is the key being
    // looked up.
    if (--entry->count == 0) {
        names_.Erase(t->name_);
        return;
    }
    if (entry->first != t)
        return;
    // Types of one name are rare (only a file can hold them), so the next
    // one is looked for in order rather than kept in a list of its own.
    for (const auto& other : items_)
        if (other.get() != t && names_.NameMatches(other->name_, t->name_)) {
            // The replacement bears the same name under the index's comparison, so the entry
            // remains valid under its key. items_ is in creation order, so the first match is the
            // oldest one left.
            entry->first = other.get();
            return;
        }
}

TType* TTypes::Add(const TTypeClass& cls) {
    std::unique_ptr<TType> t = cls.Create(*this);
    TType* raw = t.get();
    // The type has no name yet and so enters no index. Numbers only grow, which keeps order_
    // rising along items_.
    raw->order_ = created_++;
    items_.push_back(std::move(t));
    raw->member_ = true;
    return raw;
}

void TTypes::Rename(TType* t, std::string name) {
    // Each collection has its own index, so the rename is handed to the collection that owns the
    // type.
    if (&t->Owner() != this) {
        t->Owner().Rename(t, std::move(name));
        return;
    }
    // A type already let go of is in no index.
    if (t->member_)
        UnindexName(t);
    // A type that has been let go of just changes its name; SetMembers indexes it under the
    // current one if it comes back.
    t->name_ = std::move(name);
    if (t->member_)
        IndexName(t);
}

TType* TTypes::Redefine(std::string name, const TTypeClass& cls) {
    // The search comes before Add because an empty name would otherwise find the fresh, still
    // nameless type and treat it as the one to replace.
    TType* old = Find(name);
    TType* fresh = Add(cls);
    if (old) {
        // References are moved over before the deletion, so that OnDelete finds fresh in the
        // places where old stood.
        ForEach([&](TType* t) { t->ReplaceType(old, fresh); });
        if (TimeZoneType == old)
            TimeZoneType = fresh;
        if (OnReplace)
            OnReplace(old, fresh);
        Delete(old);
    }
    // The name is given last, so during the callbacks a search for it does not lead to the fresh
    // type.
    Rename(fresh, std::move(name));
    return fresh;
}

void TTypes::Delete(TType* t) {
    // Deleting a type can make others delete themselves, and these may refer back to it. The
    // deleting_ list ends such a circle: when A removes B and B asks for A again, the second call
    // returns here.
    if (!Contains(t) || std::find(deleting_.begin(), deleting_.end(), t) != deleting_.end())
        return;
    deleting_.push_back(t);
    {
        // The scope keeps every type freed during OnDelete alive until the outermost deletion or
        // walk ends, so a type that deletes itself can still return from its own method.
        TWalkScope scope(walkDepth_, detached_);
        try {
            if (OnDelete)
                OnDelete(t);
        } catch (...) {
            // The position is searched for again because nested deletions add and remove entries
            // meanwhile. Without this removal a failed deletion would block every later attempt
            // for the type.
            deleting_.erase(std::find(deleting_.begin(), deleting_.end(), t));
            throw;
        }
        deleting_.erase(std::find(deleting_.begin(), deleting_.end(), t));
        Free(t);
    }
}

void TTypes::Free(TType* t) {
    // OnDelete may already have freed the type, in which case it is no longer found and nothing is
    // left to do.
    int i = IndexOf(t);
    if (i < 0)
        return;
    if (TimeZoneType == t)
        TimeZoneType = nullptr;
    // This must come before the pointer is moved out: the search for the next type of the same
    // name reads every entry of items_ and would meet a null one.
    UnindexName(t);
    std::unique_ptr<TType> owned = std::move(items_[static_cast<std::size_t>(i)]);
    items_.erase(items_.begin() + i);
    owned->member_ = false;
    // If neither branch takes the object, it is destroyed when this function returns.
    if (KeepFreed)
        kept_.push_back(std::move(owned));
    else if (walkDepth_ > 0)
        detached_.push_back(std::move(owned));
}

void TTypes::ForEach(const std::function<void(TType*)>& visit) {
    // The visitor may add or remove types, which would upset a loop over items_ itself. Types
    // added during the walk are not in the copy and so are not visited.
    std::vector<TType*> snapshot;
    snapshot.reserve(items_.size());
    for (const auto& t : items_)
        snapshot.push_back(t.get());
    TWalkScope scope(walkDepth_, detached_);
    // Nothing is freed before the scope ends, so every address in the
    // snapshot is a live object, and one that has left the collection says so.
    for (TType* t : snapshot)
        if (t->member_)
            visit(t);
}

void TTypes::Clear() {
    TimeZoneType = nullptr;
    names_.Clear();
    // A walk under way checks this flag and skips the types that remain in its snapshot.
    for (auto& t : items_)
        t->member_ = false;
    if (KeepFreed || walkDepth_ > 0) {
        auto& keep = KeepFreed ? kept_ : detached_;
        for (auto& t : items_)
            keep.push_back(std::move(t));
    }
    items_.clear();
}

void TTypes::ReleaseFreed() {
    // A walk under way may still hold one of them.
    if (walkDepth_ > 0)
        for (auto& t : kept_)
            detached_.push_back(std::move(t));
    // After a move to detached_ only null pointers are left here; otherwise this destroys the
    // types.
    kept_.clear();
}

void TTypes::SetMembers(const std::vector<TType*>& members) {
    // All current and kept types are pooled first, so that a member can come from either list.
    // Types in detached_ cannot be brought back.
    std::vector<std::unique_ptr<TType>> pool;
    pool.reserve(items_.size() + kept_.size());
    for (auto* from : {&items_, &kept_}) {
        for (auto& t : *from)
            pool.push_back(std::move(t));
        from->clear();
    }
    std::unordered_map<const TType*, std::size_t> place;
    place.reserve(pool.size());
    for (std::size_t i = 0; i < pool.size(); ++i)
        place.emplace(pool[i].get(), i);
    for (TType* t : members) {
        auto it = place.find(t);
        // A taken slot is null, so an address named twice is added once, and an address found in
        // neither list is passed over.
        if (it != place.end() && pool[it->second])
            items_.push_back(std::move(pool[it->second]));
    }
    for (auto& t : pool)
        if (t) {
            // Types not named go to kept_ whatever KeepFreed says, so a later restore can still
            // name them.
            t->member_ = false;
            kept_.push_back(std::move(t));
        }
    // The order of creation is the order of the collection again.
    names_.Clear();
    std::uint64_t order = 0;
    for (auto& t : items_) {
        t->member_ = true;
        // Numbers are given afresh because the restored sequence may differ from the old one, and
        // IndexName relies on them to choose the first of equal names.
        t->order_ = order++;
        IndexName(t.get());
    }
    // Never lowers the counter: with created_ at 12 and 5 members, these get 0 to 4 and the next
    // type added gets 12, still after all of them.
    created_ = std::max(created_, order);
}

// ---------------------------------------------------------------------------
// Lookups

TType* FindType(const TTypes& types, std::string_view name) {
    return types.Find(name);
}

void GetTypeNames(const TTypes& types, TStringList& list) {
    list.Clear();
    for (int i = 0; i < types.Count(); ++i) {
        const std::string& name = types.Items(i)->Name();
        if (name.empty())
            continue;
        char c = name[0];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            list.Add(name);
    }
}
