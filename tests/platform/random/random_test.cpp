// Tests of platform/random, in both builds: every byte of the buffer is
// filled, fills differ from each other, and a failure is reported instead
// of leaving the buffer as it was; on POSIX systems also when a large
// request is cut short by signals.
#include "platform/random/random.h"

#include "platform/random/random_fake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#ifndef _WIN32
#include "tests/common/signal_pester.h"
#endif

namespace {

// True when every block of the buffer holds a non-zero byte: a block the
// source never wrote stays all zero (the odds of a random one are 2^-512).
bool every_block_written(const std::vector<unsigned char> &bytes, size_t block)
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

TEST(RandomFill, FillsEveryByteAndNeverTheSameTwice)
{
    std::vector<unsigned char> a(1u << 20, 0), b(1u << 20, 0);
    ASSERT_EQ(random_fill(a.data(), a.size()), 0);
    ASSERT_EQ(random_fill(b.data(), b.size()), 0);
    EXPECT_TRUE(every_block_written(a, 64));
    EXPECT_NE(memcmp(a.data(), b.data(), a.size()), 0);
    // About 16 zero bytes are expected in 4096 random ones, and about 4096
    // in a million.
    EXPECT_LT(std::count(a.begin(), a.begin() + 4096, 0), 64);
    const auto zeros = std::count(a.begin(), a.end(), 0);
    EXPECT_GT(zeros, 3000);
    EXPECT_LT(zeros, 5200);
}

TEST(RandomFill, NothingToFillIsDone) { EXPECT_EQ(random_fill(nullptr, 0), 0); }

#ifndef _WIN32
TEST(RandomFill, LargeRequestUnderSignalsIsFilledToTheEnd)
{
    // Large requests are the ones a signal can interrupt or cut short.
    std::vector<unsigned char> bytes(32u << 20, 0);
    signal_pester pester;
    startPester(&pester, 1);
    const int result = random_fill(bytes.data(), bytes.size());
    stopPester(&pester);
    ASSERT_EQ(result, 0);
    EXPECT_TRUE(every_block_written(bytes, 4096));
}
#endif

TEST(RandomFill, InjectedFailureIsReportedOnce)
{
    unsigned char bytes[8] = {};
    random_fake_fail_next();
    EXPECT_EQ(random_fill(bytes, sizeof bytes), -1);
    EXPECT_EQ(random_fill(bytes, sizeof bytes), 0);
}

}  // namespace
