/*
 * Checks FlatRate::compare, which sets a company car's flat-rate use value for one year against
 * the logbook share of its costs. It also checks the ComparisonInputs functions that read and
 * store the figures this needs. Money is in cents, the rounded list price in whole euros, and
 * distances are passed as WholeKm::Number. Each side of the result carries a computed flag and is
 * explained in German lines. The inputs are kept as extra fields on the vehicle record and must
 * survive a save and load through modFiles.
 */
#include "overview/FlatRate.h"

#include "model/Einstellungen.h"
#include "model/FahrtVorlage.h"
#include "model/KFZ.h"
#include "model/OpenLogbook.h"
#include "model/Person.h"
#include "model/fahrt.h"
#include "overview/ComparisonInputs.h"
#include "storage/modFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using FlatRate::Antrieb;

namespace {

// Shortens the WholeKm::Number arguments in the calls below.
WholeKm::Number km(qint64 v)
{
    return WholeKm::Number(v);
}

} // namespace

// Worked examples with round numbers; euros in cents.
TEST(FlatRate, WorkedExamples)
{
    const struct
    {
        const char *name;
        int year;
        Antrieb antrieb;
        QDate acquired;
        qint64 price;
        int wayKm;
        int months;
        qint64 base; // euros
        qint64 privatePerMonth;
        qint64 wayPerMonth;
        qint64 flat;
    } cases[] = {
        { "combustion", 2024, Antrieb::Verbrenner, QDate(2022, 3, 1), 4000000, 0, 12, 40000, 40000,
            0, 480000 },
        { "combustion with way to work", 2024, Antrieb::Verbrenner, QDate(2022, 3, 1), 4000000, 20,
            12, 40000, 40000, 24000, 768000 },
        { "list price rounded down", 2024, Antrieb::Verbrenner, QDate(2022, 3, 1), 4004999, 0, 6,
            40000, 40000, 0, 240000 },
        { "electric under 60,000", 2024, Antrieb::Elektro, QDate(2022, 3, 1), 5000000, 10, 12,
            12500, 12500, 3750, 195000 },
        { "electric over 60,000: half", 2024, Antrieb::Elektro, QDate(2023, 5, 1), 6500000, 0, 12,
            32500, 32500, 0, 390000 },
        { "electric of 2024 under 70,000: a quarter", 2024, Antrieb::Elektro, QDate(2024, 2, 1),
            6500000, 0, 12, 16200, 16200, 0, 194400 },
        { "electric in 2019: half", 2019, Antrieb::Elektro, QDate(2019, 2, 1), 4000000, 0, 12,
            20000, 20000, 0, 240000 },
        { "plug-in hybrid", 2023, Antrieb::PluginHybrid, QDate(2021, 6, 1), 4800000, 15, 12, 24000,
            24000, 10800, 417600 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The inputs are list price, drive, acquisition date, way to work in km, months of use,
        // and the year's costs in cents (10,000.00 €).
        FlatRate::Inputs in { c.price, c.antrieb, c.acquired, c.wayKm, c.months, 1000000 };
        const FlatRate::Comparison r = FlatRate::compare(in, c.year, km(2500), km(10000));
        ASSERT_TRUE(r.flatComputed);
        EXPECT_EQ(r.baseEuros, c.base);
        EXPECT_EQ(r.privatePerMonthCents, c.privatePerMonth);
        EXPECT_EQ(r.wayPerMonthCents, c.wayPerMonth);
        EXPECT_EQ(r.flatCents, c.flat);
        // The logbook: 10,000.00 euros of costs, 2,500 of 10,000 km private.
        ASSERT_TRUE(r.logbookComputed);
        // 2,500 of 10,000 km is 25 %, and 25 % of 10,000.00 € is 2,500.00 € (250000 cents) in
        // every case.
        EXPECT_EQ(r.logbookCents, 250000);
    }
}

TEST(FlatRate, LinesSayTheFormulaInWords)
{
    FlatRate::Inputs in { 4000000, Antrieb::Verbrenner, QDate(2022, 3, 1), 20, 12, 1000000 };
    const QStringList lines = FlatRate::compare(in, 2024, km(2500), km(10000)).lines;
    // The lines give rounding, private use, way to work, the flat total, the logbook value, and
    // the difference 7,680 − 2,500 = 5,180 €.
    const QStringList expected {
        u"Listenpreis für die Pauschale: Bruttolistenpreis 40.000,00 €, abgerundet auf volle 100 € = 40.000 €"_s,
        u"Private Nutzung: 1 % von 40.000 € = 400,00 € je Monat × 12 Monate = 4.800,00 €"_s,
        u"Fahrten zwischen Wohnung und erster Tätigkeitsstätte: 0,03 % von 40.000 € × 20 km = 240,00 € je Monat × 12 Monate = 2.880,00 €"_s,
        u"Pauschale im Jahr 2024: private Nutzung und Arbeitsweg zusammen 7.680,00 €"_s,
        u"Fahrtenbuch: Gesamtkosten 10.000,00 € × privater Anteil (2.500 km privat von 10.000 km = 25,0 %) = 2.500,00 €"_s,
        u"Unterschied: Mit dem Fahrtenbuch ist der zu versteuernde Nutzungswert um 5.180,00 € niedriger als mit der Pauschale – das Fahrtenbuch lohnt sich."_s,
    };
    EXPECT_EQ(lines, expected);
}

TEST(FlatRate, NoGuessOutsideTheTable)
{
    const struct
    {
        const char *name;
        int year;
        Antrieb antrieb;
        QDate acquired;
        const char16_t *reason;
    } cases[] = {
        { "year before the table", FlatRate::firstYear - 1, Antrieb::Verbrenner, QDate(2010, 1, 1),
            u"Für das Jahr 2012 enthält die Tabelle" },
        { "year after the table", FlatRate::lastYear + 1, Antrieb::Verbrenner, QDate(2022, 1, 1),
            u"Für das Jahr 2027 enthält die Tabelle" },
        { "electric before 2019", 2020, Antrieb::Elektro, QDate(2018, 6, 1),
            u"Kosten des Batteriesystems" },
        { "car not yet there", 2021, Antrieb::Verbrenner, QDate(2022, 1, 1),
            u"erst am 01.01.2022" },
    };
    // For each case the first line names why no flat rate was computed: a year outside the table,
    // an electric car acquired before 2019, or a car acquired after the year.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FlatRate::Inputs in { 4000000, c.antrieb, c.acquired, 0, 12, 100000 };
        const FlatRate::Comparison r = FlatRate::compare(in, c.year, km(1), km(2));
        EXPECT_FALSE(r.flatComputed);
        EXPECT_TRUE(r.lines.value(0).contains(QString::fromUtf16(c.reason)))
            << r.lines.value(0).toStdString();
        EXPECT_TRUE(r.logbookComputed); // the logbook side needs no table
    }
    FlatRate::Inputs in { 4000000, Antrieb::Verbrenner, QDate(2020, 1, 1), 0, 12, 100000 };
    // With no kilometres at all there is no private share, so the logbook side is not computed.
    const FlatRate::Comparison none = FlatRate::compare(in, 2024, km(0), km(0));
    EXPECT_FALSE(none.logbookComputed);
}

