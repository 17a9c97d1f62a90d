#pragma once

#include "model/FileFields.h"
#include "model/ProofText.h"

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

    // When the trip was stored and deleted, yyyymmddhhmmss (0: unknown), and the newest trip
    // at its deletion (0: none); the check values over the trip history (0: none yet).
    qint64 erfasstStamp() const { return m_erfasst; }
    void setErfasstStamp(qint64 v) { m_erfasst = v; }
    qint64 delzeitStamp() const { return m_delzeit; }
    void setDelzeitStamp(qint64 v) { m_delzeit = v; }
    int delnachNumber() const { return m_delnach; }
    void setDelnachNumber(int v) { m_delnach = v; }
    quint64 pzValue() const { return m_pz; }
    void setPzValue(quint64 v) { m_pz = v; }
    quint64 delkzValue() const { return m_delkz; }
    void setDelkzValue(quint64 v) { m_delkz = v; }
    // The trip's number in its file when the loader had to renumber it (the file's numbers were
    // not 1..n in file order); 0 otherwise. The check values cover the file's number.
    int fileNumber() const { return m_fileNumber; }
    void setFileNumber(int v) { m_fileNumber = v; }
    // The same as the texts of the file ("dd.mm.yyyy hh:mm:ss", 16 hex digits), empty for none.
    QString erfasst() const { return ProofText::stampText(m_erfasst); }
    void setErfasst(QStringView v) { m_erfasst = ProofText::parseStamp(v); }
    QString delzeit() const { return ProofText::stampText(m_delzeit); }
    void setDelzeit(QStringView v) { m_delzeit = ProofText::parseStamp(v); }
    QString delnach() const { return m_delnach > 0 ? QString::number(m_delnach) : QString(); }
    void setDelnach(QStringView v) { m_delnach = v.toInt(); }
    QString pz() const { return ProofText::checkText(m_pz); }
    void setPz(QStringView v) { m_pz = ProofText::parseCheck(v); }
    QString delkz() const { return ProofText::checkText(m_delkz); }
    void setDelkz(QStringView v) { m_delkz = ProofText::parseCheck(v); }

    // Stored, or deleted, in this session and not saved since: only such a trip or deletion
    // gets its check value at the next save. A value missing from the file is never filled in.
    bool storedNow() const { return m_storedNow; }
    void setStoredNow(bool v) { m_storedNow = v; }
    bool deletedNow() const { return m_deletedNow; }
    void setDeletedNow(bool v) { m_deletedNow = v; }

    // Where an imported trip came from: "gpx:<16 hex digits>" (see ImportSource); empty for a
    // trip entered by hand.
    const QString &quelle() const { return m_quelle; }
    void setQuelle(const QString &v) { m_quelle = v; }

    // "P" for a private trip, "G" for a business trip.
    QString bolPrivatGridDisplay() const;

    // The trip record's own fields in file order.
    struct Field
    {
        enum : std::size_t {
            Id,
            Abdat,
            Abort,
            Abzeit,
            Andat,
            Anort,
            Anzeit,
            Priv,
            Entf,
            Zweck,
            Del
        };
        static constexpr FieldNames<11> names { QLatin1StringView("id"), QLatin1StringView("abdat"),
            QLatin1StringView("abort"), QLatin1StringView("abzeit"), QLatin1StringView("andat"),
            QLatin1StringView("anort"), QLatin1StringView("anzeit"), QLatin1StringView("priv"),
            QLatin1StringView("entf"), QLatin1StringView("zweck"), QLatin1StringView("del") };
    };
    // Entry and deletion times and check values follow the record's own fields, each only
    // when known, so readers that look fields up by name read the line as before.
    struct ProofField
    {
        enum : std::size_t { Erf, Delzeit, Delnach, Pz, Delkz };
        static constexpr FieldNames<5> names { QLatin1StringView("erf"),
            QLatin1StringView("delzeit"), QLatin1StringView("delnach"), QLatin1StringView("pz"),
            QLatin1StringView("delkz") };
    };

    // The source of an imported trip comes last, only when set, so files without imports
    // stay as they were. Its name holds no other field's "name=", nor they its own.
    static constexpr QLatin1StringView sourceFieldName { "quelle" };

    // "name=value" per stored field, in the order of the logbook file's trip record.
    QStringList toFileData() const;
    // All stored fields at once, without building texts: fn(const FileField *, std::size_t).
    // The views are valid during the call.
    template <typename Fn> void withFileFields(Fn &&fn) const
    {
        const auto &name = Field::names;
        const auto &proof = ProofField::names;
        char16_t delnach[12];
        FileField f[Field::names.size() + ProofField::names.size() + 1];
        std::size_t n = 0;
        f[n++] = { name[Field::Id], m_fahrtID };
        f[n++] = { name[Field::Abdat], m_abfahrtsdatum };
        f[n++] = { name[Field::Abort], m_abfahrtsort };
        f[n++] = { name[Field::Abzeit], m_abfahrtszeit };
        f[n++] = { name[Field::Andat], m_ankunftsdatum };
        f[n++] = { name[Field::Anort], m_ankunftsort };
        f[n++] = { name[Field::Anzeit], m_ankunftszeit };
        f[n++] = { name[Field::Priv], flagText(m_bolPrivat) };
        f[n++] = { name[Field::Entf], m_entfernung };
        f[n++] = { name[Field::Zweck], m_zweck };
        f[n++] = { name[Field::Del], flagText(m_bolIsDeleted) };
        using K = FileField::Kind;
        if (m_erfasst > 0)
            f[n++] = { proof[ProofField::Erf], {}, K::Stamp, quint64(m_erfasst) };
        if (m_delzeit > 0)
            f[n++] = { proof[ProofField::Delzeit], {}, K::Stamp, quint64(m_delzeit) };
        if (m_delnach > 0)
            f[n++] = { proof[ProofField::Delnach], ProofText::numberChars(delnach, m_delnach) };
        if (m_pz != 0)
            f[n++] = { proof[ProofField::Pz], {}, K::Check, m_pz };
        if (m_delkz != 0)
            f[n++] = { proof[ProofField::Delkz], {}, K::Check, m_delkz };
        if (!m_quelle.isEmpty())
            f[n++] = { sourceFieldName, m_quelle };
        fn(static_cast<const FileField *>(f), n);
    }
    // The same one field at a time: fn(QLatin1StringView name, QStringView value).
    template <typename Fn> void forEachFileField(Fn &&fn) const
    {
        withFileFields([&](const FileField *f, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                switch (f[i].kind) {
                case FileField::Kind::Text:
                    fn(f[i].name, f[i].value);
                    break;
                case FileField::Kind::Stamp:
                    fn(f[i].name, ProofText::stampText(static_cast<qint64>(f[i].number)));
                    break;
                case FileField::Kind::Check:
                    fn(f[i].name, ProofText::checkText(f[i].number));
                    break;
                }
            }
        });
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
    QString m_quelle;
    qint64 m_erfasst = 0;
    qint64 m_delzeit = 0;
    quint64 m_pz = 0;
    quint64 m_delkz = 0;
    int m_delnach = 0;
    int m_fileNumber = 0;
    // The flags side by side: 32,767 trips take a little less memory.
    bool m_bolPrivat = false;
    bool m_bolIsDeleted = false;
    bool m_storedNow = false;
    bool m_deletedNow = false;
};
