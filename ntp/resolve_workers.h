// ntp/resolve_workers: name look-ups on short-lived threads of their own. The
// name worker finds the first address of a host entry's name and reports to
// the main window; the address worker finds the name of an address and sets
// it as a window's text.
//
// A name worker never writes into hl_table. It works on its own copy of the
// name and reports by sending WM_RESOLVED or WM_RESOLVE_FAILED (wParam the
// host index, lParam the page top of the request). The window procedure then
// calls resolve_apply, on its own thread, which writes the outcome into the
// entry only when the entry still stands for the host that was asked for
// (its generation is unchanged); a stale outcome is dropped.
#pragma once

#include "platform/ui/ui.h"

inline constexpr UINT WM_RESOLVED = WM_USER + 1;        // 1025
inline constexpr UINT WM_RESOLVE_FAILED = WM_USER + 2;  // 1026

// Address text of an entry whose name did not resolve.
inline constexpr char RESOLVE_ERROR_TEXT[] = "Error";

enum resolve_start {
    RESOLVE_STARTED = 0,       // a worker is looking the name up; the entry is busy
    RESOLVE_ALREADY_BUSY = 1,  // a look-up for this entry is under way; the request is ignored
    RESOLVE_NO_ENTRY = -1,     // index outside the used run; nothing happens
    RESOLVE_NOT_STARTED = -2,  // no thread could be started: recorded as a failed look-up
                               // (WSATRY_AGAIN) and WM_RESOLVE_FAILED already sent
};

// Starts a name worker for entry index, to report to window with page_top.
// Sets the entry's busy flag (a caller that set it already does no harm).
// Window thread only.
resolve_start startResolveName(int index, HWND window, int page_top);

// The window procedure's handling of WM_RESOLVED and WM_RESOLVE_FAILED, with
// the message's wParam and lParam; call it for every such message, whichever
// page is shown (the entry keeps the outcome), and check the server after
// WM_RESOLVED only when it returns 1 and lParam is the page shown. It writes the outcome of the worker that
// sent it into the entry (the address, or "Error" and resolve_error) and clears busy. Returns 1 when written,
// 0 when the entry has since been renamed, cleared, deleted, moved or re-read (the outcome is dropped: no
// check must follow) or when no outcome belongs to the message.
int resolve_apply(WPARAM wParam, LPARAM lParam);

// Starts an address worker: looks up text (at most 19 characters, a text
// that does not convert is looked up as 255.255.255.255) and sends window
// WM_SETTEXT with the host name, or "-Error:%d" with the WinSock error.
// 0 when the worker started; -1 when it could not (the window then gets
// "-Error:11002" at once).
int startResolveAddr(const char *text, HWND window);
