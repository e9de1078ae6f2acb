// app/relaunch: starting the program again as a search process ("-s" and a
// start address) from a click on a host row's address cell.
#pragma once

// Starts this program's own executable with the arguments "-s" and address
// and does not wait for it. Nothing is reported when it cannot be started.
void relaunchSearch(const char *address);

// The same with another program in place of the own executable (tests use a
// stand-in). The address reaches the program as one argument, whatever it
// holds: no shell and no splitting of words. 0 when it was started, else an
// errno value.
int startSearchProcess(const char *program, const char *address);
// Its test hook is in app/relaunch_fake.h.
