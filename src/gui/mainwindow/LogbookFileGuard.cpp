#include "mainwindow/LogbookFileGuard.h"

#include "proof/CheckValue.h"
#include "storage/FileTools.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

LogbookFileGuard::Claim::Claim() = default;
LogbookFileGuard::Claim::Claim(Claim &&) noexcept = default;
LogbookFileGuard::Claim &LogbookFileGuard::Claim::operator=(Claim &&) noexcept = default;
LogbookFileGuard::Claim::~Claim() = default;

LogbookFileGuard::LogbookFileGuard() = default;
LogbookFileGuard::~LogbookFileGuard() = default;

QString LogbookFileGuard::lockFileName(const QString &logbookPath)
{
    // Through a link the file itself is locked, so that both names find the same lock.
    QString real = FileTools::resolvedTarget(logbookPath);
    if (real.isEmpty())
        real = QFileInfo(logbookPath).absoluteFilePath();
    const QFileInfo info(real);
    const QString base = info.fileName();
    QString name = u"."_s + base + u".lock"_s;
    // QLockFile adds ".rmlock" for a moment while it removes a stale lock.
    constexpr qsizetype limit = NAME_MAX - 7;
    if (QFile::encodeName(name).size() > limit) {
        const QString hash
            = u"~%1.lock"_s.arg(CheckValue::of(QFile::encodeName(base)), 16, 16, QChar(u'0'));
        QString start = base;
        do {
            start.chop(start.size() > 1 && start.back().isLowSurrogate() ? 2 : 1);
            name = u"."_s + start + hash;
        } while (QFile::encodeName(name).size() > limit);
    }
    return info.absoluteDir().filePath(name);
}

namespace {

// Why no lock file can be made beside a logbook: a file like it is made and written once.
QString whyNoLock(const QString &lockName)
{
    const QString folder = QFileInfo(lockName).absolutePath();
    const QByteArray probe = QFile::encodeName(
        folder + u"/.rutavo-probe-"_s + QString::number(QCoreApplication::applicationPid()));
    int errnum = 0;
    const int fd = ::open(probe.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        errnum = errno;
    } else {
        const char bytes[256] = {};
        if (::write(fd, bytes, sizeof bytes) != static_cast<ssize_t>(sizeof bytes))
            errnum = errno != 0 ? errno : ENOSPC;
        ::close(fd);
        ::unlink(probe.constData());
    }
    if (errnum == EACCES || errnum == EPERM || errnum == EROFS) {
        return u"In den Ordner „%1“ kann nicht geschrieben werden. %2"_s.arg(
            QDir::toNativeSeparators(folder), FileTools::systemError(errnum));
    }
    if (errnum != 0)
        return FileTools::systemError(errnum);
    return u"Die Sperrdatei „%1“ konnte nicht angelegt werden."_s.arg(
        QDir::toNativeSeparators(lockName));
}

std::unique_ptr<QLockFile> newLock(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(LogbookFileGuard::lockFileName(path));
    // Age alone never makes a lock stale: a logbook stays open for hours. Only a lock
    // whose program is gone (on this machine) is taken over.
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

bool LogbookFileGuard::sameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

LogbookFileGuard::Claim LogbookFileGuard::claim(const QString &path) const
{
    Claim c;
    c.path = path;
    if (m_lock && sameFile(path, m_path)) {
        c.state = LockState::Locked;
        return c;
    }
    std::unique_ptr<QLockFile> lock = newLock(path);
    if (lock->tryLock(0)) {
        c.state = LockState::Locked;
        c.lock = std::move(lock);
        return c;
    }
    const QString lockName = lockFileName(path);
    if (lock->error() != QLockFile::LockFailedError) {
        c.state = LockState::NoLock;
        c.reason = whyNoLock(lockName);
        return c;
    }
    c.state = LockState::HeldElsewhere;
    qint64 pid = 0;
    QString host;
    QString app;
    if (lock->getLockInfo(&pid, &host, &app)) {
        c.holder = u"%1 (Prozess %2) auf dem Rechner „%3“"_s.arg(
            app.isEmpty() ? u"einem Programm"_s : app, QString::number(pid), host);
        // A program that ended on this machine has been taken over by tryLock already;
        // on another machine nothing here can look.
        c.mayTakeOver = !host.isEmpty() && host != QSysInfo::machineHostName();
    } else {
        // Empty or unreadable: either being written this very moment, or left so by a
        // program that stopped while writing it.
        c.holder = u"einem anderen Programm"_s;
        const QDateTime modified = QFileInfo(lockName).lastModified();
        c.mayTakeOver = !modified.isValid()
            || qAbs(modified.secsTo(QDateTime::currentDateTime())) > staleAgeSeconds;
    }
    return c;
}

void LogbookFileGuard::takeOver(Claim &claim)
{
    std::unique_ptr<QLockFile> lock = newLock(claim.path);
    if (!lock->removeStaleLockFile())
        QFile::remove(lockFileName(claim.path));
    if (!lock->tryLock(0))
        return;
    claim.state = LockState::Locked;
    claim.lock = std::move(lock);
    claim.holder.clear();
    claim.mayTakeOver = false;
}

void LogbookFileGuard::adopt(Claim &&claim, bool readOnly)
{
    const bool keepsHeldLock = !claim.lock && claim.state == LockState::Locked;
    if (!keepsHeldLock)
        m_lock = std::move(claim.lock);
    m_path = claim.path;
    m_readOnly = readOnly;
}

void LogbookFileGuard::release()
{
    m_lock.reset();
    m_path.clear();
    m_readOnly = false;
    m_notedPath.clear();
    m_noted = DiskState();
}

LogbookFileGuard::DiskState LogbookFileGuard::readDiskState(const QString &path)
{
    DiskState s;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return s;
    s.exists = true;
    s.size = file.size();
    // The check values' SHA-256: Qt's own takes longer than the whole load of a large logbook.
    const QByteArray bytes = file.readAll();
    s.hash = QByteArray::number(CheckValue::of(bytes), 16);
    return s;
}

void LogbookFileGuard::noteOnDisk(const QString &path)
{
    m_notedPath = path;
    m_noted = readDiskState(path);
}

bool LogbookFileGuard::changedOnDisk(const QString &path) const
{
    if (!sameFile(path, m_notedPath) || !m_noted.exists)
        return false;
    // A file removed since has nothing in it that a save could overwrite. A file only
    // touched (new time, same content) holds nothing new either, so the content decides.
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    if (info.size() != m_noted.size)
        return true;
    return readDiskState(path).hash != m_noted.hash;
}
