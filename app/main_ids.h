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

// Column bases of the host rows (their columns: app/row_columns). Each column
// owns the ids base .. base + 47 (48 slots, the first MAIN_ROWS used).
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

inline constexpr int MAIN_ROWS = 12;       // host rows on one page
inline constexpr int MAIN_ROW_SLOTS = 48;  // slots of each Mh table
