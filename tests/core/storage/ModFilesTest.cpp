/*
 * Tests modFiles from field lookup up to complete files. getFieldValue serves as the reference
 * that parseFahrt must agree with on clean, odd and randomly damaged lines. Dates and 16-bit
 * numbers must parse or be refused exactly as listed. Logbooks made by fill are saved to temporary
 * files, read back and compared through contents, and saving the loaded copy must give the same
 * bytes. The remaining tests pin the line layout of an empty file, the values changed on the way,
 * the change flag and last-file bookkeeping, listener calls, and refusals that leave an existing
 * file untouched.
 */
#include "storage/modFiles.h"

#include "RecordingListener.h"
#include "ScriptedPrompter.h"
#include "TestFiles.h"
#include "model/OpenLogbook.h"
#include "storage/FileTools.h"
#include "storage/modCrypt.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Splits at LF, drops a CR left at the end of a line, unscrambles the line and reads it as
// Latin-1, so each byte becomes the character with the same code.
QStringList unscrambledLines(const QByteArray &file)
{
    QStringList lines;
    QList<QByteArray> raw = file.split('\n');
    for (QByteArray &l : raw) {
        // chop(0) leaves lines that had no CR alone.
        l.chop(l.endsWith('\r') ? 1 : 0);
        modCrypt::decryptBytes(l.data(), l.size());
        lines << QString::fromLatin1(l);
    }
    return lines;
}

// Every value of every part as the file would store it: equal lists, equal logbooks.
QStringList contents(const OpenLogbook &lb)
{
    // Settings, person and car come first, then each template and each trip in collection order,
    // so the list also tells records apart by their order.
    QStringList all
        = lb.dieEinstellungen.toFileData() + lb.diePerson.toFileData() + lb.dasKFZ.toFileData();
    for (const FahrtVorlage &v : lb.alleVorlagen)
        all += v.toFileData();
    for (const fahrt &f : lb.alleFahrten)
        all += f.toFileData() << f.sortString();
    return all;
}

// Fills every part with values that need care. They include a negative number and 32767 in the
// settings, umlauts, "€" in a purpose, a trip without times, a private trip, and a template with
// departure and arrival dates.
void fill(OpenLogbook &lb)
{
    lb.dieEinstellungen.setProfModus(true);
    lb.dieEinstellungen.setBeschreibung(u"Firmenwagen"_s);
    lb.dieEinstellungen.setDiaetAbEntfernung(-20);
    lb.dieEinstellungen.setDiaetAbStunden(32767);
    lb.dieEinstellungen.setDiaetstundenBerechnen(true);
    lb.diePerson.setFirma(u"Muster GmbH"_s);
    lb.diePerson.setVorname(u"Jürgen"_s);
    lb.diePerson.setNachname(u"Weiß"_s);
    lb.diePerson.setPlz(u"50667"_s);
    lb.diePerson.setOrt(u"Köln"_s);
    lb.diePerson.setLand(u"D"_s);
    lb.diePerson.setTelefon(u"0221 12345"_s);
    lb.dasKFZ.setKfzID(u"7"_s);
    lb.dasKFZ.setAnfangsKM(u"15000"_s);
    lb.dasKFZ.setAusgestelltAm(u"02.01.2003"_s);
    lb.dasKFZ.setAusstellungsbehoerde(u"Stadt Köln"_s);
    lb.dasKFZ.setIstStandard(true);
    lb.dasKFZ.setKennzeichen(u"K-AB 123"_s);
    lb.dasKFZ.setZulassungsdatum(u"01.01.2003"_s);
    lb.alleVorlagen.Add(u"Büro"_s, u"Köln"_s, u"Bonn"_s, u"Kunde"_s, u"30"_s, false);
    FahrtVorlage dated;
    dated.setVorlagenID(u"mit Datum"_s);
    dated.setAbfahrtsdatum(39391.5); // 05.11.2007 12:00:00
    dated.setAnkunftsdatum(39392.0);
    dated.setAbfahrtszeit(u"08:00"_s);
    dated.setBolPrivat(true);
    ASSERT_TRUE(lb.alleVorlagen.addNewVorlage(dated));
    lb.alleFahrten.Add(u"05.11.2007"_s, u"08:15"_s, u"05.11.2007"_s, u"09:00"_s, u"Köln"_s,
        u"Bonn"_s, u"Kunde €"_s, u"30"_s, false, QString());
    lb.alleFahrten.Add(u"06.11.2007"_s, QString(), u"06.11.2007"_s, QString(), u"Bonn"_s, u"Köln"_s,
        QString(), u"30"_s, true, QString());
    lb.alleFahrten.Add(u"07.11.2007"_s, u"10:00"_s, u"07.11.2007"_s, u"11:00"_s, u"A"_s, u"B"_s,
        u"C"_s, u"5"_s, false, u"1"_s); // edit: trip 1 deleted
}

