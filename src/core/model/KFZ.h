#pragma once

#include "model/FileFields.h"

#include <QStringList>

// The vehicle.
class KFZ
{
public:
    const QString &kennzeichen() const { return m_kennzeichen; }
    void setKennzeichen(const QString &v) { m_kennzeichen = v; }
    const QString &anfangsKM() const { return m_anfangsKM; }
    void setAnfangsKM(const QString &v) { m_anfangsKM = v; }
    const QString &zulassungsdatum() const { return m_zulassungsdatum; }
    void setZulassungsdatum(const QString &v) { m_zulassungsdatum = v; }
    const QString &ausstellungsbehoerde() const { return m_ausstellungsbehoerde; }
    void setAusstellungsbehoerde(const QString &v) { m_ausstellungsbehoerde = v; }
    const QString &ausgestelltAm() const { return m_ausgestelltAm; }
    void setAusgestelltAm(const QString &v) { m_ausgestelltAm = v; }
    const QString &kfzID() const { return m_kfzID; }
    void setKfzID(const QString &v) { m_kfzID = v; }
    bool istStandard() const { return m_istStandard; }
    void setIstStandard(bool v) { m_istStandard = v; }

    // kfzID and istStandard do not count.
    bool hasValues() const;
    // The vehicle record's fields in file order.
    struct Field
    {
        enum : std::size_t { Id, Anfkm, AusgDat, AusBeh, Standard, Kennzeichen, ZulDat };
        static constexpr FieldNames<7> names { QLatin1StringView("id"), QLatin1StringView("anfkm"),
            QLatin1StringView("ausgDat"), QLatin1StringView("ausBeh"),
            QLatin1StringView("standard"), QLatin1StringView("kennzeichen"),
            QLatin1StringView("zulDat") };
    };

    QStringList toFileData() const;
    // fn(QLatin1StringView name, QStringView value) per stored field, in file order.
    template <typename Fn> void forEachFileField(Fn &&fn) const
    {
        const auto &name = Field::names;
        fn(name[Field::Id], QStringView(m_kfzID));
        fn(name[Field::Anfkm], QStringView(m_anfangsKM));
        fn(name[Field::AusgDat], QStringView(m_ausgestelltAm));
        fn(name[Field::AusBeh], QStringView(m_ausstellungsbehoerde));
        fn(name[Field::Standard], flagText(m_istStandard));
        fn(name[Field::Kennzeichen], QStringView(m_kennzeichen));
        fn(name[Field::ZulDat], QStringView(m_zulassungsdatum));
    }

private:
    QString m_kennzeichen;
    QString m_anfangsKM;
    QString m_zulassungsdatum;
    QString m_ausstellungsbehoerde;
    QString m_ausgestelltAm;
    QString m_kfzID;
    bool m_istStandard = false;
};
