// app/tikora_main: the program's entry point. Joins the words it was given
// back into one argument text, which start-up splits again as a command line,
// and runs the program.
#include <cstring>
#include <string>

#include "app/startup.h"

// A word that holds a separator is put in quotes, so that it comes back as
// one word; a double quote inside it makes apostrophes the quotes instead.
static void appendWord(std::string *text, const char *word)
{
    if (!text->empty())
        *text += ' ';
    if (word[0] != '\0' && !strpbrk(word, " \t\n\"'")) {
        *text += word;
        return;
    }
    char quote = strchr(word, '"') ? '\'' : '"';
    *text += quote;
    *text += word;
    *text += quote;
}

int main(int argc, char **argv)
{
    std::string argumentText;
    for (int k = 1; k < argc; k++)
        appendWord(&argumentText, argv[k]);
    return runTikora(GetModuleHandleA(nullptr), argumentText.c_str(), SW_SHOWNORMAL);
}
