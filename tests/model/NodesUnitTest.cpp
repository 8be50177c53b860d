/*
 * Checks how tree node definitions pass between an ini file and memory, from the split of one leaf
 * line up to the rewriting of a whole file. The first tests call the splitter and the definitions
 * object directly. The later ones use a fixture that owns a temporary folder: text is written
 * there, read into fresh definitions, written back and compared character by character. The sorted
 * order of the leaves decides both their index in memory and their number in the file.
 */
#include "model/NodesUnit.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using Parts = std::vector<std::string>;

// The whole text expected when a file defines no nodes: four nodes with 6 + 2 + 2 + 1 = 11 leaves,
// numbered from 0 in each section. Even a blank line counts in the comparison.
const char* const kDefaultSections = "[TreeNodes]\n"
                                     "Images=3,l\n"
                                     "Links=5,r\n"
                                     "Codes=4,l\n"
                                     "Anchors=5,n\n"
                                     "\n"
                                     "[TreeNode-Images]\n"
                                     "0=BODY-background--\n"
                                     "1=IMG-src--\n"
                                     "2=TABLE-background--\n"
                                     "3=TD-background--\n"
                                     "4=TH-background--\n"
                                     "5=TR-background--\n"
                                     "\n"
                                     "[TreeNode-Links]\n"
                                     "0=A-href--\n"
                                     "1=AREA-href--\n"
                                     "\n"
                                     "[TreeNode-Codes]\n"
                                     "0=APPLET-code--\n"
                                     "1=SCRIPT-src--\n"
                                     "\n"
                                     "[TreeNode-Anchors]\n"
                                     "0=A-name--\n";

}  // namespace

// The result has four parts however few the line gives. Inside quotes the separator is plain text,
// and a doubled quote stands for one quote.
TEST(SplitLeafLineTest, PartsAndQuotes) {
    struct Case {
        std::string line;
        Parts parts;
    } cases[] = {
        {"IMG-src--", {"IMG", "src", "", ""}},
        {"IMG-src", {"IMG", "src", "", ""}},
        {"", {"", "", "", ""}},
        {"A-b-c-d-e-f", {"A", "b", "c", "d"}},  // the walk stops after the fourth part
        {"A-href-\"a-b\"-", {"A", "href", "a-b", ""}},
        {"X-y-\"say \"\"hi\"\"\"-z", {"X", "y", "say \"hi\"", "z"}},
        {"\"MY-TAG\"-src--\"x-y\"", {"MY-TAG", "src", "", "x-y"}},
        {"A-\"b-c", {"A", "b-c", "", ""}},       // an unclosed quote runs to the end
        {"A-\"\"\"\"-q", {"A", "\"", "q", ""}},  // a lone quote, quoted
        {"A-b\"\"c-q", {"A", "b\"c", "q", ""}},  // doubled quotes outside quotes
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLeafLine(c.line), c.parts) << c.line;
}

// Tags are raised and attributes lowered, also beyond ASCII: \xe9 and \xc9 are a case pair in
// Latin-1. Qualifier and extra keep their case and become empty when blank. A part is quoted only
// if it holds the separator or a quote, so a space alone needs none.
TEST(NodesDefsTest, LeafLinesNormaliseAndQuoteEachPart) {
    struct Case {
        Parts in;          // tag, attribute, qualifier, extra
        std::string line;  // as written with the separator "-"
    } cases[] = {
        {{"img", "SRC", "", ""}, "IMG-src--"},
        {{"\xe9t\xe9", "\xc9T\xc9", "Q", "E"}, "\xc9T\xc9-\xe9t\xe9-Q-E"},
        {{"x", "y", "a-b", ""}, "X-y-\"a-b\"-"},
        {{"x", "y", "say \"hi\"", "c-d"}, "X-y-\"say \"\"hi\"\"\"-\"c-d\""},
        {{"my-tag", "y", "   ", " "}, "\"MY-TAG\"-y--"},
        {{"x", "y", "q", "two words"}, "X-y-q-two words"},
    };
    for (const auto& c : cases) {
        TNodesDefs defs;
        defs.AddLeaf("N", c.in[0], c.in[1], c.in[2], c.in[3]);
        auto lines = defs.GetLeafLines("n", '-');
        ASSERT_EQ(lines.size(), 1u) << c.line;
        EXPECT_EQ(lines[0], c.line);
        // What is written reads back as the same parts, apart from blank parts and case.
        auto back = SplitLeafLine(lines[0]);
        EXPECT_EQ(back[2], c.in[2] == "   " ? "" : c.in[2]) << c.line;
    }
}

