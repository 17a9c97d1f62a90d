#pragma once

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
    // True when the file was written.
    bool doSave(bool saveAs, bool isBackup);
    // The chosen name with ".rtq" ensured; ".rtq" alone when the dialog was cancelled.
    QString askSaveFileName();
    void showBackupDialog();

private:
    // Offers to save before the logbook is replaced; false when the command must stop.
    bool offerSave(const QString &question);

    frmMain &m_window;
};