// dir is declared before path because path is built from dir. Both the folder and the file go away
// when the struct is destroyed.
struct TempLogbook
{
    QTemporaryDir dir;
    QString path = dir.filePath(u"buch.rtq"_s);
};

} // namespace

TEST(ModFiles, GetFieldValue)
{
    struct Case
    {
        QString line, name, expected;
    };
    // The cases show the rules of the lookup. A present but empty value and an absent name both
    // give a null string. A date value stops before its time, while zweck keeps its spaces and an
    // inner "=". A name also matches the end of a longer field name, and the first match counts.
    const Case cases[] = {
        { u"id=7|del=1"_s, u"del"_s, u"1"_s },
        { u"id=7|del="_s, u"del"_s, QString() },
        { u"id=7|del=1"_s, u"zweck"_s, QString() },
        { QString(), u"id"_s, QString() },
        { u"x|abdat=01.02.07 12:00|y=1"_s, u"abdat"_s, u"01.02.07"_s },
        { u"andat=01.02.2007|x"_s, u"andat"_s, u"01.02.2007"_s },
        { u"abort=Berlin|anort=Bonn"_s, u"ort"_s, u"Berlin"_s }, // the first occurrence counts
        { u"zweck= Kunde  |del=0"_s, u"zweck"_s, u" Kunde  "_s },
        { u"zweck=a=b|del=0"_s, u"zweck"_s, u"a=b"_s },
    };
    for (const Case &c : cases)
        EXPECT_EQ(modFiles::getFieldValue(c.line, c.name), c.expected) << c.line.toStdString();
    // Only the exact text "1" counts as true.
    EXPECT_TRUE(modFiles::stringToBool(u"1"));
    EXPECT_FALSE(modFiles::stringToBool(u"true"));
    EXPECT_FALSE(modFiles::stringToBool(u""));
    EXPECT_EQ(modFiles::boolToString(true), u"1"_s);
}

TEST(ModFiles, ParsersReadWhatGetFieldValueReads)
{
    // Odd lines take the careful road; both must agree with getFieldValue.
    const QString lines[] = {
        u"id=3|abdat=05.11.2007|abort=Köln|abzeit=08:15|andat=05.11.2007|anort=Bonn|anzeit=09:00|priv=1|entf=30|zweck=Kunde|del=0"_s,
        u"del=1|zweck=x|entf=2|priv=0|anzeit=|anort=B|andat=1.2.07|abzeit=|abort=A|abdat=01.02.07 10:00|id=003"_s,
        u"id=3|abdat=05.11.2007|abort=a=b|abzeit=|andat=05.11.2007|anort=|anzeit=|priv=0|entf=|zweck=|del=0"_s,
        u"xid=9|id=3|abdat=05.11.2007|abort=|abzeit=|andat=05.11.2007|anort=|anzeit=|priv=0|entf=|zweck=del=1|del=0"_s,
    };
    for (const QString &line : lines) {
        fahrt f;
        ASSERT_TRUE(modFiles::parseFahrt(line, f)) << line.toStdString();
        // The ID goes through toInt, so "003" is expected as "3".
        EXPECT_EQ(f.fahrtID(), QString::number(modFiles::getFieldValue(line, u"id").toInt()));
        EXPECT_EQ(f.abfahrtsort(), modFiles::getFieldValue(line, u"abort"));
        EXPECT_EQ(f.zweck(), modFiles::getFieldValue(line, u"zweck"));
        EXPECT_EQ(f.bolIsDeleted(), modFiles::getFieldValue(line, u"del") == u"1"_s);
    }
    fahrt f;
    ASSERT_TRUE(modFiles::parseFahrt(lines[1], f));
    // "01.02.07 10:00" and "1.2.07" both become "01.02.2007": the time is dropped, day and month
    // are padded to two digits and the two-digit year is expanded. The sort key is the departure
    // date as yyyyMMdd.
    EXPECT_EQ(f.abfahrtsdatum(), u"01.02.2007"_s);
    EXPECT_EQ(f.ankunftsdatum(), u"01.02.2007"_s);
    EXPECT_EQ(f.sortString(), u"20070201"_s);
    ASSERT_TRUE(modFiles::parseFahrt(lines[3], f));
    EXPECT_EQ(f.fahrtID(), u"3"_s); // the field "id=" wins over the end of "xid="
    EXPECT_EQ(f.zweck(), u"del=1"_s);
    EXPECT_FALSE(f.bolIsDeleted()); // "del=1" inside the purpose is text, not the flag
}

