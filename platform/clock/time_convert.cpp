// platform/clock: conversions between SYSTEMTIME and FILETIME, done by
// calendar arithmetic so they hold for any date from 1601 to 30827.
#include "platform/clock/time_helpers.h"

#include <cstdint>

namespace {

const int64_t units_per_ms = 10000;
const int64_t ms_per_day = 86400000;
// Days from 1601-01-01 to 1970-01-01: FILETIME day 0 in civil-day numbers.
const int64_t days_1601_to_1970 = 134774;

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's
// days_from_civil), valid for every year the structures can hold.
int64_t days_from_civil(int64_t y, int64_t m, int64_t d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civil_from_days(int64_t z, int64_t *y, int64_t *m, int64_t *d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp + (mp < 10 ? 3 : -9);
    *y = yoe + era * 400 + (*m <= 2);
}

}  // namespace

BOOL SystemTimeToFileTime(const SYSTEMTIME *st, FILETIME *ft)
{
    if (!systemtime_is_valid(st) || !ft) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const int64_t days = days_from_civil(st->wYear, st->wMonth, st->wDay) + days_1601_to_1970;
    const int64_t ms = days * ms_per_day + st->wHour * 3600000LL + st->wMinute * 60000LL +
                       st->wSecond * 1000LL + st->wMilliseconds;
    *ft = filetime_from_u64(static_cast<uint64_t>(ms) * units_per_ms);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME *ft, SYSTEMTIME *st)
{
    if (!ft || !st) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const uint64_t units = filetime_to_u64(ft);
    if (units > 0x7FFFFFFFFFFFFFFFull) {  // the system call refuses these too
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const int64_t ms = static_cast<int64_t>(units / units_per_ms);
    const int64_t days = ms / ms_per_day;
    int64_t rest = ms % ms_per_day;
    int64_t y, m, d;
    civil_from_days(days - days_1601_to_1970, &y, &m, &d);
    st->wYear = static_cast<WORD>(y);
    st->wMonth = static_cast<WORD>(m);
    st->wDay = static_cast<WORD>(d);
    st->wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
    st->wHour = static_cast<WORD>(rest / 3600000);
    rest %= 3600000;
    st->wMinute = static_cast<WORD>(rest / 60000);
    rest %= 60000;
    st->wSecond = static_cast<WORD>(rest / 1000);
    st->wMilliseconds = static_cast<WORD>(rest % 1000);
    return TRUE;
}
