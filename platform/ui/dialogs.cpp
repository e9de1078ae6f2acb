// platform/ui modal dialogs: message boxes, the open and save file dialogs
// and the beep. Each runs the thread's messages while it is open.
#include <cstring>
#include <string>

#include "platform/ui/core.h"

namespace {

// Pairs the token backend_box_open returned with the button answer that backend_box_poll writes
// once the box closes.
struct box_wait {
    int token;
    int answer;
};

bool box_done(void *context)
{
    box_wait *wait = (box_wait *)context;
    return backend_box_poll(wait->token, &wait->answer);
}

struct file_wait {
    int token;
    ui_dialog_state state;
    std::string path;
};

// Returns true once the dialog has left UI_DIALOG_OPEN. The path is kept only when one was chosen,
// and a null path becomes empty, which run_file_dialog then treats as failure.
bool file_done(void *context)
{
    file_wait *wait = (file_wait *)context;
    const char *path = nullptr;
    wait->state = backend_file_poll(wait->token, &path);
    if (wait->state == UI_DIALOG_CHOSEN)
        wait->path = path ? path : "";
    return wait->state != UI_DIALOG_OPEN;
}

BOOL run_file_dialog(OPENFILENAMEA *ofn, bool save)
{
    if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (ofn->hwndOwner && !ui_find(ofn->hwndOwner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Reads at most nMaxFile characters, so a proposed name with no terminator inside the buffer
    // is still bounded.
    std::string initial(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
    ui_file_request request{
        ofn->hwndOwner,   save,       ofn->lpstrTitle, initial.c_str(), ofn->lpstrFilter, ofn->nFilterIndex,
        ofn->lpstrDefExt, ofn->Flags, ofn->nMaxFile};
    file_wait wait{backend_file_open(&request), UI_DIALOG_OPEN, std::string()};
    ui_modal_loop(file_done, &wait);
    if (wait.state != UI_DIALOG_CHOSEN || wait.path.empty())
        return FALSE;

    std::string path = wait.path;
    // The file name starts after the last '/'; with no slash, the whole path is the name.
    size_t slash = path.find_last_of('/');
    size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    // The default extension is added only when the name part has no dot. For example, "/a.b/notes"
    // with "txt" becomes "/a.b/notes.txt", because the dot is searched from name_start.
    if (ofn->lpstrDefExt && ofn->lpstrDefExt[0] && path.find('.', name_start) == std::string::npos)
        path += std::string(".") + ofn->lpstrDefExt;
    // Never write past the caller's buffer: a path that does not fit is
    // refused like a cancel, and the buffer keeps the proposed name.
    if (path.size() + 1 > ofn->nMaxFile || path.size() > 0xFFFF)
        return FALSE;
    memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
    size_t dot = path.rfind('.');
    ofn->nFileOffset = (WORD)name_start;
    // Points just past the name's last dot, or at the end when there is none. For "/d/a.txt",
    // name_start is 3, the dot is at 4 and nFileExtension is 5.
    ofn->nFileExtension = (WORD)((dot != std::string::npos && dot >= name_start) ? dot + 1 : path.size());
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        std::string name = path.substr(name_start);
        // The title is cut to nMaxFileTitle - 1 characters so the terminator always fits.
        size_t n = name.size() < ofn->nMaxFileTitle - 1 ? name.size() : ofn->nMaxFileTitle - 1;
        memcpy(ofn->lpstrFileTitle, name.data(), n);
        ofn->lpstrFileTitle[n] = '\0';
    }
    return TRUE;
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (owner && !ui_find(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A missing text shows as empty and a missing caption as "Error".
    box_wait wait{backend_box_open(owner, text ? text : "", caption ? caption : "Error", type), 0};
    ui_modal_loop(box_done, &wait);
    return wait.answer;
}

BOOL GetOpenFileNameA(OPENFILENAMEA *ofn) { return run_file_dialog(ofn, false); }

BOOL GetSaveFileNameA(OPENFILENAMEA *ofn) { return run_file_dialog(ofn, true); }

BOOL MessageBeep(UINT type)
{
    backend_beep(type);
    return TRUE;
}
