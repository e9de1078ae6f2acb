// res icon: "TIKORAICON", the program's 32 x 32 icon (a clock face) as XPM
// text, used as large and small icon of the main and the search window.
#include "res/resources.h"

#include "support/ascii_class.h"

namespace {

// clang-format off
const char *const tikora_xpm[] = {
    "32 32 7 1",
    "  c None",
    ". c #1B3A5C",
    "o c #2E7FB8",
    "w c #FFFFFF",
    "k c #101010",
    "r c #E03020",
    "g c #64FFC8",
    "                                ",
    "           ..........           ",
    "        ....oooooooo....        ",
    "       ...oooooooooooo...       ",
    "      ..ooooowwkkwwooooo..      ",
    "     ..oookwwwwkkwwwwkooo..     ",
    "    ..ooowkwwwwkkwwwwkwooo..    ",
    "   ..ooowwkwwwwkkwwwwkwwooo..   ",
    "  ..ooowwwwwwwwkkwwwwwwwwooo..  ",
    "  ..oowwwwwwwwwkkwwwwwwwwwoo..  ",
    "  .ookkkwwwwwwwkkwwwwwwwkkkoo.  ",
    " ..oowwwwwwwwwwkkwwwwwwwwwwoo.. ",
    " .ooowwwwwwwwwwkkwwwwwwwwwwooo. ",
    " .oowwwwwwwwwwwkkwwwwwwwwwwwoo. ",
    " .oowwwwwwwwwwwkkwwwwwwwwwwwoo. ",
    " .ookkwwwwwwwwwrrkwwwwwwwwkkoo. ",
    " .ookkwwwwwwwwwrrkkkwwwwwwkkoo. ",
    " .oowwwwwwwwwwwrkkkkkwwwwwwwoo. ",
    " .oowwwwwwwwwwrwwwkkkkkwwwwwoo. ",
    " .ooowwwwwwwwrwwwwwkkkkkwwwooo. ",
    " ..oowwwwwwwrwwwwwwwwkkkwwwoo.. ",
    "  .ookkkwwwrwwwwwwwwwwwwkkkoo.  ",
    "  ..oowwwwrwwwwwwwwwwwwwwwoo..  ",
    "  ..ooowwrwwwwwwwwwwwwwwwooo..  ",
    "   ..ooowwkwwwwwwwwwwkwwooo..   ",
    "    ..ooowkggggggggggkwooo..    ",
    "     ..oookwwwwkkwwwwkooo..     ",
    "      ..ooooowwkkwwooooo..      ",
    "       ...oooooooooooo...       ",
    "        ....oooooooo....        ",
    "           ..........           ",
    "                                "
};
// clang-format on

const res_icon icons[] = {
    {"TIKORAICON", 32, 32, tikora_xpm, (int)(sizeof tikora_xpm / sizeof tikora_xpm[0])},
};

}  // namespace

const res_icon *res_find_icon(const char *name)
{
    if (!name)
        return nullptr;
    for (const res_icon &icon : icons)
        if (ascii_equal_ignoring_case(icon.name, name))
            return &icon;
    return nullptr;
}
