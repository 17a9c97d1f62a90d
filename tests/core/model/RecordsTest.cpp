/*
 * Checks the records of a logbook: trip, template, person, vehicle and settings. It covers their
 * file and export fields, the text forms of timestamps, check values and date values, and the
 * template list's add, remove and import rules. It also covers which records count as holding
 * values, and how OpenLogbook forwards changes to its listener and resets itself.
 */
#include "RecordingListener.h"
#include "model/FahrtVorlage.h"
#include "model/FahrtVorlagen.h"
#include "model/OpenLogbook.h"
#include "model/ProofText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(FileData, RecordsWriteTheirFieldsInFileOrder)
{
    fahrt f;
    f.setFahrtID(u"3"_s);
    f.setAbfahrtsdatum(u"05.11.2007"_s);
    f.setAnkunftsdatum(u"05.11.2007"_s);
    f.setAbfahrtsort(u"Berlin"_s);
    f.setAnkunftsort(u"Hamburg"_s);
    f.setAbfahrtszeit(u"08:15"_s);
    f.setZweck(u"Kundenbesuch"_s);
    f.setEntfernung(u"120"_s);
    f.setBolIsDeleted(true);

    FahrtVorlagen templates;
    const FahrtVorlage &v = templates.Add(u"Büro"_s, u"A"_s, u"B"_s, u"Post"_s, u"12"_s, true);

    Person p;
    p.setFirma(u"F"_s);
    p.setNachname(u"N"_s);
    p.setTelefon(u"030 1 "_s);

    KFZ k;
    k.setKfzID(u"7"_s);
    k.setAnfangsKM(u"1000"_s);
    k.setKennzeichen(u"B-X 1"_s);
    k.setIstStandard(true);

    Einstellungen e;
    e.setSpeicherpfad(u"/tmp/x.rtq"_s);
    e.setBeschreibung(u"Dienstwagen"_s);

    // Each record's toFileData gives "name=value" fields in a fixed order, joined here with "|" to
    // compare one string. Fields never set are written empty, flags are written as 0 or 1, and
    // values are not trimmed (tel keeps its trailing space).
    const struct
    {
        QStringList actual;
        QString expected;
    } cases[] = {
        { f.toFileData(),
            u"id=3|abdat=05.11.2007|abort=Berlin|abzeit=08:15|andat=05.11.2007|"
            u"anort=Hamburg|anzeit=|priv=0|entf=120|zweck=Kundenbesuch|del=1"_s },
        { v.toFileData(),
            u"id=Büro|abdat=00:00:00|abort=A|abzeit=|andat=00:00:00|anort=B|"
            u"anzeit=|priv=1|entf=12|zweck=Post"_s },
        { p.toFileData(), u"firma=F|vorname=|nachname=N|plz=|ort=|land=|tel=030 1 "_s },
        { k.toFileData(),
            u"id=7|anfkm=1000|ausgDat=|ausBeh=|standard=1|kennzeichen=B-X 1|zulDat="_s },
        { e.toFileData(),
            u"profmod=0|beschreibung=Dienstwagen|diaetab=0|diaetabh=0|diaethber=0"_s },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.actual.join(u'|'), c.expected);
}

TEST(ProofText, TimesAndCheckValuesAsTextAndBack)
{
    const struct
    {
        qint64 stamp;
        const char *text;
    } stamps[] = {
        { 20261213101405, "13.12.2026 10:14:05" },
        { 19000101000000, "01.01.1900 00:00:00" },
        { 99991231235959, "31.12.9999 23:59:59" },
        { 20240229090807, "29.02.2024 09:08:07" },
        { 10203040506, "03.02.0001 04:05:06" },
    };
    for (const auto &c : stamps) {
        EXPECT_EQ(ProofText::stampText(c.stamp), QLatin1StringView(c.text)) << c.stamp;
        EXPECT_EQ(ProofText::parseStamp(QByteArrayView(c.text)), c.stamp) << c.text;
    }
    const struct
    {
        quint64 value;
        const char *text;
    } checks[] = {
        { 0x0123456789ABCDEFULL, "0123456789ABCDEF" },
        { 0xFEDCBA9876543210ULL, "FEDCBA9876543210" },
        { 1, "0000000000000001" },
        { ~0ULL, "FFFFFFFFFFFFFFFF" },
        { 0xA0B1C2D3E4F50617ULL, "A0B1C2D3E4F50617" },
    };
    for (const auto &c : checks) {
        EXPECT_EQ(ProofText::checkText(c.value), QLatin1StringView(c.text)) << c.text;
        EXPECT_EQ(ProofText::parseCheck(QByteArrayView(c.text)), c.value) << c.text;
    }
}

