#include "proof/TripChain.h"

#include "TestFiles.h"
#include "TripBuilder.h"
#include "common/Clock.h"
#include "model/OpenLogbook.h"
#include "model/ProofText.h"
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

modFiles::LogbookData load(const QString &path)
{
    modFiles::LogbookData data;
    const Result r = modFiles::readLogbookFile(path, data);
    EXPECT_TRUE(r.ok()) << path.toStdString() << ": " << r.message().toStdString();
    return data;
}

modFiles::LogbookData load(const char *name)
{
    return load(fixture(name));
}

TripChain::State verifyFile(const QString &path)
{
    const modFiles::LogbookData data = load(path);
    return TripChain::verify(data.alleFahrten, data.dieEinstellungen);
}

std::string firstBreak(const TripChain::State &state)
{
    return state.breaks.isEmpty() ? std::string("(intact)") : state.breaks[0].text.toStdString();
}

// An open logbook with a clock, as the window has it.
struct Session
{
    FixedClock clock { QDate(2026, 12, 13), QTime(10, 14, 5) };
    OpenLogbook lb;
    QTemporaryDir dir;

    explicit Session(const QString &path = {})
    {
        lb.setClock(&clock);
        if (!path.isEmpty())
            lb.install(load(path), path);
    }
    QString file(const char *name = "buch.rtq") const
    {
        return dir.filePath(QLatin1StringView(name));
    }
    bool save(const char *name = "buch.rtq")
    {
        return modFiles::saveFile(lb, file(name), false).ok();
    }
    TripChain::State state() const { return TripChain::checkAtOpen(lb); }
};

} // namespace

// Files of the previous format (check values, no head) verify by its rules: intact as the
// independent writer sealed it, and each change named at its trip.
TEST(TripChain, PreviousFormatFilesVerifyAsBefore)
{
    const modFiles::LogbookData data = load("sealed.rtq");
    const TripChain::State state = TripChain::verify(data.alleFahrten, data.dieEinstellungen);
    EXPECT_TRUE(state.intact()) << firstBreak(state);
    EXPECT_TRUE(state.previousFormat);
    EXPECT_EQ(state.tripsWithoutValue, 0);
    EXPECT_EQ(state.headPosition, 7);
    EXPECT_EQ(state.head, data.alleFahrten.Item(7)->pzValue());

    using K = TripChain::Break::Kind;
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
        const modFiles::LogbookData changed = load(c.file);
        const TripChain::State s = TripChain::verify(changed.alleFahrten, changed.dieEinstellungen);
        ASSERT_FALSE(s.intact()) << c.file;
        EXPECT_TRUE(s.breaks.first().text.contains(QString::fromUtf16(c.named)))
            << c.file << ": " << firstBreak(s);
        EXPECT_EQ(s.breaks.first().kind, c.kind) << c.file;
        EXPECT_EQ(PlausibilityCheck(changed.alleFahrten, changed.dieEinstellungen).exitStatus(), 3)
            << c.file;
    }
}

