// platform/ui: windows, messages, controls, drawing, menus, message boxes and
// file dialogs, in the shape of the Windows user-interface calls the program
// is written against (same names, argument orders, constants and values).
//
// How app code uses it
//   Write window code exactly as for those calls: RegisterClassExA once per
//   class, CreateWindowExA (WM_CREATE runs before it returns), a window
//   procedure that handles its messages and passes the rest to
//   DefWindowProcA, and a GetMessageA / TranslateMessage / DispatchMessageA
//   loop. App folders include only this header (and the other platform/
//   headers); they link no ui library. Each executable links exactly one
//   backend: the program links ui_fltk, test programs link ui_headless (both
//   contain this core) and res (menus and the icon).
//
// What it guarantees (the message semantics the windows rely on)
//   - One queue per thread that owns windows. SendMessageA on the owner
//     thread calls the procedure directly (re-entrant). From another thread
//     it queues the call and blocks until the owner has run it; the owner
//     serves such calls in every loop it sits in: GetMessageA, MessageBoxA,
//     the file dialogs, nested loops. Sending to a destroyed window, to a
//     thread that has ended, or to a thread whose outermost loop has ended
//     (until it creates a window or runs a loop again) returns 0 at once.
//   - GetMessageA serves sent calls, then returns posted messages, input,
//     the quit message, WM_PAINT, WM_TIMER in that order. PostQuitMessage(n)
//     ends only the innermost GetMessageA loop (returns 0, wParam n); a quit
//     posted while a message box or file dialog is open stays pending until
//     the dialog ends. Every loop serves all windows of the thread; the
//     window and range filters of GetMessageA must be null and 0.
//   - Timers: WM_TIMER through the queue, at most one pending per timer,
//     also inside nested loops and dialogs; the period runs on timeGetTime
//     of platform/clock, so tests drive timers with the fake clock.
//   - InvalidateRect accumulates an update rectangle (also for the
//     overlapping children); WM_PAINT when nothing else is due; BeginPaint
//     erases with the class brush when asked; UpdateWindow paints at once.
//   - Controls "BUTTON" (push, BS_OWNERDRAW), "EDIT" (single line, and
//     ES_MULTILINE with EM_SETSEL / EM_REPLACESEL / EM_SETREADONLY), "STATIC"
//     and "SysIPAddress32" (after InitCommonControlsEx) report to their
//     parent with WM_COMMAND (LOWORD id, HIWORD code, lParam the control).
//     An edit sends EN_CHANGE synchronously on every EM_REPLACESEL and user
//     edit, and a single-line edit also on WM_SETTEXT, before that call
//     returns (a multi-line edit does not on WM_SETTEXT, as on Windows); and
//     EN_SETFOCUS / EN_KILLFOCUS. The address field sends them too, its
//     EN_CHANGE on IPM_SETADDRESS, IPM_CLEARADDRESS and user edits; its
//     address goes only through the IPM_ messages (below). An owner-drawn button never draws its
//     text: its parent gets WM_DRAWITEM (ODS_SELECTED while pressed, a DC
//     whose origin is the button, rcItem (0,0,w,h)) when it is shown,
//     invalidated, pressed, released and when its text is set.
//   - Device contexts draw in client coordinates; GetDC works outside
//     WM_PAINT. Rectangle excludes right and bottom, LineTo its end point,
//     DrawTextA clips to its rectangle (left/top, or DT_RIGHT).
//   - DestroyWindow may be called from inside the window's own procedure.
//     Handles are never reused within a run; calls on a stale handle fail
//     harmlessly. Errors go to GetLastError of platform/clock (per thread).
//   - Calls that change a window (DestroyWindow, ShowWindow, MoveWindow,
//     GetDC, BeginPaint, timers) belong to its owner thread; other threads
//     use SendMessageA / PostMessageA / SetWindowTextA / GetWindowTextA /
//     GetWindowTextLengthA (these send) and InvalidateRect.
//   - Worker threads may stay blocked in SendMessageA while the process
//     ends; nothing joins them.
//   - File dialogs never write more than nMaxFile bytes into lpstrFile; a
//     path that does not fit fails like a cancel.
//
// How tests use it
//   Link ui_headless and res (tikora_tests(LIBS ui_headless res ...)); include
//   platform/ui/headless/headless.h and call headless_reset() before each case
//   (it destroys the thread's windows and forgets recordings and answers).
//   Drive timers with the fake clock of platform/clock and headless_pump().
//   Text metrics are tmAveCharWidth 7 and tmHeight 16 unless the test sets
//   others; every drawing call is recorded with its coordinates, colours and
//   text; message boxes and file dialogs record what they were asked and
//   return answers the test queued (IDOK / cancel when none is queued);
//   clicks, typing, focus, mouse, scrolling and menu picks are injected as
//   the user would cause them, and headless_pump runs whatever is due.
#pragma once

