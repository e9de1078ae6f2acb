// dist/icon_png: build-time tool that writes the program's icon "TIKORAICON"
// as a PNG file for the desktop's icon theme, optionally scaled to another
// square size. The encoder is deliberately minimal: 8-bit RGBA, no filtering,
// and the image data in stored (uncompressed) deflate blocks, so nothing but
// the two checksums has to be computed. An icon is a few kilobytes either way.
//
//   tikora_icon_png OUTPUT.png [SIZE]
//   tikora_icon_png --xpm OUTPUT.xpm    the resource as it is, for comparing
//                                       the PNG with another decoder's reading
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "res/resources.h"

namespace {

typedef std::vector<uint8_t> bytes;

// One XPM colour: the key characters of the pixels and the RGBA they stand for.
struct xpm_colour {
    char key[4];
    uint8_t rgba[4];
};

struct rgba_image {
    int width;
    int height;
    bytes pixels;  // width * height * 4, rows top to bottom
};

enum { XPM_MAX_COLOURS = 256, XPM_MAX_KEY = 3, ICON_MAX_SIZE = 1024 };

void fail(const char *what, const char *detail) {
    fprintf(stderr, "tikora_icon_png: %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
    exit(1);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Parses the value of a colour line: "None" or "#RRGGBB" after the "c" key.
void parseColourValue(const char *value, uint8_t rgba[4]) {
    if (strcmp(value, "None") == 0) {
        memset(rgba, 0, 4);
        return;
    }
    if (value[0] != '#' || strlen(value) != 7) fail("colour is neither None nor #RRGGBB", value);
    for (int channel = 0; channel < 3; channel++) {
        const int high = hexDigit(value[1 + 2 * channel]);
        const int low = hexDigit(value[2 + 2 * channel]);
        if (high < 0 || low < 0) fail("bad hex digit in colour", value);
        rgba[channel] = (uint8_t)(high * 16 + low);
    }
    rgba[3] = 255;
}

// Turns the icon's XPM lines into RGBA pixels; any inconsistency stops the
// build rather than installing a broken icon.
rgba_image decodeXpm(const res_icon *icon) {
    if (!icon->xpm || icon->xpm_lines < 1) fail("icon has no XPM data", icon->name);
    int width = 0, height = 0, colours = 0, keyLength = 0;
    if (sscanf(icon->xpm[0], "%d %d %d %d", &width, &height, &colours, &keyLength) != 4)
        fail("bad XPM header", icon->xpm[0]);
    if (width < 1 || height < 1 || width > ICON_MAX_SIZE || height > ICON_MAX_SIZE)
        fail("XPM size out of range", icon->xpm[0]);
    if (colours < 1 || colours > XPM_MAX_COLOURS || keyLength < 1 || keyLength > XPM_MAX_KEY)
        fail("XPM colour count or key length out of range", icon->xpm[0]);
    if (width != icon->width || height != icon->height) fail("XPM size differs from the icon record", icon->name);
    if (icon->xpm_lines != 1 + colours + height) fail("XPM line count does not match its header", icon->name);

    xpm_colour table[XPM_MAX_COLOURS];
    for (int c = 0; c < colours; c++) {
        const char *line = icon->xpm[1 + c];
        if (strlen(line) < (size_t)keyLength) fail("short XPM colour line", line);
        memset(table[c].key, 0, sizeof table[c].key);
        memcpy(table[c].key, line, (size_t)keyLength);
        const char *rest = line + keyLength;
        while (*rest == ' ' || *rest == '\t') rest++;
        if (rest[0] != 'c' || (rest[1] != ' ' && rest[1] != '\t')) fail("XPM colour line without c key", line);
        rest += 2;
        while (*rest == ' ' || *rest == '\t') rest++;
        parseColourValue(rest, table[c].rgba);
    }

    rgba_image image{width, height, bytes((size_t)width * height * 4)};
    for (int y = 0; y < height; y++) {
        const char *row = icon->xpm[1 + colours + y];
        if (strlen(row) != (size_t)width * keyLength) fail("XPM pixel row of wrong length", row);
        for (int x = 0; x < width; x++) {
            const char *key = row + (size_t)x * keyLength;
            int found = -1;
            for (int c = 0; c < colours && found < 0; c++)
                if (memcmp(table[c].key, key, (size_t)keyLength) == 0) found = c;
            if (found < 0) fail("XPM pixel with an undefined colour", row);
            memcpy(&image.pixels[((size_t)y * width + x) * 4], table[found].rgba, 4);
        }
    }
    return image;
}

// Nearest-neighbour scaling keeps the hard edges of a hand-drawn icon.
rgba_image scaleImage(const rgba_image &source, int size) {
    rgba_image scaled{size, size, bytes((size_t)size * size * 4)};
    for (int y = 0; y < size; y++) {
        const int sy = y * source.height / size;
        for (int x = 0; x < size; x++) {
            const int sx = x * source.width / size;
            memcpy(&scaled.pixels[((size_t)y * size + x) * 4],
                   &source.pixels[((size_t)sy * source.width + sx) * 4], 4);
        }
    }
    return scaled;
}

uint32_t crc32Of(const uint8_t *data, size_t length) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t n = 0; n < 256; n++) {
            uint32_t c = n;
            for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; i++) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

uint32_t adler32Of(const bytes &data) {
    const uint32_t modulus = 65521;
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % modulus;
        b = (b + a) % modulus;
    }
    return (b << 16) | a;
}

void putBig32(bytes *out, uint32_t value) {
    out->push_back((uint8_t)(value >> 24));
    out->push_back((uint8_t)(value >> 16));
    out->push_back((uint8_t)(value >> 8));
    out->push_back((uint8_t)value);
}

// A chunk's CRC covers its type and data, not its length.
void putChunk(bytes *out, const char type[5], const bytes &data) {
    putBig32(out, (uint32_t)data.size());
    const size_t typeAt = out->size();
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), data.begin(), data.end());
    putBig32(out, crc32Of(out->data() + typeAt, 4 + data.size()));
}

