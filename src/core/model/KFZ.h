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
    QStringList toFileData() const;
    // fn(QLatin1StringView name, QStringView value) per stored field, in file order.
    template <typename Fn> void forEachFileField(Fn &&fn) const
    {
        using L = QLatin1StringView;
        fn(L("id"), QStringView(m_kfzID));
        fn(L("anfkm"), QStringView(m_anfangsKM));
        fn(L("ausgDat"), QStringView(m_ausgestelltAm));
        fn(L("ausBeh"), QStringView(m_ausstellungsbehoerde));
        fn(L("standard"), flagText(m_istStandard));
        fn(L("kennzeichen"), QStringView(m_kennzeichen));
        fn(L("zulDat"), QStringView(m_zulassungsdatum));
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
