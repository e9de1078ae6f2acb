// app/command_line: what the words of the command line ask for — the usage
// window, search-only mode, the clock timer, the debug level and the search
// start address. A pure function over the argument text, so every command
// line can be tried without starting anything.
#pragma once

#include "ntp/text/net_address.h"

// Room for a dotted address word and its NUL; longer dotted words are ignored.
enum { START_ADDRESS_SIZE = ADDRESS_FIELD_SIZE, START_ADDRESS_MAX = ADDRESS_FIELD_MAX };

struct startup_decision {
    int showUsage;                          // 1: an unrecognised switch was read; nothing else counts
    int searchOnly;                         // -s
    int timerEnabled;                       // cleared by -t
    int debugLevel;                         // -dwN, the last one wins; 0 when absent
    char startAddress[START_ADDRESS_SIZE];  // last dotted word, else the own address
};

// argumentText is the command line without the program's own name (null
// reads as empty); ownAddress the PC's own dotted address (cut to
// START_ADDRESS_MAX characters). Words are split as split_args does, at
// most its 1023 characters.
startup_decision decideStartup(const char *argumentText, const char *ownAddress);
