/*
 * Carries out the rutavo-cli commands. run picks a handler by the first argument; each handler
 * parses its own options and operands, reads logbook or import files through modFiles or
 * ImportFile, and writes results to `out` and reasons to `err`. Text goes through print, which
 * keeps the first write error in g_outputError; finishOutput then flushes `out` and turns any kept
 * error into exit code 1. The export to "-" and the overview write straight to the descriptor
 * through OutputDevice, so `out` is flushed before that device is made. Wrong calls end in
 * badArguments, which prints the usage and returns 2.
 */
#include "CliCommands.h"

#include "common/CommandLine.h"
#include "export/exportFahrten.h"
#include "import/ImportFile.h"
#include "import/KnownPlaces.h"
#include "overview/OverviewCsv.h"
#include "overview/YearOverview.h"
#include "proof/PlausibilityCheck.h"
#include "proof/PlausibilityReport.h"
#include "storage/FileTools.h"
#include "storage/modFiles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace cli {

namespace {

// The first error of a write to the output, 0 while there was none.
int g_outputError = 0;

// Writes the text as UTF-8. A short write keeps only the first failure, taking errno or EIO when
// errno is 0; nothing resets it, so a later successful write does not clear it.
void print(std::FILE *stream, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    if (std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stream)
            != static_cast<size_t>(utf8.size())
        && g_outputError == 0)
        g_outputError = errno != 0 ? errno : EIO;
}

// What was printed to `out` must have arrived: a full disk or a closed pipe ends with 1.
int finishOutput(std::FILE *out, std::FILE *err)
{
    // Bytes still buffered can only fail at the flush, so its error counts too; an error already
    // kept from print wins over it.
    if (std::fflush(out) != 0 && g_outputError == 0)
        g_outputError = errno != 0 ? errno : EIO;
    if (g_outputError == 0)
        return Ok;
    // Any CRLF in the system's reason becomes a space, so the message stays on one terminal line.
    QString reason = FileTools::outputFailure(FileTools::systemError(g_outputError));
    reason.replace(u"\r\n"_s, u" "_s);
    print(err, u"rutavo-cli: %1\n"_s.arg(reason));
    return Failed;
}

