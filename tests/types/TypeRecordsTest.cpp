/*
 * Checks the byte layout of stored type records and what loading makes of them. A test builds a
 * type in `source`, stores its body to memory and compares the bytes with a body written out by
 * hand with TBytes. The bytes are then loaded into a new type in `target`, and RoundTrip stores
 * that type again to show that nothing was lost. References to other types travel as names and are
 * looked up in the receiving collection, so the fixture gives both collections the same named
 * types. Damaged bodies must end in EAbort.
 */
#include "encoding/RefStream.h"
#include "platform/Errors.h"
#include "platform/Stream.h"
#include "types/PropTypeSupport.h"
#include "types/SystemLists.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Expected record bodies, written out item by item.
class TBytes {
public:
    TBytes& Byte(std::uint8_t v) {
        bytes_.push_back(static_cast<char>(v));
        return *this;
    }
    TBytes& Word(std::uint16_t v) { return Byte(v & 0xFF).Byte(v >> 8); }
    // Low byte first, four bytes. The cast to unsigned comes before the shifts so that a negative
    // value gives its two's complement bytes: -5 becomes FB FF FF FF.
    TBytes& Int(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        return Byte(u & 0xFF).Byte((u >> 8) & 0xFF).Byte((u >> 16) & 0xFF).Byte(u >> 24);
    }
    // One length byte, then the characters with no terminator. The cast keeps just the low eight
    // bits of the size, so a text passed here must not exceed 255 characters.
    TBytes& Str(const std::string& s) {
        Byte(static_cast<std::uint8_t>(s.size()));
        bytes_ += s;
        return *this;
    }
    TBytes& Base(const std::string& name, const std::string& description, bool hasEditor) {
        return Str(name).Str(description).Byte(hasEditor ? 1 : 0);
    }
    const std::string& Get() const { return bytes_; }

private:
    std::string bytes_;
};

std::string StoreBody(const TType& t) {
    TMemoryStream target;
    THTMLRefStream writer = THTMLRefStream::CreateWriter(target);
    t.Store(writer);
    return target.Bytes();
}

class TypeRecords : public ::testing::Test {
protected:
    TypeRecords()
        : source(TTypeEnvironment{&lists, false, true, nullptr}),
          target(TTypeEnvironment{&lists, false, true, nullptr}) {
        // Set before any load, because a URL type with preset 2 takes its filter from this entry
        // rather than from its body.
        lists.URLFilters[2] = "All video files (*.avi)|*.avi";
        // The types a record refers to exist on both sides under the same names.
        for (TTypes* types : {&source, &target}) {
            for (const char* name : {"Length", "Color", " Hidden"}) {
                TType* t = types->Add<TTextType>();
                types->Rename(t, name);
            }
        }
    }

    // Gives null for a name that is not there; the union test relies on this to get a member
    // without a type.
    TType* In(TTypes& types, const std::string& name) { return FindType(types, name); }

    // Loads a body into a new object of the class in `target`; the whole body
    // must be consumed.
    template <class T> T* LoadBody(const std::string& bytes) {
        THTMLRefStream reader = THTMLRefStream::CreateReader(bytes);
        T* t = target.Add<T>();
        t->Load(reader);
        EXPECT_TRUE(reader.AtEnd()) << "unread bytes: " << reader.Size() - reader.Position();
        return t;
    }

    // Stores `t`, compares the bytes with the layout, loads them back and
    // stores the loaded type again: the same bytes must come out.
    template <class T> T* RoundTrip(const T& t, const TBytes& expected) {
        std::string bytes = StoreBody(t);
        EXPECT_EQ(bytes, expected.Get()) << t.Class().ClassName;
        T* loaded = LoadBody<T>(bytes);
        EXPECT_EQ(StoreBody(*loaded), bytes) << t.Class().ClassName;
        EXPECT_EQ(loaded->Name(), t.Name());
        EXPECT_EQ(loaded->Description, t.Description);
        return loaded;
    }

