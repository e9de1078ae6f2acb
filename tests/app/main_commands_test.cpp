// Tests of the main window's commands: the menus, the top-line buttons and
// every cell of a host row, each through the WM_COMMAND a click or an edit
// causes, and what the user then sees (rows, boxes, dialogs, files, the
// Explain window). No test here sends a packet: a check is made to fail
// before it gets a socket, and a look-up before its worker starts.
#include "main_window_fixture.h"
#include "argument_recorder.h"

#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <thread>

#include "app/main_commands.h"
#include "app/main_ids.h"
#include "app/relaunch.h"
#include "app/relaunch_fake.h"
#include "explain/explain_window.h"
#include "hostlist/host_file.h"
#include "ntp/resolve_workers.h"
#include "platform/net/net_fake.h"
#include "platform/net/winsock.h"
#include "support/thread_fake.h"
#include "tests/common/test_window.h"

namespace {

// Private message of the driver window: a posted one sits in the queue until some message loop
// dispatches it, and driverProc then runs the stored step.
constexpr UINT WM_DRIVER_STEP = WM_USER + 50;
// Kept at namespace scope because driverProc is a plain window procedure with no other path to
// test state; duringNextLoop sets it and TearDown clears it.
std::function<void()> driverStep;

// Runs and consumes the step message, and hands every other message to the default procedure, so
// the driver window behaves as an ordinary window otherwise.
LRESULT CALLBACK driverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DRIVER_STEP) {
        // Guards against a step message that arrives after TearDown cleared driverStep: calling an
        // empty std::function would throw std::bad_function_call.
        if (driverStep)
            driverStep();
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Fixture for commands that send no packet; its helpers read the rows by screen position and let a
// test act from inside the nested loop of a command that has not returned yet.
class MainCommandsTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        // Undoes each per-test hook (driver step, relaunch program, thread failure) before the
        // base teardown, so no fake setting carries into the next test.
        driverStep = nullptr;
        relaunch_fake_program(nullptr);
        thread_fake_fail_next(0);
        MainWindowTest::TearDown();
    }

    // Reads the host edit of on-screen row r, so it follows the page shown, not list entry r:
    // after ID_NEXT with pageTop 11, hostField(0) is "h11.test".
    std::string hostField(int r) { return textOf(child(ID_ROW_HOST + r)); }

    // Runs step inside the nested loop of whatever command follows.
    void duringNextLoop(std::function<void()> step)
    {
        // The step is posted, not called, so it runs only once a loop dispatches it: with ID_HELP
        // that is the Explain window's loop, entered before command() returns.
        HWND driver = makeTestWindow("CommandsTestDriver", driverProc);
        ASSERT_NE(driver, nullptr);
        driverStep = std::move(step);
        PostMessageA(driver, WM_DRIVER_STEP, 0, 0);
    }

    // The texts drawn in the open Explain window; closes it.
    static std::vector<std::string> readAndCloseExplain()
    {
        // Empty when no Explain window is open; otherwise every text drawn on it, in drawing
        // order, so callers index shown[0] to shown[2].
        std::vector<std::string> shown;
        HWND w = headless_find_window("Explain");
        if (w == nullptr)
            return shown;
        for (const headless_op &op : opsOn(w))
            if (op.kind == HEADLESS_TEXT_OUT)
                shown.push_back(op.text);
        // Closing Explain ends its nested loop, which lets the command that opened it return to
        // the test.
        headless_close(w);
        return shown;
    }
};

// ---- File and Edit menus ----------------------------------------------------------

