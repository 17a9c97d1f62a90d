#pragma once

#include <QStringList>

class LogbookListener;

// The logbook's own settings: mode, file path, description and stored values.
class Einstellungen
{
public:
    explicit Einstellungen(LogbookListener *listener = nullptr) : m_listener(listener) {}

    void setListener(LogbookListener *listener) { m_listener = listener; }

    const QString &beschreibung() const { return m_beschreibung; }
    void setBeschreibung(const QString &v) { m_beschreibung = v; }
    const QString &speicherpfad() const { return m_speicherpfad; }
    void setSpeicherpfad(const QString &v) { m_speicherpfad = v; }
    bool diaetstundenBerechnen() const { return m_diaetstundenBerechnen; }
    void setDiaetstundenBerechnen(bool v) { m_diaetstundenBerechnen = v; }
    qint16 diaetAbStunden() const { return m_diaetAbStunden; }
    void setDiaetAbStunden(qint16 v) { m_diaetAbStunden = v; }
    qint16 diaetAbEntfernung() const { return m_diaetAbEntfernung; }
    void setDiaetAbEntfernung(qint16 v) { m_diaetAbEntfernung = v; }
    bool profModus() const { return m_profModus; }
    // Also asks the listener to refresh the status bar, which shows the mode.
    void setProfModus(bool v);

    bool hasValues() const;
    // speicherpfad is not stored in the file.
    QStringList toFileData() const;

private:
    LogbookListener *m_listener = nullptr;
    QString m_beschreibung;
    QString m_speicherpfad;
    bool m_diaetstundenBerechnen = false;
    qint16 m_diaetAbStunden = 0;
    qint16 m_diaetAbEntfernung = 0;
    bool m_profModus = false;
};