TEST(ModFiles, ParsersAgreeWithGetFieldValueOnDamagedLines)
{
    // The loader has a quick road for lines as they are written and a general one for
    // the rest; lines damaged at random must read as getFieldValue reads them either way.
    const QString line
        = u"id=3|abdat=05.11.2007|abort=Köln|abzeit=08:15|andat=05.11.2007|anort=Bonn|anzeit=09:00|priv=1|entf=30|zweck=Kunde|del=0"_s;
    // The inserts add separators, copies of field names, a deleted flag, extra fields and a whole
    // second copy of the line, so that damaged lines often still parse but disagree with a naive
    // reading.
    const QString inserts[] = { u"|"_s, u"="_s, u"id="_s, u"del=1"_s, u"|zweck=x"_s, u"|abort="_s,
        u"ort="_s, u"a"_s, u"|"_s + line };
    QRandomGenerator rng(11);
    int readable = 0;
    for (int round = 0; round < 3000; ++round) {
        QString damaged = line;
        // Makes one to three edits. About a third of them remove 1 to 3 characters, where there is
        // a character to remove, and the rest insert text.
        for (int n = 1 + rng.bounded(3); n > 0; --n) {
            const int at = rng.bounded(damaged.size() + 1);
            if (rng.bounded(3) == 0 && at < damaged.size())
                damaged.remove(at, 1 + rng.bounded(3));
            else
                damaged.insert(at, inserts[rng.bounded(int(std::size(inserts)))]);
        }
        fahrt f;
        // Lines parseFahrt refuses are skipped. Only accepted lines must agree with getFieldValue.
        if (!modFiles::parseFahrt(damaged, f))
            continue;
        ++readable;
        const auto field = [&](const char16_t *name) {
            return modFiles::getFieldValue(damaged, QStringView(name));
        };
        const std::string where = damaged.toStdString();
        EXPECT_EQ(f.abfahrtsort(), field(u"abort")) << where;
        EXPECT_EQ(f.abfahrtszeit(), field(u"abzeit")) << where;
        EXPECT_EQ(f.ankunftsort(), field(u"anort")) << where;
        EXPECT_EQ(f.ankunftszeit(), field(u"anzeit")) << where;
        EXPECT_EQ(f.entfernung(), field(u"entf")) << where;
        EXPECT_EQ(f.zweck(), field(u"zweck")) << where;
        EXPECT_EQ(f.bolPrivat(), field(u"priv") == u"1"_s) << where;
        EXPECT_EQ(f.bolIsDeleted(), field(u"del") == u"1"_s) << where;
    }
    EXPECT_GT(readable, 500); // much of the damage leaves a readable line
}

TEST(ModFiles, Dates)
{
    struct Case
    {
        QString text;
        QDate expected; // invalid: refused
    };
    // Two-digit years from 00 to 29 fall in 20xx and from 30 to 99 in 19xx, as the cases 29, 30
    // and 95 show. A time after a space is allowed, any other trailing text is refused, and so are
    // impossible days and months.
    const Case cases[] = {
        { u"05.11.2007"_s, QDate(2007, 11, 5) },
        { u"5.3.07"_s, QDate(2007, 3, 5) },
        { u"05.03.29"_s, QDate(2029, 3, 5) },
        { u"05.03.30"_s, QDate(1930, 3, 5) },
        { u"05.03.95"_s, QDate(1995, 3, 5) },
        { u"01.02.2007 12:00"_s, QDate(2007, 2, 1) },
        { u"29.02.2008"_s, QDate(2008, 2, 29) },
        { u"31.02.2007"_s, QDate() },
        { u"29.02.2007"_s, QDate() },
        { u"00.01.2007"_s, QDate() },
        { u"05.13.2007"_s, QDate() },
        { u"05.11.207"_s, QDate() },
        { u"05-11-2007"_s, QDate() },
        { u"05.11.2007x"_s, QDate() },
        { QString(), QDate() },
        { u"morgen"_s, QDate() },
    };
    for (const Case &c : cases) {
        const auto d = modFiles::parseGermanDate(c.text);
        EXPECT_EQ(d.value_or(QDate()), c.expected) << c.text.toStdString();
    }
    // A time with no date gives 0, and noon adds half a day to the day count.
    EXPECT_EQ(modFiles::parseGermanDateTime(u"00:00:00"), 0.0);
    EXPECT_EQ(modFiles::parseGermanDateTime(u"05.11.2007 12:00:00"), 39391.5);
    // parseInt16 returns an empty optional for values past the qint16 range, for fractions and for
    // empty text, and accepts leading zeros.
    EXPECT_EQ(modFiles::parseInt16(u"007"), qint16(7));
    EXPECT_EQ(modFiles::parseInt16(u"-32768"), qint16(-32768));
    EXPECT_FALSE(modFiles::parseInt16(u"32768"));
    EXPECT_FALSE(modFiles::parseInt16(u"99999999999999999999"));
    EXPECT_FALSE(modFiles::parseInt16(u"1.5"));
    EXPECT_FALSE(modFiles::parseInt16(u""));
}