TEST_F(MainCommandsTest, ReadReplaceAsksForAFileAndReplacesTheList)
{
    // Three hosts are loaded first so the test can tell a replaced list from an appended one;
    // x2.test carries full saved fields, so its code "GPS" reaches row 1.
    writeHosts(3);
    writeFile("other.txt", "x1.test\nx2.test 0 192.0.2.2 40 0.125 4 2 GPS\n");
    open();
    // Taken by the next file dialog; with none queued the dialog counts as cancelled, as
    // CancelledReadChangesNothing relies on.
    headless_queue_file_answer("other.txt");
    command(ID_READ_REPLACE);

    headless_file_dialog dialog{};
    ASSERT_TRUE(headless_file_dialog_at(0, &dialog));
    EXPECT_FALSE(dialog.save);
    EXPECT_EQ(dialog.owner, window);
    EXPECT_STREQ(dialog.title, "Read(replace)");
    EXPECT_STREQ(dialog.initial_file, "ntphosts.txt");
    EXPECT_STREQ(dialog.filter, "Text Files (*.TXT)|*.txt|All Files (*.*)|*.*|");
    EXPECT_STREQ(dialog.default_ext, "txt");
    EXPECT_EQ(dialog.flags & OFN_HIDEREADONLY, (DWORD)OFN_HIDEREADONLY);
    EXPECT_EQ(dialog.max_file, 260u);

    EXPECT_EQ(countHl(), 2);
    EXPECT_EQ(hostField(0), "x1.test");
    EXPECT_EQ(hostField(1), "x2.test");
    EXPECT_EQ(textOf(child(ID_ROW_CODE + 1)), "GPS");
    // The replaced list has two entries, so the third row is free and its host edit empty.
    EXPECT_EQ(hostField(2), "");
    headless_op op;
    EXPECT_TRUE(headless_find_text("  2  ", &op));  // the header, repainted
}

TEST_F(MainCommandsTest, ReadReplaceThatCannotReadKeepsTheList)
{
    writeHosts(3);
    // A folder named like a text file exists but cannot be read as one, so the loop covers both a
    // missing path and an unreadable one.
    ASSERT_EQ(mkdir("folder.txt", 0700), 0);
    open();
    // For each path the list stays the three original hosts and exactly one box is added, so a
    // failed read never half-replaces the list.
    for (const char *path : {"missing.txt", "folder.txt"}) {
        SCOPED_TRACE(path);
        int boxes = headless_box_count();
        headless_queue_file_answer(path);
        command(ID_READ_REPLACE);
        EXPECT_EQ(countHl(), 3);
        EXPECT_STREQ(hlName(0), "h00.test");
        EXPECT_EQ(hostField(2), "h02.test");
        EXPECT_EQ(headless_box_count(), boxes + 1);  // the reader says why
    }
    rmdir("folder.txt");
}

TEST_F(MainCommandsTest, CancelledReadChangesNothing)
{
    writeHosts(3);
    open();
    // Neither command gets a queued answer, so both dialogs open and both cancel; the count of 2
    // shows each command still asked.
    command(ID_READ_REPLACE);  // no answer queued: the dialog is cancelled
    command(ID_READ_APPEND);
    EXPECT_EQ(headless_file_dialog_count(), 2);
    EXPECT_EQ(countHl(), 3);
    EXPECT_EQ(headless_box_count(), 0);
}

TEST_F(MainCommandsTest, ReadAppendTwiceListsEveryHostTwice)
{
    writeHosts(2);
    writeFile("more.txt", "m1.test\nm2.test\n");
    open();
    headless_queue_file_answer("more.txt");
    headless_queue_file_answer("more.txt");
    command(ID_READ_APPEND);
    command(ID_READ_APPEND);
    headless_file_dialog dialog{};
    ASSERT_TRUE(headless_file_dialog_at(1, &dialog));
    EXPECT_STREQ(dialog.title, "Read(append)");
    ASSERT_EQ(countHl(), 6);
    // Append keeps the existing entries first and adds the file's hosts at the end each time,
    // duplicates included: 2 + 2 + 2 = 6.
    const char *names[] = {"h00.test", "h01.test", "m1.test", "m2.test", "m1.test", "m2.test"};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(hostField(i), names[i]) << i;
}

