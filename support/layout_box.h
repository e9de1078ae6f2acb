// support/layout_box: places in a window's layout, in client pixels, as the
// windows compute them once from their font's metrics.
#pragma once

struct layout_box {
    int x;
    int y;
    int width;
    int height;
};

// The top-left corner of a painted text.
struct layout_point {
    int x;
    int y;
};