TEST(ModFiles, EmptyLogbookHas53Lines)
{
    OpenLogbook lb;
    TempLogbook t;
    ASSERT_TRUE(modFiles::saveFile(lb, t.path, false));
    const QByteArray bytes = readAll(t.path);
    // The file ends in an empty line followed by CR LF, the last line of the last block.
    ASSERT_TRUE(bytes.endsWith("\r\n\r\n"));
    QStringList lines = unscrambledLines(bytes);
    // Splitting at LF leaves one empty piece after the final line end, which is removed here.
    ASSERT_EQ(lines.takeLast(), QString()); // after the last CR LF
    ASSERT_EQ(lines.size(), 53);
    const QString e;
    // Each block is ten framing lines (two empty lines, the name, two more empty lines, then the
    // same again after the records) plus its records. Three blocks with one record each and two
    // empty blocks give 3 × 11 + 2 × 10 = 53 lines.
    auto block = [&](const QString &name, const QStringList &records) {
        return QStringList { e, e, name, e, e } + records + QStringList { e, e, name, e, e };
    };
    const QStringList expected
        = block(u"[settings]"_s, { u"profmod=0|beschreibung=|diaetab=0|diaetabh=0|diaethber=0"_s })
        + block(u"[person]"_s, { u"firma=|vorname=|nachname=|plz=|ort=|land=|tel="_s })
        + block(u"[car]"_s, { u"id=|anfkm=|ausgDat=|ausBeh=|standard=0|kennzeichen=|zulDat="_s })
        + block(u"[templates]"_s, {}) + block(u"[voyages]"_s, {});
    EXPECT_EQ(lines, expected);

    OpenLogbook back;
    ASSERT_TRUE(modFiles::loadFile(back, t.path, true, nullptr));
    // Even a logbook with no records has to come back equal after the round trip.
    EXPECT_EQ(contents(back), contents(lb));
}

TEST(ModFiles, SaveAndLoadKeepEveryRecord)
{
    OpenLogbook lb;
    fill(lb);
    lb.globalHasChanged = true;
    TempLogbook t;
    ASSERT_TRUE(modFiles::saveFile(lb, t.path, false));
    // A save that is not a backup clears the change flag and records the path as the last file.
    EXPECT_FALSE(lb.globalHasChanged);
    EXPECT_EQ(lb.settingsLastOpenFile, t.path);

    RecordingListener window;
    OpenLogbook back(&window);
    // The edit key and the change flag are set beforehand, so the test can check that loading
    // resets both.
    back.editFahrtKey = u"2"_s;
    back.globalHasChanged = true;
    ASSERT_TRUE(modFiles::loadFile(back, t.path, false, nullptr));
    EXPECT_EQ(contents(back), contents(lb));
    EXPECT_TRUE(back.alleFahrten.Item(1)->bolIsDeleted());
    EXPECT_EQ(back.alleFahrten.Item(3)->zweck(), u"C"_s);
    EXPECT_EQ(back.dieEinstellungen.speicherpfad(), t.path);
    EXPECT_EQ(back.settingsLastOpenFile, t.path);
    EXPECT_TRUE(back.editFahrtKey.isEmpty());
    EXPECT_FALSE(back.globalHasChanged);
    // The listener sees one init, a redraw, one add per trip in order, a sort, a second redraw and
    // a status update, exactly in this sequence.
    EXPECT_EQ(window.calls,
        QStringList({ u"init"_s, u"redraw:0"_s, u"add:1:0"_s, u"add:2:0"_s, u"add:3:0"_s, u"sort"_s,
            u"redraw:1"_s, u"status"_s }));

    // Saving the loaded logbook gives the same bytes.
    const QString again = t.dir.filePath(u"again.rtq"_s);
    ASSERT_TRUE(modFiles::saveFile(back, again, false));
    // Equal bytes show that the loaded logbook holds everything the save writes, formatting
    // included.
    EXPECT_EQ(readAll(again), readAll(t.path));

    // The loaded parts talk to the window: a new trip reaches the list.
    window.calls.clear();
    back.alleFahrten.Add(u"08.11.2007"_s, QString(), u"08.11.2007"_s, QString(), u"A"_s, u"B"_s,
        QString(), u"1"_s, false, QString());
    // Calls reach the window after loading, so the loaded collections must be wired to the
    // listener given to OpenLogbook.
    EXPECT_TRUE(window.calls.contains(u"add:4:1"_s));
}

