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

#include "dist/icon_image.h"
#include "res/resources.h"

const char *const icon_tool_name = "tikora_icon_png";

namespace {

uint32_t crc32Of(const uint8_t *data, size_t length)
{
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t n = 0; n < 256; n++) {
            uint32_t c = n;
            for (int k = 0; k < 8; k++)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; i++)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

uint32_t adler32Of(const bytes &data)
{
    const uint32_t modulus = 65521;
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % modulus;
        b = (b + a) % modulus;
    }
    return (b << 16) | a;
}

void putBig32(bytes *out, uint32_t value)
{
    out->push_back((uint8_t)(value >> 24));
    out->push_back((uint8_t)(value >> 16));
    out->push_back((uint8_t)(value >> 8));
    out->push_back((uint8_t)value);
}

// A chunk's CRC covers its type and data, not its length.
void putChunk(bytes *out, const char type[5], const bytes &data)
{
    putBig32(out, (uint32_t)data.size());
    const size_t typeAt = out->size();
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), data.begin(), data.end());
    putBig32(out, crc32Of(out->data() + typeAt, 4 + data.size()));
}

// A zlib stream of stored deflate blocks (at most 65535 bytes each).
bytes zlibStored(const bytes &raw)
{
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

bytes encodePng(const rgba_image &image)
{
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

// The resource lines unchanged, in the C form of an XPM file.
bytes xpmFileText(const res_icon *icon)
{
    std::string text = "/* XPM */\nstatic const char *tikora[] = {\n";
    for (int i = 0; i < icon->xpm_lines; i++) {
        text += '"';
        for (const char *c = icon->xpm[i]; *c; c++) {
            if (*c == '"' || *c == '\\')
                text += '\\';
            text += *c;
        }
        text += i + 1 < icon->xpm_lines ? "\",\n" : "\"\n";
    }
    text += "};\n";
    return bytes(text.begin(), text.end());
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: tikora_icon_png OUTPUT.png [SIZE] | --xpm OUTPUT.xpm\n");
        return 2;
    }
    const res_icon *icon = res_find_icon("TIKORAICON");
    if (!icon)
        icon_fail("no icon resource", "TIKORAICON");
    if (strcmp(argv[1], "--xpm") == 0) {
        if (argc != 3)
            icon_fail("--xpm needs an output file", nullptr);
        decodeXpm(icon);  // only to refuse data the PNG could not be made from
        writeFile(argv[2], xpmFileText(icon));
        return 0;
    }
    rgba_image image = decodeXpm(icon);
    if (argc == 3) {
        char *end = nullptr;
        const long size = strtol(argv[2], &end, 10);
        if (*argv[2] == '\0' || *end != '\0' || size < 1 || size > ICON_MAX_SIZE)
            icon_fail("bad size", argv[2]);
        if (size != image.width || size != image.height)
            image = scaleImage(image, (int)size);
    }
    writeFile(argv[1], encodePng(image));
    return 0;
}