TEST_F(MainCommandsTest, SavesWriteTheHostFileOfTheCurrentFolder)
{
    // other.txt is read through the dialog; the saves must still write ntphosts.txt and leave
    // other.txt exactly as it was read.
    writeFile("other.txt", "o1.test\n");
    writeHosts(1);
    open();
    headless_queue_file_answer("other.txt");
    command(ID_READ_REPLACE);
    // A response time of 17 on entry 0 shows up as the fourth field of the saved line; fields
    // never filled in are written as "-" or -1.
    setHlResp(0, 17);
    command(ID_SAVE_OVERWRITE);
    EXPECT_EQ(fileText("ntphosts.txt"), "o1.test 0 - 17        0.000 -1 -1 -\n");
    EXPECT_EQ(fileText("other.txt"), "o1.test\n");
    command(ID_SAVE_APPEND);
    EXPECT_EQ(fileText("ntphosts.txt"), "o1.test 0 - 17        0.000 -1 -1 -\n"
                                        "o1.test 0 - 17        0.000 -1 -1 -\n");
    // Only the read opened a dialog: neither save asks for a file name.
    EXPECT_EQ(headless_file_dialog_count(), 1);
    EXPECT_EQ(headless_box_count(), 0);
}

TEST_F(MainCommandsTest, InitAndClearResponseRefreshTheRows)
{
    writeFile("ntphosts.txt", "a.test 0 192.0.2.1 20 0.5 4 2 GPS\nb.test 0 192.0.2.2 30 0.25 4 1 PPS\n");
    open();
    EXPECT_EQ(textOf(child(ID_ROW_CODE + 1)), "PPS");

    // Clearing responses keeps every host but empties its code and response, so row 1's code cell
    // goes from "PPS" to "".
    command(ID_CLEAR_RESPONSE);
    EXPECT_EQ(countHl(), 2);
    EXPECT_EQ(hostField(1), "b.test");
    EXPECT_EQ(textOf(child(ID_ROW_CODE + 1)), "");
    EXPECT_EQ(hlResp(1), HL_RESP_NONE);

    command(ID_INIT_ALL);
    EXPECT_EQ(countHl(), 0);
    EXPECT_EQ(hostField(0), "");
    // After init the list is empty; a free row's code cell shows "-", unlike an existing host with
    // no code, which shows "".
    EXPECT_EQ(textOf(child(ID_ROW_CODE + 0)), "-");
}

// ---- Help, About, Exit and the top line ------------------------------------------

TEST_F(MainCommandsTest, HelpOpensTheExplainWindowWithTheHelpPage)
{
    writeHosts(1);
    open();
    std::vector<std::string> shown;
    // Set before the command because ID_HELP does not return while the Explain window runs its
    // loop; the step reads and closes it from inside.
    duringNextLoop([&] { shown = readAndCloseExplain(); });
    command(ID_HELP);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0], "first, click linenumber to resolve ..");
    EXPECT_EQ(shown[1], "---");
    EXPECT_EQ(shown[2].rfind("file:///", 0), 0u) << shown[2];
    EXPECT_NE(shown[2].find("/help.html"), std::string::npos);
    // Closing Explain leaves the main window open: help ends with the main window as it was.
    EXPECT_EQ(headless_find_window("Explain"), nullptr);
    EXPECT_NE(headless_find_window("MAIN"), nullptr);
}

TEST_F(MainCommandsTest, MainWindowClosedWhileExplainIsOpenRunsUntilExplainIsClosed)
{
    writeHosts(1);
    open();
    // Destroying the main window while the Explain loop runs sends the main window's quit into
    // that loop.
    duringNextLoop([&] { DestroyWindow(window); });
    command(ID_HELP);
    // The Explain loop took the main window's quit and returned; its window
    // is still open, so the program's loop goes on until the user closes it.
    HWND explain = headless_find_window("Explain");
    ASSERT_NE(explain, nullptr);
    EXPECT_EQ(headless_find_window("MAIN"), nullptr);
    std::atomic<bool> closed{false};
    // Closes Explain after 100 ms from another thread, by which time the test is inside its own
    // GetMessage loop, as a user acting later would be.
    std::thread user([explain, &closed] {
        Sleep(100);
        headless_close(explain);
        closed = true;
    });
    MSG msg{};
    int got;
    // Plays the program's loop: it ends when GetMessage returns 0 on a quit, or -1 on error.
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0)
        DispatchMessageA(&msg);
    // Taken at once after the loop ends: if the loop ended on a quit that came before Explain
    // closed, the window is still open here.
    const bool explainOpenAtEnd = headless_find_window("Explain") != nullptr;
    // Waits until the thread has closed Explain before joining it and checking.
    pumpUntil([&] { return closed.load(); });
    user.join();
    EXPECT_EQ(got, 0);
    EXPECT_FALSE(explainOpenAtEnd) << "the program's loop ended while Explain was open";
}

