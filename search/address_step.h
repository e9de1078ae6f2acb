// search/address_step: moving a dotted IPv4 text one address up or down,
// with the carry and borrow between its four numbers, as the server search
// walks address space.
#pragma once

#include <cstddef>

#include "ntp/text/net_address.h"

// Room for a working address text, an address field: the longest text a step
// can write is four signed numbers of three digits, "-999.-999.-999.-999",
// and its NUL.
enum { SEARCH_ADDRESS_SIZE = ADDRESS_FIELD_SIZE };

// Longest start text the search accepts (the longest address text), and the
// most digits of one number.
enum { SEARCH_START_TEXT_MAX = ADDRESS_TEXT_MAX, SEARCH_OCTET_DIGITS_MAX = 3 };
static_assert(SEARCH_ADDRESS_SIZE >= 4 * (1 + SEARCH_OCTET_DIGITS_MAX) + 3 + 1,
              "a stepped text fits its field");

// Reads the four numbers of a dotted text, most significant first. Each is
// read the way atoi reads (leading white space, an optional sign, digits,
// 0 without any); whatever follows the fourth is ignored. Returns 0, or -1
// when a '.' is missing before the fourth number or a number has more than
// SEARCH_OCTET_DIGITS_MAX digits. No range check: 1.2.3.300 reads as 300.
int parseOctets(const char *text, int octets[4]);

// "%d.%d.%d.%d" into out (always terminated, cut to size). Returns out.
char *formatOctets(const int octets[4], char *out, size_t size);

// One address down for a negative direction, else one up, in place; text
// must hold SEARCH_ADDRESS_SIZE bytes. Returns -1 when the text does not
// parse (it is left as it was), 1 when the step wrapped around the end of
// the address space (255.255.255.255 up gives 0.0.0.0, 0.0.0.0 down gives
// 255.255.255.255), else 0. A number above 255 carries only upwards:
// 1.2.3.300 is followed by 1.2.4.0 up and by 1.2.3.299 down.
int stepAddress(char *text, int direction);

// A text of exactly n spaces (n cut to 0..20), the tail of one constant.
const char *padSpaces(int n);
