// ntp/text/address_text: tests and conversions of IPv4 address texts — dotted
// address or host name, loopback and private ranges, the class letter, and
// text to address (net_address) and back.
//
// Letters and digits are those of ASCII; bytes of 0x80 and above are never
// letters or digits. Every function accepts a null text.
#pragma once

#include "ntp/text/net_address.h"

// 1 when text is four parts of decimal digits joined by three dots, each of
// value 255 or less, else 0. A part may be any number of digits ("1.0000002.3.4")
// or empty (".12.3.4", counted as 0), but the text must not start with a
// leading zero ("01.2.3.4"), must have at least 7 characters and must not end
// in a dot.
int isIpv4Text(const char *text);

// 1 when text may be handed to name resolution: letters, digits, dots and
// hyphens only, ending in a letter, each dot or hyphen followed by a letter
// or digit. A dotted address fails (it ends in a digit).
int isHostNameText(const char *text);

// 1 when the text starts like an address of 10/8, 172.16/12 or 192.168/16,
// else 0. Judged by the text alone.
int isPrivateAddress(const char *text);

// 'A'..'E' by the first number of a dotted address, 'L' for "127.0.0.1",
// "127.0.1" and "127.1", 'X' for anything else, ' ' for a null text.
char addressClass(const char *text);

// Converts text to an IPv4 address, stored in *out (when out is not null)
// whatever the outcome: 255.255.255.255 when it does not convert. A text
// that passes isIpv4Text is read as four decimal parts, whatever its length;
// any other text by the usual inet_addr rules on its first 15 characters.
// Returns the address's length, 4, or -1 when the address is
// 255.255.255.255 (so that address itself counts as a failure).
int textToAddr(const char *text, net_address *out);

// The text form of an address: dotted decimal for IPv4, empty for none. out
// must hold ADDRESS_TEXT_SIZE bytes; when out is null the text goes to a
// buffer of this function (one per thread) that the next call overwrites.
// Returns the text.
char *addrToText(net_address address, char *out);
