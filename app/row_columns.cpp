// app/row_columns: the texts a refresh writes into the host rows' cells.
#include "app/row_columns.h"

#include "hostlist/host_table.h"
#include "ntp/text/address_text.h"
#include "ntp/text/value_text.h"

const char *rowNumberText(int i) { return formatInt("%4d", i); }

const char *rowNameText(int i) { return hlName(i) ? hlName(i) : ""; }

// The response and shift of an entry without a dotted address are left over
// from an earlier one and not shown.
const char *rowResponseText(int i) { return isIpv4Text(hlAddressOf(i)) ? hlRespText(hlResp(i)) : "-"; }

const char *rowShiftText(int i)
{
    return hlResp(i) >= 0 && isIpv4Text(hlAddressOf(i)) ? shiftText(hlShift(i)) : "-";
}

const char *rowVersionText(int i) { return hlVnText(hlVn(i)); }

const char *rowStratumText(int i) { return hlStratumText(hlStratum(i)); }

const char *rowCodeText(int i) { return hlCode(i); }
