/*
 * Decides whether the vehicle holds anything worth saving, and builds its "name=value" file texts
 * from forEachFileField's list.
 */
#include "model/KFZ.h"

using namespace Qt::StringLiterals;

bool KFZ::hasValues() const
{
    return !(m_anfangsKM.isEmpty() && m_ausgestelltAm.isEmpty() && m_ausstellungsbehoerde.isEmpty()
        && m_kennzeichen.isEmpty() && m_zulassungsdatum.isEmpty() && !hasComparisonInputs());
}

bool KFZ::hasComparisonInputs() const
{
    // One non-empty comparison input is enough for all six to be written.
    return !(m_listenpreis.isEmpty() && m_antrieb.isEmpty() && m_erstzulassung.isEmpty()
        && m_arbeitsweg.isEmpty() && m_nutzmonate.isEmpty() && m_jahreskosten.isEmpty());
}

QStringList KFZ::toFileData() const
{
    return fileDataOf(*this);
}
