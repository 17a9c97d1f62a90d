/*
 * Holds the open logbook's five parts together with the listener and clock that Fahrten also keeps
 * (Einstellungen only the listener), so each setter passes its value down. resetToEmpty and
 * install replace the parts and then hand the listener and clock back to them, since new or
 * moved-in parts carry their own. install then replays every trip to the listener between a
 * suspended and a resumed redraw.
 */
#include "model/OpenLogbook.h"

#include "model/LogbookListener.h"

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
    // A freshly built Fahrten has no clock, so it is given this logbook's clock on the next line.
    alleFahrten = Fahrten(m_listener);
    alleFahrten.setClock(m_clock);
    dasKFZ = KFZ();
    diePerson = Person();
    dieEinstellungen = Einstellungen(m_listener);
    alleVorlagen = FahrtVorlagen();
    editFahrtKey.clear();
    multipleFahrten = false;
}

void OpenLogbook::install(LogbookData &&data, const QString &path)
{
    dieEinstellungen = std::move(data.dieEinstellungen);
    // Moved-in parts keep the listener and clock they came with; these lines point them at this
    // logbook's instead.
    dieEinstellungen.setListener(m_listener);
    dasKFZ = std::move(data.dasKFZ);
    diePerson = std::move(data.diePerson);
    alleFahrten = std::move(data.alleFahrten);
    alleFahrten.setListener(m_listener);
    alleFahrten.setClock(m_clock);
    alleVorlagen = std::move(data.alleVorlagen);
    editFahrtKey.clear();

    if (m_listener)
        m_listener->initFahrtenGrid();
    dieEinstellungen.setSpeicherpfad(path);
    if (m_listener) {
        m_listener->setFahrtenGridRedraw(false);
        // Every trip, flagged deleted or not, goes to the list unsorted; the single
        // fahrtenGridSort afterwards orders them.
        for (const fahrt &f : alleFahrten)
            m_listener->addNewFahrt2Grid(f, false);
        m_listener->fahrtenGridSort();
        m_listener->setFahrtenGridRedraw(true);
        m_listener->updateStatusBar();
    }
    globalHasChanged = false;
    settingsLastOpenFile = path;
}

bool OpenLogbook::logbookHasValues() const
{
    return alleFahrten.hasValues() || alleVorlagen.hasValues() || dieEinstellungen.hasValues()
        || diePerson.hasValues() || dasKFZ.hasValues();
}

QString OpenLogbook::fileFolder() const
{
    // The logbook's own path wins; the last opened file is tried only when that path is empty or
    // its folder is gone.
    for (const QString &file : { dieEinstellungen.speicherpfad(), settingsLastOpenFile }) {
        if (file.isEmpty())
            continue;
        const QFileInfo info(file);
        if (info.absoluteDir().exists())
            return info.absolutePath();
    }
    return QString();
}
