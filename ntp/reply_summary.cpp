// ntp/reply_summary: the summary of an answered exchange and its reference text.
#include "ntp/reply_summary.h"

#include <cstdio>
#include <cstring>

#include "ntp/text/address_text.h"
#include "platform/clock/clock.h"
#include "support/bounded_length.h"

namespace {

// The identifier's bytes in wire order up to the first zero byte, "null" for
// a zero identifier.
void fourCharacterCode(uint32_t refid, char out[5])
{
    // A zero identifier would otherwise give an empty code; "null" is shown instead.
    if (refid == 0) {
        memcpy(out, "null", 5);
        return;
    }
    int n = 0;
    // Shift 24 takes the most significant byte, the first on the wire. For example, 0x47505300
    // gives 'G', 'P', 'S', then stops at the zero byte: "GPS".
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned char c = static_cast<unsigned char>(refid >> shift);
        if (c == 0)
            break;
        const bool shown = c >= 0x21 && c <= 0x7E && c != '"' && c != '\'';
        out[n++] = shown ? static_cast<char>(c) : '.';
    }
    // At most four bytes are taken, so the NUL always fits in out[4].
    out[n] = '\0';
}

}  // namespace

char *ntp_reference_text(unsigned stratum, int version, uint32_t refid, char out[NTP_REFERENCE_TEXT_SIZE])
{
    char code[5];
    // Starts empty, so strata 2 to 15 of a version other than 3 return "".
    out[0] = '\0';
    if (stratum == 0) {
        fourCharacterCode(refid, code);
        snprintf(out, NTP_REFERENCE_TEXT_SIZE, "[%s]", code);
    } else if (stratum == 1) {
        fourCharacterCode(refid, code);
        snprintf(out, NTP_REFERENCE_TEXT_SIZE, "%s", code);
    } else if (stratum <= 15) {
        // The identifier's bytes in wire order are the address in network order.
        if (version == 3)
            addrToText(ipv4Address(static_cast<uint8_t>(refid >> 24), static_cast<uint8_t>(refid >> 16),
                                   static_cast<uint8_t>(refid >> 8), static_cast<uint8_t>(refid)),
                       out);
    } else {
        // For example, stratum 16 gives "Reserved st:16 ".
        snprintf(out, NTP_REFERENCE_TEXT_SIZE, "Reserved st:%u ", stratum);
    }
    return out;
}

hl_entry ntp_summarize(uint32_t start_ms, ntp_result result)
{
    hl_entry summary{};
    // Unsigned subtraction stays right across a wrap of the counter: a start of 0xFFFFFF00 and a
    // reading of 0x100 give 512.
    summary.resp = static_cast<int32_t>(timeGetTime() - start_ms);
    // The offset is PC minus server, so shift is server minus PC: the amount to add to the PC
    // clock.
    summary.shift = -result.offset;
    summary.vn = result.version;
    summary.stratum = result.stratum;
    char text[NTP_REFERENCE_TEXT_SIZE];
    ntp_reference_text(result.stratum, result.version, result.refid, text);
    // Keeps at most 18 characters of the text, whatever the size of code.
    snprintf(summary.code, sizeof summary.code, "%.18s", text);
    summary.leap = result.leap;
    summary.no_transmit = result.no_transmit;
    return summary;
}

const char *ntp_source_fault(const hl_entry *answer)
{
    // One buffer per thread, so threads that ask at once do not overwrite each other's text.
    static thread_local char reason[48];
    if (answer->stratum == 0) {
        // "[RATE]" at stratum 0; a code typed into a host file may lack them.
        const char *code = answer->code;
        // The length is bounded by the field's size, so a code that fills the field without a NUL
        // is not read past its end.
        int length = static_cast<int>(bounded_length(code, sizeof answer->code));
        // "[RATE]" (length 6) becomes "RATE" (length 4). A single "[" is shorter than 2 and is
        // kept as it is.
        if (length >= 2 && code[0] == '[' && code[length - 1] == ']') {
            code++;
            length -= 2;
        }
        snprintf(reason, sizeof reason, "kiss code %.*s", length, code);
        return reason;
    }
    if (answer->stratum >= 16) {
        snprintf(reason, sizeof reason, "stratum %d", static_cast<int>(answer->stratum));
        return reason;
    }
    // Reached only for strata 1 to 15, so a kiss code or a reserved stratum is reported first.
    if (answer->no_transmit)
        return "no transmit time";
    if (answer->leap == 3)
        return "not synchronised";
    return nullptr;
}
