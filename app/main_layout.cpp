// app/main_layout: the main window's positions from W and H.
//
// The widths of the row columns (ROW_COLUMNS) are counted in characters, so
// they follow the font: each column starts one character width after the
// previous one ends.
#include "app/main_layout.h"

#include <cstring>

static int sampleWidth(const char *sample, int W) { return (int)strlen(sample) * W; }

main_layout computeMainLayout(int W, int H)
{
    main_layout l{};
    l.W = W;
    l.H = H;
    l.rowHeight = H + H / 3;
    l.windowWidth = 100 * W;
    l.windowHeight = 28 * H;

    l.prev = {10, 10, 7 * W, l.rowHeight};
    l.next = {10 * W + 10, 10, 7 * W, l.rowHeight};
    l.pendingShift = {40 * W + 10, 10, 16 * W + W / 2, H};
    l.adjust = {56 * W + 2 * (W / 2) + 10, 10, 11 * W, H};
    // The clock is as wide as "12:31:13" plus half a character.
    int clockWidth = sampleWidth("12:31:13", W) + W / 2;
    l.clock = {l.adjust.x + 12 * W, 10, clockWidth, H};
    l.clockZone = {l.clock.x + clockWidth + W / 3, 10, clockWidth, H};
    l.timeoutButton = {20 * W + 10, 2 * H + 10, 8 * W, H};
    l.timeoutEntry = {28 * W + 10, 2 * H + 10, 5 * W, H};
    l.msX = 33 * W + 10;
    l.headerY = 4 * H + 10;

    int x = 10;
    for (int c = 0; c < MAIN_COLUMNS; c++) {
        const column_width &rule = ROW_COLUMNS[c].width;
        int width = rule.chars * W + rule.pixels;
        l.columns[c] = {x, width};
        x += width + W;
    }

    l.firstRowY = l.headerY + l.rowHeight;
    l.rowsBottom = l.headerY + 13 * l.rowHeight;
    return l;
}
