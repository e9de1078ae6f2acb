// Shared test support: reading the headless backend's windows and records.
#include "tests/common/headless_reading.h"

#include <chrono>
#include <thread>

std::string textOf(HWND control)
{
    char text[8192] = "";
    if (control != nullptr)
        GetWindowTextA(control, text, sizeof text);
    return text;
}

std::vector<headless_op> opsOn(HWND target)
{
    std::vector<headless_op> ops;
    headless_op op;
    // headless_op_at returns false once k passes the last record, which ends the loop.
    for (int k = 0; headless_op_at(k, &op); k++)
        if (op.target == target)
            ops.push_back(op);
    return ops;
}

std::string cellText(HWND cell)
{
    std::string text;
    // Each rectangle begins a new drawing of the cell, so only text drawn after the last rectangle
    // counts: rectangle, "a", rectangle gives "".
    for (const headless_op &op : opsOn(cell)) {
        if (op.kind == HEADLESS_RECTANGLE)
            text.clear();
        else if (op.kind == HEADLESS_TEXT_OUT)
            text = op.text;
    }
    return text;
}

COLORREF cellColour(HWND cell)
{
    COLORREF colour = 0xFFFFFFFFu;
    for (const headless_op &op : opsOn(cell))
        if (op.kind == HEADLESS_RECTANGLE)
            colour = op.brush_colour;
    return colour;
}

std::vector<headless_box> allBoxes()
{
    std::vector<headless_box> boxes;
    headless_box box;
    for (int k = 0; headless_box_at(k, &box); k++)
        boxes.push_back(box);
    return boxes;
}

bool pumpUntil(const std::function<bool()> &done, int limitMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    // done is checked before each pump, so a condition that is already true returns after a single
    // pump and no sleep.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        headless_pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last pump lets messages sent by the step that made done true be handled before
    // returning.
    headless_pump();
    return true;
}
