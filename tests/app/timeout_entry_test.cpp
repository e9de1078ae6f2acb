// Tests of the timeout entry: what the "timeout" button makes of each text,
// and the state colour behind "ms".
#include "main_window_fixture.h"

#include "app/main_ids.h"
#include "ntp/text/value_text.h"

namespace {

// One typed entry text, with the state, the stored timeout and the entry's text expected after the
// button is pressed, starting from 300 ms.
struct timeout_case {
    const char *text;
    int state;
    int timeoutMs;
    const char *shown;  // the entry's text afterwards
};

// Shared by the pure function test and the window test. Empty text keeps the current 300, zero and
// blanks give 1, a number past int range gives 2147483647, and rejected text stays as typed.
const timeout_case cases[] = {
    {"250", TIMEOUT_ACCEPTED, 250, " 250"},
    {"0", TIMEOUT_ACCEPTED, 1, "   1"},
    {"", TIMEOUT_ACCEPTED, 300, " 300"},
    {"-5", TIMEOUT_REJECTED, 300, "-5"},
    {"abc", TIMEOUT_REJECTED, 300, "abc"},
    {"2.5", TIMEOUT_REJECTED, 300, "2.5"},
    {" 42 ", TIMEOUT_ACCEPTED, 42, "  42"},
    {"   ", TIMEOUT_ACCEPTED, 1, "   1"},
    {"99999999999999999999", TIMEOUT_ACCEPTED, 2147483647, "2147483647"},
};

TEST(TimeoutText, EachCase)
{
    for (const timeout_case &c : cases) {
        SCOPED_TRACE(c.text);
        timeout_outcome o = timeout_text_apply(c.text, 300);
        EXPECT_EQ(o.state, c.state);
        EXPECT_EQ(o.timeoutMs, c.timeoutMs);
        // writeBack is 1 exactly when the text is accepted, which is when the entry is rewritten
        // in its padded form.
        EXPECT_EQ(o.writeBack, c.state == TIMEOUT_ACCEPTED ? 1 : 0);
    }
    // A null text keeps whatever current timeout is passed in.
    EXPECT_EQ(timeout_text_apply(nullptr, 77).timeoutMs, 77);
}

TEST_F(MainWindowTest, TimeoutButtonAppliesTheEntry)
{
    writeHosts(1);
    open();
    HWND entry = child(ID_TIMEOUT_ENTRY);
    for (const timeout_case &c : cases) {
        SCOPED_TRACE(c.text);
        mainWin.timeoutMs = 300;
        headless_set_user_text(entry, c.text);
        // Typing alone moves the state to editing, and the "ms" background turns yellow before any
        // click.
        EXPECT_EQ(mainWin.timeoutState, TIMEOUT_EDITING);
        headless_ops_clear();
        headless_pump();
        headless_op op;
        ASSERT_TRUE(headless_find_text("ms", &op));
        EXPECT_EQ(op.bk_colour, RGB(250, 250, 0));

        // After the click, the state and the stored timeout follow the case, and the "ms"
        // background takes the new state's colour.
        headless_click(child(ID_TIMEOUT_BUTTON));
        EXPECT_EQ(mainWin.timeoutState, c.state);
        EXPECT_EQ(mainWin.timeoutMs, c.timeoutMs);
        EXPECT_EQ(textOf(entry), c.shown);
        headless_ops_clear();
        headless_pump();
        ASSERT_TRUE(headless_find_text("ms", &op));
        EXPECT_EQ(op.bk_colour, (COLORREF)stateColour(c.state));
    }
}

}  // namespace
