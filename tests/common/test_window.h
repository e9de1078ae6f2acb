// Shared test support: a plain top-level window of a class of the test's
// own, for tests that need a procedure of theirs to receive messages.
#pragma once

#include "platform/ui/headless/headless.h"

// Registers the class on first use (a later registration of the same name
// fails harmlessly) and makes a hidden 100 x 100 window of it.
HWND makeTestWindow(const char *className, WNDPROC procedure);