// Tag, attribute and qualifier identify a leaf without regard to case, and one identity belongs to
// one node. The fourth call meets the leaf of the third: node and extra become Two and second,
// while the first spelling a.HREF stays.
TEST(NodesDefsTest, LeavesStaySortedAndUnique) {
    TNodesDefs defs;
    defs.AddLeaf("One", "td", "background", "", "");
    defs.AddLeaf("One", "A", "name", "", "");
    defs.AddLeaf("One", "a", "HREF", "", "first");
    defs.AddLeaf("Two", "A", "href", "", "second");  // same identity: takes the leaf over
    defs.AddLeaf("One", "A", "href", "q", "");       // a qualifier makes another leaf
    defs.AddLeaf("One", "B", "", "q", "");           // qualifier without attribute: dropped
    defs.AddLeaf("One", "B", "", "", "");

    std::vector<std::string> got;
    for (int i = 0; i < defs.LeafCount(); ++i) {
        const auto& l = defs.Leaf(i);
        got.push_back(l.Tag + "." + l.Attribute + "." + l.Qualifier + "." + l.Extra + "@" + l.Node);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"a.HREF..second@Two", "A.href.q.@One", "A.name..@One",
                                             "B...@One", "td.background..@One"}));
    // Case is normalised in the lines, not in the stored leaf: a.HREF above is written as A-href.
    EXPECT_EQ(defs.GetLeafLines("Two", '-'), (std::vector<std::string>{"A-href--second"}));
    EXPECT_EQ(defs.GetLeafLines("ONE", '/'),
              (std::vector<std::string>{"A/href/q/", "A/name//", "B///", "TD/background//"}));
}

TEST(NodesDefsTest, NodeNumbersAndModes) {
    TNodesDefs defs;
    defs.SetNode("Images", 3, 1);
    defs.SetNode("Big", 0x1234567, 2);  // only 24 bits hold the number
    defs.SetNode("IMAGES", 7, 0);       // the same node, whatever the case
    EXPECT_EQ(defs.NodeCount(), 2);
    EXPECT_EQ(defs.NodeName(0), "Images");
    EXPECT_EQ(defs.GetNodeNumber("images"), 7);
    EXPECT_EQ(defs.GetNodeMode("images"), 0);
    EXPECT_EQ(defs.GetNodeNumber("Big"), 0x234567);
    EXPECT_EQ(defs.GetNodeMode("Big"), 2);
    // An unknown node yields number 2 and mode 1 instead of an error, so these getters cannot tell
    // it from a node that has those values.
    EXPECT_EQ(defs.GetNodeNumber("Absent"), 2);
    EXPECT_EQ(defs.GetNodeMode("Absent"), 1);
}

class NodesFileTest : public ::testing::Test {
protected:
    TTempDir dir;
    // The initialiser calls dir, so dir has to be declared first.
    std::string file = dir.File("Quorble.ini");

    // Reads the file into fresh definitions and writes them back, as one run does.
    std::string RoundTrip(const std::string& content) {
        dir.Write("Quorble.ini", content);
        TNodesDefs defs;
        defs.ReadDefinitions(file);
        // EXPECT is needed here: ASSERT returns without a value, which does not compile in a
        // function that returns a string.
        EXPECT_TRUE(defs.WriteDefinitions(file));
        return dir.Read("Quorble.ini");
    }
};

TEST_F(NodesFileTest, WithoutNodesTheDefaultsAreWritten) {
    for (std::string content : {std::string(), std::string("[TreeNodes]\n; none yet\n")}) {
        dir.Write("Quorble.ini", content);
        TNodesDefs defs;
        defs.ReadDefinitions(file);
        EXPECT_EQ(defs.NodeCount(), 4);
        EXPECT_EQ(defs.LeafCount(), 11);
        ASSERT_TRUE(defs.WriteDefinitions(file));
        EXPECT_EQ(dir.Read("Quorble.ini"), kDefaultSections) << content;
    }
    TNodesDefs missing;
    missing.ReadDefinitions(dir.File("nothing-here.ini"));
    EXPECT_EQ(missing.LeafCount(), 11);
}

// A value is a number, a comma and a mode letter; without the letter the node is dropped. Text
// that is no number, or a number too large, gives 1, while -1 is cut to 24 bits: 0xFFFFFF =
// 16777215. Both 0x and $ introduce hexadecimal, so $1F is 31. An unknown letter becomes n.
TEST_F(NodesFileTest, NodeValues) {
    struct Case {
        std::string value;
        std::string written;  // empty: the node is dropped
    } cases[] = {
        {"3,l", "3,l"},
        {"5,R", "5,r"},
        {"x,l", "1,l"},
        {" 4 ,L", "4,l"},
        {"2,q", "2,n"},
        {"0x10,r", "16,r"},
        {"7", ""},
        {"7,", ""},
        {"9,l,extra", "9,l"},
        {"$1F,n", "31,n"},
        {"99999999999,l", "1,l"},
        {"-1,l", "16777215,l"},
    };
    for (const auto& c : cases) {
        // Keep makes sure that a node remains when N is dropped; with none left the defaults would
        // come in. Neither node has leaves, so no leaf section appears.
        std::string out = RoundTrip("[TreeNodes]\nKeep=1,l\nN=" + c.value + "\n");
        std::string expected = "[TreeNodes]\nKeep=1,l\n";
        if (!c.written.empty())
            expected += "N=" + c.written + "\n";
        EXPECT_EQ(out, expected) << c.value;
    }
}

