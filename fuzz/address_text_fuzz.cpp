// fuzz/address_text_fuzz: the address texts and the value texts on arbitrary
// input. The whole input is the text handed to the address tests and
// conversions; its first eight bytes (zero-filled when shorter) are also
// the double handed to shiftText, and its first four the integer of
// formatInt, whose format is the text again.
#include "fuzz/harness.h"
#include "ntp/text/address_text.h"
#include "ntp/text/value_text.h"

namespace {

bool ends_with(const char *text, const char *end)
{
    const size_t length = strlen(text);
    const size_t end_length = strlen(end);
    return length >= end_length && strcmp(text + length - end_length, end) == 0;
}

void check_address_texts(const char *text)
{
    const int dotted = isIpv4Text(text);
    FUZZ_CHECK(dotted == 0 || dotted == 1);
    const int host_name = isHostNameText(text);
    FUZZ_CHECK(host_name == 0 || host_name == 1);
    FUZZ_CHECK(!(dotted && host_name));  // a dotted address ends in a digit
    const int private_address = isPrivateAddress(text);
    FUZZ_CHECK(private_address == 0 || private_address == 1);

    const char address_class = addressClass(text);
    FUZZ_CHECK(strchr("ABCDELX", address_class) != nullptr && address_class != '\0');
    if (!dotted && address_class != 'L')
        FUZZ_CHECK(address_class == 'X');

    net_address address{};
    const int converted = textToAddr(text, &address);
    FUZZ_CHECK(converted == 4 || converted == -1);
    FUZZ_CHECK(address.family == ADDRESS_FAMILY_IPV4);
    FUZZ_CHECK((converted == -1) == (address == ipv4Address(255, 255, 255, 255)));
    FUZZ_CHECK(textToAddr(text, nullptr) == converted);

    char dotted_text[ADDRESS_TEXT_SIZE];
    FUZZ_CHECK(addrToText(address, dotted_text) == dotted_text);
    FUZZ_CHECK(strlen(dotted_text) < ADDRESS_TEXT_SIZE);
    // Written out and read back, an address is the same address.
    FUZZ_CHECK(isIpv4Text(dotted_text));
    net_address again{};
    textToAddr(dotted_text, &again);
    FUZZ_CHECK(again == address);
}

void check_value_texts(const uint8_t *data, size_t size, const char *text)
{
    uint8_t head[8] = {0};
    memcpy(head, data, size < sizeof head ? size : sizeof head);

    double seconds;
    memcpy(&seconds, head, sizeof seconds);
    const char *shift = shiftText(seconds);
    FUZZ_CHECK(shift != nullptr);
    FUZZ_CHECK(ends_with(shift, "ms") || ends_with(shift, "s") || ends_with(shift, "min") ||
               ends_with(shift, "h") || ends_with(shift, "day") || ends_with(shift, "mon"));

    const int digit_check = firstNonDigit(text);
    FUZZ_CHECK(digit_check >= -1 && digit_check < static_cast<int>(strlen(text)) + 1);

    int value;
    memcpy(&value, head, sizeof value);
    const char *formatted = formatInt(text, value);
    FUZZ_CHECK(formatted != nullptr && strlen(formatted) < 64);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    char *text = fuzz_text(data, size);
    check_address_texts(text);
    check_value_texts(data, size, text);
    free(text);
    return 0;
}
