// fuzz/host_file_fuzz: the host-file reader on arbitrary files. The input is
// written to a file, read with readHl into an empty table, and the table is
// checked; then what was read goes through saves and reads, which must keep
// every host, and a saved file read back must save as the same bytes.
#include "fuzz/harness.h"
#include "hostlist/host_file.h"
#include "hostlist/host_table.h"
#include "platform/ui/headless/headless.h"

#include <string>
#include <unistd.h>

namespace {

// A folder of this process for the files of every input, inside
// TIKORA_FUZZ_TMP when that is set (fuzz/run-fuzzers sets it, and removes
// what a crashed run left), else on a memory file system when there is one,
// since saveHl syncs what it writes.
struct work_files {
    std::string folder;
    std::string input;
    std::string first_save;
    std::string saved;
    std::string saved_again;
};

void remove_work_files(void);

const work_files &files(void)
{
    static work_files made = [] {
        work_files w;
        const char *given = getenv("TIKORA_FUZZ_TMP");
        std::string pattern = given != nullptr && given[0] != '\0' ? given
                              : access("/dev/shm", W_OK) == 0      ? "/dev/shm"
                                                                   : "/tmp";
        pattern += "/tikora-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            abort();
        w.folder = pattern;
        w.input = w.folder + "/input.txt";
        w.first_save = w.folder + "/first-save.txt";
        w.saved = w.folder + "/saved.txt";
        w.saved_again = w.folder + "/saved-again.txt";
        return w;
    }();
    static const bool cleanup_registered = atexit(remove_work_files) == 0;
    FUZZ_CHECK(cleanup_registered);
    return made;
}

void remove_work_files(void)
{
    const work_files &w = files();
    unlink(w.input.c_str());
    unlink(w.first_save.c_str());
    unlink(w.saved.c_str());
    unlink(w.saved_again.c_str());
    rmdir(w.folder.c_str());
}

void write_file(const std::string &path, const uint8_t *data, size_t size)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (file == nullptr || (size > 0 && fwrite(data, 1, size, file) != size) || fclose(file) != 0)
        abort();
}

std::string read_file(const std::string &path)
{
    std::string bytes;
    FILE *file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        abort();
    char block[4096];
    size_t got;
    while ((got = fread(block, 1, sizeof block, file)) > 0)
        bytes.append(block, got);
    fclose(file);
    return bytes;
}

// The promises of host_table.h about a table the reader filled.
void check_table(void)
{
    const int count = countHl();
    FUZZ_CHECK(count >= 0 && count <= HL_TABLE_SIZE);
    for (int i = 0; i < HL_TABLE_SIZE; ++i) {
        const hl_entry &entry = hl_table[i];
        if (i >= count) {
            FUZZ_CHECK(entry.name == nullptr);
            continue;
        }
        // A host without a name is saved as "-", which reads back as no host.
        FUZZ_CHECK(entry.name[0] != '\0');
        FUZZ_CHECK(strnlen(entry.name, HL_NAME_SIZE) <= HL_NAME_MAX);
        FUZZ_CHECK(strnlen(entry.address, HL_ADDRESS_SIZE) <= HL_FIELD_MAX);
        FUZZ_CHECK(strnlen(entry.code, HL_CODE_SIZE) <= HL_FIELD_MAX);
        FUZZ_CHECK(entry.busy == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const work_files &w = files();
    headless_reset();
    initHl();
    write_file(w.input, data, size);

    FUZZ_CHECK(readHl(w.input.c_str()) == 0);
    check_table();
    const int count = countHl();
    // A file that opens shows a box only when the table is full.
    FUZZ_CHECK(headless_box_count() == 0 || (count == HL_TABLE_SIZE && headless_box_count() == 1));

    // The first save may change what a line says where reading is lossy by
    // design (a saved timeout reads back as no answer, a quote becomes a
    // dot); from then on what is written reads back as the same hosts.
    FUZZ_CHECK(saveHl(w.first_save.c_str()) == 0);
    initHl();
    FUZZ_CHECK(readHl(w.first_save.c_str()) == 0);
    check_table();
    FUZZ_CHECK(countHl() == count);
    FUZZ_CHECK(saveHl(w.saved.c_str()) == 0);
    initHl();
    FUZZ_CHECK(readHl(w.saved.c_str()) == 0);
    FUZZ_CHECK(countHl() == count);
    FUZZ_CHECK(saveHl(w.saved_again.c_str()) == 0);
    FUZZ_CHECK(read_file(w.saved) == read_file(w.saved_again));

    initHl();  // releases the names, so the leak check sees none
    return 0;
}
