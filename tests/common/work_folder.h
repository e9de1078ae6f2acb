// Shared test support: a fresh temporary working folder per test, and
// reading and writing the small text files the tests make and check.
#pragma once

#include <string>
#include <vector>

// The test runs inside a fresh folder /tmp/tikora-<name>.XXXXXX, which leave()
// removes with all it holds.
struct work_folder {
    std::string path;
    std::string previous;

    void enter(const char *name = "test");
    void leave();
};

// The whole file, "" when it cannot be read.
std::string fileText(const std::string &name);
// Fails the test when the file cannot be written whole.
void writeFile(const std::string &name, const std::string &text);
// The lines of a text without their '\n'; a last line without one counts.
std::vector<std::string> splitLines(const std::string &text);
std::vector<std::string> fileLines(const std::string &name);
