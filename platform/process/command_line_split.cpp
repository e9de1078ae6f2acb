// platform/process/command_line_split: the Windows C runtime's split of a
// command line.
#include "platform/process/command_line_split.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// argv[0]: quotes only group, backslashes are plain.
const char *program_name(const char *p, std::string *name)
{
    bool quoted = false;
    for (; *p != '\0' && (quoted || !is_blank(*p)); ++p) {
        if (*p == '"')
            quoted = !quoted;
        else
            *name += *p;
    }
    return p;
}

const char *argument(const char *p, std::string *word)
{
    bool quoted = false;
    while (*p != '\0' && (quoted || !is_blank(*p))) {
        size_t backslashes = 0;
        // Counts the run of backslashes ahead without consuming it, so the character after the run
        // decides how the run is read.
        while (p[backslashes] == '\\')
            ++backslashes;
        if (p[backslashes] != '"') {
            // Backslashes not before a quote, or an ordinary character.
            if (backslashes > 0) {
                word->append(backslashes, '\\');
                p += backslashes;
            } else {
                *word += *p++;
            }
            continue;
        }
        // Before a quote each pair of backslashes gives one: three backslashes and a quote give
        // one backslash and a plain quote, while two give one backslash and the quote toggles
        // quoting.
        word->append(backslashes / 2, '\\');
        p += backslashes;
        if (backslashes % 2 == 1) {
            *word += '"';
            ++p;
        } else if (quoted && p[1] == '"') {
            *word += '"';
            p += 2;
        } else {
            quoted = !quoted;
            ++p;
        }
    }
    return p;
}

}  // namespace

std::vector<std::string> command_line_split(const char *command_line)
{
    const char *p = command_line != nullptr ? command_line : "";
    // argv[0] exists even for an empty line; a line starting with a blank leaves it empty, since
    // program_name stops at once.
    std::vector<std::string> words(1);
    p = program_name(p, &words[0]);
    for (;;) {
        while (is_blank(*p))
            ++p;
        // Blanks are skipped before this test, so trailing blanks add no empty argument.
        if (*p == '\0')
            return words;
        words.emplace_back();
        p = argument(p, &words.back());
    }
}
