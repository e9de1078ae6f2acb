// app/row_commands: the host rows' cell commands.
#include "app/row_commands.h"

#include <cstdint>
#include <cstring>

#include "app/clock_adjust.h"
#include "app/host_rows.h"
#include "app/main_state.h"
#include "app/relaunch.h"
#include "explain/explain_window.h"
#include "hostlist/host_table.h"
#include "ntp/text/address_text.h"
#include "ntp/host_check.h"
#include "ntp/resolve_workers.h"

void redrawSendAndAddress(int r, const char *addressText)
{
    setRowText(mainWin.Mh.check[r], "");
    setRowText(mainWin.Mh.ipv4[r], addressText);
}

void resolveRow(HWND window, int r)
{
    // A negative index means the row lies beyond the host table; a row without a name has nothing
    // to resolve.
    int i = rowEntryIndex(r);
    const char *name = hlName(i);
    if (i < 0 || name == nullptr)
        return;
    if (isIpv4Text(name)) {
        setHlAddressFromName(i);
        redrawSendAndAddress(r, "OK");
    } else if (isHostNameText(name)) {
        setRowText(mainWin.Mh.ipv4[r], "query DNS");
        setRowText(mainWin.Mh.check[r], "");
        startResolveName(i, window, mainWin.pageTop);
    } else
        return;
    mainWin.resolveClicks += 1;
    // Later clicks leave the window's painted surface as it is.
    if (mainWin.resolveClicks == 1)
        InvalidateRect(window, nullptr, TRUE);
}

void hostFieldChanged(HWND window, int r)
{
    (void)window;
    int i = rowEntryIndex(r);
    if (i < 0 || mainWin.Mh.host[r] == nullptr)
        return;
    char text[265] = "";
    GetWindowTextA(mainWin.Mh.host[r], text, sizeof text);
    // The buffer must stay larger than HL_NAME_MAX for this cut to be in range.
    text[HL_NAME_MAX] = '\0';  // what the entry can keep
    const char *name = hlName(i);
    if (name == nullptr && text[0] == '\0')
        return;
    // Decided before the free entries are filled, while name still tells whether entry i was free.
    bool changed = name == nullptr || strcmp(name, text) != 0;
    if (name == nullptr) {
        // The used entries must stay one run: the free ones before i become
        // hosts without a name.
        for (int k = countHl(); k < i; k++)
            newHlEntry(k);
    }
    if (changed && setHlName(i, text) != 0)
        return;
    // A dotted name sets the address again even when it is unchanged; an unchanged other name
    // keeps its address and results.
    if (isIpv4Text(hlName(i))) {
        setHlAddressFromName(i);
        redrawSendAndAddress(r, "OK");
    } else if (changed) {
        clearAddressHl(i);
        clearResultHl(i);
        redrawSendAndAddress(r, "OK");
        clearRowResults(r);
    }
}

void checkShownHost(HWND window, int r, int i)
{
    const int top = mainWin.pageTop;
    // The generation and page are taken before the check, so that an entry replaced during the
    // check's loop is told apart from the one checked.
    const uint64_t generation = hlGeneration(i);
    checkHl(i, mainWin.timeoutMs);
    const bool sameHost = hlName(i) != nullptr && hlGeneration(i) == generation;
    if (sameHost)
        keepShiftReference(i);
    if (sameHost && mainWin.pageTop == top)
        refreshRowGuarded(r, i);
    else
        refreshRows(window, mainWin.pageTop);
}

void sendRow(HWND window, int r)
{
    int i = rowEntryIndex(r);
    if (i < 0 || !isIpv4Text(hlAddressOf(i)))
        return;
    // Old results are cleared first, so they are not shown while the check runs.
    clearRowResults(r);
    checkShownHost(window, r, i);
}

void addressCellPressed(int r)
{
    int i = rowEntryIndex(r);
    if (i < 0 || !isIpv4Text(hlAddressOf(i)))
        return;
    relaunchSearch(hlAddressOf(i));
}

void codeCellPressed(HWND window, int r)
{
    int i = rowEntryIndex(r);
    if (i < 0 || mainWin.Mh.code[r] == nullptr)
        return;
    char text[1023] = "";
    GetWindowTextA(mainWin.Mh.code[r], text, sizeof text);
    if (isIpv4Text(text)) {
        hl_added added = addHl(text);
        if (added.index < 0)
            return;  // the table is full
        // The found or added entry becomes the current host, and its page is shown.
        mainWin.currentHost = added.index;
        mainWin.pageTop = added.page_top;
        refreshRows(window, mainWin.pageTop);
        return;
    }
    explain_show_code(mainWin.mainInstance, text);
    // The Explain window's nested loop may have taken the quit message of a main window destroyed
    // meanwhile.
    endLoopIfMainGone(window);
}

void endLoopIfMainGone(HWND window)
{
    RECT rect;
    // GetWindowRect fails once the window has been destroyed.
    if (!GetWindowRect(window, &rect) && explain_windows_open() == 0)
        PostQuitMessage(0);
}

void deleteRow(HWND window, int r)
{
    int i = rowEntryIndex(r);
    if (i < 0)
        return;
    deleteHl(i);
    refreshRows(window, mainWin.pageTop);
    // The whole window repaints, not only the rows, since its own painted surface shows the host
    // count.
    InvalidateRect(window, nullptr, TRUE);
}
