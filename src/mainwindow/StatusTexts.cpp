/*
 * Produces the three status bar texts: a trip summary with kilometre sums and the current odometer
 * reading, the mode name and today's date. wholeKm reads each distance as whole kilometres. The
 * reading is shown only when the start reading and every counted distance could be read.
 */
#include "mainwindow/StatusTexts.h"

#include "common/NumberText.h"
#include "model/OpenLogbook.h"

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Whole kilometres; nothing for a text that is no number or too large to add up.
std::optional<qint64> wholeKm(const QString &text)
{
    // Distances are plain digits almost always; read those without building a number text.
    if (!text.isEmpty() && text.size() <= 12) {
        // Up to 12 plain digits always fit a qint64; anything else, such as a sign or a separator,
        // goes to NumberText.
        qint64 value = 0;
        bool plain = true;
        for (const QChar c : text) {
            if (c < u'0' || c > u'9') {
                plain = false;
                break;
            }
            value = value * 10 + (c.unicode() - u'0');
        }
        if (plain)
            return value;
    }
    const std::optional<double> v = NumberText::toNumber(text);
    // Values beyond 1e12 are refused so that summing many trips cannot overflow qint64.
    if (!v || std::fabs(*v) > 1e12)
        return std::nullopt;
    return static_cast<qint64>(NumberText::roundHalfEven(*v));
}

} // namespace

namespace StatusTexts {

QString summary(const OpenLogbook &lb)
{
    std::optional<qint64> reading;
    bool readingValid = false;
    if (!lb.dasKFZ.anfangsKM().isEmpty()) {
        reading = wholeKm(lb.dasKFZ.anfangsKM());
        readingValid = reading.has_value();
    }
    qint64 privat = 0;
    qint64 geschaeftlich = 0;
    qint64 count = 0;
    for (const fahrt &f : lb.alleFahrten) {
        if (f.bolIsDeleted())
            continue;
        const std::optional<qint64> km = wholeKm(f.entfernung());
        if (!km)
            readingValid = false;
        const qint64 value = km.value_or(0);
        if (f.bolPrivat())
            privat += value;
        else
            geschaeftlich += value;
        if (reading)
            *reading += value;
        ++count;
    }

    QString text;
    if (count == 0) {
        // No counted trips gives a single space rather than an empty text.
        text = u" "_s;
    } else {
        // Three trips of 100, 20 and 45 km, where only the last is business, give "3 Fahrten: 120
        // km privat, 45 km geschäftlich"; with a start reading of 12000 the appended reading is
        // 12165.
        text = QString::number(count) + u" Fahrt"_s + (count > 1 ? u"en"_s : QString()) + u": "_s
            + QString::number(privat) + u" km privat, "_s + QString::number(geschaeftlich)
            + u" km geschäftlich"_s;
    }
    if (readingValid)
        text += u" | Aktueller KM-Stand: "_s + QString::number(*reading);
    return text;
}

QString mode(bool profModus)
{
    return profModus ? u"Modus: Professionell"_s : u"Modus: Standard"_s;
}

QString date(QDate today)
{
    return today.toString(u"d.M.yyyy"_s);
}

} // namespace StatusTexts
