#include "shell/HelpTopics.h"
#include "platform/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>

namespace {

const char* const Page = R"(<html><head><title>t</title></head><body>
<h1><a name="190"></a>Contents</h1>
<p>Intro with <a name="77">an anchor in the text</a>.</p>
<h2><a name="commands"></a>Commands</h2>
<p>Not a topic.</p>
<h3><a name="653"></a>Open</h3>
<p>Opens.</p>
<h3 class="x"><a name="6"></a><a name="10"></a>Help</h3>
<p>Both.</p>
<hr>
<h3><a name="12x"></a>Not a number</h3>
<h4><a name="4582"></a>Exit</h4><p>Closes.</p>
</body>
</html>)";

}  // namespace

TEST(HelpTopicsTest, ATopicRunsFromItsHeadingToTheNextHeading) {
    THelpTopics topics;
    topics.AddFile("index.html", Page);

    EXPECT_EQ(topics.Topics(), (std::vector<int>{6, 10, 190, 653, 4582}));
    struct TCase {
        int topic;
        const char* text;
    } cases[] = {
        {190, "<h1><a name=\"190\"></a>Contents</h1>\n"
              "<p>Intro with <a name=\"77\">an anchor in the text</a>.</p>"},
        {653, "<h3><a name=\"653\"></a>Open</h3>\n<p>Opens.</p>"},
        // One heading may name several topics.
        {6, "<h3 class=\"x\"><a name=\"6\"></a><a name=\"10\"></a>Help</h3>\n<p>Both.</p>\n<hr>"},
        {10, "<h3 class=\"x\"><a name=\"6\"></a><a name=\"10\"></a>Help</h3>\n<p>Both.</p>\n<hr>"},
        // The last topic ends with the body.
        {4582, "<h4><a name=\"4582\"></a>Exit</h4><p>Closes.</p>"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(topics.Text(c.topic), c.text) << c.topic;
        EXPECT_EQ(topics.FileOf(c.topic), "index.html") << c.topic;
    }
    // An anchor in the text, a word anchor and a number with letters are no topics.
    for (int none : {77, 12, 0, 1}) {
        EXPECT_FALSE(topics.Has(none)) << none;
        EXPECT_EQ(topics.Text(none), "");
        EXPECT_EQ(topics.FileOf(none), "");
    }
    EXPECT_TRUE(topics.Duplicates().empty());
}

TEST(HelpTopicsTest, ANumberGivenTwiceKeepsItsFirstPlaceAndIsReported) {
    THelpTopics topics;
    topics.AddFile("a.html", "<body><h2><a name=\"44\"></a>Cancel</h2><p>first</p></body>");
    topics.AddFile("b.html", "<body><h2><a name=\"44\"></a>Cancel</h2><p>second</p></body>");
    EXPECT_EQ(topics.FileOf(44), "a.html");
    EXPECT_EQ(topics.Text(44), "<h2><a name=\"44\"></a>Cancel</h2><p>first</p>");
    EXPECT_EQ(topics.Duplicates(), (std::vector<int>{44}));
}

TEST(HelpTopicsTest, LoadReadsTheHtmlFilesOfAFolder) {
    TTempDir dir;
    dir.Write("one.html", "<body><h2><a name=\"1\"></a>One</h2></body>");
    dir.Write("two.html", "<body><h2><a name=\"2\"></a>Two</h2></body>");
    dir.Write("notes.txt", "<body><h2><a name=\"3\"></a>Three</h2></body>");
    const THelpTopics topics = THelpTopics::Load(dir.Path());
    EXPECT_EQ(topics.Topics(), (std::vector<int>{1, 2}));
    EXPECT_EQ(topics.FileOf(2), "two.html");

    EXPECT_TRUE(THelpTopics::Load(dir.File("missing/")).Empty());
}

// The help installed beside the programs (the build copies it there) has a
// topic for every help context the windows may name, each exactly once.
TEST(HelpTopicsTest, TheInstalledHelpHasATopicForEveryHelpContext) {
    const THelpTopics topics = THelpTopics::Load(THelpTopics::DefaultFolder());
    ASSERT_FALSE(topics.Empty()) << "no help in " << THelpTopics::DefaultFolder();
    EXPECT_TRUE(topics.Duplicates().empty());

    // Every number of the table of help contexts, read from its source so
    // that a context added later is covered without a change here.
    const char* data = std::getenv("MAROVANE_TEST_DATA");
    const std::filesystem::path tree =
        (data ? std::filesystem::path(data) / ".." / ".."
              : std::filesystem::path(__FILE__).parent_path() / ".." / "..")
            .lexically_normal();
    const auto header = Files::ReadWholeFile((tree / "src/base/HelpContexts.h").string());
    ASSERT_TRUE(header) << tree;
    const std::regex constant(R"(constexpr int (\w+) = (\d+);)");
    std::set<int> contexts;
    for (std::sregex_iterator it(header->begin(), header->end(), constant), end; it != end; ++it) {
        const int number = std::stoi((*it)[2]);
        if (number != 0) {
            contexts.insert(number);
            EXPECT_TRUE(topics.Has(number)) << (*it)[1] << " = " << number << " has no topic";
        }
    }
    EXPECT_GE(contexts.size(), 80u) << "the table of help contexts was not read";
}
