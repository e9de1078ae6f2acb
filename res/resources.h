// res: the program's resources as plain data, looked up by name: the menus
// "MainMenu" and "SearchMenu" and the icon "TIKORAICON". The window layer's
// LoadMenuA / LoadIconA find them here; backends read the tables to build
// their menu bars and window icons.
#pragma once

// One command of a popup; a null text is a separator (id 0). "&" marks the
// mnemonic letter.
struct res_menu_item {
    int id;
    const char *text;
};

struct res_menu_popup {
    const char *text;
    const res_menu_item *items;
    int count;
};

struct res_menu {
    const char *name;
    const res_menu_popup *popups;
    int count;
};

// An image in XPM form: xpm[0] is the "width height colours chars" line, then
// one line per colour, then one line per pixel row.
struct res_icon {
    const char *name;
    int width;
    int height;
    const char *const *xpm;
    int xpm_lines;
};

// Case-insensitive lookups; null when there is no resource of that name.
const res_menu *res_find_menu(const char *name);
const res_icon *res_find_icon(const char *name);
