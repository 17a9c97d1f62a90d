/*
 * Builds a trip's departure sort key, its grid letter, and its file and export field lists.
 */
#include "model/fahrt.h"

using namespace Qt::StringLiterals;

QString getSortableStringForDate(const QString &dat, const QString &time)
{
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
    return fileDataOf(*this);
}

QStringList fahrt::exportHeaders()
{
    return { u"Nr"_s, u"Entfernung"_s, u"priv./geschäftl."_s, u"Abfahrtsdatum"_s, u"Abfahrtszeit"_s,
        u"Abfahrtsort"_s, u"Ankunftsdatum"_s, u"Ankunftszeit"_s, u"Ankunftsort"_s, u"Zweck"_s };
}

QStringList fahrt::exportFileData() const
{
    QStringList fields;
    fields.reserve(10);
    // Column order and the P/G letter come from forEachExportField.
    forEachExportField([&](QStringView value) { fields.append(value.toString()); });
    return fields;
}
