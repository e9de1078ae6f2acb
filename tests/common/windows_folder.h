// Windows test support: a fresh folder under the system's temporary folder,
// the names in it, and its removal with everything in it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A new folder <temporary folder><prefix><process id>-<n>; empty when none
// could be made.
inline std::string windows_make_temp_folder(const char *prefix)
{
    char temp[MAX_PATH];
    if (GetTempPathA(sizeof temp, temp) == 0)
        return "";
    for (int k = 0; k < 1000; k++) {
        const std::string name =
            std::string(temp) + prefix + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(k);
        if (CreateDirectoryA(name.c_str(), nullptr))
            return name;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return "";
    }
    return "";
}

// The names in folder, in the order the system lists them.
inline std::vector<std::string> windows_folder_names(const std::string &folder)
{
    std::vector<std::string> found;
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return found;
    do {
        const std::string name = entry.cFileName;
        if (name != "." && name != "..")
            found.push_back(name);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return found;
}

// Removes folder and the files in it, read-only ones too.
inline void windows_remove_folder(const std::string &folder)
{
    for (const std::string &name : windows_folder_names(folder)) {
        const std::string path = folder + "\\" + name;
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
    }
    RemoveDirectoryA(folder.c_str());
}
