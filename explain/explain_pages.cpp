// explain/explain_pages: what the main window shows in the Explain window for
// its Help command and for a host row's reference code, with the addresses
// of the help pages.
#include "explain/explain_window.h"

#include "support/tokenizer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The product's help site and the maker's second site (plain http).
#define HELP_SITE "http://help.tikora.example"
#define SECOND_SITE "http://www.tikora.example"

const char *const explain_help_lines[] = {"first, click linenumber to resolve ..", "---", nullptr};
const char *const explain_help_links[] = {HELP_SITE "/help.html", SECOND_SITE "/help.html",
                                          nullptr};

int explain_show_help(HINSTANCE instance)
{
    return explain_show(instance, explain_help_lines, explain_help_links);
}

namespace {

// site + "/code.html#" + code, in a buffer the caller frees (null when out of
// memory).
char *code_page(const char *site, const char *code)
{
    static const char format[] = "%s/code.html#%s";
    size_t size = strlen(site) + strlen(code) + sizeof format;
    char *page = static_cast<char *>(malloc(size));
    if (page != nullptr)
        snprintf(page, size, format, site, code);
    return page;
}

} // namespace

int explain_show_code(HINSTANCE instance, const char *refid_text)
{
    const char *code = skip_white(refid_text != nullptr ? refid_text : "");
    const char *lines[] = {code, explain_refid(code), nullptr};
    char *help_page = code_page(HELP_SITE, code);
    char *second_page = code_page(SECOND_SITE, code);
    const char *links[] = {help_page, second_page, nullptr};
    // Without memory for the addresses the window shows the lines only.
    if (help_page == nullptr || second_page == nullptr)
        links[0] = nullptr;
    int result = explain_show(instance, lines, links);
    free(help_page);
    free(second_page);
    return result;
}
