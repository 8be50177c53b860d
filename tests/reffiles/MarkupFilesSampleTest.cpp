/*
 * Loads reference files built from the bundled samples and saves them again, expecting the same
 * bytes. SetUp reads the types and the compatibility list first, since the markup files refer to
 * types by name. One test then runs the five kinds through a table of load and save functions on
 * one shared target, and the other measures the name index written for HTML.
 */
#include "MarkupFilesState.h"

#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/Stream.h"
#include "reffiles/RefFiles.h"
#include "types/PropTypeSupport.h"
#include "types/SystemLists.h"
#include "types/TypesFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

// The bundled samples as the build turns them into reference files.
std::string Sample(const std::string& name) {
    // Without the variable the result is empty, and a file that cannot be opened also gives an
    // empty text, so callers have to check the size.
    const char* dir = std::getenv("MAROVANE_SAMPLE_DIR");
    if (!dir)
        return {};
    std::ifstream in(std::filesystem::path(dir) / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class MarkupFilesSample : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here also keeps the test body from running, so no test sees a half-filled
        // model.
        if (!std::getenv("MAROVANE_SAMPLE_DIR"))
            GTEST_SKIP()
                << "MAROVANE_SAMPLE_DIR names no folder of built samples (run through ctest)";
        TMemoryStream typesFile(Sample("types.ref"));
        LoadTypes(types, typesFile);
        TMemoryStream compat(Sample("compat.ref"));
        ref.LoadCompatibility(compat);
        ref.Syntax = &syntax;
    }

    // Declared before types, which is given its address.
    TSystemLists lists;
    TTypes types{TTypeEnvironment{&lists, false, true, nullptr}};
    THTMLSyntaxParser2 syntax;
    THTMLReference ref{&types};
    TRefTarget target{ref, syntax, types};
};

struct TSampleCase {
    const char* file;
    std::function<void(TRefTarget&, const std::string&)> load;
    std::function<void(TRefTarget&, TStream&)> save;
    TTagType kind;
};

}  // namespace

TEST_F(MarkupFilesSample, EveryReaderLoadsItsSampleAndSavesTheSameBytes) {
    const TSampleCase cases[] = {
        {"html40.ref", LoadHTML,
         [](TRefTarget& t, TStream& s) { SaveMarkup(t, s, ttHTML, nullptr); }, ttHTML},
        {"wml.ref", LoadWML, [](TRefTarget& t, TStream& s) { SaveMarkup(t, s, ttWML, nullptr); },
         ttWML},
        {"xml.ref", LoadXML, [](TRefTarget& t, TStream& s) { SaveMarkup(t, s, ttXML, nullptr); },
         ttXML},
        {"css20.ref", LoadCSS, SaveCSS, ttCSS},
        {"ssi.ref", LoadSSI, SaveSSI, ttSSI},
    };
    for (const TSampleCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = Sample(c.file);
        // Eight bytes are just the code and the count, so this stops on a missing sample as well
        // as on one without records.
        ASSERT_GT(bytes.size(), 8u);
        c.load(target, bytes);
        EXPECT_FALSE(ref.Tags(c.kind).Empty());
        // Every type the sample names is in the types sample.
        for (auto& entry : ref.Tags(c.kind))
            for (const TAttr& a : *entry.Object)
                EXPECT_NE(a.Type, nullptr) << entry.Name() << "." << a.Name;
        for (const auto& [style, type] : ref.Styles)
            EXPECT_NE(type, nullptr) << style;

        // The load leaves the flag clear, so it is set here to show that the save clears it.
        ref.SetModified(c.kind, true);
        TMemoryStream out;
        c.save(target, out);
        // Comparing inside EXPECT_TRUE keeps a failure to the two sizes instead of printing both
        // files.
        EXPECT_TRUE(out.Bytes() == bytes)
            << "saved " << out.Bytes().size() << " bytes of " << bytes.size();
        EXPECT_FALSE(ref.Modified(c.kind));
    }
    EXPECT_GT(ref.Styles.Count(), 0u);
    EXPECT_FALSE(ref.CompatModified) << "the samples hold ?xml, so its code is left alone";
}

TEST_F(MarkupFilesSample, NameIndexOfTheHTMLSample) {
    LoadHTML(target, Sample("html40.ref"));
    TMemoryStream file, index;
    SaveHTML(target, file, index);
    // Code and count, then per tag a short string and a 32-bit offset.
    std::size_t expected = 8;
    // For example, TABLE takes 1 + 5 + 4 = 10 bytes.
    for (auto& entry : ref.Tags(ttHTML))
        expected += 1 + entry.Name().size() + 4;
    EXPECT_EQ(index.Bytes().size(), expected);
    // The length is given because the third byte is zero and would otherwise end the text.
    EXPECT_EQ(index.Bytes().substr(0, 4), std::string("\xAC\xE5\x00\x20", 4));
}
