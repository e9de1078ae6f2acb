// res menus: "MainMenu" of the main window and "SearchMenu" of the search
// window, with their command ids.
#include <strings.h>

#include "res/resources.h"

namespace {

const res_menu_item main_file[] = {
    {2, "&Read(replace)"}, {3, "R&ead(append)"}, {4, "&Save(overwrite)"},
    {5, "S&ave(append)"},  {0, nullptr},         {99, "E&xit"},
};
const res_menu_item main_edit[] = {
    {11, "&Clear response"}, {0, nullptr}, {0, nullptr}, {10, "&Init (clear all)"},
};
const res_menu_item main_help[] = {
    {40, "&Help..."}, {41, "&About Tikora"},
};
const res_menu_popup main_popups[] = {
    {"&File", main_file, 6}, {"&Edit", main_edit, 4}, {"&Help", main_help, 2},
};

const res_menu_item search_file[] = {
    {101, "&Save(overwrite)"}, {0, nullptr}, {102, "S&Ave(append)"}, {0, nullptr}, {103, "E&xit"},
};
const res_menu_popup search_popups[] = {
    {"&File", search_file, 5},
};

const res_menu menus[] = {
    {"MainMenu", main_popups, 3},
    {"SearchMenu", search_popups, 1},
};

}  // namespace

const res_menu *res_find_menu(const char *name) {
    if (!name) return nullptr;
    for (const res_menu &menu : menus)
        if (strcasecmp(menu.name, name) == 0) return &menu;
    return nullptr;
}
