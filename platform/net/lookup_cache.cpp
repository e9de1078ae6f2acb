// platform/net/lookup_cache: the kept answer of the last name look-up and the
// stamp of the files it was got from.
#include "platform/net/lookup_cache.h"
#include "platform/net/net_fake.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {

const char *const stampedFiles[] = {"/etc/hosts", "/etc/nsswitch.conf", "/etc/host.conf", "/etc/resolv.conf",
                                    "/etc/gai.conf"};
constexpr int STAMPED = sizeof stampedFiles / sizeof stampedFiles[0];
constexpr int NSSWITCH = 1;

struct file_stamp {
    bool exists;
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    timespec changed;
};

struct files_stamp {
    file_stamp files[STAMPED];
};

bool sameTime(const timespec &a, const timespec &b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool sameFile(const file_stamp &a, const file_stamp &b)
{
    if (a.exists != b.exists)
        return false;
    return !a.exists || (a.device == b.device && a.inode == b.inode && a.size == b.size &&
                         sameTime(a.modified, b.modified) && sameTime(a.changed, b.changed));
}

bool sameFiles(const files_stamp &a, const files_stamp &b)
{
    for (int i = 0; i < STAMPED; i++)
        if (!sameFile(a.files[i], b.files[i]))
            return false;
    return true;
}

files_stamp stampNow()
{
    files_stamp stamp{};
    for (int i = 0; i < STAMPED; i++) {
        struct stat st;
        file_stamp &f = stamp.files[i];
        f.exists = stat(stampedFiles[i], &st) == 0;
        if (!f.exists)
            continue;
        f.device = st.st_dev;
        f.inode = st.st_ino;
        f.size = st.st_size;
        f.modified = st.st_mtim;
        f.changed = st.st_ctim;
    }
    return stamp;
}

// True when the "hosts:" line of nsswitch.conf names the files source and
// nothing else (no action in brackets, no second source, no second line).
// Without the file glibc asks DNS first: not files alone.
bool hostsFromFilesAlone()
{
    FILE *file = fopen(stampedFiles[NSSWITCH], "re");
    if (file == nullptr)
        return false;
    char line[1024];
    int hostsLines = 0;
    bool filesAlone = false;
    while (fgets(line, sizeof line, file) != nullptr) {
        char *hash = strchr(line, '#');
        if (hash != nullptr)
            *hash = '\0';
        const char *p = line;
        while (*p == ' ' || *p == '\t')
            p++;
        if (strncmp(p, "hosts", 5) != 0)
            continue;
        p += 5;
        while (*p == ' ' || *p == '\t')
            p++;
        if (*p != ':')
            continue;
        hostsLines++;
        char first[64] = "", second[64] = "";
        const int words = sscanf(p + 1, "%63s %63s", first, second);
        filesAlone = words == 1 && strcmp(first, "files") == 0;
    }
    fclose(file);
    return hostsLines == 1 && filesAlone;
}

bool keepable(const lookup_answer &answer)
{
    return answer.error == 11001 || answer.error == 11004 || (answer.error == 0 && answer.count == 1);
}

std::mutex &cacheLock()
{
    static std::mutex *lock = new std::mutex;  // never destroyed: lookups may run while the process ends
    return *lock;
}

// Under cacheLock.
struct cache_state {
    bool stampKnown = false;
    files_stamp sourcesStamp{};  // the stamp for which filesAlone was read
    bool filesAlone = false;
    bool held = false;
    std::string name;
    files_stamp stamp{};
    lookup_answer answer{};
};

cache_state &cache()
{
    static cache_state *state = new cache_state;
    return *state;
}

std::atomic<int> hits{0};

}  // namespace

void lookup_cached(const char *name, lookup_answer *answer, void (*lookup)(const char *, lookup_answer *))
{
    const files_stamp now = stampNow();
    bool filesAlone;
    {
        std::lock_guard<std::mutex> guard(cacheLock());
        cache_state &c = cache();
        if (c.held && sameFiles(c.stamp, now) && c.name == name) {
            *answer = c.answer;
            hits.fetch_add(1);
            return;
        }
        if (!c.stampKnown || !sameFile(c.sourcesStamp.files[NSSWITCH], now.files[NSSWITCH])) {
            c.filesAlone = hostsFromFilesAlone();
            c.sourcesStamp = now;
            c.stampKnown = true;
        }
        filesAlone = c.filesAlone;
    }
    lookup(name, answer);
    std::lock_guard<std::mutex> guard(cacheLock());
    cache_state &c = cache();
    // filesAlone was read for this very stamp of nsswitch.conf, or the
    // stamps below differ and the answer is never handed out.
    c.held = filesAlone && keepable(*answer);
    if (!c.held)
        return;
    c.name = name;
    c.stamp = now;
    c.answer = *answer;
}

int net_fake_lookup_hits(void) { return hits.load(); }
