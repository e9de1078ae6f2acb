// hostlist/host_table: the process-wide table of host entries (a name, its
// address once known and the outcome of its last check), the operations on
// it by entry index, and the display texts of its result fields.
//
// Used entries always form the run 0 .. countHl()-1; an entry is free when its
// name is null. Every operation checks its index: an index outside the table
// (or, for the operations that would make an entry used, beyond the used run)
// changes nothing. Only the window thread touches the table; name resolution
// hands its outcome over by message (ntp/resolve_workers).
#pragma once

#include <cstdint>

#include "ntp/text/net_address.h"

enum {
    HL_TABLE_SIZE = 1024,  // entries of hl_table
    HL_NAME_SIZE = 256,    // the owned name buffer
    HL_NAME_MAX = 255,     // characters kept of a name
    HL_ADDRESS_SIZE = ADDRESS_FIELD_SIZE,
    HL_CODE_SIZE = 19,
    HL_FIELD_MAX = ADDRESS_FIELD_MAX,  // characters kept of an address or a reference text
};

enum {
    HL_RESP_NONE = -1,      // no check answered yet
    HL_RESP_TIMEOUT = -10,  // the last check timed out
};

struct hl_entry {
    char *name;                     // owned buffer of HL_NAME_SIZE bytes; null: free entry
    char address[HL_ADDRESS_SIZE];  // dotted address, "-", "Error", or empty
    int32_t resp;                   // ms of the last check; HL_RESP_NONE, HL_RESP_TIMEOUT
    double shift;                   // seconds to add to the PC clock; 0.0 none
    int32_t vn;                     // NTP version of the last reply; -1 none
    int32_t stratum;                // stratum of the last reply; -1 none
    char code[HL_CODE_SIZE];        // reference text of the last reply
    int32_t resolve_error;          // WinSock error of the last failed resolution; 0 none
    int32_t busy;                   // 1 while a name resolution is under way
    // Kept in memory only; the host file has no place for them.
    int32_t leap;         // leap indicator of the last reply, 0..3; -1 none
    int32_t no_transmit;  // 1 when the last reply gave no transmit time
    // 1 while the result is the one read from a host file: its shift tells
    // how the clock stood when the file was saved, not how it stands now. A
    // check in this run replaces it.
    int32_t shift_from_file;
    // Changes whenever the entry stops being the host a running resolution
    // was asked for (name change, clear, delete, move, re-read), so that the
    // resolution's outcome can be recognised as stale and dropped.
    uint64_t generation;
};

// Read it freely; change it through the operations below, which keep the run
// of used entries, the name buffers and the generations right.
extern hl_entry hl_table[HL_TABLE_SIZE];

// ---- Whole table ------------------------------------------------------------
void initHl(void);           // every entry to its initial state, names released
void clearHl(void);          // Edit > Init (clear all)
void clearResponseHl(void);  // Edit > Clear response: names stay, addresses and results go
int countHl(void);           // index of the first free entry (HL_TABLE_SIZE when full)

// ---- One entry --------------------------------------------------------------
// 1 when i is an index of the table.
int hlIndexValid(int i);
void initHlEntry(int i);
// Address "-" and a name buffer holding the empty text. -1 when i is outside
// the table or beyond the used run (the table is full), or after the box
// "Cannot malloc Memory"; else 0.
int newHlEntry(int i);
// Copies at most HL_NAME_MAX characters (a null text counts as empty),
// allocating the buffer when the entry has none. -1 when i is outside the
// table or a free entry beyond the used run; else 0.
int setHlName(int i, const char *text);
void setHlAddress(int i, const char *text);  // at most HL_FIELD_MAX characters
void setHlAddressFromName(int i);            // the name when shorter than 19 characters, else "-"
void clearAddressHl(int i);
void clearResultHl(int i);
// resp, shift, vn, stratum, code, leap and no_transmit, as measured now
// (shift_from_file 0)
void storeHlResult(int i, const hl_entry *summary);
void markHlTimeout(int i);
const char *hlAddressOf(int i);  // "0.0.0.0" for a free entry
char hlAddressMark(int i);       // first character of the address, 'X' for a free entry
int hlNameStartsAlnum(int i);
void addToHlShift(int i, double seconds);

// Plain getters; an index outside the table reads as a free entry.
const char *hlName(int i);
int hlBusy(int i);
int hlResolveError(int i);
double hlShift(int i);
int hlResp(int i);
int hlVn(int i);
int hlStratum(int i);
const char *hlCode(int i);
uint64_t hlGeneration(int i);
int hlLeap(int i);
int hlShiftFromFile(int i);

// Plain setters.
void setHlBusy(int i, int busy);
void setHlResolveError(int i, int error);
void setHlResp(int i, int resp);
void setHlShift(int i, double shift);
void setHlVn(int i, int vn);
void setHlStratum(int i, int stratum);
void setHlCode(int i, const char *code);  // at most HL_FIELD_MAX characters
void setHlShiftFromFile(int i, int from_file);

// Removes entry k and moves the later entries up; nothing happens when k is
// not in the used run.
void deleteHl(int k);

// Where addHl left the host and where the window's page should begin.
struct hl_added {
    int index;     // -1 when the table is full
    int page_top;  // the page to show: the found entry, or the last six of the list
};
// Finds the used entry whose address is text, or adds a host named text with
// that address at the end of the run.
hl_added addHl(const char *text);

// ---- Display texts ------------------------------------------------------------
// Each returns a buffer of its own (one per thread) that its next call
// overwrites.
const char *hlRespText(int resp);        // "timeout", " - ", "%3d ms"
const char *hlVnText(int vn);            // "-", "x0".."x2", "3", "4", "x5", "X"
const char *hlStratumText(int stratum);  // "-", "E" above 9, else "%d"
