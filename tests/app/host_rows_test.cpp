// Tests of the host rows: paging, the texts written into the rows, the
// owner-drawn cells drawn from the data and kept inside their frames, rows
// beyond the host table, and the refresh guard.
#include "main_window_fixture.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/main_ids.h"
#include "app/paging.h"
#include "ntp/text/value_text.h"

namespace {

TEST(Paging, PageTopTables)
{
    // 30 hosts: Next gives 11, 22, 24, 24; Prev from 24 gives 12, 0.
    int top = 0;
    const int next30[] = {11, 22, 24, 24};
    for (int expected : next30)
        EXPECT_EQ(top = nextPageTop(top, 30), expected);
    EXPECT_EQ(top = prevPageTop(top), 12);
    EXPECT_EQ(top = prevPageTop(top), 0);
    EXPECT_EQ(prevPageTop(0), 0);
    // Prev from a top below a full page goes to 0 rather than below it.
    EXPECT_EQ(prevPageTop(5), 0);
    // 13 hosts: 11, 7, 7.
    top = 0;
    const int next13[] = {11, 7, 7};
    for (int expected : next13)
        EXPECT_EQ(top = nextPageTop(top, 13), expected);
    // 12 hosts or fewer: Next does nothing.
    EXPECT_EQ(nextPageTop(0, 12), 0);
    // With no hosts, Next leaves any top where it is.
    EXPECT_EQ(nextPageTop(3, 0), 3);
    // A full table never pages past its last six hosts.
    top = 0;
    // 200 clicks are more than enough to reach the end; 1018 is 1024 minus 6.
    for (int k = 0; k < 200; k++)
        top = nextPageTop(top, 1024);
    EXPECT_EQ(top, 1018);
}

// Pages by clicking the real buttons, so the row texts, not only pageTop, must follow each step.
TEST_F(MainWindowTest, NextAndPrevPageThroughThirtyHosts)
{
    writeHosts(30);
    open();
    EXPECT_EQ(textOf(mainWin.Mh.host[0]), "h00.test");
    EXPECT_EQ(cellText(mainWin.Mh.resolve[0]), "00");
    const int next[] = {11, 22, 24, 24};
    for (int expected : next) {
        headless_click(child(ID_NEXT));
        headless_pump();
        ASSERT_EQ(mainWin.pageTop, expected);
        char name[16];
        snprintf(name, sizeof name, "h%02d.test", expected);
        EXPECT_EQ(textOf(mainWin.Mh.host[0]), name);
        // The resolve cell is drawn with the plain number, while the control's own text is that
        // number padded by formatInt to four places.
        EXPECT_EQ(cellText(mainWin.Mh.resolve[0]), std::to_string(expected));
        EXPECT_EQ(textOf(mainWin.Mh.resolve[0]), std::string(formatInt("%4d", expected)));
    }
    EXPECT_EQ(textOf(mainWin.Mh.host[5]), "h29.test");
    // At top 24, rows 6 on stand for entries 30 and up, which exist in the table but hold no host.
    EXPECT_EQ(textOf(mainWin.Mh.host[6]), "") << "rows past the list show free entries";
    // A free entry's response reads " - " with spaces, unlike the "-" of a listed host with no
    // dotted address.
    EXPECT_EQ(textOf(mainWin.Mh.respo[6]), " - ");
    EXPECT_EQ(textOf(mainWin.Mh.code[6]), "-");
    EXPECT_EQ(cellText(mainWin.Mh.resolve[6]), "30");

    // No pump is needed: a click changes pageTop at once.
    headless_click(child(ID_PREV));
    EXPECT_EQ(mainWin.pageTop, 12);
    headless_click(child(ID_PREV));
    EXPECT_EQ(mainWin.pageTop, 0);
    EXPECT_EQ(textOf(mainWin.Mh.host[11]), "h11.test");
}

TEST_F(MainWindowTest, NextWithThirteenAndTwelveHosts)
{
    writeHosts(13);
    open();
    const int next[] = {11, 7, 7};
    for (int expected : next) {
        headless_click(child(ID_NEXT));
        EXPECT_EQ(mainWin.pageTop, expected);
    }
    // The headless state is reset before reopening, so the second window starts with none of the
    // first one's pages or boxes.
    headless_reset();
    writeHosts(12);
    open();
    headless_click(child(ID_NEXT));
    // 12 hosts fill exactly one page, so Next stays at 0.
    EXPECT_EQ(mainWin.pageTop, 0);
}

TEST_F(MainWindowTest, RowTextsOfAFreshList)
{
    writeHosts(2);
    open();
    // The row number is written right-aligned in four places.
    EXPECT_EQ(textOf(mainWin.Mh.resolve[1]), "   1");
    EXPECT_EQ(textOf(mainWin.Mh.check[1]), " ! ");
    EXPECT_EQ(textOf(mainWin.Mh.ipv4[1]), "--ipv4--");
    EXPECT_EQ(textOf(mainWin.Mh.respo[1]), "-") << "the address \"-\" is no dotted address";
    EXPECT_EQ(textOf(mainWin.Mh.shift[1]), "-");
    EXPECT_EQ(textOf(mainWin.Mh.vn[1]), "-");
    EXPECT_EQ(textOf(mainWin.Mh.stratum[1]), "-");
    EXPECT_EQ(textOf(mainWin.Mh.code[1]), "-");
}

// Every colour and text here is read from what the cell's painting drew, so the data must be set
// before the refresh that paints it.
TEST_F(MainWindowTest, CellsAreDrawnFromTheDataInTheirColours)
{
    writeHosts(4);
    open();
    // Row 0: a name that is not resolved yet.
    EXPECT_EQ(cellColour(mainWin.Mh.resolve[0]), RGB(224, 224, 224));
    EXPECT_EQ(cellColour(mainWin.Mh.check[0]), RGB(93, 93, 94));
    EXPECT_EQ(cellColour(mainWin.Mh.ipv4[0]), RGB(100, 100, 150));
    EXPECT_EQ(cellText(mainWin.Mh.ipv4[0]), "-");
    EXPECT_EQ(cellColour(mainWin.Mh.shift[0]), RGB(230, 230, 235));
    EXPECT_EQ(cellText(mainWin.Mh.shift[0]), "-");
    EXPECT_EQ(cellColour(mainWin.Mh.del[0]), RGB(220, 220, 60));
    EXPECT_EQ(cellText(mainWin.Mh.del[0]), "DEL");
    EXPECT_EQ(cellText(mainWin.Mh.check[0]), "");

    // Row 1 answered from 192.0.2.1, row 2 failed to resolve, row 3 busy
    // with a look-up, row 4 free.
    setHlAddress(1, "192.0.2.1");
    setHlResp(1, 12);
    setHlShift(1, 0.012);
    setHlAddress(2, "Error");
    setHlResolveError(2, 11001);
    setHlAddress(3, "10.1.2.3");
    setHlBusy(3, 1);
    // Row 1 becomes the current host before the refresh, since the cells are drawn from that
    // state.
    mainWin.currentHost = 1;
    refreshRows(window, 0);
    headless_pump();
    EXPECT_EQ(cellColour(mainWin.Mh.resolve[1]), RGB(48, 255, 160));
    EXPECT_EQ(cellColour(mainWin.Mh.check[1]), RGB(32, 255, 32));
    EXPECT_EQ(cellColour(mainWin.Mh.ipv4[1]), RGB(30, 200, 255));
    // Addresses in 10.x and 192.x gain a class letter before them; loopback forms do not, as
    // AddressCellTexts lists.
    EXPECT_EQ(cellText(mainWin.Mh.ipv4[1]), "C 192.0.2.1");
    EXPECT_EQ(cellText(mainWin.Mh.shift[1]), "+12ms");
    EXPECT_EQ(textOf(mainWin.Mh.respo[1]), " 12 ms");
    EXPECT_EQ(textOf(mainWin.Mh.shift[1]), "+12ms");

    EXPECT_EQ(cellColour(mainWin.Mh.ipv4[2]), RGB(190, 130, 135));
    // A failed look-up shows the code and its short text from resolveErrorText, on a pinkish cell.
    EXPECT_EQ(cellText(mainWin.Mh.ipv4[2]), "11001  Aa NFound");
    EXPECT_EQ(cellColour(mainWin.Mh.check[2]), RGB(93, 93, 94));

    // A row busy with a look-up is marked by an orange check cell.
    EXPECT_EQ(cellColour(mainWin.Mh.check[3]), RGB(255, 128, 64));
    EXPECT_EQ(cellText(mainWin.Mh.ipv4[3]), "A 10.1.2.3");

    // writeHosts(4) fills entries 0 to 3, so row 4 shows a free entry: grey, with "-" and no class
    // letter.
    EXPECT_EQ(cellColour(mainWin.Mh.resolve[4]), RGB(224, 224, 224));
    EXPECT_EQ(cellColour(mainWin.Mh.check[4]), RGB(93, 93, 94));
    EXPECT_EQ(cellColour(mainWin.Mh.ipv4[4]), RGB(30, 200, 255));
    EXPECT_EQ(cellText(mainWin.Mh.ipv4[4]), "-");
    EXPECT_EQ(textOf(mainWin.Mh.respo[4]), " - ");

    // A pressed DEL is blue while it is held.
    headless_press(mainWin.Mh.del[0]);
    EXPECT_EQ(cellColour(mainWin.Mh.del[0]), RGB(32, 128, 255));
    headless_release(mainWin.Mh.del[0], false);
    EXPECT_EQ(cellColour(mainWin.Mh.del[0]), RGB(220, 220, 60));
}

TEST(HostRows, AddressCellTexts)
{
    // Each address and the text its ipv4 cell shows; a null address gives an empty text.
    const struct {
        const char *address;
        const char *text;
    } cases[] = {
        {"127.0.0.1", "127.0.0.1"},
        {"127.0.1", "127.0.1"},
        {"127.1", "127.1"},
        {"10.1.2.3", "A 10.1.2.3"},
        {"192.0.2.1", "C 192.0.2.1"},
        {"-", "-"},
        {"Error", "Error"},
        {"", ""},
        {nullptr, ""},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(addressCellText(c.address), c.text) << (c.address ? c.address : "null");
}

TEST(HostRows, ResolveErrorTexts)
{
    EXPECT_STREQ(resolveErrorText(11001), "11001  Aa NFound");
    EXPECT_STREQ(resolveErrorText(11002), "11002  NAa NFound");
    EXPECT_STREQ(resolveErrorText(11003), "11003  NR errors");
    EXPECT_STREQ(resolveErrorText(11004), "11004  Vn nodata");
    EXPECT_STREQ(resolveErrorText(10060), "10060  error");
    // A code without a text of its own gets "error"; the smallest int is printed in full.
    EXPECT_STREQ(resolveErrorText(-2147483647 - 1), "-2147483648  error");
}

TEST_F(MainWindowTest, RowsBeyondTheTableAreBlankAndInert)
{
    // 1024 hosts fill the table, and 100 Next clicks are more than enough to reach the last page
    // at 1018.
    writeHosts(1024);
    open();
    for (int k = 0; k < 100; k++)
        headless_click(child(ID_NEXT));
    headless_pump();
    ASSERT_EQ(mainWin.pageTop, 1018);
    // rowEntryIndex adds the row to pageTop: 1018 + 5 = 1023, the last entry; rows 6 to 11 would
    // be 1024 to 1029, past the table, so they give -1.
    EXPECT_EQ(rowEntryIndex(5), 1023);
    EXPECT_EQ(textOf(mainWin.Mh.host[5]), "h1023.test");
    EXPECT_EQ(cellText(mainWin.Mh.resolve[5]), "1023");
    for (int r = 6; r < MAIN_ROWS; r++) {
        SCOPED_TRACE(r);
        EXPECT_EQ(rowEntryIndex(r), -1);
        EXPECT_EQ(textOf(mainWin.Mh.host[r]), "");
        EXPECT_EQ(textOf(mainWin.Mh.respo[r]), "");
        EXPECT_EQ(textOf(mainWin.Mh.code[r]), "");
        EXPECT_EQ(cellText(mainWin.Mh.resolve[r]), "");
        EXPECT_EQ(cellText(mainWin.Mh.ipv4[r]), "");
        EXPECT_EQ(cellText(mainWin.Mh.del[r]), "");
        // A blank row's check cell is drawn in the same light grey as an unresolved resolve cell.
        EXPECT_EQ(cellColour(mainWin.Mh.check[r]), RGB(224, 224, 224));
    }
    // Clicking the cells of a blank row changes nothing, and its host field
    // takes no typing.
    const int bases[] = {ID_ROW_RESOLVE, ID_ROW_CHECK, ID_ROW_IPV4, ID_ROW_SHIFT, ID_ROW_CODE, ID_ROW_DELETE};
    for (int base : bases)
        headless_click(child(base + 8));
    ui_window_info info{};
    ASSERT_TRUE(ui_window_query(mainWin.Mh.host[8], &info));
    EXPECT_TRUE(info.readonly);
    // A read-only host field refuses both a set text and typed keys.
    EXPECT_FALSE(headless_set_user_text(mainWin.Mh.host[8], "192.0.2.9"));
    EXPECT_FALSE(headless_type(mainWin.Mh.host[8], "x"));
    EXPECT_EQ(textOf(mainWin.Mh.host[8]), "");
    ASSERT_TRUE(ui_window_query(mainWin.Mh.host[5], &info));
    EXPECT_FALSE(info.readonly) << "row 5 shows entry 1023";
    headless_pump();
    EXPECT_EQ(countHl(), 1024);
    EXPECT_STREQ(hlName(1023), "h1023.test");
    EXPECT_EQ(mainWin.pageTop, 1018);
    EXPECT_EQ(headless_box_count(), 0);
    // Rows outside 0 to MAIN_ROWS-1 also map to -1.
    EXPECT_EQ(rowEntryIndex(-1), -1);
    EXPECT_EQ(rowEntryIndex(MAIN_ROWS), -1);
}

TEST_F(MainWindowTest, RowsShownAgainAfterTheEndOfAFullTableAreWhole)
{
    // 1100 hosts: the table takes 1024. Next runs through the page at 1023,
    // whose rows 1-11 are blank, to the last page at 1018; Prev goes back.
    writeHosts(1100);
    open();
    bool pastTheEnd = false;
    for (int k = 0; k < 95; k++) {
        headless_click(child(ID_NEXT));
        // Records whether Next passed through the page at 1023, whose blank rows must not stay
        // blank or read-only once left.
        pastTheEnd = pastTheEnd || mainWin.pageTop == 1023;
    }
    headless_pump();
    ASSERT_TRUE(pastTheEnd);
    ASSERT_EQ(mainWin.pageTop, 1018);
    for (int r = 0; r < MAIN_ROWS; r++) {
        SCOPED_TRACE(r);
        // Rows 0 to 5 show entries 1018 to 1023; the rest lie past the table.
        bool real = r <= 5;
        EXPECT_EQ(cellText(mainWin.Mh.del[r]), real ? "DEL" : "");
        EXPECT_EQ(cellColour(mainWin.Mh.del[r]), real ? RGB(220, 220, 60) : RGB(224, 224, 224));
        ui_window_info info{};
        ASSERT_TRUE(ui_window_query(mainWin.Mh.host[r], &info));
        // Read-only holds exactly for the blank rows, not for rows that were blank on the earlier
        // page.
        EXPECT_EQ(info.readonly, !real);
    }
    // Back at page 0, every row must again have its DEL and an editable host field.
    while (mainWin.pageTop > 0)
        headless_click(child(ID_PREV));
    headless_pump();
    for (int r = 0; r < MAIN_ROWS; r++) {
        SCOPED_TRACE(r);
        EXPECT_EQ(cellText(mainWin.Mh.del[r]), "DEL");
        EXPECT_EQ(cellColour(mainWin.Mh.del[r]), RGB(220, 220, 60));
        ui_window_info info{};
        ASSERT_TRUE(ui_window_query(mainWin.Mh.host[r], &info));
        EXPECT_FALSE(info.readonly);
    }
    // A host field that was blank takes typing again.
    EXPECT_TRUE(headless_type(mainWin.Mh.host[3], "x"));
    // Typing goes straight into the table entry, appended to the name that was there.
    EXPECT_STREQ(hlName(3), "h03.testx");
}

// Where a cell's text lies: inside the cell's frame with a pixel to spare,
// in a font of the text's own size (the headless font is W wide per
// character and H high, a narrower one lfWidth by |lfHeight|).
struct text_box {
    // The box the text covers as estimated by textBoxesOn, and the clip the drawing reported.
    RECT box;
    RECT clip;
};

// Measures each text drawn on a cell from its position, its length and its font; 7 and 16 are the
// headless font's width and height, used also when the font gives 0 for either. "DEL" in that font
// is 3 × 7 = 21 pixels wide.
static std::vector<text_box> textBoxesOn(HWND cell)
{
    std::vector<text_box> boxes;
    for (const headless_op &op : opsOn(cell)) {
        if (op.kind != HEADLESS_TEXT_OUT)
            continue;
        int width = op.font_default || op.font.lfWidth == 0 ? 7 : op.font.lfWidth;
        int height = op.font_default || op.font.lfHeight == 0 ? 16 : abs(op.font.lfHeight);
        int length = (int)strlen(op.text);
        boxes.push_back({RECT{op.x, op.y, op.x + length * width, op.y + height}, op.clip});
    }
    return boxes;
}

TEST_F(MainWindowTest, CellTextsStayInsideTheirFrames)
{
    // Row numbers up to four digits, "DEL" (its column is exactly as wide as
    // its three characters), an address, a look-up error and a shift.
    writeHosts(1024);
    open();
    for (int k = 0; k < 100; k++)
        headless_click(child(ID_NEXT));
    ASSERT_EQ(mainWin.pageTop, 1018);
    // Entry 1018 gets a long address and a negative shift, entry 1019 a look-up error, the widest
    // texts these cells show.
    setHlAddress(1018, "192.0.2.123");
    setHlResp(1018, 12);
    setHlShift(1018, -123.456);
    setHlAddress(1019, "Error");
    setHlResolveError(1019, 11002);
    // Ops are cleared so only this refresh's drawing is measured.
    headless_ops_clear();
    refreshRows(window, mainWin.pageTop);
    headless_pump();

    const int drawn[] = {ID_ROW_RESOLVE, ID_ROW_IPV4, ID_ROW_SHIFT, ID_ROW_DELETE};
    int texts = 0;
    for (int r = 0; r <= 5; r++) {
        for (int base : drawn) {
            HWND cell = child(base + r);
            SCOPED_TRACE(testing::Message() << "cell " << base + r << " " << cellText(cell));
            ui_window_info info{};
            ASSERT_TRUE(ui_window_query(cell, &info));
            // The allowed area is the client rectangle less 2 pixels left and right and 1 pixel
            // top and bottom.
            const RECT inner = {2, 1, info.client.right - 2, info.client.bottom - 1};
            for (const text_box &t : textBoxesOn(cell)) {
                texts++;
                // Each text is clipped to the whole client area, so a text outside the inner frame
                // would still be drawn rather than cut off.
                EXPECT_EQ(t.clip, info.client);
                EXPECT_GE(t.box.left, inner.left);
                EXPECT_GE(t.box.top, inner.top);
                EXPECT_LE(t.box.right, inner.right);
                EXPECT_LE(t.box.bottom, inner.bottom);
            }
        }
    }
    // Six rows with four drawn cells each give at least 24 texts; fewer would mean some cell drew
    // nothing to check.
    EXPECT_GE(texts, 24);
    EXPECT_EQ(cellText(mainWin.Mh.resolve[5]), "1023");
    EXPECT_EQ(cellText(mainWin.Mh.ipv4[0]), "C 192.0.2.123");
    EXPECT_EQ(cellText(mainWin.Mh.ipv4[1]), "11002  NAa NFound");
}

TEST_F(MainWindowTest, RefreshAlwaysResetsRowsBusy)
{
    writeHosts(30);
    open();
    // check[4] is removed only for this refresh and restored before any further click, so the rest
    // of the test runs on a whole window.
    HWND missing = mainWin.Mh.check[4];
    mainWin.Mh.check[4] = nullptr;
    headless_ops_clear();
    // Refreshing to top 11 writes entries 11 to 14 into rows 0 to 3, then stops at row 4 with a
    // box.
    refreshRows(window, 11);
    mainWin.Mh.check[4] = missing;
    EXPECT_EQ(mainWin.rowsBusy, 0);
    headless_box box;
    ASSERT_EQ(headless_box_count(), 1);
    ASSERT_TRUE(headless_box_at(0, &box));
    EXPECT_STREQ(box.text, "Mh.check[]==NULL");
    EXPECT_STREQ(box.caption, "error");
    EXPECT_EQ(box.owner, window);
    // Row 3 shows entry 14 (11 + 3); row 4 still shows entry 4 from page 0.
    EXPECT_EQ(textOf(mainWin.Mh.host[3]), "h14.test") << "rows before the gap are refreshed";
    EXPECT_EQ(textOf(mainWin.Mh.host[4]), "h04.test") << "rows from the gap on are not";

    // The commands are not locked out afterwards.
    headless_click(child(ID_NEXT));
    // A click works afterwards, so the aborted refresh did not leave rowsBusy set.
    EXPECT_EQ(mainWin.pageTop, 11);
    EXPECT_EQ(textOf(mainWin.Mh.host[4]), "h15.test");

    // A refresh while one is running does nothing and leaves the flag alone.
    mainWin.rowsBusy = 1;
    refreshRows(window, 0);
    refreshRowGuarded(0, 0);
    EXPECT_EQ(mainWin.rowsBusy, 1);
    EXPECT_EQ(textOf(mainWin.Mh.host[0]), "h11.test");
    mainWin.rowsBusy = 0;
    // With the flag clear the same call writes entry 0's name into row 0 and leaves the flag at 0
    // when done.
    refreshRowGuarded(0, 0);
    EXPECT_EQ(textOf(mainWin.Mh.host[0]), "h00.test");
    EXPECT_EQ(mainWin.rowsBusy, 0);
}

TEST_F(MainWindowTest, ControlsThatCannotBeCreatedAreReported)
{
    writeHosts(1);
    // Only the first EDIT creation fails, which is the timeout entry.
    headless_fail_creations("EDIT", 1);  // the timeout entry
    open();
    ASSERT_GE(headless_box_count(), 1);
    headless_box box;
    ASSERT_TRUE(headless_box_at(0, &box));
    EXPECT_STREQ(box.text, "TIMEOUT_E edit");
    EXPECT_STREQ(box.caption, "error");
    EXPECT_EQ(box.type, MB_ICONWARNING);
    // The timeout button still works without its entry.
    headless_click(child(ID_TIMEOUT_BUTTON));
    // The test expects 300 ms once the button is clicked, even with no entry to read.
    EXPECT_EQ(mainWin.timeoutMs, 300);

    headless_reset();
    // The first STATIC created is row 0's response cell; its handle stays null while the rest of
    // row 0 is made.
    headless_fail_creations("STATIC", 1);  // respo of row 0
    open();
    ASSERT_TRUE(headless_box_at(0, &box));
    EXPECT_STREQ(box.text, "respo[0] edit");
    EXPECT_EQ(mainWin.Mh.respo[0], nullptr);
    EXPECT_EQ(textOf(mainWin.Mh.host[0]), "h00.test");
}

TEST_F(MainWindowTest, EveryControlThatCannotBeCreatedIsReportedByItsLabel)
{
    writeHosts(1);
    // 1000 failures per class outlast every control the window creates, so none of the three
    // classes is made.
    for (const char *className : {"BUTTON", "EDIT", "STATIC"})
        headless_fail_creations(className, 1000);
    open();

    // The expected boxes, in creation order: five top controls, then ten per row for each of the
    // MAIN_ROWS rows.
    std::vector<std::string> expected = {"PREV BT", "NEXT BT", "PCADJUST BT", "TIMEOUT_S BT",
                                         "TIMEOUT_E edit"};
    const char *const rowLabels[] = {"RESOLVE[%d] BT", "HOST[%d] area",  "CHECK[%d] BT", "IPV4[%d] button",
                                     "respo[%d] edit", "shift[%d] edit", "vn[%d] edit",  "stratum[%d] edit",
                                     "code[%d] edit",  "waht[%d] edit"};
    for (int r = 0; r < MAIN_ROWS; r++) {
        for (const char *format : rowLabels) {
            std::string label = format;
            label.replace(label.find("%d"), 2, std::to_string(r));
            expected.push_back(label);
        }
    }
    // One more box than the failed creations: the refresh's own report, checked last.
    ASSERT_EQ(headless_box_count(), (int)expected.size() + 1);
    headless_box box;
    for (int k = 0; k < (int)expected.size(); k++) {
        ASSERT_TRUE(headless_box_at(k, &box));
        EXPECT_EQ(std::string(box.text), expected[k]) << "box " << k;
        EXPECT_STREQ(box.caption, "error");
        EXPECT_EQ(box.type, MB_ICONWARNING);
        EXPECT_EQ(box.owner, window);
    }
    // The refresh after creation stops at the first row without its send cell.
    ASSERT_TRUE(headless_box_at((int)expected.size(), &box));
    EXPECT_STREQ(box.text, "Mh.check[]==NULL");
    EXPECT_STREQ(box.caption, "error");
    // That refresh box is a plain MB_OK, unlike the warning boxes of the failed creations.
    EXPECT_EQ(box.type, MB_OK);
}

}  // namespace