TEST(ModFiles, FullLogbookOfDifferentValuesReadsBack)
{
    // More different values than the loader's table of shared values keeps, mixed with
    // repeated ones: every value must come back as it was.
    OpenLogbook lb;
    fill(lb);
    // Fills up to Fahrten::maxCount. Days run from 01 to 28 and minutes are padded, while hours
    // are not. Every third arrival is the shared value "Köln", and the private flag alternates.
    for (int i = lb.alleFahrten.Count(); i < Fahrten::maxCount; ++i) {
        const QString n = QString::number(i);
        lb.alleFahrten.Add(u"%1.03.2008"_s.arg(1 + i % 28, 2, 10, QLatin1Char('0')),
            u"%1:%2"_s.arg(i % 24).arg(i % 60, 2, 10, QLatin1Char('0')), u"01.04.2008"_s,
            u"23:59"_s, u"Ort "_s + n, i % 3 ? u"Ziel "_s + n : u"Köln"_s, u"Zweck € "_s + n,
            QString::number(i % 1000), i % 2, QString());
    }
    TempLogbook t;
    // Saved as a backup, the mode that leaves the flags of lb untouched.
    ASSERT_TRUE(modFiles::saveFile(lb, t.path, true));
    OpenLogbook back;
    ASSERT_TRUE(modFiles::loadFile(back, t.path, true, nullptr));
    EXPECT_EQ(contents(back), contents(lb));
    const QString again = t.dir.filePath(u"again.rtq"_s);
    ASSERT_TRUE(modFiles::saveFile(back, again, true));
    EXPECT_EQ(readAll(again), readAll(t.path));
}

TEST(ModFiles, ValuesThatChangeOnTheWay)
{
    OpenLogbook lb;
    lb.diePerson.setTelefon(u"0221 1  "_s);
    lb.diePerson.setFirma(u"A|B  "_s);
    lb.dasKFZ.setZulassungsdatum(u"2003  "_s);
    lb.alleVorlagen.Add(u"V"_s, u"x"_s, u"y"_s, u"Zweck  "_s, u"1"_s, false);
    lb.alleFahrten.Add(u"05.11.2007"_s, QString(), u"05.11.2007"_s, QString(), u"Tab\there"_s,
        u"Z|1"_s, u"mit\r\nUmbruch"_s, u"1"_s, false, QString());
    lb.alleFahrten.Add(u"05.11.2007"_s, QString(), u"05.11.2007"_s, QString(), u"ł"_s, u"ÿ"_s,
        u"Ende  "_s, u"1"_s, false, QString());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Writes to a buffer and reads back from its bytes, so no file is involved in this test.
    ASSERT_TRUE(modFiles::writeLogbook(lb, buffer));
    modFiles::LogbookData d;
    ASSERT_TRUE(modFiles::readLogbook(buffer.data(), d));

    EXPECT_EQ(d.diePerson.telefon(), u"0221 1"_s); // last field: trailing spaces go
    EXPECT_EQ(d.diePerson.firma(), u"A,B  "_s); // "|" becomes ","; inner field keeps spaces
    EXPECT_EQ(d.dasKFZ.zulassungsdatum(), u"2003"_s);
    EXPECT_EQ(d.alleVorlagen.Item(1)->zweck(), u"Zweck"_s);
    const fahrt *f = d.alleFahrten.Item(1);
    // A tab becomes a space, "|" becomes ",", and the CR LF inside the purpose becomes two spaces,
    // so the record stays on one line and keeps its fields apart.
    EXPECT_EQ(f->abfahrtsort(), u"Tab here"_s);
    EXPECT_EQ(f->ankunftsort(), u"Z,1"_s);
    EXPECT_EQ(f->zweck(), u"mit  Umbruch"_s);
    EXPECT_EQ(f->entfernung(), u"1"_s); // the line did not break apart
    // "ł" has no Windows-1252 byte and comes back as "?".
    EXPECT_EQ(d.alleFahrten.Item(2)->abfahrtsort(), u"?"_s);
    // 255 cannot be stored by the scrambling and comes back as a quotation mark.
    EXPECT_EQ(d.alleFahrten.Item(2)->ankunftsort(), u"\""_s);
}

