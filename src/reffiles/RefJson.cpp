/*
 * Converts the binary reference files to a JSON tree and back by running one set of layout
 * templates against either of two walkers, TReader (bytes to JSON) and TWriter (JSON to bytes).
 * Each walker picks the layout from the file code or the "file" name and hands itself to Layout,
 * which calls its Text, Byte, Records and similar operations in byte order. Both keep a cursor on
 * the current JSON object and a path of the current item, which ends up in any ERefJsonError. The
 * reader can also walk records without building them, to yield their byte spans or leave them out
 * of the tree. Dump, Build, Check, ReadTree and RecordSpans each set up a fresh walker and run it
 * once.
 */
#include "reffiles/RefJson.h"
#include "reffiles/RefJsonTree.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "encoding/RefStream.h"
#include "platform/CodePage.h"
#include "platform/Stream.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace RefJson {

namespace {

// Joins what is known of the place: path "tags[0].name" with offset 12 gives "tags[0].name (byte
// 12): reason", offset alone gives "byte 12: reason", and with neither the reason stands by
// itself.
std::string Describe(const std::string& path, std::int64_t offset, const std::string& reason) {
    std::string where = path;
    if (offset != ERefJsonError::NoOffset)
        where += (where.empty() ? "byte " : " (byte ") + std::to_string(offset) +
                 (where.empty() ? "" : ")");
    return where.empty() ? reason : where + ": " + reason;
}

}  // namespace

// The base class is initialised before the members, so Describe still sees the full path and
// reason that the later initialisers move away.
ERefJsonError::ERefJsonError(std::string path, std::int64_t offset, std::string reason)
    : EError(Describe(path, offset, reason)), path_(std::move(path)), offset_(offset),
      reason_(std::move(reason)) {}

namespace {

using json = nlohmann::ordered_json;

// Ties the name in the document's "file" key to the code that opens the file. A new entry also
// needs a case in Layout; without one nothing after the code would be walked. Code 0 must stay
// unused, since TWriter::Run takes it for "no such layout".
struct TLayout {
    const char* name;
    std::uint32_t code;
};
// The directives-only ASP code is not listed: it is the "asp" layout with directivesOnly 1.
constexpr TLayout kLayouts[] = {
    {"types", FileCode::Types}, {"html", FileCode::HTML},     {"css", FileCode::CSS},
    {"ssi", FileCode::SSI},     {"asp", FileCode::ASP},       {"compat", FileCode::Compat},
    {"wml", FileCode::WML},     {"xml", FileCode::XML},       {"javascript", FileCode::JavaScript},
    {"php", FileCode::PHP},     {"ndx", FileCode::NameIndex}, {"ndo", FileCode::ObjectIndex},
};

// Type classes by the kind number stored in the types file.
constexpr const char* kTypeClasses[] = {
    "TArrayType",   "TColorType",     "TCombinedType", "TUnionType",  "TFunctionType", "TListType",
    "TNumericType", "TObjectRefType", "TObjectType",   "TTextType",   "TType",         "TURLType",
    "TFontType",    "TStyleType",     "TIdentType",    "TRecordType", "TDateTimeType"};
// Bounds the kind read from a file before it indexes kTypeClasses. The position in that table is
// the stored number, so entries may be appended but not reordered.
constexpr int kTypeClassCount = static_cast<int>(std::size(kTypeClasses));
// Must stay the index of "TDateTimeType" in kTypeClasses; TypeBody and Check both rely on it.
constexpr int kDateTimeKind = 16;

std::string Hex32(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", v);
    return buf;
}

// Bytes 0A and FF give "0A FF": each byte but the first brings its own leading space, so a piece
// takes at most three characters and the terminator.
std::string HexBytes(const std::uint8_t* b, std::size_t n) {
    std::string out;
    char buf[4];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", b[i]);
        out += buf;
    }
    return out;
}

// How the number of elements of an array is stored.
enum class TCount {
    Header,    // raw u32 right after the file code, then the check value starts afresh
    Raw,       // raw u32 between records
    U32,       // 32-bit count inside a record
    U16,       // 16-bit count inside a record
    Signed32,  // 32-bit signed count of the types file
};

// The JSON path of the item being read or written, for error messages.
class TPath {
public:
    // Cuts the path back to its earlier length when it goes out of scope, also while an exception
    // unwinds. Marks must therefore end in the reverse order of their making, which holds as long
    // as each is a local variable.
    class TMark {
    public:
        TMark(std::string& text, std::size_t len) : text_(text), len_(len) {}
        TMark(const TMark&) = delete;
        TMark& operator=(const TMark&) = delete;
        ~TMark() { text_.resize(len_); }

    private:
        std::string& text_;
        std::size_t len_;
    };