#include <cstdint>

#include "platform/clock/clock.h"

// ---- Basic types -----------------------------------------------------------

typedef unsigned int UINT;
typedef long LONG;
typedef uint8_t BYTE;
typedef char CHAR;
typedef char *LPSTR;
typedef const char *LPCSTR;
typedef void *LPVOID;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef WORD ATOM;
// 0x00bbggrr
typedef uint32_t COLORREF;

// The calling convention of a window procedure and of the system's calls:
// the default one on this system. Written where Windows needs it, so that
// the same code builds there.
#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif

// Handles. Window and instance handles are the same types platform/process
// uses.
struct HWND__;
typedef HWND__ *HWND;
struct HINSTANCE__;
typedef HINSTANCE__ *HINSTANCE;
struct HDC__;
typedef HDC__ *HDC;
struct HMENU__;
typedef HMENU__ *HMENU;
struct HICON__;
typedef HICON__ *HICON;
typedef HICON HCURSOR;
typedef void *HGDIOBJ;
struct HBRUSH__;
typedef HBRUSH__ *HBRUSH;
struct HPEN__;
typedef HPEN__ *HPEN;
struct HFONT__;
typedef HFONT__ *HFONT;

typedef LRESULT(CALLBACK *WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK *TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

constexpr COLORREF RGB(int r, int g, int b)
{
    return (COLORREF)((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr WORD LOWORD(uintptr_t v) { return (WORD)(v & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t v) { return (WORD)((v >> 16) & 0xFFFF); }
constexpr WPARAM MAKEWPARAM(unsigned lo, unsigned hi)
{
    return (WPARAM)((lo & 0xFFFF) | ((hi & 0xFFFF) << 16));
}
constexpr LPARAM MAKELPARAM(unsigned lo, unsigned hi)
{
    return (LPARAM)(uint32_t)((lo & 0xFFFF) | ((hi & 0xFFFF) << 16));
}

// ---- Records ---------------------------------------------------------------

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;  // a brush, or (HBRUSH)(COLOR_xxx + 1)
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};

// lParam of WM_CREATE.
struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;  // TRUE when the caller still has to erase (no class brush)
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;  // bit 0 set: variable pitch
    BYTE tmCharSet;
};

inline constexpr int LF_FACESIZE = 32;

struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};

// lParam of WM_DRAWITEM.
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    UINT_PTR itemData;
};

typedef UINT_PTR(CALLBACK *LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// lStructSize may be OPENFILENAME_SIZE_VERSION_400A (76, the older record
// size callers pass) or sizeof(OPENFILENAMEA); the fields are the same.
struct OPENFILENAMEA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;  // pairs of texts, each ended by NUL, then one more NUL
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPSTR lpstrFile;  // proposed name on entry, chosen path on success
    DWORD nMaxFile;   // bytes in lpstrFile, terminating NUL included
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};

inline constexpr DWORD OPENFILENAME_SIZE_VERSION_400A = 76;

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};

// ---- Messages --------------------------------------------------------------

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUERYENDSESSION = 0x0011;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_USER = 0x0400;

// Edit messages and notifications.
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;

// Button notification.
inline constexpr WORD BN_CLICKED = 0;

// Owner-drawn items (WM_DRAWITEM).
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODA_SELECT = 0x0002;
inline constexpr UINT ODS_SELECTED = 0x0001;

// Scroll bars and the request codes of WM_VSCROLL / WM_HSCROLL (low word).
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINELEFT = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_LINERIGHT = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGELEFT = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_PAGERIGHT = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_LEFT = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_RIGHT = 7;
inline constexpr int SB_ENDSCROLL = 8;

// ---- Styles ----------------------------------------------------------------

inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_OVERLAPPEDWINDOW = 0x00000300;

inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_OWNERDRAW = 0x000B;
inline constexpr DWORD BS_TYPEMASK = 0x000F;
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;

inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;

inline constexpr int CW_USEDEFAULT = (int)0x80000000u;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;

// GetWindowLongA; the values of pointer size only through GetWindowLongPtrA.
inline constexpr int GWL_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWLP_HINSTANCE = -6;
inline constexpr int GWLP_ID = -12;

// System colours for hbrBackground (as COLOR_xxx + 1).
inline constexpr int COLOR_APPWORKSPACE = 12;

// ---- Drawing ---------------------------------------------------------------

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_RIGHT = 0x0002;

inline constexpr int PS_SOLID = 0;

// GetStockObject. A device context starts with WHITE_BRUSH, BLACK_PEN and
// SYSTEM_FONT selected, black text on an opaque white background.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int BLACK_PEN = 7;
inline constexpr int SYSTEM_FONT = 13;

inline constexpr BYTE DEFAULT_CHARSET = 1;

// ---- Message boxes, dialogs, resources -------------------------------------

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_ICONWARNING = 0x00000030;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;

inline constexpr DWORD ICC_INTERNET_CLASSES = 0x00000800;

// The address control ("SysIPAddress32") takes and gives its address only
// through these messages; its window text is not the address (WM_SETTEXT
// and WM_GETTEXT leave the four fields alone, as the real control does).
//   IPM_CLEARADDRESS  all four fields blank.
//   IPM_SETADDRESS    lParam: the address as MAKEIPADDRESS makes it.
//   IPM_GETADDRESS    lParam: a DWORD * that receives the address, a blank
//                     field as 0; returns how many fields are not blank.
//   IPM_ISBLANK       nonzero when all four fields are blank.
// Setting or clearing tells the parent EN_CHANGE, as typing does.
inline constexpr UINT IPM_CLEARADDRESS = WM_USER + 100;
inline constexpr UINT IPM_SETADDRESS = WM_USER + 101;
inline constexpr UINT IPM_GETADDRESS = WM_USER + 102;
inline constexpr UINT IPM_ISBLANK = WM_USER + 105;
// The first field in the high byte: MAKEIPADDRESS(192, 0, 2, 10) is
// 0xC000020A.
constexpr LPARAM MAKEIPADDRESS(DWORD b1, DWORD b2, DWORD b3, DWORD b4)
{
    return (LPARAM)((b1 << 24) + (b2 << 16) + (b3 << 8) + b4);
}
constexpr DWORD FIRST_IPADDRESS(DWORD x) { return (x >> 24) & 0xFF; }
constexpr DWORD SECOND_IPADDRESS(DWORD x) { return (x >> 16) & 0xFF; }
constexpr DWORD THIRD_IPADDRESS(DWORD x) { return (x >> 8) & 0xFF; }
constexpr DWORD FOURTH_IPADDRESS(DWORD x) { return x & 0xFF; }

// Predefined cursor and icon (the instance argument is null for these).
#define IDC_ARROW ((LPCSTR)(uintptr_t)32512)
#define IDI_APPLICATION ((LPCSTR)(uintptr_t)32512)

// Error numbers set by the calls below (GetLastError), beside the general
// ones of platform/clock.
enum : DWORD {
    ERROR_INVALID_HANDLE = 6,  // a stale device context or drawing object
    ERROR_INVALID_WINDOW_HANDLE = 1400,
    ERROR_INVALID_MENU_HANDLE = 1401,
    ERROR_TLW_WITH_WSCHILD = 1406,
    ERROR_CANNOT_FIND_WND_CLASS = 1407,
    ERROR_WINDOW_OF_OTHER_THREAD = 1408,
    ERROR_CLASS_ALREADY_EXISTS = 1410,
    ERROR_RESOURCE_NAME_NOT_FOUND = 1814,
};

// ---- Windows and classes ---------------------------------------------------

// The instance handle of the running program (name must be null).
HINSTANCE GetModuleHandleA(LPCSTR name);

