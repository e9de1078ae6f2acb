// platform/ui resource calls: the instance handle, menus, icons and cursors
// from res/, and the common-controls switch for the address field.
#include "platform/ui/core.h"

namespace {

// Answers the resource calls from fixed values and from the tables of ui_core. Each menu and icon
// found in res/ gets a handle, kept in a table under the core lock, so loading the same resource
// again returns the same handle. The instance and the arrow cursor are constants. The
// common-controls call only sets a flag that window creation reads.
const uintptr_t PROGRAM_INSTANCE = 0x400000;
const uintptr_t ARROW_CURSOR = 0x200;

// Pointers below 0x10000 carry a number, not a name; LoadMenuA and LoadIconA reject them.
bool integer_resource(LPCSTR name) { return (uintptr_t)name < 0x10000; }

template <typename T>
uintptr_t handle_for_locked(std::map<uintptr_t, const T *> &table, const T *resource)
{
    // A linear search by resource pointer keeps one handle per resource; the caller holds the core
    // lock. A null resource gets a handle like any other.
    for (auto &entry : table)
        if (entry.second == resource)
            return entry.first;
    uintptr_t handle = ui_new_handle();
    table[handle] = resource;
    return handle;
}

}  // namespace

HINSTANCE GetModuleHandleA(LPCSTR name)
{
    // Only the program's own handle is known; any named module fails.
    if (name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return (HINSTANCE)PROGRAM_INSTANCE;
}

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name)
{
    (void)instance;
    const res_menu *menu = (name && !integer_resource(name)) ? res_find_menu(name) : nullptr;
    if (!menu) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(ui_core().lock);
    return (HMENU)handle_for_locked(ui_core().menus, menu);
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name)
{
    std::lock_guard<std::mutex> guard(ui_core().lock);
    // Checked before the name lookup, because IDI_APPLICATION is an integer resource and would
    // fail there.
    if (!instance && name == IDI_APPLICATION) {
        // The platform's default icon: no image of ours behind it.
        return (HICON)handle_for_locked<res_icon>(ui_core().icons, nullptr);
    }
    const res_icon *icon = (name && !integer_resource(name)) ? res_find_icon(name) : nullptr;
    if (!icon) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return (HICON)handle_for_locked(ui_core().icons, icon);
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    // Only the arrow cursor exists; its handle is a constant that no table holds.
    if (instance || name != IDC_ARROW) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return (HCURSOR)ARROW_CURSOR;
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX *icc)
{
    if (!icc)
        return FALSE;
    // Other classes need nothing, so the call succeeds whatever else dwICC asks for.
    if (icc->dwICC & ICC_INTERNET_CLASSES) {
        std::lock_guard<std::mutex> guard(ui_core().lock);
        ui_core().ip_class_ready = true;
    }
    return TRUE;
}