// Standard output as a device for the export writer, with the system's reason on failure.
class OutputDevice : public QIODevice
{
public:
    // Opened at once and unbuffered, so each write of the export writer reaches writeData
    // directly. The class never closes the descriptor.
    explicit OutputDevice(int fd)
        : m_fd(fd)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    // A write-only device: any read fails.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // Loops until all `size` bytes are out, because write may take fewer. EINTR repeats the
        // same call, and a write of 0 bytes counts as EIO. Example: size 10, the first write takes
        // 6, the second takes the remaining 4, and 10 is returned.
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::write(m_fd, data + done, static_cast<size_t>(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                setErrorString(FileTools::systemError(n == 0 ? EIO : errno));
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    int m_fd;
};

// The output names the logbook itself, also through another name or a link.
bool sameFile(const QString &a, const QString &b)
{
    // Both paths must stat, so a target that does not exist yet is never the same file. Equal
    // device and inode catch a second path, a hard link or a symbolic link, since stat follows
    // links.
    struct stat sa
    {
    };
    struct stat sb
    {
    };
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0
        && ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev
        && sa.st_ino == sb.st_ino;
}

// Prints the reason, a blank line and the full usage text, then returns 2.
int badArguments(std::FILE *err, const QString &why)
{
    print(err, u"rutavo-cli: %1\n\n"_s.arg(why) + usageText());
    return BadArguments;
}

int fail(std::FILE *err, const QString &file, const Result &r)
{
    QString reason = r.message();
    reason.replace(u"\r\n"_s, u" "_s);
    if (reason.isEmpty())
        reason = u"Die Datei konnte nicht gelesen werden."_s;
    const QString linePrefix = u"Zeile %1"_s.arg(r.line());
    if (r.line() > 0 && !reason.startsWith(linePrefix))
        reason = linePrefix + u": "_s + reason;
    print(err, u"%1: %2\n"_s.arg(file, reason));
    return Failed;
}

// Only the read result counts; the data read is dropped.
int check(const QStringList &args, std::FILE *err)
{
    if (args.size() != 1)
        return badArguments(err, u"check erwartet genau eine Datei."_s);
    modFiles::LogbookData data;
    const Result r = modFiles::readLogbookFile(args[0], data);
    return r.ok() ? Ok : fail(err, args[0], r);
}

// The exit code comes from finishOutput, so a lost output gives 1 even after a good read.
int dump(const QStringList &args, std::FILE *out, std::FILE *err)
{
    if (args.size() != 1)
        return badArguments(err, u"dump erwartet genau eine Datei."_s);
    QStringList lines;
    const Result r = modFiles::readUnscrambledLines(args[0], lines);
    if (!r.ok())
        return fail(err, args[0], r);
    for (const QString &line : lines)
        print(out, line + u'\n');
    return finishOutput(out, err);
}

// The fingerprint may follow as the next argument or after "="; a later one replaces an earlier
// one. A second file or any other "--" argument is a wrong call.
int verify(const QStringList &args, std::FILE *out, std::FILE *err)
{
    QString file;
    QString fingerprint;
    bool hasFingerprint = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // A trailing "--fingerprint" without a value fails this test and falls through to the "--"
        // branch below, a wrong call.
        if (a == u"--fingerprint"_s && i + 1 < args.size()) {
            fingerprint = args[++i];
            hasFingerprint = true;
        } else if (a.startsWith(u"--fingerprint="_s)) {
            // 14 is the length of "--fingerprint=".
            fingerprint = a.mid(14);
            hasFingerprint = true;
        } else if (a.startsWith(u"--"_s) || !file.isEmpty()) {
            return badArguments(err, u"verify erwartet eine Datei und wahlweise --fingerprint."_s);
        } else {
            file = a;
        }
    }
    if (file.isEmpty())
        return badArguments(err, u"verify erwartet eine Datei und wahlweise --fingerprint."_s);

    modFiles::LogbookData data;
    if (const Result r = modFiles::readLogbookFile(file, data); !r.ok()) {
        fail(err, file, r);
        // An unreadable file ends with 2 (Unreadable), not with the 1 that fail returns.
        return Unreadable;
    }
    const PlausibilityCheck check(data.alleFahrten, data.dieEinstellungen);
    QStringList lines = PlausibilityReport::lines(
        check, data.alleFahrten, QFileInfo(file).fileName(), QDateTime::currentDateTime());
    int status = check.exitStatus();
    // Extra lines of the head: after its last line, before the first section.
    qsizetype head = lines.indexOf(QString());
    if (head < 0)
        head = lines.size();
    if (data.renumbered)
        lines.insert(head++,
            u"Hinweis: Die Fahrten der Datei waren nicht von 1 an fortlaufend nummeriert; sie "
            u"wurden beim Lesen neu nummeriert."_s);
    if (hasFingerprint) {
        const auto match = PlausibilityReport::matchFingerprint(
            check, data.alleFahrten, data.dieEinstellungen, fingerprint);
        // A malformed fingerprint is a wrong call (2), and nothing is printed to `out`.
        if (!match.wellFormed)
            return badArguments(err, match.text);
        lines.insert(head, u"Prüfsumme vom Ausdruck: "_s + match.text);
        // A mismatch replaces any plausibility status with 3.
        if (!match.unchanged)
            status = ChainBroken;
    }
    print(out, lines.join(u'\n') + u'\n');
    // A lost output wins over the verify status and gives 1.
    return finishOutput(out, err) == Ok ? status : Failed;
}

// The last delimiter given wins. "--deleted" can stand anywhere among the operands.
int exportCsv(const QStringList &args, std::FILE *out, std::FILE *err)
{
    QStringList files;
    QChar delimiter = u';';
    bool withDeleted = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        QString value;
        if (a == u"--deleted"_s) {
            withDeleted = true;
            continue;
        }
        if (a == u"--delimiter"_s) {
            if (++i >= args.size())
                return badArguments(err, u"--delimiter braucht ein Trennzeichen."_s);
            value = args[i];
        } else if (a.startsWith(u"--delimiter="_s)) {
            value = a.mid(12);
        } else if (a.startsWith(u"--"_s)) {
            return badArguments(err, u"Unbekannte Option %1."_s.arg(a));
        } else {
            files << a;
            continue;
        }
        // An empty value such as "--delimiter=" fails on its size before value[0] is read.
        if (value.size() != 1 || !modFiles::isExportDelimiter(value[0]))
            return badArguments(
                err, u"Trennzeichen muss ; , oder | sein, nicht \"%1\"."_s.arg(value));
        delimiter = value[0];
    }
    // Exactly two operands: the logbook and the target, where "-" means standard output.
    if (files.size() != 2)
        return badArguments(err, u"export erwartet eine Fahrtenbuchdatei und eine Zieldatei."_s);

