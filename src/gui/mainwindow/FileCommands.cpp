/*
 * Runs the main window's file commands against frmMain's logbook and prompter, while m_guard
 * tracks the working file, its lock, whether it is read-only and its content as last read or
 * written. Opening follows a fixed order: offer to save, claim the lock (asking when another
 * program holds it), settle leftovers of interrupted saves, load, warn about a missing lock, and
 * finally record the file with takeFile. Saving also claims its target and checks for changes on
 * disk made by others before writing. A plain save or Save as then moves the working file to the
 * new path, while a backup leaves it where it was.
 */
#include "mainwindow/FileCommands.h"

#include "common/FileNames.h"
#include "common/Prompter.h"
#include "mainwindow/frmInfoBackup.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmNew.h"
#include "settings/frmPersonKFZ.h"
#include "storage/LeftoverSaves.h"
#include "storage/modFiles.h"
#include "widgets/BusyCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <optional>

using namespace Qt::StringLiterals;

// A logbook without values has nothing to lose, so the command goes on without a question.
bool FileCommands::offerSave(const QString &question)
{
    if (!m_window.logbookHasValues())
        return true;
    const Prompter::Answer answer = m_window.prompter().message(
        question, u"Daten speichern?"_s, Prompter::Icon::Question, Prompter::Buttons::YesNoCancel);
    // Cancel stops the command; Yes lets it go on only if doSave really wrote the file; No goes on
    // and drops the unsaved changes.
    if (answer == Prompter::Answer::Cancel)
        return false;
    // Unsaved work is never thrown away by a save that did not happen.
    if (answer == Prompter::Answer::Yes)
        return doSave(SaveMode::Save);
    return true;
}

bool FileCommands::newLogbook()
{
    if (!offerSave(
            u"Möchten Sie die aktuellen Änderungen speichern, bevor Sie eine neue Datei erstellen?"_s))
        return false;
    m_window.initEmptyLogbook();
    // The old file's lock, read-only flag and noted disk state go, so a later save of the new
    // logbook is not checked against the previous file.
    m_guard.release();
    frmNew dlg(m_window.logbook(), frmNew::Form::Choice, &m_window);
    // A rejected frmNew still counts as done: the empty logbook stays, and the save offer has
    // already happened.
    if (dlg.exec() != QDialog::Accepted)
        return true;
    frmPersonKFZ personKfz(m_window.logbook(), m_window.prompter(), &m_window);
    personKfz.exec();
    m_window.setTitleCaption();
    return true;
}

std::optional<LogbookFileGuard::Claim> FileCommands::claimForOpening(const QString &path)
{
    // A Locked or NoLock claim passes straight through; only a lock held by another program leads
    // to a question.
    LogbookFileGuard::Claim claim = m_guard.claim(path);
    Prompter &prompter = m_window.prompter();
    const QString name = QFileInfo(path).fileName();
    if (claim.state != LogbookFileGuard::LockState::HeldElsewhere)
        return claim;
    // mayTakeOver is set for a lock held on another machine, or for an unreadable lock file older
    // than staleAgeSeconds. On Yes, takeOver tries to replace the lock. If that fails, the claim
    // stays HeldElsewhere and the file opens read-only, exactly as with No.
    if (claim.mayTakeOver) {
        const Prompter::Answer answer = prompter.message(
            u"Die Datei „%1“ ist als geöffnet gekennzeichnet, und zwar von %2. Ob dieses "
            u"Programm noch läuft, lässt sich von hier aus nicht feststellen.\r\n\r\n"
            u"Möchten Sie die Datei trotzdem zum Bearbeiten öffnen? Tun Sie das nur, wenn sie "
            u"sicher nirgends sonst geöffnet ist.\r\nMit „Nein“ wird sie schreibgeschützt "
            u"geöffnet; Ihre Änderungen können Sie dann nur unter einem anderen Namen "
            u"speichern."_s.arg(name, claim.holder),
            u"Datei möglicherweise in Verwendung"_s, Prompter::Icon::Warning,
            Prompter::Buttons::YesNoCancel);
        if (answer == Prompter::Answer::Cancel)
            return std::nullopt;
        if (answer == Prompter::Answer::Yes)
            LogbookFileGuard::takeOver(claim);
        return claim;
    }
    // A lock that cannot be taken over: only Yes opens the file, and then read-only; No or closing
    // the box opens nothing.
    const Prompter::Answer answer = prompter.message(
        u"Die Datei „%1“ ist bereits geöffnet, und zwar von %2.\r\n\r\n"
        u"Möchten Sie die Datei schreibgeschützt öffnen? Ihre Änderungen können Sie dann nur "
        u"unter einem anderen Namen speichern."_s.arg(name, claim.holder),
        u"Datei wird bereits verwendet"_s, Prompter::Icon::Warning, Prompter::Buttons::YesNo);
    if (answer != Prompter::Answer::Yes)
        return std::nullopt;
    return claim;
}

