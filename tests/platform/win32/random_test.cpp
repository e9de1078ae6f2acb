// platform/random on Windows: every byte of the buffer comes from the
// system's source, fills differ from each other, and a failure is reported.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/random/random.h"
#include "platform/random/random_fake.h"

namespace {

// True when every block of the buffer holds a non-zero byte: a block the
// source never wrote stays all zero (the odds of a random one are 2^-512).
bool everyBlockWritten(const std::vector<unsigned char> &bytes, size_t block)
{
    for (size_t at = 0; at < bytes.size(); at += block) {
        bool written = false;
        for (size_t k = at; k < at + block && k < bytes.size(); k++)
            written = written || bytes[k] != 0;
        if (!written)
            return false;
    }
    return true;
}

TEST(WindowsRandomFill, FillsEveryByteAndNeverTheSameTwice)
{
    std::vector<unsigned char> a(1u << 20, 0), b(1u << 20, 0);
    ASSERT_EQ(random_fill(a.data(), a.size()), 0);
    ASSERT_EQ(random_fill(b.data(), b.size()), 0);
    EXPECT_TRUE(everyBlockWritten(a, 64));
    EXPECT_NE(memcmp(a.data(), b.data(), a.size()), 0);
    // About 4096 zero bytes are expected in a million random ones.
    size_t zeros = 0;
    for (unsigned char c : a)
        zeros += c == 0;
    EXPECT_GT(zeros, 3000u);
    EXPECT_LT(zeros, 5200u);
}

TEST(WindowsRandomFill, NothingToFillIsDone) { EXPECT_EQ(random_fill(nullptr, 0), 0); }

TEST(WindowsRandomFill, InjectedFailureIsReportedOnce)
{
    unsigned char bytes[8] = {};
    random_fake_fail_next();
    EXPECT_EQ(random_fill(bytes, sizeof bytes), -1);
    EXPECT_EQ(random_fill(bytes, sizeof bytes), 0);
}

}  // namespace
