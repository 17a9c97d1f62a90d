/*
 * Replaces the C library's open, write, rename, link and sync calls for this program. Each call
 * checks whether its path or descriptor lies inside the armed folder, then fails with a chosen
 * errno, records an event, or forwards to the next definition found through dlsym(RTLD_NEXT).
 * arm() fills the shared State under its mutex and sets g_armed last, and every intercepted call
 * tests that flag before resolving a path. Relative paths are made absolute against the working
 * directory or a directory descriptor, and descriptors are mapped back to paths through
 * /proc/self/fd. events() returns the record in call order.
 */
#include "FaultyFileSystem.h"

#include <QByteArray>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct State
{
    std::mutex mutex;
    QByteArray folder; // absolute, canonical, without a trailing slash; empty when disarmed
    faultfs::Fault fault = faultfs::Fault::None;
    qint64 budget = 0;
    qint64 written = 0;
    QStringList events;
};

State &state()
{
    static State s;
    return s;
}

// Read without the mutex on every intercepted call. arm() sets it only after the State is filled,
// and disarm() clears it before touching the State.
std::atomic<bool> g_armed { false };

template <typename F> F real(const char *name)
{
    // RTLD_NEXT skips this program's own definition and returns the next one in lookup order,
    // normally the C library's.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The name inside the armed folder, or an empty array when `path` lies elsewhere.
QByteArray insideFolder(const char *path, int dirfd = AT_FDCWD)
{
    if (!path)
        return {};
    QByteArray full(path);
    if (!full.startsWith('/')) {
        char buf[4096];
        QByteArray base;
        if (dirfd == AT_FDCWD) {
            if (!getcwd(buf, sizeof buf))
                return {};
            base = buf;
        } else {
            const QByteArray link = "/proc/self/fd/" + QByteArray::number(dirfd);
            const ssize_t n = readlink(link.constData(), buf, sizeof buf - 1);
            if (n <= 0)
                return {};
            base = QByteArray(buf, n);
        }
        full = base + '/' + full;
    }
    const QByteArray &folder = state().folder;
    if (full == folder)
        return QByteArrayLiteral(".");
    // The slash keeps a sibling such as /tmp/xy/a from matching the folder /tmp/x. A match returns
    // the name relative to the folder, so /tmp/x/sub/a gives sub/a.
    if (full.startsWith(folder + '/'))
        return full.mid(folder.size() + 1);
    return {};
}

QByteArray fdName(int fd)
{
    char buf[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = readlink(link.constData(), buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    buf[n] = '\0';
    return insideFolder(buf);
}

bool creates(int flags)
{
    // O_TMPFILE shares bits with O_DIRECTORY, so all of its bits must be set; an unnamed temporary
    // file counts as a created file.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
}

void record(const QByteArray &event)
{
    std::lock_guard lock(state().mutex);
    state().events << QString::fromLocal8Bit(event);
}

int openChecked(const char *name, int dirfd, const char *path, int flags, mode_t mode)
{
    const faultfs::Fault fault = state().fault;
    // Only opens that may create a file fail: CreateFile with ENOSPC and ReadOnlyFolder with
    // EACCES. Opening an existing file without O_CREAT passes through even when armed.
    if (g_armed && creates(flags)
        && (fault == faultfs::Fault::CreateFile || fault == faultfs::Fault::ReadOnlyFolder)
        && !insideFolder(path, dirfd).isEmpty()) {
        errno = fault == faultfs::Fault::CreateFile ? ENOSPC : EACCES;
        return -1;
    }
    // open and open64 take no directory descriptor, while openat and openat64 get dirfd first. The
    // mode is passed in every case, and the callee ignores it when nothing is created.
    if (dirfd == AT_FDCWD && std::strcmp(name, "open64") == 0)
        return real<int (*)(const char *, int, ...)>(name)(path, flags, mode);
    if (dirfd == AT_FDCWD && std::strcmp(name, "open") == 0)
        return real<int (*)(const char *, int, ...)>(name)(path, flags, mode);
    return real<int (*)(int, const char *, int, ...)>(name)(dirfd, path, flags, mode);
}

mode_t modeArg(int flags, va_list ap)
{
    // The variadic mode exists only when the flags create a file, so it is read only then and 0 is
    // used otherwise.
    return creates(flags) ? static_cast<mode_t>(va_arg(ap, int)) : 0;
}

bool renameFails(const QByteArray &target)
{
    if (target.isEmpty())
        return false;
    record("rename " + target);
    return state().fault == faultfs::Fault::Rename;
}

} // namespace

namespace faultfs {

void arm(const QString &folder, Fault fault, qint64 budget)
{
    std::lock_guard lock(state().mutex);
    // canonicalFilePath resolves symbolic links, matching the form of the /proc links that fdName
    // reads; it needs the folder to exist.
    state().folder = QFileInfo(folder).canonicalFilePath().toLocal8Bit();
    state().fault = fault;
    state().budget = budget;
    state().written = 0;
    state().events.clear();
    g_armed = true;
}

void disarm()
{
    // The flag goes first so intercepted calls stop at once. Folder, budget and record stay, and
    // events() still returns the record afterwards.
    g_armed = false;
    std::lock_guard lock(state().mutex);
    state().fault = Fault::None;
}

QStringList events()
{
    std::lock_guard lock(state().mutex);
    return state().events;
}

} // namespace faultfs

extern "C" {

int open(const char *path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArg(flags, ap);
    va_end(ap);
    return openChecked("open", AT_FDCWD, path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArg(flags, ap);
    va_end(ap);
    return openChecked("open64", AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char *path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArg(flags, ap);
    va_end(ap);
    return openChecked("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char *path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArg(flags, ap);
    va_end(ap);
    return openChecked("openat64", dirfd, path, flags, mode);
}

ssize_t write(int fd, const void *buf, size_t count)
{
    static const auto realWrite = real<ssize_t (*)(int, const void *, size_t)>("write");
    const auto fault = state().fault;
    if (g_armed && (fault == faultfs::Fault::WriteError || fault == faultfs::Fault::DiskFull)
        && !fdName(fd).isEmpty()) {
        std::unique_lock lock(state().mutex);
        // room is what is left of the budget. With budget 300000, 250000 already written and count
        // 100000, part is 50000 and the real write takes at most that; the next call finds room 0
        // and fails with ENOSPC for DiskFull or EIO for WriteError.
        const qint64 room = state().budget - state().written;
        if (room <= 0) {
            errno = fault == faultfs::Fault::DiskFull ? ENOSPC : EIO;
            return -1;
        }
        const size_t part = qMin<qint64>(room, static_cast<qint64>(count));
        // The lock is dropped around the real write so other threads are not held up by the I/O;
        // only bytes the write reports are added to written.
        lock.unlock();
        const ssize_t n = realWrite(fd, buf, part);
        if (n > 0) {
            lock.lock();
            state().written += n;
        }
        return n;
    }
    return realWrite(fd, buf, count);
}

int rename(const char *from, const char *to)
{
    if (g_armed && renameFails(insideFolder(to))) {
        errno = EIO;
        return -1;
    }
    return real<int (*)(const char *, const char *)>("rename")(from, to);
}

int renameat(int olddirfd, const char *from, int newdirfd, const char *to)
{
    if (g_armed && renameFails(insideFolder(to, newdirfd))) {
        errno = EIO;
        return -1;
    }
    return real<int (*)(int, const char *, int, const char *)>("renameat")(
        olddirfd, from, newdirfd, to);
}

int renameat2(int olddirfd, const char *from, int newdirfd, const char *to, unsigned int flags)
{
    if (g_armed && renameFails(insideFolder(to, newdirfd))) {
        errno = EIO;
        return -1;
    }
    return real<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2")(
        olddirfd, from, newdirfd, to, flags);
}

int linkat(int olddirfd, const char *from, int newdirfd, const char *to, int flags)
{
    if (g_armed) {
        const QByteArray target = insideFolder(to, newdirfd);
        if (!target.isEmpty()) {
            // Recorded before the fault check, so a failed link still shows in events().
            record("link " + target);
            if (state().fault == faultfs::Fault::Link) {
                errno = EIO;
                return -1;
            }
        }
    }
    return real<int (*)(int, const char *, int, const char *, int)>("linkat")(
        olddirfd, from, newdirfd, to, flags);
}

int fsync(int fd)
{
    if (g_armed) {
        const QByteArray name = fdName(fd);
        struct stat st;
        // fstat separates a directory sync, recorded without a name as fsync-dir, from a file
        // sync, recorded as fsync with its name. These calls are only recorded, never failed.
        if (!name.isEmpty() && fstat(fd, &st) == 0)
            record(S_ISDIR(st.st_mode) ? QByteArray("fsync-dir") : "fsync " + name);
    }
    return real<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd)
{
    if (g_armed) {
        const QByteArray name = fdName(fd);
        struct stat st;
        if (!name.isEmpty() && fstat(fd, &st) == 0)
            record(S_ISDIR(st.st_mode) ? QByteArray("fsync-dir") : "fsync " + name);
    }
    return real<int (*)(int)>("fdatasync")(fd);
}

} // extern "C"
