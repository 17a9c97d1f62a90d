/*
 * Runs the command-line program as a child process against a logbook that the fixture saves with
 * the program's own storage code, and compares what it writes with what the library writes for the
 * same file. The tests expect 0 for success, 1 when check, dump or export cannot read or write a
 * path, 2 for a bad command line and for overview or verify on a file they cannot read, and 3 when
 * verify finds a change. Special targets such as FIFOs and device nodes are made only inside the
 * temporary folder; a device test is skipped when makeDevice gives a reason it cannot make one.
 */
#include "DeviceFiles.h"
#include "common/ProgramVersion.h"
#include "export/exportFahrten.h"
#include "model/OpenLogbook.h"
#include "storage/modFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace Qt::StringLiterals;

namespace {

struct CliRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// When outputFile is set, standard output goes straight to that path, so a special file such as
// the full device receives the program's writes.
CliRun runCli(const QStringList &args, const QString &outputFile = QString())
{
    QProcess p;
    if (!outputFile.isEmpty())
        p.setStandardOutputFile(outputFile);
    p.start(QStringLiteral(RUTAVO_CLI_PATH), args);
    CliRun r;
    // A timeout or a crash leaves exitCode at -1, so such a run fails every exit code check.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Cli : public ::testing::Test
{
protected:
    // Saves a logbook with two trips and then removes the first; the tests below expect trip 1
    // (business, with times) to be marked deleted and trip 2 (private, without times) to be live.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_logbook = m_dir.filePath(u"buch.rtq"_s);
        OpenLogbook lb;
        lb.diePerson.setNachname(u"Müller"_s);
        lb.alleFahrten.Add(u"05.11.2007"_s, u"08:15"_s, u"05.11.2007"_s, u"10:00"_s, u"Berlin"_s,
            u"Hamburg"_s, u"Besuch; Angebot"_s, u"120"_s, false, {});
        lb.alleFahrten.Add(u"06.11.2007"_s, {}, u"06.11.2007"_s, {}, u"Hamburg"_s, u"Berlin"_s,
            u"Rückfahrt"_s, u"120"_s, true, {});
        lb.alleFahrten.Remove(1);
        const Result saved = modFiles::saveFile(lb, m_logbook, false);
        ASSERT_TRUE(saved.ok()) << saved.message().toStdString();
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The export the desktop program writes after loading the same file.
    QByteArray desktopExport(QChar delimiter, bool withDeleted)
    {
        // Reads the saved file anew and exports it with the library into desktop.csv; the command
        // line's export must give exactly these bytes.
        modFiles::LogbookData data;
        EXPECT_TRUE(modFiles::readLogbookFile(m_logbook, data).ok());
        const QString out = path(u"desktop.csv"_s);
        EXPECT_TRUE(modFiles::exportFahrten(data.alleFahrten, out, delimiter, withDeleted).ok());
        return readAll(out);
    }

    QTemporaryDir m_dir;
    QString m_logbook;
};

} // namespace

TEST_F(Cli, CheckAcceptsALogbookAndRefusesOtherFiles)
{
    const CliRun ok = runCli({ u"check"_s, m_logbook });
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_TRUE(ok.err.isEmpty());

    QByteArray bytes = readAll(m_logbook);
    QFile cut(path(u"halb.rtq"_s));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Cutting the file at half its size drops the block end lines, so check must refuse it.
    cut.write(bytes.left(bytes.size() / 2)); // end lines of the blocks are gone
    cut.close();

    for (const QString &bad : { cut.fileName(), path(u"fehlt.rtq"_s) }) {
        const CliRun r = runCli({ u"check"_s, bad });
        EXPECT_EQ(r.exitCode, 1) << bad.toStdString();
        EXPECT_TRUE(r.err.startsWith(bad.toUtf8() + ": ")) << r.err.toStdString();
        // The message has to say more than "path: ", so a bare path is not accepted as a reason.
        EXPECT_GT(r.err.size(), bad.toUtf8().size() + 3);
    }
}

TEST_F(Cli, CheckSortsTheLogbookFixtures)
{
    const QDir fixtures(QStringLiteral(RUTAVO_TEST_DATA_DIR "/logbook"));
    const QStringList files = fixtures.entryList({ u"*.rtq"_s }, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        const CliRun r = runCli({ u"check"_s, fixtures.filePath(name) });
        // Fixtures named broken_* must fail with exactly one line on stderr; all the others must
        // pass with stderr empty.
        const bool broken = name.startsWith(u"broken_"_s);
        EXPECT_EQ(r.exitCode, broken ? 1 : 0) << name.toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(r.err.isEmpty(), !broken) << name.toStdString();
        EXPECT_EQ(r.err.count('\n'), broken ? 1 : 0) << r.err.toStdString();
    }
}

TEST_F(Cli, ExportIsTheDesktopExport)
{
    const struct
    {
        QStringList options;
        QChar delimiter;
        bool withDeleted;
    } cases[] = {
        { {}, u';', false },
        { { u"--deleted"_s }, u';', true },
        { { u"--delimiter"_s, u"|"_s, u"--deleted"_s }, u'|', true },
        { { u"--delimiter=,"_s }, u',', false },
    };
    for (const auto &c : cases) {
        const QString out = path(u"cli.csv"_s);
        const CliRun r = runCli(QStringList { u"export"_s, m_logbook, out } + c.options);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QByteArray expected = desktopExport(c.delimiter, c.withDeleted);
        EXPECT_EQ(readAll(out), expected) << c.options.join(u' ').toStdString();
        // The header and the live trip give two lines; with --deleted the deleted trip adds a
        // third.
        EXPECT_EQ(expected.count('\n'), c.withDeleted ? 3 : 2);
    }
}

TEST_F(Cli, ExportReportsAFileItCannotWrite)
{
    // The folder "fehlt" does not exist, so the file cannot be created.
    const CliRun r = runCli({ u"export"_s, m_logbook, path(u"fehlt/x.csv"_s) });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.err.isEmpty());
}

