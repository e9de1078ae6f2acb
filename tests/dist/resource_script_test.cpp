// tikora_rc: the Windows resource script and its ICO file hold the menus and
// the icon of res/ exactly, as the resource compiler and the system read them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/work_folder.h"
#include "dist/icon_image.h"
#include "res/resources.h"

// Defined outside the unnamed namespace, so the name has external linkage and other translation
// units can refer to it.
const char *const icon_tool_name = "resource_script_test";

namespace {

// Runs the tool with the words given (each quoted for the shell) and returns
// its exit status.
int runTool(const std::vector<std::string> &words)
{
    // TIKORA_RC_TOOL must be a string literal, since it is joined to the quote literals at compile
    // time.
    std::string command = "'" TIKORA_RC_TOOL "'";
    for (const std::string &word : words)
        command += " '" + word + "'";
    // The tool's error output is dropped, so runs that are meant to fail stay quiet.
    command += " 2>/dev/null";
    const int status = std::system(command.c_str());
    // A tool ended by a signal gives -1, a value none of the tests expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ---- Reading the script back ------------------------------------------------------

struct script_item {
    int id;            // 0 for a separator
    std::string text;  // "" for a separator
};
struct script_popup {
    std::string text;
    std::vector<script_item> items;
};
struct script_menu {
    std::string name;
    std::vector<script_popup> popups;
};

std::string trimmed(const std::string &line)
{
    // Only leading spaces and tabs go, and a blank line becomes "".
    const size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos ? "" : line.substr(first);
}

// The text of a quoted string at the start of rest, with "" read as one
// quote; rest is left after the closing quote.
std::string unquote(std::string *rest)
{
    std::string text;
    // rest must start at the opening quote, which k = 1 skips; "a ""b"" c", 101 gives the text a
    // "b" c and leaves , 101 in rest.
    size_t k = 1;
    for (; k < rest->size(); k++) {
        if ((*rest)[k] == '"') {
            if (k + 1 < rest->size() && (*rest)[k + 1] == '"') {
                text += '"';
                k++;
                continue;
            }
            break;
        }
        text += (*rest)[k];
    }
    *rest = rest->substr(k + 1);
    return text;
}

struct script {
    std::string icon_name;
    std::string icon_file;
    std::vector<script_menu> menus;
};

script readScript(const std::string &text)
{
    script read;
    for (const std::string &raw : splitLines(text)) {
        std::string line = trimmed(raw);
        // Blocks are not tracked: BEGIN and END are skipped, and each line is hung on the latest
        // menu or popup read.
        if (line.empty() || line.rfind("/*", 0) == 0 || line == "BEGIN" || line == "END")
            continue;
        if (line.find(" ICON ") != std::string::npos) {
            // An icon line is a name, ICON, then the quoted file path.
            read.icon_name = line.substr(0, line.find(' '));
            std::string rest = line.substr(line.find('"'));
            read.icon_file = unquote(&rest);
        } else if (line.size() > 5 && line.compare(line.size() - 5, 5, " MENU") == 0) {
            read.menus.push_back(script_menu{line.substr(0, line.size() - 5), {}});
        } else if (line.rfind("POPUP ", 0) == 0) {
            std::string rest = line.substr(6);
            read.menus.back().popups.push_back(script_popup{unquote(&rest), {}});
        } else if (line == "MENUITEM SEPARATOR") {
            read.menus.back().popups.back().items.push_back(script_item{0, ""});
        } else if (line.rfind("MENUITEM ", 0) == 0) {
            std::string rest = line.substr(9);
            const std::string itemText = unquote(&rest);
            read.menus.back().popups.back().items.push_back(
                script_item{atoi(rest.substr(rest.find(',') + 1).c_str()), itemText});
        } else {
            // An unknown line fails the test, but reading goes on.
            ADD_FAILURE() << "a line the test does not know: " << line;
        }
    }
    return read;
}

// ---- Reading the icon file back ---------------------------------------------------

uint32_t little(const std::string &data, size_t at, int bytes)
{
    uint32_t value = 0;
    // Bytes are least significant first, so the loop starts at the top byte: 28 00 00 00 in hex
    // reads as 40.
    for (int k = bytes - 1; k >= 0; k--)
        value = value << 8 | (uint8_t)data.at(at + k);
    return value;
}

struct ico_image {
    int size;
    rgba_image pixels;              // top to bottom, as decodeXpm gives them
    std::vector<bool> transparent;  // the mask, top to bottom
};

// Reads the images of an ICO file of 32-bit bitmaps, checking the layout.
std::vector<ico_image> readIco(const std::string &data)
{
    std::vector<ico_image> images;
    // An ICO file opens with a reserved 0, the type 1 and the image count, two bytes each.
    EXPECT_EQ(little(data, 0, 2), 0u);
    EXPECT_EQ(little(data, 2, 2), 1u) << "an icon, not a cursor";
    const uint32_t count = little(data, 4, 2);
    // A 6-byte header and 16 bytes per directory entry come before the first image; each later
    // image must start where the last one ended.
    size_t expectedOffset = 6 + 16 * count;
    for (uint32_t k = 0; k < count; k++) {
        const size_t entry = 6 + 16 * k;
        const int size = (uint8_t)data.at(entry);
        EXPECT_EQ((uint8_t)data.at(entry + 1), size) << "square";
        EXPECT_EQ(little(data, entry + 4, 2), 1u) << "planes";
        EXPECT_EQ(little(data, entry + 6, 2), 32u) << "bits per pixel";
        const uint32_t length = little(data, entry + 8, 4);
        const uint32_t offset = little(data, entry + 12, 4);
        EXPECT_EQ(offset, expectedOffset) << "images follow one another";
        expectedOffset = offset + length;
        // Mask rows hold one bit per pixel, padded to four bytes: 4 bytes for 16 and 32 pixels, 8
        // for 48.
        const uint32_t maskRow = (size + 31) / 32 * 4;
        // A 40-byte header, 4 bytes per pixel, then the mask: for 32 pixels that is 40 + 4096 +
        // 128 = 4264.
        EXPECT_EQ(length, 40 + (uint32_t)size * size * 4 + maskRow * size);
        EXPECT_EQ(little(data, offset, 4), 40u);
        EXPECT_EQ(little(data, offset + 4, 4), (uint32_t)size);
        EXPECT_EQ(little(data, offset + 8, 4), (uint32_t)size * 2) << "colour and mask rows";
        EXPECT_EQ(little(data, offset + 14, 2), 32u);
        EXPECT_EQ(little(data, offset + 16, 4), 0u) << "no compression";
        ico_image image{size, rgba_image{size, size, bytes((size_t)size * size * 4)},
                        std::vector<bool>((size_t)size * size)};
        const size_t colours = offset + 40;
        const size_t mask = colours + (size_t)size * size * 4;
        for (int y = 0; y < size; y++) {
            // Output row 0 comes from file row size - 1, so for 16 pixels y 0 reads row 15.
            const int row = size - 1 - y;  // bottom-up
            for (int x = 0; x < size; x++) {
                const size_t at = colours + ((size_t)row * size + x) * 4;
                uint8_t *px = &image.pixels.pixels[((size_t)y * size + x) * 4];
                // Pixels are stored blue, green, red, alpha and are put back in red, green, blue,
                // alpha order.
                px[0] = (uint8_t)data.at(at + 2);
                px[1] = (uint8_t)data.at(at + 1);
                px[2] = (uint8_t)data.at(at);
                px[3] = (uint8_t)data.at(at + 3);
                image.transparent[(size_t)y * size + x] =
                    ((uint8_t)data.at(mask + (size_t)row * maskRow + x / 8) & (0x80 >> (x % 8))) != 0;
            }
        }
        images.push_back(image);
    }
    EXPECT_EQ(expectedOffset, data.size()) << "nothing after the last image";
    return images;
}

class ResourceScriptTest : public ::testing::Test {
protected:
    void SetUp() override { folder.enter("rc"); }
    void TearDown() override { folder.leave(); }

    // Both outputs go in the test's own folder, as absolute paths.
    std::string rcPath() const { return folder.path + "/tikora.rc"; }
    std::string icoPath() const { return folder.path + "/tikora.ico"; }

    work_folder folder;
};

TEST_F(ResourceScriptTest, ScriptHoldsBothMenusAsTheTablesHaveThem)
{
    // The tool takes the script path, then the icon path.
    ASSERT_EQ(runTool({rcPath(), icoPath()}), 0);
    const script read = readScript(fileText(rcPath()));
    ASSERT_EQ(read.menus.size(), 2u);
    const char *const names[] = {"MainMenu", "SearchMenu"};
    for (size_t m = 0; m < 2; m++) {
        const res_menu *table = res_find_menu(names[m]);
        ASSERT_NE(table, nullptr);
        const script_menu &menu = read.menus[m];
        // Script menu names are the table names in capitals.
        EXPECT_EQ(menu.name, m == 0 ? "MAINMENU" : "SEARCHMENU");
        // Popups, items, texts and ids must all match the table one for one, in order.
        ASSERT_EQ(menu.popups.size(), (size_t)table->count) << names[m];
        for (int p = 0; p < table->count; p++) {
            const res_menu_popup &popup = table->popups[p];
            EXPECT_EQ(menu.popups[p].text, popup.text);
            ASSERT_EQ(menu.popups[p].items.size(), (size_t)popup.count) << popup.text;
            for (int i = 0; i < popup.count; i++) {
                const script_item &item = menu.popups[p].items[i];
                EXPECT_EQ(item.id, popup.items[i].id) << popup.text << " item " << i;
                // A separator's null text in the table is compared as "", since readScript records
                // separators with the text "" and the id 0.
                EXPECT_EQ(item.text, popup.items[i].text ? popup.items[i].text : "")
                    << popup.text << " item " << i;
            }
        }
    }
}

TEST_F(ResourceScriptTest, ScriptNamesTheIconFileItWrote)
{
    ASSERT_EQ(runTool({rcPath(), icoPath()}), 0);
    const script read = readScript(fileText(rcPath()));
    EXPECT_EQ(read.icon_name, "TIKORAICON");
    // The script names the icon file by exactly the path the tool was given.
    EXPECT_EQ(read.icon_file, icoPath());
    EXPECT_FALSE(fileText(icoPath()).empty());
}

TEST_F(ResourceScriptTest, IconFileHoldsTheIconInThreeSizes)
{
    ASSERT_EQ(runTool({rcPath(), icoPath()}), 0);
    const std::vector<ico_image> images = readIco(fileText(icoPath()));
    // Images come smallest first: 16, 32 and 48 pixels.
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].size, 16);
    EXPECT_EQ(images[1].size, 32);
    EXPECT_EQ(images[2].size, 48);

