// app/startup: the program's start-up sequence and main message loop.
#include "app/startup.h"

#include <cstdio>
#include <cstring>

#include "app/command_line.h"
#include "app/main_window.h"
#include "search/search_window.h"
#include "app/startup_state.h"
#include "app/usage_window.h"
#include "diag/debug_log.h"
#include "dialogs/creation_failure.h"
#include "ntp/lookup.h"
#include "ntp/text/address_text.h"
#include "platform/net/winsock.h"
#include "search/search_engine.h"
#include "support/bounded_length.h"

const char *findOwnAddress(void)
{
    static char address[ADDRESS_TEXT_SIZE];
    net_address own;
    // Without an own address the loopback address is used; the returned text lives in a static
    // buffer that the next call overwrites.
    if (lookup_own_address(&own) != 0)
        return "127.0.0.1";
    return addrToText(own, address);
}

void waitForSecondStart(void)
{
    // Polls every 10 ms until the clock's milliseconds are below 15, giving up after 100 tries
    // (about one second), so that timer 1 starts just after a full second.
    for (int tries = 0; tries < 100; tries++) {
        SYSTEMTIME now;
        GetSystemTime(&now);
        if (now.wMilliseconds < 15)
            return;
        Sleep(10);
    }
}

static void setText(char *out, const char *text)
{
    // Copies at most START_ADDRESS_SIZE - 1 characters and ends them; out must hold
    // START_ADDRESS_SIZE bytes, and memmove allows text to overlap out.
    size_t length = bounded_length(text, START_ADDRESS_SIZE - 1);
    memmove(out, text, length);
    out[length] = '\0';
}

int runTikora(HINSTANCE instance, const char *argumentText, int showState)
{
    WSADATA wsaData;
    // Asks for Winsock version 1.1.
    if (WSAStartup(0x0101, &wsaData) != 0) {
        MessageBoxA(nullptr, "winsock error", "Error", MB_ICONWARNING);
        return 1;
    }
    setText(ownAddress, findOwnAddress());
    // The own address is the start address unless the command line names another.
    setText(startAddress, ownAddress);
    searchTimeoutMs = DEFAULT_TIMEOUT_MS;

    startup_decision decision = decideStartup(argumentText, ownAddress);
    if (decision.showUsage) {
        printUsage(stderr);
        showUsage(instance);
        return 0;
    }
    searchOnly = decision.searchOnly;
    timerEnabled = decision.timerEnabled;
    debugLevel = decision.debugLevel;
    setText(startAddress, decision.startAddress);

    if (searchOnly) {
        // The search window's result is not passed on: search-only mode exits with 0.
        openSearchWindow(instance, startAddress);
        return 0;
    }

    mainWindow = createMainWindow(instance);
    if (!mainWindow) {
        showCreationFailure("error", GetLastError());
        return 0;
    }

    if (timerEnabled) {
        waitForSecondStart();
        if (!SetTimer(mainWindow, 1, 100, nullptr)) {
            MessageBoxA(mainWindow, "error in SetTimer time", "Tikora", MB_ICONWARNING);
            return 0;
        }
    }

    // showState applies only to the debug window; the main window is shown without taking the
    // focus.
    ShowWindow(mainWindow, SW_SHOWNOACTIVATE);
    UpdateWindow(mainWindow);

    if (debugLevel > 0) {
        HWND debugWindow = debug_window_open(instance);
        debug_set_level(debugLevel);
        if (debugWindow) {
            ShowWindow(debugWindow, showState);
            UpdateWindow(debugWindow);
        }
        dput(1, "debug lev = 2");
    }

    MSG msg{};
    int got;
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // GetMessageA gives -1 on an error, which also ends the loop; only a quit message returns its
    // wParam as the exit code.
    return got == 0 ? (int)msg.wParam : 0;
}
