// search/address_control: the search window's two address controls, shown
// and read as dotted texts through the control's own address messages
// (IPM_SETADDRESS, IPM_CLEARADDRESS, IPM_GETADDRESS), the only way the real
// control takes and gives its address.
#pragma once

#include <cstddef>

#include "platform/ui/ui.h"

// Shows the dotted text in control. Each of the four numbers is read as the
// control reads a typed field: white space before it skipped, its digits up
// to the next '.', a value above 255 as 255, a missing one as 0. A text
// without any digit leaves the control blank. Nothing without a control.
void setAddressControl(HWND control, const char *text);

// The control's address as "%u.%u.%u.%u" in out (cut to size - 1
// characters): a blank field reads as 0, so a blank control reads
// "0.0.0.0". "" without a control. Returns how many fields are filled (0
// for a blank control or none).
int readAddressControl(HWND control, char *out, size_t size);