    // Declared before the collections whose environments take its address, so it is constructed
    // before them and destroyed after them.
    TSystemLists lists;
    TTypes source;
    TTypes target;
};

}  // namespace

TEST_F(TypeRecords, BaseBodyClasses) {
    // Colour, plain, style, identifier and font types store the base body only.
    const TTypeClass* classes[] = {&TType::StaticClass(), &TColorType::StaticClass(),
                                   &TStyleType::StaticClass(), &TIdentType::StaticClass(),
                                   &TFontType::StaticClass()};
    for (const TTypeClass* c : classes) {
        TType* t = source.Add(*c);
        source.Rename(t, "N");
        t->Description = "D";
        t->HasEditor = true;
        // T is deduced as TType from the static type, so whichever class wrote the body, a plain
        // TType reads it back. That works because these bodies hold nothing beyond the base items.
        TType* loaded = RoundTrip(*t, TBytes().Base("N", "D", true));
        EXPECT_TRUE(loaded->HasEditor);
    }
    auto* style = source.Add<TStyleType>();
    style->Format = 0;  // not part of the body
    // The stored object held 0 and the loaded one shows 2, so the value comes from the loading
    // side and not from the bytes.
    EXPECT_EQ(LoadBody<TStyleType>(StoreBody(*style))->Format, 2);
}

TEST_F(TypeRecords, FontKeepsTheMembersItsConstructorBinds) {
    // FontStyle has to be in `target` before the font is added there. The body carries no members,
    // so the six members and the link from member 0 to this list type arise on the receiving side.
    auto* style = target.Add<TListType>();
    target.Rename(style, "FontStyle");
    auto* font = source.Add<TFontType>();
    source.Rename(font, "Font");
    auto* loaded = RoundTrip(*font, TBytes().Base("Font", "", false));
    EXPECT_EQ(loaded->Members.Count(), 6);
    EXPECT_EQ(loaded->MemberType(0), style);
}

TEST_F(TypeRecords, TextType) {
    auto* t = source.Add<TTextType>();
    source.Rename(t, "Caption");
    t->Description = "A short text";
    t->Format = -1;
    t->MaxLength = 2147483647;
    auto* loaded =
        RoundTrip(*t, TBytes().Base("Caption", "A short text", false).Int(-1).Int(2147483647));
    EXPECT_EQ(loaded->Format, -1);
    EXPECT_EQ(loaded->MaxLength, 2147483647);
}

TEST_F(TypeRecords, URLTypeWithOwnFilter) {
    auto* t = source.Add<TURLType>();
    source.Rename(t, "Url");
    t->HasEditor = true;
    t->Format = 6;
    t->MaxLength = 80;
    t->Filter = "Pages (*.htm)|*.htm";
    t->FilterIndex = 1;
    t->DefaultExtension = "htm";
    // The 0 after the two integers is the filter preset. With no preset the filter text, its index
    // and the default extension follow in the body.
    auto* loaded = RoundTrip(*t, TBytes()
                                     .Base("Url", "", true)
                                     .Int(6)
                                     .Int(80)
                                     .Byte(0)
                                     .Str("Pages (*.htm)|*.htm")
                                     .Int(1)
                                     .Str("htm"));
    EXPECT_EQ(loaded->Filter, t->Filter);
    EXPECT_EQ(loaded->FilterIndex, 1);
    EXPECT_EQ(loaded->DefaultExtension, "htm");
}

TEST_F(TypeRecords, URLTypeWithPresetTakesThePresetFilter) {
    auto* t = source.Add<TURLType>();
    source.Rename(t, "Video");
    // A preset of 2 ends the body right after the preset byte. Index 3 and extension avi are
    // therefore not carried over: the loaded type takes its filter from URLFilters[2] and starts
    // with index 1.
    t->FilterPreset = 2;
    t->Filter = "whatever is here is not stored";
    t->FilterIndex = 3;
    t->DefaultExtension = "avi";
    auto* loaded = RoundTrip(*t, TBytes().Base("Video", "", false).Int(0).Int(0).Byte(2));
    EXPECT_EQ(loaded->FilterPreset, 2);
    EXPECT_EQ(loaded->Filter, "All video files (*.avi)|*.avi");
    EXPECT_EQ(loaded->FilterIndex, 1);
    EXPECT_EQ(loaded->DefaultExtension, "");

    t->FilterPreset = 9;  // beyond the presets: no filter, number kept
    auto* odd = LoadBody<TURLType>(StoreBody(*t));
    EXPECT_EQ(odd->FilterPreset, 9);
    EXPECT_EQ(odd->Filter, "");
}

