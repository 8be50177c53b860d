/*
 * Checks LoadSSI and SaveSSI against bytes laid out by hand, one record per command with its
 * parameters and their type names. EchoFile is a complete file spelled out as a literal, while
 * SSIFile builds others from a table. The tests go from model to bytes and back, then reload over
 * old content, and then feed in damaged files that must leave the model alone.
 */
#include "MarkupFilesFixture.h"

namespace {

// The one command echo with the one parameter var of the type Caption.
const std::string EchoFile("\xAC\xE4\x04\x10"
                           "\x01\x00\x00\x00"
                           "\x04"
                           "echo\x01\x00\x00\x00\x03"
                           "var\x07"
                           "Caption"
                           "\x38\x0C\x04\x1B",
                           33);

std::string SSIFile(const std::vector<std::pair<std::string, TPairs>>& commands,
                    bool spoilLast = false) {
    TFileBytes b(FileCode::SSI, static_cast<std::uint32_t>(commands.size()));
    for (auto& [name, params] : commands) {
        b.Str(name).Count(static_cast<std::uint32_t>(params.size()));
        for (auto& [n, t] : params)
            b.Str(n).Str(t);
        // The names are references into the vector, so comparing addresses picks the last record
        // even if two commands share a name.
        b.Check(spoilLast && &name == &commands.back().first);
    }
    return b.Bytes;
}

}  // namespace

TEST_F(MarkupFilesTest, EchoCommandBytes) {
    auto params = std::make_unique<TAttrList>();
    params->Add("var", caption);
    ref.Tags(ttSSI).Add("echo", std::move(params));
    ref.SetModified(ttSSI, true);
    // The first check byte, 38, is the xor of what lands in slot 0: 04, 'e', 01, 03, 'v', 07, 'C'
    // and the 'i' of "Caption".
    EXPECT_EQ(SaveSSIBytes(), EchoFile);
    EXPECT_FALSE(ref.Modified(ttSSI));

    // Emptying the list and setting the flag again makes sure that what follows comes from the
    // load and not from the save above.
    ref.Tags(ttSSI).Clear();
    ref.SetModified(ttSSI, true);
    LoadSSI(target, EchoFile);
    EXPECT_EQ(Names(ttSSI), (TStrings{"echo"}));
    EXPECT_EQ(ref.Tags(ttSSI).FindObject("echo")->Type(0), caption);
    EXPECT_FALSE(ref.Modified(ttSSI));
}

TEST_F(MarkupFilesTest, SSIReloadHoldsOnlyTheNewFile) {
    LoadSSI(target,
            SSIFile({{"#include", {{"file", "Text"}, {"virtual", "Text"}}}, {"#echo", {}}}));
    const std::string other = SSIFile({{"#config", {{"errmsg", "Nowhere"}, {"sizefmt", ""}}}});
    LoadSSI(target, other);
    EXPECT_EQ(Names(ttSSI), (TStrings{"#config"}));
    // "Nowhere" names no type in the model, which does not fail the load: the parameter stays and
    // has no type.
    EXPECT_EQ(ref.Tags(ttSSI).FindObject("#config")->Type(0), nullptr);
    // Both parameters are now without a type and written with an empty type name.
    EXPECT_EQ(SaveSSIBytes(), SSIFile({{"#config", {{"errmsg", ""}, {"sizefmt", ""}}}}));
}

TEST_F(MarkupFilesTest, DamagedSSIFileLeavesTheCommandsAsTheyWere) {
    LoadSSI(target, EchoFile);
    ref.SetModified(ttSSI, true);
    const std::string state = State();
    const TAttrList* echo = ref.Tags(ttSSI).FindObject("echo");

    // Two records let a cut fall after a complete first one, where a reader that stored records as
    // it went would already have changed the list.
    const std::string good =
        SSIFile({{"#include", {{"file", "Text"}}}, {"#exec", {{"cmd", "Text"}}}});
    std::vector<std::pair<std::string, std::string>> damaged = {
        {"last record's check value",
         SSIFile({{"#include", {{"file", "Text"}}}, {"#exec", {{"cmd", "Text"}}}}, true)},
        {"code of the HTML file", TFileBytes(FileCode::HTML, 0).Bytes},
    };
    for (std::size_t n = 0; n < good.size(); ++n)
        damaged.emplace_back("cut at " + std::to_string(n), good.substr(0, n));
    for (auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        EXPECT_THROW(LoadSSI(target, bytes), EAbort);
        EXPECT_EQ(State(), state);
    }
    EXPECT_EQ(ref.Tags(ttSSI).FindObject("echo"), echo);
}
