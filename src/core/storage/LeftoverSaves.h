#pragma once

#include "common/Result.h"

#include <QDateTime>
#include <QList>
#include <QString>

// New files a save left under a temporary name beside a logbook, because the program was
// stopped between writing such a file and putting it in the logbook's place.
namespace LeftoverSaves {

struct Found
{
    QString path;
    QDateTime modified;
    // Written after the logbook file was (or there is no logbook file).
    bool newer = false;
    // Reads as a whole logbook: everything the save meant to write is in it.
    bool complete = false;
};

// The leftovers of saves of `logbookPath` (the file a link leads to), oldest first.
QList<Found> find(const QString &logbookPath);

// Finishes the interrupted save: `leftover` takes the logbook file's place.
[[nodiscard]] Result putInPlace(const Found &leftover, const QString &logbookPath);

} // namespace LeftoverSaves
