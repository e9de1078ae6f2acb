// platform/process on Windows: the system's own GetModuleFileNameA,
// CreateProcessA (kernel32) and ShellExecuteA (shell32).
#pragma once

#include <windows.h>
#include <shellapi.h>

#include "platform/clock/clock.h"
