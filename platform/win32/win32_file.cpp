// platform/win32 file: file replacement, in-place rewriting and appending on
// Windows. Every line reaches the file ended by CR LF, the line break of
// Windows text files, which the program's own text-mode reading and writing
// (the host file reader, the search log) also use there.
//
// A replacement writes a copy beside the file and puts it in the file's
// place with ReplaceFileA, which keeps the file's attributes, security and
// creation time; a file that does not exist yet is made with MoveFileExA.
// Symbolic links are not followed by hand: the system's calls decide.
#include "platform/file/file.h"
#include "platform/file/file_fake.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <string>

namespace {

// Windows refuses to write a file marked read-only; so does a save, also
// where the system would let it through (Wine run by root).
DWORD readOnlyError(const char *path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
                   (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0
               ? ERROR_ACCESS_DENIED
               : 0;
}

enum {
    COPY_BASE_MAX = 200,  // characters of the file's name kept in a copy's name
    COPY_LETTERS = 8,     // random letters that tell copies apart
    COPY_ATTEMPTS = 100,  // names tried before giving up on a new copy
};

const size_t WRITE_CHUNK = 1 << 20;  // bytes handed to one WriteFile

// A copy is named "<file name>.save-<8 letters or digits>.tmp"; the file it
// replaced is kept as ".old" until the replacement is done.
constexpr char COPY_INFIX[] = ".save-";
constexpr char COPY_SUFFIX[] = ".tmp";
constexpr char OLD_SUFFIX[] = ".old";

// A save writes its copy and puts it in place within moments; a copy or an
// old file left for longer belongs to a save that was killed half-way.
const uint64_t LEFTOVER_AGE_UNITS = 60ull * 10000000ull;  // a minute in 100-ns units

std::atomic<file_step_hook> stepHook{nullptr};

int atStep(file_step step)
{
    const file_step_hook hook = stepHook.load();
    return hook != nullptr ? hook(step) : 0;
}

file_result succeeded() { return file_result{0, FILE_WRITING}; }

file_result failed(DWORD error, file_stage stage)
{
    return file_result{error != 0 ? static_cast<int>(error) : ERROR_GEN_FAILURE, stage};
}

// Every "\n" not already preceded by "\r" becomes "\r\n".
std::string withCrLf(const char *text, size_t size)
{
    std::string out;
    out.reserve(size + size / 16);
    for (size_t k = 0; k < size; k++) {
        if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r'))
            out += '\r';
        out += text[k];
    }
    return out;
}

// Where the folder part of a path ends: after its last '\', '/' or drive ':'.
size_t nameStart(const std::string &path)
{
    const size_t at = path.find_last_of("\\/:");
    return at == std::string::npos ? 0 : at + 1;
}

std::string folderOf(const std::string &path) { return path.substr(0, nameStart(path)); }

std::string baseOf(const std::string &path) { return path.substr(nameStart(path)); }

DWORD writeAll(HANDLE file, const char *text, size_t size)
{
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(size < WRITE_CHUNK ? size : WRITE_CHUNK);
        DWORD written = 0;
        if (!WriteFile(file, text, chunk, &written, nullptr))
            return GetLastError();
        if (written == 0)
            return ERROR_WRITE_FAULT;
        text += written;
        size -= written;
    }
    return 0;
}

// Writes text in two halves with the test step between them.
DWORD writeHalves(HANDLE file, const std::string &text, file_step step)
{
    const size_t half = text.size() / 2;
    if (const DWORD error = writeAll(file, text.data(), half))
        return error;
    if (const int error = atStep(step))
        return static_cast<DWORD>(error);
    return writeAll(file, text.data() + half, text.size() - half);
}

DWORD moveTo(HANDLE file, int64_t offset)
{
    LARGE_INTEGER at;
    at.QuadPart = offset;
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) ? 0 : GetLastError();
}

// Reads all of the file from its start.
DWORD readAll(HANDLE file, std::string *text)
{
    if (const DWORD error = moveTo(file, 0))
        return error;
    char buffer[4096];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr))
            return GetLastError();
        if (got == 0)
            return 0;
        text->append(buffer, got);
    }
}

