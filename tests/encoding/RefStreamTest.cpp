/*
 * Fixes the byte layout and the check value of THTMLRefStream by writing to memory, reading
 * prepared bytes and doing both in turn. The check value is four bytes C[0] to C[3], into which
 * written or read data is folded by exclusive or, each value starting again at C[0]. Raw fields
 * are left out of it. The reading tests also require that a failed read throws EAbort and leaves
 * the position where it was.
 */
#include "encoding/RefStream.h"
#include "platform/Errors.h"
#include "platform/Stream.h"
#include "support/UnevenStream.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Builds the string byte by byte, so zero bytes are kept; a plain C string literal would end at
// the first one.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b)
        s += static_cast<char>(v);
    return s;
}

// Writes through `fill` and returns the bytes produced.
template <class F> std::string Written(F fill) {
    TMemoryStream out;
    auto w = THTMLRefStream::CreateWriter(out);
    fill(w);
    return out.Bytes();
}

}  // namespace

TEST(RefStreamWrite, WorkedExamples) {
    // The length folds into C[0] together with the first character: 0x03 ^ 0x61 = 0x62. The other
    // two characters fill C[1] and C[2], and C[3] stays 0.
    EXPECT_EQ(Written([](THTMLRefStream& w) {
                  w.WriteShortString("abc");
                  w.WriteChecksum();
              }),
              Bytes({0x03, 0x61, 0x62, 0x63, 0x62, 0x62, 0x63, 0x00}));
    // The length is kept in one byte, so it wraps: 256 becomes 0 and no text follows, and 300
    // becomes 300 - 256 = 44 with the first 44 characters.
    EXPECT_EQ(Written([](THTMLRefStream& w) { w.WriteShortString(std::string(256, 'x')); }),
              Bytes({0x00}));
    EXPECT_EQ(Written([](THTMLRefStream& w) { w.WriteShortString(std::string(300, 'x')); }),
              Bytes({44}) + std::string(44, 'x'));
    // A 32-bit integer folds its lowest byte into C[0] and its highest into C[3];
    // raw header fields do not fold at all.
    EXPECT_EQ(Written([](THTMLRefStream& w) {
                  w.WriteRawU32(FileCode::HTML);
                  w.WriteInt(0x04030201);
                  // The word starts at C[0] again and does not go on from the integer, so its
                  // bytes 5 and 6 meet the 1 and 2 already there.
                  w.WriteWord(0x0605);
                  w.WriteChecksum();
              }),
              Bytes({0xAC, 0xE4, 0x02, 0x10, 1, 2, 3, 4, 5, 6, 0x01 ^ 0x05, 0x02 ^ 0x06, 3, 4}));
}

TEST(RefStreamWrite, IndexRecordsRecordOffsets) {
    TMemoryStream out, index;
    auto w = THTMLRefStream::CreateWriter(out);
    w.WriteRawU32(FileCode::HTML);
    w.WriteRawU32(2);
    w.ResetChecksum();
    // Takes the position at the time of the call, so it has to come before the record is written.
    // The two raw fields make 4 + 4 = 8 bytes; the first record adds 2 for the string and 4 for
    // the check value, which puts the second at 14.
    w.AddIndexEntry("A");
    w.WriteShortString("A");
    w.WriteChecksum();
    w.AddIndexEntry("BR");
    w.WriteShortString("BR");
    w.WriteChecksum();
    w.WriteIndex(index);
    EXPECT_EQ(index.Bytes(), Bytes({0xAC, 0xE5, 0x00, 0x20, 2,   0,   0,  0, 1, 'A', 8,
                                    0,    0,    0,    2,    'B', 'R', 14, 0, 0, 0}));
}

