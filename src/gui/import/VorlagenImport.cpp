/*
 * Imports trip templates from another logbook file into the open one in three steps. First the
 * whole file is read into a separate FahrtVorlagen under a busy cursor. A read failure or a file
 * without templates then ends with a warning. Only after that are the templates merged into the
 * open logbook's template list, and every path ends in exactly one prompter message.
 */
#include "import/VorlagenImport.h"

#include "common/Prompter.h"
#include "model/FahrtVorlagen.h"
#include "model/OpenLogbook.h"
#include "storage/modFiles.h"
#include "widgets/BusyCursor.h"

namespace modFiles {

void importVorlagenFromFile(OpenLogbook &logbook, Prompter &prompter, const QString &path)
{
    FahrtVorlagen gelesen;
    // Declared outside the inner block so the result outlives the busy cursor; the initial success
    // is always overwritten by the read.
    Result read = Result::success();
    {
        BusyCursor busy;
        read = readVorlagenFromFile(path, gelesen);
    }
    if (!read) {
        prompter.message(
            openFailureMessage(read), QStringLiteral("Fehler"), Prompter::Icon::Warning);
        return;
    }

    if (!gelesen.hasValues()) {
        prompter.message(
            QStringLiteral("Die ausgewählte Datei beinhaltet keine Fahrtvorlagen. Es wurden "
                           "keine Fahrtvorlagen importiert."),
            QStringLiteral("Keine Fahrtvorlagen gefunden"), Prompter::Icon::Warning);
        return;
    }

    // n is the number of templates actually added; 0 means the file held only templates already
    // present, and globalHasChanged is then left as it was.
    const int n = logbook.alleVorlagen.importVorlagen(gelesen);
    if (n > 0) {
        // New templates are unsaved work: the exit question must offer to keep them.
        logbook.globalHasChanged = true;
        prompter.message(
            QStringLiteral("Es wurden %1 Fahrtvorlage(n) aus der gewählten Datei importiert.")
                .arg(n),
            QStringLiteral("Import erfolgreich"), Prompter::Icon::Information);
    } else {
        prompter.message(
            QStringLiteral("Die ausgewählte Datei beinhaltet lediglich bereits vorhandene "
                           "Fahrtvorlagen. Es wurden keine neuen Fahrtvorlagen importiert."),
            QStringLiteral("Keine neuen Fahrtvorlagen gefunden"), Prompter::Icon::Warning);
    }
}

} // namespace modFiles
