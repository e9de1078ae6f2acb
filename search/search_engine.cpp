// search/search_engine: the search records, the search thread and its
// start and stop.
#include "search/search_engine.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "hostlist/host_file.h"
#include "ntp/text/address_text.h"
#include "ntp/exchange.h"
#include "ntp/lookup.h"
#include "ntp/reply_summary.h"
#include "ntp/resolve_workers.h"
#include "ntp/text/value_text.h"
#include "search/address_control.h"
#include "search/address_step.h"
#include "search/search_log.h"
#include "support/bounded_length.h"
#include "support/thread_start.h"

std::atomic<int> searchTimeoutMs{300};

search_hooks searchDefaultHooks(void)
{
    return search_hooks{ntproto, ntproto_error_text, reverseName, startResolveAddr};
}

search_hooks searchHooks = searchDefaultHooks();

namespace {

// One search: what its thread needs, copied at the start, and the stop flag
// that Stop sets. Held by the window (until Stop) and by the thread (until
// it ends); the last one to let go frees it.
struct search_run {
    char start[SEARCH_ADDRESS_SIZE];
    search_targets targets;
    int direction;
    search_hooks hooks;
    std::atomic<int> stopRequested;
    std::atomic<int> holders;
};

search_run *activeRun = nullptr;  // window thread only
std::atomic<int> threadsRunning{0};

// Held by a search thread for its whole life, so that the exchange's
// process-wide buffers only ever serve one thread. Never destroyed: a
// detached thread may still hold it while the process ends.
std::mutex &queryGate()
{
    static std::mutex *gate = new std::mutex;
    return *gate;
}

void releaseRun(search_run *run)
{
    if (run->holders.fetch_sub(1) == 1)
        delete run;
}

// Enough for a 19-character address, " : " and an 80-byte error text.
enum { PACKET_TEXT_SIZE = 128, RESULTS_LINE_SIZE = 512, LOG_LINE_SIZE = 1024 };

void showAnswer(const search_run *run, const char *address, DWORD startTick, const ntp_result &result)
{
    hl_entry summary = ntp_summarize(startTick, result);
    const int length = GetWindowTextLengthA(run->targets.results);

    char name[SEARCH_NAME_SIZE];
    run->hooks.reverse_name(address, name, sizeof name);
    name[SEARCH_NAME_SIZE - 1] = '\0';

    char line[RESULTS_LINE_SIZE];
    formatResultsLine(address, &summary, name, line, sizeof line);
    SendMessageA(run->targets.results, EM_SETSEL, static_cast<WPARAM>(length), length);
    SendMessageA(run->targets.results, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line));

    summary.name = name;
    snprintf(summary.address, sizeof summary.address, "%.*s", HL_FIELD_MAX, address);
    char logLine[LOG_LINE_SIZE];
    if (formatHostLine(&summary, logLine, sizeof logLine) >= 0)
        appendLogLine(logLine);
}

// The window paints the class and Local/Global label of the current address
// from the current-address control's address.
enum { SHOWN_TEXT_SIZE = ADDRESS_FIELD_MAX + 1 };

