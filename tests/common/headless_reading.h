// Shared test support: what a user would read off windows on the headless
// backend (control texts, owner-drawn cells, message boxes), and serving the
// calling thread's windows while waiting for something to happen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/headless/headless.h"

// A control's text, "" for no control.
std::string textOf(HWND control);
// The recorded drawing operations on one window, oldest first.
std::vector<headless_op> opsOn(HWND target);
// The text the latest drawing of an owner-drawn cell put in it, "" none.
std::string cellText(HWND cell);
// The fill colour of the latest drawing of a cell, 0xFFFFFFFF when none.
COLORREF cellColour(HWND cell);
// Every message box shown since the last headless_reset, oldest first.
std::vector<headless_box> allBoxes();
// Pumps the calling thread's windows until done() or the limit (real time);
// false when the limit came first.
bool pumpUntil(const std::function<bool()> &done, int limitMs = 10000);
