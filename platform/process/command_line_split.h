// platform/process/command_line_split: a command line split into a
// program's arguments by the rules of the Windows C runtime, which
// CreateProcessA follows on POSIX systems so that a started program gets the
// arguments it would get on Windows.
#pragma once

#include <string>
#include <vector>

// The arguments of command_line, argv[0] first (there is always one):
//   - argv[0] runs to the first blank or tab outside double quotes; its
//     quotes are removed and its backslashes are plain characters; a line
//     that starts with a blank gives an empty argv[0].
//   - The other arguments are separated by runs of blanks and tabs. Double
//     quotes group blanks into an argument and are removed; inside quotes,
//     two double quotes give one. 2n backslashes before a double quote give
//     n backslashes and the quote groups; 2n+1 give n backslashes and a
//     plain double quote. Other backslashes are plain characters. A line
//     that ends inside quotes ends the last argument there.
// A null command line is taken as empty.
std::vector<std::string> command_line_split(const char *command_line);
