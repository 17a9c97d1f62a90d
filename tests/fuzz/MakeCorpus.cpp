// Writes the seed corpus: logbook files as the program writes them, damaged variants,
// their unscrambled text (the fuzz entries also scramble an input line by line), and
// settings files. Usage: fuzz_make_corpus <corpus folder>
#include "storage/Windows1252.h"
#include "storage/modCrypt.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>

namespace {

// Root folder of the corpus, set once by main from its argument before any file is written; every
// file lands in a subfolder of it.
QString g_root;

// Creates the subfolder, with any missing parents, then writes the whole byte array. A failed open
// or a short write ends the program with exit code 1, so a half-written corpus never looks like a
// successful run.
void put(const QString &subdir, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(g_root + u'/' + subdir);
    QFile f(g_root + u'/' + subdir + u'/' + name);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qUtf8Printable(f.fileName()));
        std::exit(1);
    }
}

// Frames the records with the block's name line "[name]" both before and after them, each with two
// empty lines on either side. For example, block("car", { kCar }) gives 11 lines: two empty,
// "[car]", two empty, the record, two empty, "[car]", two empty.
QStringList block(const QString &name, const QStringList &records)
{
    const QString head = u'[' + name + u']';
    QStringList lines { QString(), QString(), head, QString(), QString() };
    lines << records;
    lines << QString() << QString() << head << QString() << QString();
    return lines;
}

// Encodes each line to Windows-1252 on its own and, if asked, scrambles it in place. The line end
// is appended after the scramble, so the end bytes stay plain between scrambled lines. The default
// is CRLF; "\n" gives the LF-only variants.
QByteArray join(const QStringList &lines, bool scramble, const char *eol = "\r\n")
{
    QByteArray out;
    for (const QString &line : lines) {
        QByteArray b = Windows1252::encode(line);
        if (scramble)
            modCrypt::encryptBytes(b.data(), b.size());
        out += b;
        out += eol;
    }
    return out;
}

// Only profmod varies between the seeds: "0" for the usual files, "1" for professional.rtq.
QString settingsRecord(const QString &profmod = QStringLiteral("0"))
{
    return QStringLiteral("profmod=%1|beschreibung=Dienstwagen|diaetab=20|diaetabh=8|diaethber=1")
        .arg(profmod);
}

// Holds umlauts, ß and "&", so non-ASCII text passes through the Windows-1252 encoding in the
// person block.
const QString kPerson = QStringLiteral(
    "firma=Müller & Söhne "
    "GmbH|vorname=Jörg|nachname=Weiß|plz=80331|ort=München|land=Deutschland|tel=089 1234");
const QString kCar = QStringLiteral("id=1|anfkm=12500|ausgDat=01.02.2005|ausBeh=KVR "
                                    "München|standard=1|kennzeichen=M-AB 123|zulDat=15.01.2005");

// Builds one voyages record with its fields in a fixed order. The deletion flag is written as "1"
// or "0", and the purpose can be given so that a seed can carry odd text.
QString trip(int id, const QString &abdat, const QString &andat, bool del = false,
    const QString &zweck = QStringLiteral("Kundentermin"))
{
    return QStringLiteral(
        "id=%1|abdat=%2|abort=München|abzeit=08:15|andat=%3|anort=Augsburg|anzeit=09:40|"
        "priv=0|entf=67|zweck=%4|del=%5")
        .arg(QString::number(id), abdat, andat, zweck,
            del ? QStringLiteral("1") : QStringLiteral("0"));
}

// Builds a template record, with the template's name in the id field. The dates may also be bare
// times such as "00:00:00", as writeLogbooks uses them.
QString vorlage(const QString &name, const QString &abdat, const QString &andat)
{
    return QStringLiteral(
        "id=%1|abdat=%2|abort=Büro|abzeit=07:30|andat=%3|anort=Lager Nord|anzeit=08:00|"
        "priv=1|entf=12|zweck=Material holen")
        .arg(name, abdat, andat);
}

// Five blocks in the order settings, person, car, templates, voyages. The first three always hold
// one record; templates and voyages hold whatever lists are passed, which may be empty.
QStringList logbook(const QStringList &templates, const QStringList &trips,
    const QString &settings = settingsRecord())
{
    return block(QStringLiteral("settings"), { settings })
        + block(QStringLiteral("person"), { kPerson }) + block(QStringLiteral("car"), { kCar })
        + block(QStringLiteral("templates"), templates) + block(QStringLiteral("voyages"), trips);
}

