// support/tokenizer: split_args and the white-space helpers.
#include "support/tokenizer.h"

#include <cstring>

#include "support/ascii_class.h"

namespace {

bool is_word_separator(char c) { return is_ascii_blank(c) || c == '\n'; }

bool is_quote(char c) { return c == '"' || c == '\''; }

// Blanks between quotes must survive the split; marking them in the caller's
// own text is what lets a quoted phrase come out as one word.
void mark_quoted_blanks(char *text)
{
    bool quoted = false;
    for (char *p = text; *p != '\0'; ++p) {
        if (is_quote(*p))
            quoted = !quoted;
        else if (quoted && *p == ' ')
            *p = SPLIT_ARGS_QUOTED_BLANK;
    }
}

void finish_word(char *word)
{
    size_t length = 0;
    for (char *p = word; *p != '\0'; ++p, ++length) {
        if (*p == SPLIT_ARGS_QUOTED_BLANK)
            *p = ' ';
    }
    if (length > 1 && is_quote(word[0])) {
        memmove(word, word + 1, length - 2);
        word[length - 2] = '\0';
    }
}

}  // namespace

int split_args(char *text, char *words[SPLIT_ARGS_MAX_WORDS])
{
    // One buffer per thread: the words of a call stay valid until that
    // thread's next call, and two threads never split into the same bytes.
    thread_local char work[SPLIT_ARGS_BUFFER_SIZE];

    if (text == nullptr || text[0] == '\0')
        return 0;
    memset(work, 0, sizeof work);
    mark_quoted_blanks(text);

    const char *start = skip_blanks(text);
    if (*start == '\0')
        return 0;
    strncpy(work, start, sizeof work - 1);
    work[sizeof work - 1] = '\0';

    int count = 0;
    char *p = work;
    while (count < SPLIT_ARGS_MAX_WORDS) {
        while (is_word_separator(*p))
            ++p;
        if (*p == '\0')
            break;
        words[count++] = p;
        while (*p != '\0' && !is_word_separator(*p))
            ++p;
        if (*p != '\0')
            *p++ = '\0';
    }
    if (count < SPLIT_ARGS_MAX_WORDS)
        words[count] = nullptr;
    for (int i = 0; i < count; ++i)
        finish_word(words[i]);
    return count;
}

const char *skip_blanks(const char *text)
{
    if (text == nullptr)
        return nullptr;
    while (is_ascii_blank(*text))
        ++text;
    return text;
}

char *skip_blanks(char *text) { return const_cast<char *>(skip_blanks(static_cast<const char *>(text))); }

const char *skip_white(const char *text)
{
    if (text == nullptr)
        return nullptr;
    while (is_ascii_white(*text))
        ++text;
    return text;
}

char *skip_white(char *text) { return const_cast<char *>(skip_white(static_cast<const char *>(text))); }

char *chop_newline(char *text)
{
    if (text == nullptr)
        return nullptr;
    size_t length = strlen(text);
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n'))
        text[--length] = '\0';
    return text;
}
