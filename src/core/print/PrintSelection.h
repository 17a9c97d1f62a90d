#pragma once

#include <QDate>
#include <optional>

class fahrt;

// What a print run prints: the period (both days included) and the kinds of trips.
class PrintSelection
{
public:
    // Indexes of the period option group of the print dialog.
    enum class Period {
        Von = 0,
        AktuellesJahr = 1,
        LetztesJahr = 2,
        AktuellerMonat = 3,
        LetzterMonat = 4,
        Gesamt = 5
    };
    enum class Kind { Alle, NurGeschaeftlich, NurPrivat };

    QDate fromD;
    QDate toD;
    bool printP = true;
    bool printG = true;
    bool printDel = false;
    bool showFromToDate = false;

    // The selection for a period option on `today`; `von`/`bis` serve the option Von.
    static PrintSelection make(
        Period period, Kind kind, bool profModus, QDate today, QDate von, QDate bis);

    // The whole period with both kinds: the only printout that shows a final reading.
    bool isWholeLogbook() const;

    // The selection rule. `departure` is the trip's departure date read as a date.
    bool isSelected(const fahrt &trip, QDate departure) const;

    // A trip date as the logbook keeps it (dd.mm.yyyy; d.m.yyyy and two-digit years are
    // read too), or nothing when the text is no date.
    static std::optional<QDate> readDate(const QString &text);
};
