// dialogs/file_chooser: the open and save dialogs over one dialog record.
#include "dialogs/file_chooser.h"

namespace {

OPENFILENAMEA dialogRecord;
bool dialogRecordFilled = false;

// Pairs of display text and pattern, each ended by a NUL, then one more NUL.
const char fileFilter[] = "Text Files (*.TXT)\0*.txt\0All Files (*.*)\0*.*\0";

void fillOnce(HWND owner)
{
    if (dialogRecordFilled)
        return;
    dialogRecordFilled = true;
    dialogRecord = OPENFILENAMEA{};
    dialogRecord.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    dialogRecord.hwndOwner = owner;
    dialogRecord.lpstrFilter = fileFilter;
    dialogRecord.nFilterIndex = 0;
    dialogRecord.nMaxFile = FILE_CHOOSER_PATH_SIZE;
    dialogRecord.lpstrDefExt = "txt";
    dialogRecord.lpstrInitialDir = nullptr;
    dialogRecord.lpfnHook = nullptr;
}

// A destroyed first owner would make every later dialog fail; the window of
// the current call then takes its place.
bool ownerGone(void)
{
    RECT rect;
    return dialogRecord.hwndOwner != nullptr && !GetWindowRect(dialogRecord.hwndOwner, &rect);
}

int runDialog(HWND owner, char *path, const char *title, bool save)
{
    if (path == nullptr)
        return 0;
    fillOnce(owner);
    if (ownerGone())
        dialogRecord.hwndOwner = owner;
    dialogRecord.lpstrFile = path;
    dialogRecord.lpstrTitle = title;
    dialogRecord.Flags = save ? OFN_OVERWRITEPROMPT : OFN_HIDEREADONLY;
    const BOOL chosen = save ? GetSaveFileNameA(&dialogRecord) : GetOpenFileNameA(&dialogRecord);
    return chosen ? 1 : 0;
}

}  // namespace

int chooseOpenFile(HWND owner, char *path, const char *title) { return runDialog(owner, path, title, false); }

int chooseSaveFile(HWND owner, char *path, const char *title) { return runDialog(owner, path, title, true); }
