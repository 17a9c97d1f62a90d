/*
 * Checks PlausibilityCheck and PlausibilityReport on small trip lists built in code: which
 * findings arise, their German texts and order, late entries to the second, speeds beyond any
 * machine number, the printed number and departure each finding names, the CSV and text report,
 * and fingerprint matching after saves. trips turns Trip rows into a Fahrten, and plausibility
 * keeps only Plausibility findings as "ids: text", so tests compare whole joined lists.
 */
#include "proof/PlausibilityCheck.h"

#include "TripBuilder.h"
#include "common/Clock.h"
#include "model/Einstellungen.h"
#include "model/Fahrten.h"
#include "model/OpenLogbook.h"
#include "model/ProofText.h"
#include "proof/CheckValue.h"
#include "proof/PlausibilityReport.h"
#include "storage/modFiles.h"

#include <QBuffer>
#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Departure date and time, arrival date and time and distance as text; by default a business trip
// to Bonn for "Kunde" with an empty entry time, which no test counts as late.
struct Trip
{
    const char16_t *abdat, *abzeit, *andat, *anzeit, *entf;
    bool privat = false;
    const char16_t *anort = u"Bonn";
    const char16_t *zweck = u"Kunde";
    const char16_t *erf = u"";
};

// Every trip starts in Köln and is added as new with the last Add argument empty; a failed Add
// fails the test but the loop goes on.
Fahrten trips(std::initializer_list<Trip> list)
{
    Fahrten f;
    for (const Trip &t : list) {
        EXPECT_TRUE(f.Add(QString::fromUtf16(t.abdat), QString::fromUtf16(t.abzeit),
                         QString::fromUtf16(t.andat), QString::fromUtf16(t.anzeit), u"Köln"_s,
                         QString::fromUtf16(t.anort), QString::fromUtf16(t.zweck),
                         QString::fromUtf16(t.entf), t.privat, QString())
                        .ok());
        // Item is 1-based, so Item(Count()) is the trip just added; its entry time is set after
        // Add.
        f.Item(f.Count())->setErfasst(QString::fromUtf16(t.erf));
    }
    return f;
}

QStringList plausibility(const Fahrten &f)
{
    QStringList texts;
    const PlausibilityCheck check(f, Einstellungen());
    for (const Finding &finding : check.findings())
        if (finding.category == Finding::Plausibility)
            texts << finding.fahrtIDs.join(u',') + u": "_s + finding.text;
    return texts;
}

} // namespace

TEST(PlausibilityCheck, FindsWhatAnAuditorFindsFirst)
{
    // Trip 1 was entered ten hours after leaving and trip 7 has no entry time, so neither is late;
    // trip 8 is 9 days and 59 minutes late, over 7 days. Trip 6 counts 28 days to 06.03.2026 and
    // 12 more, plus 2 hours. The overlapping trip 2 is private and still reported, and a purpose
    // of blanks counts as none.
    const Fahrten f = trips({
        { u"02.02.2026", u"08:00", u"02.02.2026", u"09:00", u"50", false, u"Bonn", u"Kunde",
            u"02.02.2026 18:00:00" },
        // departs while trip 1 is still on the road
        { u"02.02.2026", u"08:30", u"02.02.2026", u"08:45", u"10", true },
        // arrives before it departs
        { u"03.02.2026", u"10:00", u"03.02.2026", u"09:00", u"10" },
        // 300 km in one hour
        { u"04.02.2026", u"10:00", u"04.02.2026", u"11:00", u"300" },
        // business trip: 0 km, no destination, purpose of blanks
        { u"05.02.2026", u"10:00", u"05.02.2026", u"11:00", u"0", false, u"", u"  " },
        // entered 40 days late; a private trip needs neither destination nor purpose
        { u"06.02.2026", u"10:00", u"06.02.2026", u"11:00", u"20", true, u"", u"",
            u"18.03.2026 12:00:00" },
        // a trip that ends exactly when the next one starts is fine
        { u"07.02.2026", u"10:00", u"07.02.2026", u"11:00", u"20" },
        { u"07.02.2026", u"11:00", u"07.02.2026", u"12:00", u"20", false, u"Bonn", u"Kunde",
            u"16.02.2026 11:59:00" },
    });
    // Findings come grouped by kind, not by trip: arrival before departure, speed, overlap naming
    // both trips, zero distance, missing destination and purpose, each late entry, then one
    // summary with the count and the longest delay.
    EXPECT_EQ(plausibility(f).join(u'\n').toStdString(),
        QStringList(
            {
                u"3: Fahrt 3 kommt an (03.02.2026 09:00), bevor sie abfährt (03.02.2026 10:00)."_s,
                u"4: Fahrt 4: 300 km in 1:00 Std. ergeben im Schnitt 300 km/h, mehr als 200 km/h."_s,
                u"1,2: Fahrt 1 (02.02.2026 08:00–02.02.2026 09:00) überschneidet sich mit Fahrt 2 (ab 02.02.2026 08:30)."_s,
                u"5: Geschäftsfahrt 5 hat die Entfernung 0 km."_s,
                u"5: Geschäftsfahrt 5 hat weder Ziel noch Fahrtzweck."_s,
                u"6: Fahrt 6 vom 06.02.2026 wurde erst am 18.03.2026 12:00 erfasst, 40 Tage und 2 Stunden nach der Abfahrt."_s,
                u"8: Fahrt 8 vom 07.02.2026 wurde erst am 16.02.2026 11:59 erfasst, 9 Tage und 59 Minuten nach der Abfahrt."_s,
                u"6: 2 Fahrten wurden mehr als 7 Tage nach der Abfahrt erfasst; am längsten dauerte es bei Fahrt 6: 40 Tage und 2 Stunden."_s,
            })
            .join(u'\n')
            .toStdString());
}

