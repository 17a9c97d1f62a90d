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

    // The inputs of the comparison with the flat-rate method, as the year overview stores
    // them: list price and costs in German notation without thousands dots ("40000,00"), the
    // drive's name, the date of first registration or acquisition, the way to work in whole km,
    // and per year "yyyy:value" pairs joined by ";" for the months available and the costs.
    const QString &listenpreis() const { return m_listenpreis; }
    void setListenpreis(const QString &v) { m_listenpreis = v; }
    const QString &antrieb() const { return m_antrieb; }
    void setAntrieb(const QString &v) { m_antrieb = v; }
    const QString &erstzulassung() const { return m_erstzulassung; }
    void setErstzulassung(const QString &v) { m_erstzulassung = v; }
    const QString &arbeitsweg() const { return m_arbeitsweg; }
    void setArbeitsweg(const QString &v) { m_arbeitsweg = v; }
    const QString &nutzmonate() const { return m_nutzmonate; }
    void setNutzmonate(const QString &v) { m_nutzmonate = v; }
    const QString &jahreskosten() const { return m_jahreskosten; }
    void setJahreskosten(const QString &v) { m_jahreskosten = v; }
    bool hasComparisonInputs() const;

    // kfzID and istStandard do not count; the comparison inputs do.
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
    // The comparison inputs follow the record's own fields, all of them once any is set and
    // none before, so files of vehicles without them stay as they were. No name holds the
    // name of another field of any logbook record, nor is held in one.
    struct ComparisonField
    {
        enum : std::size_t { Listenpreis, Antrieb, Erstzulassung, Arbeitsweg, Nutzmonate, Kosten };
        static constexpr FieldNames<6> names { QLatin1StringView("listenpreis"),
            QLatin1StringView("antrieb"), QLatin1StringView("erstzulassung"),
            QLatin1StringView("arbeitsweg"), QLatin1StringView("nutzmonate"),
            QLatin1StringView("jahreskosten") };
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
        if (!hasComparisonInputs())
            return;
        const auto &more = ComparisonField::names;
        fn(more[ComparisonField::Listenpreis], QStringView(m_listenpreis));
        fn(more[ComparisonField::Antrieb], QStringView(m_antrieb));
        fn(more[ComparisonField::Erstzulassung], QStringView(m_erstzulassung));
        fn(more[ComparisonField::Arbeitsweg], QStringView(m_arbeitsweg));
        fn(more[ComparisonField::Nutzmonate], QStringView(m_nutzmonate));
        fn(more[ComparisonField::Kosten], QStringView(m_jahreskosten));
    }

private:
    QString m_kennzeichen;
    QString m_anfangsKM;
    QString m_zulassungsdatum;
    QString m_ausstellungsbehoerde;
    QString m_ausgestelltAm;
    QString m_kfzID;
    QString m_listenpreis;
    QString m_antrieb;
    QString m_erstzulassung;
    QString m_arbeitsweg;
    QString m_nutzmonate;
    QString m_jahreskosten;
    bool m_istStandard = false;
};
