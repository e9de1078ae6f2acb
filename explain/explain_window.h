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

// The reference-code table behind explain_refid, first row first. The help
// page code.html is made from it too, so the page and the window agree.
struct refid_explanation {
    const char *code;
    const char *description;
};
extern const refid_explanation refid_explanations[];
extern const int refid_explanation_count;

// ---- The help pages and what the main window passes ---------------------------

// The help pages, help.html and code.html (one anchor per code of the
// table), ship with the program: made at build time into this folder of the
// build folder, installed into this folder of the installation prefix. Both
// lie beside the program's own folder (build/app/tikora, prefix/bin/tikora).
inline constexpr char EXPLAIN_PAGES_FOLDER[] = "share/tikora";

// The product's web address, set in explain/help_pages.cpp and nowhere
// else; empty while the product has no site. The links open the shipped pages; when an address is
// set, each window also links to the same page on the site.
extern const char explain_web_site[];

// Lines of the Help menu's window (null-terminated list).
extern const char *const explain_help_lines[];

// The file: address of a shipped page for the program at program_path, with
// the anchor percent-encoded after "#" (none when anchor is null): the page
// in EXPLAIN_PAGES_FOLDER beside the program's folder, else the one beside
// the program itself; when neither exists, the first. A new buffer the
// caller frees; null when out of memory.
char *explain_page_address(const char *program_path, const char *page, const char *anchor);
// site + "/" + page, with the anchor as above; a buffer the caller frees.
char *explain_web_address(const char *site, const char *page, const char *anchor);

// Opens the Help window: the help lines, and links to help.html.
int explain_show_help(HINSTANCE instance);
// Opens the window for a host row's reference-id text (not an address):
// lines are the text without leading white space and its explanation,
// links to code.html at that text's anchor.
int explain_show_code(HINSTANCE instance, const char *refid_text);

// Writes help.html and code.html into folder; false when a page cannot be
// written (a page left half-written is removed).
bool explain_write_pages(const char *folder);

// ---- Pieces of explain_show, for tests -----------------------------------------

// Steps of explain_show before its loop: registration (once per process),
// creation and showing. The window or null (after the error box).
HWND explain_window_open(HINSTANCE instance, const char *const lines[], const char *const links[]);
