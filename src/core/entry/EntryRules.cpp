/*
 * Checks and derives the text values of trip entry: time texts are validated and padded, distance
 * texts are checked as signed whole numbers against the limit, and quarter hours are stepped or
 * chosen from the trips already on a date. The functions share no state. nextAutoTimes reuses
 * normalizedTime, withinDistanceLimit builds on isWholeNumber, and trip dates are matched as
 * dd.MM.yyyy texts, the form dateText writes.
 */
#include "entry/EntryRules.h"

#include "common/WholeKm.h"
#include "model/Fahrten.h"

#include <algorithm>

namespace EntryRules {

namespace {

bool allDigits(QStringView text)
{
    // An empty part is no number, so a bare sign or a colon without hour digits is refused; only
    // ASCII digits pass.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> normalizedTime(const QString &text)
{
    const int colon = text.indexOf(QLatin1Char(':'));
    // The colon must sit third from the end, so the minute always has two digits and the hour one
    // or two: "9:30" has size 4 and its colon at 1.
    if ((text.size() != 4 && text.size() != 5) || colon != text.size() - 3)
        return std::nullopt;
    const QStringView hour = QStringView(text).left(colon);
    const QStringView minute = QStringView(text).mid(colon + 1);
    if (!allDigits(hour) || !allDigits(minute))
        return std::nullopt;
    if (hour.toInt() > 23 || minute.toInt() > 59)
        return std::nullopt;
    return text.size() == 4 ? QLatin1Char('0') + text : text;
}

bool isWholeNumber(const QString &text)
{
    QStringView t = QStringView(text).trimmed();
    // Only one sign is stripped, so "+-5" and a lone "+" both fail.
    if (!t.isEmpty() && (t.front() == QLatin1Char('+') || t.front() == QLatin1Char('-')))
        t = t.mid(1);
    return allDigits(t);
}

bool withinDistanceLimit(const QString &text)
{
    if (!isWholeNumber(text))
        return false;
    QStringView t = QStringView(text).trimmed();
    if (t.front() == QLatin1Char('+') || t.front() == QLatin1Char('-'))
        t = t.mid(1);
    // Leading zeros go first, keeping at least one digit, so "0000123" counts as 123; the
    // nine-digit cap keeps toInt within int. The sign plays no part, so the limit holds either
    // way.
    while (t.size() > 1 && t.front() == QLatin1Char('0'))
        t = t.mid(1);
    return t.size() <= 9 && t.toInt() <= WholeKm::kMaxDistance;
}

bool departureBeforeArrival(QDate abfahrtsdatum, const QString &abfahrtszeit, QDate ankunftsdatum,
    const QString &ankunftszeit)
{
    if (abfahrtsdatum != ankunftsdatum)
        return abfahrtsdatum < ankunftsdatum;
    // Equal times give false; text order matches time order only when both hours have two digits.
    return abfahrtszeit < ankunftszeit;
}

QString getNextQuarterHour(const QString &zeit)
{
    if (zeit.isEmpty())
        return QStringLiteral("00:00");
    QString hour = zeit.left(2);
    QString minute = zeit.right(2);
    // 23:30 gives 00:00 here instead of 23:45, and 23:45 would otherwise step to hour 24.
    if (hour == QLatin1String("23")
        && (minute == QLatin1String("30") || minute == QLatin1String("45")))
        return QStringLiteral("00:00");
    if (minute == QLatin1String("00")) {
        minute = QStringLiteral("15");
    } else if (minute == QLatin1String("15")) {
        minute = QStringLiteral("30");
    } else if (minute == QLatin1String("30")) {
        minute = QStringLiteral("45");
    } else if (minute == QLatin1String("45")) {
        minute = QStringLiteral("00");
        bool ok = false;
        const int h = hour.toInt(&ok);
        if (ok)
            hour = QStringLiteral("%1").arg(h + 1, 2, 10, QLatin1Char('0'));
    }
    return hour + QLatin1Char(':') + minute;
}

QString latestDepartureOn(const Fahrten &fahrten, const QString &datum)
{
    QString latest = QStringLiteral("00:00");
    for (const fahrt &f : fahrten) {
        // Dates and times are compared as text, so an unpadded "9:30" sorts after "10:00".
        if (f.abfahrtsdatum() == datum && f.abfahrtszeit() > latest)
            latest = f.abfahrtszeit();
    }
    return latest;
}

std::optional<AutoTimes> nextAutoTimes(const Fahrten &fahrten, const QString &datum)
{
    constexpr int quarter = 15;
    constexpr int lastArrival = 23 * 60 + 45;
    auto minutesOf = [](const QString &zeit) -> std::optional<int> {
        const std::optional<QString> t = normalizedTime(zeit);
        if (!t)
            return std::nullopt;
        return t->left(2).toInt() * 60 + t->mid(3).toInt();
    };
    const QDate day = QDate::fromString(datum, QStringLiteral("dd.MM.yyyy"));
    int departure = quarter;
    for (const fahrt &f : fahrten) {
        if (f.abfahrtsdatum() == datum) {
            // The next quarter strictly after the departure: 10:30 (630) gives 645, and 10:31
            // (631) gives (42 + 1) * 15 = 645.
            if (const auto m = minutesOf(f.abfahrtszeit()))
                departure = std::max(departure, (*m / quarter + 1) * quarter);
            const QDate arrives
                = QDate::fromString(f.ankunftsdatum(), QStringLiteral("dd.MM.yyyy"));
            // An unreadable datum skips this check.
            if (day.isValid() && arrives > day)
                return std::nullopt; // the rest of the day is taken
        }
        if (f.ankunftsdatum() == datum) {
            // This rounds up to a quarter but not past the arrival: an arrival at 10:30 allows
            // 10:30, and one at 10:31 gives (631 + 14) / 15 * 15 = 645.
            if (const auto m = minutesOf(f.ankunftszeit()))
                departure = std::max(departure, (*m + quarter - 1) / quarter * quarter);
        }
    }
    // The arrival may be at most 23:45, so the latest possible departure is 23:30.
    if (departure + quarter > lastArrival)
        return std::nullopt;
    auto text = [](int minutes) {
        return QStringLiteral("%1:%2")
            .arg(minutes / 60, 2, 10, QLatin1Char('0'))
            .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    };
    return AutoTimes { text(departure), text(departure + quarter) };
}

QString returnTripZweck(const QString &zweck, const QString &zweckAddType)
{
    if (zweckAddType.isEmpty() || zweckAddType == QLatin1String("0"))
        return zweck + QStringLiteral(" (Rückfahrt)");
    if (zweckAddType == QLatin1String("1"))
        return zweck;
    return QString();
}

QList<QDate> seriesDays(QDate von, QDate bis, const std::array<bool, 7> &ticked)
{
    QList<QDate> days;
    if (!von.isValid() || !bis.isValid())
        return days;
    for (QDate d = von; d <= bis; d = d.addDays(1)) {
        // QDate counts Monday 1 .. Sunday 7; the boxes count Sunday 0 .. Saturday 6.
        if (ticked[static_cast<size_t>(d.dayOfWeek() % 7)])
            days.append(d);
    }
    return days;
}

QString dateText(QDate date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace EntryRules
