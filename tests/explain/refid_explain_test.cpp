// The reference-code lookup over the texts a host row can hold.
#include <gtest/gtest.h>

#include <string>

#include "explain/explain_window.h"

namespace {

struct refid_case {
    const char *text;
    const char *explanation;
};

const refid_case refid_cases[] = {
    {"", "[Null]"},
    {"Invalid", "Error"},
    {"GP", "Error: GP"},
    {"GPSXY", "Error: GPSXY"},
    {"[RATE]", "Error: [RATE]"},  // stratum-0 code in brackets
    {"Reserved st:17 ", "Error: Reserved st:17 "},
    {"GPS", "GPS"},
    {"gps", "Unknown RefID:gps"},    // case-sensitive
    {"GPS ", "Unknown RefID:GPS "},  // no trimming
    {"null", "Unknown RefID:null"},  // zero identifier at stratum 1
    {"XYZ", "Unknown RefID:XYZ"},
    {"LOCL", "local clock"},          // first row
    {"WWVB", "Boulder (US) 60 kHz"},  // not taken by the shorter "WWV"
    {"WWV", "Ft. Collins (US) radio 2.5, 5, 10, 15, 20 MHz"},
    {"VLF", "VLF Radio, omega ..etc. Not in RFC 1918"},  // last row
    // The other rows of the table, each text as the user reads it.
    {"PPS", "atomic clock, or 1PPS input"},
    {"ACTS", "NIST dial up modem"},
    {"USNO", "USNO MODEM"},
    {"PTB", "PTB (Germany) MODEM"},
    {"TDF", "Allouis (France) 164kHz"},
    {"DCF", "Mainflingen (Germany)77.5kHz"},
    {"MSF", "Rugby (UK)60kHz"},
    {"WWVH", "Kaui Hawaii (US) radio 2.5, 5, 10, 15 MHz"},
    {"CHU", "Ottawa (Canada) radio 3330, 7335, 14670 kHz"},
    {"LORC", "LORAN-C"},
    {"OMEG", "OMEGA"},
    {"GOES", "GOES: Fixed Satellite"},
    {"E10M", "10MHz input. Not in RFC 1918"},
    {"IRIG", "IRIG B Timecode. Not in RFC 1918"},
    {"FREE", "unknown internal clock. Not in RFC 1918"},
    {"FLY", "Internal clock after the Hardware. Not in RFC 1918"},
};

TEST(RefidExplain, MapsEachKindOfText)
{
    for (const refid_case &c : refid_cases)
        EXPECT_STREQ(explain_refid(c.text), c.explanation) << "text «" << c.text << "»";
}

TEST(RefidExplain, NullTextIsTreatedAsEmpty) { EXPECT_STREQ(explain_refid(nullptr), "[Null]"); }

TEST(RefidExplain, LongTextIsCutNotOverrun)
{
    std::string text(2000, 'x');
    std::string result = explain_refid(text.c_str());
    EXPECT_EQ(result.rfind("Error: xxx", 0), 0u);
    EXPECT_LT(result.size(), text.size());
}

}  // namespace
