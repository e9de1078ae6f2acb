// fuzz/startup_fuzz: the command-line decision of start-up on arbitrary
// input. The bytes up to the first NUL are the argument text; the bytes after
// it, when there is one, are the PC's own address (else a fixed one), so
// both texts the decision reads come from the input.
#include "app/command_line.h"
#include "fuzz/harness.h"
#include "ntp/text/address_text.h"

namespace {

const char FIXED_OWN_ADDRESS[] = "192.168.20.7";

void check_decision(const startup_decision &d, const char *own_address)
{
    FUZZ_CHECK(d.showUsage == 0 || d.showUsage == 1);
    FUZZ_CHECK(d.searchOnly == 0 || d.searchOnly == 1);
    FUZZ_CHECK(d.timerEnabled == 0 || d.timerEnabled == 1);
    const size_t length = strnlen(d.startAddress, START_ADDRESS_SIZE);
    FUZZ_CHECK(length <= START_ADDRESS_MAX);
    // The start address is the own address (cut) or a dotted word read.
    const bool own = strlen(own_address) >= length && strncmp(d.startAddress, own_address, length) == 0 &&
                     (length == START_ADDRESS_MAX || own_address[length] == '\0');
    FUZZ_CHECK(own || isIpv4Text(d.startAddress));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    char *arguments = fuzz_text(data, size);
    const size_t argument_length = strlen(arguments);
    char *own_address =
        argument_length < size
            ? fuzz_text(data + argument_length + 1, size - argument_length - 1)
            : fuzz_text(reinterpret_cast<const uint8_t *>(FIXED_OWN_ADDRESS), sizeof FIXED_OWN_ADDRESS - 1);
    char *unchanged = fuzz_text(data, argument_length);

    const startup_decision first = decideStartup(arguments, own_address);
    check_decision(first, own_address);
    FUZZ_CHECK(strcmp(arguments, unchanged) == 0);  // the caller's text is only read
    const startup_decision again = decideStartup(arguments, own_address);
    FUZZ_CHECK(memcmp(&first, &again, sizeof first) == 0);

    free(unchanged);
    free(own_address);
    free(arguments);
    return 0;
}
