// tests/sandbox: running ntpdig and reading what it reports. With -D 9 it
// dumps the request and then the reply as lines of sixteen hex bytes; its
// result line reads "DATE TIME (+0000) OFFSET +/- ERROR HOST sSTRATUM LEAP".
#include "tests/sandbox/ntpdig.h"

#include "tests/sandbox/ntp_wire.h"
#include "tests/sandbox/sandbox.h"

#include <cstdio>
#include <cstring>
#include <sys/wait.h>

namespace {

// Appends the bytes of a dump line "xx xx ... xx  text" to bytes.
void read_dump_line(const char *line, uint8_t *bytes, int *count, int max)
{
    unsigned v[16];
    if (sscanf(line, "%2x %2x %2x %2x %2x %2x %2x %2x %2x %2x %2x %2x %2x %2x %2x %2x", &v[0], &v[1], &v[2],
               &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12], &v[13], &v[14],
               &v[15]) != 16)
        return;
    for (int i = 0; i < 16 && *count < max; i++)
        bytes[(*count)++] = static_cast<uint8_t>(v[i]);
}

}  // namespace

ntpdig_reading ntpdig_query(const char *address)
{
    sandbox_require();
    ntpdig_reading reading;
    memset(&reading, 0, sizeof reading);
    // The address comes from the tests themselves, never from outside.
    char command[128];
    snprintf(command, sizeof command, "ntpdig -D 9 -t 2 %s 2>&1", address);
    FILE *out = popen(command, "r");
    if (!out)
        return reading;
    uint8_t bytes[96];
    int count = 0;
    bool have_result = false;
    char line[512];
    while (fgets(line, sizeof line, out)) {
        read_dump_line(line, bytes, &count, 96);
        const char *zone = strstr(line, "(+0000) ");
        if (zone && sscanf(zone + 8, "%lf +/- %lf", &reading.offset_s, &reading.error_s) == 2)
            have_result = true;
    }
    const int status = pclose(out);
    if (!have_result || count < 96 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return reading;
    const uint8_t *reply = bytes + 48;
    reading.stratum = reply[1];
    reading.refid = wire_get_u32(reply + 12);
    reading.ok = true;
    return reading;
}
