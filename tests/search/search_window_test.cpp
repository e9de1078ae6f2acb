// Tests of the search window with the search thread running against a fake
// exchange: layout and painting, one iteration, stopping, repaints, the
// timeout entry, the elapsed time, the boxes, the save commands and the host
// label. Nothing here touches the network.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "diag/window_font.h"
#include "ntp/text/value_text.h"
#include "platform/clock/clock_fake.h"
#include "platform/ui/backend.h"
#include "search/search_engine.h"
#include "search/search_log.h"
#include "search/search_window.h"
#include "search_test_support.h"
#include "support/thread_fake.h"
#include "tests/search/search_window_fixture.h"

namespace {

// 2024-01-01 00:00:00 UTC as a file time.
constexpr uint64_t START_TIME = 133485408000000000ULL;

// Adds a fake clock and the fake hooks to the window fixture, plus helpers that steer the fake
// exchange. Each helper changes or reads the fake state under its lock, because the search thread
// reads the same sets inside fake_exchange while it runs.
class SearchWindow : public SearchWindowFixture {
protected:
    void SetUp() override
    {
        // The base SetUp puts the default hooks and the 300 ms timeout in place, so it has to run
        // first; use_fake_hooks afterwards replaces those hooks, and doing it the other way round
        // would leave the real exchange installed.
        SearchWindowFixture::SetUp();
        // The fake clock is installed before any window opens, so the elapsed time, the label
        // look-up ticks and the clock steps made by answering exchanges all read it.
        clock_fake_install(START_TIME, 100000);
        use_fake_hooks();
    }

    // A search thread held at an address is let go before the stop.
    void TearDown() override
    {
        {
            // block_at is emptied before the release; otherwise a thread that has been let go
            // would stop again at the next blocked address, and the base TearDown's wait for the
            // threads to end would run out.
            std::lock_guard<std::mutex> guard(fake().lock);
            fake().block_at.clear();
        }
        // Wakes any call that is waiting at a blocked address, so the Stop clicked in the base
        // TearDown can end its thread.
        fake_release();
        // The fake clock is removed only after the base TearDown has waited for every search
        // thread, because an answering exchange steps the clock from the search thread.
        SearchWindowFixture::TearDown();
        clock_fake_remove();
    }

