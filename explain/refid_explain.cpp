// explain/refid_explain: the reference-code table and the lookup that turns a
// server's reference-id text into a plain-language explanation.
#include "explain/explain_window.h"

#include <cstdio>
#include <cstring>

// Searched first to last; codes match byte for byte.
const refid_explanation refid_explanations[] = {
    {"LOCL", "local clock"},
    {"PPS", "atomic clock, or 1PPS input"},
    {"ACTS", "NIST dial up modem"},
    {"USNO", "USNO MODEM"},
    {"PTB", "PTB (Germany) MODEM"},
    {"TDF", "Allouis (France) 164kHz"},
    {"DCF", "Mainflingen (Germany)77.5kHz"},
    {"MSF", "Rugby (UK)60kHz"},
    {"WWV", "Ft. Collins (US) radio 2.5, 5, 10, 15, 20 MHz"},
    {"WWVB", "Boulder (US) 60 kHz"},
    {"WWVH", "Kaui Hawaii (US) radio 2.5, 5, 10, 15 MHz"},
    {"CHU", "Ottawa (Canada) radio 3330, 7335, 14670 kHz"},
    {"LORC", "LORAN-C"},
    {"OMEG", "OMEGA"},
    {"GPS", "GPS"},
    {"GOES", "GOES: Fixed Satellite"},
    {"E10M", "10MHz input. Not in RFC 1918"},
    {"IRIG", "IRIG B Timecode. Not in RFC 1918"},
    {"FREE", "unknown internal clock. Not in RFC 1918"},
    {"FLY", "Internal clock after the Hardware. Not in RFC 1918"},
    {"VLF", "VLF Radio, omega ..etc. Not in RFC 1918"},
};
const int refid_explanation_count = sizeof refid_explanations / sizeof refid_explanations[0];

namespace {

// Big enough for any host-row text with its prefix; a longer text is cut.
char refid_result[512];

}  // namespace

const char *explain_refid(const char *text)
{
    if (text == nullptr || text[0] == '\0')
        return "[Null]";
    if (strcmp(text, "Invalid") == 0)
        return "Error";
    size_t length = strlen(text);
    if (length < 3 || length > 4) {
        snprintf(refid_result, sizeof refid_result, "Error: %s", text);
        return refid_result;
    }
    for (const refid_explanation &row : refid_explanations) {
        if (strcmp(row.code, text) == 0)
            return row.description;
    }
    snprintf(refid_result, sizeof refid_result, "Unknown RefID:%s", text);
    return refid_result;
}
