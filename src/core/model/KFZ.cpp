#include "model/KFZ.h"

using namespace Qt::StringLiterals;

bool KFZ::hasValues() const
{
    return !(m_anfangsKM.isEmpty() && m_ausgestelltAm.isEmpty() && m_ausstellungsbehoerde.isEmpty()
        && m_kennzeichen.isEmpty() && m_zulassungsdatum.isEmpty());
}

QStringList KFZ::toFileData() const
{
    return fileDataOf(*this);
}
