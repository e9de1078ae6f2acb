// Tests of the host table: the used run, delete, the clears, cuts of the
// text fields, addHl and its page, a full table, generations and the display
// texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hostlist/host_table.h"
#include "tests/common/host_entries.h"

namespace {

// Every test starts and ends with initHl, so the global hl_table is empty when each test begins
// and no entry or name buffer carries over into the next test.
class HostTable : public ::testing::Test {
protected:
    void SetUp() override { initHl(); }
    void TearDown() override { initHl(); }  // releases every name buffer

    // Collects the names of the used run, indices 0 to countHl()-1, so a whole table can be
    // checked with one comparison against a vector.
    static std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (int i = 0; i < countHl(); i++)
            out.push_back(hlName(i));
        return out;
    }
};

TEST_F(HostTable, FreshTableIsEmptyAndReadsAsFree)
{
    EXPECT_EQ(countHl(), 0);
    EXPECT_STREQ(hlAddressOf(0), "0.0.0.0");
    EXPECT_EQ(hlAddressMark(0), 'X');
    EXPECT_STREQ(hl_table[0].code, "-");
    EXPECT_EQ(hlResp(0), -1);
    addHostEntry("a");
    addHostEntry("b");
    addHostEntry("c");
    EXPECT_EQ(countHl(), 3);
}

// hosts is how many of a, b and c are added, k is the index handed to deleteHl, and left lists the
// names expected afterwards, in order.
struct DeleteCase {
    int hosts;
    int k;
    std::vector<std::string> left;
};

TEST_F(HostTable, DeleteMovesLaterHostsUpWithAllFields)
{
    // A k of 3, -1 or 1024 lies outside the used run and changes nothing, and the last case
    // deletes from an empty table.
    const DeleteCase cases[] = {
        {3, 0, {"b", "c"}},      {3, 1, {"a", "c"}},       {3, 2, {"a", "b"}},         {1, 0, {}},
        {3, 3, {"a", "b", "c"}}, {3, -1, {"a", "b", "c"}}, {3, 1024, {"a", "b", "c"}}, {0, 0, {}},
    };
    const char *all[] = {"a", "b", "c"};
    for (const DeleteCase &c : cases) {
        initHl();
        // Every field of host i is derived from i (address 10.0.0.(i+1), response 10+i, stratum
        // 1+i and so on), so after the delete each field shows which host it came from.
        for (int i = 0; i < c.hosts; i++) {
            addHostEntry(all[i], (std::string("10.0.0.") + std::to_string(i + 1)).c_str());
            setHlResp(i, 10 + i);
            setHlShift(i, 0.5 * i);
            setHlVn(i, 3 + i);
            setHlStratum(i, 1 + i);
            setHlCode(i, all[i]);
            setHlResolveError(i, 100 + i);
        }
        deleteHl(c.k);
        SCOPED_TRACE(testing::Message() << c.hosts << " hosts, delete " << c.k);
        EXPECT_EQ(names(), c.left);
        for (int i = 0; i < countHl(); i++) {
            const int from = c.left[i][0] - 'a';
            EXPECT_EQ(hl_table[i].address, "10.0.0." + std::to_string(from + 1));
            EXPECT_EQ(hlResp(i), 10 + from);
            EXPECT_EQ(hlShift(i), 0.5 * from);
            EXPECT_EQ(hlVn(i), 3 + from);
            EXPECT_EQ(hlStratum(i), 1 + from);
            EXPECT_EQ(std::string(hlCode(i)), c.left[i]);
            EXPECT_EQ(hlResolveError(i), 100 + from);
        }
        // The slot just past the remaining run must be freed, with a null name and response and
        // stratum -1. Cases that delete nothing skip this check, because there freed equals hosts.
        const int freed = static_cast<int>(c.left.size());
        if (freed < c.hosts) {
            EXPECT_EQ(hlName(freed), nullptr);
            EXPECT_EQ(hlResp(freed), -1);
            EXPECT_EQ(hlStratum(freed), -1);
        }
    }
}

