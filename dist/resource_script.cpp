// dist/resource_script: build-time tool that writes the Windows resource
// script of the program from the same tables the Linux build uses: the menus
// "MainMenu" and "SearchMenu" of res/menus.cpp with their command ids, and
// the icon "TIKORAICON" of res/icon.cpp as an ICO file of several sizes,
// which the script names. The Windows build compiles the script with windres
// into the executable, where LoadMenuA and LoadIconA find them by name.
//
//   tikora_rc OUTPUT.rc OUTPUT.ico
//
// The script names the ICO file by the path given, so give an absolute one.
// Resource names are written in capitals, as resource compilers store them;
// the system finds them whatever the case of the name asked for.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dist/icon_image.h"
#include "res/resources.h"

const char *const icon_tool_name = "tikora_rc";

namespace {

const char *const MENU_NAMES[] = {"MainMenu", "SearchMenu"};
const char *const ICON_NAME = "TIKORAICON";
// Small icon, large icon, and the large one of big-font displays; all drawn
// from the 32 x 32 image.
const int ICON_SIZES[] = {16, 32, 48};

enum { MENU_ID_MAX = 0xFFFF };  // menu item ids are 16 bits in a resource

// ---- The script ------------------------------------------------------------------

std::string upper(const char *name)
{
    std::string text = name;
    for (char &c : text)
        c = (char)toupper((unsigned char)c);
    return text;
}

// A text in the script's quotes: a quote is doubled and a backslash escaped.
// The tables hold ASCII only; anything else stops the build.
std::string quoted(const char *text)
{
    std::string out = "\"";
    for (const char *c = text; *c; c++) {
        if ((unsigned char)*c < 0x20 || (unsigned char)*c > 0x7E)
            icon_fail("a character the script cannot hold in", text);
        if (*c == '"')
            out += '"';
        if (*c == '\\')
            out += '\\';
        out += *c;
    }
    return out + "\"";
}

void appendMenu(std::string *script, const res_menu *menu)
{
    *script += upper(menu->name) + " MENU\nBEGIN\n";
    for (int p = 0; p < menu->count; p++) {
        const res_menu_popup &popup = menu->popups[p];
        if (!popup.text || popup.count < 1)
            icon_fail("a popup without text or items in menu", menu->name);
        *script += "    POPUP " + quoted(popup.text) + "\n    BEGIN\n";
        for (int i = 0; i < popup.count; i++) {
            const res_menu_item &item = popup.items[i];
            if (!item.text) {
                *script += "        MENUITEM SEPARATOR\n";
                continue;
            }
            if (item.id < 1 || item.id > MENU_ID_MAX)
                icon_fail("a command id out of range at", item.text);
            *script += "        MENUITEM " + quoted(item.text) + ", " + std::to_string(item.id) + "\n";
        }
        *script += "    END\n";
    }
    *script += "END\n\n";
}

std::string scriptText(const char *icoPath)
{
    std::string script = "/* The program's menus and icon, made by tikora_rc from res/. */\n\n";
    script += upper(ICON_NAME) + " ICON " + quoted(icoPath) + "\n\n";
    for (const char *name : MENU_NAMES) {
        const res_menu *menu = res_find_menu(name);
        if (!menu)
            icon_fail("no menu resource", name);
        appendMenu(&script, menu);
    }
    return script;
}

// ---- The icon file ---------------------------------------------------------------

// Shrinking averages the pixels each new one covers, weighted by their
// alpha, so thin lines fade instead of dropping out; growing keeps the hard
// edges (scaleImage).
rgba_image resized(const rgba_image &source, int size)
{
    if (size == source.width && size == source.height)
        return source;
    if (size > source.width || source.width != source.height || source.width % size != 0)
        return scaleImage(source, size);
    const int step = source.width / size;
    rgba_image shrunk{size, size, bytes((size_t)size * size * 4)};
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            uint32_t alpha = 0, colour[3] = {0, 0, 0};
            for (int dy = 0; dy < step; dy++) {
                for (int dx = 0; dx < step; dx++) {
                    const uint8_t *px =
                        &source.pixels[((size_t)(y * step + dy) * source.width + x * step + dx) * 4];
                    alpha += px[3];
                    for (int c = 0; c < 3; c++)
                        colour[c] += px[c] * (uint32_t)px[3];
                }
            }
            uint8_t *out = &shrunk.pixels[((size_t)y * size + x) * 4];
            for (int c = 0; c < 3; c++)
                out[c] = alpha ? (uint8_t)((colour[c] + alpha / 2) / alpha) : 0;
            out[3] = (uint8_t)((alpha + step * step / 2) / (uint32_t)(step * step));
        }
    }
    return shrunk;
}