TEST(PlausibilityCheck, AnEditKeepsTheEntryTimeOfTheTripItReplaces)
{
    Fahrten f = trips({ { u"02.02.2026", u"08:00", u"02.02.2026", u"09:00", u"50", false, u"Bonn",
        u"Kunde", u"02.02.2026 18:00:00" } });
    // Corrected a month later: deleted and stored again at the same moment.
    ASSERT_TRUE(f.Add(u"02.02.2026"_s, u"08:00"_s, u"02.02.2026"_s, u"09:00"_s, u"Köln"_s,
                     u"Bonn"_s, u"Kunde"_s, u"55"_s, false, u"1"_s)
                    .ok());
    f.Item(1)->setDelzeit(u"03.03.2026 09:00:00"_s);
    f.Item(1)->setDelnach(u"1"_s);
    f.Item(2)->setErfasst(u"03.03.2026 09:00:00"_s);
    EXPECT_TRUE(plausibility(f).isEmpty()) << plausibility(f).join(u'\n').toStdString();
}

TEST(PlausibilityCheck, TheReportReadsOnlyAndExportsItsFindingsWithItsHead)
{
    const Fahrten f = trips({ { u"05.02.2026", u"10:00", u"05.02.2026", u"11:00", u"0" } });
    const PlausibilityCheck check(f, Einstellungen());
    // One zero-distance business trip gives exit status 1; the chain tests expect 3 for a broken
    // chain.
    EXPECT_EQ(check.exitStatus(), 1);
    const QDateTime now(QDate(2026, 12, 13), QTime(10, 14));
    QBuffer csv;
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    ASSERT_TRUE(PlausibilityReport::exportCsv(
        PlausibilityReport::headLines(check, f, u"Fahrten.rtq"_s, now), check, csv)
                    .ok());
    // The CSV is Latin-1 with CRLF and semicolons, \xfc being ü and \xe4 being ä. Each such escape
    // is closed by splitting the literal, since a following hex letter like f would otherwise
    // extend it. The head lines end with an empty line before the table header.
    EXPECT_TRUE(csv.data().startsWith(
        "Pr\xfc"
        "fbericht zum Fahrtenbuch Fahrten.rtq (Stand 13.12.2026 10:14)\r\n"
        "Fahrten: 1, davon gel\xf6scht: 0\r\nPr\xfc"
        "fkette: noch keine Pr\xfc"
        "fzahlen gespeichert\r\n"
        "Noch nicht gespeichert und nicht gesichert: 1 neue Fahrt\r\n\r\n"
        "Art;Fahrten;Nr. im Ausdruck;Abfahrt;Befund\r\nAuff\xe4lligkeit;1;1;05.02.2026 10:00;"
        "Gesch\xe4"
        "ftsfahrt 1 hat die Entfernung 0 km.\r\n"))
        << csv.data().toStdString();
    // The text form starts with the same head line and lists each finding indented by two blanks,
    // with its printed number and departure in brackets.
    const QStringList lines = PlausibilityReport::lines(check, f, u"Fahrten.rtq"_s, now);
    EXPECT_EQ(
        lines.value(0), u"Prüfbericht zum Fahrtenbuch Fahrten.rtq (Stand 13.12.2026 10:14)"_s);
    EXPECT_TRUE(lines.contains(u"  Geschäftsfahrt 1 hat die Entfernung 0 km. (gedruckt als "
                               u"Nr. 1, Abfahrt 05.02.2026 10:00)"_s))
        << lines.join(u'\n').toStdString();
}

