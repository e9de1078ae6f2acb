// The search window's address controls set from and read as dotted texts
// through the control's address messages: what a text puts into the four
// fields, and what the window reads back.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/headless/headless.h"
#include "search/address_control.h"
#include "tests/search/search_window_fixture.h"

namespace {

// Each test gets a fresh address control of class SysIPAddress32, with id 5010, inside a parent
// window of a class registered here. The common controls are initialised first with
// ICC_INTERNET_CLASSES, the set that holds the address control class.
class AddressControl : public ::testing::Test {
protected:
    HWND control = nullptr;

    void SetUp() override
    {
        headless_reset();
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_INTERNET_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&icc));
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "AddressControlTest";
        RegisterClassExA(&wc);
        HWND parent = CreateWindowExA(0, "AddressControlTest", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                      nullptr, nullptr, nullptr, nullptr);
        control = CreateWindowExA(0, "SysIPAddress32", "", WS_CHILD | WS_VISIBLE, 10, 10, 112, 21, parent,
                                  reinterpret_cast<HMENU>(5010), nullptr, nullptr);
        ASSERT_NE(control, nullptr);
    }
    void TearDown() override { headless_reset(); }
};

// held is what addressOf reads back after setAddressControl(text); an empty held means the control
// is left blank.
struct set_case {
    const char *text;
    const char *held;  // "" for a blank control
};

TEST_F(AddressControl, TextsAreReadAsTheFieldsTakeThem)
{
    const set_case cases[] = {
        {"192.0.2.10", "192.0.2.10"},
        {"255.255.255.255", "255.255.255.255"},
        {"0.0.0.0", "0.0.0.0"},
        {"1.0000002.3.4", "1.2.3.4"},  // a dotted word the command line takes
        {"1.2.3.300", "1.2.3.255"},
        {" 7. 8.9.10", "7.8.9.10"},
        {"10.1", "10.1.0.0"},
        {"", ""},
        {"-", ""},
        {nullptr, ""},
    };
    for (const set_case &c : cases) {
        SendMessageA(control, IPM_SETADDRESS, 0, MAKEIPADDRESS(9, 9, 9, 9));
        setAddressControl(control, c.text);
        // A null text is streamed as "(null)", because streaming a null char pointer into the
        // failure message would be undefined.
        const char *name = c.text != nullptr ? c.text : "(null)";
        EXPECT_EQ(addressOf(control), c.held) << name;
        char read[32];
        const int filled = readAddressControl(control, read, sizeof read);
        EXPECT_EQ(filled, c.held[0] != '\0' ? 4 : 0) << name;
        EXPECT_STREQ(read, c.held[0] != '\0' ? c.held : "0.0.0.0") << name;
    }
}

TEST_F(AddressControl, ReadingIsCutAndNeedsAControl)
{
    setAddressControl(control, "192.0.2.10");
    char read[8];
    EXPECT_EQ(readAddressControl(control, read, sizeof read), 4);
    EXPECT_STREQ(read, "192.0.2");
    char none[8] = "x";
    EXPECT_EQ(readAddressControl(nullptr, none, sizeof none), 0);
    EXPECT_STREQ(none, "");
    setAddressControl(nullptr, "192.0.2.10");  // nothing to show it in
}

}  // namespace
