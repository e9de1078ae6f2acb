// hostlist/host_file: the host file reader and the two writers.
#include "hostlist/host_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "ntp/text/address_text.h"
#include "platform/file/file.h"
#include "platform/ui/ui.h"
#include "support/ascii_class.h"
#include "support/clamped_int.h"
#include "support/safe_format.h"
#include "support/tokenizer.h"

namespace {

enum {
    MESSAGE_SIZE = 4096 + 320,  // a box text with a long path in it
    CWD_SHOWN = 256,            // characters of the current folder in the box
    LINE_BUFFER_SIZE = 1024,    // one formatted line and its NUL
};

// ---- Reading ------------------------------------------------------------------

// The UTF-8 byte-order mark some editors put at the start of a file.
constexpr char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

// Reads one line into line (at most HOST_LINE_MAX characters after its
// trailing CR and LF are removed); on the first line, a leading byte-order
// mark is dropped. Returns 1 for a line, 0 at the end of the file or after a
// failed read, -1 for a line too long (it is consumed whole). A failed read
// sets *read_error to its error code at once, as later calls may change errno.
int readLine(FILE *file, bool first, char line[HOST_LINE_MAX + 3], int *read_error)
{
    // Room for HOST_LINE_MAX characters, a CR and one more that marks the
    // line as too long.
    const int keep = HOST_LINE_MAX + 2;
    const int mark = static_cast<int>(sizeof BYTE_ORDER_MARK - 1);
    int length = 0;
    int taken = 0;
    bool too_long = false;
    int c = getc(file);
    while (c != EOF && c != '\n') {
        if (length < keep)
            line[length++] = static_cast<char>(c);
        else
            too_long = true;
        if (++taken == mark && first && memcmp(line, BYTE_ORDER_MARK, mark) == 0)
            length = 0;
        c = getc(file);
    }
    if (c == EOF && ferror(file)) {
        if (*read_error == 0)
            *read_error = errno != 0 ? errno : EIO;
        return 0;
    }
    if (c == EOF && taken == 0)
        return 0;
    line[length] = '\0';
    chop_newline(line);
    if (too_long || strlen(line) > HOST_LINE_MAX)
        return -1;
    return 1;
}

// A line holds a host when it starts with a letter or digit; a double quote
// followed by one is a name written with blanks in it. Anything else (a
// comment, an empty or indented line, a national character) is skipped.
bool lineHoldsHost(const char *line)
{
    if (is_ascii_alnum(line[0]))
        return true;
    return line[0] == '"' && is_ascii_alnum(line[1]);
}

// Value by atof's rules; a value that is not finite ("nan", "inf", "1e999")
// reads as 0.0.
double parseShift(const char *text)
{
    const double value = strtod(text, nullptr);
    return std::isfinite(value) ? value : 0.0;
}

void fillEntry(int a, char *const words[], int count)
{
    setHlName(a, words[0]);
    if (isIpv4Text(hlName(a)))
        setHlAddressFromName(a);
    if (count > 1)
        setHlResolveError(a, read_clamped_int(words[1]));
    if (count > 2)
        setHlAddress(a, words[2]);
    if (count > 3)
        setHlResp(a, words[3][0] == '-' ? HL_RESP_NONE : read_clamped_int(words[3]));
    if (count > 4)
        setHlShift(a, parseShift(words[4]));
    if (count > 5)
        setHlVn(a, read_clamped_int(words[5]));
    if (count > 6)
        setHlStratum(a, words[6][0] == '-' ? -1 : read_clamped_int(words[6]));
    if (count > 7)
        setHlCode(a, words[7]);
    setHlShiftFromFile(a, 1);
}

void showOpenFailure(const char *path, int error)
{
    char message[MESSAGE_SIZE];
    if (error == ENOENT) {
        std::error_code failed;
        std::string folder = std::filesystem::current_path(failed).string();
        if (folder.size() > CWD_SHOWN)
            folder.resize(CWD_SHOWN);
        sprint_ss(message, sizeof message, "%s not exist in %s", path, failed ? nullptr : folder.c_str());
        MessageBoxA(nullptr, message, "Info", MB_OK);
        return;
    }
    sprint_sd(message, sizeof message, "cannot read %s: error code=%d", path, error);
    MessageBoxA(nullptr, message, nullptr, MB_OK | MB_ICONWARNING);
}

// ---- Writing ------------------------------------------------------------------

// Writes a text field so that split_args gives it back: quote characters and
// control characters become ".", a tab a blank, and a text with a blank in it
// goes inside double quotes. An empty text is written as empty_as.
int formatField(const char *text, const char *empty_as, char *out, size_t size)
{
    if (text == nullptr || text[0] == '\0')
        return snprintf(out, size, "%s", empty_as);
    char field[HL_NAME_SIZE];
    size_t n = 0;
    bool has_blank = false;
    for (; text[n] != '\0' && n < HL_NAME_MAX; n++) {
        unsigned char c = static_cast<unsigned char>(text[n]);
        if (c == '\t')
            c = ' ';
        if (c < 0x20 || c == 0x7F || c == '"' || c == '\'')
            c = '.';
        if (c == ' ')
            has_blank = true;
        field[n] = static_cast<char>(c);
    }
    field[n] = '\0';
    return snprintf(out, size, has_blank ? "\"%s\"" : "%s", field);
}

void showWriteFailure(const char *format, const char *path, int error)
{
    char message[MESSAGE_SIZE];
    sprint_sd(message, sizeof message, format, path, error);
    MessageBoxA(nullptr, message, nullptr, MB_OK | MB_ICONWARNING);
}

// The lines of every used entry, each with its line break. 0, or EOVERFLOW
// for an entry whose line does not fit a line.
int hostLines(std::string *text)
{
    char line[LINE_BUFFER_SIZE + 1];
    for (const hl_entry &entry : hl_table) {
        if (entry.name == nullptr)
            continue;
        const int length = formatHostLine(&entry, line, LINE_BUFFER_SIZE);
        if (length < 0)
            return EOVERFLOW;
        line[length] = '\n';
        text->append(line, static_cast<size_t>(length) + 1);
    }
    return 0;
}

// Writes the hosts with writer (file_replace or file_append_lines); a failure
// shows open_format when the file could not be opened, else "cannot write".
int writeHosts(const char *path, file_result (*writer)(const char *, const char *, size_t),
               const char *open_format)
{
    std::string text;
    file_result result{hostLines(&text), FILE_WRITING};
    if (result.error == 0)
        result = writer(path, text.data(), text.size());
    if (result.error == 0)
        return 0;
    showWriteFailure(result.stage == FILE_OPENING ? open_format : "cannot write %s: error code=%d", path,
                     result.error);
    return -1;
}

}  // namespace

