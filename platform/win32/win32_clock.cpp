// platform/win32 clock: the system time at the finest resolution the system
// offers (the FILETIME helpers, which Windows does not have, are the shared
// platform/clock/time_helpers.cpp).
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