    // Nested marks build texts such as "tags[3].attributes[0].type"; the dot is left out at the
    // very start. A result that is dropped would undo the addition at once, hence nodiscard.
    [[nodiscard]] TMark Key(std::string_view key) {
        std::size_t len = text_.size();
        if (len)
            text_ += '.';
        text_ += key;
        return TMark(text_, len);
    }
    [[nodiscard]] TMark Index(std::size_t i) {
        std::size_t len = text_.size();
        text_ += '[' + std::to_string(i) + ']';
        return TMark(text_, len);
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// ---------------------------------------------------------------------------
// The layouts. Reading and writing walk the same description, so a field can
// never be read in one place and written in another.

template <class IO> void NameTypePairs(IO& io, const char* key, TCount count) {
    // A call order here is both the byte order of the file and the order of keys in the dumped
    // JSON, since ordered_json keeps insertion order. Moving a line in any layout changes the file
    // format.
    io.Records(key, count, [&] {
        io.Text("name");
        io.TypeName("type");
    });
}

template <class IO> void TagFile(IO& io) {
    io.Records("tags", TCount::Header, [&] {
        io.Text("name");
        io.Byte("endTag");
        io.Byte("structural");
        io.Byte("dontInterpret");
        NameTypePairs(io, "attributes", TCount::U32);
        io.Records("rules", TCount::U32, [&] {
            io.Byte("kind");
            io.Text("name");
        });
        io.CheckValue();
    });
}

template <class IO> void CSSFile(IO& io) {
    io.Records("properties", TCount::Header, [&] {
        io.Text("name");
        io.TypeName("type");
        io.Texts("tags", TCount::U32);
        io.Texts("subProperties", TCount::U32);
        io.CheckValue();
    });
    // A Raw count leaves the running check value alone; among the count kinds, Header is the one
    // that resets it.
    io.Records("rules", TCount::Raw, [&] {
        io.Text("name");
        NameTypePairs(io, "descriptors", TCount::U32);
        io.CheckValue();
    });
}

template <class IO> void SSIFile(IO& io) {
    io.Records("commands", TCount::Header, [&] {
        io.Text("name");
        NameTypePairs(io, "parameters", TCount::U32);
        io.CheckValue();
    });
}

template <class IO> void Operators(IO& io, TCount count) {
    io.Records("operators", count, [&] {
        io.Text("name");
        io.Text("description");
        io.Text("template");
        io.Records("operands", TCount::U16, [&] {
            io.Text("name");
            io.TypeName("type");
            io.Byte("optional");
            io.Text("prefix");
            io.Text("suffix");
            io.Text("description");
        });
        io.CheckValue();
    });
}

template <class IO> void ASPFile(IO& io) {
    io.Records("directives", TCount::Header, [&] {
        io.Text("name");
        io.TypeName("type");
        io.CheckValue();
    });
    // A file of the current code whose data ends after the directives holds no
    // operator count at all; that is kept apart from a count of 0.
    if (io.Value("directivesOnly") == 0 && !io.NoOperators())
        Operators(io, TCount::Raw);
}

template <class IO> void CompatFile(IO& io) {
    io.Records("entries", TCount::Header, [&] {
        io.Text("key");
        io.Byte("code");
        io.CheckValue();
    });
}

// Index files have no check values.
template <class IO> void NameIndexFile(IO& io) {
    io.Records("entries", TCount::Raw, [&] {
        io.Text("name");
        io.RawU32("offset");
    });
}

template <class IO> void ObjectIndexFile(IO& io) {
    io.RawByte("kind");
    io.Records("entries", TCount::Raw, [&] {
        io.Text("tag");
        io.Text("attribute");
        io.TypeName("type");
    });
}

// The common part comes first, then the fields of the kind, then the check value over the record.
// The kind number itself has already been read or written by TypeRecords.
template <class IO> void TypeBody(IO& io, int kind) {
    io.Text("name");
    io.Text("description");
    io.Byte("hasEditor");
    switch (kind) {
    case 0:  // TArrayType
        io.Short("minCount");
        io.Short("maxCount");
        io.Separator("separator");
        io.Byte("allowDuplicates");
        io.Byte("groupSize");
        io.TypeName("elementType");
        break;
    case 2:   // TCombinedType
    case 3:   // TUnionType
    case 15:  // TRecordType
        NameTypePairs(io, "members", TCount::Signed32);
        io.Byte("showAsSubproperties");
        io.Separator("separator");
        io.TypeName("defaultType");
        break;
    case 4:  // TFunctionType
        io.Text("functionName");
        io.Byte("freeParameters");
        NameTypePairs(io, "parameters", TCount::Signed32);
        break;
    case 5:  // TListType
        io.Byte("listOnly");
        io.Byte("systemList");
        io.Byte("caseSensitive");
        io.Byte("logical");
        // The list is in the file just when systemList is 0. The writer follows the same test, so
        // "values" beside a nonzero systemList ends as an unexpected key instead of being dropped.
        if (io.Value("systemList") == 0)
            io.Texts("values", TCount::Signed32);
        break;
    case 6:  // TNumericType
        io.Int("minValue");
        io.Int("maxValue");
        io.Byte("integerOnly");
        io.Texts("units", TCount::Signed32);
        break;
    case 7:  // TObjectRefType
        io.Text("listName");
        io.Text("prefix");
        io.Byte("selfReference");
        break;
    case 8:  // TObjectType
        io.Text("listName");
        break;
    case 9:  // TTextType
        io.Int("format");
        io.Int("maxLength");
        break;
    case 11:  // TURLType
        io.Int("format");
        io.Int("maxLength");
        io.Byte("filterPreset");
        // A nonzero filterPreset means the record goes straight on to its check value; the three
        // filter fields are then neither read nor accepted in JSON.
        if (io.Value("filterPreset") == 0) {
            io.Text("filter");
            io.Int("filterIndex");
            io.Text("defaultExtension");
        }
        break;
    case kDateTimeKind:
        io.Text("format");
        io.Text("dateFormat");
        io.Text("timeFormat");
        break;
    default:  // the classes whose body is the base body alone
        break;
    }
    io.CheckValue();
}

template <class IO> void TypesFile(IO& io) {
    io.TypeRecords("types", [&](int kind) { TypeBody(io, kind); });
}

// Has no default because both Run methods refuse an unknown code before they get here.
template <class IO> void Layout(IO& io, std::uint32_t code) {
    switch (code) {
    case FileCode::Types:
        TypesFile(io);
        break;
    case FileCode::HTML:
    case FileCode::WML:
    case FileCode::XML:
        TagFile(io);
        break;
    case FileCode::CSS:
        CSSFile(io);
        break;
    case FileCode::SSI:
        SSIFile(io);
        break;
    case FileCode::ASP:
    case FileCode::ASPDirectives:
        ASPFile(io);
        break;
    case FileCode::Compat:
        CompatFile(io);
        break;
    case FileCode::JavaScript:
    case FileCode::PHP:
        Operators(io, TCount::Header);
        break;
    case FileCode::NameIndex:
        NameIndexFile(io);
        break;
    case FileCode::ObjectIndex:
        ObjectIndexFile(io);
        break;
    }
}

// ---------------------------------------------------------------------------
// Bytes to JSON.

class TReader {
public:
    // `keep` chooses the records of the file's lists that are built (all
    // without it); `spans`, when given, receives where each record lies.
    explicit TReader(std::string_view bytes, const TKeepRecord* keep = nullptr,
                     TRecordSpans* spans = nullptr)
        : bytes_(bytes), s_(Open(bytes)), keep_(keep), spans_(spans) {}

    // Reads the whole file in one pass and moves the tree out, so a reader serves for one run.
    // "file" and "directivesOnly" are set before the layout starts: that puts them first in the
    // document, and ASPFile asks for the latter.
    json Run() {
        std::uint32_t code;
        {
            auto m = path_.Key("file");
            code = Read([&] { return s_.ReadRawU32(); });
        }
        const char* name = nullptr;
        for (const auto& l : kLayouts)
            if (l.code == code || (code == FileCode::ASPDirectives && l.code == FileCode::ASP))
                name = l.name;
        if (!name) {
            auto m = path_.Key("file");
            Fail(0, Format(Texts::RefJsonUnknownCode, {Hex32(code)}));
        }
        code_ = code;
        doc_["file"] = name;
        if (code == FileCode::ASP || code == FileCode::ASPDirectives)
            doc_["directivesOnly"] = code == FileCode::ASPDirectives ? 1 : 0;
        cur_ = &doc_;
        Layout(*this, code);
        // The layout has consumed all it describes, so any bytes left mean the file does not fit
        // it. The path is empty by now and the message carries just the offset.
        if (!s_.AtEnd())
            Fail(s_.Position(),
                 Format(Texts::RefJsonTrailingBytes, {std::to_string(s_.Size() - s_.Position())}));
        return std::move(doc_);
    }

    const std::vector<TTypeUse>& TypeUses() const { return uses_; }

    // The walker's operations.
    void Text(const char* key) {
        auto m = path_.Key(key);
        std::string text = ReadText();
        if (cur_)
            (*cur_)[key] = CodePage::ToUtf8(text);
    }
    void TypeName(const char* key) {
        auto m = path_.Key(key);
        std::uint32_t at = s_.Position();
        std::string name = ReadText();
        if (!cur_)
            return;
        // Notes where each named type is used, in the bytes as read, so that it can be compared
        // with the defined names Check collects. An empty name goes into the tree but is not a
        // use.
        if (!name.empty())
            uses_.push_back({path_.Text(), at, name});
        (*cur_)[key] = CodePage::ToUtf8(name);
    }
    void Byte(const char* key) {
        auto m = path_.Key(key);
        Store(key, Read([&] { return s_.ReadByte(); }));
    }
    void RawByte(const char* key) {
        auto m = path_.Key(key);
        Store(key, Read([&] {
                  std::uint8_t b;
                  s_.ReadRaw(&b, 1);
                  return b;
              }));
    }
    void Short(const char* key) {
        auto m = path_.Key(key);
        // The word is taken as signed: 0xFFFF becomes -1, and the writer's cast turns -1 back into
        // 0xFFFF.
        Store(key, static_cast<std::int16_t>(Read([&] { return s_.ReadWord(); })));
    }
    void Int(const char* key) {
        auto m = path_.Key(key);
        Store(key, Read([&] { return s_.ReadInt(); }));
    }
    void RawU32(const char* key) {
        auto m = path_.Key(key);
        Store(key, Read([&] { return s_.ReadRawU32(); }));
    }
    void Separator(const char* key) {
        auto m = path_.Key(key);
        char c = static_cast<char>(Read([&] { return s_.ReadByte(); }));
        if (cur_)
            (*cur_)[key] = CodePage::ToUtf8(std::string_view(&c, 1));
    }
    void CheckValue() {
        std::uint32_t at = s_.Position();
        // Tested by hand because an EAbort from ReadChecksum below is reported as a wrong value,
        // and that message reads four stored bytes from bytes_, which must exist.
        if (s_.Size() - at < 4)
            Fail(at, Texts::RefJsonDataEnds);
        // Taken before ReadChecksum so that the error can show the computed value next to the
        // stored one.
        auto computed = s_.Checksum();
        try {
            s_.ReadChecksum();
        } catch (const EAbort&) {
            auto stored = reinterpret_cast<const std::uint8_t*>(bytes_.data() + at);
            Fail(at, Format(Texts::RefJsonCheckValue,
                            {HexBytes(stored, 4), HexBytes(computed.data(), 4)}));
        }
        checkValueAt_ = at;
    }
    // Lets a layout branch on a number read earlier in the same record. For a record that is not
    // built, the answer comes from skimmed_, which the start of a nested record clears, so a
    // layout must ask before it walks a nested list.
    std::int64_t Value(const char* key) const {
        if (cur_)
            return (*cur_)[key].get<std::int64_t>();
        // A record only read: the numbers it has read so far.
        for (auto it = skimmed_.rbegin(); it != skimmed_.rend(); ++it)
            if (std::strcmp(it->first, key) == 0)
                return it->second;
        throw std::logic_error("a record's layout asks for a value it has not read");
    }
    bool NoOperators() {
        // A file that ends here gets "operators": null, while a stored count of 0 gives an empty
        // array; the writer turns null back into no count at all.
        if (code_ != FileCode::ASP || !s_.AtEnd())
            return false;
        (*cur_)["operators"] = nullptr;
        return true;
    }

    template <class F> void Records(const char* key, TCount count, F item) {
        auto m = path_.Key(key);
        std::uint32_t n = ReadCount(count);
        // The pointer stays valid through the loop because the items add keys to the list's own
        // elements and not to the object that holds the list. A null list means the enclosing
        // record is being skipped, and then everything nested in it is skipped as well.
        json* list = cur_ ? &((*cur_)[key] = json::array()) : nullptr;
        json* outer = cur_;
        // The keep filter and the spans concern the lists of the document itself; records nested
        // in a record share its fate.
        const bool top = outer == &doc_;
        // No reservation from the count: a damaged count must not allocate.
        for (std::uint32_t i = 0; i < n; ++i) {
            auto mi = path_.Index(i);
            const std::uint32_t begin = s_.Position();
            // The index passed to Keep is the record's place in the file, not in the list built so
            // far, so it agrees with the index in RecordSpans.
            const bool built = list && (!top || Keep(key, i));
            if (built) {
                list->push_back(json::object());
                cur_ = &list->back();
            } else {
                cur_ = nullptr;
                skimmed_.clear();
            }
            // Runs for a skipped record too: the stream has to move past it, and its check value
            // is still verified.
            item();
            cur_ = outer;
            if (top)
                Spanned(key, begin);
        }
    }
    void Texts(const char* key, TCount count) {
        auto m = path_.Key(key);
        std::uint32_t n = ReadCount(count);
        json* list = cur_ ? &((*cur_)[key] = json::array()) : nullptr;
        for (std::uint32_t i = 0; i < n; ++i) {
            auto mi = path_.Index(i);
            std::string text = ReadText();
            if (list)
                list->push_back(CodePage::ToUtf8(text));
        }
    }
    // The types file has no count: records follow one another up to the end,
    // and there is at least one.
    template <class F> void TypeRecords(const char* key, F body) {
        // Tests for the end after each record, so a file with nothing after its code fails at
        // "types[0].class" as data that ends early.
        auto m = path_.Key(key);
        json& list = (*cur_)[key] = json::array();
        json* outer = cur_;
        std::size_t i = 0;
        do {
            auto mi = path_.Index(i);
            const std::uint32_t begin = s_.Position();
            const bool built = Keep(key, i++);
            if (built) {
                list.push_back(json::object());
                cur_ = &list.back();
            } else {
                cur_ = nullptr;
                skimmed_.clear();
            }
            std::int32_t kind;
            {
                auto mk = path_.Key("class");
                std::uint32_t at = s_.Position();
                kind = Read([&] { return s_.ReadInt(); });
                // Must come before kind is used as an index; the offset was noted before the read,
                // so the error points at the number itself.
                if (kind < 0 || kind >= kTypeClassCount)
                    Fail(at, Format(Texts::RefJsonKindNumber, {std::to_string(kind)}));
            }
            if (cur_)
                (*cur_)["class"] = kTypeClasses[kind];
            body(kind);
            cur_ = outer;
            Spanned(key, begin);
        } while (!s_.AtEnd());
    }

private:
    // A value of the record being built; a record skipped is only read.
    template <class T> void Store(const char* key, T value) {
        if (cur_)
            (*cur_)[key] = value;
        else
            skimmed_.emplace_back(key, static_cast<std::int64_t>(value));
    }
    bool Keep(const char* list, std::size_t index) const {
        return keep_ == nullptr || !*keep_ || (*keep_)(list, index);
    }
    // A record of a list of the file has been read from `begin` on.
    void Spanned(const char* list, std::uint32_t begin) {
        if (spans_ == nullptr)
            return;
        std::uint32_t end = s_.Position();
        // Cuts a check value off the end of the span, if the record closed with one. A record from
        // 100 whose check value began at 140 ends at 144, and its span is 100 up to 140. The test
        // against begin keeps an earlier record's position from counting.
        if (checkValueAt_ + 4 == end && checkValueAt_ >= begin)
            end = checkValueAt_;
        // Opens a new group when the list name changes, which relies on lists being read one after
        // another. A list without records gets no group.
        if (spans_->empty() || spans_->back().first != list)
            spans_->emplace_back(list, std::vector<std::string_view>());
        // The span is a view into the caller's bytes, not into the stream's copy, so it lasts as
        // long as they do.
        spans_->back().second.push_back(bytes_.substr(begin, end - begin));
    }

    // Offsets are 32-bit: a larger file cannot be a reference.
    static THTMLRefStream Open(std::string_view bytes) {
        // Runs from the constructor's initialiser list, before path_ exists, so it throws directly
        // instead of going through Fail.
        if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
            throw ERefJsonError("file", 0, Texts::RefJsonTooLarge);
        return THTMLRefStream::CreateReader(std::string(bytes));
    }
    [[noreturn]] void Fail(std::uint32_t at, std::string reason) const {
        throw ERefJsonError(path_.Text(), at, std::move(reason));
    }
    // Turns the stream's EAbort into an error with the path and the offset where the failed item
    // starts, noted before the stream can move.
    template <class F> auto Read(F f) -> decltype(f()) {
        std::uint32_t at = s_.Position();
        try {
            return f();
        } catch (const EAbort&) {
            Fail(at, Texts::RefJsonDataEnds);
        }
    }
    std::string ReadText() {
        return Read([&] { return s_.ReadString(); });
    }
    std::uint32_t ReadCount(TCount count) {
        switch (count) {
        case TCount::Header: {
            std::uint32_t n = Read([&] { return s_.ReadRawU32(); });
            // The count is read first and the reset comes after it, so the check values of the
            // records do not cover the count. List in the writer keeps the same order.
            s_.ResetChecksum();
            return n;
        }
        case TCount::Raw:
            return Read([&] { return s_.ReadRawU32(); });
        case TCount::U32:
            // A count with the top bit set is taken as unsigned: -1 becomes 4294967295, and the
            // loop then runs until the data ends and the read fails. Signed32 refuses a negative
            // count outright.
            return static_cast<std::uint32_t>(Read([&] { return s_.ReadInt(); }));
        case TCount::U16:
            return Read([&] { return s_.ReadWord(); });
        case TCount::Signed32:
            break;
        }
        std::uint32_t at = s_.Position();
        std::int32_t n = Read([&] { return s_.ReadInt(); });
        if (n < 0)
            Fail(at, Format(Texts::RefJsonNegativeCount, {std::to_string(n)}));
        return static_cast<std::uint32_t>(n);
    }

    std::string_view bytes_;
    THTMLRefStream s_;
    TPath path_;
    json doc_ = json::object();
    json* cur_ = nullptr;
    std::uint32_t code_ = 0;
    std::vector<TTypeUse> uses_;
    // Borrowed, like spans_: both must outlive the reader.
    const TKeepRecord* keep_;
    TRecordSpans* spans_;
    // Where the last check value began, to leave it out of a record's span.
    std::uint32_t checkValueAt_ = 0;
    // The numbers of the record being only read, for the layout to ask.
    std::vector<std::pair<const char*, std::int64_t>> skimmed_;
};

// ---------------------------------------------------------------------------
// JSON to bytes.

class TWriter {
public:
    // The stream is created on out_, so out_ has to be declared before w_, and a copied writer
    // would be tied to the wrong buffer.
    TWriter() : w_(THTMLRefStream::CreateWriter(out_)) {}
    TWriter(const TWriter&) = delete;
    TWriter& operator=(const TWriter&) = delete;

    std::string Run(const json& doc) {
        if (!doc.is_object())
            Fail(Texts::RefJsonExpectedObject);
        cur_ = &doc;
        // The document's own set of used keys. Run calls CheckKeys for it at the end, as Leave
        // does for each record.
        used_.emplace_back();
        std::string layout;
        {
            const json& v = Member("file");
            auto m = path_.Key("file");
            if (!v.is_string())
                Fail(Texts::RefJsonExpectedText);
            layout = v.get<std::string>();
        }
        std::uint32_t code = 0;
        std::string known;
        for (const auto& l : kLayouts) {
            if (layout == l.name)
                code = l.code;
            known += known.empty() ? l.name : std::string(", ") + l.name;
        }
        if (!code) {
            auto m = path_.Key("file");
            Fail(Format(Texts::RefJsonUnknownLayout, {layout, known}));
        }
        // Integer both checks the value and marks the key as used, so the later Value call in
        // ASPFile can read it unchecked. In other layouts nothing asks for this key and it is
        // refused.
        if (code == FileCode::ASP && Integer("directivesOnly", 0, 1) == 1)
            code = FileCode::ASPDirectives;
        w_.WriteRawU32(code);
        Layout(*this, code);
        CheckKeys();
        return std::move(out_.Bytes());
    }

    // The walker's operations.
    void Text(const char* key) {
        // Member comes before the path mark, here and in the other operations, because it adds the
        // key to the path itself when the key is absent; the other order would name it twice.
        const json& v = Member(key);
        auto m = path_.Key(key);
        w_.WriteShortString(TextOf(v));
    }
    void TypeName(const char* key) { Text(key); }
    void Byte(const char* key) { w_.WriteByte(static_cast<std::uint8_t>(Integer(key, 0, 255))); }
    void RawByte(const char* key) {
        auto b = static_cast<std::uint8_t>(Integer(key, 0, 255));
        w_.WriteRaw(&b, 1);
    }
    void Short(const char* key) {
        w_.WriteWord(static_cast<std::uint16_t>(Integer(key, -32768, 32767)));
    }
    void Int(const char* key) {
        w_.WriteInt(static_cast<std::int32_t>(Integer(key, std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max())));
    }
    void RawU32(const char* key) {
        w_.WriteRawU32(static_cast<std::uint32_t>(Integer(key, 0, 0xFFFFFFFF)));
    }
    void Separator(const char* key) {
        const json& v = Member(key);
        auto m = path_.Key(key);
        if (!v.is_string())
            Fail(Texts::RefJsonExpectedCharacter);
        std::string c = Encode(v.get_ref<const std::string&>());
        // Counted after encoding, so the one character has to be a single byte of the code page;
        // an empty text is refused as well.
        if (c.size() != 1)
            Fail(Texts::RefJsonExpectedCharacter);
        w_.WriteByte(static_cast<std::uint8_t>(c[0]));
    }
    void CheckValue() { w_.WriteChecksum(); }
    std::int64_t Value(const char* key) const { return (*cur_)[key].get<std::int64_t>(); }
    bool NoOperators() {
        const json& v = Member("operators");
        auto m = path_.Key("operators");
        if (!v.is_null() && !v.is_array())
            Fail(Texts::RefJsonExpectedArrayOrNull);
        return v.is_null();
    }

    template <class F> void Records(const char* key, TCount count, F item) {
        const json& list = List(key, count);
        auto m = path_.Key(key);
        const json* outer = cur_;
        std::size_t i = 0;
        for (const json& e : list) {
            auto mi = path_.Index(i++);
            // Enter and Leave bracket each item: between them Member looks into this element and
            // records its keys apart from those of the outer object.
            Enter(e);
            item();
            Leave(outer);
        }
    }
    void Texts(const char* key, TCount count) {
        const json& list = List(key, count);
        auto m = path_.Key(key);
        std::size_t i = 0;
        for (const json& e : list) {
            auto mi = path_.Index(i++);
            w_.WriteShortString(TextOf(e));
        }
    }
    template <class F> void TypeRecords(const char* key, F body) {
        const json& list = Member(key);
        auto m = path_.Key(key);
        if (!list.is_array())
            Fail(Texts::RefJsonExpectedArray);
        // The types file stores no count and the reader expects at least one record, so an empty
        // list has no form in bytes.
        if (list.empty())
            Fail(Texts::RefJsonNoTypes);
        const json* outer = cur_;
        std::size_t i = 0;
        for (const json& e : list) {
            auto mi = path_.Index(i++);
            Enter(e);
            const json& c = Member("class");
            int kind = -1;
            {
                auto mk = path_.Key("class");
                if (!c.is_string())
                    Fail(Texts::RefJsonExpectedText);
                for (int k = 0; k < kTypeClassCount; ++k)
                    if (c.get_ref<const std::string&>() == kTypeClasses[k])
                        kind = k;
                if (kind < 0)
                    Fail(Format(Texts::RefJsonUnknownClass, {c.get<std::string>()}));
            }
            // The class name goes out as its index in kTypeClasses: "TListType" is written as 5.
            w_.WriteInt(kind);
            body(kind);
            Leave(outer);
        }
    }

private:
    [[noreturn]] void Fail(std::string reason) const {
        throw ERefJsonError(path_.Text(), ERefJsonError::NoOffset, std::move(reason));
    }

    const json& Member(const char* key) {
        auto it = cur_->find(key);
        if (it == cur_->end()) {
            auto m = path_.Key(key);
            Fail(Texts::RefJsonMissingKey);
        }
        // Every key a layout asks for is noted for CheckKeys, even if its value is refused later.
        used_.back().push_back(key);
        return *it;
    }
    void Enter(const json& e) {
        if (!e.is_object())
            Fail(Texts::RefJsonExpectedObject);
        cur_ = &e;
        used_.emplace_back();
    }
    void Leave(const json* outer) {
        // Checked after the whole record has been written, so an absent key or a bad value is
        // reported ahead of an unexpected key. It must precede the pop, as it reads the top of
        // used_.
        CheckKeys();
        used_.pop_back();
        cur_ = outer;
    }
    // A key the layout does not read would be lost without a word.
    void CheckKeys() {
        for (const auto& [k, v] : cur_->items()) {
            bool used = false;
            // Compares text, not pointers, as k is a std::string.
            for (const char* u : used_.back())
                used = used || k == u;
            if (!used) {
                auto m = path_.Key(k);
                Fail(Texts::RefJsonUnexpectedKey);
            }
        }
    }

    std::int64_t Integer(const char* key, std::int64_t lo, std::int64_t hi) {
        const json& v = Member(key);
        auto m = path_.Key(key);
        // The parser stores a non-negative whole number as unsigned and a negative one as signed,
        // hence two branches. The first needs no lower test because every lo passed here is 0 or
        // less. All else, such as 256 for a byte, 1.0 or true, falls through to the error.
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(hi))
                return static_cast<std::int64_t>(u);
        } else if (v.is_number_integer()) {
            auto i = v.get<std::int64_t>();
            if (i >= lo && i <= hi)
                return i;
        }
        Fail(Format(Texts::RefJsonExpectedInteger, {std::to_string(lo), std::to_string(hi)}));
    }