// The reads must follow the writes in the same order, as the bytes carry no mark of their kind.
// The values include an empty string, bytes above 0x7F and a negative integer, where a slip in
// sign or width would show.
TEST(RefStreamRead, RoundTripOfEveryPrimitive) {
    std::string bytes = Written([](THTMLRefStream& w) {
        w.WriteRawU32(FileCode::Types);
        w.WriteRawU32(1);
        w.ResetChecksum();
        w.WriteShortString("");
        w.WriteShortString("\xE9t\xE9");
        w.WriteByte(0xFE);
        w.WriteWord(0xBEEF);
        w.WriteInt(-2);
        w.WriteChecksum();
    });
    auto r = THTMLRefStream::CreateReader(bytes);
    EXPECT_EQ(r.ReadRawU32(), FileCode::Types);
    EXPECT_EQ(r.ReadRawU32(), 1u);
    r.ResetChecksum();
    EXPECT_EQ(r.ReadString(), "");
    EXPECT_EQ(r.ReadString(), "\xE9t\xE9");
    EXPECT_EQ(r.ReadByte(), 0xFE);
    EXPECT_EQ(r.ReadWord(), 0xBEEF);
    EXPECT_EQ(r.ReadInt(), -2);
    EXPECT_NO_THROW(r.ReadChecksum());
    EXPECT_TRUE(r.AtEnd());
}

TEST(RefStreamRead, FailuresAbortAndLeaveThePosition) {
    struct Case {
        const char* name;
        std::string bytes;
        // Reading 'x' first makes the right check value 'x', 0, 0, 0. One case lacks its last byte
        // and the other has 1 in its place.
        int skip;  // bytes to read successfully first (folded)
        void (*op)(THTMLRefStream&);
    } cases[] = {
        {"empty source, file code", "", 0, [](THTMLRefStream& r) { r.ReadRawU32(); }},
        {"string longer than the data", Bytes({5, 'a', 'b'}), 0,
         [](THTMLRefStream& r) { r.ReadString(); }},
        {"integer cut short", Bytes({1, 2, 3}), 0, [](THTMLRefStream& r) { r.ReadInt(); }},
        {"check value cut after three bytes", Bytes({'x', 'x', 0, 0}), 1,
         [](THTMLRefStream& r) { r.ReadChecksum(); }},
        {"check value differs", Bytes({'x', 'x', 0, 0, 1}), 1,
         [](THTMLRefStream& r) { r.ReadChecksum(); }},
    };
    for (auto& c : cases) {
        auto r = THTMLRefStream::CreateReader(c.bytes);
        for (int i = 0; i < c.skip; ++i)
            r.ReadByte();
        // Taken after the skipped bytes: a failed string must give back its length byte too, not
        // just the text.
        auto before = r.Position();
        EXPECT_THROW(c.op(r), EAbort) << c.name;
        EXPECT_EQ(r.Position(), before) << c.name;
    }
}

TEST(RefStreamRead, StringsOfEveryLengthFoldAsTheFormatSays) {
    // The check value worked out byte by byte: the length into C[0], then byte
    // i of the text into C[i % 4].
    for (std::size_t length = 0; length <= 40; ++length) {
        SCOPED_TRACE(length);
        std::string text;
        // Spreads the values from 0x21 up past 0x7F, so a char widened with its sign would show in
        // the check value.
        for (std::size_t i = 0; i < length; ++i)
            text += static_cast<char>(0x21 + (i * 37) % 200);
        std::array<std::uint8_t, 4> check{};
        check[0] ^= static_cast<std::uint8_t>(length);
        // For length 5, C[0] gets the length and characters 0 and 4: 5 ^ 0x21 ^ 0xB5 = 0x91.
        for (std::size_t i = 0; i < length; ++i)
            check[i % 4] ^= static_cast<std::uint8_t>(text[i]);
        std::string bytes = static_cast<char>(length) + text +
                            std::string(reinterpret_cast<const char*>(check.data()), 4);
        EXPECT_EQ(Written([&](THTMLRefStream& w) {
                      w.WriteShortString(text);
                      w.WriteChecksum();
                  }),
                  bytes);
        auto r = THTMLRefStream::CreateReader(bytes);
        EXPECT_EQ(r.ReadString(), text);
        EXPECT_NO_THROW(r.ReadChecksum());
    }
}