    const bool toStdout = files[1] == u"-"_s;
    // Refused before anything is read when the target resolves to the logbook itself.
    if (!toStdout && sameFile(files[0], files[1])) {
        return fail(err, files[1],
            Result::failure(u"Die Zieldatei ist das Fahrtenbuch selbst; es wird nicht "
                            u"überschrieben. Bitte geben Sie eine andere Zieldatei an."_s));
    }
    modFiles::LogbookData data;
    const Result read = modFiles::readLogbookFile(files[0], data);
    if (!read.ok())
        return fail(err, files[0], read);
    if (toStdout) {
        // Flushed first, or bytes still in the stdio buffer would arrive after those OutputDevice
        // writes straight to the descriptor.
        std::fflush(out);
        OutputDevice device(fileno(out));
        const Result written
            = modFiles::exportFahrten(data.alleFahrten, device, delimiter, withDeleted);
        if (!written.ok()) {
            // The reason is printed without a file name, because the target is standard output.
            QString reason = written.message();
            reason.replace(u"\r\n"_s, u" "_s);
            print(err, u"rutavo-cli: %1\n"_s.arg(reason));
            return Failed;
        }
        return Ok;
    }
    const Result written
        = modFiles::exportFahrten(data.alleFahrten, files[1], delimiter, withDeleted);
    return written.ok() ? Ok : fail(err, files[1], written);
}

// One CSV field: quoted when it holds the delimiter, a quote or a line break.
QString csvField(const QString &value)
{
    // Quotes only for a comma, a quote or a line break, because the candidates output always uses
    // commas. Inner quotes are doubled, so a"b becomes "a""b".
    if (!value.contains(u',') && !value.contains(u'"') && !value.contains(u'\n')
        && !value.contains(u'\r'))
        return value;
    QString quoted = value;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

// Every option takes a value, after "=" or as the next argument. Any argument not starting with
// "--" is an import file.
int candidates(const QStringList &args, std::FILE *out, std::FILE *err)
{
    QStringList files;
    ImportFile::Options options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        QString option, value;
        if (a.startsWith(u"--"_s)) {
            const qsizetype eq = a.indexOf(u'=');
            option = eq < 0 ? a : a.left(eq);
            if (eq >= 0)
                value = a.mid(eq + 1);
            else if (i + 1 < args.size())
                value = args[++i];
            else
                return badArguments(err, u"%1 braucht einen Wert."_s.arg(option));
        } else {
            files << a;
            continue;
        }
        bool ok = false;
        if (option == u"--stop-minutes"_s) {
            options.split.stopMinutes = value.toInt(&ok);
            // toInt fails on non-numbers; the range is 1 minute up to a day of 1440.
            if (!ok || options.split.stopMinutes < 1 || options.split.stopMinutes > 24 * 60)
                return badArguments(err, u"--stop-minutes erwartet Minuten von 1 bis 1440."_s);
        } else if (option == u"--stop-metres"_s) {
            options.split.stopMetres = value.toInt(&ok);
            if (!ok || options.split.stopMetres < 10 || options.split.stopMetres > 100000)
                return badArguments(err, u"--stop-metres erwartet Meter von 10 bis 100000."_s);
        } else if (option == u"--mapping"_s) {
            options.mappingText = value;
        } else {
            return badArguments(err, u"Unbekannte Option %1."_s.arg(option));
        }
    }
    if (files.isEmpty())
        return badArguments(err, u"candidates erwartet mindestens eine Datei."_s);

    KnownPlaces places;
    QList<ImportNote> placeNotes;
    // A failing place list is only reported; the import goes on with the places as load left them.
    if (const Result r = places.load(KnownPlaces::defaultPath(), placeNotes); !r.ok())
        print(err, u"rutavo-cli: %1\n"_s.arg(r.message()));
    for (const ImportNote &n : placeNotes)
        print(err, u"%1: Zeile %2: %3\n"_s.arg(n.fileName).arg(n.line).arg(n.text));

    int status = Ok;
    // The header is printed before any file is read, so it appears even when every file fails.
    print(out, u"departure,arrival,from,to,km,source\n"_s);
    const QString timeForm = u"dd.MM.yyyy hh:mm"_s;
    for (const QString &file : files) {
        ImportFile::Outcome o = ImportFile::read(file, options);
        if (!o.result.ok()) {
            fail(err, file, o.result);
            // An unreadable file sets status 2, but the remaining files are still read.
            status = BadArguments;
            continue;
        }
        for (const ImportNote &n : o.notes) {
            if (n.line > 0)
                print(err, u"%1: Zeile %2: %3\n"_s.arg(file).arg(n.line).arg(n.text));
            else
                print(err, u"%1: %2\n"_s.arg(file, n.text));
        }
        ImportFile::nameKnownPlaces(o.candidates, places);
        for (const Candidate &c : o.candidates) {
            // Times as dd.MM.yyyy hh:mm, places quoted as needed, km through QString::number, and
            // source as it stands.
            print(out,
                QStringList { c.departure.toString(timeForm), c.arrival.toString(timeForm),
                    csvField(c.from), csvField(c.to), QString::number(c.km), c.source }
                        .join(u',')
                    + u'\n');
        }
    }
    const int written = finishOutput(out, err);
    // A lost output (1) takes precedence over the 2 of an unreadable file.
    return written == Ok ? status : written;
}