// A zlib stream of stored deflate blocks (at most 65535 bytes each).
bytes zlibStored(const bytes &raw) {
    bytes out = {0x78, 0x01};  // deflate, 32K window, no dictionary; 0x7801 is a multiple of 31
    size_t at = 0;
    do {
        const size_t length = raw.size() - at < 65535 ? raw.size() - at : 65535;
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00; the rest of the byte is padding
        out.push_back((uint8_t)length);
        out.push_back((uint8_t)(length >> 8));
        out.push_back((uint8_t)~length);
        out.push_back((uint8_t)(~length >> 8));
        out.insert(out.end(), raw.begin() + (long)at, raw.begin() + (long)(at + length));
        at += length;
    } while (at < raw.size());
    putBig32(&out, adler32Of(raw));
    return out;
}

bytes encodePng(const rgba_image &image) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    bytes png(signature, signature + 8);

    bytes header;
    putBig32(&header, (uint32_t)image.width);
    putBig32(&header, (uint32_t)image.height);
    header.push_back(8);  // bits per channel
    header.push_back(6);  // colour type RGBA
    header.push_back(0);  // deflate
    header.push_back(0);  // adaptive filtering (only type 0 used)
    header.push_back(0);  // not interlaced
    putChunk(&png, "IHDR", header);

    const size_t rowBytes = (size_t)image.width * 4;
    bytes raw;
    raw.reserve((rowBytes + 1) * image.height);
    for (int y = 0; y < image.height; y++) {
        raw.push_back(0);  // filter: none
        const uint8_t *row = &image.pixels[(size_t)y * rowBytes];
        raw.insert(raw.end(), row, row + rowBytes);
    }
    putChunk(&png, "IDAT", zlibStored(raw));
    putChunk(&png, "IEND", bytes());
    return png;
}

// A half-written file is removed, so the build never takes it as up to date.
void writeFile(const char *path, const bytes &data) {
    FILE *file = fopen(path, "wb");
    if (!file) fail("cannot create", path);
    const bool written = fwrite(data.data(), 1, data.size(), file) == data.size();
    const bool closed = fclose(file) == 0;
    if (!written || !closed) {
        remove(path);
        fail("cannot write", path);
    }
}

// The resource lines unchanged, in the C form of an XPM file.
bytes xpmFileText(const res_icon *icon) {
    std::string text = "/* XPM */\nstatic const char *tikora[] = {\n";
    for (int i = 0; i < icon->xpm_lines; i++) {
        text += '"';
        for (const char *c = icon->xpm[i]; *c; c++) {
            if (*c == '"' || *c == '\\') text += '\\';
            text += *c;
        }
        text += i + 1 < icon->xpm_lines ? "\",\n" : "\"\n";
    }
    text += "};\n";
    return bytes(text.begin(), text.end());
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: tikora_icon_png OUTPUT.png [SIZE] | --xpm OUTPUT.xpm\n");
        return 2;
    }
    const res_icon *icon = res_find_icon("TIKORAICON");
    if (!icon) fail("no icon resource", "TIKORAICON");
    if (strcmp(argv[1], "--xpm") == 0) {
        if (argc != 3) fail("--xpm needs an output file", nullptr);
        decodeXpm(icon);  // only to refuse data the PNG could not be made from
        writeFile(argv[2], xpmFileText(icon));
        return 0;
    }
    rgba_image image = decodeXpm(icon);
    if (argc == 3) {
        char *end = nullptr;
        const long size = strtol(argv[2], &end, 10);
        if (*argv[2] == '\0' || *end != '\0' || size < 1 || size > ICON_MAX_SIZE) fail("bad size", argv[2]);
        if (size != image.width || size != image.height) image = scaleImage(image, (int)size);
    }
    writeFile(argv[1], encodePng(image));
    return 0;
}
