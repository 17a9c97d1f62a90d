#pragma once

#include <QString>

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
    bool openLogbookFile();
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