TEST_F(TypeRecords, ListTypeWithOwnValues) {
    struct Case {
        bool caseSensitive;
        std::uint8_t mark;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
        auto* t = source.Add<TListType>();
        source.Rename(t, "Align");
        // Case sensitivity lies in the class of the value list, not in a flag of the type, so the
        // list is swapped before any value is added; values added earlier would go with the old
        // list.
        if (c.caseSensitive)
            t->Values = std::make_unique<TCaseSensitiveStringList>();
        t->Values->Add("left=Align left");
        t->Values->Add("right");
        t->Values->Add("left=Align left");  // duplicates survive
        t->ListOnly = true;
        t->Logical = true;
        // The four bytes after the base hold two flags, the system list number and the case mark.
        // The number is second and the mark third; then come the count of 3 and each value whole,
        // with the part after the equals sign.
        auto* loaded = RoundTrip(*t, TBytes()
                                         .Base("Align", "", false)
                                         .Byte(1)
                                         .Byte(0)
                                         .Byte(c.mark)
                                         .Byte(1)
                                         .Int(3)
                                         .Str("left=Align left")
                                         .Str("right")
                                         .Str("left=Align left"));
        EXPECT_EQ(loaded->CaseSensitive(), c.caseSensitive);
        EXPECT_EQ(loaded->Values->ToVector(), t->Values->ToVector());
        EXPECT_TRUE(loaded->ListOnly);
        EXPECT_TRUE(loaded->Logical);
    }
}

TEST_F(TypeRecords, ListTypeBoundToASystemListStoresNoValues) {
    auto* t = source.Add<TListType>();
    source.Rename(t, "Lang");
    // Bound to list 3, the body ends after its four bytes without even a count, so the value added
    // next must leave no trace in it.
    t->SystemList = 3;
    t->Values->Add("copied from the system list");
    auto* loaded = RoundTrip(*t, TBytes().Base("Lang", "", false).Byte(0).Byte(3).Byte(0).Byte(0));
    EXPECT_EQ(loaded->SystemList, 3);
    ASSERT_NE(loaded->Values, nullptr);
    EXPECT_TRUE(loaded->Values->Empty());
}

TEST_F(TypeRecords, ObjectReferenceStoresNoListItems) {
    auto* t = source.Add<TObjectRefType>();
    source.Rename(t, "Ref");
    t->ListName = "ids";
    t->Prefix = "#";
    t->SelfReference = true;
    auto* loaded = RoundTrip(*t, TBytes().Base("Ref", "", false).Str("ids").Str("#").Byte(1));
    EXPECT_EQ(loaded->ListName, "ids");
    EXPECT_EQ(loaded->Prefix, "#");
    EXPECT_TRUE(loaded->SelfReference);
    EXPECT_EQ(loaded->Values, nullptr);
}

TEST_F(TypeRecords, NumericType) {
    auto* t = source.Add<TNumericType>();
    source.Rename(t, "Length");
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int constant. The stored bytes are 00 00 00 80.
    t->MinValue = -2147483647 - 1;
    t->MaxValue = 2147483647;
    t->IntegerOnly = true;
    // Splits into three units: the blank line in the middle counts as an item and is stored with
    // length 0, while the final line break adds no fourth.
    t->Units.SetText("px\r\n\r\nem\r\n");
    auto* loaded = RoundTrip(*t, TBytes()
                                     .Base("Length", "", false)
                                     .Int(-2147483647 - 1)
                                     .Int(2147483647)
                                     .Byte(1)
                                     .Int(3)
                                     .Str("px")
                                     .Str("")
                                     .Str("em"));
    EXPECT_EQ(loaded->Units.ToVector(), (std::vector<std::string>{"px", "", "em"}));
    EXPECT_EQ(loaded->MinValue, t->MinValue);
    EXPECT_TRUE(loaded->IntegerOnly);
}