TEST_F(HostTable, DeleteRenewsTheGenerationOfEveryMovedEntryOnly)
{
    addHostEntry("a");
    addHostEntry("b");
    addHostEntry("c");
    addHostEntry("d");
    setHlBusy(2, 1);
    // Entry 0 is not moved and keeps its generation. "c" moves from index 2 to index 1 and must
    // get a generation that differs from its old one and from that of its new neighbour.
    const uint64_t before0 = hlGeneration(0), before2 = hlGeneration(2);
    deleteHl(1);
    EXPECT_EQ(hlGeneration(0), before0);
    EXPECT_NE(hlGeneration(1), before2);
    EXPECT_NE(hlGeneration(1), hlGeneration(2));
    // The lookup that was running for "c" can no longer land: it is not busy.
    EXPECT_EQ(hlBusy(1), 0);
}

TEST_F(HostTable, GenerationChangesWithTheNameOnly)
{
    // Setting the same name again, setting an address or clearing a result keeps the generation. A
    // different name, clearResponseHl and clearHl each change it.
    addHostEntry("a");
    uint64_t g = hlGeneration(0);
    setHlName(0, "a");
    setHlAddress(0, "10.0.0.1");
    clearResultHl(0);
    EXPECT_EQ(hlGeneration(0), g);
    setHlName(0, "b");
    EXPECT_NE(hlGeneration(0), g);
    g = hlGeneration(0);
    clearResponseHl();
    EXPECT_NE(hlGeneration(0), g);
    g = hlGeneration(0);
    clearHl();
    EXPECT_NE(hlGeneration(0), g);
}

TEST_F(HostTable, ClearResponseEmptiesResolvedAddressesAndResults)
{
    addHostEntry("a", "10.0.0.1");
    addHostEntry("b", "-");
    addHostEntry("c", "Error");
    for (int i = 0; i < 3; i++) {
        setHlResp(i, 23);
        setHlCode(i, "GPS");
        setHlStratum(i, 1);
        setHlBusy(i, 1);
    }
    // The hosts stay. A real address and "Error" both become empty, while "-" is kept. Response,
    // code, stratum and busy go back to their free values.
    clearResponseHl();
    EXPECT_EQ(countHl(), 3);
    EXPECT_STREQ(hl_table[0].address, "");
    EXPECT_STREQ(hl_table[1].address, "-");
    EXPECT_STREQ(hl_table[2].address, "");
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(hlResp(i), -1);
        EXPECT_STREQ(hlCode(i), "");
        EXPECT_EQ(hlStratum(i), -1);
        EXPECT_EQ(hlBusy(i), 0);
    }
}

TEST_F(HostTable, ClearAllFreesEveryEntry)
{
    addHostEntry("a", "10.0.0.1");
    addHostEntry("b", "-x");
    // After clearHl the count is zero and slot 0 reads address "-" and code "-", while the address
    // "-x" of slot 1 is left as it was.
    clearHl();
    EXPECT_EQ(countHl(), 0);
    EXPECT_STREQ(hl_table[0].address, "-");
    EXPECT_STREQ(hl_table[1].address, "-x");
    EXPECT_STREQ(hl_table[0].code, "-");
}

TEST_F(HostTable, TextFieldsAreCutToTheirWidths)
{
    const std::string long_text(300, 'n');
    // The 300-character text is cut to each field's width: 255 characters for the name, and 18
    // each for the address and the code.
    addHostEntry(long_text.c_str(), long_text.c_str());
    EXPECT_EQ(std::string(hlName(0)), long_text.substr(0, 255));
    EXPECT_EQ(std::string(hlAddressOf(0)), long_text.substr(0, 18));
    setHlCode(0, long_text.c_str());
    EXPECT_EQ(std::string(hlCode(0)), long_text.substr(0, 18));
    hl_entry summary{};
    summary.resp = 7;
    summary.shift = -0.25;
    summary.vn = 4;
    summary.stratum = 2;
    // A code of exactly 18 characters plus its terminator fits the field, so storeHlResult keeps
    // it whole.
    memcpy(summary.code, "0123456789abcdefgh", 19);
    storeHlResult(0, &summary);
    EXPECT_STREQ(hlCode(0), "0123456789abcdefgh");
    EXPECT_EQ(hlResp(0), 7);
    EXPECT_EQ(hlShift(0), -0.25);
}

