// ntp/resolve_workers: the name and address workers and the hand-over of a
// name worker's outcome to the window thread.
//
// How an outcome reaches the entry: a name worker fills its own request
// record, then, holding send_lock, publishes the record in `sending` and
// sends its message. SendMessageA blocks until the window thread has run the
// window procedure, which calls resolve_apply; so while the procedure runs,
// `sending` is the record of exactly the worker whose message it handles.
// Only workers take send_lock, never the window thread, so a worker blocked
// in its send cannot hold the window thread up.
#include "ntp/resolve_workers.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

#include "hostlist/host_table.h"
#include "ntp/lookup.h"
#include "ntp/text/address_text.h"
#include "platform/net/winsock.h"
#include "support/thread_start.h"

namespace {

struct name_request {
    int index;
    HWND window;
    int page_top;
    uint64_t generation;  // of the entry when the request was made
    char name[HL_NAME_SIZE];
    // The outcome, filled by the worker.
    int error;  // 0, or the WinSock error of the failed look-up
    net_address address;
};

struct address_request {
    char text[ADDRESS_FIELD_SIZE];
    HWND window;
};

std::mutex send_lock;
std::atomic<name_request *> sending{nullptr};
// The outcome of a worker that could not be started, delivered by the window
// thread itself (its send calls the procedure directly).
name_request *sending_here = nullptr;

// Window thread only: the generation of the entry's look-up under way, 0 for
// none. A request for an entry whose look-up is under way for the same
// generation is ignored.
uint64_t pending_generation[HL_TABLE_SIZE];

UINT messageOf(const name_request *request) { return request->error == 0 ? WM_RESOLVED : WM_RESOLVE_FAILED; }

void nameWorker(name_request *request)
{
    request->error = lookup_name(request->name, &request->address);
    {
        std::lock_guard<std::mutex> hold(send_lock);
        sending.store(request);
        SendMessageA(request->window, messageOf(request), static_cast<WPARAM>(request->index),
                     request->page_top);
        sending.store(nullptr);
    }
    delete request;
}

void addressWorker(address_request *request)
{
    net_address address{};
    textToAddr(request->text, &address);
    char answer[HL_NAME_SIZE];
    const int error = lookup_address(address, answer, sizeof answer);
    if (error != 0)
        snprintf(answer, sizeof answer, "-Error:%d", error);
    SendMessageA(request->window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(answer));
    delete request;
}

// Writes the outcome into its entry when the entry is still the host the
// request was made for.
int applyOutcome(const name_request *request)
{
    const int index = request->index;
    if (pending_generation[index] == request->generation)
        pending_generation[index] = 0;
    if (hlName(index) == nullptr || hlGeneration(index) != request->generation)
        return 0;
    if (request->error == 0) {
        setHlAddress(index, addrToText(request->address, nullptr));
    } else {
        setHlResolveError(index, request->error);
        setHlAddress(index, RESOLVE_ERROR_TEXT);
    }
    setHlBusy(index, 0);
    return 1;
}

}  // namespace

resolve_start startResolveName(int index, HWND window, int page_top)
{
    if (index < 0 || index >= countHl())
        return RESOLVE_NO_ENTRY;
    const uint64_t generation = hlGeneration(index);
    if (pending_generation[index] == generation)
        return RESOLVE_ALREADY_BUSY;

    setHlBusy(index, 1);
    pending_generation[index] = generation;
    name_request asked{};
    asked.index = index;
    asked.window = window;
    asked.page_top = page_top;
    asked.generation = generation;
    snprintf(asked.name, sizeof asked.name, "%s", hlName(index));
    name_request *request = new (std::nothrow) name_request(asked);
    if (request != nullptr) {
        if (thread_start(nameWorker, request))
            return RESOLVE_STARTED;
        delete request;
    }
    // No worker: the look-up failed, as one that may succeed later does.
    asked.error = WSATRY_AGAIN;
    name_request *outer = sending_here;
    sending_here = &asked;
    SendMessageA(window, WM_RESOLVE_FAILED, static_cast<WPARAM>(index), page_top);
    if (sending_here == &asked)
        applyOutcome(&asked);  // the procedure did not take it
    sending_here = outer;
    return RESOLVE_NOT_STARTED;
}

int resolve_apply(WPARAM wParam, LPARAM lParam)
{
    const int index = static_cast<int>(wParam);
    if (!hlIndexValid(index))
        return 0;
    name_request *request = sending_here;
    if (request != nullptr && request->index == index && request->page_top == lParam) {
        sending_here = nullptr;
        return applyOutcome(request);
    }
    request = sending.load();
    if (request == nullptr || request->index != index || request->page_top != lParam)
        return 0;
    // Taken once: a second call for the same message finds nothing.
    if (!sending.compare_exchange_strong(request, nullptr))
        return 0;
    return applyOutcome(request);
}

int startResolveAddr(const char *text, HWND window)
{
    address_request *request = new (std::nothrow) address_request{};
    if (request != nullptr) {
        snprintf(request->text, sizeof request->text, "%s", text != nullptr ? text : "");
        request->window = window;
        if (thread_start(addressWorker, request))
            return 0;
        delete request;
    }
    char answer[32];
    snprintf(answer, sizeof answer, "-Error:%d", WSATRY_AGAIN);
    SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(answer));
    return -1;
}