    const json& List(const char* key, TCount count) {
        const json& list = Member(key);
        auto m = path_.Key(key);
        if (!list.is_array())
            Fail(Texts::RefJsonExpectedArray);
        // The limit is what the stored count can hold: 65536 operands in a U16 would be written as
        // 0, so they are refused.
        std::uint64_t max = count == TCount::U16        ? 0xFFFF
                            : count == TCount::Signed32 ? 0x7FFFFFFF
                                                        : 0xFFFFFFFF;
        if (list.size() > max)
            Fail(Format(Texts::RefJsonTooManyItems,
                        {std::to_string(list.size()), std::to_string(max)}));
        // The count goes out here, before any item, since the file has it in front of the records;
        // callers must write the items right after.
        auto n = static_cast<std::uint32_t>(list.size());
        switch (count) {
        case TCount::Header:
            w_.WriteRawU32(n);
            w_.ResetChecksum();
            break;
        case TCount::Raw:
            w_.WriteRawU32(n);
            break;
        case TCount::U32:
        case TCount::Signed32:
            w_.WriteInt(static_cast<std::int32_t>(n));
            break;
        case TCount::U16:
            w_.WriteWord(static_cast<std::uint16_t>(n));
            break;
        }
        return list;
    }

    // The code-page bytes of a JSON string; refuses what the file cannot hold.
    std::string TextOf(const json& v) {
        if (!v.is_string())
            Fail(Texts::RefJsonExpectedText);
        std::string text = Encode(v.get_ref<const std::string&>());
        // The length is measured in code-page bytes, after encoding, so it may be less than the
        // UTF-8 length.
        if (text.size() > 255)
            Fail(Format(Texts::RefJsonTooLong, {std::to_string(text.size())}));
        return text;
    }
    std::string Encode(const std::string& utf8) const {
        auto r = CodePage::FromUtf8(utf8);
        if (r.ok)
            return std::move(r.text);
        // Turns the byte offset into a position counted in characters from 1, by skipping UTF-8
        // continuation bytes. With one one-byte and one two-byte character in front, badOffset is
        // 3 and the result is 3.
        std::size_t chars = 1;
        for (std::size_t i = 0; i < r.badOffset; ++i)
            chars += (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
        // U+FFFD is reported both for malformed bytes and for a real U+FFFD in the text. The three
        // bytes compared are its proper encoding: if they stand there, the text is well formed and
        // the character is simply outside the code page.
        if (r.badChar == 0xFFFD && utf8.compare(r.badOffset, 3, "\xEF\xBF\xBD") != 0)
            Fail(Format(Texts::RefJsonMalformedText, {std::to_string(chars)}));
        char hex[16];
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(r.badChar));
        Fail(Format(Texts::RefJsonOutsideCodePage, {std::to_string(chars), hex}));
    }

