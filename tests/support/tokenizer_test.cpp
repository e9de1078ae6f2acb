// Tests of split_args, skip_blanks, skip_white and chop_newline.
#include "support/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The name becomes the test instance's name after case_name rewrites it.
struct SplitCase {
    const char *name;
    const char *text;
    std::vector<std::string> words;
};

// Splits a copy of text and returns the words as strings.
std::vector<std::string> split(std::string text, int *count_out = nullptr)
{
    // split_args fills this caller-owned array and may use every one of its entries.
    char *words[SPLIT_ARGS_MAX_WORDS];
    // text is a copy owned by this function, so split_args may change its bytes. The words are
    // turned into strings below while that copy is still alive.
    int count = split_args(text.data(), words);
    if (count_out != nullptr)
        *count_out = count;
    std::vector<std::string> result;
    for (int i = 0; i < count; ++i)
        result.emplace_back(words[i]);
    // A text without any word returns before the list is touched.
    if (count > 0 && count < SPLIT_ARGS_MAX_WORDS) {
        EXPECT_EQ(words[count], nullptr);
    }
    return result;
}

// The 0x01 case follows from split_args using 0x01 to mark quoted blanks in the caller's text, as
// the MarksQuotedBlanks test shows: such a byte comes back as a blank in the word, whether or not
// it was quoted.
const SplitCase split_cases[] = {
    {"empty", "", {}},
    {"blanks and tabs only", "  \t \t ", {}},
    {"blanks and a line feed", "   \n", {}},
    {"command line", "-dw2 -s 10.0.0.1", {"-dw2", "-s", "10.0.0.1"}},
    {"runs of separators", " \t a \t\n b\n\nc ", {"a", "b", "c"}},
    {"double-quoted phrase", "\"two words\" third", {"two words", "third"}},
    {"apostrophe-quoted phrase", "'two words' third", {"two words", "third"}},
    {"quote inside a word is kept", "x\"two words\"", {"x\"two words\""}},
    {"unterminated quote loses first and last", "\"abc", {"ab"}},
    {"lone quote stays", "\"", {"\""}},
    {"two quotes give an empty word", "a \"\" b", {"a", "", "b"}},
    {"tab inside quotes separates", "x \"a b\tc d\"", {"x", "a ", "c d\""}},
    {"apostrophe ends double-quote protection", "\"it's here\"", {"it'", "here\""}},
    {"blank in input 0x01 comes out as a blank", "a\x01z", {"a z"}},
    {"carriage return is part of a word", "ab\r cd", {"ab\r", "cd"}},
    {"host file line",
     "time.example 123 - -1 0.000 0 0 -",
     {"time.example", "123", "-", "-1", "0.000", "0", "0", "-"}},
};

class SplitArgsTable : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitArgsTable, GivesTheWords)
{
    const SplitCase &c = GetParam();
    EXPECT_EQ(split(c.text), c.words);
}

// gtest accepts only letters, digits and underscores in parameter names, so "runs of separators"
// becomes "runs_of_separators".
std::string case_name(const testing::TestParamInfo<SplitCase> &param_info)
{
    std::string name = param_info.param.name;
    for (char &ch : name)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

// Passing case_name names each instance after its case rather than its index.
INSTANTIATE_TEST_SUITE_P(Cases, SplitArgsTable, testing::ValuesIn(split_cases), case_name);

TEST(SplitArgs, NullOrEmptyTextLeavesTheListUntouched)
{
    // words[0] points at marker, so any write to the list would show.
    char marker[] = "marker";
    char *words[SPLIT_ARGS_MAX_WORDS] = {marker};
    EXPECT_EQ(split_args(nullptr, words), 0);
    EXPECT_EQ(words[0], marker);
    char empty[] = "";
    EXPECT_EQ(split_args(empty, words), 0);
    EXPECT_EQ(words[0], marker);
}

TEST(SplitArgs, MarksQuotedBlanksInTheCallersText)
{
    // Blanks inside either kind of quote become 0x01 in this array. The quotes themselves and the
    // blanks outside them are left as they were.
    char text[] = "\"a b\" 'c d e' f g";
    char *words[SPLIT_ARGS_MAX_WORDS];
    ASSERT_EQ(split_args(text, words), 4);
    EXPECT_STREQ(text, "\"a\x01"
                       "b\" 'c\x01"
                       "d\x01"
                       "e' f g");
}

TEST(SplitArgs, TakesAtMost128Words)
{
    std::string text;
    // The 200 words go beyond the limit, so only the first 128, w0 to w127, come back.
    for (int i = 0; i < 200; ++i)
        text += "w" + std::to_string(i) + " ";
    int count = 0;
    std::vector<std::string> words = split(text, &count);
    ASSERT_EQ(count, SPLIT_ARGS_MAX_WORDS);
    EXPECT_EQ(words.front(), "w0");
    EXPECT_EQ(words.back(), "w127");
}

TEST(SplitArgs, ExactlyFullListHasNoTerminatorWrittenPastIt)
{
    // 128 words fill the list; nothing may be written after its last entry.
    std::string text;
    for (int i = 0; i < SPLIT_ARGS_MAX_WORDS; ++i)
        text += "x ";
    // The extra entry holds guard. A terminator written after a full list would land there.
    char *words[SPLIT_ARGS_MAX_WORDS + 1];
    char guard[] = "guard";
    words[SPLIT_ARGS_MAX_WORDS] = guard;
    EXPECT_EQ(split_args(text.data(), words), SPLIT_ARGS_MAX_WORDS);
    EXPECT_EQ(words[SPLIT_ARGS_MAX_WORDS], guard);
}

TEST(SplitArgs, LongTextIsCutTo1023Characters)
{
    // A single word with no separator shows the cut on its own: 977 of the 2000 bytes are dropped.
    std::vector<std::string> words = split(std::string(2000, 'q'));
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0], std::string(1023, 'q'));
}