TEST_F(TypeRecords, ArrayType) {
    auto* t = source.Add<TArrayType>();
    source.Rename(t, "Lengths");
    t->HasEditor = true;
    t->ElementType = In(source, "Length");
    t->Separator = ",";
    // Counts travel as 16-bit words. -2 is stored as 0xFFFE and must come back as -2, so the
    // loader has to keep the sign; 0x7FFF is the largest positive value that fits.
    t->MinCount = -2;
    t->MaxCount = 0x7FFF;
    t->AllowDuplicates = true;
    t->GroupSize = 4;
    // RoundTrip does not fit here: loading clears HasEditor, so storing the loaded type again
    // would write 0 where this body has 1.
    std::string bytes = StoreBody(*t);
    EXPECT_EQ(bytes, TBytes()
                         .Base("Lengths", "", true)
                         .Word(0xFFFE)
                         .Word(0x7FFF)
                         .Byte(',')
                         .Byte(1)
                         .Byte(4)
                         .Str("Length")
                         .Get());
    auto* loaded = LoadBody<TArrayType>(bytes);
    EXPECT_FALSE(loaded->HasEditor);  // whatever the byte said
    EXPECT_EQ(loaded->ElementType, In(target, "Length"));
    EXPECT_EQ(loaded->Separator, ",");
    EXPECT_EQ(loaded->MinCount, -2);
    EXPECT_EQ(loaded->MaxCount, 0x7FFF);
    EXPECT_TRUE(loaded->AllowDuplicates);
    EXPECT_EQ(loaded->GroupSize, 4);
}

TEST_F(TypeRecords, ArrayWithoutElementOrSeparator) {
    auto* t = source.Add<TArrayType>();
    source.Rename(t, "Loose");
    auto* loaded = RoundTrip(
        *t, TBytes().Base("Loose", "", false).Word(0).Word(0).Byte(0).Byte(0).Byte(0).Str(""));
    EXPECT_EQ(loaded->ElementType, nullptr);
    EXPECT_EQ(loaded->Separator, "");

    // An empty type name binds nothing, even when some type has an empty name.
    target.Add<TType>();
    EXPECT_EQ(LoadBody<TArrayType>(StoreBody(*t))->ElementType, nullptr);
}

TEST_F(TypeRecords, FunctionType) {
    auto* t = source.Add<TFunctionType>();
    source.Rename(t, "Rgb");
    t->FunctionName = "rgb";
    t->FreeParameters = true;
    // Each parameter is a name with its type attached as the object. The body writes them as pairs
    // of name and type name after the count, and a parameter without a type keeps its place
    // through a name of length 0.
    t->Parameters.AddObject("r", In(source, "Length"));
    t->Parameters.AddObject("g", nullptr);
    t->Parameters.AddObject("b", In(source, " Hidden"));
    auto* loaded = RoundTrip(*t, TBytes()
                                     .Base("Rgb", "", false)
                                     .Str("rgb")
                                     .Byte(1)
                                     .Int(3)
                                     .Str("r")
                                     .Str("Length")
                                     .Str("g")
                                     .Str("")
                                     .Str("b")
                                     .Str(" Hidden"));
    EXPECT_EQ(loaded->Parameters.ToVector(), (std::vector<std::string>{"r", "g", "b"}));
    EXPECT_EQ(loaded->ParameterType(0), In(target, "Length"));
    EXPECT_EQ(loaded->ParameterType(1), nullptr);
    EXPECT_EQ(loaded->ParameterType(2), In(target, " Hidden"));
    EXPECT_TRUE(loaded->FreeParameters);
}

