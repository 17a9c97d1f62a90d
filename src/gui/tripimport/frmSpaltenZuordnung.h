#pragma once

#include "import/TripListMapping.h"
#include "widgets/PlainDialog.h"

#include <QList>
#include <QStringList>
#include <array>

class QComboBox;

// Which column of a trip list holds which trip field, with the first rows as a preview.
// Combos by objectName "cboFeld_<key>" (TripListMapping::fieldKey), buttons "cmdOk", "cmdCancel".
class frmSpaltenZuordnung : public PlainDialog
{
    Q_OBJECT

public:
    frmSpaltenZuordnung(const QString &fileName, const QStringList &header,
        const QList<QStringList> &preview, const TripListMapping::Mapping &mapping,
        QWidget *parent = nullptr);

    TripListMapping::Mapping mapping() const;

private:
    std::array<QComboBox *, TripListMapping::FieldCount> m_fields {};
};
