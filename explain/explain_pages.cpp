// explain/explain_pages: what the main window shows in the Explain window for
// its Help command and for a host row's reference code, and the addresses of
// the help pages those windows link to.
#include "explain/explain_window.h"

#include "platform/process/process.h"
#include "support/ascii_class.h"
#include "support/tokenizer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool is_unreserved(unsigned char c)
{
    return is_ascii_alnum(static_cast<char>(c)) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Appends text with every byte that an address may not carry as it is
// written as %XX; keep lists further bytes that stay (the path's slashes).
void append_encoded(std::string *out, const char *text, const char *keep)
{
    static const char hex[] = "0123456789ABCDEF";
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p != '\0'; ++p) {
        if (is_unreserved(*p) || strchr(keep, *p) != nullptr) {
            *out += static_cast<char>(*p);
        } else {
            *out += '%';
            *out += hex[*p >> 4];
            *out += hex[*p & 0x0F];
        }
    }
}

void append_anchor(std::string *out, const char *anchor)
{
    if (anchor == nullptr)
        return;
    *out += '#';
    append_encoded(out, anchor, "");
}

char *copy_of(const std::string &text)
{
    char *copy = static_cast<char *>(malloc(text.size() + 1));
    if (copy != nullptr)
        memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

bool file_exists(const std::string &path)
{
    FILE *f = fopen(path.c_str(), "r");
    if (f == nullptr)
        return false;
    fclose(f);
    return true;
}

// The folder part of a path ("" for a bare name), either separator.
std::string folder_of(const std::string &path)
{
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// A file: address for an absolute path; Windows separators become slashes.
std::string file_address(std::string path)
{
    for (char &c : path) {
        if (c == '\\')
            c = '/';
    }
    std::string address = "file://";
    if (path.empty() || path[0] != '/')
        address += '/';  // a drive letter: file:///C:/...
    append_encoded(&address, path.c_str(), "/:");
    return address;
}

// The shipped pages' lists: the page itself, then the same page on the
// product's site when it has one.
struct page_links {
    char *local;
    char *web;
    const char *list[3];
};

bool make_links(page_links *links, const char *page, const char *anchor)
{
    char program[4096] = "";
    GetModuleFileNameA(nullptr, program, sizeof program);
    links->local = explain_page_address(program, page, anchor);
    links->web = explain_web_site[0] != '\0' ? explain_web_address(explain_web_site, page, anchor) : nullptr;
    links->list[0] = links->local;
    links->list[1] = links->web;
    links->list[2] = nullptr;
    // Without memory for the addresses the window shows the lines only.
    if (links->local == nullptr)
        links->list[0] = nullptr;
    return links->local != nullptr;
}

void free_links(page_links *links)
{
    free(links->local);
    free(links->web);
}

}  // namespace

char *explain_page_address(const char *program_path, const char *page, const char *anchor)
{
    std::string folder = folder_of(program_path != nullptr ? program_path : "");
    // Installed (prefix/bin) and built (build/app): the pages lie in the
    // pages folder beside the program's folder. A program folder that holds
    // the pages itself comes second.
    std::string beside = folder_of(folder) + "/" + EXPLAIN_PAGES_FOLDER + "/" + page;
    std::string within = folder + "/" + page;
    std::string path = !file_exists(beside) && file_exists(within) ? within : beside;
    std::string address = file_address(path);
    append_anchor(&address, anchor);
    return copy_of(address);
}

char *explain_web_address(const char *site, const char *page, const char *anchor)
{
    std::string address = std::string(site != nullptr ? site : "") + "/" + page;
    append_anchor(&address, anchor);
    return copy_of(address);
}

int explain_show_help(HINSTANCE instance)
{
    page_links links{};
    make_links(&links, "help.html", nullptr);
    int result = explain_show(instance, explain_help_lines, links.list);
    free_links(&links);
    return result;
}

int explain_show_code(HINSTANCE instance, const char *refid_text)
{
    const char *code = skip_white(refid_text != nullptr ? refid_text : "");
    const char *lines[] = {code, explain_refid(code), nullptr};
    page_links links{};
    make_links(&links, "code.html", code);
    int result = explain_show(instance, lines, links.list);
    free_links(&links);
    return result;
}
