/*
 * Checks the rules behind the dialogs that create new entries, called as plain functions without
 * any window. They decide whether a tag name, an operator or a single input line is acceptable,
 * turn the end tag choice into a code, and list the folders an operator can go into. Only the
 * folder list needs a model, so those tests use the fixture and the others do not.
 */
#include "model/EntryDialogs.h"
#include "model/ModelFixture.h"

#include <gtest/gtest.h>

using namespace EntryDialogs;

// Letters here means A to Z in either case: the accented byte E9 is refused both at the start and
// later. Nothing is trimmed either, so a blank at either end makes the name invalid.
TEST(EntryDialogsTest, TagNameIsALetterFollowedByLettersAndDigits) {
    struct TCase {
        const char* name;
        bool valid;
    } cases[] = {
        {"H1", true},      {"x", true},       {"blockquote", true}, {"Z9z", true},
        {"1H", false},     {"my-tag", false}, {"my tag", false},    {"", false},
        {" a", false},     {"a ", false},     {"_a", false},        {"a_b", false},
        {"\xE9t", false},  {"t\xE9", false},  {"!DOCTYPE", false},  {"?xml", false},
        {"@media", false}, {"a\\b", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IsValidTagName(c.name), c.valid) << '"' << c.name << '"';
}

// Code 3 stands for both tags being optional. With a required or forbidden end tag the start flag
// is ignored and the code stays 0 or 2.
TEST(EntryDialogsTest, EndTagCodeFollowsTheRulesSetsCodes) {
    struct TCase {
        TEndTag endTag;
        bool startOptional;
        int code;
    } cases[] = {
        {TEndTag::Required, false, 0},
        {TEndTag::Optional, false, 1},
        {TEndTag::Optional, true, 3},
        {TEndTag::Forbidden, false, 2},
        // The start tag is only optional together with the end tag.
        {TEndTag::Required, true, 0},
        {TEndTag::Forbidden, true, 2},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(EndTagCode(c.endTag, c.startOptional), c.code)
            << static_cast<int>(c.endTag) << " " << c.startOptional;
}

TEST(EntryDialogsTest, OperatorNeedsNameReferenceTemplateAndFolder) {
    const TNewOperator full{"Abs", ttPHP, "", "Abs(%n)", "Math\\"};
    EXPECT_TRUE(OperatorComplete(full));  // the description may be empty

    struct TCase {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*clear)(TNewOperator&);
    } cases[] = {
        {"name", [](TNewOperator& op) { op.Name.clear(); }},
        {"reference", [](TNewOperator& op) { op.Kind.reset(); }},
        {"template", [](TNewOperator& op) { op.Template.clear(); }},
        {"folder", [](TNewOperator& op) { op.Folder.clear(); }},
    };
    for (const TCase& c : cases) {
        // Starting from a fresh copy leaves one field missing at a time, so a failure names the
        // field that is not checked.
        TNewOperator op = full;
        c.clear(op);
        EXPECT_FALSE(OperatorComplete(op)) << "without " << c.what;
    }

    // Nothing is trimmed: blanks are content.
    TNewOperator blanks{" ", ttJS, "", " ", " "};
    EXPECT_TRUE(OperatorComplete(blanks));
}

TEST(EntryDialogsTest, InputLineTakesAnyTextButTheEmptyOne) {
    EXPECT_FALSE(InputLineComplete(""));
    EXPECT_TRUE(InputLineComplete(" "));
    EXPECT_TRUE(InputLineComplete("@media"));
}

class OperatorFoldersTest : public ModelFixture {};

// The folder is everything up to and including the last backslash, so "A\B\Deep" yields "A\B\" and
// no separate "A\". Names are listed per kind: the ttASPLang operator does not give ttASP a
// folder.
TEST_F(OperatorFoldersTest, EachFolderOnceSortedWithoutRegardToCase) {
    for (const char* name : {"string\\Len", "Math\\Abs", "abs", "MATH\\Max", "Array\\Map",
                             "math\\Min", "A\\B\\Deep", "b\\x"})
        Tag(name, ttPHP);
    Tag("Other\\Js", ttJS);
    Tag("Lang\\Eval", ttASPLang);

    // "abs" lies outside any folder and adds nothing; the three spellings of
    // Math are one folder, shown as the first operator spelled it.
    EXPECT_EQ(OperatorFolders(ref, ttPHP),
              (std::vector<std::string>{"A\\B\\", "Array\\", "b\\", "Math\\", "string\\"}));
    EXPECT_EQ(OperatorFolders(ref, ttJS), (std::vector<std::string>{"Other\\"}));
    EXPECT_EQ(OperatorFolders(ref, ttASPLang), (std::vector<std::string>{"Lang\\"}));
    EXPECT_TRUE(OperatorFolders(ref, ttASP).empty());
}

// With no kind chosen the result is the ttHTML folder Head, and the PHP folder Math must not be
// mixed in.
TEST_F(OperatorFoldersTest, WithoutAReferenceTheFoldersOfKindZeroAreTaken) {
    Tag("Head\\Title", ttHTML);
    Tag("Math\\Abs", ttPHP);
    EXPECT_EQ(OperatorFolders(ref, std::nullopt), (std::vector<std::string>{"Head\\"}));
}