    TMemoryStream out_;
    THTMLRefStream w_;
    TPath path_;
    const json* cur_ = nullptr;
    // One list per open object, innermost last. The pointers are the layouts' literals, so they
    // outlive the walk.
    std::vector<std::vector<const char*>> used_;
};

}  // namespace

nlohmann::ordered_json ReadTree(std::string_view bytes, const TKeepRecord& keep) {
    TReader r(bytes, &keep);
    return r.Run();
}

TRecordSpans RecordSpans(std::string_view bytes) {
    // Refuses every record, so the run builds no record objects; it still reads the whole file and
    // throws the same errors as a full read.
    const TKeepRecord none = [](std::string_view, std::size_t) { return false; };
    TRecordSpans spans;
    TReader r(bytes, &none, &spans);
    r.Run();
    return spans;
}

std::string Dump(std::string_view bytes) {
    return ReadTree(bytes).dump(2) + "\n";
}

std::string Build(std::string_view text) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        std::string what = e.what();
        // The library's messages begin with a bracketed identifier; the text after the first "] "
        // is what the user gets, or the whole message if there is none.
        auto cut = what.find("] ");
        throw ERefJsonError({}, ERefJsonError::NoOffset,
                            Format(Texts::RefJsonNotJson,
                                   {cut == std::string::npos ? what : what.substr(cut + 2)}));
    }
    TWriter w;
    return w.Run(doc);
}

