// search/address_step: stepping dotted IPv4 texts with carry and borrow.
#include "search/address_step.h"

#include <cstdio>

#include "support/ascii_class.h"

namespace {

// One number the way atoi reads it; *end is left after its digits. false when
// it has more digits than an octet may have, so no value can overflow.
bool readNumber(const char *text, int *value, const char **end)
{
    const char *p = text;
    while (is_ascii_space(*p))
        p++;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        p++;
    }
    int digits = 0;
    int number = 0;
    while (is_ascii_digit(*p)) {
        if (++digits > SEARCH_OCTET_DIGITS_MAX)
            return false;
        number = number * 10 + (*p - '0');
        p++;
    }
    *value = negative ? -number : number;
    *end = p;
    return true;
}

}  // namespace

int parseOctets(const char *text, int octets[4])
{
    if (text == nullptr)
        return -1;
    const char *p = text;
    for (int i = 0; i < 4; i++) {
        const char *end = p;
        if (!readNumber(p, &octets[i], &end))
            return -1;
        if (i == 3)
            return 0;
        // The next number starts after the next '.', wherever it is.
        while (*end != '\0' && *end != '.')
            end++;
        if (*end != '.')
            return -1;
        p = end + 1;
    }
    return 0;
}

char *formatOctets(const int octets[4], char *out, size_t size)
{
    if (out == nullptr || size == 0)
        return out;
    snprintf(out, size, "%d.%d.%d.%d", octets[0], octets[1], octets[2], octets[3]);
    return out;
}

// Counts the address up or down by one in place, carrying across octets.
int stepAddress(char *text, int direction)
{
    const bool up = direction >= 0;
    int o[4];
    if (parseOctets(text, o) != 0)
        return -1;
    int wrapped = 0;
    for (int i = 3; i >= 0; i--) {
        o[i] += up ? 1 : -1;
        if (up ? o[i] <= 255 : o[i] >= 0)
            break;
        o[i] = up ? 0 : 255;
        if (i == 0)
            wrapped = 1;
    }
    formatOctets(o, text, SEARCH_ADDRESS_SIZE);
    return wrapped;
}

const char *padSpaces(int n)
{
    static const char spaces[] = "                    ";  // 20
    const int count = sizeof spaces - 1;
    if (n < 0)
        n = 0;
    if (n > count)
        n = count;
    return spaces + (count - n);
}
