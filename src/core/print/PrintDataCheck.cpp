/*
 * Before anything prints, checks that the start reading and every needed date and distance read.
 * It returns the first failure as a German message that names the value and the trip. startReading
 * and distance are the readers this check uses.
 */
#include "print/PrintDataCheck.h"

#include "common/NumberText.h"
#include "model/OpenLogbook.h"
#include "print/PrintSelection.h"

#include <cmath>

namespace {

QString quoted(const QString &value)
{
    return QStringLiteral("\u201E") + value + QStringLiteral("\u201C");
}

QString route(const fahrt &trip)
{
    return QStringLiteral("von %1 nach %2").arg(trip.abfahrtsort(), trip.ankunftsort());
}

} // namespace

std::optional<double> PrintDataCheck::startReading(const KFZ &kfz)
{
    // An empty start reading counts as 0; text that does not read gives nothing; a number is
    // rounded half to even.
    if (kfz.anfangsKM().isEmpty())
        return 0.0;
    const auto v = NumberText::toNumber(kfz.anfangsKM());
    if (!v)
        return std::nullopt;
    return NumberText::roundHalfEven(*v);
}

std::optional<double> PrintDataCheck::distance(const QString &entfernung)
{
    return NumberText::toNumber(entfernung);
}

QString PrintDataCheck::numberText(double value)
{
    // The 1e15 bound keeps the cast within qint64: 3.0 prints "3", and 2.5 prints "2,5".
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

Result PrintDataCheck::check(const OpenLogbook &logbook, const PrintSelection &selection)
{
    if (!startReading(logbook.dasKFZ))
        return Result::failure(QStringLiteral("Der Kilometerstand Beginn %1 ist keine Zahl.")
                                   .arg(quoted(logbook.dasKFZ.anfangsKM())));

    for (const fahrt &trip : logbook.alleFahrten) {
        const bool kindOk = trip.bolPrivat() ? selection.printP : selection.printG;
        // A date is needed only for a trip of a printed kind that is not a hidden deleted trip;
        // other trips may carry any date text.
        const bool datedBySelection = kindOk && (!trip.bolIsDeleted() || selection.printDel);
        const auto departure = PrintSelection::readDate(trip.abfahrtsdatum());
        if (datedBySelection && !departure)
            return Result::failure(
                QStringLiteral("Das Abfahrtsdatum %1 der Fahrt %2 ist kein g\u00FCltiges Datum.")
                    .arg(quoted(trip.abfahrtsdatum()), route(trip)));

        // The odometer counts every trip that is not deleted; a printed deleted trip
        // shows its distance in the odometer column.
        const bool printed = datedBySelection && selection.isSelected(trip, *departure);
        // The return above guarantees that `departure` holds a value whenever `printed`
        // dereferences it, because `&&` stops at a false datedBySelection.
        if ((!trip.bolIsDeleted() || printed) && !distance(trip.entfernung()))
            return Result::failure(
                QStringLiteral("Die Entfernung %1 der Fahrt vom %2 %3 ist keine Zahl.")
                    .arg(quoted(trip.entfernung()), trip.abfahrtsdatum(), route(trip)));
    }
    return Result::success();
}
