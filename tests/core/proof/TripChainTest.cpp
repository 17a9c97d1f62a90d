#include "proof/TripChain.h"

#include "TestFiles.h"
#include "TripBuilder.h"
#include "common/Clock.h"
#include "model/OpenLogbook.h"
#include "proof/CheckValue.h"
#include "proof/PlausibilityCheck.h"
#include "proof/PlausibilityReport.h"
#include "storage/modFiles.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(RUTAVO_TEST_DATA_DIR "/logbook/") + QLatin1StringView(name);
}

modFiles::LogbookData load(const char *name)
{
    modFiles::LogbookData data;
    const Result r = modFiles::readLogbookFile(fixture(name), data);
    EXPECT_TRUE(r.ok()) << name << ": " << r.message().toStdString();
    return data;
}

// What a save writes: the chain sealed at the clock's moment, then the file.
QByteArray saved(OpenLogbook &lb)
{
    TripChain::seal(
        lb.alleFahrten, lb.dieEinstellungen, QDateTime(lb.clock()->today(), lb.clock()->now()));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(modFiles::writeLogbook(lb, buffer).ok());
    return buffer.data();
}

} // namespace

TEST(TripChain, ASealedFileFromTheIndependentWriterHolds)
{
    const modFiles::LogbookData data = load("sealed.rtq");
    const TripChain::State state = TripChain::verify(data.alleFahrten);
    EXPECT_TRUE(state.intact()) << state.breaks.value(0).text.toStdString();
    EXPECT_EQ(state.tripsWithoutValue, 0);
    EXPECT_EQ(state.tripsWithoutEntryTime, 0);
    EXPECT_EQ(state.headPosition, 7);
    EXPECT_EQ(state.head, data.alleFahrten.Item(7)->pzValue());
    // The program computes the same values as the independent writer.
    OpenLogbook lb;
    lb.alleFahrten = data.alleFahrten;
    for (int k = 1; k <= lb.alleFahrten.Count(); ++k) {
        lb.alleFahrten.Item(k)->setPz(QString());
        lb.alleFahrten.Item(k)->setDelkz(QString());
    }
    TripChain::seal(
        lb.alleFahrten, lb.dieEinstellungen, QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    for (int k = 1; k <= lb.alleFahrten.Count(); ++k) {
        EXPECT_EQ(lb.alleFahrten.Item(k)->pz(), data.alleFahrten.Item(k)->pz()) << k;
        EXPECT_EQ(lb.alleFahrten.Item(k)->delkz(), data.alleFahrten.Item(k)->delkz()) << k;
    }
    EXPECT_TRUE(lb.dieEinstellungen.versiegelt().isEmpty()); // every trip had its entry time
}

TEST(TripChain, EachChangeByOtherMeansIsNamedAtItsTrip)
{
    using K = TripChain::Break::Kind;
    // A file whose numbers are not 1..n is renumbered on loading; the message names both.
    const struct
    {
        const char *file;
        K kind;
        const char16_t *named;
    } cases[] = {
        { "tamper_distance.rtq", K::ContentChanged, u"bricht bei Fahrt 3:" },
        { "tamper_removed.rtq", K::ContentChanged, u"bricht bei Fahrt 4 (in der Datei Nr. 5):" },
        { "tamper_swapped.rtq", K::ContentChanged, u"bricht bei Fahrt 3 (in der Datei Nr. 4):" },
        { "tamper_undeleted.rtq", K::DeletionUndone, u"Löschung von Fahrt 2 wurde" },
        { "tamper_entry_time.rtq", K::ContentChanged, u"bricht bei Fahrt 4:" },
        { "tamper_antedated.rtq", K::DeletionChanged, u"Löschung von Fahrt 2 wurde" },
        // Trip 3 changed with a value computed anew: trip 4 no longer follows it.
        { "tamper_recomputed.rtq", K::ContentChanged, u"bricht bei Fahrt 4:" },
    };
    for (const auto &c : cases) {
        const modFiles::LogbookData data = load(c.file);
        const TripChain::State state = TripChain::verify(data.alleFahrten);
        ASSERT_FALSE(state.intact()) << c.file;
        EXPECT_TRUE(state.breaks.first().text.contains(QString::fromUtf16(c.named)))
            << c.file << ": " << state.breaks.first().text.toStdString();
        EXPECT_EQ(state.breaks.first().kind, c.kind) << c.file;
        EXPECT_EQ(PlausibilityCheck(data.alleFahrten, data.dieEinstellungen).exitStatus(), 3)
            << c.file;
    }
}

TEST(TripChain, AnOlderFileIsSealedOnceAndResavedWithoutChurn)
{
    FixedClock clock(QDate(2026, 12, 13), QTime(10, 14, 5));
    OpenLogbook lb;
    lb.setClock(&clock);
    modFiles::LogbookData data = load("valid_old_dates.rtq");
    lb.install(std::move(data), fixture("valid_old_dates.rtq"));
    EXPECT_EQ(TripChain::verify(lb.alleFahrten).tripsWithoutValue, 2);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"alt.rtq"_s);
    ASSERT_TRUE(modFiles::saveFile(lb, path, false).ok());
    const QByteArray first = readAll(path);
    EXPECT_EQ(lb.dieEinstellungen.versiegelt(), u"1-2 13.12.2026 10:14:05"_s);
    clock.set(QDate(2026, 12, 14), QTime(9, 0));
    ASSERT_TRUE(modFiles::saveFile(lb, path, false).ok());
    EXPECT_EQ(readAll(path), first);

    modFiles::LogbookData again;
    ASSERT_TRUE(modFiles::readLogbook(first, again).ok());
    const TripChain::State state = TripChain::verify(again.alleFahrten);
    EXPECT_TRUE(state.intact());
    EXPECT_EQ(state.tripsWithoutValue, 0);
    EXPECT_EQ(state.tripsWithoutEntryTime, 2);
    const QList<TripChain::Sealing> sealings = TripChain::sealings(again.dieEinstellungen);
    ASSERT_EQ(sealings.size(), 1);
    EXPECT_EQ(sealings[0].first, 1);
    EXPECT_EQ(sealings[0].last, 2);
}

