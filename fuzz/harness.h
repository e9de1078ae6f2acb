// fuzz/harness: what every fuzz harness shares — the entry point libFuzzer
// (or fuzz/replay_main) calls, a check that stops on a broken promise, and
// the input made into a NUL-terminated text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// A promise of the code under test that an input broke. Aborting makes
// libFuzzer keep the input as a crash case, like a sanitizer report would.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition);                  \
            abort();                                                                                         \
        }                                                                                                    \
    } while (0)

// The input as a text in a heap block of exactly size + 1 bytes, so a read
// past its NUL is caught. The text ends at its first NUL byte, if any. Free
// it with free().
inline char *fuzz_text(const uint8_t *data, size_t size)
{
    char *text = static_cast<char *>(malloc(size + 1));
    if (text == nullptr)
        abort();
    if (size > 0)
        memcpy(text, data, size);
    text[size] = '\0';
    return text;
}