TEST(ModFiles, TripLinesAreTheRecordsOwnFileData)
{
    OpenLogbook lb;
    fill(lb);
    // The odd values cover a "|" in a time, a tab, characters outside Windows-1252 next to "€", an
    // "=" in a place and trailing spaces. Each goes through the writer's own escaping, and that
    // must match toFileData.
    lb.alleFahrten.Add(u"05.11.2007"_s, u"0|1"_s, u"05.11.2007"_s, u"\t"_s, u"ł €"_s, u"a=b"_s,
        u"Zweck  "_s, u"12"_s, true, QString());
    QBuffer fast;
    fast.open(QIODevice::WriteOnly);
    ASSERT_TRUE(modFiles::writeLogbook(lb, fast));

    // The same file through WriteRecord and each record's toFileData.
    QBuffer reference;
    reference.open(QIODevice::WriteOnly);
    FileTools ft;
    ft.OpenExport(reference);
    // CR LF between records and "|" between fields, the same separators the file uses.
    ft.InitExport(u"\r\n"_s, u"|"_s, true);
    // The three single-record blocks take the last argument true. The templates and voyages
    // records take false inside their own writeBlockStart and writeBlockEnd pair.
    ft.WriteRecord(u"settings"_s, lb.dieEinstellungen.toFileData(), true);
    ft.WriteRecord(u"person"_s, lb.diePerson.toFileData(), true);
    ft.WriteRecord(u"car"_s, lb.dasKFZ.toFileData(), true);
    ft.writeBlockStart(u"templates"_s);
    for (const QString &name : lb.alleVorlagen.getVorlagenNamen())
        ft.WriteRecord(u"templates"_s, lb.alleVorlagen.Item(name)->toFileData(), false);
    ft.writeBlockEnd(u"templates"_s);
    ft.writeBlockStart(u"voyages"_s);
    for (const QString &id : lb.alleFahrten.getFahrtenIDs())
        ft.WriteRecord(u"voyages"_s, lb.alleFahrten.Item(id)->toFileData(), false);
    ft.writeBlockEnd(u"voyages"_s);
    ASSERT_TRUE(ft.CloseExport());
    // The writer has to produce byte for byte what the general record writer produces.
    EXPECT_EQ(fast.data(), reference.data());
}

TEST(ModFiles, OlderFilesAndOtherNumbering)
{
    // The fixture files sit under the test data folder given at build time.
    const QString data = QStringLiteral(RUTAVO_TEST_DATA_DIR) + u"/logbook/"_s;
    modFiles::LogbookData old;
    ASSERT_TRUE(modFiles::readLogbookFile(data + u"valid_old_dates.rtq"_s, old));
    ASSERT_EQ(old.alleFahrten.Count(), 2);
    EXPECT_FALSE(old.renumbered);
    // Older files may write IDs with leading zeros and two-digit years, and both are read into
    // today's form.
    EXPECT_EQ(old.alleFahrten.Item(1)->fahrtID(), u"1"_s); // 001
    EXPECT_EQ(old.alleFahrten.Item(1)->abfahrtsdatum(), u"05.03.2007"_s);
    EXPECT_EQ(old.alleFahrten.Item(2)->abfahrtsdatum(), u"05.03.1995"_s);
    EXPECT_EQ(old.diePerson.ort(), u"Köln"_s);
    EXPECT_EQ(old.alleVorlagen.Item(1)->vorlagenID(), u"Büro"_s);

    // IDs 5, 3, -2: the trips keep their file order and are numbered 1 to 3.
    modFiles::LogbookData other;
    ASSERT_TRUE(modFiles::readLogbookFile(data + u"renumbered.rtq"_s, other));
    EXPECT_TRUE(other.renumbered);
    EXPECT_EQ(other.alleFahrten.getFahrtenIDs(), QStringList({ u"1"_s, u"2"_s, u"3"_s }));
    // After renumbering, looking a trip up by its new ID text and by its position finds the same
    // trip.
    EXPECT_EQ(other.alleFahrten.Item(u"3"_s), other.alleFahrten.Item(3));
}

