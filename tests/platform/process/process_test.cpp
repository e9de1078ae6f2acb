// Tests of platform/process: the own path, CreateProcessA handing each word
// to the child as one argv element, and ShellExecuteA running xdg-open.
//
// The child for CreateProcessA is this test program itself: started with
// CHILD_SWITCH as its first argument it writes the argv it received to the
// file named next and ends before any test runs.
#include "platform/process/command_line_split.h"
#include "platform/process/process.h"
#include "platform/ui/ui.h"  // SW_SHOWNORMAL only

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

// The first argument that turns a run of this program into the recording child.
const char CHILD_SWITCH[] = "--process-test-child";

// Splits at each NUL: a trailing NUL adds no empty part, but two NULs in a row do, so "a\0\0b\0"
// gives {"a", "", "b"}; empty input gives an empty vector.
std::vector<std::string> read_nul_separated(const std::string &bytes)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            end = bytes.size();
        parts.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps NUL bytes as they are; a missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs before main: the child records argv[1..] (NUL-separated, the file
// named by argv[2] written under a temporary name and renamed, so a reader
// never sees half of it) and leaves.
struct ChildMode {
    ChildMode()
    {
        // The constructor runs before main receives argv, so the arguments are read from
        // /proc/self/cmdline; the child needs at least the switch and the record path.
        std::vector<std::string> argv = read_nul_separated(read_file("/proc/self/cmdline"));
        if (argv.size() < 3 || argv[1] != CHILD_SWITCH)
            return;
        std::string record;
        // The record starts at argv[1], so it holds the switch and the record path before the
        // words; child_words drops those two.
        for (size_t i = 1; i < argv.size(); ++i) {
            record += argv[i];
            record += '\0';
        }
        std::string partial = argv[2] + ".partial";
        FILE *out = fopen(partial.c_str(), "wb");
        if (out != nullptr) {
            fwrite(record.data(), 1, record.size(), out);
            fclose(out);
            // The rename makes the complete file appear under its final name in one step.
            rename(partial.c_str(), argv[2].c_str());
        }
        // _exit ends the child at once, skipping static destructors and atexit handlers, before
        // any test can run.
        _exit(0);
    }
} child_mode;

// Polls every 10 ms for up to 500 tries, about 5 s, and returns false when the file never appears.
bool wait_for_file(const std::string &path)
{
    for (int i = 0; i < 500; ++i) {
        if (access(path.c_str(), F_OK) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tikora-process-XXXXXX";
        // mkdtemp replaces the XXXXXX in pattern, which then names the new folder.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        // Only the few files the tests made; no recursive removal.
        for (const char *name : {"argv", "xdg-open", "opened", "pwned"})
            unlink((dir + "/" + name).c_str());
        // rmdir succeeds only when the listed files were the folder's whole content.
        rmdir(dir.c_str());
        // PATH is restored only when use_private_path found one to save.
        if (had_path)
            setenv("PATH", saved_path.c_str(), 1);
    }

    // Starts this program as the child with the given argument text after
    // the switch and the record file; returns the words the child got after
    // those two.
    std::vector<std::string> child_words(const std::string &arguments)
    {
        std::string record = dir + "/argv";
        // The text starts with a space, as a relaunch's text does, leaving the program's name out
        // of it.
        std::string text = std::string(" ") + CHILD_SWITCH + " " + record + " " + arguments;
        char own[260];
        EXPECT_GT(GetModuleFileNameA(nullptr, own, sizeof own), 0u);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        // Keeps a copy so the next check can show that CreateProcessA left the caller's writable
        // buffer unchanged.
        const std::string before = text;
        EXPECT_TRUE(CreateProcessA(own, text.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                                   nullptr, &startup, &info));
        EXPECT_EQ(text, before) << "the caller's command line was changed";
        // Kept so that EndedChildIsReaped can watch this child's /proc entry.
        last_pid = static_cast<pid_t>(info.dwProcessId);
        EXPECT_TRUE(wait_for_file(record));
        std::vector<std::string> words = read_nul_separated(read_file(record));
        unlink(record.c_str());
        EXPECT_GE(words.size(), 2u);
        if (words.size() < 2)
            return {};
        // Skips the switch and the record path, leaving only the words from arguments.
        return std::vector<std::string>(words.begin() + 2, words.end());
    }

    // PATH holding only the test folder, where a stand-in xdg-open may live.
    void use_private_path()
    {
        const char *path = getenv("PATH");
        had_path = path != nullptr;
        saved_path = path != nullptr ? path : "";
        // PATH is replaced outright, so only dir is searched and a test without a script there
        // finds no xdg-open.
        setenv("PATH", dir.c_str(), 1);
    }

    void write_recording_opener()
    {
        std::string script = dir + "/xdg-open";
        std::string record = dir + "/opened";
        std::ofstream out(script);
        // The script writes its argument count and first argument, one per line, to a .partial
        // file and moves it into place, so wait_for_file never sees half a record.
        out << "#!/bin/sh\n"
            << "printf '%s\\n' \"$#\" \"$1\" > '" << record << ".partial'\n"
            << "/bin/mv '" << record << ".partial' '" << record << "'\n";
        out.close();
        chmod(script.c_str(), 0755);
    }

    std::string dir;
    std::string saved_path;
    bool had_path = false;
    pid_t last_pid = -1;
};

TEST_F(ProcessTest, OwnPathIsThisProgram)
{
    char expected[4096];
    // readlink does not NUL-terminate, so one byte is kept for the terminator added below.
    ssize_t length = readlink("/proc/self/exe", expected, sizeof expected - 1);
    ASSERT_GT(length, 0);
    expected[length] = '\0';

    char path[260];
    // The returned length is the path's length without the NUL.
    EXPECT_EQ(GetModuleFileNameA(nullptr, path, sizeof path), static_cast<DWORD>(length));
    EXPECT_STREQ(path, expected);
}

TEST_F(ProcessTest, OwnPathIsCutAndTerminatedToTheBuffer)
{
    char full[260];
    ASSERT_GT(GetModuleFileNameA(nullptr, full, sizeof full), 5u);

    char small[6];
    memset(small, 'x', sizeof small);
    // With a 6-byte buffer the call returns 6 and the buffer holds the first 5 characters and a
    // NUL.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), sizeof small);
    EXPECT_EQ(std::string(small), std::string(full, 5));
}

struct SplitCase {
    const char *text;
    std::vector<std::string> words;
};

TEST_F(ProcessTest, EachWordArrivesAsOneArgument)
{
    // Split as the Windows C runtime splits, as the program would get them
    // on Windows.
    const SplitCase cases[] = {
        {"-s 192.0.2.7", {"-s", "192.0.2.7"}},
        {"\t-s\t  10.0.0.1  ", {"-s", "10.0.0.1"}},
        {"\"two words\" third", {"two words", "third"}},
        {"'two words' third", {"'two", "words'", "third"}},
        {"x\"a b\"", {"xa b"}},
        {"a\\\"b \"c\\\\\" d\\e", {"a\"b", "c\\", "d\\e"}},
        {"\"abc", {"abc"}},
        {"\"\" \"", {"", ""}},
        {"a;touch pwned $(id) `id` |cat >out &", {"a;touch", "pwned", "$(id)", "`id`", "|cat", ">out", "&"}},
    };
    // Each case starts a new child and waits for its record.
    for (const SplitCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(child_words(c.text), c.words);
    }
    // The case full of shell syntax must leave no file named pwned in the test folder.
    EXPECT_NE(access((dir + "/pwned").c_str(), F_OK), 0);
}

TEST_F(ProcessTest, EndedChildIsReaped)
{
    ASSERT_EQ(child_words("x"), std::vector<std::string>{"x"});
    std::string proc = "/proc/" + std::to_string(last_pid);
    bool gone = false;
    // /proc/<pid> stays while the ended child is a zombie and goes once it is reaped; this polls
    // for up to about 5 s.
    for (int i = 0; i < 500 && !gone; ++i) {
        gone = access(proc.c_str(), F_OK) != 0;
        if (!gone)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone) << "child " << last_pid << " left as a zombie";
}

TEST_F(ProcessTest, MissingProgramFails)
{
    char text[] = " -s 192.0.2.1";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::string missing = dir + "/no-such-program";
    // The path names a file that does not exist in the fresh folder, so the call must fail with
    // ERROR_FILE_NOT_FOUND.
    EXPECT_FALSE(CreateProcessA(missing.c_str(), text, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                                nullptr, nullptr, &startup, &info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

struct LineCase {
    const char *line;
    std::vector<std::string> argv;
};

// The Windows C runtime's rules, the program's name (argv[0]) first.
TEST(CommandLineSplit, FollowsTheRulesOfTheWindowsRuntime)
{
    // Worked example: in "a\\\"b" three backslashes before a quote give one backslash and a
    // literal quote, and in "a\\\\\"b c\"" four give two backslashes, then the quote opens a
    // group: "a\\b c".
    const LineCase cases[] = {
        {"", {""}},
        {" -s 192.0.2.7", {"", "-s", "192.0.2.7"}},  // the relaunch's text: no name of its own
        {"tikora -s 192.0.2.7", {"tikora", "-s", "192.0.2.7"}},
        // The name: quotes group and go, backslashes are plain.
        {"\"C:\\Program Files\\tikora.exe\" -s", {"C:\\Program Files\\tikora.exe", "-s"}},
        {"C:\\a\\\"b c\" d", {"C:\\a\\b c", "d"}},
        // The arguments.
        {"p \"a b c\" d e", {"p", "a b c", "d", "e"}},
        {"p \"ab\\\"c\" \"\\\\\" d", {"p", "ab\"c", "\\", "d"}},
        {"p a\\\\\\b d\"e f\"g h", {"p", "a\\\\\\b", "de fg", "h"}},
        {"p a\\\\\\\"b c d", {"p", "a\\\"b", "c", "d"}},
        {"p a\\\\\\\\\"b c\" d e", {"p", "a\\\\b c", "d", "e"}},
        {"p a\"b\"\" c d", {"p", "ab\" c d"}},  // two quotes inside quotes give one
        {"p \"\" x", {"p", "", "x"}},
        {"p \"open to the end", {"p", "open to the end"}},
        {"p trailing\\", {"p", "trailing\\"}},
        {"p\ta\tb  ", {"p", "a", "b"}},
        {"p line\nbreak 'single quotes' ^", {"p", "line\nbreak", "'single", "quotes'", "^"}},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(command_line_split(c.line), c.argv);
    }
    // A null line is expected to give one empty name, as the empty line does.
    EXPECT_EQ(command_line_split(nullptr), std::vector<std::string>{""});
}

TEST_F(ProcessTest, OpenRunsXdgOpenWithTheAddressAsOneArgument)
{
    write_recording_opener();
    use_private_path();
    // Spaces, a # and shell characters must all reach xdg-open as one single argument.
    const char *address = "https://help.example/code.html#GPS x;y $(id)";
    intptr_t result =
        reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteA reports success with a value above 32.
    EXPECT_GT(result, 32);
    ASSERT_TRUE(wait_for_file(dir + "/opened"));
    // The record must read "1", then the address unchanged.
    EXPECT_EQ(read_file(dir + "/opened"), std::string("1\n") + address + "\n");
}

TEST_F(ProcessTest, OpenTakesTheFileAddressOfAnHtmlPage)
{
    write_recording_opener();
    use_private_path();
    // The percent escapes and the fragment are expected to pass through unchanged.
    const char *address = "file:///usr/share/tikora/code.html#Reserved%20st%3A16%20";
    intptr_t result =
        reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL));
    EXPECT_GT(result, 32);
    ASSERT_TRUE(wait_for_file(dir + "/opened"));
    EXPECT_EQ(read_file(dir + "/opened"), std::string("1\n") + address + "\n");
}

TEST_F(ProcessTest, OpenWithoutXdgOpenFails)
{
    use_private_path();
    intptr_t result = reinterpret_cast<intptr_t>(
        ShellExecuteA(nullptr, "open", "http://help.example/help.html", nullptr, nullptr, SW_SHOWNORMAL));
    // PATH holds only the empty test folder, so no xdg-open is found and the result is SE_ERR_FNF.
    EXPECT_EQ(result, SE_ERR_FNF);
}

TEST_F(ProcessTest, OnlyOpenOfAWebPageIsServed)
{
    write_recording_opener();
    use_private_path();
    // Covers a verb other than open, plain paths, an option-like word and file addresses that are
    // not an HTML page: .html only after the #, nothing before .html, or no path at all.
    const char *refused[][2] = {
        {"edit", "http://help.example/help.html"},
        {"open", "/etc/passwd"},
        {"open", "--help"},
        {"open", "file:///etc/passwd"},
        {"open", "file:///usr/bin/tikora#x.html"},
        {"open", "file:help.html"},
        {"open", "file:///.html"},
        {"open", "help.html"},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r[1]);
        intptr_t result = reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, r[0], r[1], nullptr, nullptr, 1));
        // Each refusal must return 32 or less.
        EXPECT_LE(result, 32);
    }
    // The recording script never ran for any of the refused cases.
    EXPECT_NE(access((dir + "/opened").c_str(), F_OK), 0);
}

}  // namespace
