/*
 * Holds the logbook's settings and writes them as key=value lines; changing the mode also
 * refreshes the listener's status bar.
 */
#include "model/Einstellungen.h"

#include "model/LogbookListener.h"

using namespace Qt::StringLiterals;

void Einstellungen::setProfModus(bool v)
{
    m_profModus = v;
    if (m_listener)
        m_listener->updateStatusBar();
}

bool Einstellungen::hasValues() const
{
    // Only the description and the storage path count as values, although toFileData does not
    // write the path.
    return !m_beschreibung.isEmpty() || !m_speicherpfad.isEmpty();
}

QStringList Einstellungen::toFileData() const
{
    return {
        u"profmod="_s + (m_profModus ? u"1"_s : u"0"_s),
        u"beschreibung="_s + m_beschreibung,
        u"diaetab="_s + QString::number(m_diaetAbEntfernung),
        u"diaetabh="_s + QString::number(m_diaetAbStunden),
        u"diaethber="_s + (m_diaetstundenBerechnen ? u"1"_s : u"0"_s),
    };
}
