/*
 * Finds the new files that an interrupted save left beside a logbook, and lets one of them take
 * the logbook's place. Both functions work on the logbook's resolved path, so they search the
 * folder of a link's target and replace the target rather than the link. For each leftover, find
 * records its time, whether it is newer than the logbook, and whether it reads as a whole logbook.
 */
#include "storage/LeftoverSaves.h"

#include "storage/FileTools.h"
#include "storage/modFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace LeftoverSaves {

namespace {

// resolvedTarget returns an empty text when the links go round in a circle; the plain absolute
// path is then used instead.
QString realPath(const QString &logbookPath)
{
    const QString target = FileTools::resolvedTarget(logbookPath);
    return target.isEmpty() ? QFileInfo(logbookPath).absoluteFilePath() : target;
}

} // namespace

QList<Found> find(const QString &logbookPath)
{
    const QFileInfo logbook(realPath(logbookPath));
    const QString base = logbook.fileName();
    // With no logbook file the time stays invalid, so every leftover counts as newer.
    const QDateTime written = logbook.exists() ? logbook.lastModified() : QDateTime();
    QList<Found> found;
    // The reversed time order puts the oldest first. Symbolic links are left out, while hidden and
    // system files are included.
    const QFileInfoList entries = logbook.absoluteDir().entryInfoList(
        QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System, QDir::Time | QDir::Reversed);
    for (const QFileInfo &entry : entries) {
        if (!entry.isFile() || !FileTools::isTemporaryNameOf(entry.fileName(), base))
            continue;
        Found f;
        f.path = entry.absoluteFilePath();
        f.modified = entry.lastModified();
        f.newer = !written.isValid() || f.modified > written;
        modFiles::LogbookData data;
        // The leftover is read in full into scratch data that is then dropped; only whether the
        // read succeeded is kept.
        f.complete = modFiles::readLogbookFile(f.path, data).ok();
        found << f;
    }
    return found;
}

Result putInPlace(const Found &leftover, const QString &logbookPath)
{
    const QString target = realPath(logbookPath);
    if (std::rename(
            QFile::encodeName(leftover.path).constData(), QFile::encodeName(target).constData())
        != 0) {
        // The message puts the system's reason for the failed rename, taken from errno, below the
        // two paths.
        return Result::failure(
            u"Die Datei \"%1\" konnte nicht durch \"%2\" ersetzt werden.\r\n%3"_s.arg(
                QDir::toNativeSeparators(target), QDir::toNativeSeparators(leftover.path),
                FileTools::systemError(errno)));
    }
    return Result::success();
}

} // namespace LeftoverSaves
