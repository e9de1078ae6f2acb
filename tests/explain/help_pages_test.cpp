// The help pages the Explain window links to: the pages written from the
// reference-code table (one anchor per code), where the links find them for
// an installed program, one in the build tree and one whose folder holds
// them, and how a code is written into an address.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "explain/explain_window.h"
#include "tests/common/work_folder.h"

namespace {

std::string taken(char *address)
{
    // Takes the allocated address and frees it. A null result becomes "(null)", so a failed lookup
    // shows up as a mismatch in the comparison.
    std::string text = address != nullptr ? address : "(null)";
    free(address);
    return text;
}

int count(const std::string &text, const std::string &part)
{
    int n = 0;
    // The next search starts at at + 1, so overlapping occurrences are counted too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class HelpPagesTest : public ::testing::Test {
protected:
    work_folder folder;
    void SetUp() override { folder.enter("help-pages"); }
    void TearDown() override { folder.leave(); }

    void makeFolders(const std::string &path)
    {
        std::string sofar;
        // Creates each prefix of path that ends before a '/'. Starting at at + 1 skips a leading
        // '/'. For "/a/b" this makes "/a" and then the whole "/a/b"; mkdir fails silently on
        // folders that already exist.
        for (size_t at = 0; at != std::string::npos;) {
            at = path.find('/', at + 1);
            sofar = path.substr(0, at);
            mkdir(sofar.c_str(), 0755);
        }
    }
};

TEST_F(HelpPagesTest, CodePageHasOneAnchorPerCodeOfTheTable)
{
    ASSERT_TRUE(explain_write_pages(folder.path.c_str()));
    std::string codes = fileText(folder.path + "/code.html");
    ASSERT_FALSE(codes.empty());
    // The table must have 21 rows, and each code must give exactly one id anchor on the code page.
    ASSERT_EQ(refid_explanation_count, 21);
    for (int i = 0; i < refid_explanation_count; ++i) {
        const refid_explanation &row = refid_explanations[i];
        SCOPED_TRACE(row.code);
        EXPECT_EQ(count(codes, std::string("id=\"") + row.code + "\""), 1);
        EXPECT_NE(codes.find(row.description), std::string::npos);
        // The page says what the window says.
        EXPECT_STREQ(explain_refid(row.code), row.description);
    }
    std::string help = fileText(folder.path + "/help.html");
    EXPECT_NE(help.find(explain_help_lines[0]), std::string::npos);
    EXPECT_NE(help.find("href=\"code.html\""), std::string::npos);
    for (const std::string &page : {codes, help}) {
        // rfind from position 0 checks that the page starts with the doctype.
        EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
        EXPECT_NE(page.find("</html>\n"), std::string::npos);
        EXPECT_EQ(page.find(".example"), std::string::npos) << "no address of a site that is not there";
    }
}

TEST_F(HelpPagesTest, PagesThatCannotBeWrittenAreReported)
{
    // Writing into a folder that does not exist must make explain_write_pages return false.
    EXPECT_FALSE(explain_write_pages((folder.path + "/missing").c_str()));
}

TEST_F(HelpPagesTest, LinksFindThePagesBesideTheProgramsFolder)
{
    const std::string root = folder.path;
    struct layout {
        const char *program;   // below root
        const char *pages;     // where the pages are made, "" none
        const char *expected;  // the page's path below root
    } cases[] = {
        {"/usr/bin/tikora", "/usr/share/tikora", "/usr/share/tikora/help.html"},  // installed
        {"/build/app/tikora", "/build/share/tikora", "/build/share/tikora/help.html"},
        {"/portable/tikora", "/portable", "/portable/help.html"},  // one folder for all
        {"/bare/bin/tikora", "", "/bare/share/tikora/help.html"},  // where they belong
    };
    for (const layout &c : cases) {
        SCOPED_TRACE(c.program);
        // An empty pages entry makes no pages, as in the last case.
        if (c.pages[0] != '\0') {
            makeFolders(root + c.pages);
            writeFile(root + c.pages + "/help.html", "<!DOCTYPE html>\n");
        }
        std::string program = root + c.program;
        EXPECT_EQ(taken(explain_page_address(program.c_str(), "help.html", nullptr)),
                  "file://" + root + c.expected);
    }
}

TEST_F(HelpPagesTest, AddressesCarryPathAndCodePercentEncoded)
{
    // The space and '#' in the folder name must be percent-encoded in the path, as %20 and %23.
    const std::string root = folder.path + "/my pages#1";
    makeFolders(root + "/bin");
    makeFolders(root + "/share/tikora");
    writeFile(root + "/share/tikora/code.html", "<!DOCTYPE html>\n");
    std::string program = root + "/bin/tikora";
    const struct {
        const char *code;
        const char *anchor;
    } cases[] = {
        {"GPS", "GPS"},           {"Reserved st:16 ", "Reserved%20st%3A16%20"},
        {"[RATE]", "%5BRATE%5D"}, {"a#b%c&d", "a%23b%25c%26d"},
        {"\xff\x01", "%FF%01"},
    };
    // Here the encoding is traced for the code "Reserved st:16 ": each space becomes %20 and ':'
    // becomes %3A, while letters and digits stay. Bytes above 0x7F use uppercase hex, as "\xff"
    // gives %FF.
    const std::string page = "file://" + folder.path + "/my%20pages%231/share/tikora/code.html#";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(taken(explain_page_address(program.c_str(), "code.html", c.code)), page + c.anchor);
    }
    // The site, '/', the page name, '#' and the encoded code are joined in that order; with a null
    // code there is no '#' part.
    EXPECT_EQ(taken(explain_web_address("http://site.test", "code.html", "Reserved st:16 ")),
              "http://site.test/code.html#Reserved%20st%3A16%20");
    EXPECT_EQ(taken(explain_web_address("http://site.test", "help.html", nullptr)),
              "http://site.test/help.html");
}

TEST(HelpPages, WindowsProgramPathGivesAFileAddress)
{
    // A drive path: slashes for the separators, the drive letter kept.
    EXPECT_EQ(taken(explain_page_address("C:\\Tikora\\bin\\tikora.exe", "help.html", nullptr)),
              "file:///C:/Tikora/share/tikora/help.html");
}

}  // namespace
