// search/search_engine: the server search — a thread that walks IPv4 address
// space one address at a time from a start address, asks each address once
// for the time, shows every answer in the search window and appends it to
// the search log, and shows every failure in the window's packet box.
//
// Every start makes a search record of its own (a copy of the start data,
// its own stop flag). Only one search thread queries at a time: a thread
// started while an earlier one is still finishing its last query waits for
// it inside itself, never on the window thread. Stop reaches exactly the
// record it was meant for. Threads are detached; the log lock (search_log)
// keeps a process that ends mid-search from cutting a line.
#pragma once

#include <atomic>
#include <cstddef>

#include "hostlist/host_table.h"
#include "ntp/packet.h"
#include "platform/ui/ui.h"

// The per-query timeout in milliseconds, never below 1. The start-up code
// sets it to 300, the search window's timeout entry changes it; a running
// search reads it afresh for every query.
extern std::atomic<int> searchTimeoutMs;

// What a search calls outside itself. The defaults are the real exchange,
// its error text, the reverse look-up and the address worker; tests put
// fakes here so that no packet and no look-up leaves the process.
struct search_hooks {
    int (*exchange)(const char *address, ntp_result *result, int timeout_ms);  // ntproto
    const char *(*error_text)(void);                                           // ntproto_error_text
    // Writes the host name of address (cut to size - 1 characters), or the
    // address text itself when it has none, into name; returns name.
    char *(*reverse_name)(const char *address, char *name, size_t size);  // reverseName
    // Starts the look-up of the name of text, whose answer (the name or
    // "-Error:%d") is set as window's text; 0 or -1 (startResolveAddr).
    int (*label_lookup)(const char *text, HWND window);
};

// Copied into every new search record at its start.
extern search_hooks searchHooks;
// The real ones, to put back after a test.
search_hooks searchDefaultHooks(void);

// Where a search shows what it does: the window (repainted when the class or
// the local flag of the address changes), its current-address control, its
// one-line packet box and its results box.
struct search_targets {
    HWND window;
    HWND current;
    HWND packet;
    HWND results;
};

// Room for a host name found by reverse look-up, NUL included.
enum { SEARCH_NAME_SIZE = HL_NAME_SIZE };

// Starts a search from start (its first SEARCH_START_TEXT_MAX characters; a
// longer text is taken as no address) in direction (negative: down, else up).
// When the log cannot be opened for appending, shows "cannot w-open %s"
// (owned by targets->window) first; the search starts all the same.
// Returns 0 when the thread started, -1 when it could not be started (nothing
// is then running and nothing needs stopping). Window thread only.
int startSearch(const search_targets *targets, const char *start, int direction);

// Sent (synchronously) by a search thread to its window when it has walked
// past the end of the address space (past 255.255.255.255 upwards, 0.0.0.0
// downwards) and ends; lParam names the search. The packet box then holds
// END_OF_SPACE_TEXT.
inline constexpr UINT WM_SEARCH_ENDED = WM_USER + 40;
inline constexpr char END_OF_SPACE_TEXT[] = "end of address space";

// 1 when the search that WM_SEARCH_ENDED's lParam names is the one started
// last and not yet stopped: the window then ends it as Stop does. Window
// thread only.
int searchEndedIsActive(LPARAM ended);

// Asks the search started last to end after its current query. Does not
// wait; does nothing when no search is active. Window thread only.
void requestSearchStop(void);

// Search threads started and not yet ended (a thread counts from just before
// it is started).
int searchThreadsRunning(void);

// The real reverse look-up: lookup_address (ntp/lookup) of address; the name (at
// most size - 1 characters), or the address text when the look-up fails.
char *reverseName(const char *address, char *name, size_t size);

// The results box line of one answer: the address, padded to 16 columns, the
// response time "%3d", a space and the compact shift, padded to 27 columns,
// then version, stratum and name, ended by a line feed. Returns the length,
// cut to size - 1.
int formatResultsLine(const char *address, const hl_entry *summary, const char *name, char *out, size_t size);
