/*
 * Fuzz targets for the logbook file code. Each fuzzentries function copies the input and runs its
 * check twice: once on the raw bytes, and once after scrambleLines has scrambled each input line
 * with modCrypt. This lets mutations reach the record text as well. A failed check prints to
 * stderr and aborts, which the fuzzer reports as a crash. The targets cover loading a logbook,
 * reading and rewriting the settings file, and importing templates. They also cover a
 * save-and-reload round trip compared through fileFields, and the trip chain from TripChain kept
 * across a save to a temporary file.
 */
#include "FuzzEntries.h"

#include "common/Clock.h"
#include "model/OpenLogbook.h"
#include "model/ProofText.h"
#include "proof/PlausibilityCheck.h"
#include "proof/PlausibilityReport.h"
#include "proof/TripChain.h"
#include "settings/AppSettingsFile.h"
#include "storage/FileTools.h"
#include "storage/Windows1252.h"
#include "storage/modCrypt.h"
#include "storage/modFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what, const QString &detail = QString())
{
    // qUtf8Printable keeps the detail readable whatever characters a fuzzed field holds.
    std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what, qUtf8Printable(detail));
    std::abort();
}

void check(bool condition, const char *what, const QString &detail = QString())
{
    if (!condition)
        fail(what, detail);
}

QByteArray bytesOf(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Every stored field of the five parts, in file order: two logbooks are equal when
// these lists are.
QStringList fileFields(const Einstellungen &e, const Person &p, const KFZ &k, const Fahrten &trips,
    const FahrtVorlagen &templates)
{
    QStringList out;
    // Order is settings, person, vehicle, then each trip followed by its sort string, then the
    // templates. Equal lists mean every stored field matched in file order.
    out << e.toFileData() << p.toFileData() << k.toFileData();
    for (const fahrt &f : trips)
        out << f.toFileData() << f.sortString();
    for (const FahrtVorlage &v : templates)
        out << v.toFileData();
    return out;
}

QStringList fileFields(const modFiles::LogbookData &d)
{
    return fileFields(d.dieEinstellungen, d.diePerson, d.dasKFZ, d.alleFahrten, d.alleVorlagen);
}

QStringList fileFields(const OpenLogbook &lb)
{
    return fileFields(
        lb.dieEinstellungen, lb.diePerson, lb.dasKFZ, lb.alleFahrten, lb.alleVorlagen);
}

// Reads the bytes as an import through FileTools and decrypts each line. The lines are joined
// without separators until ReadLine returns the eofMarker sentinel.
QString unscrambledText(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    FileTools ft;
    ft.OpenImport(buffer);
    QString text;
    for (QString line = ft.ReadLine(); line != FileTools::eofMarker(); line = ft.ReadLine())
        text += modCrypt::decryptLine(line);
    return text;
}

QByteArray save(const OpenLogbook &lb)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The round-trip and proof checks need the saved bytes, so a failed save aborts with its
    // reason.
    const Result written = modFiles::writeLogbook(lb, buffer);
    check(written.ok(), "saving to memory failed", written.message());
    return buffer.data();
}

// The input read as unscrambled lines and written as the program writes a logbook, so
// the fuzzer can work on the record text itself and not only on scrambled bytes.
QByteArray scrambleLines(const QByteArray &plain)
{
    QByteArray out;
    // Only a size hint; out grows past it when there are many short lines, since each line adds
    // two bytes.
    out.reserve(plain.size() + plain.size() / 16);
    // A trailing newline yields an empty last piece. For example, "a\n" becomes "a" and "", each
    // scrambled and ended with "\r\n".
    for (QByteArray line : plain.split('\n')) {
        // CRLF input loses its '\r' here so the appended "\r\n" does not double it.
        if (line.endsWith('\r'))
            line.chop(1);
        // Scrambled in place, so the line keeps its length.
        modCrypt::encryptBytes(line.data(), line.size());
        out += line;
        out += "\r\n";
    }
    return out;
}

void install(OpenLogbook &lb, modFiles::LogbookData &&d)
{
    // Each part is moved, leaving d in a moved-from state; callers do not use d afterwards.
    lb.dieEinstellungen = std::move(d.dieEinstellungen);
    lb.diePerson = std::move(d.diePerson);
    lb.dasKFZ = std::move(d.dasKFZ);
    lb.alleFahrten = std::move(d.alleFahrten);
    lb.alleVorlagen = std::move(d.alleVorlagen);
}

