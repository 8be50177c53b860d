#include "types/TypesFile.h"

#include "platform/Errors.h"
#include "platform/Stream.h"
#include "reffiles/RefStream.h"
#include "shell/Texts.h"
#include "types/PropTypeSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* TimeZoneTypeName = " TimeZone";

// While records are read, their type references go through an index of the
// collection's names: a large file names thousands of types.
class TReadingScope {
public:
    explicit TReadingScope(TTypes& types) : types_(types), index_(types) {
        types_.ReadingIndex = &index_;
    }
    ~TReadingScope() { types_.ReadingIndex = nullptr; }
    TReadingScope(const TReadingScope&) = delete;
    TReadingScope& operator=(const TReadingScope&) = delete;

private:
    TTypes& types_;
    TTypeNameIndex index_;
};

void ReadRecords(TTypes& types, std::string bytes) {
    TReadingScope scope(types);
    THTMLRefStream reader = THTMLRefStream::CreateReader(std::move(bytes));
    if (reader.ReadRawU32() != FileCode::Types)
        throw EAbort();
    reader.ResetChecksum();
    // There is no record count: records follow each other up to the end, and
    // a file with none fails on its first read.
    do {
        const TTypeClass* cls = TypeClassOfKind(reader.ReadInt());
        if (!cls)
            throw EAbort();
        types.Add(*cls)->Load(reader);
        reader.ReadChecksum();
    } while (!reader.AtEnd());
}

bool WrittenOnItsOwn(const TType& t) {
    return !t.Name.empty() && static_cast<unsigned char>(t.Name[0]) > ' ';
}

class TTypesWriter {
public:
    explicit TTypesWriter(TStream& target) : writer_(THTMLRefStream::CreateWriter(target)) {}

    void Start() {
        writer_.WriteRawU32(FileCode::Types);
        writer_.ResetChecksum();
    }

    void Write(TType& t) {
        // A type without a kind number (the time zone) has no record: the
        // reader could not take it back.
        if (t.Stored || t.Kind() < 0 || Pending(t))
            return;
        pending_.push_back(&t);
        std::vector<TType*> needed;
        ForEachStoredDependency(t, [&](TType* d) { needed.push_back(d); });
        // A type met again while its own dependencies are being written
        // belongs to a cycle; it is written once, where the walk began, so
        // saving ends and every record stays readable.
        for (TType* d : needed)
            Write(*d);
        writer_.WriteInt(t.Kind());
        t.Store(writer_);
        t.Stored = true;
        writer_.WriteChecksum();
        pending_.pop_back();
        ++written_;
    }

    int Written() const { return written_; }

private:
    bool Pending(const TType& t) const {
        return std::find(pending_.begin(), pending_.end(), &t) != pending_.end();
    }

    THTMLRefStream writer_;
    std::vector<const TType*> pending_;
    int written_ = 0;
};

void ClearStored(TTypes& types) {
    for (int i = 0; i < types.Count(); ++i)
        types.Items(i)->Stored = false;
}

}  // namespace

std::string_view TTypeNameIndex::TNameOfType::operator()(const TType* t) const {
    return t->Name;
}

void TTypeNameIndex::Sync() {
    if (removals_ != types_.Removals() || indexed_ > types_.Count()) {
        first_.Clear();
        indexed_ = 0;
        removals_ = types_.Removals();
    }
    for (; indexed_ < types_.Count(); ++indexed_)
        first_.Insert(types_.Items(indexed_));
}

TType* TTypeNameIndex::Find(std::string_view name) {
    Sync();
    TType** found = first_.Find(name);
    return found ? *found : nullptr;
}

void ForEachStoredDependency(const TType& t, const std::function<void(TType*)>& visit) {
    t.ForEachReferencedType(visit);
    // Written ahead as well when it is no member, so that the reader finds it
    // by name; a default type among the members is already there.
    if (const auto* u = dynamic_cast<const TUnionType*>(&t); u && u->DefaultType) {
        bool member = false;
        for (int i = 0; i < u->Members.Count() && !member; ++i)
            member = u->MemberType(i) == u->DefaultType;
        if (!member)
            visit(u->DefaultType);
    }
}

void LoadTypes(TTypes& types, TStream& content) {
    std::string bytes = ReadRest(content);
    // The content is read once on the side first: the date and time types of
    // the file rebuild their part types by name, which in the collection
    // itself could replace types it held before, and those could not be
    // given back after a failure. A collection that holds nothing yet (as at
    // every start-up) has nothing to lose that way: there a failure is undone
    // by emptying it again, and the content is read once.
    const bool empty = types.Count() == 0;
    if (!empty) {
        TTypes trial(types.Env);
        ReadRecords(trial, bytes);
    }

    std::vector<const TType*> before;
    before.reserve(static_cast<std::size_t>(types.Count()));
    for (int i = 0; i < types.Count(); ++i)
        before.push_back(types.Items(i));
    try {
        ReadRecords(types, std::move(bytes));
    } catch (...) {
        if (empty) {
            types.Clear();
            throw;
        }
        // Only a failure the trial could not meet (out of memory) ends here.
        for (int i = types.Count() - 1; i >= 0; --i) {
            TType* t = types.Items(i);
            if (std::find(before.begin(), before.end(), t) == before.end())
                types.Free(t);
        }
        throw;
    }

    TType* zone = types.Add<TTZType>();
    zone->Name = TimeZoneTypeName;
    types.TimeZoneType = zone;
    types.Modified = false;
}

void SaveTypes(TTypes& types, TStream& target) {
    try {
        TTypesWriter writer(target);
        writer.Start();
        for (int i = 0; i < types.Count(); ++i) {
            TType* t = types.Items(i);
            if (WrittenOnItsOwn(*t))
                writer.Write(*t);
        }
        // The reader takes at least one record: a file of none could be
        // written, but never opened again.
        if (writer.Written() == 0)
            throw EError(Texts::TypesFileWouldBeEmpty);
    } catch (...) {
        ClearStored(types);
        throw;
    }
    ClearStored(types);
    types.Modified = false;
}
