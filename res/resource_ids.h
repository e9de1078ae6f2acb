// res/resource_ids: the command ids of the menus "MainMenu" and "SearchMenu",
// used by the menu tables of res/menus.cpp and by the two windows' command
// handlers, so each number is written once.
//
// A Windows resource script includes this file too, and a resource compiler
// parses no C++: keep it to #define lines and comments. Including it twice
// only repeats identical definitions, which needs no guard.

// "MainMenu": File
#define ID_READ_REPLACE 2
#define ID_READ_APPEND 3
#define ID_SAVE_OVERWRITE 4
#define ID_SAVE_APPEND 5
#define ID_EXIT 99
// "MainMenu": Edit
#define ID_INIT_ALL 10
#define ID_CLEAR_RESPONSE 11
// "MainMenu": Help
#define ID_HELP 40
#define ID_ABOUT 41

// "SearchMenu": File
#define SEARCH_ID_SAVE_OVERWRITE 101
#define SEARCH_ID_SAVE_APPEND 102
#define SEARCH_ID_EXIT 103
