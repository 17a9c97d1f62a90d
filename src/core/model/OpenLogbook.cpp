#include "model/OpenLogbook.h"

#include <QDir>
#include <QFileInfo>

OpenLogbook::OpenLogbook(LogbookListener *listener)
    : alleFahrten(listener)
    , dieEinstellungen(listener)
    , m_listener(listener)
{
}

void OpenLogbook::setListener(LogbookListener *listener)
{
    m_listener = listener;
    alleFahrten.setListener(listener);
    dieEinstellungen.setListener(listener);
}

void OpenLogbook::setClock(const Clock *clock)
{
    m_clock = clock;
    alleFahrten.setClock(clock);
}

void OpenLogbook::resetToEmpty()
{
    alleFahrten = Fahrten(m_listener);
    alleFahrten.setClock(m_clock);
    dasKFZ = KFZ();
    diePerson = Person();
    dieEinstellungen = Einstellungen(m_listener);
    alleVorlagen = FahrtVorlagen();
    editFahrtKey.clear();
    multipleFahrten = false;
}

bool OpenLogbook::logbookHasValues() const
{
    return alleFahrten.hasValues() || alleVorlagen.hasValues() || dieEinstellungen.hasValues()
        || diePerson.hasValues() || dasKFZ.hasValues();
}

QString OpenLogbook::fileFolder() const
{
    for (const QString &file : { dieEinstellungen.speicherpfad(), settingsLastOpenFile }) {
        if (file.isEmpty())
            continue;
        const QFileInfo info(file);
        if (info.absoluteDir().exists())
            return info.absolutePath();
    }
    return QString();
}
