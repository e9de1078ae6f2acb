// explain/help_pages: the help pages the Explain window links to, help.html
// and code.html, written from the Help window's lines and the reference-code
// table, so that what a page says and what the window says never drift
// apart; and the product's web address. Nothing here needs a window, so the
// build's page maker links this without the window system.
#include "explain/explain_window.h"

#include <cstdio>
#include <cstring>
#include <string>

// While this is empty, page_end writes no web paragraph and make_links adds no web link.
const char explain_web_site[] = "";

// help.html takes only the first entry, as its opening paragraph; the Help window shows every
// entry up to the null.
const char *const explain_help_lines[] = {"first, click linenumber to resolve ..", "---", nullptr};

namespace {

// Text as HTML character data or attribute value.
void put_text(FILE *out, const char *text)
{
    // Escapes the four characters that break text or a double-quoted attribute; a single quote
    // passes through, which holds because every attribute here is quoted with double quotes. For
    // example a<b & "c" becomes a&lt;b &amp; &quot;c&quot;.
    for (const char *p = text; *p != '\0'; ++p) {
        switch (*p) {
        case '&': fputs("&amp;", out); break;
        case '<': fputs("&lt;", out); break;
        case '>': fputs("&gt;", out); break;
        case '"': fputs("&quot;", out); break;
        default: fputc(*p, out); break;
        }
    }
}

// The title goes out twice, in the head and as the h1 heading, both escaped; the caller writes the
// body content next and ends with page_end.
void page_start(FILE *out, const char *title)
{
    fputs("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>", out);
    put_text(out, title);
    fputs("</title>\n<style>\n"
          "body { font-family: sans-serif; max-width: 46em; margin: 1em auto; padding: 0 1em; }\n"
          "dt { font-family: monospace; font-weight: bold; margin-top: 0.6em; }\n"
          "td, th { text-align: left; vertical-align: top; padding: 0.2em 0.8em 0.2em 0; }\n"
          "</style>\n</head>\n<body>\n<h1>",
          out);
    put_text(out, title);
    fputs("</h1>\n", out);
}

// Closes the body and the document; the web paragraph appears only when a site address is set.
void page_end(FILE *out)
{
    if (explain_web_site[0] != '\0') {
        fputs("<p>Tikora on the web: <a href=\"", out);
        put_text(out, explain_web_site);
        fputs("\">", out);
        put_text(out, explain_web_site);
        fputs("</a></p>\n", out);
    }
    fputs("</body>\n</html>\n", out);
}

void write_help(FILE *out)
{
    page_start(out, "Tikora help");
    fputs("<p>", out);
    // The rest of the page is fixed text; its section ids rows, timeout, files, search and other
    // are anchors other pages can link to.
    put_text(out, explain_help_lines[0]);
    fputs("</p>\n", out);
    fputs("<p>Tikora finds and tests NTP time servers. The main window shows the list of up to 1024\n"
          "server names or dotted IPv4 addresses from <code>ntphosts.txt</code>, twelve rows at a\n"
          "time; <b>Prev</b> and <b>Next</b> page through it.</p>\n"
          "<h2 id=\"rows\">The columns of a row</h2>\n<table>\n"
          "<tr><th>DNS</th><td>The row's number. A click resolves the host name and then checks the\n"
          "server; a dotted address is taken over as it is.</td></tr>\n"
          "<tr><th>NTP HOST</th><td>The server's name or address; type to change it.</td></tr>\n"
          "<tr><th>send</th><td>Green when the row has an address: a click checks the server\n"
          "again.</td></tr>\n"
          "<tr><th>address</th><td>The server's address with its class letter, or why the name\n"
          "could not be resolved. A click starts a search window at this address.</td></tr>\n"
          "<tr><th>response</th><td>The time the check took in milliseconds, or "
          "<code>timeout</code>.</td></tr>\n"
          "<tr><th>shift</th><td>How far the PC clock must move to reach the server's time. A click\n"
          "makes it the pending adjustment shown at the top; <b>ADJUST-&gt;</b> then sets the\n"
          "clock.</td></tr>\n"
          "<tr><th>vn</th><td>The NTP version of the answer; versions other than 3 and 4 are\n"
          "marked with an x, such as <code>x2</code>.</td></tr>\n"
          "<tr><th>st</th><td>The server's stratum, <code>E</code> above 9.</td></tr>\n"
          "<tr><th>CODE/HOST</th><td>The server's reference code, explained on a click (see\n"
          "<a href=\"code.html\">the reference codes</a>), or the address of the server's own time\n"
          "source, which a click adds to the list.</td></tr>\n"
          "<tr><th>DEL</th><td>Removes the row's host from the list.</td></tr>\n"
          "</table>\n"
          "<h2 id=\"timeout\">The timeout</h2>\n"
          "<p>Type the milliseconds a check waits for an answer and press <b>timeout</b>. The label\n"
          "<code>ms</code> turns yellow while you edit and orange when the text is not a\n"
          "number.</p>\n"
          "<h2 id=\"files\">Files</h2>\n"
          "<p>The File menu reads and saves <code>ntphosts.txt</code> in the current folder, one\n"
          "host a line. A search window appends each server that answers to its log file, named\n"
          "after the start address.</p>\n"
          "<h2 id=\"search\">The search window</h2>\n"
          "<p><code>tikora -s ADDRESS</code> opens the search window alone. It sends one NTP request\n"
          "to each address upwards or downwards from the start address and lists the servers that\n"
          "answer. Search only networks you are allowed to probe.</p>\n",
          out);
    page_end(out);
}

void write_codes(FILE *out)
{
    page_start(out, "Tikora reference codes");
    fputs("<p>The CODE/HOST column shows where a server takes its time from. A server of stratum\n"
          "1 names its reference clock with a code of up to four characters; a click on the code\n"
          "opens its explanation.</p>\n<dl>\n",
          out);
    // One term and description per table row, in table order; the term's id is the code text
    // itself, the anchor explain_show_code asks for in code.html, so a window's link lands on its
    // own row.
    for (int i = 0; i < refid_explanation_count; ++i) {
        const refid_explanation &row = refid_explanations[i];
        fputs("<dt id=\"", out);
        put_text(out, row.code);
        fputs("\">", out);
        put_text(out, row.code);
        fputs("</dt>\n<dd>", out);
        put_text(out, row.description);
        fputs("</dd>\n", out);
    }
    // Texts the column can show that are not codes of the table, described in fixed words.
    fputs("</dl>\n"
          "<h2 id=\"other\">Other texts in the column</h2>\n<dl>\n"
          "<dt>[CODE]</dt><dd>A code in brackets comes from a server of stratum 0, which answers\n"
          "with a message code instead of the time, such as <code>[RATE]</code> when it is asked\n"
          "too often.</dd>\n"
          "<dt>null</dt><dd>The server names no reference.</dd>\n"
          "<dt>an address</dt><dd>Servers of stratum 2 to 15 answering with version 3 name the\n"
          "server they take their time from; a click adds it to the list.</dd>\n"
          "<dt>Reserved st:N</dt><dd>A stratum of 16 or more: 16 says the server is not\n"
          "synchronised, higher ones are reserved.</dd>\n"
          "</dl>\n",
          out);
    page_end(out);
}

bool write_page(const std::string &path, void (*write)(FILE *))
{
    // Mode "w" truncates an existing page, so a page is always rewritten whole.
    FILE *out = fopen(path.c_str(), "w");
    if (out == nullptr)
        return false;
    write(out);
    bool ok = !ferror(out);
    // fclose comes first in the expression, so the file is closed even after a write error, and a
    // failed close also counts as failure.
    ok = fclose(out) == 0 && ok;
    if (!ok)
        remove(path.c_str());
    return ok;
}

}  // namespace

bool explain_write_pages(const char *folder)
{
    // A null folder means the current folder; the && stops before code.html once help.html fails,
    // and a help.html already written stays when code.html fails.
    std::string base = std::string(folder != nullptr ? folder : ".") + "/";
    return write_page(base + "help.html", write_help) && write_page(base + "code.html", write_codes);
}
