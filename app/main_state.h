// app/main_state: the main window's state in one record, mainWin — its
// layout, its row controls and page, the query timeout and its entry, the
// pending clock adjustment and the guards of its commands. It starts afresh,
// in one reset, each time a main window is created.
#pragma once

#include "app/main_layout.h"
#include "app/row_columns.h"    // main_row_controls
#include "app/startup_state.h"  // DEFAULT_TIMEOUT_MS
#include "ntp/timeout_text.h"   // timeout_state
#include "platform/ui/ui.h"

// Window thread only.
struct main_window_state {
    HINSTANCE mainInstance = nullptr;  // from the creation data
    int mainReady = 0;                 // 1 once the creation sequence has finished
    main_layout layout{};              // every position, computed once at creation
    main_row_controls Mh{};
    int pageTop = 0;       // host index shown in row 0
    int currentHost = -1;  // host whose number is drawn as current; -1 none
    int rowsBusy = 0;      // 1 while a refresh writes into the row controls
    // Accepted resolve commands; the hint arrow is painted only while it is 0.
    int resolveClicks = 0;
    // The pending clock adjustment in seconds, shown on the top line; the
    // clock adjustment commands set it and reset it.
    double pendingShift = 0.0;
    int timeoutMs = DEFAULT_TIMEOUT_MS;  // query timeout of the host checks, never below 1
    int timeoutState = TIMEOUT_ACCEPTED;
    HWND timeoutEntryControl = nullptr;  // the timeout entry (id 1033)
};
extern main_window_state mainWin;
