// fuzz/split_args_fuzz: split_args and the white-space helpers on arbitrary
// bytes, checking the promises of support/tokenizer.h on every input.
#include "fuzz/harness.h"
#include "support/tokenizer.h"

namespace {

bool is_word_separator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

void check_split(const uint8_t *data, size_t size)
{
    char *text = fuzz_text(data, size);
    const size_t length = strlen(text);
    // A word list that split_args should never read: it only writes.
    char *words[SPLIT_ARGS_MAX_WORDS];
    char marker;
    for (char *&word : words)
        word = &marker;

    const int count = split_args(text, words);
    FUZZ_CHECK(count >= 0 && count <= SPLIT_ARGS_MAX_WORDS);
    FUZZ_CHECK(strlen(text) == length);  // quoted blanks are marked, never cut
    if (length == 0)
        FUZZ_CHECK(count == 0 && words[0] == &marker);
    if (count > 0 && count < SPLIT_ARGS_MAX_WORDS)
        FUZZ_CHECK(words[count] == nullptr);
    size_t word_bytes = 0;
    for (int i = 0; i < count; ++i) {
        FUZZ_CHECK(words[i] != nullptr && words[i] != &marker);
        const size_t word_length = strlen(words[i]);
        word_bytes += word_length;
        for (size_t k = 0; k < word_length; ++k) {
            FUZZ_CHECK(!is_word_separator(words[i][k]) || words[i][k] == ' ');
            FUZZ_CHECK(words[i][k] != SPLIT_ARGS_QUOTED_BLANK);
        }
    }
    // Every word lives in the work buffer, which holds at most 1023 bytes.
    FUZZ_CHECK(word_bytes < SPLIT_ARGS_BUFFER_SIZE);
    free(text);
}

void check_helpers(const uint8_t *data, size_t size)
{
    char *text = fuzz_text(data, size);
    const size_t length = strlen(text);

    const char *after_blanks = skip_blanks(static_cast<const char *>(text));
    FUZZ_CHECK(after_blanks >= text && after_blanks <= text + length);
    FUZZ_CHECK(*after_blanks != ' ' && *after_blanks != '\t');
    const char *after_white = skip_white(static_cast<const char *>(text));
    FUZZ_CHECK(after_white >= after_blanks && after_white <= text + length);

    FUZZ_CHECK(chop_newline(text) == text);
    const size_t chopped = strlen(text);
    FUZZ_CHECK(chopped <= length);
    FUZZ_CHECK(chopped == 0 || (text[chopped - 1] != '\n' && text[chopped - 1] != '\r'));
    free(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    check_split(data, size);
    check_helpers(data, size);
    return 0;
}
