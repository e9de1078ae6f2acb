// hostlist/host_table: the host table, its entry operations and the display
// texts of its result fields.
#include "hostlist/host_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ui/ui.h"
#include "support/ascii_class.h"

// Each entry's name pointer is owned by the entry at that index; deleteHl moves pointers along
// with their hosts, so no two entries may ever share one.
hl_entry hl_table[HL_TABLE_SIZE];

namespace {

// Source of generation numbers: every renewal takes a fresh one, so a number
// never comes back to an index it once left.
uint64_t last_generation = 0;

// Copies at most max characters of src (null reads as empty) and terminates.
void copyCut(char *dst, const char *src, size_t max)
{
    // dst needs room for max+1 bytes; for example, copyCut(dst, "abcd", 2) leaves "ab" followed by
    // the terminator.
    size_t n = 0;
    if (src != nullptr) {
        while (n < max && src[n] != '\0') {
            dst[n] = src[n];
            n++;
        }
    }
    dst[n] = '\0';
}

// Every operation reaches entries through this call, so an index outside the table gets null and
// changes nothing.
hl_entry *entryAt(int i) { return hlIndexValid(i) ? &hl_table[i] : nullptr; }

// The entry no longer stands for the host a running resolution was asked
// for: that resolution's outcome must be dropped, and the entry is free to
// start a new one.
void renewEntry(hl_entry *e)
{
    // The pre-increment means a renewed entry never holds 0, which is the value hlGeneration gives
    // for an index outside the table.
    e->generation = ++last_generation;
    e->busy = 0;
}

// Leaves code empty, whereas releaseHost writes "-". It also clears busy without renewing the
// generation, so callers that must drop a running resolution renew it themselves.
void setResultNone(hl_entry *e)
{
    e->resp = HL_RESP_NONE;
    e->stratum = -1;
    e->shift = 0.0;
    e->vn = -1;
    e->code[0] = '\0';
    e->resolve_error = 0;
    e->busy = 0;
    e->leap = -1;
    e->no_transmit = 0;
    e->shift_from_file = 0;
}

// Releases the name and resets the result; the address is the caller's.
void releaseHost(hl_entry *e)
{
    // The name may already be null; free accepts that.
    free(e->name);
    e->name = nullptr;
    e->resp = HL_RESP_NONE;
    e->vn = -1;
    e->stratum = -1;
    e->shift = 0.0;
    copyCut(e->code, "-", HL_FIELD_MAX);
    e->resolve_error = 0;
    e->leap = -1;
    e->no_transmit = 0;
    e->shift_from_file = 0;
    renewEntry(e);
}

void setInitial(hl_entry *e)
{
    releaseHost(e);
    // An initial entry has an empty address, while clearHl gives a free entry "-".
    e->address[0] = '\0';
}

}  // namespace

int hlIndexValid(int i) { return i >= 0 && i < HL_TABLE_SIZE; }

void initHl(void)
{
    for (hl_entry &e : hl_table)
        setInitial(&e);
}

void clearHl(void)
{
    for (hl_entry &e : hl_table) {
        // releaseHost frees every name, so after this loop every entry is free and its address
        // starts with '-'.
        releaseHost(&e);
        if (e.address[0] != '-')
            copyCut(e.address, "-", HL_FIELD_MAX);
    }
}

void clearResponseHl(void)
{
    for (hl_entry &e : hl_table) {
        // A used entry whose address begins with '-' keeps it; a free entry, or one with any other
        // address, loses its address.
        if (e.name == nullptr || e.address[0] != '-')
            e.address[0] = '\0';
        setResultNone(&e);
        // A lookup still under way would bring back an address just cleared.
        renewEntry(&e);
    }
}

int countHl(void)
{
    int n = 0;
    // This relies on the used entries forming one run starting at 0: counting stops at the first
    // null name.
    while (n < HL_TABLE_SIZE && hl_table[n].name != nullptr)
        n++;
    return n;
}

void initHlEntry(int i)
{
    if (hl_entry *e = entryAt(i))
        setInitial(e);
}

// Gives a free entry its name buffer, holding the empty text. A free entry
// beyond the used run stays free: it would leave a gap in the run.
static int allocName(int i)
{
    hl_entry *e = &hl_table[i];
    // Only the first free index may be allocated. With 3 used entries, index 3 is accepted and
    // extends the run, while index 4 is refused.
    if (i > countHl())
        return -1;
    e->name = static_cast<char *>(malloc(HL_NAME_SIZE));
    if (e->name == nullptr) {
        MessageBoxA(nullptr, "Cannot malloc Memory", "error", MB_OK | MB_ICONWARNING);
        return -1;
    }
    e->name[0] = '\0';
    return 0;
}