TEST_F(Cli, DumpPrintsTheUnscrambledLinesAsUtf8)
{
    const CliRun r = runCli({ u"dump"_s, m_logbook });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = QString::fromUtf8(r.out).split(u'\n');
    EXPECT_TRUE(lines.contains(u"[voyages]"_s));
    EXPECT_TRUE(lines.contains(u"firma=|vorname=|nachname=Müller|plz=|ort=|land=|tel="_s));
    EXPECT_TRUE(lines.contains(u"id=2|abdat=06.11.2007|abort=Hamburg|abzeit=|andat=06.11.2007|"
                               u"anort=Berlin|anzeit=|priv=1|entf=120|zweck=Rückfahrt|del=0"_s));

    EXPECT_EQ(runCli({ u"dump"_s, path(u"fehlt.rtq"_s) }).exitCode, 1);
}

TEST_F(Cli, ExportNeverReplacesTheLogbookOrSomethingOtherThanAFile)
{
    const QByteArray logbook = readAll(m_logbook);
    const QString link = path(u"verweis.rtq"_s);
    // A symbolic link to the logbook: exporting through it must be refused just like exporting
    // onto the logbook itself.
    ASSERT_TRUE(QFile::link(m_logbook, link));
    for (const QString &target : { m_logbook, link }) {
        const CliRun r = runCli({ u"export"_s, m_logbook, target });
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("das Fahrtenbuch selbst")) << r.err.toStdString();
    }
    // The logbook's bytes are unchanged, and the link was not replaced by a regular file.
    EXPECT_EQ(readAll(m_logbook), logbook);
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    // A FIFO and a null device made here, never the system's own.
    const QString fifo = path(u"fifo.csv"_s);
    const QString device = path(u"null"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    // makeDevice returns a reason when it cannot create the node; the device case is then left
    // out, and the test is skipped at its end after the other checks.
    const std::optional<std::string> noDevice = makeDevice(device, 1, 3);
    QStringList targets { fifo };
    if (!noDevice)
        targets << device;
    for (const QString &target : targets) {
        const CliRun r = runCli({ u"export"_s, m_logbook, target });
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("keine gewöhnliche Datei")) << r.err.toStdString();
        struct stat st
        {
        };
        // The target still exists and is still not a regular file, so the export did not replace
        // it.
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode));
    }
    // "-" writes to standard output.
    const CliRun out = runCli({ u"export"_s, m_logbook, u"-"_s });
    EXPECT_EQ(out.exitCode, 0) << out.err.toStdString();
    EXPECT_EQ(out.out, desktopExport(u';', false));
    // "-" means standard output, never a file of that name in the working directory.
    EXPECT_FALSE(QFile::exists(path(u"-"_s)));
    if (noDevice)
        GTEST_SKIP() << "all but the device case were checked: " << *noDevice;
}