TEST_F(TypeRecords, UnionFamily) {
    const TTypeClass* classes[] = {&TUnionType::StaticClass(), &TCombinedType::StaticClass(),
                                   &TRecordType::StaticClass()};
    for (const TTypeClass* c : classes) {
        auto* t = static_cast<TUnionType*>(source.Add(*c));
        source.Rename(t, "Border");
        t->Members.AddObject("width", In(source, "Length"));
        t->Members.AddObject("color", In(source, "Color"));
        // The lookup finds nothing and the member gets a null type. The member itself is still
        // stored and loaded, so positions of members do not shift.
        t->Members.AddObject("gone", In(source, "NoSuchType"));
        t->ShowAsSubproperties = true;
        t->Separator = "/";
        t->DefaultType = In(source, "Color");
        std::string bytes = StoreBody(*t);
        EXPECT_EQ(bytes, TBytes()
                             .Base("Border", "", false)
                             .Int(3)
                             .Str("width")
                             .Str("Length")
                             .Str("color")
                             .Str("Color")
                             .Str("gone")
                             .Str("")
                             .Byte(1)
                             .Byte('/')
                             .Str("Color")
                             .Get())
            << c->ClassName;
        // Loaded by hand because RoundTrip would deduce TUnionType and build a plain union for all
        // three classes, and because the new type needs a member in place before Load.
        THTMLRefStream reader = THTMLRefStream::CreateReader(bytes);
        auto* loaded = static_cast<TUnionType*>(target.Add(*c));
        loaded->Members.AddObject("stale", nullptr);  // the members are read afresh
        loaded->Load(reader);
        EXPECT_TRUE(reader.AtEnd());
        EXPECT_EQ(loaded->Members.ToVector(), (std::vector<std::string>{"width", "color", "gone"}));
        EXPECT_EQ(loaded->MemberType(1), In(target, "Color"));
        EXPECT_EQ(loaded->MemberType(2), nullptr);
        EXPECT_EQ(loaded->DefaultType, In(target, "Color"));
        EXPECT_EQ(loaded->Separator, "/");
        EXPECT_TRUE(loaded->ShowAsSubproperties);
        EXPECT_EQ(StoreBody(*loaded), bytes);
    }
}

TEST_F(TypeRecords, ObjectType) {
    auto* t = source.Add<TObjectType>();
    source.Rename(t, "Id");
    t->ListName = "ids";
    t->CheckState = 1;  // not stored
    auto* loaded = RoundTrip(*t, TBytes().Base("Id", "", false).Str("ids"));
    EXPECT_EQ(loaded->ListName, "ids");
    EXPECT_EQ(loaded->CheckState, 0);
}

TEST_F(TypeRecords, DateTimeTypeRebuildsItsPartTypes) {
    struct Case {
        const char* format;
        bool datePart;
        bool timePart;
    };
    // A single-letter format makes no part types, while a combined one makes a part for the date
    // or time it contains: "d t z" gives both, "d-m" the date alone. The parts themselves have
    // format "d" or "t", so the rebuilding stops after one level.
    for (const Case& c :
         {Case{"d t z", true, true}, Case{"d", false, false}, Case{"t", false, false},
          Case{"z", false, false}, Case{"d-m", true, false}}) {
        // A fresh collection for each case, since the part names are the same in all of them and
        // parts left from one case would be found in the next.
        TTypes types(TTypeEnvironment{&lists, false, true, nullptr});
        auto* t = source.Add<TDateTimeType>();
        source.Rename(t, "Stamp");
        t->Format = c.format;
        t->DateFormat = "dd.MM.yyyy";
        t->TimeFormat = "HH:mm";
        std::string bytes = StoreBody(*t);
        EXPECT_EQ(
            bytes,
            TBytes().Base("Stamp", "", false).Str(c.format).Str("dd.MM.yyyy").Str("HH:mm").Get());
        THTMLRefStream reader = THTMLRefStream::CreateReader(bytes);
        auto* loaded = types.Add<TDateTimeType>();
        loaded->Load(reader);
        EXPECT_EQ(loaded->Format, c.format);
        EXPECT_EQ(types.Count(), 1 + c.datePart + c.timePart) << c.format;
        auto* date = static_cast<TDateTimeType*>(FindType(types, " Stamp-date"));
        auto* time = static_cast<TDateTimeType*>(FindType(types, " Stamp-time"));
        EXPECT_EQ(date != nullptr, c.datePart) << c.format;
        EXPECT_EQ(time != nullptr, c.timePart) << c.format;
        if (date) {
            EXPECT_EQ(date->Format, "d");
            EXPECT_EQ(date->DateFormat, "dd.MM.yyyy");
            EXPECT_EQ(date->TimeFormat, "");
            EXPECT_EQ(loaded->GetSubpropertyType("date"), date);
        }
        if (time) {
            EXPECT_EQ(time->Format, "t");
            EXPECT_EQ(time->DateFormat, "");
            EXPECT_EQ(time->TimeFormat, "HH:mm");
        }
    }
}

