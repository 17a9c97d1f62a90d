/*
 * Builds the three status bar texts. summary walks all trips once. It adds each non-deleted trip's
 * distance to either a private or a business sum, and also to a running reading that starts from
 * the vehicle's start reading. A distance that cannot be read in either form leaves the trip
 * counted but drops the reading from the text.
 */
#include "mainwindow/StatusTexts.h"

#include "common/WholeKm.h"
#include "model/OpenLogbook.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace StatusTexts {

QString summary(const OpenLogbook &lb)
{
    // Exact sums: a distance of any size counts, none drops out or wraps around.
    WholeKm::Sum reading;
    bool readingValid = false;
    // The flag takes add's result, so an empty or unaccepted start reading means no reading is
    // shown at all.
    if (!lb.dasKFZ.anfangsKM().isEmpty())
        readingValid = reading.add(lb.dasKFZ.anfangsKM());
    WholeKm::Sum privat;
    WholeKm::Sum geschaeftlich;
    qint64 count = 0;
    for (const fahrt &f : lb.alleFahrten) {
        if (f.bolIsDeleted())
            continue;
        // lane is a reference, so the adds below go straight into the chosen sum.
        WholeKm::Sum &lane = f.bolPrivat() ? privat : geschaeftlich;
        // The plain value is tried first and rounding is the fallback. Only when both fail is the
        // reading dropped; the trip is still counted.
        if (const auto plain = WholeKm::plainValue(f.entfernung())) {
            lane.add(*plain);
            reading.add(*plain);
        } else if (const std::optional<WholeKm::Number> km = WholeKm::rounded(f.entfernung())) {
            lane.add(*km);
            reading.add(*km);
        } else {
            readingValid = false;
        }
        ++count;
    }

    QString text;
    if (count == 0) {
        // With no trips the text is a single space, and a valid reading may still be appended to
        // it.
        text = u" "_s;
    } else {
        // For example, three trips give "3 Fahrten: 12 km privat, 40 km geschäftlich", while a
        // single trip gives "1 Fahrt: …".
        text = QString::number(count) + u" Fahrt"_s + (count > 1 ? u"en"_s : QString()) + u": "_s
            + privat.toString() + u" km privat, "_s + geschaeftlich.toString()
            + u" km geschäftlich"_s;
    }
    if (readingValid)
        text += u" | Aktueller KM-Stand: "_s + reading.toString();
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