// Each trip departs 01.01.2026 00:00. The 18- and 22-digit distances get the text that no travel
// time suffices; the others get an average against a strict limit: 600 km in 3 h is exactly 200
// km/h and no finding, 601 km gives 200,3. To 21.02.2027 16:00 is 365 days, 51 days and 16 hours,
// 10000 hours.
TEST(PlausibilityCheck, SpeedsOfAnySizeAreComparedWithoutOverflowAndShownAsTheyDiffer)
{
    const struct
    {
        const char16_t *km;
        const char16_t *arrivalDate;
        const char16_t *arrival;
        const char16_t *expected; // empty: no finding
    } cases[] = {
        { u"200000000000000000", u"01.01.2026", u"01:30",
            u"Fahrt 1: 200000000000000000 km sind in keiner Fahrzeit zu schaffen, schon gar "
            u"nicht mit höchstens 200 km/h." },
        { u"1000000000000000000000", u"31.12.2026", u"00:00",
            u"Fahrt 1: 1000000000000000000000 km sind in keiner Fahrzeit zu schaffen, schon gar "
            u"nicht mit höchstens 200 km/h." },
        { u"601", u"01.01.2026", u"03:00",
            u"Fahrt 1: 601 km in 3:00 Std. ergeben im Schnitt 200,3 km/h, mehr als 200 km/h." },
        // 2,000,001 km in 10,000 hours: the excess shows only in the seventh decimal
        { u"2000001", u"21.02.2027", u"16:00",
            u"Fahrt 1: 2000001 km in 10000:00 Std. ergeben im Schnitt 200,0001 km/h, mehr als "
            u"200 km/h." },
        { u"600", u"01.01.2026", u"03:00", u"" },
        { u"900", u"01.01.2026", u"03:00",
            u"Fahrt 1: 900 km in 3:00 Std. ergeben im Schnitt 300 km/h, mehr als 200 km/h." },
    };
    for (const auto &c : cases) {
        const Fahrten f
            = trips({ { u"01.01.2026", u"00:00", c.arrivalDate, c.arrival, c.km, true, u"Bonn" } });
        const QStringList found = plausibility(f);
        EXPECT_EQ(found.join(u'\n'),
            QString::fromUtf16(c.expected).isEmpty() ? QString()
                                                     : u"1: "_s + QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.km).toStdString();
    }
}

// Departure is 01.02.2026 10:00, so exactly 7 days later is not late and one second more is; the
// text gives the entry time without seconds, hence left(16), and the delay in days and any rest.
TEST(PlausibilityCheck, LateEntriesCountToTheSecondAndAnUnknownEntryTimeIsNeverLate)
{
    const struct
    {
        const char16_t *erfasst;
        const char16_t *delay; // empty: not late
    } cases[] = {
        { u"08.02.2026 10:00:00", u"" },
        { u"08.02.2026 10:00:01", u"7 Tage und 1 Sekunde" },
        { u"08.02.2026 11:00:00", u"7 Tage und 1 Stunde" },
        { u"09.02.2026 10:00:00", u"8 Tage" },
        { u"09.02.2026 10:01:00", u"8 Tage und 1 Minute" },
    };
    for (const auto &c : cases) {
        const Fahrten f = trips({ { u"01.02.2026", u"10:00", u"01.02.2026", u"11:00", u"20", true,
            u"Bonn", u"Kunde", c.erfasst } });
        const QString expected = QString::fromUtf16(c.delay).isEmpty()
            ? QString()
            : u"1: Fahrt 1 vom 01.02.2026 wurde erst am %1 erfasst, %2 nach der Abfahrt."_s.arg(
                QString::fromUtf16(c.erfasst).left(16), QString::fromUtf16(c.delay));
        EXPECT_EQ(plausibility(f).join(u'\n'), expected)
            << QString::fromUtf16(c.erfasst).toStdString();
    }

    // A trip of an older file (entry time unknown), corrected long after: the correction
    // keeps the unknown entry time, and unknown is not late.
    Fahrten edited = trips({ { u"02.02.2024", u"08:00", u"02.02.2024", u"09:00", u"50" } });
    // The last argument "1" stores a correction of trip 1 as trip 2; trip 1 is marked deleted and
    // trip 2 entered at the same moment, years after departure, and still nothing is found.
    ASSERT_TRUE(edited
                    .Add(u"02.02.2024"_s, u"08:00"_s, u"02.02.2024"_s, u"09:00"_s, u"Köln"_s,
                        u"Bonn"_s, u"Kunde"_s, u"55"_s, false, u"1"_s)
                    .ok());
    edited.Item(1)->setDelzeit(u"13.12.2026 09:00:00"_s);
    edited.Item(1)->setDelnach(u"1"_s);
    edited.Item(2)->setErfasst(u"13.12.2026 09:00:00"_s);
    EXPECT_TRUE(plausibility(edited).isEmpty()) << plausibility(edited).join(u'\n').toStdString();
}