void searchThread(search_run *run)
{
    {
        // Waits here while an earlier search finishes its last query.
        std::lock_guard<std::mutex> gate(queryGate());
        char address[SEARCH_ADDRESS_SIZE];
        memcpy(address, run->start, sizeof address);

        // What the label beside the current address shows: the class and
        // local flag of the control's address, which an earlier search may
        // have left far from this search's start.
        char shown[SHOWN_TEXT_SIZE] = "";
        readAddressControl(run->targets.current, shown, sizeof shown);
        char shownClass = addressClass(shown);
        int shownLocal = isPrivateAddress(shown);

        while (run->stopRequested.load() == 0) {
            // A text that does not parse ends the search silently.
            const int step = stepAddress(address, run->direction);
            if (step < 0)
                break;
            if (step == 1) {
                // Past 255.255.255.255 or 0.0.0.0: the search ends as Stop
                // ends it, and the window says why.
                SendMessageA(run->targets.packet, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(END_OF_SPACE_TEXT));
                SendMessageA(run->targets.window, WM_SEARCH_ENDED, 0, reinterpret_cast<LPARAM>(run));
                break;
            }

            setAddressControl(run->targets.current, address);
            if (addressClass(address) != shownClass || isPrivateAddress(address) != shownLocal) {
                shownClass = addressClass(address);
                shownLocal = isPrivateAddress(address);
                SendMessageA(run->targets.window, WM_PAINT, 0, 0);
                InvalidateRect(run->targets.window, nullptr, TRUE);
            }

            int timeout = searchTimeoutMs.load();
            if (timeout < 1)
                timeout = 1;
            const DWORD startTick = timeGetTime();
            ntp_result result{};
            const int code = run->hooks.exchange(address, &result, timeout);
            if (code != 0) {
                const char *error = run->hooks.error_text();
                char text[PACKET_TEXT_SIZE];
                snprintf(text, sizeof text, "%s : %s", address, error != nullptr ? error : "");
                SendMessageA(run->targets.packet, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
                continue;
            }
            showAnswer(run, address, startTick, result);
        }
    }
    threadsRunning.fetch_sub(1);
    releaseRun(run);
}

}  // namespace

int startSearch(const search_targets *targets, const char *start, int direction)
{
    if (searchLogOpenTest() != 0) {
        char text[SEARCH_LOG_NAME_SIZE + 32];
        snprintf(text, sizeof text, "cannot w-open %s", searchLogName);
        MessageBoxA(targets->window, text, "error", MB_OK | MB_ICONWARNING);
    }

    search_run *run = new search_run;
    memset(run->start, 0, sizeof run->start);
    if (start != nullptr && strlen(start) <= SEARCH_START_TEXT_MAX)
        memcpy(run->start, start, strlen(start));
    run->targets = *targets;
    run->direction = direction;
    run->hooks = searchHooks;
    run->stopRequested.store(0);
    run->holders.store(2);

    threadsRunning.fetch_add(1);
    if (!thread_start(searchThread, run)) {
        threadsRunning.fetch_sub(1);
        delete run;
        return -1;
    }

    // An earlier search still held here was stopped already (the window
    // only starts from idle); let go of it all the same.
    if (activeRun != nullptr) {
        activeRun->stopRequested.store(1);
        releaseRun(activeRun);
    }
    activeRun = run;
    return 0;
}

int searchEndedIsActive(LPARAM ended)
{
    return activeRun != nullptr && reinterpret_cast<LPARAM>(activeRun) == ended ? 1 : 0;
}

void requestSearchStop(void)
{
    if (activeRun == nullptr)
        return;
    activeRun->stopRequested.store(1);
    releaseRun(activeRun);
    activeRun = nullptr;
}

int searchThreadsRunning(void) { return threadsRunning.load(); }

char *reverseName(const char *address, char *name, size_t size)
{
    if (name == nullptr || size == 0)
        return name;
    net_address binary{};
    textToAddr(address, &binary);
    if (lookup_address(binary, name, size) != 0)
        snprintf(name, size, "%s", address != nullptr ? address : "");
    return name;
}

int formatResultsLine(const char *address, const hl_entry *summary, const char *name, char *out, size_t size)
{
    if (out == nullptr || size == 0)
        return 0;
    const char *text = address != nullptr ? address : "";
    const int width = static_cast<int>(bounded_length(text, SEARCH_ADDRESS_SIZE));
    int length = snprintf(out, size, "%s%s%3d %s", text, padSpaces(16 - width), summary->resp,
                          shiftText(summary->shift));
    if (length < 0)
        length = 0;
    if (static_cast<size_t>(length) >= size)
        return static_cast<int>(size - 1);
    if (length < 27) {
        const int pad = 27 - length;
        length += snprintf(out + length, size - length, "%s", padSpaces(pad));
        if (static_cast<size_t>(length) >= size)
            return static_cast<int>(size - 1);
    }
    const int more = snprintf(out + length, size - length, "%d %d %s\n", summary->vn, summary->stratum,
                              name != nullptr ? name : "");
    if (more < 0)
        return length;
    length += more;
    if (static_cast<size_t>(length) >= size)
        return static_cast<int>(size - 1);
    return length;
}
