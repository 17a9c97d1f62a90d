#pragma once

#include "common/WholeKm.h"

#include <QString>
#include <QStringList>

// German number forms of the year overview: "12.345" km, "1.234,56 €", "37,5 %".
namespace OverviewFormat {

// The German month names, January first.
const QStringList &monthNames();

// Digits grouped by thousands dots, with a leading "-" when negative.
QString grouped(const WholeKm::Number &value);
QString grouped(qint64 value);
// Euros and cents with thousands dots and decimal comma, "€" after a space.
QString money(qint64 cents);
// One decimal with a comma and no sign ("37,5").
QString oneDecimal(double value);

} // namespace OverviewFormat
