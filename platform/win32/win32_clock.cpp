// platform/win32 clock: the FILETIME helpers of platform/clock, which Windows
// does not have, and the system time at the finest resolution the system
// offers.
#include "platform/clock/time_helpers.h"

namespace {

typedef VOID(WINAPI *time_reader)(LPFILETIME);

// GetSystemTimePreciseAsFileTime came with Windows 8. Taken from kernel32 at
// run time rather than imported, so that the program still starts on a
// system without it and reads the plain system time there.
time_reader preciseReader()
{
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const FARPROC found =
        kernel != nullptr ? GetProcAddress(kernel, "GetSystemTimePreciseAsFileTime") : nullptr;
    // Through void (*)(void), the type a function pointer is cast via.
    return found != nullptr ? reinterpret_cast<time_reader>(reinterpret_cast<void (*)(void)>(found))
                            : GetSystemTimeAsFileTime;
}

bool is_leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int y, int m)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && is_leap(y) ? 29 : days[m - 1];
}

}  // namespace

void clock_precise_filetime(FILETIME *ft)
{
    static const time_reader reader = preciseReader();
    reader(ft);
}

void clock_precise_systemtime(SYSTEMTIME *st)
{
    FILETIME ft;
    clock_precise_filetime(&ft);
    FileTimeToSystemTime(&ft, st);
}

bool systemtime_is_valid(const SYSTEMTIME *st)
{
    return st && st->wYear >= 1601 && st->wYear <= 30827 && st->wMonth >= 1 && st->wMonth <= 12 &&
           st->wDay >= 1 && st->wDay <= days_in_month(st->wYear, st->wMonth) && st->wHour < 24 &&
           st->wMinute < 60 && st->wSecond < 60 && st->wMilliseconds < 1000;
}

uint64_t filetime_to_u64(const FILETIME *ft)
{
    return static_cast<uint64_t>(ft->dwHighDateTime) << 32 | ft->dwLowDateTime;
}

FILETIME filetime_from_u64(uint64_t units)
{
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(units);
    ft.dwHighDateTime = static_cast<DWORD>(units >> 32);
    return ft;
}