TEST_F(Cli, ReasonsNameWhatThePathIs)
{
    const QString fifo = path(u"fifo.rtq"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    for (const QString &command : { u"check"_s, u"dump"_s, u"export"_s }) {
        // The temporary folder itself is passed as the logbook, so each command must say that the
        // path is a folder.
        QStringList args { command, m_dir.path() };
        if (command == u"export"_s)
            args << path(u"a.csv"_s);
        CliRun r = runCli(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("ist ein Ordner")) << r.err.toStdString();
        args[1] = fifo;
        r = runCli(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("keine gewöhnliche Datei")) << r.err.toStdString();
    }
}

TEST_F(Cli, AFailedWriteToTheOutputEndsWithOne)
{
    // A full device made here: every write to it fails with "no space".
    const QString full = path(u"full"_s);
    if (const auto reason = makeDevice(full, 1, 7))
        GTEST_SKIP() << *reason;
    // Three ways of writing output: dump, the help text, and export to standard output.
    for (const QStringList &args : { QStringList { u"dump"_s, m_logbook },
             QStringList { u"--help"_s }, QStringList { u"export"_s, m_logbook, u"-"_s } }) {
        const CliRun r = runCli(args, full);
        EXPECT_EQ(r.exitCode, 1) << args.join(u' ').toStdString();
        // One wording, whichever way the output was written.
        EXPECT_EQ(QString::fromUtf8(r.err),
            u"rutavo-cli: Die Ausgabe konnte nicht vollständig geschrieben werden. Auf dem "
            u"Datenträger ist kein Platz mehr frei.\n"_s);
    }
}

// Started with its output closed (">&-"): the real cause, in German.
TEST_F(Cli, AClosedOutputIsNamed)
{
    for (const QStringList &args : { QStringList { u"dump"_s, m_logbook },
             QStringList { u"--help"_s }, QStringList { u"export"_s, m_logbook, u"-"_s } }) {
        QProcess p;
        // The command line becomes $0 and the arguments become "$@"; the ">&-" closes standard
        // output before exec, so the program starts without one.
        p.start(u"/bin/sh"_s,
            QStringList { u"-c"_s, u"exec \"$0\" \"$@\" >&-"_s, QStringLiteral(RUTAVO_CLI_PATH) }
                + args);
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 1) << args.join(u' ').toStdString();
        EXPECT_EQ(err,
            u"rutavo-cli: Die Ausgabe konnte nicht vollständig geschrieben werden. Die Ausgabe "
            u"ist geschlossen oder nicht zum Schreiben geöffnet.\n"_s);
    }
}

// A link to a file not yet there is written through, as a link to a file is: the link
// stays and the file it names is made.
TEST_F(Cli, ExportWritesThroughALinkToAFileNotYetThere)
{
    const QString target = path(u"ziel.csv"_s);
    const QString link = path(u"verweis.csv"_s);
    // The link target is relative, so it is resolved against the link's own folder, where ziel.csv
    // does not exist yet.
    ASSERT_TRUE(QFile::link(u"ziel.csv"_s, link));
    const CliRun r = runCli({ u"export"_s, m_logbook, link });
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(target), desktopExport(u';', false));

    // Through a link into a folder that is not there, the folder is named.
    const QString nowhere = path(u"nirgends.csv"_s);
    // The link points into the missing folder "fehlt"; the message must name that folder, and the
    // link must stay a link.
    ASSERT_TRUE(QFile::link(path(u"fehlt/ziel.csv"_s), nowhere));
    const CliRun missing = runCli({ u"export"_s, m_logbook, nowhere });
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(
        QString(u"Der Ordner \"%1\" existiert nicht."_s).arg(path(u"fehlt"_s)).toUtf8()))
        << missing.err.toStdString();
    EXPECT_TRUE(QFileInfo(nowhere).isSymLink());
}

TEST_F(Cli, DumpAndCheckShareTheLimits)
{
    // The fixture breaks a shared line-length limit, so check and dump must both refuse it.
    const QString data = QStringLiteral(RUTAVO_TEST_DATA_DIR) + u"/logbook/broken_huge_line.rtq"_s;
    EXPECT_EQ(runCli({ u"check"_s, data }).exitCode, 1);
    const CliRun dump = runCli({ u"dump"_s, data });
    EXPECT_EQ(dump.exitCode, 1);
    EXPECT_TRUE(dump.err.contains("zu lang")) << dump.err.toStdString();
}