    // Makes the next exchange for this address wait inside fake_exchange until fake_release is
    // called.
    void blockAt(const char *address)
    {
        std::lock_guard<std::mutex> guard(fake().lock);
        fake().block_at.insert(address);
    }
    // Makes exchanges for this address answer instead of timing out.
    void answer(const char *address)
    {
        std::lock_guard<std::mutex> guard(fake().lock);
        fake().answering.insert(address);
    }
    // Pumps until the search thread is waiting at this exact address, and returns pumpUntil's
    // result, so it is false if the thread never arrives there.
    bool waitBlockedOn(const char *address)
    {
        return pumpUntil([address] { return fake_blocked_on() == address; });
    }
    // Exactly one message box was shown, as given.
    void expectOneBox(const char *text, const char *caption, HWND owner)
    {
        // These are ASSERTs inside a helper, so they end only the helper; callers wrap it in
        // ASSERT_NO_FATAL_FAILURE so that the test stops as well.
        ASSERT_EQ(headless_box_count(), 1);
        headless_box box;
        ASSERT_TRUE(headless_box_at(0, &box));
        EXPECT_STREQ(box.text, text);
        EXPECT_STREQ(box.caption, caption);
        EXPECT_EQ(box.owner, owner);
    }
    // Lets the blocked exchange go on and waits until it has moved on.
    void releaseFrom(const char *address)
    {
        // After the release, blocked_on is cleared or moves on to the next blocked address.
        // Waiting for it to differ from this address means the thread has really left this one, so
        // the next waitBlockedOn cannot see a stale value.
        fake_release();
        EXPECT_TRUE(pumpUntil([address] { return fake_blocked_on() != address; }));
    }
};

// An expected text together with the client point where it should be drawn.
struct painted_at {
    int x, y;
    const char *text;
};

// The latest text drawn on the search window at exactly (x, y).
bool textAt(HWND window, int x, int y, headless_op *found)
{
    // Every matching op overwrites *found, so the last drawing wins, which is the text of the
    // latest paint. When nothing matches, *found is left as it was and false is returned.
    bool any = false;
    for (const headless_op &op : opsOn(window)) {
        // Both TextOut and DrawText count, and only an exact match of the starting point is
        // accepted.
        if ((op.kind == HEADLESS_TEXT_OUT || op.kind == HEADLESS_DRAW_TEXT) && op.x == x && op.y == y) {
            *found = op;
            any = true;
        }
    }
    return any;
}

// With the default metrics W 7, H 16: t 5, w2 3; the window is moved to
// (0, 0) and made 24W + 800/3 = 434 wide and 20H + 600/3 = 520 high.
struct layout_case {
    // The control id that ui_child_by_id looks up.
    int id;
    RECT rect;  // left, top, right, bottom in the client area
};

// The expected rectangles for a window opened with the default metrics. They are compared field by
// field below, so any change to the layout arithmetic shows up as the id of the control that
// moved.
const layout_case layoutCases[] = {
    {SEARCH_ID_TIMEOUT_BUTTON, {140, 8, 196, 29}}, {SEARCH_ID_TIMEOUT_BOX, {203, 8, 238, 24}},
    {SEARCH_ID_START_ADDRESS, {76, 29, 188, 50}},  {SEARCH_ID_HOST_LABEL, {76, 50, 420, 71}},
    {SEARCH_ID_START_UP, {10, 124, 87, 145}},      {SEARCH_ID_START_DOWN, {101, 124, 143, 145}},
    {SEARCH_ID_STOP, {318, 124, 360, 145}},        {SEARCH_ID_CURRENT_ADDRESS, {10, 156, 129, 177}},
    {SEARCH_ID_RESULTS, {10, 246, 420, 472}},      {SEARCH_ID_PACKET, {10, 193, 420, 214}},
};

TEST_F(SearchWindow, LayoutFromTheTextMetrics)
{
    // Opening with no default rectangle set gives the window the size and place the layout
    // computes.
    ASSERT_NE(open("192.0.2.10"), nullptr);
    RECT outer;
    ASSERT_TRUE(GetWindowRect(window, &outer));
    EXPECT_EQ(outer.left, 0);
    EXPECT_EQ(outer.top, 0);
    EXPECT_EQ(outer.right, 434);
    EXPECT_EQ(outer.bottom, 520);
    for (const layout_case &c : layoutCases) {
        ui_window_info info;
        ASSERT_TRUE(ui_window_query(child(c.id), &info)) << c.id;
        EXPECT_EQ(info.rect.left, c.rect.left) << c.id;
        EXPECT_EQ(info.rect.top, c.rect.top) << c.id;
        EXPECT_EQ(info.rect.right, c.rect.right) << c.id;
        EXPECT_EQ(info.rect.bottom, c.rect.bottom) << c.id;
    }
    // Resizing lays nothing out again.
    headless_resize(window, 900, 700);
    headless_pump();
    ui_window_info info;
    ASSERT_TRUE(ui_window_query(child(SEARCH_ID_RESULTS), &info));
    EXPECT_EQ(info.rect.right, 420);
    EXPECT_EQ(info.rect.bottom, 472);
}

TEST_F(SearchWindow, ANarrowDefaultWindowKeepsItsSize)
{
    // The default rectangle is narrower than the 434 the layout would pick; the test expects its
    // left edge and its width of 160 to stay.
    headless_set_default_rect(30, 40, 160, 400);
    ASSERT_NE(open("192.0.2.10"), nullptr);
    RECT outer;
    ASSERT_TRUE(GetWindowRect(window, &outer));
    EXPECT_EQ(outer.left, 30);
    EXPECT_EQ(outer.right - outer.left, 160);
}

TEST_F(SearchWindow, OpeningShowsTheStartAddressEverywhere)
{
    ASSERT_NE(open("192.0.2.10"), nullptr);
    // The window title is a fixed text; it does not depend on the start address.
    EXPECT_EQ(textOf(window), "SearchServers");
    EXPECT_EQ(addressOf(child(SEARCH_ID_START_ADDRESS)), "192.0.2.10");
    EXPECT_EQ(addressOf(child(SEARCH_ID_CURRENT_ADDRESS)), "192.0.2.10");
    // fake_label_lookup never answers, so the label keeps the placeholder it was given at
    // creation.
    EXPECT_EQ(textOf(child(SEARCH_ID_HOST_LABEL)), " - ");
    // The timeout box shows the value right-aligned in four characters: 300 becomes " 300".
    EXPECT_EQ(textOf(child(SEARCH_ID_TIMEOUT_BOX)), " 300");
    // The log is named after the start address with ".txt" appended.
    EXPECT_STREQ(searchLogName, "192.0.2.10.txt");
    // Opening asks for the host label of the start address once, sending the typed text together
    // with the target window.
    ASSERT_EQ(label_requests().size(), 1u);
    EXPECT_EQ(label_requests()[0].text, "192.0.2.10");

    ui_window_info results;
    ASSERT_TRUE(ui_window_query(child(SEARCH_ID_RESULTS), &results));
    EXPECT_TRUE(results.readonly);
    ASSERT_TRUE(results.has_font);
    // Terminal at 16 by 7 matches the default metrics, H 16 and W 7, used in the layout.
    EXPECT_STREQ(results.font.lfFaceName, "Terminal");
    EXPECT_EQ(results.font.lfHeight, 16);
    EXPECT_EQ(results.font.lfWidth, 7);
    ui_window_info packet;
    ASSERT_TRUE(ui_window_query(child(SEARCH_ID_PACKET), &packet));
    EXPECT_TRUE(packet.readonly);
    EXPECT_EQ(headless_box_count(), 0);
}

// The real address control takes and gives its address only through its
// address messages: the window sets both controls with IPM_SETADDRESS and
// reads them with IPM_GETADDRESS, so a window text that disagrees with the
// fields (the stand-in keeps the two apart, as the real control does) is
// never what the window shows, looks up or searches from.
TEST_F(SearchWindow, TheAddressControlsAreSetAndReadThroughTheirAddressMessages)
{
    ASSERT_NE(open("192.0.2.10"), nullptr);
    for (int id : {SEARCH_ID_START_ADDRESS, SEARCH_ID_CURRENT_ADDRESS}) {
        EXPECT_EQ(addressOf(child(id)), "192.0.2.10") << id;
        // The controls were set only through IPM_SETADDRESS, so their window text stays empty.
        EXPECT_EQ(textOf(child(id)), "") << id;  // no WM_SETTEXT reached it
    }
    SetWindowTextA(child(SEARCH_ID_START_ADDRESS), "10.0.0.1");
    SetWindowTextA(child(SEARCH_ID_CURRENT_ADDRESS), "10.0.0.1");
    // Moves the clock past the tick of the opening's look-up; otherwise the typed change would
    // start no new look-up, as HostLabelFollowsTheTypedAddressAndOnlyTheLatestAnswer shows.
    clock_fake_step_ms(1000);
    ASSERT_TRUE(headless_set_user_text(child(SEARCH_ID_START_ADDRESS), "127.0.5.1"));
    ASSERT_EQ(label_requests().size(), 2u);
    EXPECT_EQ(label_requests()[1].text, "127.0.5.1");
    // Forces a full repaint so that the class and range labels of both rows are drawn again and
    // can be read.
    InvalidateRect(window, nullptr, TRUE);
    headless_pump();
    // Row 34 is the start address and row 161 the current address. The class label is drawn at x
    // 195 or 136 and the range label at x 251 or 192, matching the painted cases.
    const painted_at labels[] = {
        {195, 34, "Class A"},
        {251, 34, "Global"},  // the typed start, not the window text
        {136, 161, "Class C"},
        {192, 161, "Global"},  // the current address
    };
    for (const painted_at &l : labels) {
        headless_op op;
        ASSERT_TRUE(textAt(window, l.x, l.y, &op)) << l.text;
        EXPECT_STREQ(op.text, l.text);
    }

    blockAt("127.0.5.2");
    headless_click(child(SEARCH_ID_START_UP));
    ASSERT_TRUE(waitBlockedOn("127.0.5.2"));
    EXPECT_EQ(fake_asked(), (std::vector<std::string>{"127.0.5.2"}));
    EXPECT_EQ(addressOf(child(SEARCH_ID_CURRENT_ADDRESS)), "127.0.5.2");
    // The current address shows through its fields, while the window text set earlier stays
    // untouched.
    EXPECT_EQ(textOf(child(SEARCH_ID_CURRENT_ADDRESS)), "10.0.0.1");
    // Typing a new start does not rename the log; it keeps the name chosen when the window opened.
    EXPECT_STREQ(searchLogName, "192.0.2.10.txt");
}

// A field left blank reads as 0, as the address control gives it: a blank
// start field is 0.0.0.0, one with two fields typed is those and two zeros.
struct blank_case {
    const char *typed;
    const char *read;
    const char *firstAsked;
};

// An upward search asks the address one above the start first, so the first address asked ends in
// .1.
const blank_case blankCases[] = {
    {"", "0.0.0.0", "0.0.0.1"},
    {"10.1", "10.1.0.0", "10.1.0.1"},
};

class SearchBlankStart : public SearchWindow, public ::testing::WithParamInterface<blank_case> {};

TEST_P(SearchBlankStart, BlankFieldsReadAsZeros)
{
    // Each case checks the label look-up text and the first address asked for one typed start.
    const blank_case &c = GetParam();
    ASSERT_NE(open("192.0.2.10"), nullptr);
    clock_fake_step_ms(1000);
    // The window is opened with a full address and then retyped, so the blank fields come from the
    // user's edit.
    ASSERT_TRUE(headless_set_user_text(child(SEARCH_ID_START_ADDRESS), c.typed));
    ASSERT_EQ(label_requests().size(), 2u);
    EXPECT_EQ(label_requests()[1].text, c.read);
    blockAt(c.firstAsked);
    headless_click(child(SEARCH_ID_START_UP));
    ASSERT_TRUE(waitBlockedOn(c.firstAsked));
    EXPECT_EQ(addressOf(child(SEARCH_ID_CURRENT_ADDRESS)), c.firstAsked);
    EXPECT_STREQ(searchLogName, "192.0.2.10.txt");
}

// One test is generated for each entry of blankCases.
INSTANTIATE_TEST_SUITE_P(Cases, SearchBlankStart, ::testing::ValuesIn(blankCases));

struct painted_case {
    int x, y;
    const char *text;
    COLORREF background;
};

// Each expected text is given with its background colour. Row 8 holds the "ms" after the timeout
// box, whose right edge is 238; rows 29/34 belong to the start address; row 92 holds the log name;
// row 161 the current address; and row 230 is the column header just above the results, which
// start at 246.
const painted_case paintedCases[] = {
    {238, 8, "ms", RGB(100, 255, 200)},
    {10, 29, "Start IP", RGB(160, 160, 255)},
    {195, 34, "Class C", RGB(160, 160, 60)},
    {251, 34, "Global", RGB(32, 127, 255)},
    {10, 92, "LogFile", RGB(160, 160, 255)},
    {66, 92, "192.0.2.10.txt", RGB(160, 160, 255)},
    {136, 161, "Class C", RGB(160, 160, 60)},
    {192, 161, "Global", RGB(32, 127, 255)},
    {28, 230, "     I  P      ", RGB(100, 255, 200)},
    {122, 230, "resp", RGB(100, 255, 200)},
    {160, 230, "shift", RGB(100, 255, 200)},
    {195, 230, "vn", RGB(100, 255, 200)},
    {209, 230, "st", RGB(30, 200, 255)},
};

TEST_F(SearchWindow, PaintedTexts)
{
    ASSERT_NE(open("192.0.2.10"), nullptr);
    for (const painted_case &c : paintedCases) {
        headless_op op;
        ASSERT_TRUE(textAt(window, c.x, c.y, &op)) << c.text;
        // Every text is also expected to be black and drawn in opaque mode, so its background
        // colour fills the cell.
        EXPECT_STREQ(op.text, c.text);
        EXPECT_EQ(op.bk_colour, c.background) << c.text;
        EXPECT_EQ(op.text_colour, RGB(0, 0, 0)) << c.text;
        EXPECT_EQ(op.bk_mode, OPAQUE) << c.text;
    }
}

TEST_F(SearchWindow, OneIteration)
{
    answer("192.0.2.15");
    blockAt("192.0.2.17");
    ASSERT_NE(open("192.0.2.14"), nullptr);
    headless_click(child(SEARCH_ID_START_UP));
    // The state is set by the click itself, before any message has been pumped: 1 means upwards.
    EXPECT_EQ(searchWin.searchState, 1);
    ASSERT_TRUE(waitBlockedOn("192.0.2.17"));

    // The columns are the padded address, the delay of 23 (answer_ms), the offset 0.012 s shown as
    // -12ms, version 3, stratum 2 and the name, which fake_reverse_name makes equal to the
    // address.
    EXPECT_EQ(textOf(child(SEARCH_ID_RESULTS)), "192.0.2.15       23 -12ms  3 2 192.0.2.15\n");
    // The packet box shows the last address that failed, with the text from fake_error_text.
    EXPECT_EQ(textOf(child(SEARCH_ID_PACKET)), "192.0.2.16 : timeout");
    EXPECT_EQ(addressOf(child(SEARCH_ID_CURRENT_ADDRESS)), "192.0.2.17");
    const std::vector<std::string> lines = fileLines("192.0.2.14.txt");
    ASSERT_EQ(lines.size(), 1u);
    // The log line gives the offset as -0.012 and the reference as a dotted address.
    EXPECT_EQ(lines[0], "192.0.2.15 0 192.0.2.15 23       -0.012 3 2 192.0.2.9");
    EXPECT_EQ(fake_asked(), (std::vector<std::string>{"192.0.2.15", "192.0.2.16", "192.0.2.17"}));
    // Every query is expected to have received the 300 ms timeout that the base SetUp set.
    std::lock_guard<std::mutex> guard(fake().lock);
    for (int timeout : fake().timeouts)
        EXPECT_EQ(timeout, 300);
}

// A reverse look-up that finds a name longer than any host name may be.
char *longReverseName(const char *, char *name, size_t size)
{
    // 300 characters are written, clipped only by the buffer size the engine passes.
    const std::string found(300, 'n');
    snprintf(name, size, "%s", found.c_str());
    return name;
}

TEST_F(SearchWindow, AResolvedNameIsCutTo255Characters)
{
    searchHooks.reverse_name = longReverseName;
    answer("192.0.2.15");
    blockAt("192.0.2.16");
    ASSERT_NE(open("192.0.2.14"), nullptr);
    headless_click(child(SEARCH_ID_START_UP));
    ASSERT_TRUE(waitBlockedOn("192.0.2.16"));
    const std::string results = textOf(child(SEARCH_ID_RESULTS));
    // However long the returned name is, the results show only the first 255 characters.
    EXPECT_EQ(results, "192.0.2.15       23 -12ms  3 2 " + std::string(255, 'n') + "\n");
    const std::vector<std::string> lines = fileLines("192.0.2.14.txt");
    ASSERT_EQ(lines.size(), 1u);
    // The log line begins with the shortened name and a space, so the cut is applied there too.
    EXPECT_EQ(lines[0].substr(0, 256), std::string(255, 'n') + " ");
}

TEST_F(SearchWindow, DownwardsAndTheAnswerLineGoesToTheEnd)
{
    answer("192.0.3.0");
    answer("192.0.2.255");
    blockAt("192.0.2.254");
    ASSERT_NE(open("192.0.3.1"), nullptr);
    headless_click(child(SEARCH_ID_START_DOWN));
    // 2 means a downward search.
    EXPECT_EQ(searchWin.searchState, 2);
    ASSERT_TRUE(waitBlockedOn("192.0.2.254"));
    // Each new answer line is appended at the end in the order asked, not in address order.
    EXPECT_EQ(textOf(child(SEARCH_ID_RESULTS)), "192.0.3.0        23 -12ms  3 2 192.0.3.0\n"
                                                "192.0.2.255      23 -12ms  3 2 192.0.2.255\n");
    const std::vector<std::string> lines = fileLines("192.0.3.1.txt");
    ASSERT_EQ(lines.size(), 2u);
    // Only the first 24 characters are compared, enough to show the second line belongs to
    // 192.0.2.255.
    EXPECT_EQ(lines[1].substr(0, 24), "192.0.2.255 0 192.0.2.25");
}

struct end_case {
    const char *start;
    int button;
    const char *last;  // the last address asked
};

const end_case endCases[] = {
    {"255.255.255.254", SEARCH_ID_START_UP, "255.255.255.255"},
    {"0.0.0.1", SEARCH_ID_START_DOWN, "0.0.0.0"},
};

class SearchEnd : public SearchWindow, public ::testing::WithParamInterface<end_case> {};

TEST_P(SearchEnd, TheEndOfTheAddressSpaceEndsTheSearchAsStopDoes)
{
    const end_case &c = GetParam();
    ASSERT_NE(open(c.start), nullptr);
    headless_click(child(c.button));
    // The thread ends by itself at the end of the address space, without any Stop.
    ASSERT_TRUE(pumpUntil([] { return searchThreadsRunning() == 0; }));
    // One more pump handles whatever the ending left queued before the state and the packet text
    // are read.
    headless_pump();
    EXPECT_EQ(fake_asked(), (std::vector<std::string>{c.last}));
    EXPECT_EQ(searchWin.searchState, 0);
    EXPECT_EQ(textOf(child(SEARCH_ID_PACKET)), "end of address space");
    // The elapsed time stops: the timer draws it no more.
    headless_ops_clear();
    clock_fake_step_ms(500);
    headless_pump();
    headless_op op;
    EXPECT_FALSE(textAt(window, 227, 124, &op));
    // The window is idle: the next Start starts again.
    blockAt(c.last);
    headless_click(child(c.button));
    EXPECT_EQ(searchWin.searchState, c.button == SEARCH_ID_START_UP ? 1 : 2);
    EXPECT_TRUE(waitBlockedOn(c.last));
}

INSTANTIATE_TEST_SUITE_P(Cases, SearchEnd, ::testing::ValuesIn(endCases));

TEST_F(SearchWindow, AStartTextThatIsNoAddressQueriesNothing)
{
    // The address control only ever holds an address; the engine is handed
    // other texts directly.
    ASSERT_NE(open("192.0.2.14"), nullptr);
    // The engine is driven directly with the window's own controls, which lets it receive texts
    // that an address control could never hold.
    const search_targets targets{window, child(SEARCH_ID_CURRENT_ADDRESS), child(SEARCH_ID_PACKET),
                                 child(SEARCH_ID_RESULTS)};
    for (const char *start : {"1.2.3", "", "1.2.3.4000", "100.100.100.1000"}) {
        // Each of these texts is expected to return 0 from startSearch, and then to ask nothing at
        // all.
        ASSERT_EQ(startSearch(&targets, start, +1), 0);
        // Each search is stopped and its thread waited for before the next start, so no two of
        // them overlap.
        requestSearchStop();
        ASSERT_TRUE(pumpUntil([] { return searchThreadsRunning() == 0; }));
    }
    EXPECT_TRUE(fake_asked().empty());
}

TEST_F(SearchWindow, StartThenStopAtOnceStops)
{
    // The whole test runs without pumping, so Stop has to take effect synchronously.
    ASSERT_NE(open("192.0.2.14"), nullptr);
    headless_click(child(SEARCH_ID_START_UP));
    headless_click(child(SEARCH_ID_STOP));
    EXPECT_EQ(searchWin.searchState, 0);
    ASSERT_TRUE(pumpUntil([] { return searchThreadsRunning() == 0; }));
    // The thread may already have made its first query before Stop, hence at most one.
    EXPECT_LE(fake_asked().size(), 1u);
}

TEST_F(SearchWindow, StopThenStartNeverRunsTwoExchangesAtOnce)
{
    {
        std::lock_guard<std::mutex> guard(fake().lock);
        // The 20 ms of real time spent in each call keeps a query in progress while Stop and the
        // next Start are clicked.
        fake().delay_ms = 20;
    }
    ASSERT_NE(open("192.0.2.100"), nullptr);
    headless_click(child(SEARCH_ID_START_UP));
    // Two queries asked means the upward thread from .100 is inside its second one.
    ASSERT_TRUE(pumpUntil([] { return fake_asked().size() >= 2; }));
    // Stop and start again while the first thread is inside a query.
    headless_click(child(SEARCH_ID_STOP));
    headless_click(child(SEARCH_ID_START_DOWN));
    // The downward search from .100 asks .99, .98 and then .97; waiting for .97 lets it run a few
    // steps.
    ASSERT_TRUE(pumpUntil([] {
        const std::vector<std::string> asked = fake_asked();
        return !asked.empty() && asked.back() == "192.0.2.97";
    }));
    headless_click(child(SEARCH_ID_STOP));
    ASSERT_TRUE(pumpUntil([] { return searchThreadsRunning() == 0; }));

    const std::vector<std::string> asked = fake_asked();
    std::lock_guard<std::mutex> guard(fake().lock);
    // The new thread never queried while the old one was still inside fake_exchange.
    EXPECT_EQ(fake().max_active, 1);
    // Once the downward search has begun, the upward one asks nothing more.
    size_t firstDown = 0;
    while (firstDown < asked.size() && asked[firstDown] != "192.0.2.99")
        firstDown++;
    ASSERT_LT(firstDown, asked.size());
    for (size_t i = firstDown; i < asked.size(); i++)
        EXPECT_LT(atoi(asked[i].c_str() + 8), 100) << asked[i];
}

TEST_F(SearchWindow, ManyQuickRestartsEachStopAndNeverOverlap)
{
    {
        std::lock_guard<std::mutex> guard(fake().lock);
        fake().delay_ms = 2;
    }
    ASSERT_NE(open("192.0.2.100"), nullptr);
    // 30 rounds of alternating directions, each ending in Stop. Every third round waits for at
    // least one new query, and the number of pumps between Start and Stop varies from 0 to 3.
    for (int i = 0; i < 30; i++) {
        headless_click(child(i % 2 == 0 ? SEARCH_ID_START_UP : SEARCH_ID_START_DOWN));
        if (i % 3 == 0) {
            const size_t before = fake_asked().size();
            ASSERT_TRUE(pumpUntil([before] { return fake_asked().size() > before; }));
        }
        for (int p = 0; p < i % 4; p++)
            headless_pump();
        headless_click(child(SEARCH_ID_STOP));
    }
    ASSERT_TRUE(pumpUntil([] { return searchThreadsRunning() == 0; }));
    std::lock_guard<std::mutex> guard(fake().lock);
    // Across all the restarts, only one exchange was ever active at a time.
    EXPECT_EQ(fake().max_active, 1);
}

TEST_F(SearchWindow, StopWhileAQueryWaitsLetsItFinishAndShowItsAnswer)
{
    // The address both answers and holds, so the answer arrives only after Stop has been clicked.
    answer("192.0.2.15");
    blockAt("192.0.2.15");
    ASSERT_NE(open("192.0.2.14"), nullptr);
    headless_click(child(SEARCH_ID_START_UP));
    ASSERT_TRUE(waitBlockedOn("192.0.2.15"));
    headless_click(child(SEARCH_ID_STOP));
    // Letting the held query go after Stop lets it return its answer.
    fake_release();
    ASSERT_TRUE(pumpUntil([] { return searchThreadsRunning() == 0; }));
    EXPECT_EQ(fake_asked().size(), 1u);
    // The answer that arrives after Stop is still written to the log and shown in the results, and
    // nothing further is asked.
    EXPECT_EQ(fileLines("192.0.2.14.txt").size(), 1u);
    EXPECT_EQ(textOf(child(SEARCH_ID_RESULTS)).substr(0, 10), "192.0.2.15");
}

struct repaint_case {
    const char *start;
    const char *before;  // the first address asked
    const char *after;   // the second, across the border
    int x;               // where the changed label is drawn
    const char *label;   // drawn after the crossing
};

const repaint_case repaintCases[] = {
    {"9.255.255.254", "9.255.255.255", "10.0.0.0", 192, "Local"},
    {"10.0.0.1", "10.0.0.0", "9.255.255.255", 192, "Global"},
    {"127.255.255.254", "127.255.255.255", "128.0.0.0", 136, "Class B"},
};

class SearchRepaint : public SearchWindow, public ::testing::WithParamInterface<repaint_case> {};

TEST_P(SearchRepaint, CrossingABorderRepaintsTheWindow)
{
    const repaint_case &c = GetParam();
    blockAt(c.before);
    blockAt(c.after);
    ASSERT_NE(open(c.start), nullptr);
    headless_click(child(strcmp(c.before, c.start) > 0 && c.before[0] == c.start[0] ? SEARCH_ID_START_UP
                                                                                    : SEARCH_ID_START_DOWN));
    ASSERT_TRUE(waitBlockedOn(c.before));
    headless_pump();
    // The ops are cleared once the first address is shown, so any text found afterwards at row 161
    // comes from a repaint after the crossing.
    headless_ops_clear();
    releaseFrom(c.before);
    ASSERT_TRUE(waitBlockedOn(c.after));
    // The repaint arrives through messages, so the check is repeated while pumping.
    ASSERT_TRUE(pumpUntil([&] {
        headless_op op;
        return textAt(window, c.x, 161, &op) && strcmp(op.text, c.label) == 0;
    }));
}

INSTANTIATE_TEST_SUITE_P(Cases, SearchRepaint, ::testing::ValuesIn(repaintCases));

TEST_F(SearchWindow, TheLabelFollowsANewStartFarFromTheLastAddress)
{
    // A search in class C is stopped while it waits for an answer; the next
    // one starts from an address typed in, waits for the first to finish,
    // and meanwhile the window paints "Class C" for the address still shown.
    // All the new search's addresses are of class A, as is its start: they
    // are compared with what the label shows, not with each other.
    blockAt("192.0.2.15");
    ASSERT_NE(open("192.0.2.14"), nullptr);
    headless_click(child(SEARCH_ID_START_UP));
    ASSERT_TRUE(waitBlockedOn("192.0.2.15"));
    headless_click(child(SEARCH_ID_STOP));
    ASSERT_TRUE(headless_set_user_text(child(SEARCH_ID_START_ADDRESS), "127.0.5.1"));
    blockAt("127.0.5.2");
    headless_click(child(SEARCH_ID_START_UP));
    headless_pump();
    headless_op op;
    ASSERT_TRUE(textAt(window, 136, 161, &op));
    ASSERT_STREQ(op.text, "Class C");
    // Once the old query is let go, the new search reaches its first address and the label is
    // repainted for class A.
    releaseFrom("192.0.2.15");
    ASSERT_TRUE(waitBlockedOn("127.0.5.2"));
    headless_pump();
    ASSERT_TRUE(textAt(window, 136, 161, &op));
    EXPECT_STREQ(op.text, "Class A");
}

TEST_F(SearchWindow, NoRepaintWithinOneRange)
{
    blockAt("192.0.2.15");
    blockAt("192.0.2.16");
    ASSERT_NE(open("192.0.2.14"), nullptr);
    headless_click(child(SEARCH_ID_START_UP));
    ASSERT_TRUE(waitBlockedOn("192.0.2.15"));
    headless_pump();
    // The ops are cleared after the first address is drawn, so any range label drawn afterwards
    // would come from a needless repaint.
    headless_ops_clear();
    releaseFrom("192.0.2.15");
    ASSERT_TRUE(waitBlockedOn("192.0.2.16"));
    headless_pump();
    headless_op op;
    // Moving from .15 to .16 stays in one range, so no range label is drawn again.
    EXPECT_FALSE(textAt(window, 192, 161, &op));
}

TEST_F(SearchWindow, ANewTimeoutReachesTheNextQuery)
{
    blockAt("192.0.2.15");
    blockAt("192.0.2.16");
    ASSERT_NE(open("192.0.2.14"), nullptr);
    headless_click(child(SEARCH_ID_START_UP));
    ASSERT_TRUE(waitBlockedOn("192.0.2.15"));
    // The timeout is changed while the first query is held, and takes effect at the next query.
    ASSERT_TRUE(headless_set_user_text(child(SEARCH_ID_TIMEOUT_BOX), "50"));
    headless_click(child(SEARCH_ID_TIMEOUT_BUTTON));
    EXPECT_EQ(searchTimeoutMs.load(), 50);
    releaseFrom("192.0.2.15");
    ASSERT_TRUE(waitBlockedOn("192.0.2.16"));
    std::lock_guard<std::mutex> guard(fake().lock);
    // The held query keeps the 300 it was called with; only the next query gets 50.
    EXPECT_EQ(fake().timeouts, (std::vector<int>{300, 50}));
}

struct timeout_case {
    const char *typed;
    int state;
    int timeout;
    const char *shown;
};

// The shown text is right-aligned to at least four characters, and a value above the int range is
// clamped to 2147483647.
const timeout_case timeoutCases[] = {
    {"", 0, 300, " 300"},     // refilled with the current value
    {"abc", -1, 300, "abc"},  // rejected; nothing changes
    {"12x", -1, 300, "12x"},
    {"-5", -1, 300, "-5"},
    {"0", 0, 1, "   1"},  // never below 1
    {"50", 0, 50, "  50"},
    {" 75 ", 0, 75, "  75"},
    {"123456", 0, 123456, "123456"},  // no upper limit
    {"99999999999999", 0, 2147483647, "2147483647"},
};

class TimeoutEntry : public SearchWindow, public ::testing::WithParamInterface<timeout_case> {};

TEST_P(TimeoutEntry, Apply)
{
    const timeout_case &c = GetParam();
    ASSERT_NE(open("192.0.2.10"), nullptr);
    ASSERT_TRUE(headless_set_user_text(child(SEARCH_ID_TIMEOUT_BOX), c.typed));
    // Typing alone sets the box state to 1 and colours the "ms" label, before anything is applied.
    EXPECT_EQ(searchWin.timeoutBoxState, 1);
    headless_pump();
    headless_op op;
    ASSERT_TRUE(textAt(window, 238, 8, &op));
    EXPECT_EQ(op.bk_colour, RGB(250, 250, 0));

    headless_click(child(SEARCH_ID_TIMEOUT_BUTTON));
    // Applying sets the state to 0 when the value is accepted and to -1 when it is rejected; a
    // rejected value leaves searchTimeoutMs and the typed text as they were.
    EXPECT_EQ(searchWin.timeoutBoxState, c.state);
    EXPECT_EQ(searchTimeoutMs.load(), c.timeout);
    EXPECT_EQ(textOf(child(SEARCH_ID_TIMEOUT_BOX)), c.shown);
    headless_pump();
    ASSERT_TRUE(textAt(window, 238, 8, &op));
    // After applying, the label's colour is the one stateColour gives for the new state.
    EXPECT_EQ(op.bk_colour, stateColour(c.state));
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeoutEntry, ::testing::ValuesIn(timeoutCases));

TEST_F(SearchWindow, ElapsedTimeFromTheClock)
{
    blockAt("192.0.2.15");
    ASSERT_NE(open("192.0.2.14"), nullptr);
    headless_click(child(SEARCH_ID_START_UP));
    ASSERT_TRUE(waitBlockedOn("192.0.2.15"));
    headless_ops_clear();
    // Stepping 1 h 2 min 3.456 s shows "01:02:03.4 ", in tenths of a second.
    clock_fake_step_ms((1 * 3600 + 2 * 60 + 3) * 1000 + 456);
    headless_pump();
    headless_op op;
    ASSERT_TRUE(textAt(window, 227, 124, &op));
    EXPECT_EQ(op.kind, HEADLESS_DRAW_TEXT);
    EXPECT_STREQ(op.text, "01:02:03.4 ");
    // The text is drawn in a box 84 wide and one text height (16) high, starting at (227, 124).
    EXPECT_EQ(op.rect.left, 227);
    EXPECT_EQ(op.rect.right, 227 + 84);
    EXPECT_EQ(op.rect.bottom, 124 + 16);
    EXPECT_EQ(op.bk_colour, RGB(100, 255, 200));

    // Wall clock set back: never a negative time.
    clock_fake_set(START_TIME - 3600ULL * 10000000ULL);
    clock_fake_step_ms(200);
    headless_pump();
    ASSERT_TRUE(textAt(window, 227, 124, &op));
    EXPECT_STREQ(op.text, "00:00:00.0 ");

    // After Stop the timer draws nothing.
    headless_click(child(SEARCH_ID_STOP));
    headless_ops_clear();
    clock_fake_step_ms(500);
    headless_pump();
    EXPECT_FALSE(textAt(window, 227, 124, &op));
}

TEST_F(SearchWindow, StartTwiceAndStopWhileIdleDoNothing)
{
    blockAt("192.0.2.15");
    ASSERT_NE(open("192.0.2.14"), nullptr);
    // Stop while idle starts nothing and shows nothing.
    headless_click(child(SEARCH_ID_STOP));
    EXPECT_EQ(searchThreadsRunning(), 0);
    headless_click(child(SEARCH_ID_START_UP));
    // A second Start of either direction during a running search is ignored: the state stays
    // upwards and only one thread runs.
    headless_click(child(SEARCH_ID_START_UP));
    headless_click(child(SEARCH_ID_START_DOWN));
    EXPECT_EQ(searchWin.searchState, 1);
    EXPECT_EQ(searchThreadsRunning(), 1);
}

TEST_F(SearchWindow, ALogThatCannotBeOpenedIsReportedAndTheSearchGoesOn)
{
    // A directory with the log's name makes opening the log for writing fail.
    ASSERT_EQ(mkdir("192.0.2.14.txt", 0755), 0);
    answer("192.0.2.15");
    blockAt("192.0.2.16");
    ASSERT_NE(open("192.0.2.14"), nullptr);
    headless_click(child(SEARCH_ID_START_UP));
    // The failure is reported in one box owned by the window, and the search goes on: the answer
    // from .15 still reaches the results.
    ASSERT_NO_FATAL_FAILURE(expectOneBox("cannot w-open 192.0.2.14.txt", "error", window));
    ASSERT_TRUE(waitBlockedOn("192.0.2.16"));
    EXPECT_EQ(textOf(child(SEARCH_ID_RESULTS)).substr(0, 10), "192.0.2.15");
}

TEST_F(SearchWindow, StopDuringTheLogWarningLeavesNoSearchRunning)
{
    ASSERT_EQ(mkdir("192.0.2.14.txt", 0755), 0);
    // Held boxes block the thread that shows them until an answer is queued, so the Start click
    // below stays inside the log warning.
    headless_hold_boxes(true);
    ASSERT_NE(open("192.0.2.14"), nullptr);
    HWND stop = child(SEARCH_ID_STOP);
    // This thread plays the user, clicking Stop while the warning is open and only then dismissing
    // it.
    std::thread user([stop] {
        headless_wait_boxes(1, 5000);
        headless_click(stop);
        headless_queue_box_answer(IDOK);
    });
    headless_click(child(SEARCH_ID_START_UP));
    user.join();
    // A Stop clicked during the warning leaves the window idle once the Start click returns.
    EXPECT_EQ(searchWin.searchState, 0);
    ASSERT_TRUE(pumpUntil([] { return searchThreadsRunning() == 0; }));
    EXPECT_LE(fake_asked().size(), 1u);
}

TEST_F(SearchWindow, AThreadThatCannotStartLeavesTheWindowIdle)
{
    ASSERT_NE(open("192.0.2.14"), nullptr);
    // The next thread creation fails, so the Start click cannot start its search thread.
    thread_fake_fail_next(1);
    headless_click(child(SEARCH_ID_START_UP));
    // The failed start leaves the state at 0 and no thread running, and a box reports it.
    EXPECT_EQ(searchWin.searchState, 0);
    EXPECT_EQ(searchThreadsRunning(), 0);
    ASSERT_EQ(headless_box_count(), 1);
    headless_box box;
    ASSERT_TRUE(headless_box_at(0, &box));
    EXPECT_STREQ(box.text, "cannot start the search thread");
    // The next Start works.
    blockAt("192.0.2.15");
    // The failure does not stay: the following Start runs and reaches its first address.
    headless_click(child(SEARCH_ID_START_UP));
    EXPECT_TRUE(waitBlockedOn("192.0.2.15"));
}

TEST_F(SearchWindow, ExitWhileSearchingShowsRunning)
{
    blockAt("192.0.2.15");
    ASSERT_NE(open("192.0.2.14"), nullptr);
    headless_click(child(SEARCH_ID_START_UP));
    // Exit during a search only shows a box; the window stays and the search goes on until
    // TearDown stops it.
    headless_menu(window, SEARCH_ID_EXIT);
    ASSERT_NO_FATAL_FAILURE(expectOneBox("RUNNING", "Info", window));
    EXPECT_EQ(headless_find_window(SEARCH_WINDOW_CLASS), window);
    EXPECT_EQ(searchWin.searchState, 1);
}

TEST_F(SearchWindow, ExitWhileIdleDestroysTheWindowAndQuits)
{
    ASSERT_NE(open("192.0.2.14"), nullptr);
    headless_menu(window, SEARCH_ID_EXIT);
    // Exit while idle destroys the window and posts a quit, so the next GetMessageA returns 0.
    EXPECT_EQ(headless_find_window(SEARCH_WINDOW_CLASS), nullptr);
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
    // The window no longer exists, so the handle is dropped.
    window = nullptr;
}

TEST_F(SearchWindow, CloseWhileSearchingStopsAndQuits)
{
    blockAt("192.0.2.15");
    ASSERT_NE(open("192.0.2.14"), nullptr);
    headless_click(child(SEARCH_ID_START_UP));
    ASSERT_TRUE(waitBlockedOn("192.0.2.15"));
    headless_close(window);
    // Closing stops the search at once, before the held query returns.
    EXPECT_EQ(searchWin.searchState, 0);
    // The box after the close has no owner window.
    ASSERT_NO_FATAL_FAILURE(expectOneBox("stop_searchthread done.", "info", nullptr));
    // The window stays; the loop ends.
    EXPECT_EQ(headless_find_window(SEARCH_WINDOW_CLASS), window);
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
    // The held query is let go so its thread can end; no query follows it.
    fake_release();
    ASSERT_TRUE(pumpUntil([] { return searchThreadsRunning() == 0; }));
    EXPECT_EQ(fake_asked().size(), 1u);
}

TEST_F(SearchWindow, QueryEndSessionBox)
{
    ASSERT_NE(open("192.0.2.14"), nullptr);
    // The session-end query is answered with an info box naming the message.
    SendMessageA(window, WM_QUERYENDSESSION, 0, 0);
    headless_box box;
    ASSERT_TRUE(headless_box_at(0, &box));
    EXPECT_STREQ(box.text, "WM_QUERYENDSESSION");
    EXPECT_STREQ(box.caption, "info");
}

TEST_F(SearchWindow, SaveOverwriteDeletesTheChosenFileAndTheNextAnswerGoesThere)
{
    // The file exists before the save so that its deletion can be seen.
    writeFile("chosen.txt", "old line\n");
    answer("192.0.2.15");
    blockAt("192.0.2.15");
    ASSERT_NE(open("192.0.2.14"), nullptr);
    headless_click(child(SEARCH_ID_START_UP));
    ASSERT_TRUE(waitBlockedOn("192.0.2.15"));

    // "chosen" is typed without an extension; the dialog's "txt" default extension makes it
    // chosen.txt.
    headless_queue_file_answer("chosen");
    headless_menu(window, SEARCH_ID_SAVE_OVERWRITE);
    ASSERT_EQ(headless_file_dialog_count(), 1);
    headless_file_dialog dialog;
    ASSERT_TRUE(headless_file_dialog_at(0, &dialog));
    EXPECT_TRUE(dialog.save);
    EXPECT_EQ(dialog.owner, window);
    EXPECT_STREQ(dialog.title, "Save (overwrite) File Name");
    EXPECT_STREQ(dialog.initial_file, "192.0.2.14.txt");
    EXPECT_STREQ(dialog.filter, "Text Files (*.TXT)|*.txt|All Files (*.*)|*.*|");
    EXPECT_STREQ(dialog.default_ext, "txt");
    // The overwrite prompt flag is the only dialog flag, and the name buffer holds 260 characters.
    EXPECT_EQ(dialog.flags, OFN_OVERWRITEPROMPT);
    EXPECT_EQ(dialog.max_file, 260u);
    EXPECT_STREQ(searchLogName, "chosen.txt");
    // A successful choice beeps once.
    EXPECT_EQ(headless_beep_count(), 1);
    struct stat st;
    // Save (overwrite) deletes the chosen file at once, before anything is written to it.
    EXPECT_NE(stat("chosen.txt", &st), 0);

    releaseFrom("192.0.2.15");
    // The held answer, released after the save, goes to the new log, and nothing of it is written
    // to the old one.
    ASSERT_TRUE(pumpUntil([] { return fileLines("chosen.txt").size() == 1; }));
    EXPECT_EQ(fileLines("chosen.txt")[0].substr(0, 10), "192.0.2.15");
    EXPECT_EQ(fileText("192.0.2.14.txt"), "");
}

TEST_F(SearchWindow, SaveAppendKeepsTheFileAndCancelChangesNothing)
{
    writeFile("kept.txt", "old line\n");
    ASSERT_NE(open("192.0.2.14"), nullptr);
    // With no answer queued, the dialog acts as cancelled: the log name stays and no beep sounds.
    headless_menu(window, SEARCH_ID_SAVE_APPEND);  // nothing queued: cancel
    EXPECT_STREQ(searchLogName, "192.0.2.14.txt");
    EXPECT_EQ(headless_beep_count(), 0);

    headless_queue_file_answer("kept.txt");
    headless_menu(window, SEARCH_ID_SAVE_APPEND);
    headless_file_dialog dialog;
    // Index 1 is this second dialog; index 0 was the cancelled one.
    ASSERT_TRUE(headless_file_dialog_at(1, &dialog));
    EXPECT_STREQ(dialog.title, "Save (append) File Name");
    EXPECT_EQ(dialog.flags, OFN_OVERWRITEPROMPT);
    EXPECT_STREQ(searchLogName, "kept.txt");
    EXPECT_EQ(headless_beep_count(), 1);
    // Append keeps the file's old content.
    EXPECT_EQ(fileText("kept.txt"), "old line\n");
    headless_pump();
    headless_op op;
    // The log name painted at (66, 92) follows the chosen file.
    ASSERT_TRUE(textAt(window, 66, 92, &op));
    EXPECT_STREQ(op.text, "kept.txt");
}

TEST_F(SearchWindow, HostLabelFollowsTheTypedAddressAndOnlyTheLatestAnswer)
{
    ASSERT_NE(open("192.0.2.10"), nullptr);
    ASSERT_EQ(label_requests().size(), 1u);
    clock_fake_step_ms(1000);
    ASSERT_TRUE(headless_set_user_text(child(SEARCH_ID_START_ADDRESS), "192.0.2.20"));
    ASSERT_EQ(label_requests().size(), 2u);
    EXPECT_EQ(label_requests()[1].text, "192.0.2.20");
    // The same text again starts no look-up; nor does a change within the
    // same clock tick.
    ASSERT_TRUE(headless_set_user_text(child(SEARCH_ID_START_ADDRESS), "192.0.2.20"));
    ASSERT_TRUE(headless_set_user_text(child(SEARCH_ID_START_ADDRESS), "192.0.2.21"));
    EXPECT_EQ(label_requests().size(), 2u);

    HWND label = child(SEARCH_ID_HOST_LABEL);
    const label_request older = label_requests()[0];
    const label_request newer = label_requests()[1];
    // Answers from worker threads, the newer first.
    std::thread([&] { SendMessageA(newer.target, WM_SETTEXT, 0, (LPARAM) "new.test"); }).detach();
    ASSERT_TRUE(pumpUntil([&] { return textOf(label) == "new.test"; }));
    std::atomic<bool> sent{false};
    std::thread([&] {
        // The older request's answer arrives last and must not replace the label set by the newer
        // one.
        SendMessageA(older.target, WM_SETTEXT, 0, (LPARAM) "old.test");
        sent = true;
    }).detach();
    // Waiting until the send has returned means the window has handled the old answer before the
    // label is read.
    ASSERT_TRUE(pumpUntil([&] { return sent.load(); }));
    EXPECT_EQ(textOf(label), "new.test");
}

TEST_F(SearchWindow, FailuresAtOpening)
{
    // One failure each for the address control and the button class.
    headless_fail_creations("SysIPAddress32", 1);
    headless_fail_creations("BUTTON", 1);
    ASSERT_NE(open("192.0.2.10"), nullptr);
    // Both failures are reported, the button's first, with the error code in its text.
    ASSERT_EQ(headless_box_count(), 2);
    headless_box box;
    ASSERT_TRUE(headless_box_at(0, &box));
    EXPECT_STREQ(box.caption, "error createbutton");
    EXPECT_EQ(std::string(box.text).substr(0, 6), "code: ");
    ASSERT_TRUE(headless_box_at(1, &box));
    EXPECT_STREQ(box.caption, "error");
    EXPECT_EQ(std::string(box.text).substr(0, 9), "IP EDIT: ");
    // The failed address control is the start address, so no child with that id exists.
    EXPECT_EQ(child(SEARCH_ID_START_ADDRESS), nullptr);
    // Without its start-address control the window still searches (from no
    // address: nothing is asked).
    headless_click(child(SEARCH_ID_START_UP));
    EXPECT_TRUE(pumpUntil([] { return searchThreadsRunning() == 0; }));
}

TEST_F(SearchWindow, ATimerThatCannotStartEndsTheOpening)
{
    // The next timer creation fails, which makes searchWindowCreate return nullptr after showing a
    // box.
    headless_fail_timers(1);
    EXPECT_EQ(searchWindowCreate(GetModuleHandleA(nullptr), "192.0.2.10"), nullptr);
    headless_box box;
    ASSERT_TRUE(headless_box_at(0, &box));
    EXPECT_STREQ(box.text, "error in SetTimer time (swin)");
    EXPECT_STREQ(box.caption, "error(swin)");
}

TEST_F(SearchWindow, AWindowThatCannotBeMadeReturnsZero)
{
    // The main window itself cannot be created, so openSearchWindow returns 0 and shows an error
    // box.
    headless_fail_creations(SEARCH_WINDOW_CLASS, 1);
    EXPECT_EQ(openSearchWindow(GetModuleHandleA(nullptr), "192.0.2.10"), 0);
    headless_box box;
    ASSERT_TRUE(headless_box_at(0, &box));
    EXPECT_EQ(std::string(box.text).substr(0, 9), "error id=");
    EXPECT_STREQ(box.caption, "error");
}

TEST_F(SearchWindow, TheLoopReturnsOnCloseAndSealsTheLog)
{
    int exitCode = -1;
    // openSearchWindow creates the window and runs its loop on this thread until the loop ends.
    std::thread owner([&] { exitCode = openSearchWindow(GetModuleHandleA(nullptr), "192.0.2.14"); });
    HWND found = nullptr;
    // The window is polled for up to about 5 s, 1 ms at a time, since the thread creates it at
    // some point after starting.
    for (int i = 0; i < 5000 && found == nullptr; i++) {
        found = headless_find_window(SEARCH_WINDOW_CLASS);
        if (found == nullptr)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(found, nullptr);
    headless_close(found);
    owner.join();
    // Closing ends the loop, and openSearchWindow returns 0.
    EXPECT_EQ(exitCode, 0);
    // After the loop has ended the log is sealed: appending a line returns -1.
    EXPECT_EQ(appendLogLine("after the end"), -1);
}

}  // namespace