int newHlEntry(int i)
{
    hl_entry *e = entryAt(i);
    if (e == nullptr)
        return -1;
    // An entry that already has a buffer reuses it, so calling this on a used entry only empties
    // its name.
    if (e->name == nullptr && allocName(i) != 0)
        return -1;
    e->name[0] = '\0';
    copyCut(e->address, "-", HL_FIELD_MAX);
    renewEntry(e);
    return 0;
}

int setHlName(int i, const char *text)
{
    hl_entry *e = entryAt(i);
    if (e == nullptr)
        return -1;
    if (e->name == nullptr) {
        if (allocName(i) != 0)
            return -1;
        // The new buffer holds the empty text, so an empty text then compares equal below and
        // causes no second renewal.
        renewEntry(e);
    }
    char cut[HL_NAME_SIZE];
    copyCut(cut, text, HL_NAME_MAX);
    if (strcmp(cut, e->name) != 0) {
        // cut is HL_NAME_SIZE bytes, the same size as the owned buffer, so the whole buffer is
        // copied.
        memcpy(e->name, cut, sizeof cut);
        renewEntry(e);
    }
    return 0;
}

void setHlAddress(int i, const char *text)
{
    if (hl_entry *e = entryAt(i))
        copyCut(e->address, text, HL_FIELD_MAX);
}

void setHlAddressFromName(int i)
{
    hl_entry *e = entryAt(i);
    if (e == nullptr)
        return;
    // A name is only taken as the address when it is short enough to fit the address field;
    // copyCut still cuts at HL_FIELD_MAX.
    if (e->name != nullptr && strlen(e->name) < HL_ADDRESS_SIZE - 1)
        copyCut(e->address, e->name, HL_FIELD_MAX);
    else
        copyCut(e->address, "-", HL_FIELD_MAX);
}

void clearAddressHl(int i)
{
    if (hl_entry *e = entryAt(i)) {
        e->address[0] = '\0';
        // The generation is kept, so a resolution already under way for this entry is not marked
        // stale by this call.
        e->busy = 0;
    }
}

void clearResultHl(int i)
{
    if (hl_entry *e = entryAt(i))
        setResultNone(e);
}

void storeHlResult(int i, const hl_entry *summary)
{
    hl_entry *e = entryAt(i);
    if (e == nullptr || summary == nullptr)
        return;
    e->resp = summary->resp;
    e->shift = summary->shift;
    e->vn = summary->vn;
    e->stratum = summary->stratum;
    copyCut(e->code, summary->code, HL_FIELD_MAX);
    e->leap = summary->leap;
    e->no_transmit = summary->no_transmit;
    // busy and resolve_error are left as they were; only the reply fields change.
    e->shift_from_file = 0;
}

void markHlTimeout(int i)
{
    if (hl_entry *e = entryAt(i))
        e->resp = HL_RESP_TIMEOUT;
}

const char *hlAddressOf(int i)
{
    const hl_entry *e = entryAt(i);
    // The address of a free entry is never returned, even though its buffer still holds text.
    if (e == nullptr || e->name == nullptr)
        return "0.0.0.0";
    return e->address;
}

char hlAddressMark(int i)
{
    const hl_entry *e = entryAt(i);
    if (e == nullptr || e->name == nullptr)
        return 'X';
    return e->address[0];
}

int hlNameStartsAlnum(int i)
{
    const hl_entry *e = entryAt(i);
    return e != nullptr && e->name != nullptr && is_ascii_alnum(e->name[0]);
}

void addToHlShift(int i, double seconds)
{
    if (hl_entry *e = entryAt(i))
        e->shift += seconds;
}

const char *hlName(int i)
{
    const hl_entry *e = entryAt(i);
    return e != nullptr ? e->name : nullptr;
}
// Each default matches the value a reset entry holds.
int hlBusy(int i) { return hlIndexValid(i) ? hl_table[i].busy : 0; }
int hlResolveError(int i) { return hlIndexValid(i) ? hl_table[i].resolve_error : 0; }
double hlShift(int i) { return hlIndexValid(i) ? hl_table[i].shift : 0.0; }
int hlResp(int i) { return hlIndexValid(i) ? hl_table[i].resp : HL_RESP_NONE; }
int hlVn(int i) { return hlIndexValid(i) ? hl_table[i].vn : -1; }
int hlStratum(int i) { return hlIndexValid(i) ? hl_table[i].stratum : -1; }
const char *hlCode(int i) { return hlIndexValid(i) ? hl_table[i].code : "-"; }
uint64_t hlGeneration(int i) { return hlIndexValid(i) ? hl_table[i].generation : 0; }
int hlLeap(int i) { return hlIndexValid(i) ? hl_table[i].leap : -1; }
int hlShiftFromFile(int i) { return hlIndexValid(i) ? hl_table[i].shift_from_file : 0; }

