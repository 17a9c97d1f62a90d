/*
 * Builds a trip's sort key, its P/G display and its rows for the logbook file and for export;
 * exportHeaders names the columns of exportFileData in the same order.
 */
#include "model/fahrt.h"

using namespace Qt::StringLiterals;

QString getSortableStringForDate(const QString &dat, const QString &time)
{
    // Expects the date as dd.mm.yyyy or dd.mm.yy and the time as hh:mm: "05.03.2024" with "08:15"
    // gives "202403050815", and "05.03.24" gives the same key.
    const QString d = dat.trimmed();
    // Only the last two year digits are used, so dd.mm.yy sorts like dd.mm.yyyy.
    return u"20"_s + d.right(2) + d.mid(3, 2) + d.left(2) + time.left(2) + time.right(2);
}

QString fahrt::bolPrivatGridDisplay() const
{
    return m_bolPrivat ? u"P"_s : u"G"_s;
}

QStringList fahrt::toFileData() const
{
    // Flags are written as "1" or "0".
    const auto flag = [](bool b) { return b ? u"1"_s : u"0"_s; };
    return {
        u"id="_s + m_fahrtID,
        u"abdat="_s + m_abfahrtsdatum,
        u"abort="_s + m_abfahrtsort,
        u"abzeit="_s + m_abfahrtszeit,
        u"andat="_s + m_ankunftsdatum,
        u"anort="_s + m_ankunftsort,
        u"anzeit="_s + m_ankunftszeit,
        u"priv="_s + flag(m_bolPrivat),
        u"entf="_s + m_entfernung,
        u"zweck="_s + m_zweck,
        u"del="_s + flag(m_bolIsDeleted),
    };
}

QStringList fahrt::exportHeaders()
{
    return {u"Nr"_s,          u"Entfernung"_s,   u"priv./geschäftl."_s, u"Abfahrtsdatum"_s,
            u"Abfahrtszeit"_s, u"Abfahrtsort"_s, u"Ankunftsdatum"_s,    u"Ankunftszeit"_s,
            u"Ankunftsort"_s,  u"Zweck"_s};
}

QStringList fahrt::exportFileData() const
{
    return {m_fahrtID,       m_entfernung,   bolPrivatGridDisplay(), m_abfahrtsdatum,
            m_abfahrtszeit,  m_abfahrtsort,  m_ankunftsdatum,        m_ankunftszeit,
            m_ankunftsort,   m_zweck};
}
