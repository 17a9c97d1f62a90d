/*
 * Turns numbers into the German text forms of the year overview; each form is built on
 * groupDigits, which works on the plain decimal digit string rather than on a locale.
 */
#include "overview/OverviewFormat.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace OverviewFormat {

const QStringList &monthNames()
{
    static const QStringList names { u"Januar"_s, u"Februar"_s, u"März"_s, u"April"_s, u"Mai"_s,
        u"Juni"_s, u"Juli"_s, u"August"_s, u"September"_s, u"Oktober"_s, u"November"_s,
        u"Dezember"_s };
    return names;
}

namespace {

// Dots go in from the right, so an insert never moves the places still to come: "1234567" gets a
// dot at 4, then at 1, and becomes "1.234.567".
QString groupDigits(QString text)
{
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    for (qsizetype at = text.size() - 3; at > 0; at -= 3)
        text.insert(at, u'.');
    return negative ? u"-"_s + text : text;
}

} // namespace

QString grouped(const WholeKm::Number &value)
{
    return groupDigits(value.toString());
}

QString grouped(qint64 value)
{
    return groupDigits(QString::number(value));
}

QString money(qint64 cents)
{
    const qint64 magnitude = cents < 0 ? -cents : cents;
    // The sign is taken off before dividing so that euros and cents both come out positive:
    // -123456 gives "-1.234,56 €", and 5 cents pad to "0,05 €".
    const QString whole = groupDigits(QString::number(magnitude / 100));
    return u"%1%2,%3 €"_s.arg(cents < 0 ? u"-"_s : QString(), whole)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString oneDecimal(double value)
{
    const auto tenths = static_cast<qint64>(std::llround(std::fabs(value) * 10.0));
    return u"%1,%2"_s.arg(tenths / 10).arg(tenths % 10);
}

} // namespace OverviewFormat
