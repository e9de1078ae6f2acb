// ntp/text/net_address: one network address — its family and its bytes in
// network order — and the widths of the texts that carry addresses.
//
// Addresses travel between the look-ups (ntp/lookup), the exchange and the
// address texts as a net_address, tagged with its family; IPv4 is the only
// family so far. Every width of a text that holds an address is named here,
// so that a new family (IPv6) is a change of this header (a family value,
// room for its bytes, the widths its texts need) and of the conversions of
// address_text, not a hunt for buffer sizes.
#pragma once

#include <cstdint>

enum address_family : uint8_t {
    ADDRESS_FAMILY_NONE = 0,
    ADDRESS_FAMILY_IPV4 = 4,
};

enum { ADDRESS_BYTES_MAX = 4 };

struct net_address {
    address_family family;
    uint8_t bytes[ADDRESS_BYTES_MAX];  // network order; addressLength of them count
};

// The bytes an address of its family has: 4 for IPv4, 0 for none.
int addressLength(net_address address);
// The IPv4 address a.b.c.d.
net_address ipv4Address(uint8_t a, uint8_t b, uint8_t c, uint8_t d);
// Same family and the same bytes.
bool operator==(net_address a, net_address b);

// Widths of the texts that carry an address (each *_SIZE holds the text and
// its NUL). They are the widths these texts have always had; only the first
// is set by the address form itself.
enum {
    // The text form of an address: "255.255.255.255".
    ADDRESS_TEXT_MAX = 15,
    ADDRESS_TEXT_SIZE = ADDRESS_TEXT_MAX + 1,
    // A field that holds an address text or a word in its place ("-",
    // "Error", a text the user typed): a host entry's address, the start
    // address of the command line, the text an address look-up is asked for.
    ADDRESS_FIELD_MAX = 18,
    ADDRESS_FIELD_SIZE = 20,
    // An address as the search window reads it from its address controls.
    ADDRESS_INPUT_MAX = 30,
    ADDRESS_INPUT_SIZE = ADDRESS_INPUT_MAX + 1,
    // What the search window keeps of an address text: its start address and
    // the text it last looked up.
    ADDRESS_KEPT_MAX = 23,
    ADDRESS_KEPT_SIZE = ADDRESS_KEPT_MAX + 1,
};
