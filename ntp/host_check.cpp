// ntp/host_check: the check of one host entry.
#include "ntp/host_check.h"

#include <cstdio>

#include "hostlist/host_table.h"
#include "ntp/exchange.h"
#include "ntp/reply_summary.h"
#include "platform/clock/clock.h"
#include "platform/ui/ui.h"

void checkHl(int i, int timeoutMs)
{
    // A free entry has no name, so it is left exactly as it was: its result is not cleared and no
    // exchange is made.
    if (hlName(i) == nullptr)
        return;
    // Taken before the exchange, so the response time that ntp_summarize derives from start_ms
    // covers the whole exchange.
    const uint32_t start_ms = timeGetTime();
    // Cleared first, so an exchange that fails with an error leaves only the cleared result.
    clearResultHl(i);
    ntp_result result{};
    const int rc = ntproto(hlAddressOf(i), &result, timeoutMs > 0 ? timeoutMs : 1);
    if (rc == NTPROTO_OK) {
        const hl_entry summary = ntp_summarize(start_ms, result);
        storeHlResult(i, &summary);
    } else if (rc == NTPROTO_TIMEOUT) {
        markHlTimeout(i);
    } else {
        char message[128];
        // Longer error texts are cut to fit the 128 bytes.
        snprintf(message, sizeof message, "rc=%d:%s", rc, ntproto_error_text());
        MessageBoxA(nullptr, message, "error at ntproto", MB_OK);
    }
}