TEST(FileData, ExportFieldsAndHeaders)
{
    fahrt f;
    f.setFahrtID(u"3"_s);
    f.setEntfernung(u"120"_s);
    f.setAbfahrtsdatum(u"05.11.2007"_s);
    f.setAbfahrtszeit(u"08:15"_s);
    f.setAbfahrtsort(u"Berlin"_s);
    f.setAnkunftsdatum(u"05.11.2007"_s);
    f.setAnkunftszeit(u"10:00"_s);
    f.setAnkunftsort(u"Hamburg"_s);
    f.setZweck(u"Kundenbesuch"_s);
    // Export order is ID, distance, G or P, departure date, time and place, arrival date, time and
    // place, then purpose. The headers follow the same order.
    EXPECT_EQ(f.exportFileData().join(u';'),
        u"3;120;G;05.11.2007;08:15;Berlin;05.11.2007;10:00;Hamburg;Kundenbesuch"_s);
    EXPECT_EQ(fahrt::exportHeaders().join(u','),
        u"Nr,Entfernung,priv./geschäftl.,Abfahrtsdatum,Abfahrtszeit,Abfahrtsort,"
        u"Ankunftsdatum,Ankunftszeit,Ankunftsort,Zweck"_s);
}

TEST(DateValue, TextFormsAndBack)
{
    const struct
    {
        double value;
        QString text;
    } cases[] = {
        { 0.0, u"00:00:00"_s },
        { 39391.0, u"05.11.2007"_s },
        { 39391.5, u"05.11.2007 12:00:00"_s },
        { 39391.0 + (8 * 3600 + 15 * 60 + 30) / 86400.0, u"05.11.2007 08:15:30"_s },
        { 0.25, u"30.12.1899 06:00:00"_s },
        { 14.5 / 24, u"30.12.1899 14:30:00"_s },
        { -1.25, u"29.12.1899 06:00:00"_s },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(dateValueToText(c.value), c.text);
        const auto back = dateValueFromText(c.text);
        ASSERT_TRUE(back.has_value()) << c.text.toStdString();
        EXPECT_NEAR(*back, c.value, 1e-9) << c.text.toStdString();
    }

    // A two-digit year "07" reads as 2007 and "95" as 1995. 35008 is 4383 days (twelve years with
    // three leap days) before 39391.
    EXPECT_DOUBLE_EQ(*dateValueFromText(u"05.11.07"_s), 39391.0);
    EXPECT_DOUBLE_EQ(*dateValueFromText(u"06:00:00"_s), 0.25); // older files: the time alone
    EXPECT_DOUBLE_EQ(*dateValueFromText(u"05.11.95"_s), 35008.0);
    // The rejected inputs are an empty string, a blank, an impossible day, words, and an hour of
    // 25.
    for (const QString &bad :
        { u""_s, u" "_s, u"31.02.2007"_s, u"Montag"_s, u"05.11.2007 25:00"_s })
        EXPECT_FALSE(dateValueFromText(bad).has_value()) << bad.toStdString();
}

TEST(FahrtVorlagen, AddReplacesAndMovesToTheEnd)
{
    FahrtVorlagen t;
    t.Add(u"A"_s, {}, {}, {}, u"1"_s, false);
    t.Add(u"B"_s, {}, {}, {}, u"2"_s, false);
    // Adding an existing name replaces that template and moves it to the end, so B now comes
    // first.
    t.Add(u"A"_s, {}, {}, {}, u"3"_s, true);
    EXPECT_EQ(t.Count(), 2);
    EXPECT_EQ(t.getVorlagenNamen(), (QStringList { u"B"_s, u"A"_s }));
    EXPECT_EQ(t.Item(u"A"_s)->entfernung(), u"3"_s);
    EXPECT_EQ(t.Item(2), t.Item(u"A"_s));

    // Names are case-sensitive: "büro" and "Büro" are two templates.
    t.Add(u"büro"_s, {}, {}, {}, {}, false);
    EXPECT_FALSE(t.vorlageExists(u"Büro"_s));
    t.Add(u"Büro"_s, {}, {}, {}, {}, false);
    EXPECT_EQ(t.Count(), 4);

    EXPECT_TRUE(t.Remove(u"B"_s));
    // Remove works by name and by 1-based position. After B and then position 1 (A) go, only two
    // remain, so position 3 is refused.
    EXPECT_TRUE(t.Remove(1));
    EXPECT_FALSE(t.Remove(u"B"_s));
    EXPECT_FALSE(t.Remove(3));
    EXPECT_EQ(t.getVorlagenNamen(), (QStringList { u"büro"_s, u"Büro"_s }));
    // Names still find their template after the ones before it went away.
    EXPECT_EQ(t.Item(u"Büro"_s), t.Item(2));
    EXPECT_EQ(t.Item(u"büro"_s), t.Item(1));
    EXPECT_EQ(t.Item(u"A"_s), nullptr);
}