void setHlBusy(int i, int busy)
{
    if (hl_entry *e = entryAt(i))
        e->busy = busy;
}
void setHlResolveError(int i, int error)
{
    if (hl_entry *e = entryAt(i))
        e->resolve_error = error;
}
void setHlResp(int i, int resp)
{
    if (hl_entry *e = entryAt(i))
        e->resp = resp;
}
void setHlShift(int i, double shift)
{
    if (hl_entry *e = entryAt(i))
        e->shift = shift;
}
void setHlVn(int i, int vn)
{
    if (hl_entry *e = entryAt(i))
        e->vn = vn;
}
void setHlStratum(int i, int stratum)
{
    if (hl_entry *e = entryAt(i))
        e->stratum = stratum;
}
void setHlCode(int i, const char *code)
{
    if (hl_entry *e = entryAt(i))
        copyCut(e->code, code, HL_FIELD_MAX);
}
void setHlShiftFromFile(int i, int from_file)
{
    if (hl_entry *e = entryAt(i))
        e->shift_from_file = from_file;
}

void deleteHl(int k)
{
    const int n = countHl();
    if (k < 0 || k >= n)
        return;
    // The name buffers move up with their hosts; the deleted host's buffer is
    // the one released.
    free(hl_table[k].name);
    for (int i = k; i < n - 1; i++) {
        hl_table[i] = hl_table[i + 1];
        renewEntry(&hl_table[i]);
    }
    hl_entry &last = hl_table[n - 1];
    // After the shift, the last slot holds either the freed pointer (when k was the last entry) or
    // a copy of the pointer now at n-2. Nulling it here keeps releaseHost in setInitial from
    // freeing it a second time.
    last.name = nullptr;
    if (n - 1 == k) {
        setInitial(&last);  // the last (or only) host: back to the initial state
    } else {
        // For example, with n=3 and k=0: name 0 is freed, entries 1 and 2 move to 0 and 1, and
        // slot 2 is emptied here.
        clearAddressHl(n - 1);
        clearResultHl(n - 1);
        renewEntry(&last);
    }
}

hl_added addHl(const char *text)
{
    const int n = countHl();
    for (int i = 0; i < n; i++) {
        // Matching is by address, not by name; a null text skips the search and adds an empty
        // host.
        if (text != nullptr && strcmp(hlAddressOf(i), text) == 0)
            return {i, i};
    }
    const int a = n;
    // This fails when the run already fills the table (newHlEntry gets null for index
    // HL_TABLE_SIZE) or when malloc fails.
    if (newHlEntry(a) != 0)
        return {-1, -1};
    setHlName(a, text);
    setHlAddress(a, text);
    const int count = countHl();
    // With 10 hosts the page starts at 4, showing entries 4..9; with 4 hosts it starts at 0.
    return {a, count - 6 > 0 ? count - 6 : 0};
}

const char *hlRespText(int resp)
{
    static thread_local char text[16];
    if (resp == HL_RESP_TIMEOUT)
        return "timeout";
    if (resp == HL_RESP_NONE)
        return " - ";
    // Any value other than the two marks, negative ones included, is printed as a number; for
    // example, 7 gives "  7 ms".
    snprintf(text, sizeof text, "%3d ms", resp);
    return text;
}

const char *hlVnText(int vn)
{
    // Only -1..5 have texts of their own; any other value shows "X".
    switch (vn) {
    case -1: return "-";
    case 0: return "x0";
    case 1: return "x1";
    case 2: return "x2";
    case 3: return "3";
    case 4: return "4";
    case 5: return "x5";
    default: return "X";
    }
}

const char *hlStratumText(int stratum)
{
    static thread_local char text[16];
    if (stratum < 0)
        return "-";
    // Values above 9 become "E", so the buffer only ever receives a single digit.
    if (stratum > 9)
        return "E";
    snprintf(text, sizeof text, "%d", stratum);
    return text;
}
