// platform/file: file replacement, in-place rewriting and appending on POSIX
// file systems. The only file of the folder that calls the system.
#include "platform/file/file.h"
#include "platform/file/file_fake.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <random>
#include <string>

namespace {

enum {
    LINK_HOPS_MAX = 40,   // links followed before giving up, as the system does
    COPY_BASE_MAX = 200,  // characters of the file's name kept in a copy's name
    COPY_LETTERS = 8,     // random letters that tell copies apart
    COPY_ATTEMPTS = 100,  // names tried before giving up on a new copy
};

// A copy is named "<file name>.save-<8 letters or digits>.tmp".
constexpr char COPY_INFIX[] = ".save-";
constexpr char COPY_SUFFIX[] = ".tmp";

std::atomic<file_step_hook> stepHook{nullptr};

int atStep(file_step step)
{
    const file_step_hook hook = stepHook.load();
    return hook != nullptr ? hook(step) : 0;
}

file_result succeeded() { return file_result{0, FILE_WRITING}; }

file_result failed(int error, file_stage stage) { return file_result{error != 0 ? error : EIO, stage}; }

std::string folderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a save writes: path itself, or where its symbolic links lead. A
// link to a file that does not exist yet leads to where it will be made.
int resolveLinks(const char *path, std::string *target)
{
    std::string at = path;
    for (int hops = 0;; hops++) {
        struct stat st;
        if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *target = at;
            return 0;
        }
        if (hops == LINK_HOPS_MAX)
            return ELOOP;
        char link[PATH_MAX];
        const ssize_t length = readlink(at.c_str(), link, sizeof link);
        if (length < 0)
            return errno;
        if (static_cast<size_t>(length) >= sizeof link)
            return ENAMETOOLONG;
        const std::string to(link, static_cast<size_t>(length));
        at = to[0] == '/' ? to : folderOf(at) + to;
    }
}

// Writes all of text, going on after short writes.
int writeAll(int fd, const char *text, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, text, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        text += written;
        size -= static_cast<size_t>(written);
    }
    return 0;
}

// Writes text in two halves with the test step between them.
int writeHalves(int fd, const char *text, size_t size, file_step step)
{
    const size_t half = size / 2;
    if (const int error = writeAll(fd, text, half))
        return error;
    if (const int error = atStep(step))
        return error;
    return writeAll(fd, text + half, size - half);
}

// Reads all of fd from its start into text. 0, or the errno of the failed read.
int readAll(int fd, std::string *text)
{
    char buffer[4096];
    off_t at = 0;
    for (;;) {
        const ssize_t got = pread(fd, buffer, sizeof buffer, at);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        text->append(buffer, static_cast<size_t>(got));
        at += got;
    }
}

