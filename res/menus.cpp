// res menus: "MainMenu" of the main window and "SearchMenu" of the search
// window, with their command ids.
#include "res/resource_ids.h"
#include "res/resources.h"

#include "support/ascii_class.h"

namespace {

// A popup or a menu with the count of its table.
template <int N>
constexpr res_menu_popup popup(const char *text, const res_menu_item (&items)[N])
{
    return {text, items, N};
}
template <int N>
constexpr res_menu menu(const char *name, const res_menu_popup (&popups)[N])
{
    return {name, popups, N};
}

const res_menu_item main_file[] = {
    {ID_READ_REPLACE, "&Read(replace)"},
    {ID_READ_APPEND, "R&ead(append)"},
    {ID_SAVE_OVERWRITE, "&Save(overwrite)"},
    {ID_SAVE_APPEND, "S&ave(append)"},
    {0, nullptr},
    {ID_EXIT, "E&xit"},
};
const res_menu_item main_edit[] = {
    {ID_CLEAR_RESPONSE, "&Clear response"},
    {0, nullptr},
    {0, nullptr},
    {ID_INIT_ALL, "&Init (clear all)"},
};
const res_menu_item main_help[] = {
    {ID_HELP, "&Help..."},
    {ID_ABOUT, "&About Tikora"},
};
const res_menu_popup main_popups[] = {
    popup("&File", main_file),
    popup("&Edit", main_edit),
    popup("&Help", main_help),
};

const res_menu_item search_file[] = {
    {SEARCH_ID_SAVE_OVERWRITE, "&Save(overwrite)"},
    {0, nullptr},
    {SEARCH_ID_SAVE_APPEND, "S&Ave(append)"},
    {0, nullptr},
    {SEARCH_ID_EXIT, "E&xit"},
};
const res_menu_popup search_popups[] = {
    popup("&File", search_file),
};

const res_menu menus[] = {
    menu("MainMenu", main_popups),
    menu("SearchMenu", search_popups),
};

}  // namespace

const res_menu *res_find_menu(const char *name)
{
    if (!name)
        return nullptr;
    for (const res_menu &menu : menus)
        if (ascii_equal_ignoring_case(menu.name, name))
            return &menu;
    return nullptr;
}