// A save seals on the way: it writes up to the first trip still without its values, seals,
// and writes on. The file must be the one the sealed logbook gives when written whole.
TEST(TripChain, ASaveSealsWhatCameSinceTheLastOneOnTheWay)
{
    FixedClock clock(QDate(2026, 3, 1), QTime(8, 0, 0));
    OpenLogbook lb;
    lb.setClock(&clock);
    for (int day = 1; day <= 5; ++day)
        ASSERT_TRUE((TripBuilder { .date = u"%1.02.2026"_s.arg(day, 2, 10, QLatin1Char('0')) }
                         .add(lb)
                         .ok()));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"buch.rtq"_s);
    const auto wholeFile = [&lb] {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(modFiles::writeLogbook(lb, buffer).ok());
        return buffer.data();
    };
    ASSERT_TRUE(modFiles::saveFile(lb, path, false).ok());
    EXPECT_EQ(readAll(path), wholeFile());

    clock.set(QDate(2026, 3, 2), QTime(9, 30, 0));
    lb.alleFahrten.Remove(3); // the first trip to seal stands in the middle
    ASSERT_TRUE((TripBuilder { .date = u"01.03.2026"_s }.add(lb).ok()));
    ASSERT_TRUE(modFiles::saveFile(lb, path, false).ok());
    const QByteArray second = readAll(path);
    EXPECT_EQ(second, wholeFile());

    modFiles::LogbookData reread;
    ASSERT_TRUE(modFiles::readLogbook(second, reread).ok());
    const TripChain::State state = TripChain::verify(reread.alleFahrten);
    EXPECT_TRUE(state.intact()) << state.breaks.value(0).text.toStdString();
    EXPECT_EQ(state.tripsWithoutValue, 0);
    EXPECT_NE(reread.alleFahrten.Item(3)->delkzValue(), 0u);
    EXPECT_EQ(state.headPosition, 6);
}

