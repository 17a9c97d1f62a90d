#include "common/FileNames.h"

QString correctFileName(const QString &sfile, const QString &postFix)
{
    if (sfile.contains(QLatin1Char('.')) && sfile.endsWith(postFix, Qt::CaseSensitive))
        return sfile;
    return sfile + postFix;
}