DWORD closeFile(HANDLE file) { return CloseHandle(file) ? 0 : GetLastError(); }

// ---- Copies beside the file ------------------------------------------------------

std::string copyPrefix(const std::string &target)
{
    return folderOf(target) + baseOf(target).substr(0, COPY_BASE_MAX) + COPY_INFIX;
}

bool endsWith(const std::string &text, const char *suffix)
{
    const std::string tail = suffix;
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A name of a copy or an old file of target: the prefix, the letters and one
// of the two suffixes. The system compares names without regard to case.
bool isCopyOf(const std::string &name, const std::string &base)
{
    const std::string prefix = base.substr(0, COPY_BASE_MAX) + COPY_INFIX;
    if (name.size() != prefix.size() + COPY_LETTERS + sizeof COPY_SUFFIX - 1 ||
        CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, name.data(), static_cast<int>(prefix.size()),
                       prefix.data(), static_cast<int>(prefix.size())) != CSTR_EQUAL)
        return false;
    if (!endsWith(name, COPY_SUFFIX) && !endsWith(name, OLD_SUFFIX))
        return false;
    for (size_t k = prefix.size(); k < prefix.size() + COPY_LETTERS; k++) {
        const char c = name[k];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

std::string randomLetters()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 bits{std::random_device{}() ^
                                      (static_cast<uint64_t>(GetCurrentProcessId()) << 32)};
    uint64_t value = bits();
    std::string text;
    for (int k = 0; k < COPY_LETTERS; k++) {
        text += letters[value % (sizeof letters - 1)];
        value /= sizeof letters - 1;
    }
    return text;
}

// Opens a new copy for target, shared with no one while it is written.
// INVALID_HANDLE_VALUE with the error when no copy can be made.
HANDLE openCopy(const std::string &target, std::string *name, DWORD *error)
{
    const std::string prefix = copyPrefix(target);
    for (int attempt = 0; attempt < COPY_ATTEMPTS; attempt++) {
        *name = prefix + randomLetters() + COPY_SUFFIX;
        const HANDLE copy =
            CreateFileA(name->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (copy != INVALID_HANDLE_VALUE)
            return copy;
        *error = GetLastError();
        if (*error != ERROR_FILE_EXISTS && *error != ERROR_ALREADY_EXISTS)
            return INVALID_HANDLE_VALUE;
    }
    *error = ERROR_FILE_EXISTS;
    return INVALID_HANDLE_VALUE;
}

uint64_t nowUnits()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return static_cast<uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
}

// Removes what saves killed half-way left of target: copies and old files
// not written for a minute. One that is still open cannot be deleted.
void removeLeftovers(const std::string &target)
{
    const std::string folder = folderOf(target);
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((copyPrefix(target) + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    const uint64_t now = nowUnits();
    do {
        const uint64_t written = static_cast<uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32 |
                                 found.ftLastWriteTime.dwLowDateTime;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            isCopyOf(found.cFileName, baseOf(target)) && written + LEFTOVER_AGE_UNITS < now)
            DeleteFileA((folder + found.cFileName).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// ---- Writing in place ----------------------------------------------------------

// Rewrites target in place, for when no copy can take its place; what it
// held is written back when the new text does not go in whole. copy_error
// is why no copy could be used, reported when target itself is gone.
file_result rewriteInPlace(const std::string &target, const std::string &text, DWORD copy_error)
{
    const HANDLE file = CreateFileA(target.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return failed(error == ERROR_FILE_NOT_FOUND ? copy_error : error, FILE_OPENING);
    }
    std::string old;
    DWORD error = readAll(file, &old);
    if (error == 0) {
        error = moveTo(file, 0);
        if (error == 0)
            error = writeHalves(file, text, FILE_STEP_REWRITE_HALF_WRITTEN);
        if (error == 0 && !SetEndOfFile(file))
            error = GetLastError();
        if (error == 0 && !FlushFileBuffers(file))
            error = GetLastError();
        if (error != 0 && moveTo(file, 0) == 0 && writeAll(file, old.data(), old.size()) == 0 &&
            SetEndOfFile(file))
            FlushFileBuffers(file);
    }
    const DWORD close_error = closeFile(file);
    if (error == 0)
        error = close_error;
    return error != 0 ? failed(error, FILE_WRITING) : succeeded();
}

// A device or a pipe is written as it is; it cannot be replaced.
file_result writeSpecial(HANDLE file, const std::string &text)
{
    DWORD error = writeAll(file, text.data(), text.size());
    const DWORD close_error = closeFile(file);
    if (error == 0)
        error = close_error;
    return error != 0 ? failed(error, FILE_WRITING) : succeeded();
}

// The attributes a user sets on a file and a save keeps.
const DWORD KEPT_ATTRIBUTES = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                              FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Puts the written copy in the place of the existing target. 0, or the
// error; in_place is set when target may still be written where it is.
DWORD replaceWithCopy(const std::string &target, const std::string &copy, bool *in_place)
{
    const std::string old = copy.substr(0, copy.size() - (sizeof COPY_SUFFIX - 1)) + OLD_SUFFIX;
    const DWORD attributes = GetFileAttributesA(target.c_str());
    if (ReplaceFileA(target.c_str(), copy.c_str(), old.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                     nullptr)) {
        DeleteFileA(old.c_str());
        // Windows carries them over itself; Wine does not.
        const DWORD now = GetFileAttributesA(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && now != INVALID_FILE_ATTRIBUTES &&
            (now & KEPT_ATTRIBUTES) != (attributes & KEPT_ATTRIBUTES))
            SetFileAttributesA(target.c_str(), (now & ~KEPT_ATTRIBUTES) | (attributes & KEPT_ATTRIBUTES));
        return 0;
    }
    const DWORD error = GetLastError();
    // The file was moved aside as the old one, but the copy did not take its
    // place: it goes back.
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
        MoveFileExA(old.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    // A file that may be written but not replaced (no right to delete it, or
    // kept open by a program that lets others write but not delete it).
    *in_place = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
    return error;
}

}  // namespace

file_result file_replace(const char *path, const char *text, size_t size)
{
    if (path == nullptr || *path == '\0')
        return failed(ERROR_INVALID_PARAMETER, FILE_OPENING);
    const std::string target = path;
    const std::string lines = withCrLf(text, size);
    if (const DWORD error = readOnlyError(path))
        return failed(error, FILE_OPENING);

    // The file must be one this process may write: opened for writing (and
    // not changed by that), it says so the way a save to it would.
    const HANDLE file =
        CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_NOT_FOUND)
        return failed(GetLastError(), FILE_OPENING);
    const bool exists = file != INVALID_HANDLE_VALUE;
    if (exists) {
        if (GetFileType(file) != FILE_TYPE_DISK)
            return writeSpecial(file, lines);
        CloseHandle(file);
    }

    removeLeftovers(target);
    std::string copy;
    DWORD error = 0;
    const HANDLE copy_file = openCopy(target, &copy, &error);
    if (copy_file == INVALID_HANDLE_VALUE) {
        if (exists && (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT))
            return rewriteInPlace(target, lines, error);
        return failed(error, FILE_OPENING);
    }
    error = writeHalves(copy_file, lines, FILE_STEP_COPY_HALF_WRITTEN);
    if (error == 0 && !FlushFileBuffers(copy_file))
        error = GetLastError();
    const DWORD close_error = closeFile(copy_file);
    if (error == 0)
        error = close_error;
    if (error == 0)
        error = static_cast<DWORD>(atStep(FILE_STEP_COPY_WRITTEN));
    bool in_place = false;
    if (error == 0) {
        if (exists)
            error = replaceWithCopy(target, copy, &in_place);
        else if (!MoveFileExA(copy.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            error = GetLastError();
    }
    if (error != 0)
        DeleteFileA(copy.c_str());
    if (in_place)
        return rewriteInPlace(target, lines, error);
    return error != 0 ? failed(error, FILE_WRITING) : succeeded();
}

file_result file_append_lines(const char *path, const char *text, size_t size)
{
    if (path == nullptr || *path == '\0')
        return failed(ERROR_INVALID_PARAMETER, FILE_OPENING);
    if (const DWORD error = readOnlyError(path))
        return failed(error, FILE_OPENING);
    // Read access tells whether the last line is finished; a file that may
    // only be written is taken to end with a line break.
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    bool readable = true;
    HANDLE file = CreateFileA(path, GENERIC_READ | FILE_APPEND_DATA, share, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        readable = false;
        file =
            CreateFileA(path, FILE_APPEND_DATA, share, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (file == INVALID_HANDLE_VALUE)
        return failed(GetLastError(), FILE_OPENING);

    LARGE_INTEGER before{};
    const bool regular = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &before);
    std::string lines;
    DWORD error = 0;
    if (regular && readable && before.QuadPart > 0) {
        char last = '\n';
        DWORD got = 0;
        error = moveTo(file, before.QuadPart - 1);
        if (error == 0 && !ReadFile(file, &last, 1, &got, nullptr))
            error = GetLastError();
        // A lone CR at the end becomes a whole line break.
        if (got == 1 && last != '\n')
            lines = last == '\r' ? "\n" : "\r\n";
    }
    lines += withCrLf(text, size);
    if (error == 0)
        error = writeHalves(file, lines, FILE_STEP_APPEND_HALF_WRITTEN);
    if (error == 0 && !FlushFileBuffers(file) && regular)
        error = GetLastError();
    const DWORD close_error = closeFile(file);
    if (error == 0)
        error = close_error;
    // Leave no half-written line at the end of the file; an append-only
    // handle cannot cut, so a second one does.
    if (error != 0 && regular) {
        const HANDLE cut =
            CreateFileA(path, GENERIC_WRITE, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (cut != INVALID_HANDLE_VALUE) {
            if (moveTo(cut, before.QuadPart) == 0)
                SetEndOfFile(cut);
            CloseHandle(cut);
        }
    }
    return error != 0 ? failed(error, FILE_WRITING) : succeeded();
}

file_result file_append(const char *path, const char *text, size_t size)
{
    if (path == nullptr || *path == '\0')
        return failed(ERROR_INVALID_PARAMETER, FILE_OPENING);
    if (const DWORD error = readOnlyError(path))
        return failed(error, FILE_OPENING);
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    const HANDLE file = CreateFileA(path, FILE_APPEND_DATA | FILE_READ_ATTRIBUTES, share, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return failed(GetLastError(), FILE_OPENING);
    LARGE_INTEGER before{};
    const bool regular = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &before);
    const std::string lines = withCrLf(text, size);
    size_t written = 0;
    DWORD error = 0;
    while (written < lines.size() && error == 0) {
        const size_t left = lines.size() - written;
        DWORD got = 0;
        if (!WriteFile(file, lines.data() + written,
                       static_cast<DWORD>(left < WRITE_CHUNK ? left : WRITE_CHUNK), &got, nullptr))
            error = GetLastError();
        else if (got == 0)
            error = ERROR_WRITE_FAULT;
        written += got;
    }
    // Leave no half-written line at the end of the file, unless another
    // writer has added to it meanwhile; an append-only handle cannot cut, so
    // a second one does.
    LARGE_INTEGER after{};
    const bool cut = error != 0 && written > 0 && regular && GetFileSizeEx(file, &after) &&
                     after.QuadPart == before.QuadPart + static_cast<int64_t>(written);
    const DWORD close_error = closeFile(file);
    if (error == 0)
        error = close_error;
    if (cut) {
        const HANDLE cutter =
            CreateFileA(path, GENERIC_WRITE, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (cutter != INVALID_HANDLE_VALUE) {
            if (moveTo(cutter, before.QuadPart) == 0)
                SetEndOfFile(cutter);
            CloseHandle(cutter);
        }
    }
    return error != 0 ? failed(error, FILE_WRITING) : succeeded();
}

void file_fake_step_hook(file_step_hook hook) { stepHook.store(hook); }