TFileSummary Check(std::string_view bytes) {
    TReader r(bytes);
    json doc = r.Run();
    TFileSummary s;
    s.layout = doc["file"].get<std::string>();
    // Filled during Run, so it has to be fetched after it.
    s.typeUses = r.TypeUses();
    if (s.layout == "types") {
        // The tree holds UTF-8; names go back to code-page bytes to match those in typeUses.
        auto bytesOf = [](const json& v) {
            return CodePage::FromUtf8(v.get_ref<const std::string&>()).text;
        };
        for (const json& t : doc["types"]) {
            std::string name = bytesOf(t["name"]);
            s.definedTypes.push_back(name);
            // The load makes the hidden part types of every date-and-time type.
            if (t["class"] == kTypeClasses[kDateTimeKind]) {
                std::string format = bytesOf(t["format"]);
                // A part type is added just for a format that holds more than that part. For a
                // type N, "dt" adds " N-date" and " N-time", while "d" or "t" alone adds nothing.
                if (format != "d" && format.find('d') != std::string::npos)
                    s.definedTypes.push_back(" " + name + "-date");
                if (format != "t" && format.find('t') != std::string::npos)
                    s.definedTypes.push_back(" " + name + "-time");
            }
        }
        // Counts as defined once in every types file, whatever records it holds.
        s.definedTypes.push_back(" TimeZone");
    }
    return s;
}

}  // namespace RefJson