TEST_F(MainCommandsTest, MainWindowAndExplainClosedTogetherEndTheProgramLoop)
{
    writeHosts(1);
    open();
    // Both quits reach the Explain loop as one; the program's loop still
    // gets its own.
    duringNextLoop([&] {
        headless_close(headless_find_window("Explain"));
        DestroyWindow(window);
    });
    command(ID_HELP);
    EXPECT_EQ(headless_find_window("Explain"), nullptr);
    MSG msg{};
    // A 0 here shows a quit is still queued for the outer loop after the Explain loop took its
    // own.
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
}

TEST_F(MainCommandsTest, AboutAndExit)
{
    writeHosts(1);
    open();
    command(ID_ABOUT);
    headless_box box{};
    ASSERT_TRUE(headless_box_at(0, &box));
    EXPECT_STREQ(box.caption, "about Tikora");
    EXPECT_EQ(box.owner, window);

    // Exit destroys the main window and leaves a quit queued, so a following GetMessage returns 0.
    command(ID_EXIT);
    EXPECT_EQ(headless_find_window("MAIN"), nullptr);
    MSG msg{};
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
}

TEST_F(MainCommandsTest, PagingAndTimeoutThroughTheDispatch)
{
    writeHosts(30);
    open();
    click(ID_NEXT);
    // One Next moves pageTop from 0 to 11, and row 0 then shows entry 11.
    EXPECT_EQ(mainWin.pageTop, 11);
    EXPECT_EQ(hostField(0), "h11.test");
    click(ID_PREV);
    EXPECT_EQ(hostField(0), "h00.test");

    // Typing into the timeout entry puts it in the editing state; only the button stores the
    // value, 250 ms here, and marks it accepted.
    ASSERT_TRUE(headless_set_user_text(child(ID_TIMEOUT_ENTRY), "250"));
    EXPECT_EQ(mainWin.timeoutState, TIMEOUT_EDITING);
    click(ID_TIMEOUT_BUTTON);
    EXPECT_EQ(mainWin.timeoutMs, 250);
    EXPECT_EQ(mainWin.timeoutState, TIMEOUT_ACCEPTED);
}

TEST_F(MainCommandsTest, RowCommandsWaitForTheWindowAndTheRefresh)
{
    writeHosts(2);
    open();
    // Row commands act only with mainReady set and rowsBusy clear; each case below leaves the two
    // hosts in place.
    mainWin.mainReady = 0;
    click(ID_ROW_DELETE + 0);
    EXPECT_EQ(countHl(), 2);
    mainWin.mainReady = 1;
    mainWin.rowsBusy = 1;
    click(ID_ROW_DELETE + 0);
    EXPECT_EQ(countHl(), 2);
    mainWin.rowsBusy = 0;
    // Menu commands act in either case.
    mainWin.mainReady = 0;
    // Menu commands do not check mainReady: init empties the list even with it cleared.
    command(ID_INIT_ALL);
    EXPECT_EQ(countHl(), 0);
    mainWin.mainReady = 1;
    // Ids of no command, and plain text cells, do nothing.
    for (int id : {0, 1, 6, 1013, 1500, 1600, 1800, 1112, 2047, 2100, 65535}) {
        headless_menu(window, id);
        EXPECT_EQ(countHl(), 0) << id;
    }
}

// ---- Number cell: resolve --------------------------------------------------------------