// The leap indicator and the other marks of an answer live in memory only:
// a stored check result brings them, and anything that clears the result
// takes them away again; a shift read from a file stays marked as such
// until a check of this run replaces it, also when its host moves up.
TEST_F(HostTable, AnswerMarksComeWithACheckAndGoWithItsResult)
{
    addHostEntry("a", "10.0.0.1");
    addHostEntry("b", "10.0.0.2");
    EXPECT_EQ(hlLeap(1), -1);
    EXPECT_EQ(hlShiftFromFile(1), 0);
    setHlShiftFromFile(0, 1);
    setHlShiftFromFile(1, 1);
    EXPECT_EQ(hlShiftFromFile(1), 1);

    hl_entry summary{};
    summary.resp = 7;
    summary.leap = 3;
    summary.no_transmit = 1;
    storeHlResult(1, &summary);
    EXPECT_EQ(hlLeap(1), 3);
    EXPECT_EQ(hl_table[1].no_transmit, 1);
    EXPECT_EQ(hlShiftFromFile(1), 0);

    clearResultHl(1);
    EXPECT_EQ(hlLeap(1), -1);
    EXPECT_EQ(hl_table[1].no_transmit, 0);

    // b gets its marks again and c joins with a file shift. Deleting a then moves b to index 0 and
    // c to index 1, each with its own marks.
    storeHlResult(1, &summary);
    addHostEntry("c", "10.0.0.3");
    setHlShiftFromFile(2, 1);
    deleteHl(0);
    EXPECT_EQ(hlLeap(0), 3);  // b moved up with its marks
    EXPECT_EQ(hlShiftFromFile(0), 0);
    EXPECT_EQ(hlShiftFromFile(1), 1);  // c too
    EXPECT_EQ(hlShiftFromFile(2), 0);  // the freed entry has none
    EXPECT_EQ(hlLeap(2), -1);

    clearResponseHl();
    EXPECT_EQ(hlLeap(0), -1);
    EXPECT_EQ(hlShiftFromFile(1), 0);
    storeHlResult(0, &summary);
    setHlShiftFromFile(0, 1);
    // initHl also drops the leap indicator, the file mark and no_transmit.
    initHl();
    EXPECT_EQ(hlLeap(0), -1);
    EXPECT_EQ(hlShiftFromFile(0), 0);
    EXPECT_EQ(hl_table[0].no_transmit, 0);
}

TEST_F(HostTable, AddressFromNameOnlyForShortNames)
{
    // An 18-character name fits the address width and is copied into the address. A name one
    // character longer leaves the address at "-".
    addHostEntry("123456789012345678");
    setHlAddressFromName(0);
    EXPECT_STREQ(hlAddressOf(0), "123456789012345678");
    addHostEntry("1234567890123456789");
    setHlAddressFromName(1);
    EXPECT_STREQ(hlAddressOf(1), "-");
}

TEST_F(HostTable, AddHlFindsOrAddsAndPlacesThePage)
{
    for (int i = 0; i < 20; i++)
        addHostEntry(("h" + std::to_string(i)).c_str(), ("10.0.0." + std::to_string(i)).c_str());
    // addHl finds an address that is already present, adds nothing, and puts the page top on that
    // host.
    hl_added found = addHl("10.0.0.7");
    EXPECT_EQ(found.index, 7);
    EXPECT_EQ(found.page_top, 7);
    EXPECT_EQ(countHl(), 20);

    // A new address is appended at index 20 and serves as both name and address. The page top is
    // 21 - 6 = 15.
    hl_added added = addHl("192.0.2.77");
    EXPECT_EQ(added.index, 20);
    EXPECT_EQ(added.page_top, 15);  // 21 hosts, the last six shown
    EXPECT_STREQ(hlName(20), "192.0.2.77");
    EXPECT_STREQ(hlAddressOf(20), "192.0.2.77");

    initHl();
    addHostEntry("a");
    // With only two hosts, the page still starts at 0.
    added = addHl("192.0.2.1");
    EXPECT_EQ(added.index, 1);
    EXPECT_EQ(added.page_top, 0);
}

