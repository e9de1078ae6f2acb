// support/tokenizer: splitting a command line or a host-file line into words
// with simple quoting, and the small white-space helpers that go with it.
//
// None of these allocate. split_args hands back words that live in a work
// buffer of its own (one per thread), valid until its next call on the same
// thread; keep a copy of any word needed longer.
#pragma once

enum {
    SPLIT_ARGS_MAX_WORDS = 128,    // entries of the caller's word list
    SPLIT_ARGS_BUFFER_SIZE = 1024  // the work buffer; at most 1023 characters are split
};

// Stands in the caller's text for a blank that was inside quotes.
constexpr char SPLIT_ARGS_QUOTED_BLANK = 0x01;

// Splits text into words separated by runs of space, tab and line feed.
// A double quote or an apostrophe toggles protection of the spaces that
// follow; protected spaces are overwritten in text by SPLIT_ARGS_QUOTED_BLANK
// and come back as spaces in the words. A word that begins with a quote and
// is longer than one character loses its first and its last character.
// Fills words[0..count-1] and, when fewer than SPLIT_ARGS_MAX_WORDS were
// found, sets words[count] to nullptr. A null or empty text, or one of blanks
// only, gives 0 (for a null or empty text the list is left untouched).
int split_args(char *text, char *words[SPLIT_ARGS_MAX_WORDS]);

// The first byte that is neither space nor tab (the terminating NUL when
// there is none). A null text gives null.
const char *skip_blanks(const char *text);
char *skip_blanks(char *text);

// The first byte that is none of space, tab, line feed or carriage return.
const char *skip_white(const char *text);
char *skip_white(char *text);

// Removes every carriage return and line feed at the end of text, in place,
// and returns text.
char *chop_newline(char *text);
