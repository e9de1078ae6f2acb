// platform/file on Windows: a save replaces an existing file (also one saved
// before), keeps its attributes, refuses a read-only one, leaves nothing
// behind when it fails, and writes every line with CR LF; an append finishes
// an unfinished last line first and cuts a failed one back; the plain append
// of a log adds its text as it is, with CR LF.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/windows_folder.h"
#include "platform/file/file.h"
#include "platform/file/file_fake.h"

namespace {

// A fresh folder under the system's temporary folder per test.
class WindowsFileTest : public ::testing::Test {
protected:
    // Each test gets a new temporary folder. An empty name means creation failed, and the ASSERT
    // then stops the test. The step hook is cleared so a hook left by an earlier test cannot fail
    // this one.
    void SetUp() override
    {
        folder = windows_make_temp_folder("tikora-file-");
        ASSERT_FALSE(folder.empty());
        file_fake_step_hook(nullptr);
    }

    void TearDown() override
    {
        // The hook is cleared again before the folder and all its contents are removed.
        file_fake_step_hook(nullptr);
        windows_remove_folder(folder);
    }

    std::string path(const std::string &name) const { return folder + "\\" + name; }

    std::vector<std::string> names() const { return windows_folder_names(folder); }

    // Returns the bytes exactly as stored, with no line-break conversion, or "<missing>" when the
    // file cannot be opened. It reads 4096 bytes at a time until ReadFile reports 0 bytes.
    std::string read(const std::string &name) const
    {
        std::string text;
        const HANDLE file = CreateFileA(path(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return "<missing>";
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
            text.append(buffer, got);
        CloseHandle(file);
        return text;
    }

    // Writes raw bytes without using the code under test, and CREATE_ALWAYS empties a file that
    // exists. So any CR LF in a starting file must be written out literally.
    void write(const std::string &name, const std::string &text) const
    {
        const HANDLE file = CreateFileA(path(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
        CloseHandle(file);
    }

    file_result replace(const std::string &name, const std::string &text) const
    {
        return file_replace(path(name).c_str(), text.data(), text.size());
    }

    file_result append(const std::string &name, const std::string &text) const
    {
        return file_append_lines(path(name).c_str(), text.data(), text.size());
    }

    std::string folder;
};

// The hook is a plain function, so the step it fails on has to live in a global.
file_step failingStep;
// Returns ERROR_DISK_FULL for the chosen step and 0 for every other step.
int failAtStep(file_step step) { return step == failingStep ? ERROR_DISK_FULL : 0; }

TEST_F(WindowsFileTest, ReplaceMakesAMissingFileWithCrLfLines)
{
    // Each LF becomes CR LF. The folder listing shows no temporary copy was left beside the file.
    const file_result result = replace("ntphosts.txt", "a 1\nb 2\n");
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(read("ntphosts.txt"), "a 1\r\nb 2\r\n");
    EXPECT_EQ(names(), std::vector<std::string>{"ntphosts.txt"});
}

TEST_F(WindowsFileTest, ReplaceOverwritesAFileThatExists)
{
    // The runtime's rename refuses an existing target; a save must not.
    ASSERT_EQ(replace("ntphosts.txt", "first\n").error, 0);
    // Replacing a file that an earlier save made must succeed and leave only that single file.
    const file_result result = replace("ntphosts.txt", "second\n");
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(read("ntphosts.txt"), "second\r\n");
    EXPECT_EQ(names(), std::vector<std::string>{"ntphosts.txt"});
}

// Breaks that are already CR LF are not doubled, and a lone CR is kept as it is. Text without a
// final break gets none added, and empty text gives an empty file.
TEST_F(WindowsFileTest, LineBreaksBecomeCrLfOnce)
{
    const struct {
        const char *text;
        const char *written;
    } cases[] = {
        {"", ""},
        {"\n", "\r\n"},
        {"a\r\nb\n", "a\r\nb\r\n"},
        {"no end", "no end"},
        {"a\n\nb\n", "a\r\n\r\nb\r\n"},
        {"lone\rcr\n", "lone\rcr\r\n"},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(replace("lines.txt", c.text).error, 0) << c.text;
        EXPECT_EQ(read("lines.txt"), c.written) << c.text;
    }
}

// The file is hidden before the save and must still be hidden after it.
TEST_F(WindowsFileTest, ReplaceKeepsTheAttributesOfTheFile)
{
    write("ntphosts.txt", "old\r\n");
    ASSERT_TRUE(
        SetFileAttributesA(path("ntphosts.txt").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    ASSERT_EQ(replace("ntphosts.txt", "new\n").error, 0);
    EXPECT_EQ(read("ntphosts.txt"), "new\r\n");
    EXPECT_TRUE(GetFileAttributesA(path("ntphosts.txt").c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

TEST_F(WindowsFileTest, ReplaceRefusesAReadOnlyFile)
{
    write("ntphosts.txt", "kept\r\n");
    ASSERT_TRUE(SetFileAttributesA(path("ntphosts.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    // A read-only file is refused at the opening stage with ERROR_ACCESS_DENIED, and both its
    // contents and the folder are left as they were.
    const file_result result = replace("ntphosts.txt", "new\n");
    EXPECT_EQ(result.error, ERROR_ACCESS_DENIED);
    EXPECT_EQ(result.stage, FILE_OPENING);
    EXPECT_EQ(read("ntphosts.txt"), "kept\r\n");
    EXPECT_EQ(names(), std::vector<std::string>{"ntphosts.txt"});
}

TEST_F(WindowsFileTest, ReplaceInAMissingFolderFails)
{
    // A missing folder fails at opening with ERROR_PATH_NOT_FOUND, and nothing is created.
    const file_result result = replace("missing\\ntphosts.txt", "new\n");
    EXPECT_EQ(result.error, ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(result.stage, FILE_OPENING);
    EXPECT_TRUE(names().empty());
}

TEST_F(WindowsFileTest, AFailedReplaceLeavesTheFileAndNoCopy)
{
    // The save is failed halfway through writing the copy, and again once the copy is fully
    // written. Both failures report the writing stage, keep the original and leave no copy. Each
    // round first rewrites the original.
    for (file_step step : {FILE_STEP_COPY_HALF_WRITTEN, FILE_STEP_COPY_WRITTEN}) {
        write("ntphosts.txt", "kept\r\n");
        failingStep = step;
        file_fake_step_hook(failAtStep);
        const file_result result = replace("ntphosts.txt", "new line\n");
        file_fake_step_hook(nullptr);
        EXPECT_EQ(result.error, ERROR_DISK_FULL) << step;
        EXPECT_EQ(result.stage, FILE_WRITING) << step;
        EXPECT_EQ(read("ntphosts.txt"), "kept\r\n") << step;
        EXPECT_EQ(names(), std::vector<std::string>{"ntphosts.txt"}) << step;
    }
}

// Of the leftover copies, only those named for this file with an 8-character tag that are two
// minutes old must go. A copy written just now, a tag of 5 characters and a copy belonging to
// another file all stay.
TEST_F(WindowsFileTest, OldLeftoversOfAKilledSaveGoNewOnesStay)
{
    write("ntphosts.txt", "old\r\n");
    write("ntphosts.txt.save-AbCd1234.tmp", "half");
    write("ntphosts.txt.save-XyZ98765.old", "old");
    write("ntphosts.txt.save-Fresh123.tmp", "a save going on");
    write("ntphosts.txt.save-short.tmp", "not a copy's name");
    write("other.txt.save-AbCd1234.tmp", "another file's");
    // Written two minutes ago: the save that wrote them is long gone.
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    ULARGE_INTEGER at{{ft.dwLowDateTime, ft.dwHighDateTime}};
    // FILETIME counts 100-ns units, 10,000,000 per second, so 120 of them give two minutes.
    at.QuadPart -= 120ull * 10000000ull;
    const FILETIME old{at.LowPart, at.HighPart};
    for (const char *name : {"ntphosts.txt.save-AbCd1234.tmp", "ntphosts.txt.save-XyZ98765.old",
                             "ntphosts.txt.save-short.tmp", "other.txt.save-AbCd1234.tmp"}) {
        const HANDLE file = CreateFileA(path(name).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << name;
        // Only the last-write time, the third argument, is moved back.
        ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &old)) << name;
        CloseHandle(file);
    }
    ASSERT_EQ(replace("ntphosts.txt", "new\n").error, 0);
    EXPECT_EQ(read("ntphosts.txt"), "new\r\n");
    EXPECT_EQ(read("ntphosts.txt.save-AbCd1234.tmp"), "<missing>");
    EXPECT_EQ(read("ntphosts.txt.save-XyZ98765.old"), "<missing>");
    EXPECT_EQ(read("ntphosts.txt.save-Fresh123.tmp"), "a save going on");
    EXPECT_EQ(read("ntphosts.txt.save-short.tmp"), "not a copy's name");
    EXPECT_EQ(read("other.txt.save-AbCd1234.tmp"), "another file's");
}

TEST_F(WindowsFileTest, ReplaceWritesADeviceAsItIs)
{
    const std::string text = "to nowhere\n";
    // The device name is written to directly, and the save reports no error.
    const file_result result = file_replace("NUL", text.data(), text.size());
    EXPECT_EQ(result.error, 0);
    EXPECT_TRUE(names().empty());
}

// A missing or empty file gets just the line. A file ending in CR LF is simply appended to. A
// final line with no break, or only a CR, is first completed with CR LF. A file that ends in a
// bare LF keeps it as it is.
TEST_F(WindowsFileTest, AppendStartsItsTextOnALineOfItsOwn)
{
    const struct {
        const char *before;  // nullptr: no file yet
        const char *after;
    } cases[] = {
        {nullptr, "x 1\r\n"},          {"", "x 1\r\n"},
        {"a 1\r\n", "a 1\r\nx 1\r\n"}, {"a 1", "a 1\r\nx 1\r\n"},
        {"a 1\r", "a 1\r\nx 1\r\n"},   {"a 1\n", "a 1\nx 1\r\n"},
    };
    for (const auto &c : cases) {
        DeleteFileA(path("ntphosts.txt").c_str());
        if (c.before)
            write("ntphosts.txt", c.before);
        const file_result result = append("ntphosts.txt", "x 1\n");
        EXPECT_EQ(result.error, 0);
        EXPECT_EQ(read("ntphosts.txt"), c.after) << (c.before ? c.before : "(none)");
    }
}

TEST_F(WindowsFileTest, AFailedAppendIsCutBack)
{
    write("ntphosts.txt", "a 1");
    failingStep = FILE_STEP_APPEND_HALF_WRITTEN;
    file_fake_step_hook(failAtStep);
    // Failing halfway through the write cuts the file back to its exact earlier bytes, "a 1",
    // including dropping the CR LF that was added to finish that line.
    const file_result result = append("ntphosts.txt", "x 1\ny 2\n");
    file_fake_step_hook(nullptr);
    EXPECT_EQ(result.error, ERROR_DISK_FULL);
    EXPECT_EQ(result.stage, FILE_WRITING);
    EXPECT_EQ(read("ntphosts.txt"), "a 1");
}

TEST_F(WindowsFileTest, AppendToAReadOnlyFileIsRefused)
{
    write("ntphosts.txt", "kept\r\n");
    ASSERT_TRUE(SetFileAttributesA(path("ntphosts.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    const file_result result = append("ntphosts.txt", "x 1\n");
    EXPECT_EQ(result.error, ERROR_ACCESS_DENIED);
    EXPECT_EQ(result.stage, FILE_OPENING);
    EXPECT_EQ(read("ntphosts.txt"), "kept\r\n");
}

// The text is added as it is, and its LF becomes CR LF. An unfinished last line is not completed,
// so the new text continues it. Empty text still creates the file, empty.
TEST_F(WindowsFileTest, PlainAppendAddsItsTextAsItIsWithCrLf)
{
    const struct {
        const char *before;  // nullptr: no file yet
        const char *text;
        const char *after;
    } cases[] = {
        {nullptr, "x 1\n", "x 1\r\n"},
        {nullptr, "", ""},  // the open test of a log: the file is made, empty
        {"a 1\r\n", "x 1\n", "a 1\r\nx 1\r\n"},
        {"a 1", "x 1\n", "a 1x 1\r\n"},  // an unfinished line is left as it is
    };
    for (const auto &c : cases) {
        DeleteFileA(path("192.0.2.10.txt").c_str());
        if (c.before)
            write("192.0.2.10.txt", c.before);
        const file_result result = file_append(path("192.0.2.10.txt").c_str(), c.text, strlen(c.text));
        EXPECT_EQ(result.error, 0);
        EXPECT_EQ(read("192.0.2.10.txt"), c.after) << (c.before ? c.before : "(none)") << " + " << c.text;
    }
}

TEST_F(WindowsFileTest, PlainAppendToAFolderOrAReadOnlyFileIsRefused)
{
    ASSERT_TRUE(CreateDirectoryA(path("folder.txt").c_str(), nullptr));
    // A folder cannot be opened for append. Only a nonzero error and the opening stage are
    // checked, not the exact code, and the folder is removed at once.
    file_result result = file_append(path("folder.txt").c_str(), "x\n", 2);
    RemoveDirectoryA(path("folder.txt").c_str());
    EXPECT_NE(result.error, 0);
    EXPECT_EQ(result.stage, FILE_OPENING);

    write("192.0.2.10.txt", "kept\r\n");
    ASSERT_TRUE(SetFileAttributesA(path("192.0.2.10.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    // A read-only file is refused with ERROR_ACCESS_DENIED at opening, and its contents stay
    // unchanged.
    result = file_append(path("192.0.2.10.txt").c_str(), "x\n", 2);
    EXPECT_EQ(result.error, ERROR_ACCESS_DENIED);
    EXPECT_EQ(result.stage, FILE_OPENING);
    EXPECT_EQ(read("192.0.2.10.txt"), "kept\r\n");
}

}  // namespace