void FileCommands::warnIfUnlocked(const LogbookFileGuard::Claim &claim)
{
    // Only NoLock warns; a HeldElsewhere claim was already asked about, and a Locked one needs no
    // message.
    if (claim.state != LogbookFileGuard::LockState::NoLock)
        return;
    m_window.prompter().message(
        u"Die Datei „%1“ kann nicht als geöffnet gekennzeichnet werden:\r\n%2\r\n\r\nSie "
        u"wird trotzdem zum Bearbeiten geöffnet. Ein anderes Programm kann sie aber zur selben "
        u"Zeit öffnen und ändern, ohne gewarnt zu werden; wer zuletzt speichert, überschreibt "
        u"dann die Änderungen des anderen."_s.arg(QFileInfo(claim.path).fileName(), claim.reason),
        u"Datei nicht gesperrt"_s, Prompter::Icon::Warning, Prompter::Buttons::Ok);
}

void FileCommands::takeFile(LogbookFileGuard::Claim &&claim, bool readOnly)
{
    // The path is copied first because the claim is moved into the guard on the next line.
    const QString path = claim.path;
    m_guard.adopt(std::move(claim), readOnly);
    // Records size and content hash of the file as just read or written, so that changedOnDisk in
    // a later save compares against this version.
    m_guard.noteOnDisk(path);
    m_window.setTitleCaption();
}

void FileCommands::settleLeftoverSaves(const QString &path)
{
    for (const LeftoverSaves::Found &leftover : LeftoverSaves::find(path)) {
        // Stale or partial leftovers are deleted without asking; only newer, complete ones reach
        // the question below.
        if (!leftover.newer || !leftover.complete) {
            // Older than the file, or not a whole logbook: nothing in it is worth keeping.
            QFile::remove(leftover.path);
            continue;
        }
        const Prompter::Answer answer = m_window.prompter().message(
            u"Eine unvollständig gespeicherte Fassung von „%1“ wurde gefunden:\r\n%2\r\n"
            u"geschrieben am %3.\r\n\r\nSie ist neuer als die Datei und vollständig; das "
            u"Speichern wurde vermutlich unterbrochen, bevor sie an die Stelle der Datei "
            u"treten konnte.\r\n\r\nMöchten Sie diese Fassung öffnen? Mit „Ja“ tritt sie an "
            u"die Stelle der Datei, mit „Nein“ wird sie gelöscht und die Datei geöffnet, wie "
            u"sie ist. Mit „Abbrechen“ bleibt beides unverändert."_s.arg(QFileInfo(path).fileName(),
                QDir::toNativeSeparators(leftover.path),
                QLocale(QLocale::German).toString(leftover.modified, u"dd.MM.yyyy, HH:mm:ss"_s)),
            u"Unterbrochenes Speichern"_s, Prompter::Icon::Question,
            Prompter::Buttons::YesNoCancel);
        // With No the leftover is deleted. With Yes it replaces the file, and a failure is only
        // reported before the loop goes on. With Cancel both files stay and are found again at the
        // next opening.
        if (answer == Prompter::Answer::No) {
            QFile::remove(leftover.path);
        } else if (answer == Prompter::Answer::Yes) {
            if (const Result r = LeftoverSaves::putInPlace(leftover, path); !r) {
                m_window.prompter().message(
                    r.message(), u"Fehler"_s, Prompter::Icon::Warning, Prompter::Buttons::Ok);
            }
        }
    }
}

