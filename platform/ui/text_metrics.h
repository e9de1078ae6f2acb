// platform/ui/text_metrics: the text metrics of a window's default font, read
// the way every window of the program reads them when it is created. Made of
// Windows-shaped calls alone, so the Windows build takes it as it is.
#pragma once

#include "platform/ui/ui.h"

// GetDC, GetTextMetricsA and ReleaseDC on window; all zero where they fail.
inline TEXTMETRICA window_text_metrics(HWND window)
{
    TEXTMETRICA tm{};
    HDC dc = GetDC(window);
    GetTextMetricsA(dc, &tm);
    ReleaseDC(window, dc);
    return tm;
}
