// platform/clock/time_helpers: the helpers of time_helpers.h that are the
// same on every system (FILETIME as one count, the range check of a
// SYSTEMTIME); both the POSIX and the Windows clock build this file.
#include "platform/clock/time_helpers.h"

namespace {

bool is_leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int y, int m)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && is_leap(y) ? 29 : days[m - 1];
}

}  // namespace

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