int overview(const QStringList &args, std::FILE *out, std::FILE *err)
{
    QString file;
    std::optional<int> year;
    const QString usage = u"overview erwartet eine Datei und wahlweise --year JJJJ."_s;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        QString value;
        if (a == u"--year"_s) {
            if (++i >= args.size())
                return badArguments(err, u"--year braucht eine Jahreszahl."_s);
            value = args[i];
        } else if (a.startsWith(u"--year="_s)) {
            value = a.mid(7);
        } else if (a.startsWith(u"--"_s) || !file.isEmpty()) {
            return badArguments(err, usage);
        } else {
            file = a;
            continue;
        }
        bool ok = false;
        const int y = value.toInt(&ok);
        // Only four characters giving at least 1000 pass: "0999" has four characters but gives
        // 999, and "25" fails on its size.
        if (!ok || value.size() != 4 || y < 1000)
            return badArguments(
                err, u"Die Jahreszahl muss vierstellig sein, nicht \"%1\"."_s.arg(value));
        year = y;
    }
    if (file.isEmpty())
        return badArguments(err, usage);

    modFiles::LogbookData data;
    if (const Result r = modFiles::readLogbookFile(file, data); !r.ok()) {
        fail(err, file, r);
        // An unreadable logbook ends with 2, not with the 1 that fail returns.
        return Unreadable;
    }
    YearOverview sums;
    // The sums start from the vehicle's starting kilometre reading.
    sums.rebuild(data.alleFahrten, data.dasKFZ.anfangsKM());
    QList<int> years;
    if (year) {
        years << *year;
    } else {
        // Every year with trips, the oldest first.
        years = sums.years(0);
        years.removeFirst();
        std::reverse(years.begin(), years.end());
    }
    // Flushed for the same reason as in exportCsv before writing straight to the descriptor.
    std::fflush(out);
    OutputDevice device(fileno(out));
    const Result written = OverviewCsv::write(sums, years, device);
    if (!written.ok()) {
        QString reason = written.message();
        reason.replace(u"\r\n"_s, u" "_s);
        print(err, u"rutavo-cli: %1\n"_s.arg(reason));
        return Failed;
    }
    return Ok;
}

} // namespace

// The help of rutavo-cli, built from its table in CommandLine.
QString usageText()
{
    return CommandLine::helpText(CommandLine::cli());
}

// Help and version print to `out` through finishOutput, so a closed output gives 1. check is the
// only command that is not given `out`. Any other first argument, also an option such as "-x", is
// an unknown command with code 2.
int run(const QStringList &args, std::FILE *out, std::FILE *err)
{
    if (args.isEmpty())
        return badArguments(err, u"Kein Befehl angegeben."_s);
    const QString &command = args[0];
    const QStringList rest = args.mid(1);
    if (command == u"--help"_s || command == u"-h"_s || command == u"help"_s) {
        print(out, usageText());
        return finishOutput(out, err);
    }
    if (command == u"--version"_s || command == u"-v"_s) {
        print(out, CommandLine::versionLine(CommandLine::cli()) + u'\n');
        return finishOutput(out, err);
    }
    if (command == u"check"_s)
        return check(rest, err);
    if (command == u"export"_s)
        return exportCsv(rest, out, err);
    if (command == u"dump"_s)
        return dump(rest, out, err);
    if (command == u"verify"_s)
        return verify(rest, out, err);
    if (command == u"candidates"_s)
        return candidates(rest, out, err);
    if (command == u"overview"_s)
        return overview(rest, out, err);
    return badArguments(err, u"Unbekannter Befehl %1."_s.arg(command));
}

} // namespace cli