void logbookBytes(const QByteArray &bytes)
{
    modFiles::LogbookData d;
    const Result r = modFiles::readLogbook(bytes, d);
    // A failed load must carry a reason; the input itself may be anything.
    if (!r.ok()) {
        check(!r.message().isEmpty(), "a failed load gives no reason");
        return;
    }
    check(!r.isNotALogbook(), "a successful load says the file is no logbook");
    // A successful load must come from text that holds every block.
    check(modFiles::containsAllBlocks(unscrambledText(bytes)),
        "a load succeeded without every block name twice");
    // Counted by hand so the enumeration can be compared with Count().
    int position = 0;
    for (const fahrt &f : d.alleFahrten) {
        ++position;
        check(d.alleFahrten.Item(f.fahrtID()) != nullptr, "a loaded trip cannot be found by its ID",
            f.fahrtID());
        // Ten characters is the length of dd.mm.yyyy.
        check(f.abfahrtsdatum().size() == 10 && f.ankunftsdatum().size() == 10,
            "a loaded trip date is not dd.mm.yyyy", f.abfahrtsdatum() + u' ' + f.ankunftsdatum());
    }
    check(position == d.alleFahrten.Count(), "trip count and enumeration disagree");
    for (const FahrtVorlage &v : d.alleVorlagen)
        check(d.alleVorlagen.Item(v.vorlagenID()) != nullptr,
            "a template cannot be found by its name");
}

void importBytes(const QByteArray &bytes)
{
    FahrtVorlagen found;
    // Failed reads only need a reason; a successful read is then merged.
    const Result r = modFiles::readVorlagen(bytes, found);
    if (!r.ok()) {
        check(!r.message().isEmpty(), "a failed import read gives no reason");
        return;
    }
    // Merge into a logbook that already holds one of the names, as the import command does.
    FahrtVorlagen open;
    if (found.Count() > 0) {
        // A copy of the first template read, with another purpose, stands in the logbook before
        // the import.
        FahrtVorlage existing = *found.Item(1);
        existing.setZweck(QStringLiteral("vorhanden"));
        check(open.addNewVorlage(existing).ok(), "adding a template to an empty collection failed");
    }
    const int before = open.Count();
    const int added = open.importVorlagen(found);
    // The returned count must lie between 0 and the number of templates read.
    check(added >= 0 && added <= found.Count(), "the import counted more templates than it read");
    check(open.Count() == before + added, "the import count does not match the collection");
    if (found.Count() > 0)
        check(open.Item(1)->zweck() == QStringLiteral("vorhanden"),
            "the import overwrote a template");
}

void roundtripBytes(const QByteArray &bytes)
{
    modFiles::LogbookData first;
    // Inputs that do not load are skipped; only loaded logbooks must survive a round trip.
    if (!modFiles::readLogbook(bytes, first).ok())
        return;
    OpenLogbook lb;
    install(lb, std::move(first));
    const QByteArray saved = save(lb);

    modFiles::LogbookData second;
    const Result again = modFiles::readLogbook(saved, second);
    check(again.ok(), "a saved logbook does not load", again.message());
    const QStringList before = fileFields(lb);
    const QStringList after = fileFields(second);
    // Only the first differing field is reported; if the lists differ only in length, the detail
    // stays empty.
    if (before != after) {
        QString diff;
        for (qsizetype i = 0; i < qMin(before.size(), after.size()); ++i) {
            if (before.at(i) != after.at(i)) {
                diff = QStringLiteral("first: %1\nagain: %2").arg(before.at(i), after.at(i));
                break;
            }
        }
        fail("the logbook changed on its way through save and load", diff);
    }
    OpenLogbook lb2;
    install(lb2, std::move(second));
    // A second save of the reloaded data must give the same bytes, so save and load reach a fixed
    // point after one pass.
    check(save(lb2) == saved, "saving the reloaded logbook gives other bytes");
}

// Where the proof's saves go: a folder in memory where there is one, since a save syncs.
QString proofFile()
{
    // Static, so the directory is made once per process and every run overwrites the same
    // buch.rtq.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
            ? QStringLiteral("/dev/shm/rutavo-fuzz-XXXXXX")
            : QDir::tempPath() + QStringLiteral("/rutavo-fuzz-XXXXXX"));
    return dir.filePath(QStringLiteral("buch.rtq"));
}