TEST_F(NodesFileTest, MalformedNodeLosesItsKeyButKeepsItsSection) {
    // Only the sections of accepted nodes are rewritten. Broken has no mode, so its section stays
    // as it was, img-SRC included, while the one of Images gets key 0 and normalised case. The new
    // sections follow whatever is left of the file.
    EXPECT_EQ(RoundTrip("[TreeNodes]\nBroken=7\nImages=3,l\n"
                        "[TreeNode-Broken]\nx=img-SRC--\n"
                        "[TreeNode-Images]\nfoo=img-SRC--\n"),
              "[TreeNode-Broken]\nx=img-SRC--\n"
              "\n[TreeNodes]\nImages=3,l\n"
              "\n[TreeNode-Images]\n0=IMG-src--\n");
}

TEST_F(NodesFileTest, LeavesAreNormalisedSortedAndRenumbered) {
    // The keys carry no meaning: new numbers follow the sorted order IMG, TD, X. A-href is missing
    // from Images because Links, read later, takes it over with the extra link. Spaces around a
    // line are trimmed before the split.
    EXPECT_EQ(RoundTrip("[TreeNodes]\nImages=3,l\nLinks=5,r\n"
                        "[TreeNode-Images]\n"
                        "7=td-Background--\n"
                        "7=img-SRC--\n"    // a repeated key still counts
                        "2=a-href--img\n"  // taken over by the later node
                        "3=b--q-\n"        // qualifier without attribute: dropped
                        "4=  x-y-\"a-b\"-\"c\"\"d\"  \n"
                        "[TreeNode-Links]\n"
                        "0=A-HREF--link\n"),
              "[TreeNodes]\nImages=3,l\nLinks=5,r\n"
              "\n[TreeNode-Images]\n0=IMG-src--\n1=TD-background--\n"
              "2=X-y-\"a-b\"-\"c\"\"d\"\n"
              "\n[TreeNode-Links]\n0=A-href--link\n");
}

TEST_F(NodesFileTest, EverythingElseInTheFileSurvives) {
    const std::string before = "; settings of the editor\r\n"
                               "[References]\r\n"
                               "HTML=/refs/html40.ref\r\n"
                               "\r\n"
                               "[TreeNode-Images]\r\n"
                               "; my images\r\n"
                               "0=IMG-src--\r\n"
                               "[Options]\r\n"
                               "TagCase=1\r\n"
                               "; end of options\r\n"
                               "[treenodes]\r\n"
                               "Images=3,l\r\n"
                               "\r\n"
                               "[Other]\r\n"
                               "treenodes=kept\r\n";
    // The line ends stay CRLF as found. The node sections move to the end, [treenodes] becoming
    // [TreeNodes], and the comment inside the old Images section goes with it. The key treenodes
    // in [Other] is no section name and stays.
    EXPECT_EQ(RoundTrip(before), "; settings of the editor\r\n"
                                 "[References]\r\n"
                                 "HTML=/refs/html40.ref\r\n"
                                 "\r\n"
                                 "[Options]\r\n"
                                 "TagCase=1\r\n"
                                 "; end of options\r\n"
                                 "[Other]\r\n"
                                 "treenodes=kept\r\n"
                                 "\r\n"
                                 "[TreeNodes]\r\n"
                                 "Images=3,l\r\n"
                                 "\r\n"
                                 "[TreeNode-Images]\r\n"
                                 "0=IMG-src--\r\n");
}

TEST_F(NodesFileTest, WrittenDefinitionsReadBackTheSame) {
    TNodesDefs defs;
    defs.SetNode("Odd-Node", 12, 2);
    defs.AddLeaf("Odd-Node", "my-tag", "data-x", "say \"hi\"", "c-d");
    defs.AddLeaf("Odd-Node", "a", "href", "", "");
    // Without the file the read below would bring in the defaults, so a failed write ends the test
    // here.
    ASSERT_TRUE(defs.WriteDefinitions(file));

    TNodesDefs again;
    again.ReadDefinitions(file);
    ASSERT_EQ(again.NodeCount(), 1);
    EXPECT_EQ(again.GetNodeNumber("odd-node"), 12);
    EXPECT_EQ(again.GetNodeMode("odd-node"), 2);
    ASSERT_EQ(again.LeafCount(), 2);
    // The tag a sorts before my-tag, so index 1 is the leaf with the quoted parts.
    const auto& leaf = again.Leaf(1);
    EXPECT_EQ(leaf.Tag, "MY-TAG");
    EXPECT_EQ(leaf.Attribute, "data-x");
    EXPECT_EQ(leaf.Qualifier, "say \"hi\"");
    EXPECT_EQ(leaf.Extra, "c-d");
    EXPECT_EQ(leaf.Node, "Odd-Node");
}

TEST_F(NodesFileTest, UnwritableFileIsReported) {
    TNodesDefs defs;
    defs.SetDefaults();
    EXPECT_FALSE(defs.WriteDefinitions(dir.File("no-such-folder/Quorble.ini")));
}
