#include "common/Clock.h"
#include "common/FileCharacters.h"
#include "model/OpenLogbook.h"
#include "proof/TripChain.h"
#include "storage/FileTools.h"
#include "storage/LogbookBlocks.h"
#include "storage/modCrypt.h"
#include "storage/modFiles.h"

#include <QDir>
#include <QHash>
#include <QIODevice>

using namespace Qt::StringLiterals;

namespace modFiles {

namespace {

// The reader refuses two templates of one name. Names the file would make one (by the
// characters it cannot hold) are refused here, before anything is written.
Result checkTemplateNames(const OpenLogbook &lb)
{
    QHash<QString, QString> byStoredName;
    for (const FahrtVorlage &v : lb.alleVorlagen) {
        const QString stored = FileCharacters::asStored(v.vorlagenID());
        const auto it = byStoredName.constFind(stored);
        if (it == byStoredName.constEnd()) {
            byStoredName.insert(stored, v.vorlagenID());
            continue;
        }
        return Result::failure(
            u"Die Fahrtvorlagen \"%1\" und \"%2\" hießen in der Datei beide \"%3\"; die Datei "
            u"ließe sich so nicht wieder öffnen.\r\nBitte benennen Sie eine der beiden Vorlagen "
            u"um."_s.arg(it.value(), v.vorlagenID(), stored));
    }
    return Result::success();
}

Result refusedBeforeWriting(const QString &path, const Result &why)
{
    if (path.isEmpty())
        return Result::failure(u"Die Ausgabe wurde nicht geschrieben.\r\n%1"_s.arg(why.message()));
    return Result::failure(
        u"Die Datei \"%1\" wurde nicht gespeichert; die bisherige Datei bleibt unverändert.\r\n%2"_s
            .arg(QDir::toNativeSeparators(path), why.message()));
}

void writeUpToTrips(const OpenLogbook &lb, FileTools &ft)
{
    ft.InitExport(u"\r\n"_s, u"|"_s, true);
    // Nothing is written that the reader would refuse: such a save fails instead.
    ft.setLimits(maxLineLength, maxFileSize);
    modCrypt::initCrypt();
    ft.setSection(u"Einstellungen"_s);
    ft.WriteRecord(LogbookBlocks::einstellungen, lb.dieEinstellungen.toFileData(), true);
    ft.setSection(u"Fahrer"_s);
    ft.WriteRecord(LogbookBlocks::person, lb.diePerson.toFileData(), true);
    ft.setSection(u"Fahrzeug"_s);
    ft.WriteRecord(LogbookBlocks::kfz, lb.dasKFZ.toFileData(), true);
    ft.setSection(u"Vorlagen"_s);
    ft.writeBlockStart(LogbookBlocks::vorlagen);
    for (const FahrtVorlage &v : lb.alleVorlagen)
        ft.WriteRecord(LogbookBlocks::vorlagen, v.toFileData(), false);
    ft.writeBlockEnd(LogbookBlocks::vorlagen);
    ft.setSection(u"Fahrten"_s);
    ft.writeBlockStart(LogbookBlocks::fahrten);
}

enum class Unsealed { Write, Stop };

// The trips from position `from` on. With Unsealed::Stop, stops before the first trip still
// to be sealed and returns its position; otherwise, and when all were written, returns 0.
int writeTrips(const Fahrten &fahrten, FileTools &ft, int from, Unsealed unsealed)
{
    // The fields of fahrt::toFileData, without building its list for each of up to 32,767
    // trips; a test holds the two to the same bytes.
    const auto write
        = [&ft](const FileField *fields, std::size_t count) { ft.WriteFields(fields, count); };
    for (int k = from; k <= fahrten.Count(); ++k) {
        const fahrt &f = *fahrten.Item(k);
        if (unsealed == Unsealed::Stop && !TripChain::isSealed(f))
            return k;
        f.withFileFields(write);
    }
    return 0;
}

void writeAfterTrips(FileTools &ft)
{
    ft.writeBlockEnd(LogbookBlocks::fahrten);
}

Result writeFile(const OpenLogbook &lb, const QString &path)
{
    FileTools ft;
    ft.OpenExport(path);
    modFiles::writeLogbook(lb, ft);
    return ft.CloseExport();
}

// Trips and deletions since the last save get their check values on the way: the file is
// written up to the first of them, the logbook sealed, and the rest written. Values already
// stored never change, so saving again without a change writes the same bytes. Sealing trips
// of an older file records that in the settings, which stand above the trips: that one save
// starts again.
Result writeSealing(OpenLogbook &lb, const QString &path, const Clock &clock)
{
    {
        FileTools ft;
        ft.OpenExport(path);
        writeUpToTrips(lb, ft);
        const int first = writeTrips(lb.alleFahrten, ft, 1, Unsealed::Stop);
        bool again = false;
        if (first > 0) {
            const TripChain::SealResult sealed = TripChain::seal(
                lb.alleFahrten, lb.dieEinstellungen, QDateTime(clock.today(), clock.now()));
            again = sealed.firstWithoutEntryTime > 0;
            if (!again)
                writeTrips(lb.alleFahrten, ft, first, Unsealed::Write);
        }
        if (!again) {
            writeAfterTrips(ft);
            return ft.CloseExport();
        }
    } // the file begun is discarded
    return writeFile(lb, path);
}

} // namespace

void writeLogbook(const OpenLogbook &lb, FileTools &ft)
{
    writeUpToTrips(lb, ft);
    writeTrips(lb.alleFahrten, ft, 1, Unsealed::Write);
    writeAfterTrips(ft);
}

Result writeLogbook(const OpenLogbook &lb, QIODevice &device)
{
    if (Result names = checkTemplateNames(lb); !names)
        return refusedBeforeWriting(QString(), names);
    FileTools ft;
    ft.OpenExport(device);
    writeLogbook(lb, ft);
    return ft.CloseExport();
}

Result saveFile(OpenLogbook &lb, const QString &path, bool isBackup)
{
    if (Result names = checkTemplateNames(lb); !names)
        return refusedBeforeWriting(path, names);
    const Clock *clock = lb.clock();
    Result r = clock ? writeSealing(lb, path, *clock) : writeFile(lb, path);
    if (!r)
        return r;
    if (!isBackup) {
        lb.settingsLastOpenFile = path;
        lb.globalHasChanged = false;
    }
    return r;
}

} // namespace modFiles