void proofBytes(const QByteArray &bytes)
{
    modFiles::LogbookData data;
    if (!modFiles::readLogbook(bytes, data).ok())
        return;
    // A fixed clock gives every run the same time.
    FixedClock clock(QDate(2026, 12, 13), QTime(10, 14, 5));
    OpenLogbook lb;
    lb.setClock(&clock);
    lb.install(std::move(data), QString());
    // Taken before any change, to compare the chain with its state after the save.
    const TripChain::State before = TripChain::checkAtOpen(lb);
    const PlausibilityCheck report(lb.alleFahrten, lb.dieEinstellungen);
    // The report's exit status must be 3 exactly when the chain is not intact.
    check((report.exitStatus() == 3) == !before.intact(),
        "verify's exit status and the chain differ");
    // The lines are built and discarded, which runs the report formatter on the fuzzed data.
    PlausibilityReport::lines(report, lb.alleFahrten, QStringLiteral("x"), QDateTime());
    // The fingerprint is only checked when there is an intact chain with a nonzero head.
    if (before.intact() && before.head != 0) {
        const auto own = PlausibilityReport::matchFingerprint(
            report, lb.alleFahrten, lb.dieEinstellungen, ProofText::checkText(before.head));
        check(own.unchanged, "an intact chain's fingerprint does not match it", own.text);
    }

    // Needs room for one more trip.
    if (lb.alleFahrten.Count() >= Fahrten::maxCount)
        return;
    if (!lb.alleFahrten
             .Add(QStringLiteral("01.12.2026"), QStringLiteral("08:00"),
                 QStringLiteral("01.12.2026"), QStringLiteral("09:00"), QStringLiteral("A"),
                 QStringLiteral("B"), QStringLiteral("Kunde"), QStringLiteral("10"), false,
                 QString())
             .ok())
        return;
    // Item(1) is read after Remove(1), so the first trip is expected to stay in the list;
    // deletedNow records whether it was deleted in this session.
    lb.alleFahrten.Remove(1);
    const bool deletedNow = lb.alleFahrten.Item(1)->deletedNow();
    const QString path = proofFile();
    if (!modFiles::saveFile(lb, path, false).ok())
        return; // too large to save
    modFiles::LogbookData saved;
    check(modFiles::readLogbookFile(path, saved).ok(), "a sealed logbook does not load");
    // Verifies the chain as read back from the saved file.
    const TripChain::State after = TripChain::verify(saved.alleFahrten, saved.dieEinstellungen);
    check(before.intact() == after.intact(), "a save changed whether the chain holds",
        after.breaks.value(0).text);
    // After the save, no trip may be unsaved or lack its value.
    check(after.unsavedTrips == 0 && after.tripsWithoutValue == 0, "a save left a trip unsealed");
    const fahrt &added = *saved.alleFahrten.Item(saved.alleFahrten.Count());
    const fahrt &deleted = *saved.alleFahrten.Item(1);
    // The added trip must carry a nonzero pz value. The first trip needs a delkz value only when
    // it was deleted in this session.
    check(added.pzValue() != 0 && (!deletedNow || deleted.delkzValue() != 0),
        "a save left the trip or the deletion of its session unsealed");
    // The save must also update the chain state of the logbook in memory to match the file.
    const TripChain::State inMemory = TripChain::checkAtOpen(lb);
    check(inMemory.head == after.head && inMemory.intact() == after.intact(),
        "the head in memory is not the head in the file");
}

} // namespace

namespace fuzzentries {

int logbook(const std::uint8_t *data, std::size_t size)
{
    // Every target returns 0; failures end the process through fail() instead.
    const QByteArray bytes = bytesOf(data, size);
    logbookBytes(bytes);
    logbookBytes(scrambleLines(bytes));
    return 0;
}

int settings(const std::uint8_t *data, std::size_t size)
{
    // Read, write, read again: the values must survive as lines of their own, and the
    // file must settle (a value that holds another key's "name=" may pass it on once).
    QByteArray bytes = bytesOf(data, size);
    // Three rounds: the first reads the raw input, and the next two each read the output of the
    // round before.
    QList<QByteArray> written;
    for (int round = 0; round < 3; ++round) {
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        OpenLogbook lb;
        AppSettingsFile::readSettings(in, lb);
        for (const QString *v : { &lb.printSetting, &lb.printLeftBorderSetting,
                 &lb.settingsNewRueckfahrtAddZweckType, &lb.settingsNewEntryPrivateActive,
                 &lb.settingsSortOrderAscending, &lb.settingsDoNotOpenLastFileOnLoad,
                 &lb.settingsLastOpenFile, &lb.settingsSuppressEnterTime }) {
            // Each value read must hold neither '|' nor a newline.
            check(!v->contains(u'|') && !v->contains(u'\n'), "a settings value holds a separator",
                *v);
        }
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        const Result r = AppSettingsFile::writeSettings(out, lb);
        check(r.ok(), "writing settings to memory failed", r.message());
        // The written file must hold exactly nine CRLF-ended lines, whatever the input was.
        check(out.data().count("\r\n") == 9, "the settings file is not nine lines");
        written << out.data();
        bytes = out.data();
    }
    // Only the second and third outputs are compared, so the first rewrite may still differ once.
    check(written.at(1) == written.at(2), "the settings file does not settle",
        QString::fromLatin1(written.at(1) + "---\n" + written.at(2)));
    return 0;
}

int import(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = bytesOf(data, size);
    importBytes(bytes);
    importBytes(scrambleLines(bytes));
    return 0;
}

int roundtrip(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = bytesOf(data, size);
    roundtripBytes(bytes);
    roundtripBytes(scrambleLines(bytes));
    return 0;
}

int proof(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = bytesOf(data, size);
    proofBytes(bytes);
    proofBytes(scrambleLines(bytes));
    return 0;
}

} // namespace fuzzentries
