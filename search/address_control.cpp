// search/address_control: setAddressControl, readAddressControl.
#include "search/address_control.h"

#include <cstdio>

#include "support/ascii_class.h"

namespace {

enum { FIELD_MAX = 255 };

// The four numbers of text as the fields take them; false when it holds no
// digit at all.
bool readFields(const char *text, DWORD fields[4])
{
    bool anyDigit = false;
    const char *p = text != nullptr ? text : "";
    for (int i = 0; i < 4; i++) {
        while (is_ascii_space(*p))
            p++;
        DWORD value = 0;
        while (is_ascii_digit(*p)) {
            anyDigit = true;
            value = value * 10 + static_cast<DWORD>(*p - '0');
            if (value > FIELD_MAX)
                value = FIELD_MAX;
            p++;
        }
        fields[i] = value;
        while (*p != '\0' && *p != '.')
            p++;
        if (*p == '.')
            p++;
    }
    return anyDigit;
}

}  // namespace

void setAddressControl(HWND control, const char *text)
{
    if (control == nullptr)
        return;
    DWORD fields[4];
    if (!readFields(text, fields)) {
        SendMessageA(control, IPM_CLEARADDRESS, 0, 0);
        return;
    }
    SendMessageA(control, IPM_SETADDRESS, 0, MAKEIPADDRESS(fields[0], fields[1], fields[2], fields[3]));
}

int readAddressControl(HWND control, char *out, size_t size)
{
    if (out == nullptr || size == 0)
        return 0;
    out[0] = '\0';
    if (control == nullptr)
        return 0;
    DWORD address = 0;
    const int filled =
        static_cast<int>(SendMessageA(control, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)));
    snprintf(out, size, "%u.%u.%u.%u", static_cast<unsigned>(FIRST_IPADDRESS(address)),
             static_cast<unsigned>(SECOND_IPADDRESS(address)),
             static_cast<unsigned>(THIRD_IPADDRESS(address)),
             static_cast<unsigned>(FOURTH_IPADDRESS(address)));
    return filled;
}
