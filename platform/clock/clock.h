// platform/clock: wall time, the millisecond tick, setting the system clock,
// and the per-thread last error, in the shape of the Windows kernel calls the
// program is written against.
//
// Every read of wall time and of the tick in the program goes through here, so
// tests can swap in a fake clock (platform/clock/clock_fake.h) that they set
// and step by hand. SetSystemTime on the fake clock only records the request;
// no test ever sets the machine's clock. This header holds only the Windows
// names; our own time helpers are in platform/clock/time_helpers.h.
#pragma once

#include <cstdint>

typedef int BOOL;
typedef uint16_t WORD;
typedef uint32_t DWORD;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// 100-nanosecond units since 1601-01-01 UTC, split in two halves.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// Error numbers of the system calls (GetLastError).
enum : DWORD {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_ACCESS_DENIED = 5,
    ERROR_NOT_ENOUGH_MEMORY = 8,
    ERROR_GEN_FAILURE = 31,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_BAD_EXE_FORMAT = 193,
    ERROR_PRIVILEGE_NOT_HELD = 1314,
};

void GetSystemTime(SYSTEMTIME *st);
void GetSystemTimeAsFileTime(FILETIME *ft);
// Sets the wall clock; FALSE with GetLastError 1314 when the process lacks the
// right to set the time, 87 for a time that is not valid.
BOOL SetSystemTime(const SYSTEMTIME *st);
BOOL SystemTimeToFileTime(const SYSTEMTIME *st, FILETIME *ft);
BOOL FileTimeToSystemTime(const FILETIME *ft, SYSTEMTIME *st);
// Milliseconds since an arbitrary start; wraps after 2^32 ms.
DWORD timeGetTime(void);
// Always waits in real time, also while the fake clock is installed.
void Sleep(DWORD ms);

// Last error of the calling thread.
DWORD GetLastError(void);
void SetLastError(DWORD err);