// 0 with ERROR_CLASS_ALREADY_EXISTS when the name (case-insensitive) is taken,
// ERROR_INVALID_PARAMETER without a name or procedure.
ATOM RegisterClassExA(const WNDCLASSEXA *wc);
// Runs WM_CREATE (then WM_SIZE) before it returns. A child's hMenu is its
// control id. Null with GetLastError set on failure: unknown class
// (ERROR_CANNOT_FIND_WND_CLASS), WS_CHILD without parent, a parent of another
// thread, or WM_CREATE returning -1.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// WM_CLOSE destroys the window; WM_SETTEXT/WM_GETTEXT/WM_GETTEXTLENGTH keep
// the window text; WM_PAINT validates; everything else returns 0.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Sends WM_DESTROY to the window, then to its children; also from inside the
// window's own procedure. Owner thread only.
BOOL DestroyWindow(HWND hwnd);
// Returns whether the window was visible before.
BOOL ShowWindow(HWND hwnd, int cmdShow);
BOOL UpdateWindow(HWND hwnd);
// Top-level windows: screen position and outer size; children: position in
// the parent's client area. WM_SIZE follows when the size changes.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL GetWindowRect(HWND hwnd, RECT *rect);
BOOL GetClientRect(HWND hwnd, RECT *rect);
LONG GetWindowLongA(HWND hwnd, int index);         // GWL_ID, GWL_STYLE
LONG_PTR GetWindowLongPtrA(HWND hwnd, int index);  // GWLP_HINSTANCE, GWLP_ID, GWL_STYLE

BOOL SetWindowTextA(HWND hwnd, LPCSTR text);
// Copies at most maxCount - 1 characters and always terminates (maxCount > 0).
int GetWindowTextA(HWND hwnd, LPSTR buffer, int maxCount);
int GetWindowTextLengthA(HWND hwnd);

// ---- Messages and loops ----------------------------------------------------

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A null hwnd posts to the calling thread's queue.
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// > 0 for a message, 0 for WM_QUIT, -1 on misuse. hwnd, min and max must be 0.
BOOL GetMessageA(MSG *msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG *msg);
LRESULT DispatchMessageA(const MSG *msg);

// Returns the timer id (nonzero) or 0 on failure. Owner thread only.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT periodMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// ---- Painting and device contexts -------------------------------------------

// rect null: the whole client area.
BOOL InvalidateRect(HWND hwnd, const RECT *rect, BOOL erase);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT *ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT *ps);
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

// length -1 in DrawTextA: up to the terminating NUL.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);
int DrawTextA(HDC dc, LPCSTR text, int length, RECT *rect, UINT format);
COLORREF SetBkColor(HDC dc, COLORREF colour);
int SetBkMode(HDC dc, int mode);
COLORREF SetTextColor(HDC dc, COLORREF colour);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA *tm);
BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int length, SIZE *size);

HBRUSH CreateSolidBrush(COLORREF colour);
HPEN CreatePen(int style, int width, COLORREF colour);
HFONT CreateFontIndirectA(const LOGFONTA *font);
HGDIOBJ GetStockObject(int object);
// Returns the object it replaces; null for a stale handle.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Polyline(HDC dc, const POINT *points, int count);
BOOL MoveToEx(HDC dc, int x, int y, POINT *previous);
BOOL LineTo(HDC dc, int x, int y);

// bar SB_HORZ or SB_VERT of a window with WS_HSCROLL / WS_VSCROLL.
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
// Returns the previous position; the new one is clamped to the range.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
// Moves the client area's content; the uncovered strip becomes invalid.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT *scrollRect, const RECT *clipRect);

// ---- Dialogs, resources, common controls ------------------------------------

// Modal; serves the thread's messages while it is open.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
BOOL MessageBeep(UINT type);
// Modal like MessageBoxA. TRUE with lpstrFile holding the chosen path (the
// default extension added to a name without one); FALSE for a cancel and for
// a path that does not fit in nMaxFile bytes (lpstrFile is then unchanged).
BOOL GetOpenFileNameA(OPENFILENAMEA *ofn);
BOOL GetSaveFileNameA(OPENFILENAMEA *ofn);

// Resources of res/ by name (case-insensitive): the menus "MainMenu" and
// "SearchMenu", the icon "TIKORAICON". Null with
// ERROR_RESOURCE_NAME_NOT_FOUND for any other name.
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);  // IDC_ARROW

// ICC_INTERNET_CLASSES makes "SysIPAddress32" available.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX *icc);
