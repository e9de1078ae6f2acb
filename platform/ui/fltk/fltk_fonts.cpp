// platform/ui/fltk: fonts and text metrics from the real fonts FLTK draws with.
#include "platform/ui/fltk/fltk_backend.h"

#include <FL/fl_draw.H>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// The system font: a sans face whose digits are 8 pixels wide and whose
// lines are 15 high, close to the metrics the layouts were made for.
constexpr Fl_Font SYSTEM_FACE = FL_HELVETICA;
constexpr Fl_Fontsize SYSTEM_SIZE = 12;

// Fixed pitch is asked for by face name ("Terminal") or by the pitch bits.
bool wants_fixed_pitch(const LOGFONTA *font)
{
    return strncasecmp(font->lfFaceName, "Terminal", LF_FACESIZE) == 0 || (font->lfPitchAndFamily & 0x3) == 1;
}

int digit_width(void) { return static_cast<int>(std::lround(fl_width("0"))); }

// The largest size whose cells fit the requested height (and width, when
// given); a little taller is allowed, as a requested cell height counts
// without the line gap the toolkit adds.
Fl_Fontsize size_for_cell(Fl_Font face, int height, int width)
{
    Fl_Fontsize best = 6;
    for (Fl_Fontsize size = 6; size <= 72; ++size) {
        fl_font(face, size);
        if (fl_height() > height + 2)
            break;
        if (width > 0 && digit_width() > width)
            break;
        best = size;
    }
    return best;
}

}  // namespace

tk_font tk_font_for(const LOGFONTA *font)
{
    if (font == nullptr)
        return tk_font{SYSTEM_FACE, SYSTEM_SIZE};
    bool fixed = wants_fixed_pitch(font);
    bool bold = font->lfWeight >= 600;
    Fl_Font face = fixed ? (bold ? FL_COURIER_BOLD : FL_COURIER) : (bold ? FL_HELVETICA_BOLD : FL_HELVETICA);
    int height = std::abs(static_cast<int>(font->lfHeight));
    if (height == 0)
        return tk_font{face, SYSTEM_SIZE};
    tk_init();
    return tk_font{face, size_for_cell(face, height, std::abs(static_cast<int>(font->lfWidth)))};
}

void backend_text_metrics(const LOGFONTA *font, TEXTMETRICA *tm)
{
    tk_init();
    tk_font f = tk_font_for(font);
    fl_font(f.face, f.size);
    bool fixed = f.face == FL_COURIER || f.face == FL_COURIER_BOLD;
    *tm = TEXTMETRICA{};
    tm->tmHeight = fl_height();
    tm->tmDescent = fl_descent();
    tm->tmAscent = tm->tmHeight - tm->tmDescent;
    // Digits are what this program lines up most, so the average width is a
    // digit's: texts laid out in such cells do not overflow them.
    tm->tmAveCharWidth = digit_width();
    tm->tmMaxCharWidth = static_cast<LONG>(std::lround(fl_width("W")));
    tm->tmWeight = (f.face == FL_COURIER_BOLD || f.face == FL_HELVETICA_BOLD) ? 700 : 400;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    tm->tmPitchAndFamily = fixed ? 0 : 1;
    tm->tmCharSet = 0;
}

void backend_text_extent(const LOGFONTA *font, const char *text, int length, SIZE *size)
{
    tk_init();
    tk_font f = tk_font_for(font);
    fl_font(f.face, f.size);
    size->cx = length > 0 ? static_cast<LONG>(std::lround(fl_width(text, length))) : 0;
    size->cy = fl_height();
}

int tk_menu_height(void)
{
    fl_font(SYSTEM_FACE, SYSTEM_SIZE);
    return fl_height() + 8;
}

int tk_scrollbar_size(void) { return 16; }

std::string tk_label_text(const char *text)
{
    std::string out;
    for (const char *p = text; p != nullptr && *p != '\0'; ++p) {
        out += *p;
        if (*p == '@')
            out += '@';
    }
    return out;
}
