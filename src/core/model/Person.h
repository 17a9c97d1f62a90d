/*
 * Keeps the logbook keeper's seven text fields and hands them out for saving. Field fixes each
 * field's file name and its position; forEachFileField calls its function once per field in that
 * order. fileDataOf and the logbook reader go by the same list, so names, enum and call order have
 * to change together.
 */
#pragma once

#include "model/FileFields.h"

#include <QStringList>

// The keeper of the logbook.
class Person
{
public:
    const QString &nachname() const { return m_nachname; }
    void setNachname(const QString &v) { m_nachname = v; }
    const QString &firma() const { return m_firma; }
    void setFirma(const QString &v) { m_firma = v; }
    const QString &vorname() const { return m_vorname; }
    void setVorname(const QString &v) { m_vorname = v; }
    const QString &plz() const { return m_plz; }
    void setPlz(const QString &v) { m_plz = v; }
    const QString &ort() const { return m_ort; }
    void setOrt(const QString &v) { m_ort = v; }
    const QString &land() const { return m_land; }
    void setLand(const QString &v) { m_land = v; }
    const QString &telefon() const { return m_telefon; }
    void setTelefon(const QString &v) { m_telefon = v; }

    // True when any of the seven fields is non-empty; unlike the vehicle, nothing is left out.
    bool hasValues() const;
    // The keeper record's fields in file order.
    struct Field
    {
        // Each enumerator indexes names, so both must list the fields in the same order.
        enum : std::size_t { Firma, Vorname, Nachname, Plz, Ort, Land, Tel };
        static constexpr FieldNames<7> names { QLatin1StringView("firma"),
            QLatin1StringView("vorname"), QLatin1StringView("nachname"), QLatin1StringView("plz"),
            QLatin1StringView("ort"), QLatin1StringView("land"), QLatin1StringView("tel") };
    };

    QStringList toFileData() const;
    // fn(QLatin1StringView name, QStringView value) per stored field, in file order.
    template <typename Fn> void forEachFileField(Fn &&fn) const
    {
        const auto &name = Field::names;
        // File order differs from member order: firma comes first, before the names.
        fn(name[Field::Firma], QStringView(m_firma));
        fn(name[Field::Vorname], QStringView(m_vorname));
        fn(name[Field::Nachname], QStringView(m_nachname));
        fn(name[Field::Plz], QStringView(m_plz));
        fn(name[Field::Ort], QStringView(m_ort));
        fn(name[Field::Land], QStringView(m_land));
        fn(name[Field::Tel], QStringView(m_telefon));
    }

private:
    QString m_nachname;
    QString m_firma;
    QString m_vorname;
    QString m_plz;
    QString m_ort;
    QString m_land;
    QString m_telefon;
};
