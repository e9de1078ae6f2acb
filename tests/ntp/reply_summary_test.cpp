// Tests of the reply summary: the reference text by stratum and version, and
// which answers are no time source (the summary on the fake clock:
// summarize_test). No fake clock, so that the Windows build runs them too.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "ntp/reply_summary.h"

namespace {

uint32_t refidOf(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    return static_cast<uint32_t>(b0) << 24 | static_cast<uint32_t>(b1) << 16 |
           static_cast<uint32_t>(b2) << 8 | b3;
}

TEST(ReplySummary, ReferenceTextByStratumAndVersion)
{
    const struct {
        unsigned stratum;
        int version;
        uint32_t refid;
        const char *text;
    } cases[] = {
        {1, 4, refidOf(0x47, 0x50, 0x53, 0x00), "GPS"},
        {1, 3, refidOf(0x4C, 0x4F, 0x43, 0x4C), "LOCL"},
        {1, 3, 0, "null"},
        {0, 4, refidOf(0x52, 0x41, 0x54, 0x45), "[RATE]"},
        {0, 4, 0, "[null]"},
        {0, 4, refidOf(0x00, 0x41, 0x42, 0x43), "[]"},  // the text ends at the first zero byte
        {3, 3, refidOf(0xC0, 0xA8, 0x00, 0x01), "192.168.0.1"},
        {15, 3, refidOf(0x7F, 0x00, 0x00, 0x01), "127.0.0.1"},
        {2, 3, 0, "0.0.0.0"},
        {3, 4, refidOf(0xC0, 0xA8, 0x00, 0x01), ""},
        {3, 2, refidOf(0xC0, 0xA8, 0x00, 0x01), ""},
        {16, 3, 0, "Reserved st:16 "},
        {255, 4, refidOf(0x47, 0x50, 0x53, 0x00), "Reserved st:255 "},
        // Bytes a saved line or a row could not show come out as dots.
        {1, 4, refidOf(0x41, 0x0A, 0x22, 0x27), "A..."},
        {1, 4, refidOf(0x20, 0x7F, 0xC3, 0x42), "...B"},
        {0, 4, refidOf(0x0D, 0x0A, 0x09, 0x21), "[...!]"},
    };
    for (const auto &c : cases) {
        char text[NTP_REFERENCE_TEXT_SIZE];
        EXPECT_STREQ(ntp_reference_text(c.stratum, c.version, c.refid, text), c.text)
            << "stratum " << c.stratum << " version " << c.version;
    }
}

// Answers that may not set the PC clock, and what the box names as reason.
TEST(SourceFault, NamesWhyAnAnswerIsNoTimeSource)
{
    const struct {
        const char *what;
        int stratum, leap, no_transmit;
        const char *code;
        const char *fault;  // null: a time source
    } cases[] = {
        {"stratum 1, synchronised", 1, 0, 0, "GPS", nullptr},
        {"stratum 15, leap second ahead", 15, 1, 0, "10.0.0.1", nullptr},
        {"leap indicator 2", 2, 2, 0, "", nullptr},
        {"leap indicator 3", 2, 3, 0, "10.0.0.1", "not synchronised"},
        {"kiss code", 0, 0, 0, "[RATE]", "kiss code RATE"},
        {"kiss of death, leap 3 too", 0, 3, 0, "[DENY]", "kiss code DENY"},
        {"kiss code read from a file", 0, -1, 0, "RATE", "kiss code RATE"},
        {"kiss code, empty", 0, 0, 0, "[]", "kiss code "},
        {"stratum 16", 16, 0, 0, "Reserved st:16 ", "stratum 16"},
        {"stratum 255", 255, 3, 1, "Reserved st:255 ", "stratum 255"},
        {"no transmit time", 2, 0, 1, "10.0.0.1", "no transmit time"},
        {"no transmit time, leap 3", 3, 3, 1, "", "no transmit time"},
        {"read from a file, leap unknown", 2, -1, 0, "10.0.0.1", nullptr},
        {"no stratum in the file", -1, -1, 0, "", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        hl_entry answer{};
        answer.resp = 12;
        answer.stratum = c.stratum;
        answer.leap = c.leap;
        answer.no_transmit = c.no_transmit;
        snprintf(answer.code, sizeof answer.code, "%s", c.code);
        const char *fault = ntp_source_fault(&answer);
        if (c.fault == nullptr)
            EXPECT_EQ(fault, nullptr) << fault;
        else
            EXPECT_STREQ(fault, c.fault);
    }
}

}  // namespace
