/*
 * Tells whether any keeper field is filled, and builds the keeper's "name=value" file texts.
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
    return fileDataOf(*this);
}