TEST_F(MainCommandsTest, ResolveOfADottedNameTakesItOverWithoutALookup)
{
    // The host name is already a dotted address, so resolve takes it over as the address instead
    // of starting a look-up.
    writeFile("ntphosts.txt", "192.0.2.8\n");
    open();
    headless_op op;
    EXPECT_TRUE(headless_find_text("resolve host and Send packet", &op));
    // A worker, if one were started, would fail at once and write "Error".
    thread_fake_fail_next(1);
    click(ID_ROW_RESOLVE + 0);
    EXPECT_STREQ(hlAddressOf(0), "192.0.2.8");
    EXPECT_EQ(hlBusy(0), 0);
    EXPECT_EQ(hlResp(0), HL_RESP_NONE);  // nothing was asked
    // Still counted as a resolve click although no look-up ran; after a counted click the repaint
    // no longer draws the hint line.
    EXPECT_EQ(mainWin.resolveClicks, 1);
    EXPECT_EQ(cellColour(child(ID_ROW_CHECK + 0)), RGB(32, 255, 32));
    EXPECT_EQ(cellText(child(ID_ROW_IPV4 + 0)), "C 192.0.2.8");
    headless_ops_clear();
    InvalidateRect(window, nullptr, TRUE);
    headless_pump();
    EXPECT_FALSE(headless_find_text("resolve host and Send packet", &op));
}

TEST_F(MainCommandsTest, ResolveOfNoNameOrABadNameIsNotCounted)
{
    writeHosts(0);
    open();
    // A name with a blank and a free row with no name are both refused, so neither counts as a
    // resolve and the hint is still drawn.
    ASSERT_TRUE(headless_set_user_text(child(ID_ROW_HOST + 0), "bad name"));
    click(ID_ROW_RESOLVE + 0);  // a blank in the name
    click(ID_ROW_RESOLVE + 1);  // a free row
    EXPECT_EQ(mainWin.resolveClicks, 0);
    EXPECT_STREQ(hlAddressOf(0), "");
    headless_op op;
    headless_ops_clear();
    InvalidateRect(window, nullptr, TRUE);
    headless_pump();
    EXPECT_TRUE(headless_find_text("resolve host and Send packet", &op));
}

TEST_F(MainCommandsTest, FailedLookupShowsItsCodeInTheAddressCell)
{
    writeHosts(2);
    open();
    thread_fake_fail_next(1);  // no worker: the look-up fails with 11002
    click(ID_ROW_RESOLVE + 1);
    EXPECT_EQ(mainWin.resolveClicks, 1);
    EXPECT_STREQ(hlAddressOf(1), "Error");
    EXPECT_EQ(hlResolveError(1), 11002);
    // The address cell shows the look-up's error code followed by its text, in its own colour, and
    // no box opens.
    EXPECT_EQ(cellText(child(ID_ROW_IPV4 + 1)), "11002  NAa NFound");
    EXPECT_EQ(cellColour(child(ID_ROW_IPV4 + 1)), RGB(190, 130, 135));
    EXPECT_EQ(headless_box_count(), 0);
}

TEST_F(MainCommandsTest, OutcomeForAnotherPageIsKeptWithoutACheck)
{
    writeHosts(30);
    open();
    // On the second page (top 11), startResolveName is called directly for entry 3, which is off
    // screen, as a late outcome of an earlier request would arrive.
    click(ID_NEXT);
    // A failed outcome of a request made on the first page arrives now.
    thread_fake_fail_next(1);
    ASSERT_EQ(startResolveName(3, window, 0), RESOLVE_NOT_STARTED);
    // The entry still takes the failed outcome, but the page and its rows stay as the user left
    // them.
    EXPECT_STREQ(hlAddressOf(3), "Error");
    EXPECT_EQ(mainWin.pageTop, 11);
    EXPECT_EQ(hostField(0), "h11.test");
}

// ---- Host-name field ----------------------------------------------------------------------