void putLittle16(bytes *out, uint32_t value)
{
    out->push_back((uint8_t)value);
    out->push_back((uint8_t)(value >> 8));
}

void putLittle32(bytes *out, uint32_t value)
{
    putLittle16(out, value & 0xFFFF);
    putLittle16(out, value >> 16);
}

// One image of an ICO file: a device-independent bitmap of twice the height
// (the colour rows, then the mask rows, both bottom-up), 32 bits per pixel
// in the order blue, green, red, alpha, then a 1-bit mask whose set bits are
// the transparent pixels, for systems that draw without the alpha channel.
bytes iconBitmap(const rgba_image &image)
{
    const uint32_t maskRow = (uint32_t)(image.width + 31) / 32 * 4;
    const uint32_t colourBytes = (uint32_t)image.width * image.height * 4;
    bytes dib;
    putLittle32(&dib, 40);  // size of the header
    putLittle32(&dib, (uint32_t)image.width);
    putLittle32(&dib, (uint32_t)image.height * 2);
    putLittle16(&dib, 1);   // planes
    putLittle16(&dib, 32);  // bits per pixel
    putLittle32(&dib, 0);   // no compression
    putLittle32(&dib, colourBytes + maskRow * image.height);
    for (int k = 0; k < 4; k++)
        putLittle32(&dib, 0);  // resolution, colour counts
    for (int y = image.height - 1; y >= 0; y--) {
        for (int x = 0; x < image.width; x++) {
            const uint8_t *px = &image.pixels[((size_t)y * image.width + x) * 4];
            const uint8_t bgra[4] = {px[2], px[1], px[0], px[3]};
            dib.insert(dib.end(), bgra, bgra + 4);
        }
    }
    for (int y = image.height - 1; y >= 0; y--) {
        bytes row(maskRow, 0);
        for (int x = 0; x < image.width; x++)
            if (image.pixels[((size_t)y * image.width + x) * 4 + 3] < 128)
                row[x / 8] |= (uint8_t)(0x80 >> (x % 8));
        dib.insert(dib.end(), row.begin(), row.end());
    }
    return dib;
}

// The ICO file: a directory of the images (size, colour depth, length and
// place of each), then the images.
bytes icoFile(const rgba_image &image)
{
    const size_t count = sizeof ICON_SIZES / sizeof ICON_SIZES[0];
    std::vector<bytes> bitmaps;
    for (int size : ICON_SIZES)
        bitmaps.push_back(iconBitmap(resized(image, size)));
    bytes ico;
    putLittle16(&ico, 0);  // reserved
    putLittle16(&ico, 1);  // an icon, not a cursor
    putLittle16(&ico, (uint32_t)count);
    uint32_t offset = (uint32_t)(6 + 16 * count);
    for (size_t k = 0; k < count; k++) {
        ico.push_back((uint8_t)ICON_SIZES[k]);  // width and height below 256
        ico.push_back((uint8_t)ICON_SIZES[k]);
        ico.push_back(0);  // no palette
        ico.push_back(0);  // reserved
        putLittle16(&ico, 1);
        putLittle16(&ico, 32);
        putLittle32(&ico, (uint32_t)bitmaps[k].size());
        putLittle32(&ico, offset);
        offset += (uint32_t)bitmaps[k].size();
    }
    for (const bytes &bitmap : bitmaps)
        ico.insert(ico.end(), bitmap.begin(), bitmap.end());
    return ico;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: tikora_rc OUTPUT.rc OUTPUT.ico\n");
        return 2;
    }
    const res_icon *icon = res_find_icon(ICON_NAME);
    if (!icon)
        icon_fail("no icon resource", ICON_NAME);
    const std::string script = scriptText(argv[2]);
    writeFile(argv[2], icoFile(decodeXpm(icon)));
    writeFile(argv[1], bytes(script.begin(), script.end()));
    return 0;
}
