// help_pages: writes the help pages the Explain window links to (help.html
// and code.html) into a folder, at build time, from the program's own tables.
// Usage: help_pages FOLDER
#include <cstdio>

#include "explain/explain_window.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: help_pages FOLDER\n");
        return 2;
    }
    if (!explain_write_pages(argv[1])) {
        fprintf(stderr, "help_pages: cannot write the pages into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
