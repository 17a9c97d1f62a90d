#pragma once

#include "TripBuilder.h"
#include "model/OpenLogbook.h"
#include "storage/FileTools.h"
#include "storage/modFiles.h"

#include <QString>
#include <QStringList>

// Logbooks and logbook files for the export, import and installation tests.

inline bool writeLogbook(OpenLogbook &lb, const QString &path)
{
    return modFiles::saveFile(lb, path, true).ok();
}

inline bool writeSampleLogbook(const QString &path)
{
    OpenLogbook lb;
    fillSampleLogbook(lb);
    return writeLogbook(lb, path);
}

// A logbook file that holds exactly the given templates (names and purposes).
inline bool writeLogbookWithVorlagen(
    const QString &path, const QList<QPair<QString, QString>> &vorlagen)
{
    OpenLogbook lb;
    lb.diePerson.setNachname(QStringLiteral("Andere"));
    for (const auto &v : vorlagen)
        addVorlage(lb, v.first, v.second);
    return writeLogbook(lb, path);
}

// Writes `lines` scrambled as a logbook file does, for files the program itself never writes.
inline bool writeScrambledLines(const QString &path, const QStringList &lines)
{
    FileTools ft;
    if (!ft.OpenExport(path))
        return false;
    ft.InitExport(QStringLiteral("\r\n"), QStringLiteral("|"), true);
    for (const QString &line : lines)
        ft.writeLine(line);
    return ft.CloseExport().ok();
}
