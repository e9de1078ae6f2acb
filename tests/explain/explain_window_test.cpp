// The Explain window on the headless backend: where lines, links and
// underlines are drawn, the link boxes' edges, hover colours, link clicks
// through a stand-in xdg-open, creation failure, and nested windows closed
// out of order.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "explain/explain_window.h"
#include "platform/process/process.h"
#include "platform/ui/headless/headless.h"
#include "platform/ui/ui.h"
#include "tests/common/headless_reading.h"
#include "tests/common/test_window.h"

namespace {

// Pen colours the tests expect for link underlines: BLUE for a link without the pointer over it,
// RED for the link under the pointer.
constexpr COLORREF BLUE = RGB(0, 32, 255);
constexpr COLORREF RED = RGB(255, 0, 32);

// The lengths matter: at the 8-pixel character width set in SetUp, link A's underline and click
// box are 40 * 8 = 320 pixels wide and link B's are 39 * 8 = 312.
const char LINK_A[] = "http://help.tikora.example/code.html#GPS";  // 40 characters
const char LINK_B[] = "http://www.tikora.example/code.html#GPS";   // 39 characters
const char *const two_lines[] = {"GPS", "GPS", nullptr};
const char *const two_links[] = {LINK_A, LINK_B, nullptr};

// Walks the backend's recorded drawing operations in recording order and keeps those of one kind
// drawn into one window, so tests can index the result by draw order; indices that headless_op_at
// cannot read are skipped.
std::vector<headless_op> ops_of(headless_op_kind kind, HWND target)
{
    std::vector<headless_op> found;
    for (int i = 0; i < headless_op_count(); ++i) {
        headless_op op;
        if (headless_op_at(i, &op) && op.kind == kind && op.target == target)
            found.push_back(op);
    }
    return found;
}

// Each test runs with PATH holding only a folder of its own, so link clicks
// reach either nothing (ShellExecuteA fails) or a stand-in xdg-open.
class ExplainWindowTest : public ::testing::Test {
protected:
    std::string dir;
    std::string saved_path;

    void SetUp() override
    {
        // Clearing recorded operations, boxes and windows first keeps each test's counts to what
        // that test caused.
        headless_reset();
        // All pixel expectations below come from these metrics: characters 8 pixels wide, rows 16
        // high.
        headless_set_text_metrics(8, 16);
        char pattern[] = "/tmp/explain-test-XXXXXX";
        // mkdtemp fills in the X's of pattern in place; the ASSERT ends the test at once if no
        // folder could be made.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        const char *path = getenv("PATH");
        // getenv returns null when PATH is unset; saving "" then gives TearDown something to
        // restore.
        saved_path = path != nullptr ? path : "";
        // With only the empty test folder on PATH, no opener is found unless a test installs one
        // there.
        setenv("PATH", dir.c_str(), 1);
    }

    void TearDown() override
    {
        headless_reset();
        setenv("PATH", saved_path.c_str(), 1);
        // unlink of a name that was never created fails and is ignored; rmdir succeeds only once
        // the folder is empty.
        for (const char *name : {"xdg-open", "opened", "opened.tmp"})
            unlink((dir + "/" + name).c_str());
        rmdir(dir.c_str());
    }

    // An xdg-open that writes its argument count and arguments, one a line.
    void install_recording_opener()
    {
        std::string script = dir + "/xdg-open";
        // The shell script's arguments go one per line after the count, so "1\n<link>\n" means the
        // link arrived as one whole argument.
        std::ofstream out(script);
        // PATH holds only the test folder: the script uses builtins and full paths.
        out << "#!/bin/sh\n"
               "d='"
            << dir
            << "'\n"
               "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$d/opened.tmp\"\n"
               "/bin/mv \"$d/opened.tmp\" \"$d/opened\"\n";
        // Closing flushes the script to disk before chmod and before any click can run it.
        out.close();
        // The execute bits are needed for the script to be run as xdg-open.
        chmod(script.c_str(), 0755);
    }