// The fixture's logbook: trip 1 (120 km business, 5.11.2007) deleted, trip 2 (120 km private,
// 6.11.2007).
TEST_F(Cli, OverviewPrintsTheMonthTableAsTheWindowExportsIt)
{
    const CliRun year = runCli({ u"overview"_s, m_logbook, u"--year"_s, u"2007"_s });
    ASSERT_EQ(year.exitCode, 0) << year.err.toStdString();
    const QList<QByteArray> lines = year.out.split('\n');
    // Split at '\n', the output gives 15 parts: the header, 12 month rows, the sum row and the
    // empty part after the final newline; index 11 is November.
    ASSERT_EQ(lines.size(), 15);
    EXPECT_TRUE(lines[0].startsWith("Jahr;Monat;Fahrten;km gesch\xE4"
                                    "ftlich;"));
    // Each row ends in '\r' because lines end in CRLF and only '\n' was split off; only the live
    // private trip is counted, so the deleted business trip adds nothing and the business column
    // shows 0.
    EXPECT_EQ(lines[11], "2007;November;1;0;120;120;100,0;;\r");
    EXPECT_EQ(lines[13], "2007;Summe;1;0;120;120;100,0;;\r");

    // Without a year: every year with trips; an empty year is an empty table.
    EXPECT_EQ(runCli({ u"overview"_s, m_logbook }).out, year.out);
    const CliRun empty = runCli({ u"overview"_s, u"--year=2030"_s, m_logbook });
    EXPECT_EQ(empty.exitCode, 0);
    // A year without trips still prints its table, with zero counts and an empty field where a
    // ratio would stand.
    EXPECT_TRUE(empty.out.contains("2030;Summe;0;0;0;0;;;\r\n"));

    const CliRun missing = runCli({ u"overview"_s, path(u"fehlt.rtq"_s) });
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_FALSE(missing.err.isEmpty());
    EXPECT_TRUE(missing.out.isEmpty());
    QFile notLogbook(path(u"kein.rtq"_s));
    ASSERT_TRUE(notLogbook.open(QIODevice::WriteOnly));
    notLogbook.write("kein Fahrtenbuch\r\n");
    notLogbook.close();
    EXPECT_EQ(runCli({ u"overview"_s, notLogbook.fileName() }).exitCode, 2);
}

TEST_F(Cli, BadArgumentsShowTheUsageAndEndWithTwo)
{
    // Unknown command, missing or extra file arguments, a refused tab delimiter, options without
    // their value, a two-digit year and an unknown option: each must give the usage text and exit
    // code 2.
    const QList<QStringList> cases = {
        {},
        { u"pruefen"_s, m_logbook },
        { u"check"_s },
        { u"check"_s, m_logbook, m_logbook },
        { u"dump"_s },
        { u"export"_s, m_logbook },
        { u"export"_s, m_logbook, path(u"a.csv"_s), u"--delimiter"_s, u"\t"_s },
        { u"export"_s, m_logbook, path(u"a.csv"_s), u"--delimiter"_s },
        { u"export"_s, m_logbook, path(u"a.csv"_s), u"--quote"_s },
        { u"overview"_s },
        { u"overview"_s, m_logbook, u"--year"_s },
        { u"overview"_s, m_logbook, u"--year"_s, u"07"_s },
        { u"overview"_s, m_logbook, u"--month"_s, u"1"_s },
    };
    for (const QStringList &args : cases) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains("Aufruf:")) << args.join(u' ').toStdString();
    }
    // None of the refused exports may create the target file.
    EXPECT_FALSE(QFile::exists(path(u"a.csv"_s)));
}

TEST_F(Cli, HelpAndVersionAnswerOnStandardOutput)
{
    const CliRun help = runCli({ u"--help"_s });
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("rutavo-cli export"));
    EXPECT_TRUE(help.err.isEmpty());
    for (const QString &option : { u"--version"_s, u"-v"_s }) {
        const CliRun version = runCli({ option });
        EXPECT_EQ(version.exitCode, 0);
        // The version line is built from the same ProgramInfo text that the program prints.
        EXPECT_EQ(QString::fromUtf8(version.out),
            u"rutavo-cli (Rutavo) "_s + QString::fromUtf16(ProgramInfo::versionText) + u'\n');
    }
}

