// fuzz/replay_main: the stand-in for libFuzzer's driver in the normal build.
// Feeds every file of the folders (or the single files) named on the command
// line to LLVMFuzzerTestOneInput, so the saved corpus and every crash case
// found stay regression tests without clang.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

namespace fs = std::filesystem;

bool read_whole_file(const fs::path &path, std::vector<char> *bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The input goes to the harness in a block of exactly its size, so that a
// read one byte past its end is caught by AddressSanitizer as it would be
// under libFuzzer.
bool replay_one(const fs::path &path)
{
    std::vector<char> bytes;
    if (!read_whole_file(path, &bytes)) {
        fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    uint8_t *exact = static_cast<uint8_t *>(malloc(bytes.empty() ? 1 : bytes.size()));
    if (exact == nullptr) {
        fprintf(stderr, "out of memory for %s\n", path.c_str());
        return false;
    }
    if (!bytes.empty())
        memcpy(exact, bytes.data(), bytes.size());
    printf("%s\n", path.c_str());
    fflush(stdout);  // the name of the input that crashed is the last line
    LLVMFuzzerTestOneInput(exact, bytes.size());
    free(exact);
    return true;
}

// The files of a folder in name order, so every run replays the same
// sequence; a harness that keeps state between inputs fails the same way
// each time.
std::vector<fs::path> files_of(const fs::path &folder, std::error_code *error)
{
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, *error), end; !*error && it != end; it.increment(*error)) {
        if (it->is_regular_file())
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s CORPUS_FOLDER_OR_FILE...\n", argv[0]);
        return 2;
    }
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path given(argv[i]);
        std::error_code error;
        if (fs::is_directory(given, error)) {
            std::vector<fs::path> files = files_of(given, &error);
            if (error) {
                fprintf(stderr, "cannot list %s: %s\n", argv[i], error.message().c_str());
                return 1;
            }
            for (const fs::path &file : files) {
                if (!replay_one(file))
                    return 1;
                ++replayed;
            }
        } else {
            if (!replay_one(given))
                return 1;
            ++replayed;
        }
    }
    // A replay that found nothing to replay tests nothing; say so loudly.
    if (replayed == 0) {
        fprintf(stderr, "no inputs found\n");
        return 1;
    }
    printf("replayed %d inputs\n", replayed);
    return 0;
}
