// search/search_window: the window "SearchServers" — the only window of a
// search process. It takes the start address and the per-query timeout,
// starts the search up or down and stops it, shows the address being asked
// with its class and Local/Global label, the last failure, the elapsed time
// and every server that answered, and lets the user pick the log file.
#pragma once

#include <cstdint>

#include "ntp/text/net_address.h"
#include "platform/ui/ui.h"
#include "res/resource_ids.h"  // the menu items: SEARCH_ID_SAVE_OVERWRITE .. SEARCH_ID_EXIT
#include "search/search_layout.h"

// Control ids.
enum {
    SEARCH_ID_TIMEOUT_BUTTON = 2031,
    SEARCH_ID_TIMEOUT_BOX = 2032,
    SEARCH_ID_START_ADDRESS = 5010,
    SEARCH_ID_HOST_LABEL = 5012,
    SEARCH_ID_START_UP = 5020,
    SEARCH_ID_START_DOWN = 5021,
    SEARCH_ID_STOP = 5029,
    SEARCH_ID_CURRENT_ADDRESS = 5031,
    SEARCH_ID_RESULTS = 5050,
    SEARCH_ID_PACKET = 5060,
};

inline constexpr UINT SEARCH_TIMER_ID = 20;
inline constexpr char SEARCH_WINDOW_CLASS[] = "Block Search";

// Opens the search window at startAddress (a dotted text, at most 23
// characters kept), runs the thread's message loop until a quit message and
// returns its wParam; 0 when the window or its timer could not be made. On
// return the search log is sealed: the process may end at once without
// cutting a line of a search still running.
int openSearchWindow(HINSTANCE instance, const char *startAddress);

// ---- For tests ------------------------------------------------------------------

// openSearchWindow without the message loop: creates the window and its
// timer and shows it. Null (after the box of the failure) when either fails.
HWND searchWindowCreate(HINSTANCE instance, const char *startAddress);

enum { SEARCH_START_TEXT_SIZE = ADDRESS_KEPT_SIZE };

// The window's state; window thread only.
struct search_window_state {
    HWND window;
    HWND timeoutBox, startAddress, hostLabel, currentAddress, results, packet;
    search_layout layout;  // every position, computed once at creation
    int searchState;       // 0 idle, 1 searching up, 2 searching down
    int searchWindowReady;
    int timeoutBoxState;  // a timeout_state: 0 accepted, 1 being edited, -1 rejected
    char startAddressText[SEARCH_START_TEXT_SIZE];
    char lastLookedUpAddress[SEARCH_START_TEXT_SIZE];
    uint64_t lastLookupTime;   // file time of the last host label look-up
    uint64_t searchStartTime;  // file time of the last Start
    HWND labelSink;            // the look-up whose answer the host label may show
};
extern search_window_state searchWin;

// The elapsed-time text of a search started at start, seen at now (both file
// times): "%02d:%02d:%02d.%d " with hours of the day and tenths; a now before
// start reads "00:00:00.0 ". Into out, always terminated.
void searchElapsedText(uint64_t start, uint64_t now, char *out, int size);
