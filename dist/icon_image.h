// dist/icon_image: the program's icon "TIKORAICON" of res/ as RGBA pixels,
// for the build-time tools that write it in the forms the systems want (PNG
// for the desktop's icon theme, ICO for the Windows resources).
#pragma once

#include <cstdint>
#include <vector>

#include "res/resources.h"

typedef std::vector<uint8_t> bytes;

struct rgba_image {
    int width;
    int height;
    bytes pixels;  // width * height * 4, rows top to bottom
};

enum { ICON_MAX_SIZE = 1024 };

// The name each tool gives itself in its messages; every tool defines it.
extern const char *const icon_tool_name;

// Reports the failure on standard error and ends the tool with status 1.
[[noreturn]] void icon_fail(const char *what, const char *detail);

// Turns the icon's XPM lines into RGBA pixels; any inconsistency stops the
// build rather than installing a broken icon.
rgba_image decodeXpm(const res_icon *icon);

// Nearest-neighbour scaling to a square of size pixels.
rgba_image scaleImage(const rgba_image &source, int size);

// Writes data to path; a half-written file is removed, so the build never
// takes it as up to date.
void writeFile(const char *path, const bytes &data);