void FileCommands::reopenLastFile(const QString &path)
{
    // Unlike openLogbookFile, there is no save offer and no initEmptyLogbook; only a declined lock
    // question stops silently.
    std::optional<LogbookFileGuard::Claim> claim = claimForOpening(path);
    if (!claim)
        return;
    const bool readOnly = claim->state == LogbookFileGuard::LockState::HeldElsewhere;
    // Leftovers are settled only when the file is not held by another program, because replacing
    // or deleting them would change files that program is working on; NoLock still counts as not
    // held.
    if (!readOnly)
        settleLeftoverSaves(path);
    Result loaded;
    {
        BusyCursor busy;
        // Quietly: a missing or broken last file leaves the empty logbook.
        loaded = modFiles::loadFile(m_window.logbook(), path, true, nullptr);
    }
    // A failed load drops the claim here, and with it any lock newly made for the file, so the
    // file is not left marked as open.
    if (!loaded)
        return;
    warnIfUnlocked(*claim);
    takeFile(std::move(*claim), readOnly);
    m_window.logbookOpened(false);
}

bool FileCommands::openLogbookFile(const std::optional<QString> &givenPath)
{
    if (!offerSave(
            u"Möchten Sie die aktuellen Änderungen speichern, bevor Sie eine neue Datei öffnen?"_s))
        return false;
    Prompter &prompter = m_window.prompter();
    // A given path skips the file dialog; everything after it is the same for both ways in.
    const std::optional<QString> chosen = givenPath
        ? givenPath
        : prompter.openFileName(u"Datei öffnen"_s, fileFilter, m_window.logbook().fileFolder());
    // A cancelled dialog leaves the current logbook loaded; only the title is redrawn.
    if (!chosen || chosen->isEmpty()) {
        m_window.setTitleCaption();
        return false;
    }
    const QString path = fileNameToOpen(*chosen, extension);
    // Declining a file that another program holds keeps the logbook open now.
    std::optional<LogbookFileGuard::Claim> claim = claimForOpening(path);
    if (!claim) {
        m_window.setTitleCaption();
        return false;
    }
    const bool readOnly = claim->state == LogbookFileGuard::LockState::HeldElsewhere;
    if (!readOnly)
        settleLeftoverSaves(path);
    // The logbook is emptied only after the lock question and the leftovers, so declining the lock
    // keeps the current logbook intact.
    m_window.initEmptyLogbook();
    Result loaded;
    {
        BusyCursor busy;
        loaded = modFiles::loadFile(m_window.logbook(), path, true, nullptr);
    }
    m_window.setTitleCaption();
    if (!loaded) {
        // After initEmptyLogbook the previous file no longer matches the logbook, so the guard
        // lets it go; the new claim's lock ends when the claim leaves scope.
        m_guard.release();
        prompter.message(modFiles::openFailureMessage(loaded), u"Fehler"_s, Prompter::Icon::Warning,
            Prompter::Buttons::Ok);
        return false;
    }
    warnIfUnlocked(*claim);
    takeFile(std::move(*claim), readOnly);
    m_window.logbookOpened(true);
    return true;
}

QString FileCommands::askSaveFileName()
{
    const std::optional<QString> chosen = m_window.prompter().saveFileName(
        u"Datei speichern"_s, fileFilter, m_window.logbook().fileFolder());
    // A cancelled dialog yields an empty name, which correctFileName turns into ".rtq" alone;
    // doSave recognises this by its length.
    return correctFileName(chosen.value_or(QString()), extension);
}

