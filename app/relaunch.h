// app/relaunch: starting the program again as a search process ("-s" and a
// start address) from a click on a host row's address cell.
#pragma once

// Starts this program's own executable with the arguments "-s" and address
// and does not wait for it. Nothing is reported when it cannot be started.
void relaunchSearch(const char *address);

// The same with another program in place of the own executable (tests use a
// stand-in), through CreateProcessA with the argument text " -s %s". The
// address reaches the program as one argument, whatever it holds: it is
// quoted for the C runtime's split where it must be, and no shell is
// involved. 0 when it was started, EINVAL without a program or an address,
// else the system's error code (GetLastError; ERROR_FILE_NOT_FOUND, 2, for a
// missing program).
int startSearchProcess(const char *program, const char *address);
// Its test hook is in app/relaunch_fake.h.
