// platform/clock on Windows: the system's own time calls and last error
// (kernel32, and timeGetTime of winmm). Our own helpers beside them are in
// platform/clock/time_helpers.h, which both builds share.
//
// The Windows build puts platform/win32/include before the source tree on the
// include path, so this file stands in for the POSIX one of the same name.
#pragma once

#include <windows.h>
#include <mmsystem.h>
