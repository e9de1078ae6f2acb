// Tests of the command-line decision: every switch, the address words and
// the order in which they are read.
#include <gtest/gtest.h>

#include <string>

#include "app/command_line.h"

namespace {

// One command line and the fields decideStartup must give for it; startAddress is compared as
// text, not as a pointer.
struct command_case {
    const char *text;
    int showUsage;
    int searchOnly;
    int timerEnabled;
    int debugLevel;
    const char *startAddress;
};

// Passed as the PC's own address, so it is the expected start address whenever no word on the line
// gives one.
const char OWN[] = "192.0.2.200";

// Read from the rows: the last -dw wins, and its number is clamped to the int range rather than
// wrapped; -d with anything but w changes nothing; -S and a lone - ask for usage like -x; -s
// before -x keeps search-only; of several addresses the last one counts; names and out-of-range
// dotted words are not addresses; quotes around a word are dropped.
const command_case cases[] = {
    {"", 0, 0, 1, 0, OWN},
    {nullptr, 0, 0, 1, 0, OWN},
    {"-dw2", 0, 0, 1, 2, OWN},
    {"-dw", 0, 0, 1, 0, OWN},
    {"-dw0", 0, 0, 1, 0, OWN},
    {"-dw-3", 0, 0, 1, -3, OWN},
    {"-dw2 -dw5", 0, 0, 1, 5, OWN},
    {"-dw99999999999999999999", 0, 0, 1, 2147483647, OWN},
    {"-dw-99999999999999999999", 0, 0, 1, -2147483647 - 1, OWN},
    {"-d", 0, 0, 1, 0, OWN},
    {"-d5", 0, 0, 1, 0, OWN},
    {"-dx", 0, 0, 1, 0, OWN},
    {"-x", 1, 0, 1, 0, OWN},
    {"-S", 1, 0, 1, 0, OWN},
    {"-", 1, 0, 1, 0, OWN},
    {"-x -s", 1, 0, 1, 0, OWN},
    {"-s -x", 1, 1, 1, 0, OWN},
    {"-s", 0, 1, 1, 0, OWN},
    {"-search", 0, 1, 1, 0, OWN},
    {"-s 192.0.2.1 192.0.2.7", 0, 1, 1, 0, "192.0.2.7"},
    {"192.0.2.1", 0, 0, 1, 0, "192.0.2.1"},
    {"-s 999.1.1.1", 0, 1, 1, 0, OWN},
    {"-s ntp-a.test", 0, 1, 1, 0, OWN},
    {"-s -dw3 -t", 0, 1, 0, 3, OWN},
    {"-t", 0, 0, 0, 0, OWN},
    {"-tx", 0, 0, 0, 0, OWN},
    {"\"-s\"", 0, 1, 1, 0, OWN},
    {"'-s'  \t 10.1.2.3", 0, 1, 1, 0, "10.1.2.3"},
    // Dotted words: 18 characters still fit, 19 would overrun the buffers.
    {"-s 1.000000000002.3.4", 0, 1, 1, 0, "1.000000000002.3.4"},
    {"-s 1.0000000000002.3.4", 0, 1, 1, 0, OWN},
    {"-s 10.0.0.1 1.0000000000002.3.4", 0, 1, 1, 0, "10.0.0.1"},
    // The usage switch stops the reading: a later address does not count.
    {"-x 192.0.2.9", 1, 0, 1, 0, OWN},
    {"hostname 42 file.txt", 0, 0, 1, 0, OWN},
};

TEST(CommandLine, DecidesEachCase)
{
    for (const command_case &c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        startup_decision d = decideStartup(c.text, OWN);
        EXPECT_EQ(d.showUsage, c.showUsage);
        EXPECT_EQ(d.searchOnly, c.searchOnly);
        EXPECT_EQ(d.timerEnabled, c.timerEnabled);
        EXPECT_EQ(d.debugLevel, c.debugLevel);
        EXPECT_STREQ(d.startAddress, c.startAddress);
    }
}

TEST(CommandLine, OwnAddressIsTheStartWithoutAnAddressWord)
{
    EXPECT_STREQ(decideStartup("-s", "127.0.0.1").startAddress, "127.0.0.1");
    // With no own address and no address word, the start address is an empty text, not null.
    EXPECT_STREQ(decideStartup("-s", nullptr).startAddress, "");
}

TEST(CommandLine, LongAndManyWordsStayInBounds)
{
    // 400 words overrun the splitter's 128-word list, so the final -x is never read and usage
    // stays off while -t still counts.
    std::string many;
    for (int k = 0; k < 400; k++)
        many += "-t ";
    many += "-x";
    startup_decision d = decideStartup(many.c_str(), OWN);
    EXPECT_EQ(d.timerEnabled, 0);
    EXPECT_EQ(d.showUsage, 0) << "words past the splitter's limit are not read";

    // 5000 characters exceed the 1023 the splitter copies; a word of digits alone is not taken as
    // an address either way.
    std::string longWord(5000, '1');
    d = decideStartup(longWord.c_str(), OWN);
    EXPECT_STREQ(d.startAddress, OWN);
}

}  // namespace