bool sameFile(int fd, const std::string &name)
{
    struct stat opened;
    struct stat named;
    return fstat(fd, &opened) == 0 && lstat(name.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// ---- Copies beside the file ------------------------------------------------------

std::string copyPrefix(const std::string &target)
{
    return folderOf(target) + baseOf(target).substr(0, COPY_BASE_MAX) + COPY_INFIX;
}

bool isCopyOf(const char *name, const std::string &base)
{
    const std::string prefix = base.substr(0, COPY_BASE_MAX) + COPY_INFIX;
    const std::string text = name;
    const size_t suffix = sizeof COPY_SUFFIX - 1;
    if (text.size() != prefix.size() + COPY_LETTERS + suffix || text.compare(0, prefix.size(), prefix) != 0 ||
        text.compare(text.size() - suffix, suffix, COPY_SUFFIX) != 0)
        return false;
    for (size_t k = prefix.size(); k < prefix.size() + COPY_LETTERS; k++) {
        const char c = text[k];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

std::string randomLetters()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 bits{std::random_device{}()};
    // A forked child starts with its parent's generator: the pid parts them.
    uint64_t value = bits() ^ (static_cast<uint64_t>(getpid()) * 0x9E3779B97F4A7C15ull);
    std::string text;
    for (int k = 0; k < COPY_LETTERS; k++) {
        text += letters[value % (sizeof letters - 1)];
        value /= sizeof letters - 1;
    }
    return text;
}

// Opens a new copy for target. The copy stays locked while it is open, which
// tells every other save that it is not a leftover; a copy that another save
// took for one and removed before the lock was taken is given up for a new
// name. -1 with errno when no copy can be made.
int openCopy(const std::string &target, std::string *name)
{
    const std::string prefix = copyPrefix(target);
    for (int attempt = 0; attempt < COPY_ATTEMPTS; attempt++) {
        *name = prefix + randomLetters() + COPY_SUFFIX;
        const int fd = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // Where the file system has no locks, the copy goes unlocked: at
        // worst another save removes it and this one fails, leaving the file.
        while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        if (sameFile(fd, *name))
            return fd;
        close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Removes the copies of target that saves killed half-way left behind: a
// copy whose lock can be taken has no save writing it any more.
void removeLeftovers(const std::string &target)
{
    const std::string folder = folderOf(target);
    const std::string base = baseOf(target);
    DIR *dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent *entry = readdir(dir)) {
        if (!isCopyOf(entry->d_name, base))
            continue;
        const std::string name = folder + entry->d_name;
        int fd = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            fd = open(name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            sameFile(fd, name))
            unlink(name.c_str());
        close(fd);
    }
    closedir(dir);
}

// The copy takes the place of the file: it gets the file's owner where this
// process may set it (else at least its group, where allowed), then its mode,
// after the owner, since a change of owner clears the set-ID bits.
void keepOwnerAndMode(int fd, const struct stat &old)
{
    struct stat now;
    if (fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
        if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // The saving user's file from now on, with the old mode.
        }
    }
    if (fchmod(fd, old.st_mode & 07777) != 0) {
        // The copy keeps the mode it was made with.
    }
}

// Makes a rename in folder last through a crash of the machine.
void syncFolder(const std::string &target)
{
    const std::string folder = folderOf(target);
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// ---- Writing in place ----------------------------------------------------------

// Rewrites target in place, for when no copy can take its place; what it
// held is written back when the new text does not go in whole. copy_error
// is why no copy could be made, reported when target itself is gone.
file_result rewriteInPlace(const std::string &target, const char *text, size_t size, int copy_error)
{
    const int fd = open(target.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failed(errno == ENOENT ? copy_error : errno, FILE_OPENING);
    std::string old;
    int error = readAll(fd, &old);
    if (error == 0) {
        if (lseek(fd, 0, SEEK_SET) != 0)
            error = errno;
        if (error == 0)
            error = writeHalves(fd, text, size, FILE_STEP_REWRITE_HALF_WRITTEN);
        if (error == 0 && ftruncate(fd, static_cast<off_t>(size)) != 0)
            error = errno;
        if (error == 0 && fsync(fd) != 0)
            error = errno;
        if (error != 0 && lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, old.data(), old.size()) == 0 &&
            ftruncate(fd, static_cast<off_t>(old.size())) == 0) {
            fsync(fd);
        }
    }
    if (close(fd) != 0 && error == 0)
        error = errno;
    return error != 0 ? failed(error, FILE_WRITING) : succeeded();
}

// A device or a pipe is written as it is; it cannot be replaced.
file_result writeSpecial(int fd, const char *text, size_t size)
{
    const int flags = fcntl(fd, F_GETFL);
    int error = flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? errno : 0;
    if (error == 0)
        error = writeAll(fd, text, size);
    if (close(fd) != 0 && error == 0)
        error = errno;
    return error != 0 ? failed(error, FILE_WRITING) : succeeded();
}

}  // namespace

file_result file_replace(const char *path, const char *text, size_t size)
{
    if (path == nullptr)
        return failed(EINVAL, FILE_OPENING);
    std::string target;
    if (const int error = resolveLinks(path, &target))
        return failed(error, FILE_OPENING);

    // The file must be one this process may write: opened for writing (and
    // not changed by that), it says so the way a save to it would.
    struct stat old;
    const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT)
        return failed(errno, FILE_OPENING);
    const bool exists = fd >= 0;
    if (exists) {
        if (fstat(fd, &old) != 0) {
            const int error = errno;
            close(fd);
            return failed(error, FILE_OPENING);
        }
        if (!S_ISREG(old.st_mode))
            return writeSpecial(fd, text, size);
        close(fd);
    }

    removeLeftovers(target);
    std::string copy;
    const int copy_fd = openCopy(target, &copy);
    if (copy_fd < 0) {
        const int error = errno;
        if (exists && (error == EACCES || error == EPERM || error == EROFS))
            return rewriteInPlace(target, text, size, error);
        return failed(error, FILE_OPENING);
    }
    int error = writeHalves(copy_fd, text, size, FILE_STEP_COPY_HALF_WRITTEN);
    if (error == 0 && exists)
        keepOwnerAndMode(copy_fd, old);
    if (error == 0 && fsync(copy_fd) != 0)
        error = errno;
    if (error == 0)
        error = atStep(FILE_STEP_COPY_WRITTEN);
    bool in_place = false;
    if (error == 0 && rename(copy.c_str(), target.c_str()) != 0) {
        error = errno;
        // A file that is a mount point of its own cannot be replaced, only
        // written.
        in_place = exists && (error == EBUSY || error == EXDEV);
    }
    // Removed while still locked, so no other save opens it in between.
    if (error != 0)
        unlink(copy.c_str());
    close(copy_fd);
    if (in_place)
        return rewriteInPlace(target, text, size, error);
    if (error != 0)
        return failed(error, FILE_WRITING);
    syncFolder(target);
    return succeeded();
}

file_result file_append_lines(const char *path, const char *text, size_t size)
{
    if (path == nullptr)
        return failed(EINVAL, FILE_OPENING);
    // Read access tells whether the last line is finished; a file that may
    // only be written is taken to end with a line break.
    const int flags = O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC;
    bool readable = true;
    int fd = open(path, O_RDWR | flags, 0666);
    if (fd < 0 && errno == EACCES) {
        readable = false;
        fd = open(path, O_WRONLY | flags, 0666);
    }
    if (fd < 0)
        return failed(errno, FILE_OPENING);

    struct stat before;
    const bool regular = fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
    int error = 0;
    if (regular && readable && before.st_size > 0) {
        char last = '\n';
        const ssize_t got = pread(fd, &last, 1, before.st_size - 1);
        if (got < 0)
            error = errno;
        else if (got == 1 && last != '\n')
            error = writeAll(fd, "\n", 1);
    }
    if (error == 0)
        error = writeHalves(fd, text, size, FILE_STEP_APPEND_HALF_WRITTEN);
    if (error == 0 && fsync(fd) != 0 && regular)
        error = errno;
    // Leave no half-written line at the end of the file.
    if (error != 0 && regular && ftruncate(fd, before.st_size) != 0) {
        // The write error is the one reported.
    }
    if (close(fd) != 0 && error == 0)
        error = errno;
    return error != 0 ? failed(error, FILE_WRITING) : succeeded();
}

file_result file_append(const char *path, const char *text, size_t size)
{
    if (path == nullptr)
        return failed(EINVAL, FILE_OPENING);
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return failed(errno, FILE_OPENING);
    struct stat before;
    const bool regular = fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
    size_t written = 0;
    int error = 0;
    while (written < size && error == 0) {
        const ssize_t got = write(fd, text + written, size - written);
        if (got >= 0)
            written += static_cast<size_t>(got);
        else if (errno != EINTR)
            error = errno;
    }
    // Leave no half-written line at the end of the file, unless another
    // writer has added to it meanwhile.
    struct stat after;
    if (error != 0 && written > 0 && regular && fstat(fd, &after) == 0 &&
        after.st_size == before.st_size + static_cast<off_t>(written) && ftruncate(fd, before.st_size) != 0) {
        // The write error is the one reported.
    }
    if (close(fd) != 0 && error == 0)
        error = errno;
    return error != 0 ? failed(error, FILE_WRITING) : succeeded();
}

void file_fake_step_hook(file_step_hook hook) { stepHook.store(hook); }
