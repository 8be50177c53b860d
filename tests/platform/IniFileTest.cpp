/*
 * Checks TIniFile against real files in a temporary folder: what reads give for absent or odd
 * values, how writes merge into the existing text, and which files must be left alone. A change
 * has to be on disk once UpdateFile has returned true or the object has been destroyed, which is
 * why several tests keep the object in an inner block and compare the file after it.
 */
#include "platform/IniFile.h"
#include "platform/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

class IniFileTest : public ::testing::Test {
protected:
    TTempDir dir;
    // Initialised from dir, which therefore has to be declared first. No file exists at this path
    // until a test makes one.
    std::string path = dir.File("s.ini");
};

TEST_F(IniFileTest, MissingFileReadsAsEmptyAndIsCreatedOnWrite) {
    {
        TIniFile ini(path);
        EXPECT_FALSE(ini.SectionExists("References"));
        EXPECT_EQ(ini.ReadString("References", "HTML", "dflt"), "dflt");
        EXPECT_EQ(ini.ReadInteger("Options", "TagCase", 7), 7);
        ini.WriteString("References", "HTML", "/x/html40.ref");
    }
    EXPECT_EQ(dir.Read("s.ini"), "[References]\nHTML=/x/html40.ref\n");
}

TEST_F(IniFileTest, NamesMatchWithoutCaseAndFirstMatchWins) {
    // Key and section both occur twice; the first key of the first matching section is read, its
    // blanks trimmed, so 5 wins over 9 and 11.
    dir.Write("s.ini", "[options]\ntagcase = 5 \nTAGCASE=9\n[OPTIONS]\nTagCase=11\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Options", "TagCase", 0), 5);
    EXPECT_TRUE(ini.ValueExists("OPTIONS", "tagCASE"));
}

TEST_F(IniFileTest, ReadIntegerForms) {
    // 12abc is refused as a whole instead of being read as 12 and, like an empty value or a
    // missing key, gives the default -1. Quotes around 42 are taken off, and 0x1F is read as
    // hexadecimal, 31.
    dir.Write("s.ini", "[O]\na=300\nb=0x1F\nc=-4\nd=12abc\ne=\nf=\"42\"\n");
    TIniFile ini(path);
    struct Case {
        const char* key;
        long long expected;
    } cases[] = {{"a", 300}, {"b", 31}, {"c", -4}, {"d", -1}, {"e", -1}, {"f", 42}, {"zz", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadInteger("O", c.key, -1), c.expected) << c.key;
}

TEST_F(IniFileTest, WritingKeepsEverythingElse) {
    const std::string before = "; written by hand\r\n"
                               "[References]\r\n"
                               "html = old\r\n"
                               "Custom=keep me\r\n"
                               "\r\n"
                               "[Other]\r\n"
                               "; comment inside\r\n"
                               "x=1\r\n";
    dir.Write("s.ini", before);
    {
        TIniFile ini(path);
        // Replaces the old line in its place, with the key spelled as in the call and the blanks
        // around '=' gone.
        ini.WriteString("REFERENCES", "HTML", "new");
        // A new key goes after the last entry of its section, ahead of the blank line before the
        // next one.
        ini.WriteString("References", "CSS", "c.ref");
        // A new section goes to the end after a blank line, with the CRLF line ends the file
        // already uses.
        ini.WriteInteger("Options", "TagCase", 44);
    }
    EXPECT_EQ(dir.Read("s.ini"), "; written by hand\r\n"
                                 "[References]\r\n"
                                 "HTML=new\r\n"
                                 "Custom=keep me\r\n"
                                 "CSS=c.ref\r\n"
                                 "\r\n"
                                 "[Other]\r\n"
                                 "; comment inside\r\n"
                                 "x=1\r\n"
                                 "\r\n"
                                 "[Options]\r\n"
                                 "TagCase=44\r\n");
}

TEST_F(IniFileTest, SectionsListAndErase) {
    dir.Write("s.ini", "[A]\nk1=1\nk2=2\n[TreeNode-x]\nn=1\n[B]\nk=3\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A", "TreeNode-x", "B"}));
    EXPECT_EQ(ini.ReadSection("a"), (std::vector<std::string>{"k1", "k2"}));
    ini.EraseSection("treenode-X");
    ini.DeleteKey("A", "K1");
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(dir.Read("s.ini"), "[A]\nk2=2\n[B]\nk=3\n");
}