int formatHostLine(const hl_entry *entry, char *out, size_t size)
{
    char name[HL_NAME_SIZE + 2];
    char address[HL_ADDRESS_SIZE + 2];
    char code[HL_CODE_SIZE + 2];
    formatField(entry->name, "-", name, sizeof name);
    formatField(entry->address, "-", address, sizeof address);
    formatField(entry->code, "", code, sizeof code);
    const int length = snprintf(out, size, "%s %d %s %d %12.3f %d %d %s", name, entry->resolve_error, address,
                                entry->resp, entry->shift, entry->vn, entry->stratum, code);
    if (length < 0 || static_cast<size_t>(length) >= size)
        return -1;
    return length;
}

int readHl(const char *path)
{
    FILE *file = path != nullptr ? fopen(path, "r") : nullptr;
    if (file == nullptr) {
        showOpenFailure(path, path != nullptr ? errno : ENOENT);
        return -1;
    }
    const int first_added = countHl();
    char line[HOST_LINE_MAX + 3];
    char *words[SPLIT_ARGS_MAX_WORDS];
    int got;
    int read_error = 0;
    bool first = true;
    while ((got = readLine(file, first, line, &read_error)) != 0) {
        first = false;
        if (got < 0 || !lineHoldsHost(line))
            continue;
        const int count = split_args(skip_white(line), words);
        // A first word that unquotes to nothing (a lone «"x») names no host;
        // taking it would save a line that never reads back.
        if (count <= 0 || words[0][0] == '\0')
            continue;
        const int a = countHl();
        if (a >= HL_TABLE_SIZE) {
            char message[MESSAGE_SIZE];
            snprintf(message, sizeof message, "host table full: %d hosts, rest of %s ignored", a, path);
            MessageBoxA(nullptr, message, "Info", MB_OK);
            break;
        }
        initHlEntry(a);
        if (newHlEntry(a) != 0)
            break;
        fillEntry(a, words, count < 8 ? count : 8);
    }
    if (read_error == 0 && ferror(file))
        read_error = EIO;
    fclose(file);
    if (read_error != 0) {
        // Take back what was added, so a failed read leaves the table as it was.
        for (int i = countHl() - 1; i >= first_added; i--)
            initHlEntry(i);
        showOpenFailure(path, read_error == ENOENT ? EIO : read_error);
        return -1;
    }
    return 0;
}

int saveHl(const char *path) { return writeHosts(path, file_replace, "cannot w-open %s: error code=%d"); }

int appendHl(const char *path)
{
    return writeHosts(path, file_append_lines, "cannot a-open %s: error code=%d");
}
