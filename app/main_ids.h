// app/main_ids: the command ids of the main window — its menu items (from
// the resource ids), its top-line buttons and the column bases of the twelve
// host rows (a row control's id is its column base plus the row number).
#pragma once

#include "res/resource_ids.h"  // the menu items: ID_READ_REPLACE .. ID_EXIT

inline constexpr int ID_PREV = 1011;
inline constexpr int ID_NEXT = 1012;
inline constexpr int ID_ADJUST = 1020;
inline constexpr int ID_TIMEOUT_BUTTON = 1031;
inline constexpr int ID_TIMEOUT_ENTRY = 1033;

// Column bases of the host rows. Each column owns the ids base .. base + 47
// (48 slots, the first MAIN_ROWS used).
inline constexpr int ID_ROW_RESOLVE = 1100;
inline constexpr int ID_ROW_HOST = 1200;
inline constexpr int ID_ROW_CHECK = 1300;
inline constexpr int ID_ROW_IPV4 = 1400;
inline constexpr int ID_ROW_RESPONSE = 1500;
inline constexpr int ID_ROW_VERSION = 1600;
inline constexpr int ID_ROW_SHIFT = 1700;
inline constexpr int ID_ROW_STRATUM = 1800;
inline constexpr int ID_ROW_CODE = 1900;
inline constexpr int ID_ROW_DELETE = 2000;

inline constexpr int MAIN_ROWS = 12;        // host rows on one page
inline constexpr int MAIN_ROW_SLOTS = 48;   // slots of each Mh table
inline constexpr int MAIN_COLUMN_SPAN = 100; // distance between two column bases

// The column base of a row control's id and its row, or -1 / -1 when the id
// belongs to no row slot.
struct row_id {
    int base;
    int row;
};
inline row_id splitRowId(int id)
{
    if (id < ID_ROW_RESOLVE || id >= ID_ROW_DELETE + MAIN_COLUMN_SPAN)
        return {-1, -1};
    int base = id - id % MAIN_COLUMN_SPAN;
    int row = id - base;
    if (row >= MAIN_ROW_SLOTS)
        return {-1, -1};
    return {base, row};
}
