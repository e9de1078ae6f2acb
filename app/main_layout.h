// app/main_layout: every position of the main window, computed once from the
// average character width W and the text height H of its default font. All
// divisions truncate; nothing is laid out again when the window is resized.
#pragma once

#include "app/row_columns.h"  // MAIN_COLUMNS
#include "support/layout_box.h"

struct column_span {
    int x;
    int width;
};

struct main_layout {
    int W;
    int H;
    int rowHeight;    // H + H/3: rows and the two paging buttons
    int windowWidth;  // outer size: 100W by 28H, at screen (0, 0)
    int windowHeight;
    layout_box prev;
    layout_box next;
    layout_box pendingShift;  // the right-aligned "%+12.3f sec"
    layout_box adjust;
    layout_box clock;
    layout_box clockZone;  // "UTC"
    layout_box timeoutButton;
    layout_box timeoutEntry;
    int msX;  // the "ms" label, at y timeoutEntry.y
    int headerY;
    column_span columns[MAIN_COLUMNS];  // of ROW_COLUMNS, in its order
    int firstRowY;                      // top of row 0
    int rowsBottom;                     // just below row 11
};

main_layout computeMainLayout(int W, int H);

// Top of row r (0..MAIN_ROWS-1).
inline int rowTop(const main_layout *layout, int r) { return layout->firstRowY + r * layout->rowHeight; }
