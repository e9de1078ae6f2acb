// app/clock_adjust: shift selection and setting the system clock.
#include "app/clock_adjust.h"

#include <cmath>
#include <cstdio>

#include "app/host_rows.h"
#include "app/main_state.h"
#include "hostlist/host_table.h"
#include "ntp/reply_summary.h"
#include "platform/clock/clock.h"
#include "platform/clock/time_helpers.h"
#include "support/safe_format.h"

const char *shiftRefusal(int i)
{
    static char text[96];
    // The shift says how the PC clock stood when the file was saved, hours
    // or days ago; applied now it would set the clock wrong by that much.
    if (hlShiftFromFile(i))
        return "check the server first: this shift was read from the host file";
    const char *fault = hlIndexValid(i) ? ntp_source_fault(&hl_table[i]) : nullptr;
    if (!fault)
        return nullptr;
    snprintf(text, sizeof text, "not a time source: %s", fault);
    return text;
}

void selectShift(HWND window, int r)
{
    int i = rowEntryIndex(r);
    // A 0 ms answer is an answer: the nearest servers answer within the
    // millisecond.
    if (i < 0 || hlResp(i) < 0)
        return;
    if (const char *refusal = shiftRefusal(i)) {
        MessageBoxA(window, refusal, "Info", MB_OK | MB_ICONWARNING);
        return;
    }
    double s = hlShift(i);
    // The shown shift is already relative to the pending move, so the moves
    // add up: choosing A (+1.5) and then B (shown -0.3) must end at B (+1.2).
    mainWin.pendingShift += s;
    InvalidateRect(window, nullptr, TRUE);
    int count = countHl();
    for (int k = 0; k < count; k++)
        if (hlResp(k) >= 0)
            addToHlShift(k, -s);
    refreshRows(window, mainWin.pageTop);
}

int shiftToFileTimeUnits(double seconds, int64_t *units)
{
    if (!std::isfinite(seconds))
        return -1;
    double scaled = std::trunc(seconds * 10000000.0);
    // 2^63 is exact in a double; anything at or beyond it does not fit.
    if (!(scaled > -9223372036854775808.0 && scaled < 9223372036854775808.0))
        return -1;
    *units = (int64_t)scaled;
    return 0;
}

// The last file time a calendar time can hold: 30827-12-31 23:59:59.999.
static int64_t lastCalendarUnits(void)
{
    SYSTEMTIME last{};
    last.wYear = 30827;
    last.wMonth = 12;
    last.wDay = 31;
    last.wHour = 23;
    last.wMinute = 59;
    last.wSecond = 59;
    last.wMilliseconds = 999;
    FILETIME ft;
    SystemTimeToFileTime(&last, &ft);
    return (int64_t)filetime_to_u64(&ft) + 9999;
}

// The calendar time of now moved by pendingShift; false when that time
// does not exist.
static bool movedNow(SYSTEMTIME *moved)
{
    int64_t d;
    if (shiftToFileTimeUnits(mainWin.pendingShift, &d) != 0)
        return false;
    SYSTEMTIME now;
    GetSystemTime(&now);
    FILETIME ft;
    if (!SystemTimeToFileTime(&now, &ft))
        return false;
    int64_t t = (int64_t)filetime_to_u64(&ft);
    if (d < 0 ? t + d < 0 : d > lastCalendarUnits() - t)
        return false;
    FILETIME target = filetime_from_u64((uint64_t)(t + d));
    return FileTimeToSystemTime(&target, moved) && systemtime_is_valid(moved);
}

int setClock(void)
{
    SYSTEMTIME moved;
    DWORD error;
    if (!movedNow(&moved))
        error = ERROR_INVALID_PARAMETER;
    else if (SetSystemTime(&moved)) {
        mainWin.pendingShift = 0.0;
        return 0;
    } else
        error = GetLastError();
    char text[64];
    sprint_d(text, sizeof text, "SetSystemTime error:%d", (int)error);
    MessageBoxA(nullptr, error == ERROR_PRIVILEGE_NOT_HELD ? "PRIVILEGE NOT HELD" : text, "Error",
                MB_OK | MB_ICONWARNING);
    return -1;
}

void keepShiftReference(int i)
{
    if (hlResp(i) >= 0)
        addToHlShift(i, -mainWin.pendingShift);
}
