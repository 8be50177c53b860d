#include "types/TypesFile.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "encoding/RefStream.h"
#include "encoding/StorableText.h"
#include "platform/Collation.h"
#include "platform/Errors.h"
#include "platform/Stream.h"
#include "types/PropTypeSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* TimeZoneTypeName = " TimeZone";

void ReadRecords(TTypes& types, std::string bytes) {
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

// A hidden type is written for the types that need it, except the fallback:
// the files of the languages name it wherever an attribute's type was
// deleted, and those attributes must find it again.
bool WrittenOnItsOwn(const TType& t) {
    return (!t.Name().empty() && static_cast<unsigned char>(t.Name()[0]) > ' ') ||
           Collation::SameText(t.Name(), FallbackTypeName);
}

// The records of a save in file order, each type after the types it needs.
// Stored marks the types placed so far.
class TRecordOrder {
public:
    void Place(TType& t) {
        // A type without a kind number (the time zone) has no record: the
        // reader could not take it back.
        if (t.Stored || t.Kind() < 0 || Pending(t))
            return;
        pending_.push_back(&t);
        std::vector<TType*> needed;
        ForEachStoredDependency(t, [&](TType* d) { needed.push_back(d); });
        // A type met again while its own dependencies are placed belongs to a
        // cycle; it is placed once, where the walk began, so saving ends and
        // every record stays readable.
        for (TType* d : needed)
            Place(*d);
        t.Stored = true;
        pending_.pop_back();
        order_.push_back(&t);
    }

    const std::vector<TType*>& Order() const { return order_; }

private:
    bool Pending(const TType& t) const {
        return std::find(pending_.begin(), pending_.end(), &t) != pending_.end();
    }

    std::vector<const TType*> pending_;
    std::vector<TType*> order_;
};

// A short string keeps only the low byte of its length: a longer text would
// come back cut, so the save is refused before anything is written.
void CheckTexts(const std::vector<TType*>& order) {
    for (const TType* t : order)
        ForEachStoredText(*t, [t](const char* field, const std::string& text) {
            if (!StorableText::Fits(text))
                throw EError(
                    Format(Texts::TypeTextTooLong, {field, StorableText::Shown(t->Name())}));
        });
}

void ClearStored(TTypes& types) {
    for (int i = 0; i < types.Count(); ++i)
        types.Items(i)->Stored = false;
}

}  // namespace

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
    types.Rename(zone, TimeZoneTypeName);
    types.TimeZoneType = zone;
    types.Modified = false;
}

void SaveTypes(TTypes& types, TStream& target) {
    try {
        TRecordOrder records;
        for (int i = 0; i < types.Count(); ++i) {
            TType* t = types.Items(i);
            if (WrittenOnItsOwn(*t))
                records.Place(*t);
        }
        // The reader takes at least one record: a file of none could be
        // written, but never opened again.
        if (records.Order().empty())
            throw EError(Texts::TypesFileWouldBeEmpty);
        CheckTexts(records.Order());

        THTMLRefStream writer = THTMLRefStream::CreateWriter(target);
        writer.WriteRawU32(FileCode::Types);
        writer.ResetChecksum();
        for (const TType* t : records.Order()) {
            writer.WriteInt(t->Kind());
            t->Store(writer);
            writer.WriteChecksum();
        }
    } catch (...) {
        ClearStored(types);
        throw;
    }
    ClearStored(types);
    types.Modified = false;
}