TEST(FahrtVorlagen, ImportSkipsExistingNamesAndDropsDates)
{
    FahrtVorlagen here;
    here.Add(u"B"_s, u"hier"_s, {}, {}, {}, false);

    FahrtVorlagen other;
    FahrtVorlage a;
    a.setVorlagenID(u"A"_s);
    a.setAbfahrtsdatum(39391.0);
    a.setAbfahrtszeit(u"08:00"_s);
    a.setZweck(u"Post"_s);
    ASSERT_TRUE(other.addNewVorlage(a).ok());
    other.Add(u"B"_s, u"dort"_s, {}, {}, {}, true);

    // Only the name missing here (A) is imported and appended, so the count returned is 1. The
    // existing B keeps its own departure place.
    EXPECT_EQ(here.importVorlagen(other), 1);
    EXPECT_EQ(here.getVorlagenNamen(), (QStringList { u"B"_s, u"A"_s }));
    EXPECT_EQ(here.Item(u"B"_s)->abfahrtsort(), u"hier"_s);
    EXPECT_EQ(here.Item(u"A"_s)->zweck(), u"Post"_s);
    // Imported templates lose their date and departure time.
    EXPECT_EQ(here.Item(u"A"_s)->abfahrtsdatum(), 0.0);
    EXPECT_TRUE(here.Item(u"A"_s)->abfahrtszeit().isEmpty());
    EXPECT_EQ(here.importVorlagen(FahrtVorlagen()), 0);

    // addNewVorlage refuses a name that already exists.
    EXPECT_FALSE(here.addNewVorlage(a).ok());
    EXPECT_EQ(here.Count(), 2);
}

TEST(Records, HasValues)
{
    KFZ k;
    k.setKfzID(u"1"_s);
    k.setIstStandard(true);
    // A vehicle's ID and standard flag alone do not count as values, but a registration date does.
    EXPECT_FALSE(k.hasValues());
    k.setZulassungsdatum(u"x"_s);
    EXPECT_TRUE(k.hasValues());

    Person p;
    EXPECT_FALSE(p.hasValues());
    p.setTelefon(u"1"_s);
    EXPECT_TRUE(p.hasValues());

    Einstellungen e;
    e.setProfModus(true);
    e.setDiaetAbStunden(8);
    // Settings with only the mode and the hours set still count as empty, while a storage path
    // counts.
    EXPECT_FALSE(e.hasValues());
    e.setSpeicherpfad(u"/tmp/a.rtq"_s);
    EXPECT_TRUE(e.hasValues());

    EXPECT_FALSE(FahrtVorlagen().hasValues());
}

TEST(OpenLogbook, ModeChangeAndResetReachTheListener)
{
    RecordingListener listener;
    OpenLogbook lb(&listener);
    EXPECT_FALSE(lb.logbookHasValues());
    lb.dieEinstellungen.setProfModus(true);
    // Changing the mode is reported as "status".
    EXPECT_EQ(listener.calls, QStringList { u"status"_s });

    lb.alleFahrten.Add(u"05.11.2007"_s, {}, u"05.11.2007"_s, {}, {}, {}, {}, u"1"_s, false, {});
    lb.alleVorlagen.Add(u"A"_s, {}, {}, {}, {}, false);
    lb.diePerson.setOrt(u"Berlin"_s);
    lb.editFahrtKey = u"1"_s;
    lb.multipleFahrten = true;
    EXPECT_TRUE(lb.logbookHasValues());

    // Resetting clears trips, templates, person and settings, and also the edit key and the flag
    // for several trips.
    lb.resetToEmpty();
    EXPECT_FALSE(lb.logbookHasValues());
    EXPECT_FALSE(lb.dieEinstellungen.profModus());
    EXPECT_TRUE(lb.editFahrtKey.isEmpty());
    EXPECT_FALSE(lb.multipleFahrten);

    listener.calls.clear();
    lb.alleFahrten.Add(u"05.11.2007"_s, {}, u"05.11.2007"_s, {}, {}, {}, {}, u"1"_s, false, {});
    lb.dieEinstellungen.setProfModus(false);
    // The listener stays attached after the reset, so later changes still reach it, in the order
    // made.
    EXPECT_EQ(listener.calls, (QStringList { u"add:1:1"_s, u"status"_s }));

    // The loader builds settings without a window; that must not crash.
    Einstellungen loose;
    loose.setProfModus(true);
}