// Printed numbers follow departure order, not trip number: trip 3 leaves first and is Nr. 1 in
// both modes.
TEST(PlausibilityCheck, FindingsNameDepartureAndPrintedNumberAndNotesNameNoTrip)
{
    // Trip 1 is dated last, trip 2 (deleted) in between, trip 3 first: each an empty
    // business trip of 0 km.
    Fahrten f = trips({
        { u"10.02.2026", u"10:00", u"10.02.2026", u"11:00", u"0" },
        { u"05.02.2026", u"09:30", u"05.02.2026", u"11:00", u"0" },
        { u"01.02.2026", u"08:00", u"01.02.2026", u"11:00", u"0" },
    });
    f.Remove(u"2"_s);
    // Each mode gets a fresh check of the same trips.
    for (const bool profModus : { false, true }) {
        Einstellungen settings;
        settings.setProfModus(profModus);
        const PlausibilityCheck check(f, settings);
        QStringList where;
        for (const Finding &finding : check.findings()) {
            if (finding.category == Finding::Note)
                EXPECT_TRUE(finding.fahrtIDs.isEmpty() && finding.printedNr.isEmpty()
                    && finding.abfahrt.isEmpty())
                    << finding.text.toStdString();
            else if (finding.text.contains(u"0 km"_s))
                where << finding.fahrtIDs.join(u',') + u" Nr. "_s + finding.printedNr + u" "_s
                        + finding.abfahrt;
        }
        // Standard mode prints no deleted trip, so trip 1 moves up.
        EXPECT_EQ(where,
            QStringList({ profModus ? u"1 Nr. 3 10.02.2026 10:00"_s : u"1 Nr. 2 10.02.2026 10:00"_s,
                u"3 Nr. 1 01.02.2026 08:00"_s }))
            << profModus;
    }
}

// Three trips are saved on 03.02.2026, and printed holds the fingerprint of the head as the open
// logbook has it, as a printout would show it.
TEST(PlausibilityCheck, AFingerprintMatchSaysWhatTheProgramChangedSince)
{
    FixedClock clock(QDate(2026, 2, 3), QTime(10, 14));
    OpenLogbook lb;
    lb.setClock(&clock);
    for (const char16_t *day : { u"01.02.2026", u"02.02.2026", u"03.02.2026" })
        ASSERT_TRUE((TripBuilder { .date = QString::fromUtf16(day) }.add(lb).ok()));
    QTemporaryDir dir;
    const QString file = dir.filePath(u"buch.rtq"_s);
    ASSERT_TRUE(modFiles::saveFile(lb, file, false).ok());
    const QString printed = ProofText::checkText(TripChain::checkAtOpen(lb).head);

    // Each call rereads the file, so the match is made against what is on disk, not the logbook in
    // memory.
    const auto matchNow = [&] {
        modFiles::LogbookData reread;
        EXPECT_TRUE(modFiles::readLogbookFile(file, reread).ok());
        return PlausibilityReport::matchFingerprint(
            PlausibilityCheck(reread.alleFahrten, reread.dieEinstellungen), reread.alleFahrten,
            reread.dieEinstellungen, printed);
    };
    // The fingerprint appears grouped and belongs to trip 3, the newest trip at the print.
    EXPECT_EQ(matchNow().text,
        u"Die Prüfsumme %1 gehört zu Fahrt 3: die Fahrten 1–3 wurden seit dem Druck nicht "
        u"außerhalb des Programms geändert."_s.arg(CheckValue::grouped(printed)));

    // Since the print: trip 2 deleted, trip 1 edited, both in the program; saved again.
    clock.set(QDate(2026, 2, 5), QTime(9, 0));
    lb.alleFahrten.Remove(u"2"_s);
    ASSERT_TRUE(
        (TripBuilder { .date = u"01.02.2026"_s, .km = u"125"_s, .oldID = u"1"_s }.add(lb).ok()));
    ASSERT_TRUE(modFiles::saveFile(lb, file, false).ok());
    const auto match = matchNow();
    // Changes made in the program keep unchanged true; the text names trips 1 and 2 and the one
    // trip newly stored, the replacement of trip 1.
    EXPECT_TRUE(match.unchanged);
    EXPECT_EQ(match.text,
        u"Die Prüfsumme %1 gehört zu Fahrt 3: die Fahrten 1–3 wurden seit dem Druck nicht "
        u"außerhalb des Programms geändert. Im Programm wurden seitdem die Fahrten 1, 2 gelöscht "
        u"oder geändert; wann und wie, steht unter „Änderungen“ im Prüfbericht. Danach wurde 1 "
        u"Fahrt neu gespeichert."_s.arg(CheckValue::grouped(printed)));
}