TEST_F(IniFileTest, UnchangedFileIsNotRewritten) {
    dir.Write("s.ini", "[A]\nk=1");  // no final line break: must stay as it is
    {
        TIniFile ini(path);
        // An equal value must not count as a change: writing the line would respell the key as K.
        ini.WriteString("a", "K", "1");  // same value, only the case of the names differs
    }
    EXPECT_EQ(dir.Read("s.ini"), "[A]\nk=1");
}

TEST_F(IniFileTest, SectionValuesKeepDuplicatesAndTheirQuotes) {
    dir.Write("s.ini", "[L]\n0=\"A-B\"-x--\"c-d\"\n0 = plain \n; note\nnokey\n1=\n[M]\n0=z\n");
    TIniFile ini(path);
    // Each line with '=' in the section gives its value in file order, so both 0 keys appear,
    // quotes stay and "1=" gives an empty string. The comment and "nokey" give nothing.
    EXPECT_EQ(ini.ReadSectionValues("l"),
              (std::vector<std::string>{"\"A-B\"-x--\"c-d\"", "plain", ""}));
    EXPECT_TRUE(ini.ReadSectionValues("None").empty());
}

namespace {

unsigned ModeOf(const std::string& path) {
    // status() follows links, so for a link these are the bits of the file it points to.
    return static_cast<unsigned>(std::filesystem::status(path).permissions() &
                                 std::filesystem::perms::mask);
}

}  // namespace

// A settings file that is there but cannot be read reads as empty (start-up
// takes the defaults), and is never replaced by the little the program writes.
TEST_F(IniFileTest, AFileThatCannotBeReadIsNeverReplaced) {
    namespace fs = std::filesystem;
    struct TCase {
        const char* what;
        std::function<void()> make;
        std::function<void()> check;
    };
    const TCase cases[] = {
        {"a symbolic link that leads round in a circle", [&] { fs::create_symlink("s.ini", path); },
         [&] {
             EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path)));
             EXPECT_EQ(fs::read_symlink(path), "s.ini");
         }},
        {"a folder",
         [&] {
             fs::create_directory(path);
             dir.Write("s.ini/keep", "x");
         },
         [&] { EXPECT_EQ(dir.Read("s.ini/keep"), "x"); }},
        {"a file without read permission",
         [&] {
             dir.Write("s.ini", "[A]\nk=1\n");
             fs::permissions(path, fs::perms::none);
         },
         [&] {
             // The contents cannot be compared until reading is allowed again.
             fs::permissions(path, fs::perms::owner_read);
             EXPECT_EQ(dir.Read("s.ini"), "[A]\nk=1\n");
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(path);
        c.make();
        {
            TIniFile ini(path);
            if (ini.SectionExists("A"))
                continue;  // readable after all (the superuser reads every file)
            EXPECT_EQ(ini.ReadString("References", "HTML", "dflt"), "dflt");
            ini.WriteString("References", "HTML", "/x/html40.ref");
            EXPECT_FALSE(ini.UpdateFile());
        }
        // Called once ini has gone, so that an attempt to write on destruction would show too.
        c.check();
        EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp")));
    }
}

// Written through a symbolic link, the file it points to gets the new
// content and the link stays; the new file keeps the permission bits of the
// one it replaces.
TEST_F(IniFileTest, WritingKeepsLinksAndPermissionBits) {
    namespace fs = std::filesystem;
    fs::create_directory(dir.File("shared"));
    dir.Write("shared/real.ini", "[A]\nk=1\n");
    // With the common umask of 022 a new file gets 0644, so finding 0604 here and 0660 below shows
    // that the bits were carried over.
    fs::permissions(dir.File("shared/real.ini"), static_cast<fs::perms>(0604),
                    fs::perm_options::replace);
    // The relative target is resolved from the folder of the link, not from the working directory.
    fs::create_symlink("shared/real.ini", path);
    dir.Write("plain.ini", "[A]\nk=1\n");
    fs::permissions(dir.File("plain.ini"), static_cast<fs::perms>(0660), fs::perm_options::replace);

    struct TCase {
        std::string written, file;
        unsigned mode;
    };
    const TCase cases[] = {{path, dir.File("shared/real.ini"), 0604},
                           {dir.File("plain.ini"), dir.File("plain.ini"), 0660}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.written);
        {
            TIniFile ini(c.written);
            ini.WriteString("A", "k", "2");
            EXPECT_TRUE(ini.UpdateFile());
        }
        EXPECT_EQ(Files::ReadWholeFile(c.file).value_or("?"), "[A]\nk=2\n");
        EXPECT_EQ(ModeOf(c.file), c.mode);
    }
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path)));
    EXPECT_EQ(fs::read_symlink(path), "shared/real.ini");
}
