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
#include <span>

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

void writeUpToTrips(const OpenLogbook &lb, const Einstellungen &einstellungen, FileTools &ft)
{
    ft.InitExport(u"\r\n"_s, u"|"_s, true);
    // Nothing is written that the reader would refuse: such a save fails instead.
    ft.setLimits(maxLineLength, maxFileSize);
    modCrypt::initCrypt();
    ft.setSection(u"Einstellungen"_s);
    ft.WriteRecord(LogbookBlocks::einstellungen, einstellungen.toFileData(), true);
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

// The trips, those in `plan` with the values it gives them.
void writeTrips(const Fahrten &fahrten, FileTools &ft, const TripChain::SealPlan *plan)
{
    // The fields of fahrt::toFileData, without building its list for each of up to 32,767
    // trips; a test holds the two to the same bytes.
    const auto write
        = [&ft](const FileField *fields, std::size_t count) { ft.WriteFields(fields, count); };
    const std::span<const TripChain::SealPlan::Value> values
        = plan ? std::span(plan->values) : std::span<const TripChain::SealPlan::Value>();
    std::size_t next = 0;
    for (int k = 1; k <= fahrten.Count(); ++k) {
        const fahrt &f = *fahrten.Item(k);
        if (next == values.size() || values[next].position != k) {
            f.withFileFields(write);
            continue;
        }
        const TripChain::SealPlan::Value &v = values[next++];
        fahrt sealed = f;
        if (v.pz != 0)
            sealed.setPzValue(v.pz);
        if (v.delkz != 0) {
            sealed.setDelkzValue(v.delkz);
            sealed.setDelnachNumber(v.delnach);
        }
        sealed.withFileFields(write);
    }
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

// Trips and deletions made since the file was read get their check values, with the head and
// events that follow: computed first, written into the file, and taken over by the logbook only
// once the file is complete, so a save that fails leaves the logbook as it was. Values already
// stored never change, so saving again without a change writes the same bytes.
Result writeSealing(OpenLogbook &lb, const QString &path, const Clock &clock)
{
    const TripChain::SealPlan plan = TripChain::planSeal(
        lb.alleFahrten, lb.dieEinstellungen, QDateTime(clock.today(), clock.now()));
    Einstellungen einstellungen = lb.dieEinstellungen;
    if (plan.changes) {
        einstellungen.setEreignisse(plan.ereignisse);
        einstellungen.setKettenkopf(plan.kettenkopf);
    }
    FileTools ft;
    ft.OpenExport(path);
    writeUpToTrips(lb, einstellungen, ft);
    writeTrips(lb.alleFahrten, ft, plan.changes ? &plan : nullptr);
    writeAfterTrips(ft);
    Result r = ft.CloseExport();
    if (r)
        TripChain::applySeal(lb.alleFahrten, lb.dieEinstellungen, plan);
    return r;
}

} // namespace

void writeLogbook(const OpenLogbook &lb, FileTools &ft)
{
    writeUpToTrips(lb, lb.dieEinstellungen, ft);
    writeTrips(lb.alleFahrten, ft, nullptr);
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
