#pragma once

#include "model/FileFields.h"

#include <QString>
#include <QStringList>

// Sort key of a departure: "20", year (2 digits), month, day, hour, minute.
QString getSortableStringForDate(const QString &dat, const QString &time);

// One trip. Values are kept as the text that was entered. The moving setters spare a
// load of 32,767 trips two reference-count updates per field.
class fahrt
{
public:
    const QString &fahrtID() const { return m_fahrtID; }
    void setFahrtID(const QString &v) { m_fahrtID = v; }
    void setFahrtID(QString &&v) { m_fahrtID = std::move(v); }
    const QString &abfahrtsdatum() const { return m_abfahrtsdatum; }
    void setAbfahrtsdatum(const QString &v) { m_abfahrtsdatum = v.left(10); }
    void setAbfahrtsdatum(QString &&v)
    {
        m_abfahrtsdatum = std::move(v);
        m_abfahrtsdatum.truncate(10);
    }
    const QString &ankunftsdatum() const { return m_ankunftsdatum; }
    void setAnkunftsdatum(const QString &v) { m_ankunftsdatum = v.left(10); }
    void setAnkunftsdatum(QString &&v)
    {
        m_ankunftsdatum = std::move(v);
        m_ankunftsdatum.truncate(10);
    }
    const QString &abfahrtsort() const { return m_abfahrtsort; }
    void setAbfahrtsort(const QString &v) { m_abfahrtsort = v; }
    void setAbfahrtsort(QString &&v) { m_abfahrtsort = std::move(v); }
    const QString &ankunftsort() const { return m_ankunftsort; }
    void setAnkunftsort(const QString &v) { m_ankunftsort = v; }
    void setAnkunftsort(QString &&v) { m_ankunftsort = std::move(v); }
    const QString &zweck() const { return m_zweck; }
    void setZweck(const QString &v) { m_zweck = v; }
    void setZweck(QString &&v) { m_zweck = std::move(v); }
    const QString &entfernung() const { return m_entfernung; }
    void setEntfernung(const QString &v) { m_entfernung = v; }
    void setEntfernung(QString &&v) { m_entfernung = std::move(v); }
    bool bolPrivat() const { return m_bolPrivat; }
    void setBolPrivat(bool v) { m_bolPrivat = v; }
    const QString &abfahrtszeit() const { return m_abfahrtszeit; }
    void setAbfahrtszeit(const QString &v) { m_abfahrtszeit = v; }
    void setAbfahrtszeit(QString &&v) { m_abfahrtszeit = std::move(v); }
    const QString &ankunftszeit() const { return m_ankunftszeit; }
    void setAnkunftszeit(const QString &v) { m_ankunftszeit = v; }
    void setAnkunftszeit(QString &&v) { m_ankunftszeit = std::move(v); }
    const QString &sortString() const { return m_sortString; }
    void setSortString(const QString &v) { m_sortString = v; }
    void setSortString(QString &&v) { m_sortString = std::move(v); }
    bool bolIsDeleted() const { return m_bolIsDeleted; }
    void setBolIsDeleted(bool v) { m_bolIsDeleted = v; }

    // "P" for a private trip, "G" for a business trip.
    QString bolPrivatGridDisplay() const;

    // "name=value" per stored field, in the order of the logbook file's trip record.
    QStringList toFileData() const;
    // The same fields without building texts: fn(QLatin1StringView name, QStringView value).
    template <typename Fn> void forEachFileField(Fn &&fn) const
    {
        using L = QLatin1StringView;
        fn(L("id"), QStringView(m_fahrtID));
        fn(L("abdat"), QStringView(m_abfahrtsdatum));
        fn(L("abort"), QStringView(m_abfahrtsort));
        fn(L("abzeit"), QStringView(m_abfahrtszeit));
        fn(L("andat"), QStringView(m_ankunftsdatum));
        fn(L("anort"), QStringView(m_ankunftsort));
        fn(L("anzeit"), QStringView(m_ankunftszeit));
        fn(L("priv"), flagText(m_bolPrivat));
        fn(L("entf"), QStringView(m_entfernung));
        fn(L("zweck"), QStringView(m_zweck));
        fn(L("del"), flagText(m_bolIsDeleted));
    }

    // Header line fields and the fields of this trip in the export file.
    static QStringList exportHeaders();
    QStringList exportFileData() const;
    // The export fields without building a list: fn(QStringView value) per column.
    template <typename Fn> void forEachExportField(Fn &&fn) const
    {
        fn(QStringView(m_fahrtID));
        fn(QStringView(m_entfernung));
        fn(m_bolPrivat ? QStringView(u"P") : QStringView(u"G"));
        fn(QStringView(m_abfahrtsdatum));
        fn(QStringView(m_abfahrtszeit));
        fn(QStringView(m_abfahrtsort));
        fn(QStringView(m_ankunftsdatum));
        fn(QStringView(m_ankunftszeit));
        fn(QStringView(m_ankunftsort));
        fn(QStringView(m_zweck));
    }

private:
    QString m_fahrtID;
    QString m_abfahrtsdatum;
    QString m_ankunftsdatum;
    QString m_abfahrtsort;
    QString m_ankunftsort;
    QString m_zweck;
    QString m_entfernung;
    QString m_abfahrtszeit;
    QString m_ankunftszeit;
    QString m_sortString;
    // The flags side by side: 32,767 trips take a little less memory.
    bool m_bolPrivat = false;
    bool m_bolIsDeleted = false;
};
