// Tests of the address-text functions: isIpv4Text, isHostNameText,
// isPrivateAddress, addressClass, textToAddr and addrToText, and of the
// address they convert to and from.
#include "ntp/text/address_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

net_address address_of(int a, int b, int c, int d)
{
    return ipv4Address(static_cast<uint8_t>(a), static_cast<uint8_t>(b), static_cast<uint8_t>(c),
                       static_cast<uint8_t>(d));
}

struct TextCase {
    const char *text;
    int expected;
};

TEST(IsIpv4Text, Cases)
{
    const TextCase cases[] = {
        {"1.1.1.1", 1},
        {"0.0.0.0", 1},
        {"255.255.255.255", 1},
        {"192.0.2.1", 1},
        {"1.02.3.4", 1},             // a leading zero inside the text is allowed
        {"1.2.3.0000000000004", 1},  // a long part is judged by its value
        {"1.2.3.00000000000000000000000000000000000255", 1},
        {".12.3.4", 1},  // an empty first part counts as 0
        {"1.1.1", 0},    // too short
        {"1.1.111", 0},  // two dots
        {"1.1.1.1.", 0},
        {"1.1.1.1.1", 0},
        {"256.1.1.1", 0},
        {"1.1.1.256", 0},
        {"1.2.3.99999999999999999999999999999999", 0},
        {"00.1.1.1", 0},
        {"01.2.3.4", 0},
        {"1..1.1.1", 0},
        {"1.2.3.4a", 0},
        {"1.2.3.-4", 0},
        {" 1.2.3.4", 0},
        {"1.2.3.4 ", 0},
        {"123456", 0},
        {"1234567", 0},  // long enough, but no dots
        {"", 0},
        {"1.2.3.\xb9", 0},  // a byte above 0x7F is not a digit
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(isIpv4Text(c.text), c.expected) << "«" << c.text << "»";
    EXPECT_EQ(isIpv4Text(nullptr), 0);
}

TEST(IsIpv4Text, LongPartIsSafe)
{
    std::string text = "1.2.3." + std::string(100000, '0') + "7";
    EXPECT_EQ(isIpv4Text(text.c_str()), 1);
    text = "1.2." + std::string(100000, '9') + ".7";
    EXPECT_EQ(isIpv4Text(text.c_str()), 0);
}

TEST(IsHostNameText, Cases)
{
    const TextCase cases[] = {
        {"alpha.beta-gamma", 1},
        {"ntp-a.test", 1},
        {"x", 1},
        {"0.pool.example", 1},
        {"a1-b2.c", 1},
        {"10.0.0.1", 0},  // ends in a digit
        {"host1", 0},
        {"a..b", 0},
        {"a-.b", 0},
        {"a.-b", 0},
        {"a.b.", 0},
        {"a.b-", 0},
        {"-a", 1},  // only what follows a hyphen is checked
        {".a", 1},
        {"a_b", 0},
        {"a b", 0},
        {"caf\xe9", 0},  // bytes of 0x80 and above are not letters
        {"\xe9t\xe9.fr", 0},
        {"", 0},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(isHostNameText(c.text), c.expected) << "«" << c.text << "»";
    EXPECT_EQ(isHostNameText(nullptr), 0);
}

TEST(IsPrivateAddress, Cases)
{
    const TextCase cases[] = {
        {"172.16.0.1", 1}, {"172.31.255.255", 1}, {"172.15.0.1", 0},  {"172.32.0.1", 0},  {"172.5.1.1", 0},
        {"172.1x.1.1", 0}, {"172.161.1.1", 0},    {"192.168.1.1", 1}, {"192.169.1.1", 0}, {"10.1.2.3", 1},
        {"10.", 1},        {"100.1.2.3", 0},      {"127.0.0.1", 0},   {"11.0.0.1", 0},    {"", 0},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(isPrivateAddress(c.text), c.expected) << "«" << c.text << "»";
    EXPECT_EQ(isPrivateAddress(nullptr), 0);
}

// Short texts that stop right after "172." or inside its second number,
// each in storage of exactly its own size, so a read past the end shows
// under the address sanitizer.
TEST(IsPrivateAddress, NeverReadsPastAShortText)
{
    const char *texts[] = {"172.", "172.1", "172.16", "10", "192.168"};
    for (const char *text : texts) {
        size_t size = strlen(text) + 1;
        char *exact = new char[size];
        memcpy(exact, text, size);
        EXPECT_EQ(isPrivateAddress(exact), 0) << "«" << text << "»";
        delete[] exact;
    }
}

TEST(AddressClass, Cases)
{
    struct ClassCase {
        const char *text;
        char expected;
    };
    const ClassCase cases[] = {
        {"127.1", 'L'},     {"127.0.1", 'L'},         {"127.0.0.1", 'L'},
        {"127.0.0.2", 'A'}, {"0.0.0.0", 'A'},         {"126.255.1.1", 'A'},
        {"128.0.0.1", 'B'}, {"191.255.0.1", 'B'},     {"192.0.2.1", 'C'},
        {"223.1.1.1", 'C'}, {"224.0.0.1", 'D'},       {"239.1.1.1", 'D'},
        {"240.1.1.1", 'E'}, {"247.1.1.1", 'E'},       {"248.1.1.1", 'X'},
        {"250.1.1.1", 'X'}, {"255.255.255.255", 'X'}, {".12.3.4", 'A'},
        {"pool-a", 'X'},    {"256.1.1.1", 'X'},       {"", 'X'},
    };
    for (const ClassCase &c : cases)
        EXPECT_EQ(addressClass(c.text), c.expected) << "«" << c.text << "»";
    EXPECT_EQ(addressClass(nullptr), ' ');
}

TEST(TextToAddr, Cases)
{
    const net_address none = address_of(255, 255, 255, 255);
    struct AddrCase {
        const char *text;
        int result;
        net_address address;
    };
    const AddrCase cases[] = {
        {"192.0.2.1", 4, address_of(192, 0, 2, 1)},
        {"0.0.0.0", 4, address_of(0, 0, 0, 0)},
        {"1.010.3.4", 4, address_of(1, 10, 3, 4)},           // leading zero is decimal, not octal
        {"1.2.3.0000000000004", 4, address_of(1, 2, 3, 4)},  // every digit counts, past 15 characters
        {"001.002.003.255", 4, address_of(1, 2, 3, 255)},    // refused by isIpv4Text, read as inet_addr does
        {".12.3.4", 4, address_of(0, 12, 3, 4)},
        {"255.255.255.255", -1, none},
        {"255.255.255.254", 4, address_of(255, 255, 255, 254)},
        // Texts that are not dotted addresses by isIpv4Text: the usual
        // inet_addr forms on the first 15 characters.
        {"127.1", 4, address_of(127, 0, 0, 1)},
        {"1.2.3", 4, address_of(1, 2, 0, 3)},
        {"0x7f.1", 4, address_of(127, 0, 0, 1)},
        {"010.1.1.1", 4, address_of(8, 1, 1, 1)},
        {"16909060", 4, address_of(1, 2, 3, 4)},
        {"1.2.3.4 rest", 4, address_of(1, 2, 3, 4)},
        {"1.2.3.4567", -1, none},
        {"256.1.1.1", -1, none},
        {"1.2.3.4.5", -1, none},
        {"1..2.3", -1, none},
        {"08.1.1.1", -1, none},
        {"0x", -1, none},
        {"pool-a", -1, none},
        {"", -1, none},
        {"\xb1.2.3.4", -1, none},
    };
    for (const AddrCase &c : cases) {
        net_address out = address_of(1, 2, 3, 4);
        EXPECT_EQ(textToAddr(c.text, &out), c.result) << "«" << c.text << "»";
        EXPECT_EQ(out, c.address) << "«" << c.text << "»";
    }
    net_address out{};
    EXPECT_EQ(textToAddr(nullptr, &out), -1);
    EXPECT_EQ(out, none);
    EXPECT_EQ(textToAddr("10.0.0.1", nullptr), 4);
}

TEST(TextToAddr, OnlyTheFirst15CharactersOfOtherTextsCount)
{
    net_address out{};
    // "127.000000000001" is not a dotted address by isIpv4Text; its first
    // 15 characters read as 127.0.0.0 (octal zero).
    EXPECT_EQ(textToAddr("127.0000000000001", &out), 4);
    EXPECT_EQ(out, address_of(127, 0, 0, 0));
}

TEST(AddrToText, Cases)
{
    char out[ADDRESS_TEXT_SIZE];
    EXPECT_EQ(addrToText(address_of(192, 0, 2, 1), out), out);
    EXPECT_STREQ(out, "192.0.2.1");
    EXPECT_STREQ(addrToText(address_of(255, 255, 255, 255), out), "255.255.255.255");
    EXPECT_STREQ(addrToText(address_of(0, 0, 0, 0), nullptr), "0.0.0.0");
    EXPECT_STREQ(addrToText(address_of(10, 0, 1, 100), nullptr), "10.0.1.100");
}

TEST(AddrToText, RoundTripsThroughTextToAddr)
{
    const char *texts[] = {"1.2.3.4", "127.0.0.1", "224.0.0.251", "203.0.113.99"};
    for (const char *text : texts) {
        net_address address{};
        ASSERT_EQ(textToAddr(text, &address), 4);
        EXPECT_STREQ(addrToText(address, nullptr), text);
    }
}

// An address is its family and its bytes; no address has no text.
TEST(NetAddress, IsItsFamilyAndItsBytes)
{
    EXPECT_EQ(addressLength(address_of(1, 2, 3, 4)), 4);
    EXPECT_EQ(addressLength(net_address{}), 0);
    EXPECT_STREQ(addrToText(net_address{}, nullptr), "");
    EXPECT_TRUE(address_of(1, 2, 3, 4) == address_of(1, 2, 3, 4));
    EXPECT_FALSE(address_of(1, 2, 3, 4) == address_of(1, 2, 3, 5));
    EXPECT_FALSE(net_address{} == address_of(0, 0, 0, 0));
}

}  // namespace