void writeLogbooks()
{
    const QString d = QStringLiteral("logbook");
    const QStringList templates { vorlage(QStringLiteral("Lager"), QStringLiteral("00:00:00"),
                                      QStringLiteral("00:00:00")),
        vorlage(QStringLiteral("Messe"), QStringLiteral("05.11.2007"),
            QStringLiteral("05.11.2007 18:30:00")) };
    const QStringList trips { trip(1, QStringLiteral("05.11.2007"), QStringLiteral("05.11.2007")),
        trip(2, QStringLiteral("06.11.2007"), QStringLiteral("07.11.2007"), true),
        trip(3, QStringLiteral("31.12.2007"), QStringLiteral("01.01.2008"), false,
            QStringLiteral("Jahresabschluss, A,B \"Zitat\" €")) };
    // The reference logbook. The damaged variants below start from it, so each one differs from
    // full.rtq only by its own damage.
    const QStringList full = logbook(templates, trips);

    // Zero bytes: the smallest possible input.
    put(d, QStringLiteral("empty.rtq"), QByteArray());
    // Every block present, with no templates and no trips.
    put(d, QStringLiteral("new.rtq"), join(logbook({}, {}), true));
    put(d, QStringLiteral("full.rtq"), join(full, true));
    // The same lines as full.rtq, unscrambled, for the entries that scramble an input line by line
    // themselves.
    put(d, QStringLiteral("full.txt"), join(full, false));
    put(d, QStringLiteral("professional.rtq"),
        join(logbook(templates, trips, settingsRecord(QStringLiteral("1"))), true));
    // Only line ends and no content: 40 CRLF pairs here, 40 LF bytes in the next file.
    put(d, QStringLiteral("crlf_only.rtq"), QByteArray("\r\n").repeated(40));
    put(d, QStringLiteral("lf_only.rtq"), QByteArray("\n").repeated(40));
    put(d, QStringLiteral("full_lf.rtq"), join(full, true, "\n"));
    // 64 NUL bytes, no line end at all.
    put(d, QStringLiteral("nul_only.rtq"), QByteArray(64, '\0'));
    QByteArray withNul = join(full, true);
    // Overwrites every 97th byte with NUL, starting at offset 7 (7, 104, 201, ...). This hits
    // scrambled text and line ends alike.
    for (qsizetype i = 7; i < withNul.size(); i += 97)
        withNul[i] = '\0';
    put(d, QStringLiteral("full_nul.rtq"), withNul);

    // Two-digit years, times after them, IDs with leading zeros and out of order.
    put(d, QStringLiteral("old_dates.rtq"),
        join(logbook({ vorlage(QStringLiteral("Alt"), QStringLiteral("05.03.07 12:00"),
                         QStringLiteral("05.03.95")) },
                 { trip(7, QStringLiteral("05.03.07 10:00"), QStringLiteral("05.03.95")),
                     QStringLiteral("id=003|abdat=1.2.29|abort=A|abzeit=|andat=01.02.30|anort=B|"
                                    "anzeit=|priv=1|entf=5|zweck=|del=0") }),
            true));
    // Unscrambled records that break the rules. They include a date 31.02, two trips with id 1, id
    // 40000, a trip with only three fields, a template with no date, and settings with a
    // non-numeric diaetab.
    put(d, QStringLiteral("bad_records.txt"),
        join(logbook({ vorlage(QStringLiteral("X"), QStringLiteral("kein Datum"), QString()) },
                 { trip(1, QStringLiteral("31.02.2007"), QString()),
                     trip(1, QStringLiteral("01.01.2007"), QStringLiteral("01.01.2007")),
                     QStringLiteral("id=40000|abdat=01.01.2007|andat=01.01.2007") },
                 QStringLiteral("profmod=1|diaetab=x|diaetabh=99999")),
            false));
    // Names of later fields inside earlier values.
    put(d, QStringLiteral("field_names_in_values.txt"),
        join(logbook(
                 { QStringLiteral(
                     "id=V|abdat=00:00:00|abort=x andat=01.01.2001|andat=00:00:00|zweck=priv=1") },
                 { QStringLiteral(
                     "id=1|abdat=01.01.2007|abort=abzeit=11:11 del=1|abzeit=08:00|andat=01.01.2007|"
                     "anort=zweck=|anzeit=|priv=0|entf=1|zweck=z|del=0") }),
            false));

    // Found by the round trip: a value holding "abzeit=" took the place of the real field
    // once the save had put the fields in their usual order.
    put(d, QStringLiteral("field_before_its_name_in_a_value.txt"),
        join(logbook({},
                 { QStringLiteral(
                     "id=1|abzeit=08:00|abdat=01.01.2007|abort=Halle abzeit=23:59|andat=01.01.2007|"
                     "anort=L|anzeit=09:00|priv=0|entf=1|zweck=z|del=0") }),
            false));

    // The five code points Windows-1252 leaves undefined, and every other byte, in values.
    QString allBytes;
    // Byte 0 is left out by starting at 1. "|", CR and LF are left out because they separate
    // fields and lines. Each remaining byte is turned into its Unicode character, and join encodes
    // it back.
    for (int c = 1; c < 256; ++c) {
        if (c != '|' && c != '\r' && c != '\n')
            allBytes += Windows1252::toUnicode(static_cast<unsigned char>(c));
    }
    put(d, QStringLiteral("all_bytes.rtq"),
        join(logbook({},
                 { trip(1, QStringLiteral("01.01.2007"), QStringLiteral("01.01.2007"), false,
                     allBytes) }),
            true));
    // The five bytes are inserted after join, so they sit raw in the middle of the scrambled
    // stream, neither encoded nor scrambled, and may split a line.
    QByteArray undefinedRaw = join(logbook({}, {}), true);
    undefinedRaw.insert(undefinedRaw.size() / 2, "\x81\x8d\x8f\x90\x9d");
    put(d, QStringLiteral("undefined_raw.rtq"), undefinedRaw);

    // Line lengths around the reader's limit; the fuzzers run with a smaller max_len.
    put(d, QStringLiteral("long_line.rtq"),
        join(logbook({},
                 { trip(1, QStringLiteral("01.01.2007"), QStringLiteral("01.01.2007"), false,
                     QString(70000, u'x')) }),
            true));
    // 600 "ä" characters, each one byte in Windows-1252, give a single field of 600 bytes.
    put(d, QStringLiteral("long_field.rtq"),
        join(logbook({},
                 { trip(1, QStringLiteral("01.01.2007"), QStringLiteral("01.01.2007"), false,
                     QString(600, u'ä')) }),
            true));

    // Cut-off files: inside a record line, and after the start lines of every block.
    const QByteArray fullBytes = join(full, true);
    // Integer arithmetic: a file of 3000 bytes keeps its first 2000.
    put(d, QStringLiteral("truncated_mid.rtq"), fullBytes.left(fullBytes.size() * 2 / 3));
    // Drops the last 20 bytes, cutting into the last lines of the voyages block.
    put(d, QStringLiteral("truncated_late.rtq"), fullBytes.left(fullBytes.size() - 20));
    QStringList startsOnly;
    // Each block's opening name line with an empty line around it, with no records and no closing
    // name line.
    for (const char *name : { "settings", "person", "car", "templates", "voyages" })
        startsOnly << QString() << QStringLiteral("[%1]").arg(QLatin1String(name)) << QString();
    put(d, QStringLiteral("block_starts_only.rtq"), join(startsOnly, true));

    // Block name lines inside one line, records outside any block, spaces around lines.
    put(d, QStringLiteral("odd_layout.txt"),
        join(QStringList { QStringLiteral("id=9|abdat=01.01.2007"),
                 QStringLiteral("[settings][settings][person][person][car][car][templates]["
                                "templates][voyages][voyages]"),
                 QStringLiteral("  [settings]  "), settingsRecord() + QStringLiteral("   "),
                 QStringLiteral("[person]"), kPerson, QStringLiteral("[car]"), kCar, kCar,
                 QStringLiteral("[voyages]"),
                 trip(1, QStringLiteral("01.01.2007"), QStringLiteral("01.01.2007")) },
            false));
}

