// search/search_layout: the search window's positions from W, H and its
// outer size.
#include "search/search_layout.h"

search_window_size searchWindowSize(int W, int H, int defaultWidth, int defaultHeight)
{
    if (24 * W < defaultWidth)
        return {1, 24 * W + defaultWidth / 3, 20 * H + defaultHeight / 3};
    return {0, defaultWidth, defaultHeight};
}

search_layout computeSearchLayout(int W, int H, int outerWidth, int outerHeight)
{
    search_layout l{};
    const int t = H / 3;
    const int w2 = W / 2;
    l.W = W;
    l.H = H;
    l.t = t;
    l.w2 = w2;

    l.timeoutButton = {20 * W, 8, 8 * W, H + t};
    l.timeoutBox = {29 * W, 8, 5 * W, H};
    l.startAddress = {10 + 9 * W + w2, 8 + H + t, 16 * W, H + t};
    l.hostLabel = {10 + 9 * W + w2, 8 + 2 * H + 2 * t, outerWidth - 11 * W - w2 - 10, H + t};
    const int buttonY = 8 + 6 * H + 4 * t;
    l.startUp = {10, buttonY, 11 * W, H + t};
    l.startDown = {13 * W + 10, buttonY, 6 * W, H + t};
    l.stop = {44 * W + 10, buttonY, 6 * W, H + t};
    l.currentAddress = {10, 8 + 8 * H + 4 * t, 17 * W, H + t};
    l.results = {10, 8 + 13 * H + 6 * t, outerWidth - 2 * W - 10, outerHeight - 16 * H - 6 * t - 8};
    l.packet = {10, 8 + 10 * H + 5 * t, outerWidth - 2 * W - 10, H + t};

    l.ms = {34 * W, 8};
    l.startLabel = {10, 8 + H + t};
    l.startClass = {10 + 26 * W + w2, 8 + H + 2 * t};
    l.startScope = {10 + 34 * W + w2, 8 + H + 2 * t};
    l.logLabel = {10, 8 + 4 * H + 4 * t};
    l.logName = {8 * W + 10, 8 + 4 * H + 4 * t};
    l.currentClass = {18 * W + 10, 8 + 8 * H + 5 * t};
    l.currentScope = {26 * W + 10, 8 + 8 * H + 5 * t};
    const int headingY = 8 + 12 * H + 6 * t;
    l.headingAddress = {4 * W, headingY};
    l.headingResp = {16 * W + 10, headingY};
    l.headingShift = {21 * W + w2 + 10, headingY};
    l.headingVn = {26 * W + w2 + 10, headingY};
    l.headingSt = {28 * W + w2 + 10, headingY};
    // Between the DOWN button and the Stop button, on their row.
    l.elapsed = {31 * W + 10, buttonY, 12 * W, H};
    return l;
}