    // What the stand-in recorded; empty when it did not run within 10 s.
    std::string wait_for_opened()
    {
        std::string file = dir + "/opened";
        // 1000 tries of 10 ms each give the 10 s limit; the first time the file opens, its whole
        // text is returned.
        for (int i = 0; i < 1000; ++i) {
            std::ifstream in(file);
            if (in) {
                std::string all((std::istreambuf_iterator<char>(in)), {});
                return all;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "";
    }

    static HWND open(const char *const lines[], const char *const links[])
    {
        return explain_window_open(GetModuleHandleA(nullptr), lines, links);
    }
};

TEST_F(ExplainWindowTest, WindowIsSixtyByEighteenCharactersAtOrigin)
{
    HWND w = open(two_lines, two_links);
    ASSERT_NE(w, nullptr);
    RECT r;
    ASSERT_TRUE(GetWindowRect(w, &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    // 60 characters * 8 = 480 pixels wide and 18 rows * 16 = 288 pixels high.
    EXPECT_EQ(r.right - r.left, 480);
    EXPECT_EQ(r.bottom - r.top, 288);
    char title[32];
    GetWindowTextA(w, title, sizeof title);
    EXPECT_STREQ(title, "Explain");
}

TEST_F(ExplainWindowTest, LinesLinksAndUnderlinesAtTheirRows)
{
    const char *const lines[] = {"first line", "second line", nullptr};
    HWND w = open(lines, two_links);
    ASSERT_NE(w, nullptr);

    std::vector<headless_op> texts = ops_of(HEADLESS_TEXT_OUT, w);
    ASSERT_EQ(texts.size(), 4u);
    struct expected_text {
        const char *text;
        int y;
    } expected[] = {{"first line", 21}, {"second line", 42}, {LINK_A, 63}, {LINK_B, 81}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(texts[i].text, expected[i].text);
        EXPECT_EQ(texts[i].x, 16) << expected[i].text;
        EXPECT_EQ(texts[i].y, expected[i].y) << expected[i].text;
    }

    std::vector<headless_op> lines_drawn = ops_of(HEADLESS_LINE, w);
    ASSERT_EQ(lines_drawn.size(), 4u);
    // Each link gets two 1-pixel lines, one just below the other: rows 80 and 81 under link A,
    // rows 98 and 99 under link B.
    const int underline_rows[] = {80, 81, 98, 99};
    // Underlines run from x = 16 to 16 + width, so they end at 336 for link A and at 328 for link
    // B.
    const int widths[] = {40 * 8, 40 * 8, 39 * 8, 39 * 8};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines_drawn[i].pen_colour, BLUE);
        EXPECT_EQ(lines_drawn[i].pen_width, 1);
        EXPECT_EQ(lines_drawn[i].points[0].x, 16);
        EXPECT_EQ(lines_drawn[i].points[1].x, 16 + widths[i]);
        EXPECT_EQ(lines_drawn[i].points[0].y, underline_rows[i]);
        EXPECT_EQ(lines_drawn[i].points[1].y, underline_rows[i]);
    }
}

TEST_F(ExplainWindowTest, WithoutLinesTheFirstLinkStartsAtTheFirstRow)
{
    const char *const no_lines[] = {nullptr};
    HWND w = open(no_lines, two_links);
    ASSERT_NE(w, nullptr);
    headless_op op;
    ASSERT_TRUE(headless_find_text(LINK_A, &op));
    // 16 + 16 / 3 = 21 in integer arithmetic: the row that the first text line takes when there
    // are lines.
    EXPECT_EQ(op.y, 16 + 16 / 3);
}

// Link A's box is (16, 63) to (16 + 320, 63 + 16), edges included. Without an
// opener on PATH every hit ends in the "error at ShellExecute" box, so the
// boxes count the hits.
TEST_F(ExplainWindowTest, LinkBoxIncludesItsEdgesAndNothingBeyond)
{
    HWND w = open(two_lines, two_links);
    ASSERT_NE(w, nullptr);
    struct click_case {
        int x;
        int y;
        bool hit;
    } cases[] = {
        {16, 63, true},  {336, 79, true},  {200, 70, true},  {15, 63, false},
        {16, 62, false}, {337, 79, false}, {336, 80, false}, {200, 80, false},
        {16, 81, true},  {328, 97, true},  {329, 97, false},  // link B
    };
    // Box A spans x 16..336 and y 63..79, and box B spans x 16..328 and y 81..97. The misses sit
    // one pixel outside an edge, and y = 80 lies in the gap between the two boxes.
    for (const click_case &c : cases) {
        int before = headless_box_count();
        headless_mouse(w, WM_LBUTTONDOWN, c.x, c.y);
        // Each hit must add exactly one box and each miss none, so a click that fired twice or not
        // at all shows up here.
        EXPECT_EQ(headless_box_count() - before, c.hit ? 1 : 0) << c.x << "," << c.y;
    }
    std::vector<headless_box> shown = allBoxes();
    ASSERT_FALSE(shown.empty());
    // The first box belongs to the first hit, the click at link A's top-left corner.
    EXPECT_STREQ(shown[0].text, "error at ShellExecute");
    EXPECT_STREQ(shown[0].caption, "Error");
    EXPECT_EQ(shown[0].type, MB_ICONWARNING);
    EXPECT_EQ(shown[0].owner, w);
}

TEST_F(ExplainWindowTest, RightClickOnALinkDoesNothing)
{
    HWND w = open(two_lines, two_links);
    ASSERT_NE(w, nullptr);
    // Only WM_LBUTTONDOWN opens a link; a right press inside link A's box shows no box at all.
    headless_mouse(w, WM_RBUTTONDOWN, 100, 70);
    EXPECT_EQ(headless_box_count(), 0);
}

TEST_F(ExplainWindowTest, ClickRunsTheOpenerWithTheLinkAsOneArgument)
{
    install_recording_opener();
    // The space and the semicolon check that the link reaches the opener as one argument and that
    // the text after the semicolon is not run as a command.
    const char link[] = "http://help.tikora.example/code.html#a b;touch pwned";
    const char *const links[] = {link, nullptr};
    HWND w = open(two_lines, links);
    ASSERT_NE(w, nullptr);
    headless_mouse(w, WM_LBUTTONDOWN, 20, 70);
    // "1\n" is the argument count written by the script, followed by the whole link on one line.
    EXPECT_EQ(wait_for_opened(), std::string("1\n") + link + "\n");
    EXPECT_EQ(headless_box_count(), 0);
    // The file named after the semicolon must not exist, so no shell ran that part.
    EXPECT_NE(access((dir + "/pwned").c_str(), F_OK), 0);
}

TEST_F(ExplainWindowTest, HoverTurnsTheLinkUnderThePointerRed)
{
    HWND w = open(two_lines, two_links);
    ASSERT_NE(w, nullptr);
    // Clearing first leaves only what the mouse move redrew.
    headless_ops_clear();
    // y = 79 is the bottom edge of link A's box, so the move is still over link A.
    headless_mouse(w, WM_MOUSEMOVE, 100, 79);
    std::vector<headless_op> drawn = ops_of(HEADLESS_LINE, w);
    ASSERT_EQ(drawn.size(), 4u);
    struct expected_line {
        COLORREF colour;
        int y;
        int right;
    } expected[] = {{RED, 79, 336}, {RED, 80, 336}, {BLUE, 97, 328}, {BLUE, 98, 328}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(drawn[i].pen_colour, expected[i].colour) << i;
        EXPECT_EQ(drawn[i].points[0].y, expected[i].y) << i;
        EXPECT_EQ(drawn[i].points[0].x, 16) << i;
        EXPECT_EQ(drawn[i].points[1].x, expected[i].right) << i;
    }

    headless_ops_clear();
    // One pixel further down leaves every link unhovered, so all four lines go back to BLUE.
    headless_mouse(w, WM_MOUSEMOVE, 100, 80);  // just below link A's box
    drawn = ops_of(HEADLESS_LINE, w);
    ASSERT_EQ(drawn.size(), 4u);
    for (const headless_op &op : drawn)
        EXPECT_EQ(op.pen_colour, BLUE);
}

TEST_F(ExplainWindowTest, TooLongLinkIsDrawnButItAndTheLinksAfterItCannotBeClicked)
{
    // This link is 27 + 1000 characters long.
    std::string long_link = "http://help.tikora.example/" + std::string(1000, 'x');
    const char *const links[] = {LINK_A, long_link.c_str(), LINK_B, nullptr};
    HWND w = open(two_lines, links);
    ASSERT_NE(w, nullptr);
    // Five texts (two lines and three links) and six underlines (two per link) show that the long
    // link is still drawn.
    EXPECT_EQ(ops_of(HEADLESS_TEXT_OUT, w).size(), 5u);
    EXPECT_EQ(ops_of(HEADLESS_LINE, w).size(), 6u);
    // Only the click on link A adds a box. The clicks at y = 85 and y = 103 fall in the rows of
    // the long link and link B, and the box count stays at 1 after them.
    headless_mouse(w, WM_LBUTTONDOWN, 20, 70);  // link A
    EXPECT_EQ(headless_box_count(), 1);
    headless_mouse(w, WM_LBUTTONDOWN, 20, 85);   // the long one
    headless_mouse(w, WM_LBUTTONDOWN, 20, 103);  // link B, behind it
    EXPECT_EQ(headless_box_count(), 1);
}

TEST_F(ExplainWindowTest, ShowsItsOwnCopyOfTheCallersTexts)
{
    char line[] = "original line";
    char link[] = "http://help.tikora.example/help.html";
    const char *const lines[] = {line, nullptr};
    const char *const links[] = {link, nullptr};
    HWND w = open(lines, links);
    ASSERT_NE(w, nullptr);
    // The new texts are no longer than the originals, so strcpy stays inside the caller's arrays.
    strcpy(line, "changed  line");
    strcpy(link, "http://changed.example/help.html.");
    headless_ops_clear();
    // Invalidating and then UpdateWindow forces a fresh paint, recorded after the clear, that
    // shows what the window now holds.
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    headless_op op;
    EXPECT_TRUE(headless_find_text("original line", &op));
    EXPECT_TRUE(headless_find_text("http://help.tikora.example/help.html", &op));
    EXPECT_FALSE(headless_find_text("changed  line", &op));
}

TEST_F(ExplainWindowTest, FailedCreationShowsTheErrorAndReturnsMinusOne)
{
    // Makes the next single creation of an "Explain" window fail.
    headless_fail_creations("Explain", 1);
    EXPECT_EQ(explain_show(GetModuleHandleA(nullptr), two_lines, two_links), -1);
    std::vector<headless_box> shown = allBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_STREQ(shown[0].text, "error id=8\r\n");
    EXPECT_STREQ(shown[0].caption, "error");
    EXPECT_EQ(shown[0].type, MB_OK);
    // The error box has no owner window.
    EXPECT_EQ(shown[0].owner, nullptr);
    // The next opening works again.
    EXPECT_NE(open(two_lines, two_links), nullptr);
}

// A window of the test that runs scripted steps from inside whichever loop is
// innermost, as the main window's command handler would.
constexpr UINT WM_STEP = WM_USER + 7;
// A global, so that the plain window procedure can reach the test's lambda; each test resets it to
// nullptr, so no later message can call a lambda whose captured locals are gone.
std::function<void(WPARAM)> run_step;

LRESULT CALLBACK driver_procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_STEP) {
        // wParam carries the step number that the lambda switches on.
        run_step(wParam);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND make_driver() { return makeTestWindow("ExplainDriver", driver_procedure); }

// Message order: step 1 runs inside the first window's loop and opens the second window. Step 2
// runs inside that second loop and closes the first window, which ends the inner loop. Back in
// step 1, the second window is checked and closed, which ends the outer loop.
TEST_F(ExplainWindowTest, EarlierWindowClosedFirstLeavesTheLaterOneWorking)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    HWND driver = make_driver();
    ASSERT_NE(driver, nullptr);
    const char *const first_lines[] = {"first window", nullptr};
    const char *const second_lines[] = {"second window", nullptr};
    HWND first = nullptr;
    HWND second = nullptr;
    // 99 cannot be a loop result, so it shows up if explain_show never returned here.
    int inner_result = 99;
    headless_op op;

    run_step = [&](WPARAM step) {
        if (step == 1) {  // inside the first window's loop
            first = headless_find_window("Explain");
            // Posted before the inner explain_show, so the second window's loop is the one that
            // dispatches step 2.
            PostMessageA(driver, WM_STEP, 2, 0);
            inner_result = explain_show(instance, second_lines, two_links);
            // The first window's close ended this loop; the second still works.
            EXPECT_EQ(headless_find_window("Explain"), second);
            headless_ops_clear();
            InvalidateRect(second, nullptr, TRUE);
            UpdateWindow(second);
            EXPECT_TRUE(headless_find_text("second window", &op));
            EXPECT_EQ(op.target, second);
            headless_ops_clear();
            headless_mouse(second, WM_MOUSEMOVE, 20, 70);
            // Four redrawn underlines show that the second window still handles hover.
            EXPECT_EQ(ops_of(HEADLESS_LINE, second).size(), 4u);
            headless_mouse(second, WM_LBUTTONDOWN, 20, 70);
            // With no opener on PATH, a working click ends in exactly one error box.
            EXPECT_EQ(headless_box_count(), 1);
            headless_close(second);
        } else if (step == 2) {  // inside the second window's loop
            second = headless_find_window("Explain");
            // ASSERT_NE inside the lambda returns only from the lambda, not from the test.
            ASSERT_NE(second, first);
            // The first window still shows its own lines.
            headless_ops_clear();
            InvalidateRect(first, nullptr, TRUE);
            UpdateWindow(first);
            EXPECT_TRUE(headless_find_text("first window", &op));
            EXPECT_EQ(op.target, first);
            headless_close(first);
        }
    };
    PostMessageA(driver, WM_STEP, 1, 0);
    int outer_result = explain_show(instance, first_lines, two_links);
    run_step = nullptr;

    EXPECT_EQ(inner_result, 0);
    EXPECT_EQ(outer_result, 0);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(headless_find_window("Explain"), nullptr);
}

TEST_F(ExplainWindowTest, LoopReturnsTheQuitCode)
{
    HWND driver = make_driver();
    ASSERT_NE(driver, nullptr);
    // The quit code posted from inside the loop becomes explain_show's result.
    run_step = [](WPARAM) { PostQuitMessage(7); };
    PostMessageA(driver, WM_STEP, 1, 0);
    EXPECT_EQ(explain_show(GetModuleHandleA(nullptr), two_lines, two_links), 7);
    run_step = nullptr;
    EXPECT_NE(headless_find_window("Explain"), nullptr);  // only closing destroys it
}

TEST_F(ExplainWindowTest, HelpAndCodePagesShowTheirLinesAndLinks)
{
    HWND driver = make_driver();
    ASSERT_NE(driver, nullptr);
    std::vector<std::string> shown;
    // Records what the window drew, then closes it so that explain_show_help and explain_show_code
    // return.
    run_step = [&](WPARAM) {
        HWND w = headless_find_window("Explain");
        for (const headless_op &op : ops_of(HEADLESS_TEXT_OUT, w))
            shown.push_back(op.text);
        headless_close(w);
    };

    // The links open the pages shipped with this program.
    char program[4096] = "";
    GetModuleFileNameA(nullptr, program, sizeof program);
    // Both addresses are allocated strings that the test frees at the end; the code page's address
    // carries "DCF" as its anchor.
    char *help_page = explain_page_address(program, "help.html", nullptr);
    char *code_page = explain_page_address(program, "code.html", "DCF");
    ASSERT_NE(help_page, nullptr);
    ASSERT_NE(code_page, nullptr);
    EXPECT_STREQ(explain_web_site, "") << "the product has no site; no link may lead to one";

    PostMessageA(driver, WM_STEP, 1, 0);
    EXPECT_EQ(explain_show_help(GetModuleHandleA(nullptr)), 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"first, click linenumber to resolve ..", "---", help_page}));

    shown.clear();
    headless_ops_clear();
    PostMessageA(driver, WM_STEP, 1, 0);
    // The leading space, tab, CR and LF are skipped before "DCF" is looked up.
    EXPECT_EQ(explain_show_code(GetModuleHandleA(nullptr), " \t\r\nDCF"), 0);
    // The code page's window shows the code, its explanation and the address of the code's anchor.
    EXPECT_EQ(shown, (std::vector<std::string>{"DCF", "Mainflingen (Germany)77.5kHz", code_page}));
    run_step = nullptr;
    free(help_page);
    free(code_page);
}

TEST_F(ExplainWindowTest, CountsTheWindowsOpen)
{
    EXPECT_EQ(explain_windows_open(), 0);
    HWND first = open(two_lines, two_links);
    HWND second = open(two_lines, two_links);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Every window opened and not yet closed is counted, and each close lowers the count by one.
    EXPECT_EQ(explain_windows_open(), 2);
    headless_close(first);
    EXPECT_EQ(explain_windows_open(), 1);
    headless_close(second);
    EXPECT_EQ(explain_windows_open(), 0);
}

}  // namespace