TEST(ModFiles, FailedSaveChangesNothing)
{
    OpenLogbook lb;
    fill(lb);
    lb.globalHasChanged = true;
    lb.settingsLastOpenFile = u"/vorher.rtq"_s;
    TempLogbook t;
    // A folder with the target's name makes the save fail, so the test can check that a failed
    // save changes none of the logbook's bookkeeping.
    QDir(t.dir.path()).mkdir(u"ordner.rtq"_s);
    const Result r = modFiles::saveFile(lb, t.dir.filePath(u"ordner.rtq"_s), false);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.message().isEmpty());
    EXPECT_TRUE(lb.globalHasChanged);
    EXPECT_EQ(lb.settingsLastOpenFile, u"/vorher.rtq"_s);

    // A backup leaves the last file and the change flag alone.
    ASSERT_TRUE(modFiles::saveFile(lb, t.path, true));
    EXPECT_TRUE(lb.globalHasChanged);
    EXPECT_EQ(lb.settingsLastOpenFile, u"/vorher.rtq"_s);
}

TEST(ModFiles, ValidityAndTemplates)
{
    TempLogbook t;
    OpenLogbook lb;
    fill(lb);
    ASSERT_TRUE(modFiles::saveFile(lb, t.path, false));

    ScriptedPrompter prompter;
    // Passing true suppresses the prompt for a missing file. Passing false shows exactly one
    // warning that combines a general text with the reason.
    EXPECT_TRUE(modFiles::isValidFile(t.path, false, &prompter));
    EXPECT_FALSE(modFiles::isValidFile(t.dir.filePath(u"fehlt.rtq"_s), true, &prompter));
    EXPECT_EQ(prompter.count(), 0);
    EXPECT_FALSE(modFiles::isValidFile(t.dir.filePath(u"fehlt.rtq"_s), false, &prompter));
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(prompter.last().text,
        u"Die ausgewählte Datei ist keine gültige Rutavodatei.\r\n"
        u"Die Datei konnte nicht geöffnet werden."_s);
    EXPECT_EQ(prompter.last().title, u"Fehler"_s);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);

    // A name has to occur at least twice, because each block opens and closes with its name.
    EXPECT_TRUE(modFiles::containsTwice(u"[car]x[car]", u"[car]"));
    EXPECT_FALSE(modFiles::containsTwice(u"[car]", u"[car]"));
    EXPECT_FALSE(modFiles::containsAllBlocks(u""));

    FahrtVorlagen vorlagen;
    // Reads only the template block of a saved file, with names and dates as they were written.
    ASSERT_TRUE(modFiles::readVorlagenFromFile(t.path, vorlagen));
    EXPECT_EQ(vorlagen.getVorlagenNamen(), QStringList({ u"Büro"_s, u"mit Datum"_s }));
    EXPECT_EQ(vorlagen.Item(u"mit Datum"_s)->abfahrtsdatum(), 39391.5);
}

// Every text the dialogs take at its input limit of 32,767 characters.
TEST(ModFiles, EveryTextAtItsInputLimitSavesAndOpensAgain)
{
    // Each "ä" is one Windows-1252 byte. The template line alone carries seven such fields, over
    // 229,000 bytes, and must still pass the reader's line limit.
    const QString full(32767, u'ä');
    OpenLogbook lb;
    lb.dieEinstellungen.setBeschreibung(full);
    lb.diePerson.setFirma(full);
    lb.diePerson.setVorname(full);
    lb.diePerson.setNachname(full);
    lb.diePerson.setPlz(full);
    lb.diePerson.setOrt(full);
    lb.diePerson.setLand(full);
    lb.diePerson.setTelefon(full);
    lb.dasKFZ.setKennzeichen(full);
    lb.dasKFZ.setAusstellungsbehoerde(full);
    FahrtVorlage v;
    v.setVorlagenID(full);
    v.setAbfahrtsort(full);
    v.setAnkunftsort(full);
    v.setZweck(full);
    v.setEntfernung(full);
    v.setAbfahrtszeit(full);
    v.setAnkunftszeit(full);
    ASSERT_TRUE(lb.alleVorlagen.addNewVorlage(v).ok());
    lb.alleFahrten.Add(u"05.11.2007"_s, u"08:00"_s, u"05.11.2007"_s, u"09:00"_s, full, full, full,
        u"12"_s, false, {});
    TempLogbook t;
    // Saving checks the file against the reader's limits, so success here also means the file
    // opens again.
    const Result saved = modFiles::saveFile(lb, t.path, false);
    ASSERT_TRUE(saved) << saved.message().toStdString();
    modFiles::LogbookData data;
    const Result read = modFiles::readLogbookFile(t.path, data);
    ASSERT_TRUE(read) << read.message().toStdString();
    EXPECT_EQ(data.diePerson.telefon(), full);
    EXPECT_EQ(data.alleVorlagen.Item(1)->ankunftszeit(), full);
    EXPECT_EQ(data.alleFahrten.Item(1)->zweck(), full);
}

