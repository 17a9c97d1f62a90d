/*
 * Settings members with behaviour beyond a plain field: listener notification, an emptiness test
 * and the file record.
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
    // Only the two texts count as values; set flags or numbers never do.
    return !m_beschreibung.isEmpty() || !m_speicherpfad.isEmpty();
}

QStringList Einstellungen::toFileData() const
{
    return fileDataOf(*this);
}
