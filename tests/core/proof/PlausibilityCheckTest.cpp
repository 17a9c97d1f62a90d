#include "proof/PlausibilityCheck.h"

#include "model/Einstellungen.h"
#include "model/Fahrten.h"
#include "proof/PlausibilityReport.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Trip
{
    const char16_t *abdat, *abzeit, *andat, *anzeit, *entf;
    bool privat = false;
    const char16_t *anort = u"Bonn";
    const char16_t *zweck = u"Kunde";
    const char16_t *erf = u"";
};

Fahrten trips(std::initializer_list<Trip> list)
{
    Fahrten f;
    for (const Trip &t : list) {
        EXPECT_TRUE(f.Add(QString::fromUtf16(t.abdat), QString::fromUtf16(t.abzeit),
                         QString::fromUtf16(t.andat), QString::fromUtf16(t.anzeit), u"Köln"_s,
                         QString::fromUtf16(t.anort), QString::fromUtf16(t.zweck),
                         QString::fromUtf16(t.entf), t.privat, QString())
                        .ok());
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
    EXPECT_EQ(plausibility(f).join(u'\n').toStdString(),
        QStringList(
            {
                u"3: Fahrt 3 kommt an (03.02.2026 09:00), bevor sie abfährt (03.02.2026 10:00)."_s,
                u"4: Fahrt 4: 300 km in 1:00 Std. ergeben im Schnitt 300 km/h, mehr als 200 km/h."_s,
                u"1,2: Fahrt 1 (02.02.2026 08:00–02.02.2026 09:00) überschneidet sich mit Fahrt 2 (ab 02.02.2026 08:30)."_s,
                u"5: Geschäftsfahrt 5 hat die Entfernung 0 km."_s,
                u"5: Geschäftsfahrt 5 hat weder Ziel noch Fahrtzweck."_s,
                u"6: Fahrt 6 vom 06.02.2026 wurde erst am 18.03.2026 12:00 erfasst, 40 Tage nach der Abfahrt."_s,
                u"8: Fahrt 8 vom 07.02.2026 wurde erst am 16.02.2026 11:59 erfasst, 9 Tage nach der Abfahrt."_s,
                u"6: 2 Fahrten wurden mehr als 7 Tage nach der Abfahrt erfasst; am längsten dauerte es bei Fahrt 6 mit 40 Tagen."_s,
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

TEST(PlausibilityCheck, TheReportReadsOnlyAndExportsItsFindings)
{
    const Fahrten f = trips({ { u"05.02.2026", u"10:00", u"05.02.2026", u"11:00", u"0" } });
    const PlausibilityCheck check(f, Einstellungen());
    EXPECT_EQ(check.exitStatus(), 1);
    QBuffer csv;
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    ASSERT_TRUE(PlausibilityReport::exportCsv(check, csv).ok());
    EXPECT_TRUE(csv.data().startsWith("Art;Fahrten;Befund\r\nAuff\xe4lligkeit;1;Gesch\xe4"
                                      "ftsfahrt 1 hat die Entfernung 0 km.\r\n"))
        << csv.data().toStdString();
    const QStringList lines = PlausibilityReport::lines(
        check, f, u"Fahrten.rtq"_s, QDateTime(QDate(2026, 12, 13), QTime(10, 14)));
    EXPECT_EQ(
        lines.value(0), u"Prüfbericht zum Fahrtenbuch Fahrten.rtq (Stand 13.12.2026 10:14)"_s);
    EXPECT_TRUE(lines.contains(u"  Geschäftsfahrt 1 hat die Entfernung 0 km."_s));
}
