#pragma once

#include "import/CandidateReview.h"
#include "import/ImportFile.h"
#include "import/KnownPlaces.h"
#include "widgets/PlainDialog.h"

#include <QHash>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class OpenLogbook;
class Prompter;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QSpinBox;
class QTableWidget;
class QThread;
class QTimeEdit;

// Trips from GPS tracks and trip lists: the files are read off the GUI thread, their candidate
// trips reviewed in a table, and only the ticked rows stored when the user says so. Closing
// the window any other way leaves the logbook as it was.
//
// Widgets by objectName: "cmdAddFiles", "spinStopMinutes", "spinStopMetres", "spinMinKm",
// "spinMinMinutes", "cmdReread", "progress", "cmdAbort", "txtHinweise", "tblKandidaten",
// "cboArt", "txtZweck", "cmdApplyTicked", "cboVorlage", "cmdVorlage", "cmdMerge", "timSplit",
// "cmdSplit", "cmdMapping", "cmdStore" (default), "cmdClose".
class frmFahrtenImport : public PlainDialog
{
    Q_OBJECT

public:
    enum Column {
        ColTick,
        ColDate,
        ColDeparture,
        ColArrival,
        ColFrom,
        ColTo,
        ColKm,
        ColKind,
        ColPurpose,
        ColSource,
        ColMarks,
        ColumnCount
    };

    frmFahrtenImport(OpenLogbook &logbook, Prompter &prompter, QWidget *parent = nullptr);
    ~frmFahrtenImport() override;

    // How "Dateien hinzufügen..." asks for files; a real file dialog by default.
    using FileChooser = std::function<QStringList(QWidget *parent)>;
    void setFileChooser(FileChooser chooser) { m_chooseFiles = std::move(chooser); }

    // Reads the files (off the GUI thread) and adds their candidates to the review.
    void addFiles(const QStringList &paths);
    bool isReading() const { return m_thread != nullptr; }
    // Stores the ticked rows; false when one is refused (the message was shown) or none is ticked.
    bool storeTicked();

    const std::vector<CandidateReview::Row> &rows() const { return m_rows; }
    QTableWidget *table() const { return m_table; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct FileResult
    {
        QString path;
        ImportFile::Outcome outcome;
    };

    void buildUi();
    void startReading();
    void readingFinished();
    void stopReading();
    void rebuildRows();
    void remark();
    void fillTable();
    void fillRow(int r);
    void cellEdited(int r, int c);
    void applyToTicked();
    void applyVorlage();
    void mergeCurrent();
    void splitCurrent();
    // "Spalten zuordnen...": the columns of the trip list of the current row (or of the first
    // list that could not be read), confirmed, remembered for its header and read again.
    void chooseMapping();
    void nameTrackEnds(const GeoPoint &at, const QString &name);
    ImportFile::Options options() const;
    void loadRemembered();
    void saveRemembered() const;
    static QString settingsPath();

    OpenLogbook &m_logbook;
    Prompter &m_prompter;
    FileChooser m_chooseFiles;
    KnownPlaces m_places;
    QStringList m_files; // every file added, in order
    QStringList m_pending; // files waiting for the reader
    std::vector<FileResult> m_results; // per file, in m_files order
    std::vector<CandidateReview::Row> m_rows;
    QHash<QString, TripListMapping::Mapping> m_mappings; // per file, as the user chose
    bool m_filling = false;

    QThread *m_thread = nullptr;
    std::atomic<bool> m_cancel { false };
    std::mutex m_doneMutex;
    std::vector<FileResult> m_done; // handed over by the reader
    std::atomic<int> m_permille { 0 };

    QSpinBox *m_stopMinutes = nullptr;
    QSpinBox *m_stopMetres = nullptr;
    QSpinBox *m_minKm = nullptr;
    QSpinBox *m_minMinutes = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_abort = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QTableWidget *m_table = nullptr;
    QComboBox *m_kind = nullptr;
    QLineEdit *m_purpose = nullptr;
    QComboBox *m_vorlage = nullptr;
    QTimeEdit *m_splitAt = nullptr;
};

// The command of the main window: the window, opened with `files` already added.
void showFahrtenImport(
    OpenLogbook &logbook, Prompter &prompter, QWidget *parent, const QStringList &files = {});
