#pragma once

#include "model/Einstellungen.h"
#include "model/FahrtVorlagen.h"
#include "model/Fahrten.h"
#include "model/KFZ.h"
#include "model/LogbookData.h"
#include "model/Person.h"

#include <QString>

class Clock;

// The one open logbook and the application settings in memory, owned by the main
// window and passed by reference to every dialog and core operation.
// Member names are the program's established names; all are readable and writable.
class OpenLogbook
{
public:
    explicit OpenLogbook(LogbookListener *listener = nullptr);

    // The five parts; always replaced together (initEmptyLogbook or a completed load).
    Fahrten alleFahrten;
    KFZ dasKFZ;
    Person diePerson;
    Einstellungen dieEinstellungen;
    FahrtVorlagen alleVorlagen;

    QString editFahrtKey;
    bool multipleFahrten = false;
    bool globalHasChanged = false; // changed since the last save

    // The eight application settings, as the texts of the settings file.
    QString printSetting;
    QString printLeftBorderSetting;
    QString settingsNewRueckfahrtAddZweckType;
    QString settingsNewEntryPrivateActive;
    QString settingsSortOrderAscending;
    QString settingsDoNotOpenLastFileOnLoad;
    QString settingsLastOpenFile;
    QString settingsSuppressEnterTime;

    LogbookListener *listener() const { return m_listener; }
    void setListener(LogbookListener *listener);
    // The clock that dates new trips, deletions and the sealing of the trip history at a save;
    // without one (core tests), trips carry no times and saves add no check values.
    const Clock *clock() const { return m_clock; }
    void setClock(const Clock *clock);

    // Replaces the five parts by empty ones and clears editFahrtKey/multipleFahrten.
    // The caller (the window) resets the list, status bar and title afterwards.
    void resetToEmpty();

    // Takes over a completed read of the file `path`, telling the listener in the order the
    // window relies on; afterwards the logbook is unchanged since its last save.
    void install(LogbookData &&data, const QString &path);

    bool logbookHasValues() const;

    // The folder file dialogs start in: that of the logbook's file, else that of the last
    // opened one; empty when neither folder exists.
    QString fileFolder() const;

    // Only the exact lower-case "true" counts as on.
    static bool isOn(const QString &setting) { return setting == QLatin1String("true"); }

private:
    LogbookListener *m_listener = nullptr;
    const Clock *m_clock = nullptr;
};
