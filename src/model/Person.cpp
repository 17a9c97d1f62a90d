/*
 * Holds a person's address data and writes it as key=value lines; hasValues is true as soon as any
 * of the seven fields is filled.
 */
#include "model/Person.h"

using namespace Qt::StringLiterals;

bool Person::hasValues() const
{
    return !(m_nachname.isEmpty() && m_firma.isEmpty() && m_vorname.isEmpty() && m_plz.isEmpty()
             && m_ort.isEmpty() && m_land.isEmpty() && m_telefon.isEmpty());
}

QStringList Person::toFileData() const
{
    return {
        u"firma="_s + m_firma,
        u"vorname="_s + m_vorname,
        u"nachname="_s + m_nachname,
        u"plz="_s + m_plz,
        u"ort="_s + m_ort,
        u"land="_s + m_land,
        u"tel="_s + m_telefon,
    };
}
