#pragma once

#include "model/FileFields.h"

#include <QStringList>

class LogbookListener;

// The logbook's own settings: mode, file path, description and stored values.
class Einstellungen
{
public:
    explicit Einstellungen(LogbookListener *listener = nullptr)
        : m_listener(listener)
    {
    }

    void setListener(LogbookListener *listener) { m_listener = listener; }

    const QString &beschreibung() const { return m_beschreibung; }
    void setBeschreibung(const QString &v) { m_beschreibung = v; }
    const QString &speicherpfad() const { return m_speicherpfad; }
    void setSpeicherpfad(const QString &v) { m_speicherpfad = v; }
    bool diaetstundenBerechnen() const { return m_diaetstundenBerechnen; }
    void setDiaetstundenBerechnen(bool v) { m_diaetstundenBerechnen = v; }
    qint16 diaetAbStunden() const { return m_diaetAbStunden; }
    void setDiaetAbStunden(qint16 v) { m_diaetAbStunden = v; }
    qint16 diaetAbEntfernung() const { return m_diaetAbEntfernung; }
    void setDiaetAbEntfernung(qint16 v) { m_diaetAbEntfernung = v; }
    bool profModus() const { return m_profModus; }
    // Also asks the listener to refresh the status bar, which shows the mode.
    void setProfModus(bool v);

    // Which older trips got their check values after the fact, as files of the previous
    // format recorded it: "first-last dd.mm.yyyy hh:mm:ss", several joined by "; ". Kept as
    // read; nothing covers it in such a file, so the report never takes it as fact.
    const QString &versiegelt() const { return m_versiegelt; }
    void setVersiegelt(const QString &v) { m_versiegelt = v; }
    // The history's events other than trips and deletions, and the head of the chain, in the
    // forms TripChain writes; empty for none.
    const QString &ereignisse() const { return m_ereignisse; }
    void setEreignisse(const QString &v) { m_ereignisse = v; }
    const QString &kettenkopf() const { return m_kettenkopf; }
    void setKettenkopf(const QString &v) { m_kettenkopf = v; }

    bool hasValues() const;
    // speicherpfad is not stored in the file.
    // The settings record's fields in file order; "versiegelt", "ereignisse" and "kettenkopf"
    // follow only when set.
    struct Field
    {
        enum : std::size_t { Profmod, Beschreibung, Diaetab, Diaetabh, Diaethber };
        static constexpr FieldNames<5> names { QLatin1StringView("profmod"),
            QLatin1StringView("beschreibung"), QLatin1StringView("diaetab"),
            QLatin1StringView("diaetabh"), QLatin1StringView("diaethber") };
        static constexpr QLatin1StringView versiegelt { "versiegelt" };
        static constexpr QLatin1StringView ereignisse { "ereignisse" };
        static constexpr QLatin1StringView kettenkopf { "kettenkopf" };
    };

    QStringList toFileData() const;
    // fn(QLatin1StringView name, QStringView value) per stored field, in file order.
    template <typename Fn> void forEachFileField(Fn &&fn) const
    {
        const auto &name = Field::names;
        fn(name[Field::Profmod], flagText(m_profModus));
        fn(name[Field::Beschreibung], QStringView(m_beschreibung));
        fn(name[Field::Diaetab], QStringView(QString::number(m_diaetAbEntfernung)));
        fn(name[Field::Diaetabh], QStringView(QString::number(m_diaetAbStunden)));
        fn(name[Field::Diaethber], flagText(m_diaetstundenBerechnen));
        if (!m_versiegelt.isEmpty())
            fn(Field::versiegelt, QStringView(m_versiegelt));
        if (!m_ereignisse.isEmpty())
            fn(Field::ereignisse, QStringView(m_ereignisse));
        if (!m_kettenkopf.isEmpty())
            fn(Field::kettenkopf, QStringView(m_kettenkopf));
    }

private:
    LogbookListener *m_listener = nullptr;
    QString m_beschreibung;
    QString m_speicherpfad;
    QString m_versiegelt;
    QString m_ereignisse;
    QString m_kettenkopf;
    bool m_diaetstundenBerechnen = false;
    qint16 m_diaetAbStunden = 0;
    qint16 m_diaetAbEntfernung = 0;
    bool m_profModus = false;
};
