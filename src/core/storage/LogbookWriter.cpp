#include "common/Clock.h"
#include "model/OpenLogbook.h"
#include "proof/TripChain.h"
#include "storage/FileTools.h"
#include "storage/LogbookBlocks.h"
#include "storage/modCrypt.h"
#include "storage/modFiles.h"

#include <QIODevice>

using namespace Qt::StringLiterals;

namespace modFiles {

void writeLogbook(const OpenLogbook &lb, FileTools &ft)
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
    // The fields of fahrt::toFileData, without building its list for each of up to 32,767
    // trips; a test holds the two to the same bytes.
    for (const fahrt &f : lb.alleFahrten)
        f.withFileFields(
            [&ft](const FileField *fields, std::size_t count) { ft.WriteFields(fields, count); });
    ft.writeBlockEnd(LogbookBlocks::fahrten);
}

Result writeLogbook(const OpenLogbook &lb, QIODevice &device)
{
    FileTools ft;
    ft.OpenExport(device);
    writeLogbook(lb, ft);
    return ft.CloseExport();
}

Result saveFile(OpenLogbook &lb, const QString &path, bool isBackup)
{
    // Trips and deletions since the last save get their check values now; values already
    // stored never change, so saving again without a change writes the same bytes.
    if (const Clock *clock = lb.clock())
        TripChain::seal(
            lb.alleFahrten, lb.dieEinstellungen, QDateTime(clock->today(), clock->now()));
    FileTools ft;
    ft.OpenExport(path);
    writeLogbook(lb, ft);
    Result r = ft.CloseExport();
    if (!r)
        return r;
    if (!isBackup) {
        lb.settingsLastOpenFile = path;
        lb.globalHasChanged = false;
    }
    return r;
}

} // namespace modFiles