    const rgba_image icon = decodeXpm(res_find_icon("TIKORAICON"));
    // The 32 x 32 image is the resource itself, the 48 x 48 one the same
    // scaling as the desktop's icon.
    EXPECT_EQ(images[1].pixels.pixels, icon.pixels);
    EXPECT_EQ(images[2].pixels.pixels, scaleImage(icon, 48).pixels);
    for (const ico_image &image : images) {
        // In every image a pixel is masked exactly when its alpha is below 128.
        for (size_t k = 0; k < image.transparent.size(); k++)
            ASSERT_EQ(image.transparent[k], image.pixels.pixels[k * 4 + 3] < 128)
                << image.size << " pixel " << k;
    }
    // The small one keeps the clear corners and the opaque face.
    const ico_image &small = images[0];
    // Indexes 0, 15 and 240 are the top-left, top-right and bottom-left corners of the 16 by 16
    // image; 136 is its centre, opaque with alpha 255.
    EXPECT_TRUE(small.transparent[0]);
    EXPECT_TRUE(small.transparent[15]);
    EXPECT_TRUE(small.transparent[15 * 16]);
    EXPECT_FALSE(small.transparent[8 * 16 + 8]);
    EXPECT_EQ(small.pixels.pixels[(8 * 16 + 8) * 4 + 3], 255);
}

TEST_F(ResourceScriptTest, WrongUseWritesNothing)
{
    // With only one path the tool exits with 2 and writes no script.
    EXPECT_EQ(runTool({rcPath()}), 2);
    EXPECT_EQ(fileText(rcPath()), "");
    // An output it cannot make: it fails, and leaves no script behind.
    EXPECT_EQ(runTool({rcPath(), folder.path + "/missing/tikora.ico"}), 1);
    EXPECT_EQ(fileText(rcPath()), "");
}

}  // namespace
