// Message boxes and file dialogs: what they record, what they answer, and
// that a chosen path never overruns the caller's buffer.
#include <cstring>

#include "platform/ui/ui_test_support.h"

namespace {

using DialogsTest = UiTest;

// Builds the OPENFILENAMEA record the tests pass to both file dialogs. It uses the 400A structure
// size, owner, buffer and its size, title and flags as given, and "txt" as the default extension.
OPENFILENAMEA file_record(HWND owner, char *path, DWORD size, const char *title, DWORD flags)
{
    OPENFILENAMEA ofn{};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    ofn.hwndOwner = owner;
    // Filter entries come in name and pattern pairs separated by NULs. The string literal's own
    // terminator supplies the second NUL that ends the list.
    ofn.lpstrFilter = "Text Files (*.TXT)\0*.txt\0All Files (*.*)\0*.*\0";
    ofn.lpstrFile = path;
    ofn.nMaxFile = size;
    ofn.lpstrDefExt = "txt";
    ofn.lpstrTitle = title;
    ofn.Flags = flags;
    return ofn;
}

TEST_F(DialogsTest, MessageBoxRecordsItsQuestionAndReturnsTheQueuedAnswer)
{
    HWND w = make_test_window();
    // With no answer queued, a box returns IDOK. The queued IDCANCEL is used by the next box only,
    // and both boxes are recorded in call order.
    EXPECT_EQ(MessageBoxA(nullptr, "winsock error", "Error", MB_ICONWARNING), IDOK);
    headless_queue_box_answer(IDCANCEL);
    EXPECT_EQ(MessageBoxA(w, "Tikora ver 1, 0, 1\n", "about Tikora", MB_OK), IDCANCEL);
    ASSERT_EQ(headless_box_count(), 2);
    headless_box box;
    ASSERT_TRUE(headless_box_at(0, &box));
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_STREQ(box.text, "winsock error");
    EXPECT_STREQ(box.caption, "Error");
    EXPECT_EQ(box.type, MB_ICONWARNING);
    EXPECT_EQ(box.answer, IDOK);
    ASSERT_TRUE(headless_box_at(1, &box));
    EXPECT_EQ(box.owner, w);
    EXPECT_EQ(box.answer, IDCANCEL);
    EXPECT_TRUE(MessageBeep(0));
    // Each MessageBeep is counted, so one call makes the count 1.
    EXPECT_EQ(headless_beep_count(), 1);
}

TEST_F(DialogsTest, FileDialogRecordsTheRequestAndReturnsThePath)
{
    HWND w = make_test_window();
    char path[260] = "ntphosts.txt";
    OPENFILENAMEA ofn = file_record(w, path, sizeof path, "Read(replace)", OFN_HIDEREADONLY);
    headless_queue_file_answer("/tmp/hosts/list.txt");
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_STREQ(path, "/tmp/hosts/list.txt");
    // "/tmp/hosts/" is 11 characters, so the name starts at index 11. "list." ends at index 15, so
    // the extension starts at 16.
    EXPECT_EQ(ofn.nFileOffset, 11);
    EXPECT_EQ(ofn.nFileExtension, 16);
    headless_file_dialog d;
    ASSERT_TRUE(headless_file_dialog_at(0, &d));
    EXPECT_FALSE(d.save);
    EXPECT_EQ(d.owner, w);
    EXPECT_STREQ(d.title, "Read(replace)");
    // The buffer's text before the call is recorded as the initial file name.
    EXPECT_STREQ(d.initial_file, "ntphosts.txt");
    // The record shows each NUL of the filter as '|'.
    EXPECT_STREQ(d.filter, "Text Files (*.TXT)|*.txt|All Files (*.*)|*.*|");
    EXPECT_STREQ(d.default_ext, "txt");
    EXPECT_EQ(d.flags, OFN_HIDEREADONLY);
    EXPECT_EQ(d.max_file, 260u);
    EXPECT_TRUE(d.chosen);
}

TEST_F(DialogsTest, SaveDialogAddsTheDefaultExtensionAndCancelKeepsTheBuffer)
{
    char path[260] = "192.0.2.10.txt";
    OPENFILENAMEA ofn =
        file_record(nullptr, path, sizeof path, "Save (overwrite) File Name", OFN_OVERWRITEPROMPT);
    // Answers are used in queue order: "results" is chosen, then nullptr cancels, and a third call
    // with nothing queued also cancels.
    headless_queue_file_answer("results");
    headless_queue_file_answer(nullptr);
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    // "results" has no extension, so lpstrDefExt adds ".txt".
    EXPECT_STREQ(path, "results.txt");
    EXPECT_FALSE(GetSaveFileNameA(&ofn));  // cancelled
    // A cancelled dialog leaves the buffer as it was.
    EXPECT_STREQ(path, "results.txt");
    EXPECT_FALSE(GetSaveFileNameA(&ofn));  // nothing queued: cancel
    headless_file_dialog d;
    ASSERT_TRUE(headless_file_dialog_at(0, &d));
    EXPECT_TRUE(d.save);
    EXPECT_STREQ(d.initial_file, "192.0.2.10.txt");
    ASSERT_TRUE(headless_file_dialog_at(1, &d));
    EXPECT_FALSE(d.chosen);
}

TEST_F(DialogsTest, APathThatDoesNotFitFailsLikeACancelWithoutWritingPastTheBuffer)
{
    struct fit_case {
        const char *answer;
        bool fits;
    };
    // Buffer of 16 bytes inside a larger guarded block.
    const fit_case cases[] = {
        {"abcdefghijk.txt", true},    // 15 characters + NUL
        {"abcdefghijkl.txt", false},  // 16 characters + NUL
        {"abcdefghijkl", false},      // fits, but not with the ".txt" added
        {"/a/very/long/directory/name/hosts.txt", false},
    };
    for (const fit_case &c : cases) {
        char block[48];
        // The 16-byte buffer sits at offset 16 of a 48-byte block filled with '#'. Both 16-byte
        // guards must still read '#' after every call.
        memset(block, '#', sizeof block);
        char *path = block + 16;
        strcpy(path, "ntphosts.txt");
        OPENFILENAMEA ofn = file_record(nullptr, path, 16, "Read(append)", OFN_HIDEREADONLY);
        headless_queue_file_answer(c.answer);
        EXPECT_EQ(GetOpenFileNameA(&ofn) != 0, c.fits) << c.answer;
        // A path that does not fit fails and leaves the buffer's initial name. For example,
        // "abcdefghijkl" plus ".txt" is 16 characters, which needs 17 bytes.
        EXPECT_STREQ(path, c.fits ? c.answer : "ntphosts.txt") << c.answer;
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(block[i], '#');
        for (int i = 32; i < 48; ++i)
            EXPECT_EQ(block[i], '#') << c.answer;
    }
}

// A zeroed record has no buffer. Both it and nullptr fail without a dialog being recorded.
TEST_F(DialogsTest, FileDialogRefusesARecordWithoutBuffer)
{
    OPENFILENAMEA ofn{};
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_FALSE(GetOpenFileNameA(nullptr));
    EXPECT_EQ(headless_file_dialog_count(), 0);
}

TEST_F(DialogsTest, MenusAndIconComeFromResources)
{
    HMENU main = LoadMenuA(GetModuleHandleA(nullptr), "MainMenu");
    EXPECT_NE(main, nullptr);
    // The name is matched regardless of case, and a null module means the program's own, so the
    // very same handle comes back.
    EXPECT_EQ(LoadMenuA(nullptr, "MAINMENU"), main);
    EXPECT_NE(LoadMenuA(nullptr, "SearchMenu"), nullptr);
    EXPECT_EQ(LoadMenuA(nullptr, "OtherMenu"), nullptr);
    // A name that is not found fails with ERROR_RESOURCE_NAME_NOT_FOUND.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_NE(LoadIconA(GetModuleHandleA(nullptr), "TIKORAICON"), nullptr);
    EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
    EXPECT_EQ(LoadIconA(nullptr, "NOICON"), nullptr);
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);

    // A window gets its class's menu and takes menu picks as WM_COMMAND.
    HWND w = CreateWindowExA(0, test_class_name(), "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, main,
                             nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    // A menu pick arrives as WM_COMMAND with the item id 41 in wParam, a high word of 0, and an
    // lParam of 0, which is how it differs from a control's notice.
    headless_menu(w, 41);
    std::vector<logged_message> c = test_messages(WM_COMMAND);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].wParam, 41u);
    EXPECT_EQ(c[0].lParam, 0);
    // 12345 is not a loaded menu, so creating a top-level window with it as its menu fails.
    EXPECT_EQ(CreateWindowExA(0, test_class_name(), "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr,
                              (HMENU)(uintptr_t)12345, nullptr, nullptr),
              nullptr);
}

}  // namespace
