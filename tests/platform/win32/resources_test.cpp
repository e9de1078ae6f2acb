// The resources the Windows build links in from res/, as the system finds
// them: both menus with every popup, text, command id and separator of the
// tables, found by name in any case, and the icon in its three sizes.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ui.h"
#include "res/resources.h"

namespace {

// Passing null to GetModuleHandleA gives the handle of the running executable, so every lookup
// below searches the resources linked into the test program itself.
HINSTANCE program() { return GetModuleHandleA(nullptr); }

std::string menuText(HMENU menu, UINT position)
{
    // The buffer starts empty, so a lookup that writes nothing yields an empty string; a text
    // longer than 255 characters comes back cut off.
    char text[256] = "";
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

bool isSeparator(HMENU menu, UINT position)
{
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    // Only the type is requested; with MIIM_FTYPE the call fills fType, whose MFT_SEPARATOR bit
    // marks a separator.
    info.fMask = MIIM_FTYPE;
    // A failed lookup counts as not a separator, so an item missing at that position fails the
    // separator check.
    return GetMenuItemInfoA(menu, position, TRUE, &info) && (info.fType & MFT_SEPARATOR) != 0;
}

TEST(WindowsResources, MenusHoldTheTablesOfRes)
{
    for (const char *name : {"MainMenu", "SearchMenu"}) {
        const res_menu *table = res_find_menu(name);
        ASSERT_NE(table, nullptr) << name;
        const HMENU menu = LoadMenuA(program(), name);
        ASSERT_NE(menu, nullptr) << name << ": error " << GetLastError();
        // The bar must have exactly as many entries as the table has popups, because the loop
        // below indexes both by the same position.
        ASSERT_EQ(GetMenuItemCount(menu), table->count) << name;
        for (int p = 0; p < table->count; p++) {
            const res_menu_popup &popup = table->popups[p];
            EXPECT_EQ(menuText(menu, p), popup.text) << name;
            const HMENU items = GetSubMenu(menu, p);
            ASSERT_NE(items, nullptr) << popup.text;
            ASSERT_EQ(GetMenuItemCount(items), popup.count) << popup.text;
            for (int i = 0; i < popup.count; i++) {
                const res_menu_item &item = popup.items[i];
                // A null text in the table stands for a separator, which has no id or text to
                // compare.
                if (item.text == nullptr) {
                    EXPECT_TRUE(isSeparator(items, i)) << popup.text << " item " << i;
                    continue;
                }
                EXPECT_FALSE(isSeparator(items, i)) << popup.text << " item " << i;
                // GetMenuItemID gives the command id of a plain item; the table's id is cast to
                // UINT to match its type.
                EXPECT_EQ(GetMenuItemID(items, i), static_cast<UINT>(item.id)) << item.text;
                EXPECT_EQ(menuText(items, i), item.text);
            }
        }
        // A menu from LoadMenuA belongs to the caller, so it is destroyed after each pass.
        DestroyMenu(menu);
    }
}

TEST(WindowsResources, NamesAreFoundInAnyCase)
{
    // The system ignores case when it looks up a named resource, so all three spellings must load.
    for (const char *name : {"mainmenu", "SEARCHMENU", "SearchMenu"}) {
        const HMENU menu = LoadMenuA(program(), name);
        EXPECT_NE(menu, nullptr) << name;
        if (menu)
            DestroyMenu(menu);
    }
    EXPECT_EQ(LoadMenuA(program(), "NoSuchMenu"), nullptr);
    // This check relies on the failed LoadMenuA being the last call to set the error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_NE(LoadIconA(program(), "tikoraicon"), nullptr);
}

TEST(WindowsResources, IconComesInThreeSizes)
{
    EXPECT_NE(LoadIconA(program(), "TIKORAICON"), nullptr);
    // With a null module FindResourceA searches the executable; the group entry is the directory
    // that lists every image of the icon.
    const HRSRC group = FindResourceA(nullptr, "TIKORAICON", RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    BYTE *directory = static_cast<BYTE *>(LockResource(LoadResource(nullptr, group)));
    ASSERT_NE(directory, nullptr);
    for (int size : {16, 32, 48}) {
        // LookupIconIdFromDirectoryEx picks the id of the image that best fits size by size; zero
        // means none fits.
        const int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
        ASSERT_NE(id, 0) << size;
        const HRSRC image = FindResourceA(nullptr, MAKEINTRESOURCEA(id), RT_ICON);
        ASSERT_NE(image, nullptr) << size;
        const BITMAPINFOHEADER *header =
            static_cast<const BITMAPINFOHEADER *>(LockResource(LoadResource(nullptr, image)));
        ASSERT_NE(header, nullptr) << size;
        EXPECT_EQ(header->biWidth, size);
        // An icon image stores its colour bitmap and its mask one above the other, so the header's
        // height is twice the width, e.g. 64 for the 32-pixel image.
        EXPECT_EQ(header->biHeight, 2 * size);
        EXPECT_EQ(header->biBitCount, 32);
        // LoadImageA with an explicit size loads an icon of its own that the caller must destroy,
        // unlike the shared one from LoadIconA.
        const HICON icon = static_cast<HICON>(LoadImageA(program(), "TIKORAICON", IMAGE_ICON, size, size, 0));
        EXPECT_NE(icon, nullptr) << size;
        if (icon)
            DestroyIcon(icon);
    }
}

}  // namespace
