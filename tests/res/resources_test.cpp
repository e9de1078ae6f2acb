// The resource tables: menu texts and command ids as the windows expect
// them, looked up without regard to case, and a well-formed icon image; the
// header of the command ids fit for a resource script.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "res/resources.h"

namespace {

// Flattens a menu into one string, each popup ending in ";", items as " text=id" and separators
// (null text) as " -", so a whole table is checked by one comparison; e.g. a popup "&Help" with
// ids 40 and 41 gives "&Help: &Help...=40 &About Tikora=41;".
std::string describe(const res_menu *menu)
{
    std::string out;
    for (int p = 0; p < menu->count; ++p) {
        const res_menu_popup &popup = menu->popups[p];
        out += popup.text;
        out += ":";
        for (int i = 0; i < popup.count; ++i) {
            const res_menu_item &item = popup.items[i];
            out +=
                item.text ? std::string(" ") + item.text + "=" + std::to_string(item.id) : std::string(" -");
        }
        out += ";";
    }
    return out;
}

TEST(ResourcesTest, MainMenuHoldsTheMainWindowCommands)
{
    const res_menu *menu = res_find_menu("MainMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(describe(menu), "&File: &Read(replace)=2 R&ead(append)=3 &Save(overwrite)=4 S&ave(append)=5 - "
                              "E&xit=99;&Edit: &Clear response=11 - - &Init (clear all)=10;"
                              "&Help: &Help...=40 &About Tikora=41;");
}

TEST(ResourcesTest, SearchMenuHoldsTheSearchWindowCommands)
{
    // The lower-case name also exercises lookup without regard to case.
    const res_menu *menu = res_find_menu("searchmenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(describe(menu), "&File: &Save(overwrite)=101 - S&Ave(append)=102 - E&xit=103;");
}

TEST(ResourcesTest, NamesAreNotCaseSensitiveAndUnknownNamesAreNull)
{
    // Equal pointers show that both spellings reach the same table, not merely tables with equal
    // contents.
    EXPECT_EQ(res_find_menu("MAINMENU"), res_find_menu("MainMenu"));
    // A prefix of a name does not match, and a null name gives null.
    EXPECT_EQ(res_find_menu("Main"), nullptr);
    EXPECT_EQ(res_find_menu(nullptr), nullptr);
    EXPECT_EQ(res_find_icon("tikoraicon"), res_find_icon("TIKORAICON"));
    EXPECT_EQ(res_find_icon("OTHER"), nullptr);
}

TEST(ResourcesTest, IconIsAWellFormed32By32Image)
{
    const res_icon *icon = res_find_icon("TIKORAICON");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 32);
    EXPECT_EQ(icon->height, 32);
    int w = 0, h = 0, colours = 0, chars = 0;
    // The first XPM line holds width, height, number of colours and characters per pixel; all four
    // must parse.
    ASSERT_EQ(sscanf(icon->xpm[0], "%d %d %d %d", &w, &h, &colours, &chars), 4);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    // One character per pixel is required, because the checks below take each character of a row
    // as one pixel and the first character of each colour line as its key.
    ASSERT_EQ(chars, 1);
    // The image has one header line, one line per colour and one per row; e.g. 4 colours and 32
    // rows make 37 lines.
    ASSERT_EQ(icon->xpm_lines, 1 + colours + h);
    std::set<char> keys;
    for (int i = 1; i <= colours; ++i)
        keys.insert(icon->xpm[i][0]);
    for (int row = 0; row < h; ++row) {
        const char *line = icon->xpm[1 + colours + row];
        // Each row must be exactly w characters long and use only keys that a colour line defines.
        ASSERT_EQ((int)strlen(line), w) << row;
        for (int x = 0; x < w; ++x)
            EXPECT_TRUE(keys.count(line[x])) << row << "," << x;
    }
}

// A resource compiler reads the header as well: nothing but #define lines
// with a number and comments. Its ids are exactly those of the menus.
TEST(ResourcesTest, ResourceIdsArePlainDefinesOfTheMenuIds)
{
    // TIKORA_RESOURCE_IDS names the header to read; the test stops if it cannot be opened.
    std::ifstream header(TIKORA_RESOURCE_IDS);
    ASSERT_TRUE(header.is_open()) << TIKORA_RESOURCE_IDS;
    // regex_match must cover the whole line, so a define with trailing text, extra spaces or a
    // value that is not a plain number fails here and falls to the comment check.
    const std::regex define("#define ([A-Z][A-Z0-9_]*) ([0-9]+)");
    const std::regex comment("//.*");
    std::map<std::string, int> ids;
    std::string line;
    // number counts lines from 1, so a failure names the line that broke the rule.
    for (int number = 1; std::getline(header, line); ++number) {
        std::smatch m;
        if (std::regex_match(line, m, define))
            EXPECT_TRUE(ids.emplace(m[1], std::stoi(m[2])).second) << "twice: " << line;
        else
            EXPECT_TRUE(line.empty() || std::regex_match(line, comment)) << number << ": " << line;
    }
    // Multisets keep duplicates, so two names with one value, or one id used by two menu items,
    // make the two sides differ.
    std::multiset<int> defined, used;
    for (const auto &id : ids)
        defined.insert(id.second);
    // Only items with text are collected, since separators carry no id.
    for (const char *name : {"MainMenu", "SearchMenu"}) {
        const res_menu *menu = res_find_menu(name);
        ASSERT_NE(menu, nullptr);
        for (int p = 0; p < menu->count; ++p)
            for (int i = 0; i < menu->popups[p].count; ++i)
                if (menu->popups[p].items[i].text)
                    used.insert(menu->popups[p].items[i].id);
    }
    // Equal multisets mean each value is defined exactly as often as menu items use it, and no
    // menu id lacks a define.
    EXPECT_EQ(defined, used);
}

}  // namespace
