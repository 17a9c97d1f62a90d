#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QLockFile;

// Keeps the open logbook's file to this window. A lock file beside the logbook tells a
// second program that the file is in use; a note of the file as it was last read or
// written shows whether someone else wrote it since.
class LogbookFileGuard
{
public:
    enum class LockState {
        Locked, // this window holds the lock (new, or already held)
        HeldElsewhere, // another running program holds it
        NoLock // no lock file can be made there (read-only folder, full disk); used unlocked
    };

    // A lock older than this that names no program is no longer being written.
    static constexpr qint64 staleAgeSeconds = 60;

    // The outcome of trying to lock a file; a new lock is released with the claim unless
    // adopt() takes it over.
    struct Claim
    {
        Claim();
        Claim(Claim &&) noexcept;
        Claim &operator=(Claim &&) noexcept;
        ~Claim();

        QString path;
        LockState state = LockState::NoLock;
        // Who holds the lock when state is HeldElsewhere, as a German phrase in the dative
        // ("einem anderen Programm").
        QString holder;
        // HeldElsewhere, but nothing here can tell whether the holder still runs: an empty or
        // unreadable lock older than the stale age, or a lock from another computer. The
        // user may take it over.
        bool mayTakeOver = false;
        // NoLock: why no lock file could be made, in German.
        QString reason;
        std::unique_ptr<QLockFile> lock;
    };

    LogbookFileGuard();
    ~LogbookFileGuard();
    LogbookFileGuard(const LogbookFileGuard &) = delete;
    LogbookFileGuard &operator=(const LogbookFileGuard &) = delete;

    // ".Fahrten.rtq.lock" beside "Fahrten.rtq", the file a link leads to. A name that would
    // pass the file system's limit keeps its start and ends in a hash of the whole name.
    static QString lockFileName(const QString &logbookPath);

    // Tries to lock `path`. A lock left behind by a program that no longer runs is taken over.
    Claim claim(const QString &path) const;
    // Removes the lock of a claim that may be taken over and locks anew.
    static void takeOver(Claim &claim);
    // `path` becomes the working file: the claim's lock replaces the one held before.
    // `readOnly` marks a file whose lock another program holds.
    void adopt(Claim &&claim, bool readOnly);
    // The logbook has no file any more.
    void release();

    bool isReadOnly(const QString &path) const { return m_readOnly && sameFile(path, m_path); }

    // Notes the file as it is now on disk (after a load or save).
    void noteOnDisk(const QString &path);
    // True when `path` is the noted file and its content on disk differs from the note.
    bool changedOnDisk(const QString &path) const;

    static bool sameFile(const QString &a, const QString &b);

private:
    struct DiskState
    {
        bool exists = false;
        qint64 size = -1;
        QByteArray hash;
    };
    static DiskState readDiskState(const QString &path);

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_readOnly = false;
    QString m_notedPath;
    DiskState m_noted;
};
