// platform/net on Windows: WinSock 1.1 itself (wsock32). The program's code
// uses its names unqualified, as it does with the POSIX stand-in of the same
// header, so nothing of ours is needed beside it.
#pragma once

#include <winsock.h>