// The current format as the independent writer seals it holds, and the program computes the
// same values, events and head for the same history.
TEST(TripChain, TheCurrentFormatOfTheIndependentWriterHolds)
{
    for (const char *name : { "chain.rtq", "chain_older.rtq" }) {
        const TripChain::State state = verifyFile(fixture(name));
        EXPECT_TRUE(state.intact()) << name << ": " << firstBreak(state);
        EXPECT_FALSE(state.previousFormat) << name;
        EXPECT_NE(state.head, 0u) << name;
    }
    const modFiles::LogbookData data = load("chain.rtq");
    EXPECT_EQ(TripChain::verify(data.alleFahrten, data.dieEinstellungen).headPosition, 12);
    // The same trips and deletions made in a session: the save seals them alike.
    OpenLogbook lb;
    lb.alleFahrten = data.alleFahrten;
    lb.dieEinstellungen.setBeschreibung(data.dieEinstellungen.beschreibung());
    for (int k = 1; k <= lb.alleFahrten.Count(); ++k) {
        fahrt &f = *lb.alleFahrten.Item(k);
        f.setPzValue(0);
        f.setDelkzValue(0);
        f.setStoredNow(true);
        f.setDeletedNow(f.bolIsDeleted());
    }
    const TripChain::SealPlan plan = TripChain::seal(
        lb.alleFahrten, lb.dieEinstellungen, QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    EXPECT_EQ(plan.trips, 12);
    EXPECT_EQ(plan.deletions, 3);
    for (int k = 1; k <= lb.alleFahrten.Count(); ++k) {
        EXPECT_EQ(lb.alleFahrten.Item(k)->pz(), data.alleFahrten.Item(k)->pz()) << k;
        EXPECT_EQ(lb.alleFahrten.Item(k)->delkz(), data.alleFahrten.Item(k)->delkz()) << k;
    }
    EXPECT_EQ(lb.dieEinstellungen.kettenkopf(), data.dieEinstellungen.kettenkopf());
    EXPECT_TRUE(lb.dieEinstellungen.ereignisse().isEmpty());
}

// Rewrites made with nothing but the line scrambling: each is a break, named at the first trip
// whose value is missing or wrong.
TEST(TripChain, EachRewriteByOtherMeansIsABreakAtItsTrip)
{
    using K = TripChain::Break::Kind;
    const struct
    {
        const char *file;
        int position;
        K kind;
        const char16_t *says;
    } cases[] = {
        // Values after the tenth trip and every deletion value removed, a private trip made a
        // business trip: the first deletion without its value comes first.
        { "a1_values_removed.rtq", 2, K::DeletionUnsealed, u"Fahrt 2 wurde außerhalb" },
        // Values removed from trip 4 on and its distance changed.
        { "a1_from_trip4.rtq", 4, K::ValueRemoved, u"Fahrt 4 hat keine Prüfzahl" },
        // Values removed from the last three trips, the heads of two deletions among them: the
        // deletions are not blamed.
        { "b10_last_three.rtq", 10, K::ValueRemoved, u"Fahrt 10 hat keine Prüfzahl" },
        // A deletion added outside, dated before the trip was entered.
        { "a2_backdated.rtq", 7, K::DeletionUnsealed, u"vor die Erfassung der Fahrt" },
        // The deletion made after the newest trip undone.
        { "a3_undone.rtq", 12, K::HeadChanged, u"Der Kettenkopf passt nicht" },
        // The sealing of the older trips moved, made unreadable, removed, or the trips it names
        // cut off (with the head computed anew).
        { "a4_sealing_time.rtq", 5, K::ContentChanged, u"bricht bei Fahrt 5" },
        { "a4_garbage.rtq", 1, K::EventsChanged, u"unlesbar" },
        { "a4_removed.rtq", 5, K::ContentChanged, u"bricht bei Fahrt 5" },
        { "a4_truncated.rtq", 3, K::DeletionChanged, u"Löschung von Fahrt 3" },
        // The mode switched in the file.
        { "a5_mode.rtq", 12, K::HeadChanged, u"Modus" },
        // A trip deleted outside the program.
        { "a6_deleted.rtq", 5, K::DeletionUnsealed, u"Fahrt 5 wurde außerhalb" },
    };
    for (const auto &c : cases) {
        const modFiles::LogbookData data = load(c.file);
        const PlausibilityCheck check(data.alleFahrten, data.dieEinstellungen);
        const TripChain::State &s = check.chain();
        ASSERT_FALSE(s.intact()) << c.file;
        EXPECT_EQ(s.breaks[0].position, c.position) << c.file << ": " << firstBreak(s);
        EXPECT_EQ(s.breaks[0].kind, c.kind) << c.file << ": " << firstBreak(s);
        EXPECT_TRUE(s.breaks[0].text.contains(QString::fromUtf16(c.says)))
            << c.file << ": " << firstBreak(s);
        EXPECT_EQ(check.exitStatus(), 3) << c.file;
    }
    const TripChain::State lastThree = verifyFile(fixture("b10_last_three.rtq"));
    EXPECT_EQ(lastThree.breaks.size(), 3);
    // The cut file names the truncation too, without any fingerprint.
    const TripChain::State cut = verifyFile(fixture("a4_truncated.rtq"));
    EXPECT_TRUE(std::any_of(cut.breaks.begin(), cut.breaks.end(),
        [](const TripChain::Break &b) { return b.kind == TripChain::Break::Truncated; }));
    // A garbage sealing record is never told as a sealing.
    const modFiles::LogbookData garbage = load("a4_garbage.rtq");
    for (const QString &line :
        PlausibilityReport::lines(PlausibilityCheck(garbage.alleFahrten, garbage.dieEinstellungen),
            garbage.alleFahrten, u"x"_s, QDateTime(QDate(2026, 12, 13), QTime(10, 0))))
        EXPECT_FALSE(line.contains(u"versiegelt"_s)) << line.toStdString();
    // The previous format's record of a sealing is covered by nothing: never told as fact,
    // and garbage not at all.
    modFiles::LogbookData previous = load("sealed.rtq");
    const auto notes = [&previous](const QString &versiegelt) {
        previous.dieEinstellungen.setVersiegelt(versiegelt);
        QStringList texts;
        const PlausibilityCheck check(previous.alleFahrten, previous.dieEinstellungen);
        for (const Finding &f : check.findings())
            if (f.text.contains(u"versiegelt"_s))
                texts << f.text;
        return texts;
    };
    EXPECT_EQ(notes(u"1-0 zz"_s), QStringList());
    EXPECT_EQ(notes(u"1-3 04.01.2026 10:00:00"_s),
        QStringList({ u"Laut einer Angabe, die keine Prüfzahl sichert, stammen die Fahrten 1–3 "
                      u"aus der Zeit vor den Prüfzahlen und wurden am 04.01.2026 10:00 "
                      u"versiegelt."_s }));
}

// Opening a broken logbook, adding a trip and saving any number of times leaves the break in
// the file: no value is filled in, and a break the head alone showed is recorded.
TEST(TripChain, ASaveNeverSealsOverABreak)
{
    for (const char *name : { "a1_values_removed.rtq", "a1_from_trip4.rtq", "a2_backdated.rtq",
             "a3_undone.rtq", "a5_mode.rtq", "a6_deleted.rtq", "tamper_undeleted.rtq" }) {
        Session s(fixture(name));
        const int before = s.state().firstBreak();
        ASSERT_GT(before, 0) << name;
        ASSERT_TRUE(TripBuilder { .date = u"01.12.2026"_s }.add(s.lb).ok());
        ASSERT_TRUE(s.save()) << name;
        s.clock.set(QDate(2026, 12, 14), QTime(9, 0));
        ASSERT_TRUE(s.save()) << name;
        const TripChain::State after = verifyFile(s.file());
        ASSERT_FALSE(after.intact()) << name;
        EXPECT_EQ(after.firstBreak(), before) << name << ": " << firstBreak(after);
        EXPECT_EQ(after.unsavedTrips, 0);
        // The trip added is sealed all the same.
        const modFiles::LogbookData reread = load(s.file());
        EXPECT_NE(reread.alleFahrten.Item(reread.alleFahrten.Count())->pzValue(), 0u) << name;
    }
}

TEST(TripChain, AnOlderFileIsSealedOnceAsAnEventAndResavedWithoutChurn)
{
    Session s(fixture("valid_old_dates.rtq"));
    EXPECT_EQ(s.state().tripsWithoutValue, 2);
    EXPECT_TRUE(s.state().intact());
    ASSERT_TRUE(s.save());
    const QByteArray first = readAll(s.file());
    EXPECT_EQ(s.lb.dieEinstellungen.ereignisse(), u"V 1-2 2 13.12.2026 10:14:05"_s);
    s.clock.set(QDate(2026, 12, 14), QTime(9, 0));
    ASSERT_TRUE(s.save());
    EXPECT_EQ(readAll(s.file()), first);

    const TripChain::State state = verifyFile(s.file());
    EXPECT_TRUE(state.intact()) << firstBreak(state);
    EXPECT_EQ(state.tripsWithoutValue, 0);
    EXPECT_EQ(state.tripsWithoutEntryTime, 2);
    ASSERT_EQ(state.sealings.size(), 1);
    EXPECT_EQ(state.sealings[0].first, 1);
    EXPECT_EQ(state.sealings[0].last, 2);
    EXPECT_TRUE(state.sealings[0].covered);
}

// A file of the previous format keeps its values and gets its head at the next save, without
// a false break; an old printout's value is still recognised, for what it covers.
TEST(TripChain, APreviousFormatFileIsUpgradedAtItsNextSave)
{
    const modFiles::LogbookData old = load("sealed.rtq");
    Session s(fixture("sealed.rtq"));
    ASSERT_TRUE(s.save());
    const TripChain::State saved = verifyFile(s.file());
    EXPECT_TRUE(saved.intact()) << firstBreak(saved);
    EXPECT_FALSE(saved.previousFormat);
    EXPECT_EQ(saved.headPosition, 7);
    ASSERT_TRUE(TripBuilder { .date = u"10.02.2026"_s }.add(s.lb).ok());
    s.lb.alleFahrten.Remove(5);
    ASSERT_TRUE(s.save());
    const modFiles::LogbookData again = load(s.file());
    const TripChain::State state = TripChain::verify(again.alleFahrten, again.dieEinstellungen);
    EXPECT_TRUE(state.intact()) << firstBreak(state);
    EXPECT_EQ(state.headPosition, 8);
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(again.alleFahrten.Item(k)->pz(), old.alleFahrten.Item(k)->pz()) << k;

    const TripChain::HeadMatch printed = TripChain::matchHead(
        again.alleFahrten, again.dieEinstellungen, old.alleFahrten.Item(7)->pzValue());
    EXPECT_EQ(printed.kind, TripChain::HeadMatch::TripValue);
    EXPECT_EQ(printed.position, 7);
    EXPECT_EQ(printed.laterTrips, 1);
    EXPECT_EQ(printed.laterDeletions, 1);
}

// An older file numbered 7, 2, 3, ...: what is sealed is what is written, so the program's own
// file holds after the save, and so does the fingerprint shown then.
TEST(TripChain, ARenumberedOlderFileHoldsAfterItsFirstSave)
{
    for (const QString &path :
        { QStringLiteral(RUTAVO_TEST_DATA_DIR "/../fuzz/corpus/logbook/old_dates.rtq"),
            fixture("renumbered.rtq") }) {
        Session s(path);
        ASSERT_TRUE(s.lb.alleFahrten.Count() > 0);
        s.lb.alleFahrten.Remove(1);
        ASSERT_TRUE(s.save()) << path.toStdString();
        const TripChain::State inMemory = s.state();
        EXPECT_TRUE(inMemory.intact()) << firstBreak(inMemory);
        const modFiles::LogbookData data = load(s.file());
        const PlausibilityCheck check(data.alleFahrten, data.dieEinstellungen);
        EXPECT_NE(check.exitStatus(), 3) << path.toStdString() << ": " << firstBreak(check.chain());
        EXPECT_EQ(check.chain().head, inMemory.head);
        EXPECT_EQ(TripChain::matchHead(data.alleFahrten, data.dieEinstellungen, inMemory.head).kind,
            TripChain::HeadMatch::Head);
    }
}

// A save that fails seals nothing: values, events, head and report stay as they were, and the
// sealing time is that of the save that succeeds.
TEST(TripChain, AFailedSaveSealsNothing)
{
    Session s(fixture("valid_old_dates.rtq"));
    ASSERT_TRUE(TripBuilder { .date = u"01.12.2026"_s }.add(s.lb).ok());
    s.lb.alleFahrten.Remove(1);
    const auto snapshot = [&s] {
        QStringList out;
        for (const fahrt &f : s.lb.alleFahrten)
            out << f.pz() + u'/' + f.delkz() + u'/' + f.delnach();
        out << s.lb.dieEinstellungen.ereignisse() << s.lb.dieEinstellungen.kettenkopf();
        out << PlausibilityReport::lines(PlausibilityCheck(s.lb.alleFahrten, s.lb.dieEinstellungen),
            s.lb.alleFahrten, u"buch.rtq"_s, QDateTime(QDate(2026, 12, 13), QTime(11, 0)));
        return out;
    };
    const QStringList before = snapshot();
    EXPECT_FALSE(modFiles::saveFile(s.lb, s.dir.filePath(u"fehlt/buch.rtq"_s), false).ok());
    EXPECT_EQ(snapshot(), before);

    s.clock.set(QDate(2026, 12, 15), QTime(8, 30));
    ASSERT_TRUE(s.save());
    EXPECT_EQ(s.lb.dieEinstellungen.ereignisse(), u"V 1-2 3 15.12.2026 08:30:00"_s);
    const TripChain::State state = verifyFile(s.file());
    EXPECT_TRUE(state.intact()) << firstBreak(state);
}

TEST(TripChain, EntriesEditsAndDeletionsOfTheProgramKeepTheChain)
{
    Session s;
    s.clock.set(QDate(2026, 2, 3), QTime(10, 14, 0));
    ASSERT_TRUE((TripBuilder { .date = u"02.02.2026"_s, .km = u"30"_s }.add(s.lb).ok()));
    ASSERT_TRUE((TripBuilder { .date = u"03.02.2026"_s, .km = u"40"_s }.add(s.lb).ok()));
    EXPECT_EQ(s.lb.alleFahrten.Item(1)->erfasst(), u"03.02.2026 10:14:00"_s);
    ASSERT_TRUE(s.save());
    const quint64 withTwo = s.state().head;

    s.clock.set(QDate(2026, 2, 4), QTime(7, 30, 0));
    ASSERT_TRUE((TripBuilder { .date = u"03.02.2026"_s, .km = u"45"_s, .oldID = u"2"_s }
                     .add(s.lb)
                     .ok())); // edit of trip 2
    s.lb.alleFahrten.Remove(u"1"_s);
    EXPECT_EQ(s.lb.alleFahrten.Item(2)->delnach(), u"2"_s);
    EXPECT_EQ(s.lb.alleFahrten.Item(1)->delnach(), u"3"_s);
    // The report keeps the saved part apart from what is not saved yet.
    const QStringList report
        = PlausibilityReport::lines(PlausibilityCheck(s.lb.alleFahrten, s.lb.dieEinstellungen),
            s.lb.alleFahrten, u"buch.rtq"_s, QDateTime(QDate(2026, 2, 4), QTime(8, 0)));
    EXPECT_EQ(report[2], u"Prüfkette: intakt für die gespeicherten Fahrten 1–2"_s);
    EXPECT_TRUE(report[3].startsWith(u"Prüfsumme der Fahrten 1–2: "_s)) << report[3].toStdString();
    EXPECT_EQ(
        report[4], u"Noch nicht gespeichert und nicht gesichert: 1 neue Fahrt und 2 Löschungen"_s);

    ASSERT_TRUE(s.save());
    const modFiles::LogbookData reread = load(s.file());
    const PlausibilityCheck check(reread.alleFahrten, reread.dieEinstellungen);
    EXPECT_TRUE(check.chain().intact()) << firstBreak(check.chain());
    QStringList history;
    for (const Finding &f : check.findings())
        if (f.category == Finding::History)
            history << f.text;
    EXPECT_EQ(history,
        QStringList({ u"Fahrt 1 am 04.02.2026 07:30 gelöscht."_s,
            u"Fahrt 2 am 04.02.2026 07:30 geändert, neu als Fahrt 3."_s }));
    // The fingerprint printed after the first save names that state and what came since.
    const auto match = PlausibilityReport::matchFingerprint(check, reread.alleFahrten,
        reread.dieEinstellungen, CheckValue::grouped(ProofText::checkText(withTwo)).toLower());
    EXPECT_TRUE(match.unchanged) << match.text.toStdString();
    EXPECT_EQ(match.position, 2);
    EXPECT_EQ(match.match.laterTrips, 1);
    EXPECT_EQ(match.match.laterDeletions, 2);
}

// Every saved state of the history has its head, and a fingerprint finds the state it was
// printed at; a deletion undone in the file with the head computed anew matches none.
TEST(TripChain, AFingerprintFindsItsStateAndNothingAfterAnUndoneDeletion)
{
    Session s;
    QList<std::pair<quint64, int>> heads; // head, trips then
    for (int i = 1; i <= 6; ++i) {
        s.clock.set(QDate(2026, 3, i), QTime(18, 0));
        ASSERT_TRUE((TripBuilder { .date = u"%1.03.2026"_s.arg(i, 2, 10, QLatin1Char('0')) }
                         .add(s.lb)
                         .ok()));
        if (i % 2 == 0)
            s.lb.alleFahrten.Remove(i - 1);
        ASSERT_TRUE(s.save());
        heads.append({ s.state().head, i });
        if (i == 4) {
            s.lb.alleFahrten.Remove(4); // after the newest trip
            ASSERT_TRUE(s.save());
            heads.append({ s.state().head, 4 });
        }
    }
    const modFiles::LogbookData data = load(s.file());
    for (const auto &[head, trips] : heads) {
        const TripChain::HeadMatch m
            = TripChain::matchHead(data.alleFahrten, data.dieEinstellungen, head);
        EXPECT_EQ(m.kind, TripChain::HeadMatch::Head);
        EXPECT_EQ(m.position, trips);
    }

    const modFiles::LogbookData printed = load("chain.rtq");
    const QString head = printed.dieEinstellungen.kettenkopf().section(u' ', 2);
    const modFiles::LogbookData undone = load("a3_undone_head.rtq");
    const PlausibilityCheck check(undone.alleFahrten, undone.dieEinstellungen);
    EXPECT_TRUE(check.chain().intact()); // the whole head was computed anew
    const auto match = PlausibilityReport::matchFingerprint(
        check, undone.alleFahrten, undone.dieEinstellungen, head);
    EXPECT_FALSE(match.unchanged) << match.text.toStdString();
    EXPECT_EQ(match.position, 0);
}

// Deletions made while one trip is the newest are ordered by their times: a clock set back
// never dates one before what is recorded.
TEST(TripChain, ADeletionIsNeverDatedBeforeTheNewestEvent)
{
    Session s;
    ASSERT_TRUE(TripBuilder {}.add(s.lb).ok());
    ASSERT_TRUE(TripBuilder {}.add(s.lb).ok());
    s.lb.alleFahrten.Remove(1);
    s.clock.set(QDate(2026, 1, 1), QTime(8, 0));
    s.lb.alleFahrten.Remove(2);
    EXPECT_EQ(s.lb.alleFahrten.Item(2)->delzeit(), u"13.12.2026 10:14:05"_s);
    ASSERT_TRUE(s.save());
    EXPECT_TRUE(verifyFile(s.file()).intact());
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

// An imported trip's source is part of what its check value covers.
TEST(TripChain, TheSourceOfAnImportedTripIsCovered)
{
    Session s;
    ASSERT_TRUE((TripBuilder { .date = u"02.02.2026"_s, .km = u"30"_s }.add(s.lb).ok()));
    s.lb.alleFahrten.Item(1)->setQuelle(u"gpx:0123456789ABCDEF"_s);
    ASSERT_TRUE(s.save());

    modFiles::LogbookData data = load(s.file());
    EXPECT_EQ(data.alleFahrten.Item(1)->quelle(), u"gpx:0123456789ABCDEF"_s);
    EXPECT_TRUE(TripChain::verify(data.alleFahrten, data.dieEinstellungen).intact());
    for (const QString &forged : { u"gpx:FEDCBA9876543210"_s, QString() }) {
        data.alleFahrten.Item(1)->setQuelle(forged);
        const TripChain::State state = TripChain::verify(data.alleFahrten, data.dieEinstellungen);
        ASSERT_FALSE(state.intact()) << forged.toStdString();
        EXPECT_EQ(state.firstBreak(), 1);
    }
}
