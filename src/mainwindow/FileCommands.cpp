/*
 * Runs the file commands against the main window's logbook. newLogbook and openLogbookFile first
 * go through offerSave, which may call doSave, and a false from any step stops the command. Loads
 * and saves run under a BusyCursor scoped to that call alone, so the normal pointer is back before
 * any message box. The window title is refreshed on every path that reaches a load or a save.
 */
#include "mainwindow/FileCommands.h"

#include "common/FileNames.h"
#include "common/Prompter.h"
#include "mainwindow/BusyCursor.h"
#include "mainwindow/dialogs/frmInfoBackup.h"
#include "mainwindow/dialogs/frmNew.h"
#include "mainwindow/frmMain.h"
#include "settings/dialogs/frmPersonKFZ.h"
#include "storage/modFiles.h"

#include <optional>

using namespace Qt::StringLiterals;

bool FileCommands::offerSave(const QString &question)
{
    // An empty logbook has nothing to lose, so no question is asked.
    if (!m_window.logbookHasValues())
        return true;
    const Prompter::Answer answer = m_window.prompter().message(
        question, u"Daten speichern?"_s, Prompter::Icon::Question, Prompter::Buttons::YesNoCancel);
    // Cancel stops the command; No goes on without saving.
    if (answer == Prompter::Answer::Cancel)
        return false;
    // Unsaved work is never thrown away by a save that did not happen.
    if (answer == Prompter::Answer::Yes)
        return doSave(false, false);
    return true;
}

bool FileCommands::newLogbook()
{
    if (!offerSave(
            u"Möchten Sie die aktuellen Änderungen speichern, bevor Sie eine neue Datei erstellen?"_s))
        return false;
    // Emptied before frmNew, so cancelling that dialog still leaves a fresh empty logbook and the
    // command counts as done.
    m_window.initEmptyLogbook();
    frmNew dlg(m_window.logbook(), frmNew::Form::Choice, &m_window);
    if (dlg.exec() != QDialog::Accepted)
        return true;
    frmPersonKFZ personKfz(m_window.logbook(), &m_window);
    personKfz.exec();
    m_window.setTitleCaption();
    return true;
}

bool FileCommands::openLogbookFile(const std::optional<QString> &givenPath)
{
    if (!offerSave(
            u"Möchten Sie die aktuellen Änderungen speichern, bevor Sie eine neue Datei öffnen?"_s))
        return false;
    Prompter &prompter = m_window.prompter();
    // A given path skips the dialog; an empty result is handled like a cancelled dialog.
    const std::optional<QString> chosen = givenPath
        ? givenPath
        : prompter.openFileName(u"Datei öffnen"_s, fileFilter, QString());
    if (!chosen || chosen->isEmpty()) {
        m_window.setTitleCaption();
        return false;
    }
    const QString path = correctFileName(*chosen, extension);
    // The logbook is reset before the load, whatever its outcome.
    m_window.initEmptyLogbook();
    bool notALogbook = false;
    Result loaded;
    {
        BusyCursor busy;
        loaded = modFiles::loadFile(m_window.logbook(), path, false, &prompter, &notALogbook);
    }
    m_window.setTitleCaption();
    if (!loaded) {
        // A file that is no logbook file was reported by the load itself.
        if (!notALogbook)
            prompter.message(
                u"Die ausgewählte Datei ist keine gültige Rutavodatei oder konnte nicht "
                u"gelesen werden."_s,
                u"Fehler"_s, Prompter::Icon::Warning, Prompter::Buttons::Ok);
        return false;
    }
    return true;
}

QString FileCommands::askSaveFileName()
{
    const std::optional<QString> chosen
        = m_window.prompter().saveFileName(u"Datei speichern"_s, fileFilter, QString());
    return correctFileName(chosen.value_or(QString()), extension);
}

bool FileCommands::doSave(bool saveAs, bool isBackup)
{
    OpenLogbook &lb = m_window.logbook();
    Prompter &prompter = m_window.prompter();
    // A backup always asks for a name and, further down, never becomes the logbook's save path, so
    // a later Save still writes the logbook file.
    if (isBackup)
        saveAs = true;
    if (!m_window.logbookHasValues()) {
        prompter.message(u"Es sind keine Eintragungen zum Speichern vorhanden."_s,
            u"Speichern nicht möglich"_s, Prompter::Icon::Information, Prompter::Buttons::Ok);
        return false;
    }
    QString path;
    if (!saveAs) {
        path = lb.dieEinstellungen.speicherpfad();
        if (path.isEmpty())
            saveAs = true;
    }
    // When cancelled, askSaveFileName returns ".rtq" alone, which is four characters, so the
    // length test below takes any path of at most four characters as cancelled.
    if (saveAs)
        path = askSaveFileName();
    // A cancelled dialog gives the bare extension.
    if (path.size() <= 4) {
        m_window.setTitleCaption();
        return false;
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
    if (!isBackup)
        lb.dieEinstellungen.setSpeicherpfad(path);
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
    frmInfoBackup dlg(&m_window);
    // Accepting the info dialog saves a backup, which always asks for a file name.
    if (dlg.exec() == QDialog::Accepted)
        doSave(true, true);
}