TEST(CliVerify, NamesEveryChangeMadeOutsideTheProgramAndTheStatusSays)
{
    const auto fixture = [](const char *name) {
        return QStringLiteral(RUTAVO_TEST_DATA_DIR "/logbook/") + QLatin1StringView(name);
    };
    const struct
    {
        const char *file;
        int exitCode;
        const char *says;
    } cases[] = {
        { "sealed.rtq", 0, "Keine Auffälligkeiten gefunden." },
        { "tamper_distance.rtq", 3, "Die Prüfkette bricht bei Fahrt 3:" },
        { "tamper_removed.rtq", 3, "Die Prüfkette bricht bei Fahrt 4 (in der Datei Nr. 5):" },
        { "tamper_undeleted.rtq", 3,
            "Die Löschung von Fahrt 2 wurde außerhalb des Programms zurückgenommen." },
        { "tamper_recomputed.rtq", 3, "Die Prüfkette bricht bei Fahrt 4:" },
        { "chain.rtq", 0, "Prüfkette: intakt für die gespeicherten Fahrten 1–12" },
        { "a3_undone.rtq", 3, "Der Kettenkopf passt nicht zur Datei: nach Fahrt 12" },
        { "a5_mode.rtq", 3, "der Modus des Fahrtenbuchs" },
        { "a6_deleted.rtq", 3, "Fahrt 5 wurde außerhalb des Programms gelöscht" },
        { "broken_bad_date.rtq", 2, "" },
        { "does-not-exist.rtq", 2, "" },
    };
    // Where says is empty, contains() always holds, so only the exit code is checked for those
    // files.
    for (const auto &c : cases) {
        const CliRun r = runCli({ u"verify"_s, fixture(c.file) });
        EXPECT_EQ(r.exitCode, c.exitCode) << c.file << "\n"
                                          << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(c.says)) << c.file << "\n" << r.out.toStdString();
    }
    const CliRun sealed = runCli({ u"verify"_s, fixture("sealed.rtq") });
    // A sealed logbook reports both its checksum line and the in-program change history.
    EXPECT_TRUE(sealed.out.contains("Prüfsumme der Fahrten 1–7: 0D5C 96B3 ADF1 D34B"))
        << sealed.out.toStdString();
    EXPECT_TRUE(sealed.out.contains("Fahrt 2 am 07.02.2026 10:14 geändert, neu als Fahrt 6."));
}

TEST(CliVerify, AFingerprintFromAPrintoutTellsWhetherTheTripsUpToItAreUnchanged)
{
    const QString sealed = QStringLiteral(RUTAVO_TEST_DATA_DIR "/logbook/sealed.rtq");
    const QString changed = QStringLiteral(RUTAVO_TEST_DATA_DIR "/logbook/tamper_distance.rtq");
    // The value of trip 4, as printed on a cover page when the logbook had four trips.
    const QString printed = u"d9f0 a53a 12c6 b51e"_s;
    // The separate form "--fingerprint value" is checked here, and the "--fingerprint=value" form
    // on the changed file below.
    const CliRun same = runCli({ u"verify"_s, sealed, u"--fingerprint"_s, printed });
    EXPECT_EQ(same.exitCode, 0) << same.out.toStdString();
    // Trip 2 was edited in the program after that print: said, and where to look.
    EXPECT_TRUE(same.out.contains("die Fahrten 1–4 wurden seit dem Druck nicht außerhalb des "
                                  "Programms geändert. Im Programm wurde seitdem Fahrt 2 "
                                  "gelöscht oder geändert; wann und wie, steht unter "
                                  "„Änderungen“ im Prüfbericht."))
        << same.out.toStdString();
    const CliRun before = runCli({ u"verify"_s, changed, u"--fingerprint="_s + printed });
    EXPECT_EQ(before.exitCode, 3);
    EXPECT_TRUE(before.out.contains("bricht davor bei Fahrt 3")) << before.out.toStdString();
    const CliRun unknown
        = runCli({ u"verify"_s, sealed, u"--fingerprint"_s, u"0000 0000 0000 0001"_s });
    EXPECT_EQ(unknown.exitCode, 3);
    EXPECT_TRUE(unknown.out.contains("passt zu keiner Fahrt"));
    // A malformed fingerprint is a usage error (2); a well-formed one that matches no trip is a
    // finding (3).
    EXPECT_EQ(runCli({ u"verify"_s, sealed, u"--fingerprint"_s, u"xyz"_s }).exitCode, 2);

    // Printed with trip 4 deleted after the newest trip; the deletion then undone in the file
    // and the head computed anew: the chain reads intact, the printout's fingerprint does not.
    const QString undone = QStringLiteral(RUTAVO_TEST_DATA_DIR "/logbook/a3_undone_head.rtq");
    // The chain alone reads intact for this file; only the printed fingerprint shows the change.
    EXPECT_EQ(runCli({ u"verify"_s, undone }).exitCode, 0);
    const CliRun printedBefore
        = runCli({ u"verify"_s, undone, u"--fingerprint"_s, u"0D54 DFC3 D462 B911"_s });
    EXPECT_EQ(printedBefore.exitCode, 3) << printedBefore.out.toStdString();
    EXPECT_TRUE(printedBefore.out.contains("passt zu keiner Fahrt"))
        << printedBefore.out.toStdString();
}
