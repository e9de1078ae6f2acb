// platform/random: bytes from the operating system's random source, for
// values a stranger on the network must not be able to guess.
#pragma once

#include <cstddef>

// Fills size bytes at buffer from the system's random source (never from a
// seeded generator of our own). 0 when every byte was filled; -1 when the
// source failed, and then the buffer's content is not to be used.
int random_fill(void *buffer, size_t size);
