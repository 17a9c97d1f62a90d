#pragma once

#include "mainwindow/LogbookFileGuard.h"

#include <QString>
#include <optional>

class frmMain;

// The file commands: New, Open, Save, Save as and the backup copy.
class FileCommands
{
public:
    static inline const QString fileFilter = QStringLiteral("Rutavodateien (*.rtq)");
    static inline const QString extension = QStringLiteral(".rtq");

    explicit FileCommands(frmMain &window)
        : m_window(window)
    {
    }

    // Each returns false when it stopped before doing its work (cancelled, refused, failed).
    bool newLogbook();
    // With `givenPath` (a logbook named on the command line) the file dialog is skipped;
    // the save offer, checks and messages stay those of "Öffnen".
    bool openLogbookFile(const std::optional<QString> &givenPath = std::nullopt);
    // Start-up: reopens the last logbook without messages, except the question about a
    // file that another program holds.
    void reopenLastFile(const QString &path);
    // Save: to the logbook's file (asking for a name when it has none or cannot be written);
    // SaveAs: to a name asked for; Backup: a copy under a name asked for, the logbook stays
    // where it is and keeps its changed state.
    enum class SaveMode { Save, SaveAs, Backup };
    // True when the file was written.
    bool doSave(SaveMode mode);
    // The chosen name with ".rtq" ensured; ".rtq" alone when the dialog was cancelled.
    QString askSaveFileName();
    void showBackupDialog();
    // The logbook no longer belongs to a file (New).
    void releaseFile() { m_guard.release(); }
    const LogbookFileGuard &guard() const { return m_guard; }

private:
    // Locks a file to be opened; asks whether to open it read-only when another program
    // holds it, or whether to take over a lock nobody can vouch for. Empty when the user
    // declined.
    std::optional<LogbookFileGuard::Claim> claimForOpening(const QString &path);
    // A file opened without a lock (read-only folder, full disk): the user is told, once the
    // file has been read.
    void warnIfUnlocked(const LogbookFileGuard::Claim &claim);
    // The file read or written became the working file.
    void takeFile(LogbookFileGuard::Claim &&claim, bool readOnly);
    // Before `path` is read: new files of interrupted saves beside it are offered when they
    // are newer and complete, and removed otherwise.
    void settleLeftoverSaves(const QString &path);
    // Offers to save before the logbook is replaced; false when the command must stop.
    bool offerSave(const QString &question);

    frmMain &m_window;
    LogbookFileGuard m_guard;
};