TEST(SplitArgs, CutCountsFromTheFirstNonBlank)
{
    // The three leading blanks do not count. If the count began at the start of the text, the word
    // would keep only 1020 characters.
    std::vector<std::string> words = split("   " + std::string(1500, 'q'));
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].size(), 1023u);
}

TEST(SplitArgs, WordsOfAnEarlierCallAreNotReadBack)
{
    split("first second third");
    // The shorter second text must give only "x", with nothing left over from the first call's
    // words.
    EXPECT_EQ(split("x"), std::vector<std::string>{"x"});
}

TEST(SplitArgs, HighBytesAreOrdinaryWordBytes)
{
    // Bytes above 0x7F neither separate words nor end quotes, and the quoted phrase keeps its
    // inner blank.
    std::string text = "\xe9t\xe9 \xff\x80 \"\xa0 \xa0\"";
    EXPECT_EQ(split(text), (std::vector<std::string>{"\xe9t\xe9", "\xff\x80", "\xa0 \xa0"}));
}

TEST(SplitArgs, EveryByteValueIsSafe)
{
    // All byte values 1..255 in one text, as a fuzzer would try.
    std::string text;
    // The loop starts at 1 because a zero byte would end the C text early.
    for (int b = 1; b < 256; ++b)
        text += static_cast<char>(b);
    int count = 0;
    std::vector<std::string> words = split(text + text, &count);
    EXPECT_GT(count, 0);
    // Each word must be strictly shorter than the buffer size.
    for (const std::string &w : words)
        EXPECT_LT(w.size(), static_cast<size_t>(SPLIT_ARGS_BUFFER_SIZE));
}

// Random texts of all byte values, weighted towards quotes and separators:
// nothing read or written out of bounds (watched by the sanitizer build), and
// the words are never more nor longer than the limits allow.
TEST(SplitArgs, RandomBytesKeepTheLimits)
{
    const char favoured[] = {' ', '\t', '\n', '"', '\'', '\x01', '\r'};
    uint32_t seed = 12345;
    auto next = [&seed] {
        // A fixed seed makes every run try the same 2000 texts, so a failure can be repeated. The
        // shift keeps the high bits, which vary more than the low bits of such a step.
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int round = 0; round < 2000; ++round) {
        std::string text(next() % 1500, 'a');
        for (char &ch : text)
            ch = next() % 3 == 0 ? favoured[next() % sizeof favoured] : static_cast<char>(1 + next() % 255);
        int count = 0;
        std::vector<std::string> words = split(text, &count);
        ASSERT_LE(count, SPLIT_ARGS_MAX_WORDS);
        size_t total = 0;
        for (const std::string &w : words)
            total += w.size() + 1;
        ASSERT_LE(total, static_cast<size_t>(SPLIT_ARGS_BUFFER_SIZE));
    }
}

TEST(SkipHelpers, StopAtTheRightByte)
{
    const char text[] = "\r\n\tGPS";
    // skip_white passes the \r, \n and \t. skip_blanks stops at the \r at once, since it passes
    // only blanks and tabs, which is why it stops before the \n below.
    EXPECT_EQ(skip_white(text), text + 3);
    EXPECT_EQ(skip_blanks(text), text);
    const char blanks[] = " \t \nX";
    EXPECT_EQ(skip_blanks(blanks), blanks + 3);
    EXPECT_EQ(skip_white(blanks), blanks + 4);
    const char only[] = " \t\r\n";
    EXPECT_EQ(*skip_white(only), '\0');
    EXPECT_EQ(*skip_blanks(" \t"), '\0');
    // 0xA0 is not taken as a blank.
    EXPECT_EQ(*skip_blanks("\xa0x"), '\xa0');
}

struct ChopCase {
    const char *text;
    const char *expected;
};

TEST(ChopNewline, RemovesOnlyTrailingLineBreaks)
{
    // Only \r and \n at the very end go: "ab\rc" keeps its inner \r, and "a b \n" keeps its
    // trailing blank.
    const ChopCase cases[] = {
        {"", ""},         {"abc\r\n", "abc"}, {"abc\n\r\n", "abc"},     {"ab\rc", "ab\rc"},
        {"\r\n\r\n", ""}, {"a b \n", "a b "}, {"no break", "no break"},
    };
    for (const ChopCase &c : cases) {
        std::string text = c.text;
        // chop_newline works in place and returns its own argument.
        EXPECT_EQ(chop_newline(text.data()), text.data());
        EXPECT_STREQ(text.c_str(), c.expected) << "input «" << c.text << "»";
    }
}

}  // namespace
