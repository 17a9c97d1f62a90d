#pragma once

#include "model/OpenLogbook.h"
#include "storage/FileTools.h"
#include "storage/modFiles.h"

#include <QString>
#include <QStringList>

// Logbooks and logbook files for the export, import and installation tests.

inline void addVorlage(OpenLogbook &lb, const QString &name, const QString &zweck)
{
    lb.alleVorlagen.Add(name, QStringLiteral("Berlin"), QStringLiteral("Hamburg"), zweck,
        QStringLiteral("289"), false);
}

// Keeper and vehicle data, two trips of which the first was edited once (so its old
// version is deleted), and two templates.
inline void fillSampleLogbook(OpenLogbook &lb)
{
    lb.diePerson.setNachname(QStringLiteral("Muster"));
    lb.dasKFZ.setKennzeichen(QStringLiteral("B-RT 123"));
    lb.alleFahrten.Add(QStringLiteral("05.11.2007"), QStringLiteral("08:15"),
        QStringLiteral("05.11.2007"), QStringLiteral("10:00"), QStringLiteral("Berlin"),
        QStringLiteral("Hamburg"), QStringLiteral("Kundenbesuch"), QStringLiteral("120"), false,
        QString());
    lb.alleFahrten.Add(QStringLiteral("06.11.2007"), QString(), QStringLiteral("06.11.2007"),
        QString(), QStringLiteral("Hamburg"), QStringLiteral("Berlin"),
        QStringLiteral("Besuch; Angebot"), QStringLiteral("290"), true, QString());
    lb.alleFahrten.Add(QStringLiteral("05.11.2007"), QStringLiteral("08:15"),
        QStringLiteral("05.11.2007"), QStringLiteral("10:00"), QStringLiteral("Berlin"),
        QStringLiteral("Hamburg"), QStringLiteral("Kundenbesuch A|B"), QStringLiteral("125"), false,
        QStringLiteral("1"));
    addVorlage(lb, QStringLiteral("Kunde Hamburg"), QStringLiteral("Kundenbesuch"));
    addVorlage(lb, QStringLiteral("Messe"), QStringLiteral("Messebesuch"));
}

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
