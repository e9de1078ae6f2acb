// Shared test support: running one step of a test as an ordinary user. The
// tests run as root, which may write any file; what a user meets when a file
// is not theirs is seen from a forked child that has become the user nobody
// (group nogroup, no other groups).
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

// The ids of nobody and nogroup.
uid_t nobodyUid();
gid_t nogroupGid();

// Empty when this process can run steps as nobody, else why not (a test
// skips with that message).
std::string whyNotAsNobody();

// Runs step in a forked child as nobody and returns what step returned, or
// a text beginning with "child:" that says how the child failed.
std::string asNobody(const std::function<std::string()> &step);
