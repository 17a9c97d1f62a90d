#include "mainwindow/LogbookFileGuard.h"

#include "proof/CheckValue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

using namespace Qt::StringLiterals;

LogbookFileGuard::Claim::Claim() = default;
LogbookFileGuard::Claim::Claim(Claim &&) noexcept = default;
LogbookFileGuard::Claim &LogbookFileGuard::Claim::operator=(Claim &&) noexcept = default;
LogbookFileGuard::Claim::~Claim() = default;

LogbookFileGuard::LogbookFileGuard() = default;
LogbookFileGuard::~LogbookFileGuard() = default;

QString LogbookFileGuard::lockFileName(const QString &logbookPath)
{
    const QFileInfo info(logbookPath);
    return info.absoluteDir().filePath(u"."_s + info.fileName() + u".lock"_s);
}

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
    auto lock = std::make_unique<QLockFile>(lockFileName(path));
    // Age alone never makes a lock stale: a logbook stays open for hours. Only a lock
    // whose program is gone (on this machine) is taken over.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        c.state = LockState::Locked;
        c.lock = std::move(lock);
        return c;
    }
    if (lock->error() != QLockFile::LockFailedError) {
        c.state = LockState::NoLock;
        return c;
    }
    c.state = LockState::HeldElsewhere;
    qint64 pid = 0;
    QString host;
    QString app;
    if (lock->getLockInfo(&pid, &host, &app)) {
        c.holder = u"%1 (Prozess %2) auf dem Rechner „%3“"_s.arg(
            app.isEmpty() ? u"ein Programm"_s : app, QString::number(pid), host);
    } else {
        c.holder = u"ein anderes Programm"_s;
    }
    return c;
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
