// explain/explain_window: the Explain window (a few text lines and clickable
// web links that open in the user's browser) and the reference-code lookup
// that explains a server's reference identifier.
//
// Each open Explain window keeps its own copies of the lines and links it
// was given and its own link boxes, freed when it is destroyed; a caller's
// lists only have to stay readable during the call.
#pragma once

#include "platform/ui/ui.h"

// Most links a window can make clickable; further links are drawn only.
inline constexpr int EXPLAIN_LINK_BOXES = 16;
// A link text longer than this is drawn but gets no box.
inline constexpr int EXPLAIN_LINK_MAX = 1024;

// Opens an Explain window showing lines, then links (each list ends at its
// first null entry; a null list is empty) and runs a message loop for all
// windows of the thread until a quit message arrives; returns its wParam.
// Returns -1 after an "error id=%d\r\n" box when the window cannot be made.
int explain_show(HINSTANCE instance, const char *const lines[], const char *const links[]);

// How many Explain windows are open now (each nested opening adds one).
int explain_windows_open(void);

// Explanation of a reference-id text: "[Null]", "Error", "Error: <text>",
// the table's description, or "Unknown RefID:<text>". The result is a
// constant or a buffer of this function that the next call overwrites.
const char *explain_refid(const char *text);

// ---- What the main window passes --------------------------------------------

// Lines and links of the Help menu's window (null-terminated lists).
extern const char *const explain_help_lines[];
extern const char *const explain_help_links[];

// Opens the Help window: explain_show with the lists above.
int explain_show_help(HINSTANCE instance);
// Opens the window for a host row's reference-id text (not an address):
// lines are the text without leading white space and its explanation,
// links the two "/code.html#<text>" pages.
int explain_show_code(HINSTANCE instance, const char *refid_text);

// ---- Pieces of explain_show, for tests -----------------------------------------

// Steps of explain_show before its loop: registration (once per process),
// creation and showing. The window or null (after the error box).
HWND explain_window_open(HINSTANCE instance, const char *const lines[],
                         const char *const links[]);