TEST(ComparisonInputs, MoneyAndDistanceAsTyped)
{
    const QString what = u"Der Bruttolistenpreis"_s;
    const qint64 max = ComparisonInputs::maxListPriceCents;
    const struct
    {
        const char16_t *text;
        qint64 cents; // -1: refused
        const char16_t *message;
    } cases[] = {
        { u"40.000,00", 4000000, u"" },
        { u" 40000 ", 4000000, u"" },
        { u"40.000 €", 4000000, u"" },
        { u"1.234.567,5", -1, u"höchstens 1.000.000,00 €" },
        { u"1.000.000,00", 100000000, u"" },
        { u"1.000.000,01", -1, u"höchstens 1.000.000,00 €" },
        { u"99999999999999999999", -1, u"höchstens 1.000.000,00 €" },
        { u"0,5", 50, u"" },
        { u"4O.000", -1, u"darf nur Ziffern enthalten" },
        { u"abc", -1, u"darf nur Ziffern enthalten" },
        { u"-100", -1, u"darf nicht negativ sein" },
        { u"40.00", -1, u"ist kein Betrag" },
        { u"12,345", -1, u"höchstens zwei Stellen" },
        { u"", -1, u"fehlt" },
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const auto r = ComparisonInputs::readMoney(text, what, max);
        if (c.cents >= 0) {
            ASSERT_TRUE(r.value);
            EXPECT_EQ(*r.value, c.cents);
        } else {
            EXPECT_FALSE(r.value);
            // Each error starts with the field name passed in, so the message can be shown on its
            // own.
            EXPECT_TRUE(r.error.startsWith(what)) << r.error.toStdString();
            EXPECT_TRUE(r.error.contains(QString::fromUtf16(c.message))) << r.error.toStdString();
        }
    }
    EXPECT_EQ(ComparisonInputs::readWayKm(u"25"_s).value, 25);
    // An empty way to work reads as 0 km. Negative values, values above 1000, words and fractions
    // are refused.
    EXPECT_EQ(ComparisonInputs::readWayKm(u""_s).value, 0);
    for (const QString &bad : { u"-3"_s, u"1001"_s, u"zwölf"_s, u"2,5"_s })
        EXPECT_FALSE(ComparisonInputs::readWayKm(bad).value) << bad.toStdString();
    EXPECT_TRUE(ComparisonInputs::readWayKm(u"1001"_s).error.contains(u"höchstens 1.000 km"_s));
    EXPECT_FALSE(ComparisonInputs::readDate(u"31.02.2022"_s).value);
    EXPECT_EQ(ComparisonInputs::readDate(u"01.03.2022"_s).value, QDate(2022, 3, 1));
}