TEST(RefStreamRead, AFailedStringLeavesTextAndCheckValueAlone) {
    auto r = THTMLRefStream::CreateReader(Bytes({'x', 9, 'a', 'b', 'c'}));
    // Makes the check value differ from zero first, so a failed read that cleared it would be
    // noticed. The string then claims 9 bytes where 3 are left.
    r.ReadByte();
    const auto check = r.Checksum();
    std::string text = "kept";
    EXPECT_THROW(r.ReadShortString(text), EAbort);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(r.Checksum(), check);
    EXPECT_EQ(r.Position(), 1u);
}

TEST(RefStreamRead, EmptyStringStillFoldsItsLength) {
    // length byte 0 then check value 00 00 00 00; then a byte 7 and check value 07 00 00 00
    auto r = THTMLRefStream::CreateReader(Bytes({0, 0, 0, 0, 0, 7, 7, 0, 0, 0}));
    EXPECT_EQ(r.ReadString(), "");
    // An empty string takes up its length byte and nothing more.
    EXPECT_EQ(r.Position(), 1u);
    r.ReadChecksum();
    r.ReadByte();
    EXPECT_NO_THROW(r.ReadChecksum());
}

TEST(RefStreamRead, NoChecksumSkipsCheckValuesAndKeepsTheState) {
    auto r = THTMLRefStream::CreateReader(Bytes({0, 0, 0, 0, 0, 'A', 'B', 0xDE, 0xAD, 0xBE, 0xEF}));
    r.NoChecksum = true;
    r.Seek(5);
    EXPECT_EQ(r.ReadByte(), 'A');
    r.ResetChecksum();
    EXPECT_EQ(r.ReadByte(), 'B');
    // The byte 'B' would fold to 42 00 00 00, which the next four bytes do not match; they are
    // passed over all the same and the state is still zero.
    EXPECT_NO_THROW(r.ReadChecksum());
    EXPECT_EQ(r.Checksum(), (std::array<std::uint8_t, 4>{}));
    EXPECT_TRUE(r.AtEnd());
}

TEST(RefStreamRead, ReaderTakesTheSourceFromItsPosition) {
    TMemoryStream src(Bytes({9, 9, 1, 2}));
    src.Seek(2);
    auto r = THTMLRefStream::CreateReader(src);
    // The size counts from where the source stood, so the two leading bytes are not part of it.
    // The word is read low byte first.
    EXPECT_EQ(r.Size(), 2u);
    EXPECT_EQ(r.ReadWord(), 0x0201);
}

TEST(RefStreamRead, AReaderOverAStreamTakesWhatItDelivers) {
    std::string bytes;
    // As 7 is odd, the pattern runs through all 256 byte values before it repeats. 70000 bytes are
    // also more than the largest piece of 65536 in the cases with a wrong size.
    for (int i = 0; i < 70000; ++i)
        bytes += static_cast<char>(i * 7);
    const auto whole = static_cast<std::int64_t>(bytes.size());
    struct TCase {
        std::int64_t sizeError;
        std::size_t piece;
    } cases[] = {{0, bytes.size()},    {0, 5},   {-whole, 4096},
                 {-100, bytes.size()}, {100, 3}, {1 << 30, 65536}};
    for (const TCase& c : cases) {
        TUnevenStream in(bytes, c.sizeError, c.piece);
        auto r = THTMLRefStream::CreateReader(in);
        // Whatever size error and piece the stream is given, the reader must hold exactly these
        // bytes. ASSERT stops the test here, because the read below asks for the full length.
        ASSERT_EQ(r.Size(), bytes.size()) << c.sizeError << " " << c.piece;
        std::string got(bytes.size(), '\0');
        r.ReadRaw(got.data(), static_cast<std::uint32_t>(got.size()));
        EXPECT_EQ(got, bytes) << c.sizeError << " " << c.piece;
    }
}
