/*
 * Turns a period and kind choice into a date range with kind and deleted-trip flags, and tests
 * each trip against it. readDate is the lenient date reader that the data check and the year
 * overview also call.
 */
#include "print/PrintSelection.h"

#include "model/fahrt.h"

#include <QRegularExpression>

PrintSelection PrintSelection::make(
    Period period, Kind kind, bool profModus, QDate today, QDate von, QDate bis)
{
    PrintSelection s;
    s.showFromToDate = true;
    switch (period) {
    case Period::Gesamt:
        // These two bounds are the sentinels that isWholeLogbook looks for; the period line is
        // hidden for them.
        s.fromD = QDate(1900, 1, 1);
        s.toD = QDate(3000, 12, 31);
        s.showFromToDate = false;
        break;
    case Period::AktuellesJahr:
        s.fromD = QDate(today.year(), 1, 1);
        s.toD = QDate(today.year(), 12, 31);
        break;
    case Period::LetztesJahr:
        s.fromD = QDate(today.year() - 1, 1, 1);
        s.toD = QDate(today.year() - 1, 12, 31);
        break;
    case Period::AktuellerMonat:
        s.fromD = QDate(today.year(), today.month(), 1);
        // The first of the month plus one month, minus one day, gives the month's last day, which
        // is 28 or 29 for February.
        s.toD = s.fromD.addMonths(1).addDays(-1);
        break;
    case Period::LetzterMonat:
        // addMonths(-1) from January lands in December of the year before.
        s.fromD = QDate(today.year(), today.month(), 1).addMonths(-1);
        s.toD = s.fromD.addMonths(1).addDays(-1);
        break;
    case Period::Von:
        // Taken as given; a `von` after `bis` selects nothing, since isSelected needs both bounds
        // to hold.
        s.fromD = von;
        s.toD = bis;
        break;
    }
    s.printP = kind == Kind::Alle || kind == Kind::NurPrivat;
    s.printG = kind == Kind::Alle || kind == Kind::NurGeschaeftlich;
    s.printDel = profModus;
    return s;
}

bool PrintSelection::isWholeLogbook() const
{
    return fromD == QDate(1900, 1, 1) && toD == QDate(3000, 12, 31) && printP && printG;
}

bool PrintSelection::isSelected(const fahrt &trip, QDate departure) const
{
    const bool kindOk = trip.bolPrivat() ? printP : printG;
    return kindOk && departure >= fromD && departure <= toD && (!trip.bolIsDeleted() || printDel);
}

std::optional<QDate> PrintSelection::readDate(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.captured(3).toInt();
    // Example: "29" reads as 2029 and "30" as 1930; a three-digit year does not match the pattern.
    if (m.captured(3).size() == 2)
        year += year < 30 ? 2000 : 1900; // the usual window for two-digit years
    const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}