// Settings files are plain key=value lines; join is never asked to scramble here.
void writeSettings()
{
    const QString d = QStringLiteral("settings");
    // A header line, then one line per setting, including a path with a non-ASCII character and a
    // space.
    const QStringList all { QStringLiteral("## Rutavo"), QStringLiteral("print=70"),
        QStringLiteral("printLeftBorder=10"), QStringLiteral("private=true"),
        QStringLiteral("sortAsc=false"), QStringLiteral("zweckAdd=true"),
        QStringLiteral("noLoadLastFile=false"),
        QStringLiteral("lastOpenFile=/home/jörg/Fahrtenbuch 2007.rtq"),
        QStringLiteral("enterTime=true") };
    put(d, QStringLiteral("regval_7.dat"), join(all, false));
    put(d, QStringLiteral("empty.dat"), QByteArray());
    put(d, QStringLiteral("crlf_only.dat"), QByteArray("\r\n").repeated(12));
    put(d, QStringLiteral("lf.dat"), join(all, false, "\n"));
    // Spaces around a line, a key with different case, a key with a prefix and "|" in the value,
    // an upper-case boolean, an empty value, and an "[eof]" line with one more key after it.
    put(d, QStringLiteral("odd.dat"),
        join({ QStringLiteral("  sortAsc=true  "), QStringLiteral("Print=80"),
                 QStringLiteral("xprint=75|rest"), QStringLiteral("enterTime=TRUE"),
                 QStringLiteral("lastOpenFile="), QStringLiteral("[eof]"),
                 QStringLiteral("private=true") },
            false));
    QByteArray nul = join(all, false);
    // Three NUL bytes at offset 20, inside the first lines. The five bytes are then appended after
    // the last CRLF with no line end of their own.
    nul.insert(20, QByteArray(3, '\0'));
    nul += "\x81\x8d\x8f\x90\x9d";
    put(d, QStringLiteral("nul_undefined.dat"), nul);
    // A 70000-byte value followed by an ordinary short line.
    put(d, QStringLiteral("long_line.dat"),
        "lastOpenFile=" + QByteArray(70000, 'a') + "\r\nprint=50\r\n");
}

} // namespace

// Exits with 2 on wrong usage and with 1 on a write failure. Otherwise it writes both sets and
// returns 0.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);
    // Called before the writers, which scramble lines through modCrypt::encryptBytes.
    modCrypt::initCrypt();
    writeLogbooks();
    writeSettings();
    return 0;
}
