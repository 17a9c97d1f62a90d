#include "common/FileNames.h"

#include <QFileInfo>

QString correctFileName(const QString &sfile, const QString &postFix)
{
    if (sfile.contains(QLatin1Char('.')) && sfile.endsWith(postFix, Qt::CaseSensitive))
        return sfile;
    return sfile + postFix;
}

QString fileNameToOpen(const QString &given, const QString &postFix)
{
    // A dangling link or a FIFO exists too: the reader names what it is.
    if (given.isEmpty() || QFileInfo::exists(given) || QFileInfo(given).isSymLink())
        return given;
    return correctFileName(given, postFix);
}