bool FileCommands::doSave(SaveMode mode)
{
    OpenLogbook &lb = m_window.logbook();
    Prompter &prompter = m_window.prompter();
    const bool isBackup = mode == SaveMode::Backup;
    // SaveAs and Backup always ask for a name; Save asks only when the logbook has no path or its
    // file is open read-only.
    bool saveAs = mode != SaveMode::Save;
    if (!m_window.logbookHasValues()) {
        prompter.message(u"Es sind keine Eintragungen zum Speichern vorhanden."_s,
            u"Speichern nicht möglich"_s, Prompter::Icon::Information, Prompter::Buttons::Ok);
        return false;
    }
    QString path;
    if (!saveAs) {
        path = lb.dieEinstellungen.speicherpfad();
        if (path.isEmpty()) {
            saveAs = true;
        } else if (m_guard.isReadOnly(path)) {
            prompter.message(u"Die Datei „%1“ ist schreibgeschützt geöffnet, weil ein anderes "
                             u"Programm sie verwendet.\r\nBitte wählen Sie einen anderen Namen, "
                             u"um Ihre Daten zu speichern."_s.arg(QFileInfo(path).fileName()),
                u"Schreibgeschützt"_s, Prompter::Icon::Information, Prompter::Buttons::Ok);
            saveAs = true;
        }
    }
    if (saveAs)
        path = askSaveFileName();
    // A cancelled dialog gives the bare extension.
    if (path.size() <= 4) {
        // 4 is the length of ".rtq", the name a cancelled dialog gives; "a.rtq", with 5
        // characters, is the shortest name that passes.
        m_window.setTitleCaption();
        return false;
    }
    // A new lock on a backup copy lasts only while it is written.
    LogbookFileGuard::Claim claim = m_guard.claim(path);
    // Claiming the current working file returns Locked without a new lock, because the guard
    // already holds it. NoLock does not stop the save; only a lock held by another program does.
    if (claim.state == LogbookFileGuard::LockState::HeldElsewhere) {
        prompter.message(u"Die Datei „%1“ wird gerade von %2 verwendet und kann nicht "
                         u"überschrieben werden.\r\nBitte wählen Sie einen anderen Namen."_s.arg(
                             QFileInfo(path).fileName(), claim.holder),
            u"Speichern nicht möglich"_s, Prompter::Icon::Warning, Prompter::Buttons::Ok);
        m_window.setTitleCaption();
        return false;
    }
    // A name chosen in the save dialog was already confirmed there.
    if (!saveAs && m_guard.changedOnDisk(path)) {
        // The default button is No, so pressing Enter never overwrites someone else's changes.
        const Prompter::Answer answer = prompter.message(
            u"Die Datei wurde seit dem Öffnen geändert, vermutlich von einem anderen "
            u"Programm:\r\n%1\r\n\r\nWenn Sie jetzt speichern, gehen diese Änderungen "
            u"verloren. Möchten Sie die Datei trotzdem überschreiben?\r\n\r\nMit „Nein“ bleibt "
            u"die Datei unverändert; über „Speichern unter...“ können Sie Ihre Daten in einer "
            u"anderen Datei speichern."_s.arg(QDir::toNativeSeparators(path)),
            u"Datei geändert"_s, Prompter::Icon::Warning, Prompter::Buttons::YesNoDefaultNo);
        if (answer != Prompter::Answer::Yes) {
            m_window.setTitleCaption();
            return false;
        }
    }
    Result saved;
    {
        BusyCursor busy;
        saved = modFiles::saveFile(lb, path, isBackup);
    }
    if (!saved) {
        // The file path, the title and the last-file setting stay as they were.
        prompter.message(u"Die Datei konnte nicht gespeichert werden.\r\n"_s + saved.message(),
            u"Fehler"_s, Prompter::Icon::Warning, Prompter::Buttons::Ok);
        m_window.setTitleCaption();
        return false;
    }
    // Only a real save moves the working file. The path setting changes first, then takeFile
    // adopts the claim as writable and notes the content just written. For the file already held,
    // the claim carries no lock, and adopt keeps the guard's own.
    if (!isBackup) {
        lb.dieEinstellungen.setSpeicherpfad(path);
        takeFile(std::move(claim), false);
    }
    m_window.setTitleCaption();
    return true;
}

void FileCommands::showBackupDialog()
{
    if (!m_window.logbookHasValues()) {
        m_window.prompter().message(u"Es sind keine Eintragungen vorhanden."_s,
            u"Sicherungskopie kann nicht erstellt werden"_s, Prompter::Icon::Information,
            Prompter::Buttons::Ok);
        return;
    }
    // The backup is written only after frmInfoBackup is accepted; doSave then asks for the name.
    frmInfoBackup dlg(&m_window);
    if (dlg.exec() == QDialog::Accepted)
        doSave(SaveMode::Backup);
}