TEST(TripChain, EntriesEditsAndDeletionsOfTheProgramKeepTheChain)
{
    FixedClock clock(QDate(2026, 2, 3), QTime(10, 14, 0));
    OpenLogbook lb;
    lb.setClock(&clock);
    ASSERT_TRUE(
        (TripBuilder { .date = u"02.02.2026"_s, .from = u"Köln"_s, .to = u"Bonn"_s, .km = u"30"_s }
                .add(lb)
                .ok()));
    ASSERT_TRUE(
        (TripBuilder { .date = u"03.02.2026"_s, .from = u"Köln"_s, .to = u"Bonn"_s, .km = u"40"_s }
                .add(lb)
                .ok()));
    EXPECT_EQ(lb.alleFahrten.Item(1)->erfasst(), u"03.02.2026 10:14:00"_s);
    const QByteArray withTwo = saved(lb);

    clock.set(QDate(2026, 2, 4), QTime(7, 30, 0));
    ASSERT_TRUE((TripBuilder { .date = u"03.02.2026"_s,
        .from = u"Köln"_s,
        .to = u"Bonn"_s,
        .km = u"45"_s,
        .oldID = u"2"_s }
                     .add(lb)
                     .ok())); // edit of trip 2
    lb.alleFahrten.Remove(u"1"_s);
    EXPECT_EQ(lb.alleFahrten.Item(2)->delzeit(), u"04.02.2026 07:30:00"_s);
    EXPECT_EQ(lb.alleFahrten.Item(2)->delnach(), u"2"_s);
    EXPECT_EQ(lb.alleFahrten.Item(1)->delnach(), u"3"_s);

    modFiles::LogbookData reread;
    ASSERT_TRUE(modFiles::readLogbook(saved(lb), reread).ok());
    const PlausibilityCheck check(reread.alleFahrten, reread.dieEinstellungen);
    EXPECT_TRUE(check.chain().intact()) << check.chain().breaks.value(0).text.toStdString();
    QStringList history;
    for (const Finding &f : check.findings())
        if (f.category == Finding::History)
            history << f.text;
    EXPECT_EQ(history,
        QStringList({ u"Fahrt 1 am 04.02.2026 07:30 gelöscht."_s,
            u"Fahrt 2 am 04.02.2026 07:30 geändert, neu als Fahrt 3."_s }));
    // The values of the first save stay: what was printed then still matches.
    modFiles::LogbookData before;
    ASSERT_TRUE(modFiles::readLogbook(withTwo, before).ok());
    EXPECT_EQ(reread.alleFahrten.Item(2)->pz(), before.alleFahrten.Item(2)->pz());
    const auto match = PlausibilityReport::matchFingerprint(
        check, reread.alleFahrten, CheckValue::grouped(before.alleFahrten.Item(2)->pz()).toLower());
    EXPECT_TRUE(match.unchanged) << match.text.toStdString();
    EXPECT_EQ(match.position, 2);
}

TEST(TripChain, ValuesCoverTheTextAsTheFileGivesItBack)
{
    QByteArray out;
    TripChain::appendStoredForm(out, u"a|b\tc\u00fd\u00fe\u00ff\u0141\u00e4"_s);
    EXPECT_EQ(out, QByteArray("a,b c !\"?\xe4"));
}

TEST(TripChain, FingerprintsTypedBackFromAPrintout)
{
    EXPECT_EQ(CheckValue::grouped(u"3F2A9C0177BE4D10"_s), u"3F2A 9C01 77BE 4D10"_s);
    EXPECT_EQ(CheckValue::normalized(u" 3f2a 9c01-77be 4d10 "_s), u"3F2A9C0177BE4D10"_s);
    EXPECT_TRUE(CheckValue::normalized(u"3F2A 9C01 77BE 4D1"_s).isEmpty());
    EXPECT_TRUE(CheckValue::normalized(u"3F2A 9C01 77BE 4D1X"_s).isEmpty());
}
