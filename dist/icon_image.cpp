// dist/icon_image: the program's icon as RGBA pixels, and the file writing
// the build-time icon tools share.
#include "dist/icon_image.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/ascii_class.h"

namespace {

// One XPM colour: the key characters of the pixels and the RGBA they stand for.
struct xpm_colour {
    // Up to XPM_MAX_KEY key characters with NUL padding; only keyLength bytes are ever compared.
    char key[4];
    uint8_t rgba[4];
};

enum { XPM_MAX_COLOURS = 256, XPM_MAX_KEY = 3 };

// Parses the value of a colour line: "None" or "#RRGGBB" after the "c" key.
void parseColourValue(const char *value, uint8_t rgba[4])
{
    // "None" means transparent: all four channels are 0.
    if (strcmp(value, "None") == 0) {
        memset(rgba, 0, 4);
        return;
    }
    if (value[0] != '#' || strlen(value) != 7)
        icon_fail("colour is neither None nor #RRGGBB", value);
    for (int channel = 0; channel < 3; channel++) {
        const int high = ascii_hex_value(value[1 + 2 * channel]);
        const int low = ascii_hex_value(value[2 + 2 * channel]);
        if (high < 0 || low < 0)
            icon_fail("bad hex digit in colour", value);
        // "#1A2B3C" gives 26, 43, 60, and alpha is 255, fully opaque.
        rgba[channel] = (uint8_t)(high * 16 + low);
    }
    rgba[3] = 255;
}

}  // namespace

void icon_fail(const char *what, const char *detail)
{
    // A null detail leaves out the ": " separator too.
    fprintf(stderr, "%s: %s%s%s\n", icon_tool_name, what, detail ? ": " : "", detail ? detail : "");
    exit(1);
}

rgba_image decodeXpm(const res_icon *icon)
{
    if (!icon->xpm || icon->xpm_lines < 1)
        icon_fail("icon has no XPM data", icon->name);
    int width = 0, height = 0, colours = 0, keyLength = 0;
    // The first line holds width, height, colour count and key length; sscanf ignores any fields
    // after the fourth.
    if (sscanf(icon->xpm[0], "%d %d %d %d", &width, &height, &colours, &keyLength) != 4)
        icon_fail("bad XPM header", icon->xpm[0]);
    if (width < 1 || height < 1 || width > ICON_MAX_SIZE || height > ICON_MAX_SIZE)
        icon_fail("XPM size out of range", icon->xpm[0]);
    if (colours < 1 || colours > XPM_MAX_COLOURS || keyLength < 1 || keyLength > XPM_MAX_KEY)
        icon_fail("XPM colour count or key length out of range", icon->xpm[0]);
    if (width != icon->width || height != icon->height)
        icon_fail("XPM size differs from the icon record", icon->name);
    // Exact count: a 16x16 icon with 4 colours must have 1 + 4 + 16 = 21 lines.
    if (icon->xpm_lines != 1 + colours + height)
        icon_fail("XPM line count does not match its header", icon->name);

    xpm_colour table[XPM_MAX_COLOURS];
    for (int c = 0; c < colours; c++) {
        const char *line = icon->xpm[1 + c];
        if (strlen(line) < (size_t)keyLength)
            icon_fail("short XPM colour line", line);
        memset(table[c].key, 0, sizeof table[c].key);
        // The key is copied raw and may contain blanks, since XPM keys can be spaces.
        memcpy(table[c].key, line, (size_t)keyLength);
        const char *rest = line + keyLength;
        while (is_ascii_blank(*rest))
            rest++;
        // Only the "c" (colour) key is accepted, and it must be followed by a blank.
        if (rest[0] != 'c' || !is_ascii_blank(rest[1]))
            icon_fail("XPM colour line without c key", line);
        rest += 2;
        while (is_ascii_blank(*rest))
            rest++;
        parseColourValue(rest, table[c].rgba);
    }

    rgba_image image{width, height, bytes((size_t)width * height * 4)};
    for (int y = 0; y < height; y++) {
        const char *row = icon->xpm[1 + colours + y];
        if (strlen(row) != (size_t)width * keyLength)
            icon_fail("XPM pixel row of wrong length", row);
        for (int x = 0; x < width; x++) {
            const char *key = row + (size_t)x * keyLength;
            int found = -1;
            // Linear search per pixel; with duplicate keys the first matching colour wins.
            for (int c = 0; c < colours && found < 0; c++)
                if (memcmp(table[c].key, key, (size_t)keyLength) == 0)
                    found = c;
            if (found < 0)
                icon_fail("XPM pixel with an undefined colour", row);
            // Each pixel takes 4 bytes at row-major offset (y * width + x) * 4.
            memcpy(&image.pixels[((size_t)y * width + x) * 4], table[found].rgba, 4);
        }
    }
    return image;
}

// Nearest-neighbour scaling keeps the hard edges of a hand-drawn icon.
rgba_image scaleImage(const rgba_image &source, int size)
{
    rgba_image scaled{size, size, bytes((size_t)size * size * 4)};
    for (int y = 0; y < size; y++) {
        // Nearest source row is y * height / size. From 16 rows to 48, each source row repeats
        // three times; from 32 to 16, every second row is taken.
        const int sy = y * source.height / size;
        for (int x = 0; x < size; x++) {
            const int sx = x * source.width / size;
            memcpy(&scaled.pixels[((size_t)y * size + x) * 4],
                   &source.pixels[((size_t)sy * source.width + sx) * 4], 4);
        }
    }
    return scaled;
}

void writeFile(const char *path, const bytes &data)
{
    FILE *file = fopen(path, "wb");
    if (!file)
        icon_fail("cannot create", path);
    const bool written = fwrite(data.data(), 1, data.size(), file) == data.size();
    // A failed fclose counts too, since buffered data is only written out at close.
    const bool closed = fclose(file) == 0;
    if (!written || !closed) {
        remove(path);
        icon_fail("cannot write", path);
    }
}