TEST(ComparisonInputs, KeptWithTheVehicleAndOlderFilesLoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"buch.rtq"_s);

    // Without inputs the vehicle record is written as before.
    OpenLogbook old;
    // A plate that reads like a new field must load back as a plate and not be taken for the
    // drive.
    old.dasKFZ.setKennzeichen(u"antrieb=Elektro"_s); // text that looks like a field
    ASSERT_TRUE(modFiles::saveFile(old, path, false).ok());
    // Without comparison inputs the vehicle still writes its seven original fields.
    EXPECT_EQ(old.dasKFZ.toFileData().size(), 7);
    OpenLogbook back;
    ASSERT_TRUE(modFiles::loadFile(back, path, true, nullptr).ok());
    EXPECT_FALSE(back.dasKFZ.hasComparisonInputs());
    EXPECT_EQ(back.dasKFZ.kennzeichen(), u"antrieb=Elektro"_s);

    OpenLogbook lb;
    KFZ &k = lb.dasKFZ;
    k.setListenpreis(u"40000,00"_s);
    k.setAntrieb(u"Elektro"_s);
    k.setErstzulassung(u"01.03.2022"_s);
    k.setArbeitsweg(u"20"_s);
    // withYearValue builds a "year:value" list separated by ";". It is kept in year order, since
    // 2024 ends up before the 2025 entry that was added first.
    k.setNutzmonate(ComparisonInputs::withYearValue({}, 2024, u"6"_s));
    k.setJahreskosten(ComparisonInputs::withYearValue(
        ComparisonInputs::withYearValue({}, 2025, u"9000,00"_s), 2024, u"8000,50"_s));
    EXPECT_EQ(k.jahreskosten(), u"2024:8000,50;2025:9000,00"_s);
    const QStringList fields = k.toFileData();
    // The six new fields follow the original seven.
    EXPECT_EQ(fields.mid(7),
        (QStringList { u"listenpreis=40000,00"_s, u"antrieb=Elektro"_s,
            u"erstzulassung=01.03.2022"_s, u"arbeitsweg=20"_s, u"nutzmonate=2024:6"_s,
            u"jahreskosten=2024:8000,50;2025:9000,00"_s }));
    ASSERT_TRUE(modFiles::saveFile(lb, path, false).ok());
    OpenLogbook again;
    ASSERT_TRUE(modFiles::loadFile(again, path, true, nullptr).ok());
    EXPECT_EQ(again.dasKFZ.toFileData(), fields);

    const auto in = ComparisonInputs::stored(again.dasKFZ, 2024);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->listPriceCents, 4000000);
    EXPECT_EQ(in->antrieb, Antrieb::Elektro);
    EXPECT_EQ(in->months, 6);
    EXPECT_EQ(in->costsCents, 800050);
    // With no months stored for 2023, a full 12 months are assumed.
    EXPECT_EQ(ComparisonInputs::stored(again.dasKFZ, 2023)->months, 12);
}

// A reader that looks a field up by its name anywhere in the line must not find one field
// inside another: no new name holds a name of any logbook record, nor is held in one.
TEST(ComparisonInputs, FieldNamesHoldNoOtherName)
{
    QStringList existing;
    // Gathers every field name of the logbook records, including the separate versiegelt name.
    const auto collect = [&](const auto &names) {
        for (QLatin1StringView n : names)
            existing << QString(n);
    };
    collect(Einstellungen::Field::names);
    existing << QString(Einstellungen::Field::versiegelt);
    collect(Person::Field::names);
    collect(KFZ::Field::names);
    collect(FahrtVorlage::Field::names);
    collect(fahrt::Field::names);
    collect(fahrt::ProofField::names);
    QStringList added;
    for (QLatin1StringView n : KFZ::ComparisonField::names)
        added << QString(n);
    // Each new name is tested in both directions against every other name, new ones included.
    for (const QString &a : added) {
        for (const QString &e : existing + added) {
            if (a == e)
                continue;
            EXPECT_FALSE(a.contains(e) || e.contains(a))
                << a.toStdString() << " / " << e.toStdString();
        }
    }
}