TEST_F(HostTable, FullTableRefusesEveryAddition)
{
    // Once all HL_TABLE_SIZE slots are used, the next index is refused by newHlEntry, setHlName
    // and addHl, each returning -1.
    for (int i = 0; i < HL_TABLE_SIZE; i++)
        ASSERT_EQ(addHostEntry("h"), i);
    EXPECT_EQ(countHl(), HL_TABLE_SIZE);
    EXPECT_EQ(newHlEntry(HL_TABLE_SIZE), -1);
    EXPECT_EQ(setHlName(HL_TABLE_SIZE, "x"), -1);
    EXPECT_EQ(addHl("192.0.2.1").index, -1);
    EXPECT_EQ(countHl(), HL_TABLE_SIZE);
    // Outside the table nothing is written and nothing breaks.
    setHlAddress(-1, "x");
    setHlCode(HL_TABLE_SIZE, "x");
    markHlTimeout(HL_TABLE_SIZE);
    clearResultHl(-5);
    EXPECT_EQ(hlName(HL_TABLE_SIZE), nullptr);
    EXPECT_STREQ(hlAddressOf(-1), "0.0.0.0");
    // Deleting the last entry frees a slot and lowers the count by one.
    deleteHl(HL_TABLE_SIZE - 1);
    EXPECT_EQ(countHl(), HL_TABLE_SIZE - 1);
}

TEST_F(HostTable, NoEntryBeyondTheUsedRun)
{
    addHostEntry("a");
    // Index 3 lies two past a run of one and is refused. Index 1, right after the run, may be
    // named, and that extends the count to 2.
    EXPECT_EQ(newHlEntry(3), -1);
    EXPECT_EQ(setHlName(3, "x"), -1);
    EXPECT_EQ(hlName(3), nullptr);
    EXPECT_EQ(setHlName(1, "b"), 0);
    EXPECT_EQ(countHl(), 2);
}

TEST_F(HostTable, DisplayTexts)
{
    const struct {
        int resp;
        const char *text;
    } resp_cases[] = {{5, "  5 ms"}, {123, "123 ms"}, {1234, "1234 ms"},
                      {0, "  0 ms"}, {-1, " - "},     {-10, "timeout"}};
    // Responses below 1000 are padded to three columns and larger ones print in full. -1 prints "
    // - " and -10 prints "timeout".
    for (const auto &c : resp_cases)
        EXPECT_STREQ(hlRespText(c.resp), c.text) << c.resp;

    const struct {
        int vn;
        const char *text;
    } vn_cases[] = {{-1, "-"}, {0, "x0"}, {1, "x1"}, {2, "x2"}, {3, "3"},
                    {4, "4"},  {5, "x5"}, {6, "X"},  {7, "X"},  {-2, "X"}};
    // Versions 3 and 4 print bare, while 0 to 2 and 5 get an x in front. -1 prints "-", and 6, 7
    // and -2 print "X".
    for (const auto &c : vn_cases)
        EXPECT_STREQ(hlVnText(c.vn), c.text) << c.vn;

    const struct {
        int stratum;
        const char *text;
    } stratum_cases[] = {{-1, "-"}, {-10, "-"}, {0, "0"}, {9, "9"}, {10, "E"}, {12, "E"}, {255, "E"}};
    // Negative strata print "-", 0 to 9 print as their digit, and 10, 12 and 255 print "E".
    for (const auto &c : stratum_cases)
        EXPECT_STREQ(hlStratumText(c.stratum), c.text) << c.stratum;
}

TEST_F(HostTable, SmallHelpers)
{
    addHostEntry("pool-a", "10.0.0.1");
    addHostEntry("-x", "Error");
    EXPECT_EQ(hlAddressMark(0), '1');
    // Index 2 lies past the run of two hosts and yields 0, just as the name "-x" does.
    EXPECT_EQ(hlNameStartsAlnum(0), 1);
    EXPECT_EQ(hlNameStartsAlnum(1), 0);
    EXPECT_EQ(hlNameStartsAlnum(2), 0);
    markHlTimeout(0);
    EXPECT_STREQ(hlRespText(hlResp(0)), "timeout");
    setHlShift(0, 1.0);
    // addToHlShift adds to the stored shift, so 1.0 - 0.25 gives 0.75.
    addToHlShift(0, -0.25);
    EXPECT_EQ(hlShift(0), 0.75);
    // clearAddressHl empties an address, here "Error".
    clearAddressHl(1);
    EXPECT_STREQ(hlAddressOf(1), "");
}

}  // namespace
