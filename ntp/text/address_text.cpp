// ntp/text/address_text: isIpv4Text, isHostNameText, isPrivateAddress,
// addressClass, textToAddr, addrToText.
#include "ntp/text/address_text.h"

#include <cstdio>
#include <cstring>

#include "support/ascii_class.h"

namespace {

const uint32_t ALL_ONES_VALUE = 0xFFFFFFFFu;

// What a text that does not convert gives: 255.255.255.255.
const net_address ALL_ONES_ADDRESS = ipv4Address(255, 255, 255, 255);

// A part's value is kept only up to this, so a run of any length of digits
// neither overflows nor passes.
const unsigned PART_TOO_LARGE = 256;

// Reads the four dot-separated decimal parts of a text made of digits and
// dots only. An empty part is 0; a value above 255 reads as PART_TOO_LARGE.
// False unless there are exactly four parts.
bool read_dotted_parts(const char *text, unsigned parts[4])
{
    int index = 0;
    parts[0] = 0;
    for (const char *p = text; *p != '\0'; ++p) {
        if (*p == '.') {
            if (++index > 3)
                return false;
            parts[index] = 0;
        } else if (parts[index] < PART_TOO_LARGE) {
            parts[index] = parts[index] * 10 + static_cast<unsigned>(*p - '0');
            if (parts[index] > 255)
                parts[index] = PART_TOO_LARGE;
        }
    }
    return index == 3;
}

net_address address_from_bytes(const unsigned bytes[4])
{
    return ipv4Address(static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1]),
                       static_cast<uint8_t>(bytes[2]), static_cast<uint8_t>(bytes[3]));
}

// The usual inet_addr rules: one to four parts, each decimal, octal (leading
// 0) or hexadecimal (leading 0x); the last part fills the bytes left over.
// Trailing white space ends the text. Returns false for anything else.
bool read_inet_addr_text(const char *text, net_address *address)
{
    uint64_t parts[4];
    int count = 0;
    const char *p = text;
    for (;;) {
        if (!is_ascii_digit(*p))
            return false;
        uint64_t value = 0;
        if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
            p += 2;
            if (ascii_hex_value(*p) < 0)
                return false;
            for (int digit; (digit = ascii_hex_value(*p)) >= 0; ++p) {
                value = value * 16 + static_cast<uint64_t>(digit);
                if (value > ALL_ONES_VALUE)
                    return false;
            }
        } else {
            unsigned base = *p == '0' ? 8 : 10;
            for (; is_ascii_digit(*p); ++p) {
                unsigned digit = static_cast<unsigned>(*p - '0');
                if (digit >= base)
                    return false;
                value = value * base + digit;
                if (value > ALL_ONES_VALUE)
                    return false;
            }
        }
        parts[count++] = value;
        if (*p != '.')
            break;
        if (count == 4)
            return false;
        ++p;
    }
    if (*p != '\0' && !is_ascii_white(*p))
        return false;

    // The last part fills the bytes after the leading ones.
    static const uint64_t last_part_limit[4] = {0xFFFFFFFFu, 0xFFFFFFu, 0xFFFFu, 0xFFu};
    if (parts[count - 1] > last_part_limit[count - 1])
        return false;
    uint64_t host_order = parts[count - 1];
    for (int i = 0; i < count - 1; ++i) {
        if (parts[i] > 255)
            return false;
        host_order |= parts[i] << (24 - 8 * i);
    }
    const unsigned in_order[4] = {
        static_cast<unsigned>(host_order >> 24) & 0xFF, static_cast<unsigned>(host_order >> 16) & 0xFF,
        static_cast<unsigned>(host_order >> 8) & 0xFF, static_cast<unsigned>(host_order) & 0xFF};
    *address = address_from_bytes(in_order);
    return true;
}

}  // namespace

int isIpv4Text(const char *text)
{
    if (text == nullptr || text[0] == '\0')
        return 0;
    size_t length = 0;
    for (const char *p = text; *p != '\0'; ++p, ++length) {
        if (!is_ascii_digit(*p) && *p != '.')
            return 0;
    }
    if (length < 7)
        return 0;
    if (text[0] == '0' && text[1] != '.')
        return 0;
    if (text[length - 1] == '.')
        return 0;
    if (strstr(text, "..") != nullptr)
        return 0;
    unsigned parts[4];
    if (!read_dotted_parts(text, parts))
        return 0;
    for (unsigned part : parts) {
        if (part > 255)
            return 0;
    }
    return 1;
}

int isHostNameText(const char *text)
{
    if (text == nullptr || text[0] == '\0')
        return 0;
    for (const char *p = text; *p != '\0'; ++p) {
        bool joiner = *p == '.' || *p == '-';
        if (!joiner && !is_ascii_alnum(*p))
            return 0;
        if (p[1] == '\0')
            return is_ascii_letter(*p) ? 1 : 0;
        if (joiner && !is_ascii_alnum(p[1]))
            return 0;
    }
    return 0;
}

int isPrivateAddress(const char *text)
{
    if (text == nullptr)
        return 0;
    if (strncmp(text, "10.", 3) == 0)
        return 1;
    if (strncmp(text, "172.", 4) == 0) {
        // Each test stops at the NUL of a short text before the next index.
        if (!is_ascii_digit(text[4]) || !is_ascii_digit(text[5]) || text[6] != '.')
            return 0;
        int second = (text[4] - '0') * 10 + (text[5] - '0');
        return second >= 16 && second <= 31 ? 1 : 0;
    }
    if (strncmp(text, "192.168.", 8) == 0)
        return 1;
    return 0;
}

char addressClass(const char *text)
{
    if (text == nullptr)
        return ' ';
    if (strcmp(text, "127.0.0.1") == 0 || strcmp(text, "127.0.1") == 0 || strcmp(text, "127.1") == 0)
        return 'L';
    if (!isIpv4Text(text))
        return 'X';
    unsigned parts[4];
    read_dotted_parts(text, parts);
    unsigned first = parts[0];
    if ((first & 0x80) == 0)
        return 'A';
    if ((first & 0x40) == 0)
        return 'B';
    if ((first & 0x20) == 0)
        return 'C';
    if ((first & 0x10) == 0)
        return 'D';
    if ((first & 0x08) == 0)
        return 'E';
    return 'X';
}

int textToAddr(const char *text, net_address *out)
{
    net_address address = ALL_ONES_ADDRESS;
    if (text != nullptr) {
        unsigned parts[4];
        if (isIpv4Text(text)) {
            read_dotted_parts(text, parts);
            address = address_from_bytes(parts);
        } else {
            char head[ADDRESS_TEXT_SIZE];
            strncpy(head, text, sizeof head - 1);
            head[sizeof head - 1] = '\0';
            if (!read_inet_addr_text(head, &address))
                address = ALL_ONES_ADDRESS;
        }
    }
    if (out != nullptr)
        *out = address;
    return address == ALL_ONES_ADDRESS ? -1 : addressLength(address);
}

char *addrToText(net_address address, char *out)
{
    thread_local char own[ADDRESS_TEXT_SIZE];
    if (out == nullptr)
        out = own;
    if (address.family == ADDRESS_FAMILY_IPV4)
        snprintf(out, ADDRESS_TEXT_SIZE, "%u.%u.%u.%u", address.bytes[0], address.bytes[1], address.bytes[2],
                 address.bytes[3]);
    else
        out[0] = '\0';
    return out;
}
