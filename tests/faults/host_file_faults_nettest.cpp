// Fault table of the host file as the main window meets it: a file of more
// hosts than the table holds, a name longer than a name field, a line longer
// than a line, CR LF line ends, and a folder that cannot be written. Each row
// states what the user sees after start-up (rows, boxes, the host count),
// what a save then writes, and that reading the saved file gives back every
// host. Runs in the sandbox for its own mount namespace (read-only folders)
// and its hosts file (the look-up of a long name).
#include "fault_fixture.h"

#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/sandbox/sandbox.h"

namespace {

const bool in_sandbox = (sandbox_require(), true);

std::string numberedHosts(int count)
{
    std::string text;
    char line[32];
    for (int k = 0; k < count; k++) {
        snprintf(line, sizeof line, "h%04d.test\n", k);
        text += line;
    }
    return text;
}

const std::string NAME_300 = std::string(300, 'n');
const std::string NAME_255 = std::string(255, 'n');
const std::string LINE_5000 = "long.test " + std::string(4990, 'y');

struct file_fault {
    const char *what;
    std::string content;
    const char *box;                // the box at start-up, null when none
    int count;                      // hosts in the table afterwards
    std::vector<std::string> rows;  // what the first rows show (rowShown)
    std::string saved;              // what Save(overwrite) writes; "" not compared
};

const file_fault FILE_FAULTS[] = {
    {"1100 lines",
     numberedHosts(1100),
     "host table full: 1024 hosts, rest of ntphosts.txt ignored",
     1024,
     {"h0000.test|-|-|-|-|-|-", "h0001.test|-|-|-|-|-|-"},
     ""},
    {"300-character name",
     "a.test\n" + NAME_300 + " 0 127.0.0.5\nb.test\n",
     nullptr,
     3,
     {"a.test|-|-|-|-|-|-", NAME_255 + "|A 127.0.0.5| - |-|-|-|-", "b.test|-|-|-|-|-|-"},
     "a.test 0 - -1        0.000 -1 -1 -\n" + NAME_255 + " 0 127.0.0.5 -1        0.000 -1 -1 -\n" +
         "b.test 0 - -1        0.000 -1 -1 -\n"},
    // A line longer than any host line is skipped whole; the lines around it
    // are read as usual.
    {"5000-character line",
     "a.test\n" + LINE_5000 + "\nb.test\n",
     nullptr,
     2,
     {"a.test|-|-|-|-|-|-", "b.test|-|-|-|-|-|-", "|-| - |-|-|-|-"},
     "a.test 0 - -1        0.000 -1 -1 -\nb.test 0 - -1        0.000 -1 -1 -\n"},
    {"5000-character last line without a line break",
     "a.test\n" + LINE_5000,
     nullptr,
     1,
     {"a.test|-|-|-|-|-|-"},
     "a.test 0 - -1        0.000 -1 -1 -\n"},
    {"CR LF lines",
     "# hosts\r\n\r\na.test\r\n10.0.0.1\r\nc.test 0 127.0.0.7 12 0.5 4 1 GPS\r\nd.test 0 127.0.0.8",
     nullptr,
     4,
     {"a.test|-|-|-|-|-|-", "10.0.0.1|A 10.0.0.1| - |-|-|-|-", "c.test|A 127.0.0.7| 12 ms|+500ms|4|1|GPS",
      "d.test|A 127.0.0.8| - |-|-|-|-"},
     "a.test 0 - -1        0.000 -1 -1 -\n10.0.0.1 0 10.0.0.1 -1        0.000 -1 -1 -\n"
     "c.test 0 127.0.0.7 12        0.500 4 1 GPS\nd.test 0 127.0.0.8 -1        0.000 -1 -1 -\n"},
};

// The header's host count: "%3d   " cut to 5 characters.
std::string headerCount(int count)
{
    char text[16];
    snprintf(text, sizeof text, "%3d   ", count);
    return std::string(text).substr(0, 5);
}

class HostFileFaults : public MainWindowFaults {
protected:
    std::vector<std::string> shownRows(size_t count)
    {
        std::vector<std::string> rows;
        for (size_t r = 0; r < count; r++)
            rows.push_back(rowShown(static_cast<int>(r)));
        return rows;
    }
};

TEST_F(HostFileFaults, EachFileShowsItsHostsAndSavesThemAll)
{
    for (const file_fault &f : FILE_FAULTS) {
        SCOPED_TRACE(f.what);
        headless_reset();
        initHl();
        writeFile("ntphosts.txt", f.content);
        open();

        expectOnlyBox(f.box, "Info", MB_OK);
        const int boxesAtStart = headless_box_count();
        EXPECT_EQ(countHl(), f.count);
        EXPECT_EQ(paintedHostCount(), headerCount(f.count));
        EXPECT_EQ(shownRows(f.rows.size()), f.rows);
        EXPECT_EQ(fileText("ntphosts.txt"), f.content);  // reading changes nothing

        command(ID_SAVE_OVERWRITE);
        const std::string saved = fileText("ntphosts.txt");
        EXPECT_EQ(static_cast<int>(splitLines(saved).size()), f.count);
        if (!f.saved.empty()) {
            EXPECT_EQ(saved, f.saved);
        }

        // Read back, the saved file shows the same rows.
        headless_queue_file_answer("ntphosts.txt");
        command(ID_READ_REPLACE);
        EXPECT_EQ(countHl(), f.count);
        EXPECT_EQ(shownRows(f.rows.size()), f.rows);
        EXPECT_EQ(headless_box_count(), boxesAtStart);
    }
}

// The last page of a full table: the last host is shown, the rows past the
// table are blank, their cells do nothing and their host fields take no
// typing.
TEST_F(HostFileFaults, FullTableEndsAtItsLastHost)
{
    writeFile("ntphosts.txt", numberedHosts(1100));
    open();
    for (int k = 0; k < 100; k++)
        click(ID_NEXT);
    EXPECT_EQ(mainWin.pageTop, 1024 - 6);
    EXPECT_EQ(textOf(child(ID_ROW_HOST + 5)), "h1023.test");
    EXPECT_EQ(textOf(child(ID_ROW_HOST + 6)), "");
    click(ID_ROW_DELETE + 6);
    click(ID_ROW_RESOLVE + 6);
    click(ID_ROW_CHECK + 6);
    EXPECT_FALSE(headless_set_user_text(child(ID_ROW_HOST + 7), "extra.test"));
    EXPECT_EQ(textOf(child(ID_ROW_HOST + 7)), "");
    headless_pump();
    EXPECT_EQ(countHl(), 1024);
    EXPECT_STREQ(hlName(1023), "h1023.test");
    EXPECT_EQ(headless_box_count(), 1);  // only the one at start-up
}

// A typed name of 300 characters keeps its first 255; looking it up fails
// like any unknown name and says so in the address cell.
TEST_F(HostFileFaults, TypedLongNameIsCutAndItsLookupFails)
{
    writeFile("ntphosts.txt", "a.test\n");
    open();
    ASSERT_TRUE(headless_set_user_text(child(ID_ROW_HOST + 1), NAME_300.c_str()));
    headless_pump();
    EXPECT_EQ(countHl(), 2);
    EXPECT_EQ(std::string(hlName(1)), NAME_255);
    const int threads = runningThreads();
    click(ID_ROW_RESOLVE + 1);
    ASSERT_TRUE(pumpUntil([&] { return hlBusy(1) == 0 && runningThreads() <= threads; }));
    EXPECT_STREQ(hlAddressOf(1), "Error");
    EXPECT_EQ(cellText(child(ID_ROW_IPV4 + 1)), "11001  Aa NFound");
    EXPECT_EQ(headless_box_count(), 0);
    command(ID_SAVE_OVERWRITE);
    EXPECT_EQ(fileText("ntphosts.txt"),
              "a.test 0 - -1        0.000 -1 -1 -\n" + NAME_255 + " 11001 Error -1        0.000 -1 -1 \n");
}

// ---- A folder that cannot be written ----------------------------------------------

// Makes folder read-only with a read-only bind mount of itself. The working
// folder is entered again: the process would otherwise still stand in the
// writable folder underneath.
void makeReadOnly(const std::string &folder)
{
    ASSERT_EQ(mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr), 0) << strerror(errno);
    ASSERT_EQ(mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
        << strerror(errno);
    ASSERT_EQ(chdir(folder.c_str()), 0);
}

std::vector<std::string> folderEntries(const char *folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

constexpr char TWO_HOSTS[] = "a.test 0 127.0.0.5 20 0.125 4 2 GPS\nb.test\n";

// Neither the folder nor the file can be written: both saves say so, the
// file stays as it was, and the hosts on screen (an edit included) stay.
TEST_F(HostFileFaults, ReadOnlyFolderRefusesBothSavesAndKeepsEverything)
{
    writeFile("ntphosts.txt", TWO_HOSTS);
    makeReadOnly(folder.path);
    open();
    EXPECT_EQ(headless_box_count(), 0);
    ASSERT_TRUE(headless_set_user_text(child(ID_ROW_HOST + 2), "c.test"));
    headless_pump();

    command(ID_SAVE_OVERWRITE);
    command(ID_SAVE_APPEND);
    const std::vector<headless_box> boxes = allBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_STREQ(boxes[0].text, "cannot w-open ntphosts.txt: error code=30");
    EXPECT_STREQ(boxes[1].text, "cannot a-open ntphosts.txt: error code=30");
    for (const headless_box &box : boxes) {
        EXPECT_STREQ(box.caption, "Error");
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    }
    EXPECT_EQ(fileText("ntphosts.txt"), TWO_HOSTS);
    EXPECT_EQ(folderEntries("."), std::vector<std::string>{"ntphosts.txt"});
    EXPECT_EQ(countHl(), 3);
    EXPECT_EQ(rowShown(0), "a.test|A 127.0.0.5| 20 ms|+125ms|4|2|GPS");
    EXPECT_EQ(textOf(child(ID_ROW_HOST + 2)), "c.test");
}

// A writable host file bound into a read-only folder, as "hosts/ntphosts.txt"
// with its content in "store/ntphosts.txt"; store may be a small file
// system of its own. The test then stands in the read-only folder.
class BoundHostFile : public HostFileFaults {
protected:
    std::string hosts, store, file;

    void SetUp() override
    {
        HostFileFaults::SetUp();
        hosts = folder.path + "/hosts";
        store = folder.path + "/store";
        file = hosts + "/ntphosts.txt";
        ASSERT_EQ(mkdir(store.c_str(), 0755), 0);
        ASSERT_EQ(mkdir(hosts.c_str(), 0755), 0);
    }
    void TearDown() override
    {
        if (chdir(folder.path.c_str()) == 0) {
            umount2(file.c_str(), MNT_DETACH);
            umount2(hosts.c_str(), MNT_DETACH);
            umount2(store.c_str(), MNT_DETACH);
        }
        HostFileFaults::TearDown();
    }
    void bind(const char *content, bool read_only_folder = true)
    {
        writeFile((store + "/ntphosts.txt").c_str(), content);
        writeFile(file.c_str(), "");
        if (read_only_folder)
            makeReadOnly(hosts);
        ASSERT_EQ(mount((store + "/ntphosts.txt").c_str(), file.c_str(), nullptr, MS_BIND, nullptr), 0)
            << strerror(errno);
        ASSERT_EQ(chdir(hosts.c_str()), 0);
    }
};

// Saving still works, without a temporary file beside the host file.
TEST_F(BoundHostFile, WritableFileInAReadOnlyFolderIsSaved)
{
    bind(TWO_HOSTS);
    open();
    ASSERT_TRUE(headless_set_user_text(child(ID_ROW_HOST + 2), "c.test"));
    headless_pump();
    command(ID_SAVE_OVERWRITE);
    EXPECT_EQ(headless_box_count(), 0) << allBoxes()[0].text;
    EXPECT_EQ(fileText("ntphosts.txt"),
              "a.test 0 127.0.0.5 20        0.125 4 2 GPS\nb.test 0 - -1        0.000 -1 -1 -\n"
              "c.test 0 - -1        0.000 -1 -1 \n");
    EXPECT_EQ(folderEntries("."), std::vector<std::string>{"ntphosts.txt"});
    EXPECT_EQ(folderEntries(store.c_str()), std::vector<std::string>{"ntphosts.txt"});
}

// In a folder that may be written, a host file that is a mount point of its
// own cannot be replaced by another file: it is written in place.
TEST_F(BoundHostFile, FileMountedOfItsOwnIsSavedInPlace)
{
    bind(TWO_HOSTS, false);
    open();
    command(ID_SAVE_OVERWRITE);
    EXPECT_EQ(headless_box_count(), 0) << allBoxes()[0].text;
    const std::string saved =
        "a.test 0 127.0.0.5 20        0.125 4 2 GPS\nb.test 0 - -1        0.000 -1 -1 -\n";
    EXPECT_EQ(fileText("ntphosts.txt"), saved);
    EXPECT_EQ(fileText(store + "/ntphosts.txt"), saved);
    EXPECT_EQ(folderEntries("."), std::vector<std::string>{"ntphosts.txt"});
}

// Rewritten in place, the new lines do not fit on the file's (full) file
// system: the box says so and the file holds its old lines again.
TEST_F(BoundHostFile, InPlaceSaveThatDoesNotFitKeepsTheOldFile)
{
    ASSERT_EQ(mount("tmpfs", store.c_str(), "tmpfs", 0, "size=8k"), 0) << strerror(errno);
    bind(TWO_HOSTS);
    writeFile((folder.path + "/more.txt").c_str(), numberedHosts(600));
    open();
    headless_queue_file_answer((folder.path + "/more.txt").c_str());
    command(ID_READ_APPEND);
    ASSERT_EQ(countHl(), 602);
    command(ID_SAVE_OVERWRITE);
    const std::vector<headless_box> boxes = allBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_STREQ(boxes[0].text, "cannot write ntphosts.txt: error code=28");
    EXPECT_EQ(fileText("ntphosts.txt"), TWO_HOSTS);
    EXPECT_EQ(countHl(), 602);
}

}  // namespace
