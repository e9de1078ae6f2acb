// Shared test support: the working folder of a test and its small files.
#include "tests/common/work_folder.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

void work_folder::enter(const char *name)
{
    char buffer[4096];
    previous = getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
    std::string pattern = std::string("/tmp/tikora-") + name + ".XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    path = pattern;
    ASSERT_EQ(chdir(path.c_str()), 0);
}

// A read-only file system that a sandboxed test mounted on the folder is
// taken off first; on a plain folder umount2 simply fails.
void work_folder::leave()
{
    if (path.empty())
        return;
    if (chdir(previous.c_str()) != 0)
        return;
    while (umount2(path.c_str(), MNT_DETACH) == 0) {
    }
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    path.clear();
}

std::string fileText(const std::string &name)
{
    std::string text;
    FILE *file = fopen(name.c_str(), "rb");
    if (file == nullptr)
        return text;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    fclose(file);
    return text;
}

void writeFile(const std::string &name, const std::string &text)
{
    FILE *file = fopen(name.c_str(), "wb");
    ASSERT_NE(file, nullptr) << name;
    ASSERT_EQ(fwrite(text.data(), 1, text.size(), file), text.size());
    ASSERT_EQ(fclose(file), 0);
}

std::vector<std::string> splitLines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> fileLines(const std::string &name) { return splitLines(fileText(name)); }