TEST_F(MainCommandsTest, TypingIntoAFreeRowFillsTheRunUpToIt)
{
    writeHosts(1);
    open();
    // Typing into row 3 when only entry 0 exists creates entries 1 and 2 with empty names, so the
    // list stays contiguous and counts 4; the dotted name also becomes entry 3's address.
    ASSERT_TRUE(headless_set_user_text(child(ID_ROW_HOST + 3), "192.0.2.5"));
    headless_pump();
    EXPECT_EQ(countHl(), 4);
    EXPECT_STREQ(hlName(1), "");
    EXPECT_STREQ(hlName(2), "");
    EXPECT_STREQ(hlName(3), "192.0.2.5");
    EXPECT_STREQ(hlAddressOf(3), "192.0.2.5");
    EXPECT_EQ(cellColour(child(ID_ROW_CHECK + 3)), RGB(32, 255, 32));
    headless_op op;
    headless_ops_clear();
    InvalidateRect(window, nullptr, TRUE);
    headless_pump();
    EXPECT_TRUE(headless_find_text("  4  ", &op));
}

TEST_F(MainCommandsTest, FocusAloneCreatesNoHosts)
{
    writeHosts(1);
    open();
    // Moving focus through free rows and away creates nothing; only a typed change adds entries.
    headless_focus(child(ID_ROW_HOST + 5));
    headless_focus(child(ID_ROW_HOST + 2));
    headless_focus(nullptr);
    EXPECT_EQ(countHl(), 1);
    // Typing and taking it all back leaves the emptied host in place.
    ASSERT_TRUE(headless_type(child(ID_ROW_HOST + 1), "x"));
    ASSERT_TRUE(headless_type(child(ID_ROW_HOST + 1), "\b"));
    EXPECT_EQ(countHl(), 2);
    EXPECT_STREQ(hlName(1), "");
}

TEST_F(MainCommandsTest, EditedNameDropsTheOldAddressAndResult)
{
    writeFile("ntphosts.txt", "a.test 0 192.0.2.1 20 0.5 4 2 GPS\n");
    open();
    // Emptying the name drops the address, the response time and the code together, keeping the
    // entry.
    ASSERT_TRUE(headless_set_user_text(child(ID_ROW_HOST + 0), ""));
    EXPECT_EQ(countHl(), 1);
    EXPECT_STREQ(hlName(0), "");
    EXPECT_STREQ(hlAddressOf(0), "");
    EXPECT_EQ(hlResp(0), HL_RESP_NONE);
    EXPECT_EQ(textOf(child(ID_ROW_CODE + 0)), "");

    // Focus changes of an unchanged name keep what the entry holds.
    setHlAddress(0, "192.0.2.9");
    setHlResp(0, 33);
    headless_focus(child(ID_ROW_HOST + 0));
    headless_focus(nullptr);
    EXPECT_STREQ(hlAddressOf(0), "192.0.2.9");
    EXPECT_EQ(hlResp(0), 33);

    // A dotted name becomes the address and keeps the old result.
    ASSERT_TRUE(headless_set_user_text(child(ID_ROW_HOST + 0), "192.0.2.44"));
    EXPECT_STREQ(hlAddressOf(0), "192.0.2.44");
    EXPECT_EQ(hlResp(0), 33);
}

// ---- Send cell --------------------------------------------------------------------------------

TEST_F(MainCommandsTest, SendNeedsADottedAddress)
{
    // No address, the address "Error", and an empty quoted address: none of the three starts a
    // check, so no box appears.
    writeFile("ntphosts.txt", "a.test\nb.test 11001 Error\nc.test 0 \"\"\n");
    open();
    for (int r : {0, 1, 2}) {
        click(ID_ROW_CHECK + r);
        EXPECT_EQ(headless_box_count(), 0) << r;
    }
}

TEST_F(MainCommandsTest, FailedCheckShowsItsBoxAndTheRow)
{
    writeFile("ntphosts.txt", "a.test 0 192.0.2.1 20 0.5 4 2 GPS\n");
    open();
    // The socket request fails, so the check stops before any packet and reports in a box; the row
    // then shows no response.
    net_fake_fail_next(NET_SOCKET, 10055);
    click(ID_ROW_CHECK + 0);
    headless_box box{};
    ASSERT_TRUE(headless_box_at(0, &box));
    EXPECT_STREQ(box.text, "rc=1:cannot get s-socket");
    EXPECT_STREQ(box.caption, "error at ntproto");
    EXPECT_EQ(hlResp(0), HL_RESP_NONE);
    EXPECT_EQ(textOf(child(ID_ROW_RESPONSE + 0)), " - ");
    EXPECT_EQ(textOf(child(ID_ROW_CODE + 0)), "");
}

