// app/command_line: the command-line decision of start-up.
//
// A word beginning with "-" is judged by its second character alone: "-dw"
// with a level, other "-d" words ignored, s search-only, t no clock timer,
// anything else the usage window (later words are not looked at). A dotted
// address word becomes the start address; every other word is ignored.
#include "app/command_line.h"

#include <cstring>

#include "ntp/text/address_text.h"
#include "support/bounded_length.h"
#include "support/clamped_int.h"
#include "support/tokenizer.h"

static void copyAddress(char *out, const char *text)
{
    size_t length = text ? bounded_length(text, START_ADDRESS_MAX) : 0;
    if (length)
        memcpy(out, text, length);
    out[length] = '\0';
}

startup_decision decideStartup(const char *argumentText, const char *ownAddress)
{
    startup_decision d{};
    d.timerEnabled = 1;
    copyAddress(d.startAddress, ownAddress);

    char text[SPLIT_ARGS_BUFFER_SIZE] = {};
    if (argumentText)
        strncpy(text, argumentText, sizeof text - 1);
    char *words[SPLIT_ARGS_MAX_WORDS] = {};
    int count = split_args(text, words);

    for (int w = 0; w < count; w++) {
        const char *word = words[w];
        if (word[0] == '-') {
            if (word[1] == 'd') {
                if (word[2] == 'w')
                    d.debugLevel = read_clamped_int(word + 3);
            } else if (word[1] == 's') {
                d.searchOnly = 1;
            } else if (word[1] == 't') {
                d.timerEnabled = 0;
            } else {
                d.showUsage = 1;
                break;
            }
        } else if (strlen(word) <= START_ADDRESS_MAX && isIpv4Text(word)) {
            // A longer dotted word would not fit the address buffers.
            copyAddress(d.startAddress, word);
        }
    }
    return d;
}
