/*
 * Holds a vehicle's data and writes it as key=value lines for the logbook file.
 */
#include "model/KFZ.h"

using namespace Qt::StringLiterals;

bool KFZ::hasValues() const
{
    // The ID and the standard flag are left out, so a vehicle with only these set counts as having
    // no values.
    return !(m_anfangsKM.isEmpty() && m_ausgestelltAm.isEmpty() && m_ausstellungsbehoerde.isEmpty()
             && m_kennzeichen.isEmpty() && m_zulassungsdatum.isEmpty());
}

QStringList KFZ::toFileData() const
{
    return {
        u"id="_s + m_kfzID,
        u"anfkm="_s + m_anfangsKM,
        u"ausgDat="_s + m_ausgestelltAm,
        u"ausBeh="_s + m_ausstellungsbehoerde,
        u"standard="_s + (m_istStandard ? u"1"_s : u"0"_s),
        u"kennzeichen="_s + m_kennzeichen,
        u"zulDat="_s + m_zulassungsdatum,
    };
}
