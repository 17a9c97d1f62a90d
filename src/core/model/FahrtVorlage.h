#pragma once

#include "model/FileFields.h"

#include <QStringList>
#include <optional>

// Date-and-time values count days from 30.12.1899 00:00 with the time of day as
// fraction. Text forms: "00:00:00" for zero, dd.mm.yyyy without a time of day,
// dd.mm.yyyy hh:mm:ss otherwise (a time alone when the day part is zero).
QString dateValueToText(double value);
// Reads those forms back; a two-digit year 00..29 is 20xx, 30..99 is 19xx.
// Nothing when the text is empty or no valid date or time.
std::optional<double> dateValueFromText(const QString &text);

// A named set of recurring trip values.
class FahrtVorlage
{
public:
    const QString &vorlagenID() const { return m_vorlagenID; }
    void setVorlagenID(const QString &v) { m_vorlagenID = v; }
    // Date-and-time values: days since 30.12.1899 with the time as fraction.
    double abfahrtsdatum() const { return m_abfahrtsdatum; }
    void setAbfahrtsdatum(double v) { m_abfahrtsdatum = v; }
    double ankunftsdatum() const { return m_ankunftsdatum; }
    void setAnkunftsdatum(double v) { m_ankunftsdatum = v; }
    const QString &abfahrtsort() const { return m_abfahrtsort; }
    void setAbfahrtsort(const QString &v) { m_abfahrtsort = v; }
    const QString &ankunftsort() const { return m_ankunftsort; }
    void setAnkunftsort(const QString &v) { m_ankunftsort = v; }
    const QString &zweck() const { return m_zweck; }
    void setZweck(const QString &v) { m_zweck = v; }
    const QString &entfernung() const { return m_entfernung; }
    void setEntfernung(const QString &v) { m_entfernung = v; }
    bool bolPrivat() const { return m_bolPrivat; }
    void setBolPrivat(bool v) { m_bolPrivat = v; }
    const QString &abfahrtszeit() const { return m_abfahrtszeit; }
    void setAbfahrtszeit(const QString &v) { m_abfahrtszeit = v; }
    const QString &ankunftszeit() const { return m_ankunftszeit; }
    void setAnkunftszeit(const QString &v) { m_ankunftszeit = v; }

    // The template record's fields in file order.
    struct Field
    {
        enum : std::size_t { Id, Abdat, Abort, Abzeit, Andat, Anort, Anzeit, Priv, Entf, Zweck };
        static constexpr FieldNames<10> names { QLatin1StringView("id"), QLatin1StringView("abdat"),
            QLatin1StringView("abort"), QLatin1StringView("abzeit"), QLatin1StringView("andat"),
            QLatin1StringView("anort"), QLatin1StringView("anzeit"), QLatin1StringView("priv"),
            QLatin1StringView("entf"), QLatin1StringView("zweck") };
    };

    QStringList toFileData() const;
    // fn(QLatin1StringView name, QStringView value) per stored field, in file order.
    template <typename Fn> void forEachFileField(Fn &&fn) const
    {
        const auto &name = Field::names;
        fn(name[Field::Id], QStringView(m_vorlagenID));
        fn(name[Field::Abdat], QStringView(dateValueToText(m_abfahrtsdatum)));
        fn(name[Field::Abort], QStringView(m_abfahrtsort));
        fn(name[Field::Abzeit], QStringView(m_abfahrtszeit));
        fn(name[Field::Andat], QStringView(dateValueToText(m_ankunftsdatum)));
        fn(name[Field::Anort], QStringView(m_ankunftsort));
        fn(name[Field::Anzeit], QStringView(m_ankunftszeit));
        fn(name[Field::Priv], flagText(m_bolPrivat));
        fn(name[Field::Entf], QStringView(m_entfernung));
        fn(name[Field::Zweck], QStringView(m_zweck));
    }

private:
    QString m_vorlagenID;
    double m_abfahrtsdatum = 0.0;
    double m_ankunftsdatum = 0.0;
    QString m_abfahrtsort;
    QString m_ankunftsort;
    QString m_zweck;
    QString m_entfernung;
    bool m_bolPrivat = false;
    QString m_abfahrtszeit;
    QString m_ankunftszeit;
};