TEST(ModFiles, SaveRefusesWhatCouldNotBeOpenedAgain)
{
    TempLogbook t;
    OpenLogbook lb;
    fill(lb);
    ASSERT_TRUE(modFiles::saveFile(lb, t.path, false));
    const QByteArray before = readAll(t.path);

    // A line longer than the reader takes, only possible by going around the dialogs.
    OpenLogbook longLine;
    fill(longLine);
    // maxLineLength characters in one field, plus the other person fields, make the line too long.
    // The message names the part and says the file was left unchanged.
    longLine.diePerson.setFirma(QString(modFiles::maxLineLength, u'x'));
    longLine.globalHasChanged = true;
    Result r = modFiles::saveFile(longLine, t.path, false);
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.message().contains(u"bleibt unverändert"_s)) << r.message().toStdString();
    EXPECT_TRUE(r.message().contains(u"Fahrer"_s)) << r.message().toStdString();
    EXPECT_TRUE(longLine.globalHasChanged);
    EXPECT_EQ(readAll(t.path), before);

    // A logbook that would grow beyond the largest file the reader opens.
    OpenLogbook large;
    const QString text(32767, u'x');
    // Each trip holds three texts of 32,767 characters, and the count goes ten trips beyond what
    // maxFileSize bytes can take.
    const int trips = int(modFiles::maxFileSize / (3 * text.size())) + 10;
    for (int i = 0; i < trips; ++i)
        large.alleFahrten.Add(
            u"05.11.2007"_s, {}, u"05.11.2007"_s, {}, text, text, text, u"1"_s, false, {});
    r = modFiles::saveFile(large, t.path, false);
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.message().contains(u"64 MiB"_s)) << r.message().toStdString();
    EXPECT_EQ(readAll(t.path), before);
    // Only the original file remains, so a refused save leaves no other file behind in the folder.
    EXPECT_EQ(
        QDir(t.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { u"buch.rtq"_s });
}

// Template names are unique as they are held, but two may become one in the file; the reader
// refuses such a file, so the save refuses it first.
TEST(ModFiles, SaveRefusesTemplatesTheFileWouldGiveOneName)
{
    TempLogbook t;
    OpenLogbook lb;
    fill(lb);
    ASSERT_TRUE(modFiles::saveFile(lb, t.path, false));
    const QByteArray before = readAll(t.path);

    // Each pair differs only in characters that the file's code page does not have, or in "|"
    // against ",". Written out, both names of a pair become the same text.
    for (const auto &[first, second] : { std::pair { u"Łódź Tour"_s, u"Żódź Tour"_s },
             std::pair { u"🚗 Büro"_s, u"🏠 Büro"_s }, std::pair { u"X|Y"_s, u"X,Y"_s } }) {
        OpenLogbook same;
        fill(same);
        for (const QString &name : { first, second }) {
            FahrtVorlage v;
            // addNewVorlage takes the name as given, so both templates are held under different
            // names.
            v.setVorlagenID(name); // around the collection's Add, which would make them one
            v.setZweck(u"Besuch"_s);
            ASSERT_TRUE(same.alleVorlagen.addNewVorlage(v));
        }
        same.globalHasChanged = true;
        const Result r = modFiles::saveFile(same, t.path, false);
        EXPECT_FALSE(r) << first.toStdString();
        EXPECT_TRUE(r.message().contains(u"\"%1\" und \"%2\""_s.arg(first, second)))
            << r.message().toStdString();
        EXPECT_TRUE(r.message().contains(u"bleibt unverändert"_s)) << r.message().toStdString();
        EXPECT_TRUE(same.globalHasChanged);
        EXPECT_EQ(readAll(t.path), before);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The refusal comes from writeLogbook itself, so it also applies when writing to a device
        // rather than a file.
        EXPECT_FALSE(modFiles::writeLogbook(same, buffer));
    }
    EXPECT_EQ(
        QDir(t.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { u"buch.rtq"_s });
}