TEST_F(TypeRecords, DateTimePartsReplaceEarlierPartsOfTheSameName) {
    auto* user = target.Add<TUnionType>();
    target.Rename(user, "UsesPart");
    auto* oldPart = target.Add<TDateTimeType>();
    target.Rename(oldPart, " Stamp-date");
    // The union holds a pointer to the old part, so replacing the part has to redirect this
    // member; the check on member 0 below covers it.
    user->Members.AddObject("d", oldPart);

    auto* t = source.Add<TDateTimeType>();
    source.Rename(t, "Stamp");
    t->Format = "d t";
    t->DateFormat = "d/M/yy";
    auto* loaded = LoadBody<TDateTimeType>(StoreBody(*t));
    TType* part = FindType(target, " Stamp-date");
    ASSERT_NE(part, nullptr);
    int parts = 0;
    // Walks the collection because FindType returns one match and would not reveal a second part
    // of the same name.
    for (int i = 0; i < target.Count(); ++i)
        parts += target.Items(i)->Name() == " Stamp-date";
    EXPECT_EQ(parts, 1);
    // Seven types remain: the three from the fixture, UsesPart, Stamp, the date part and the time
    // part. The date part is thus at index 5, behind its owner.
    EXPECT_EQ(target.Items(target.Count() - 2), part);  // the new part comes last, before time
    EXPECT_EQ(user->MemberType(0), part);
    EXPECT_EQ(static_cast<TDateTimeType*>(part)->DateFormat, "d/M/yy");
    EXPECT_EQ(loaded->GetSubpropertyType("date"), part);
}

TEST_F(TypeRecords, DamagedBodiesAbort) {
    auto* list = source.Add<TListType>();
    source.Rename(list, "Align");
    list->Values->Add("left");
    std::string good = StoreBody(*list);

    // Cuts into the last value: its length byte still says 4, but only "le" follows.
    std::string truncated = good.substr(0, good.size() - 2);
    std::string negative =
        TBytes().Base("Align", "", false).Byte(0).Byte(0).Byte(0).Byte(0).Int(-1).Get();
    // The count claims 2147483647 values and the body ends right there, so loading has to fail on
    // the missing data.
    std::string hugeCount =
        TBytes().Base("Align", "", false).Byte(0).Byte(0).Byte(0).Byte(0).Int(0x7FFFFFFF).Get();
    std::string numeric = TBytes().Base("N", "", false).Int(0).Int(0).Byte(0).Int(-5).Get();
    for (const std::string& bytes : {truncated, negative, hugeCount}) {
        THTMLRefStream reader = THTMLRefStream::CreateReader(bytes);
        EXPECT_THROW(target.Add<TListType>()->Load(reader), EAbort);
    }
    THTMLRefStream reader = THTMLRefStream::CreateReader(numeric);
    EXPECT_THROW(target.Add<TNumericType>()->Load(reader), EAbort);
    THTMLRefStream empty = THTMLRefStream::CreateReader(std::string());
    EXPECT_THROW(target.Add<TUnionType>()->Load(empty), EAbort);
}