// While the check's box is open, the user pages or deletes: the rows then
// show the page as it is now, never row r with the old entry.
TEST_F(MainCommandsTest, PageChangedDuringTheErrorBoxRefreshesThePage)
{
    writeHosts(30);
    const struct {
        const char *what;
        int control;
        int pageAfter;
        const char *row2After;
    } cases[] = {
        {"next", ID_NEXT, 11, "h13.test"},
        {"delete above", ID_ROW_DELETE + 0, 0, "h03.test"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case resets the headless state and the list and reopens from the same 30-host file,
        // so the second case does not see the first one's delete.
        headless_reset();
        initHl();
        open();
        // Every entry gets a dotted address so row 2's send cell starts a check.
        for (int i = 0; i < 30; i++)
            setHlAddress(i, "192.0.2.1");
        // Held boxes wait for an answer: the thread waits for the error box, pages or deletes
        // while it is open, then answers OK, so the change happens inside the check's command.
        headless_hold_boxes(true);
        std::thread user([&] {
            ASSERT_TRUE(headless_wait_boxes(1, 10000));
            headless_click(child(c.control));
            headless_queue_box_answer(IDOK);
        });
        net_fake_fail_next(NET_SOCKET, 10055);
        headless_click(child(ID_ROW_CHECK + 2));
        user.join();
        headless_hold_boxes(false);
        headless_pump();
        EXPECT_EQ(mainWin.pageTop, c.pageAfter);
        EXPECT_EQ(hostField(2), c.row2After);
        // Row 0 must match the entry at pageTop: for "delete above" entry 0 is gone, so row 2
        // shows h03.test.
        EXPECT_EQ(hostField(0), hlName(mainWin.pageTop));
        // DEL on row 2 deletes what row 2 shows.
        std::string shown = hostField(2);
        // Names are unique here, so after deleting row 2 its former name must be absent from the
        // whole list, not just from row 2.
        click(ID_ROW_DELETE + 2);
        EXPECT_NE(hostField(2), shown);
        for (int i = 0; i < countHl(); i++)
            EXPECT_NE(shown, hlName(i));
    }
}

// ---- Address cell ------------------------------------------------------------------------------

TEST_F(MainCommandsTest, AddressCellStartsASearchProcessAtTheAddress)
{
    writeFile("ntphosts.txt", "a.test 0 192.0.2.1\nb.test 0 -\n");
    open();
    std::string record = folder.path + "/args";
    std::string script = folder.path + "/stand-in";
    // The relaunch hook makes the address cell start the recorder script, which writes what it was
    // started with into record.
    writeArgumentRecorder(script, record);
    relaunch_fake_program(script.c_str());

    // A "-" address starts nothing, so the record holds only row 0's launch: 2, then -s and the
    // address.
    click(ID_ROW_IPV4 + 1);  // "-": nothing
    click(ID_ROW_IPV4 + 0);
    EXPECT_EQ(takeRecord(record), "2\n-s\n192.0.2.1\n");
    std::remove(script.c_str());
}

// ---- Code cell -----------------------------------------------------------------------------------

TEST_F(MainCommandsTest, DottedReferenceFoundInTheListMovesThePageToIt)
{
    writeHosts(50);
    open();
    // Entry 40's address matches row 2's code; the click moves pageTop to 40, makes entry 40
    // current and colours its number cell apart from the other rows.
    setHlAddress(40, "192.0.2.77");
    setHlCode(2, "192.0.2.77");
    // Redraws the rows so row 2's code cell holds the code set above before it is clicked.
    refreshRows(window, mainWin.pageTop);
    click(ID_ROW_CODE + 2);
    EXPECT_EQ(countHl(), 50);
    EXPECT_EQ(mainWin.pageTop, 40);
    EXPECT_EQ(mainWin.currentHost, 40);
    EXPECT_EQ(hostField(0), "h40.test");
    EXPECT_EQ(cellColour(child(ID_ROW_RESOLVE + 0)), RGB(48, 255, 160));
    EXPECT_EQ(cellColour(child(ID_ROW_RESOLVE + 1)), RGB(224, 224, 224));
}

TEST_F(MainCommandsTest, DottedReferenceNotInTheListIsAdded)
{
    writeHosts(20);
    open();
    // No entry has this address, so it is appended as entry 20, its name and address both the
    // code, with no query; pageTop 15 puts it on row 5 (15 + 5 = 20).
    setHlCode(2, "192.0.2.77");
    refreshRows(window, mainWin.pageTop);
    click(ID_ROW_CODE + 2);
    EXPECT_EQ(countHl(), 21);
    EXPECT_STREQ(hlName(20), "192.0.2.77");
    EXPECT_STREQ(hlAddressOf(20), "192.0.2.77");
    EXPECT_EQ(hlResp(20), HL_RESP_NONE);  // nothing queried
    EXPECT_EQ(mainWin.pageTop, 15);
    EXPECT_EQ(mainWin.currentHost, 20);
    EXPECT_EQ(cellText(child(ID_ROW_RESOLVE + 5)), "20");
    EXPECT_EQ(cellColour(child(ID_ROW_RESOLVE + 5)), RGB(48, 255, 160));
}

TEST_F(MainCommandsTest, OtherReferencesOpenTheExplainWindow)
{
    // A null explanation means the second line must equal explain_refid's text; the anchor is the
    // code percent-encoded, blank as %20 and colon as %3A.
    const struct {
        const char *code;
        const char *line;
        const char *explanation;
        const char *anchor;  // percent-encoded
    } cases[] = {
        {"GPS", "GPS", nullptr, "GPS"},
        {"-", "-", "Error: -", "-"},
        {"Reserved st:16 ", "Reserved st:16 ", "Error: Reserved st:16 ", "Reserved%20st%3A16%20"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        headless_reset();
        writeHosts(3);
        open();
        setHlCode(1, c.code);
        refreshRows(window, mainWin.pageTop);
        std::vector<std::string> shown;
        duringNextLoop([&] { shown = readAndCloseExplain(); });
        click(ID_ROW_CODE + 1);
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown[0], c.line);
        // For "GPS" the second line comes from explain_refid and must mention GPS; for the other
        // codes it is "Error: " followed by the code.
        EXPECT_EQ(shown[1], c.explanation ? c.explanation : explain_refid(c.code));
        EXPECT_NE(shown[1].find(c.explanation ? c.explanation : "GPS"), std::string::npos);
        EXPECT_EQ(shown[2].rfind("file:///", 0), 0u) << shown[2];
        const std::string tail = std::string("/code.html#") + c.anchor;
        ASSERT_GE(shown[2].size(), tail.size());
        EXPECT_EQ(shown[2].substr(shown[2].size() - tail.size()), tail);
        // Opening Explain from a code cell leaves the list unchanged.
        EXPECT_EQ(countHl(), 3);
    }
}

// ---- Delete cell ---------------------------------------------------------------------------------

TEST_F(MainCommandsTest, DeleteRemovesTheHostTheRowShows)
{
    writeHosts(30);
    open();
    click(ID_NEXT);
    // With pageTop 11, row 2 shows entry 13; after the delete entry 14 moves up to 13, row 2 shows
    // h14.test and the page stays put.
    click(ID_ROW_DELETE + 2);  // entry 13
    EXPECT_EQ(countHl(), 29);
    EXPECT_STREQ(hlName(13), "h14.test");
    EXPECT_STREQ(hlName(12), "h12.test");
    EXPECT_EQ(hostField(2), "h14.test");
    EXPECT_EQ(mainWin.pageTop, 11);
    // A free row's DEL changes nothing.
    click(ID_PREV);
    click(ID_NEXT);
    click(ID_NEXT);
    click(ID_NEXT);
    // With pageTop 23 and 29 entries, rows 0 to 5 hold entries 23 to 28 and every later row, row
    // 11 among them, is free.
    ASSERT_EQ(mainWin.pageTop, 23);
    click(ID_ROW_DELETE + 11);
    EXPECT_EQ(countHl(), 29);
}

}  // namespace
