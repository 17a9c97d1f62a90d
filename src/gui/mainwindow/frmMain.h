#pragma once

#include "model/LogbookListener.h"
#include "model/OpenLogbook.h"

#include <QMainWindow>
#include <memory>

class Clock;
class FileCommands;
class HelpWindow;
class frmJahresauswertung;
class frmPruefbericht;
class MainStatusBar;
class Prompter;
class QAction;
class QKeySequence;
class QMenu;
class QSessionManager;
class QToolBar;
class TripCommands;
class TripList;

// The main window: owns the open logbook and the application settings in memory,
// shows the trip list, the status bar and the title, and starts every command.
// Each command is one QAction, shared by its menu item and toolbar button.
class frmMain : public QMainWindow, public LogbookListener
{
    Q_OBJECT

public:
    // The commands, grouped by menu. The objectNames are those of the menu items
    // (new, open, save, ..., mEditFahrt, ..., info).
    struct Commands
    {
        // Datei
        QAction *newLogbook = nullptr;
        QAction *open = nullptr;
        QAction *save = nullptr;
        QAction *saveAs = nullptr;
        QAction *print = nullptr;
        QAction *exit = nullptr;
        // Einstellungen
        QAction *fahrzeughalter = nullptr;
        QAction *fahrzeug = nullptr;
        // Bearbeiten
        QAction *newFahrt = nullptr;
        QAction *editFahrt = nullptr;
        QAction *duplicateFahrt = nullptr;
        QAction *deleteFahrt = nullptr;
        QAction *newFahrtenreihe = nullptr;
        QAction *newVorlage = nullptr;
        // Extras
        QAction *exportData = nullptr;
        QAction *pruefen = nullptr;
        QAction *jahresauswertung = nullptr;
        QAction *importVorlagen = nullptr;
        QAction *importFahrten = nullptr;
        QAction *createBackup = nullptr;
        QAction *settings = nullptr;
        // ?
        QAction *help = nullptr;
        QAction *info = nullptr;
    };

    // The trip list's popup has captions of its own and offers edit, duplicate and
    // delete only over a shown trip, while the menu keeps them to explain a refusal;
    // so its items are actions of their own, each running the command named in
    // the comment (objectNames popEdit, popMulti, popDelete, popNewFahrt).
    struct PopupItems
    {
        QAction *edit = nullptr; // editFahrt
        QAction *duplicate = nullptr; // duplicateFahrt
        QAction *deleteFahrt = nullptr; // deleteFahrt
        QAction *newFahrt = nullptr; // newFahrt
    };

    // Start-up runs here: the settings file at `settingsFilePath` is read, an empty
    // logbook set up and, unless switched off, the last logbook reopened quietly.
    // With a `startFile` (named on the command line) the last logbook is not reopened;
    // openStartFile() opens the start file once the window is shown.
    frmMain(Prompter &prompter, const Clock &clock, const QString &settingsFilePath,
        const QString &startFile = QString(), QWidget *parent = nullptr);
    ~frmMain() override;

    OpenLogbook &logbook() { return m_logbook; }
    const OpenLogbook &logbook() const { return m_logbook; }
    Prompter &prompter() { return m_prompter; }
    const Clock &clock() const { return m_clock; }
    const QString &settingsFilePath() const { return m_settingsFilePath; }
    TripList &tripList() { return *m_tripList; }
    TripCommands &tripCommands() { return *m_tripCommands; }
    FileCommands &fileCommands() { return *m_fileCommands; }
    MainStatusBar &statusPanels() { return *m_statusBar; }
    const Commands &commands() const { return m_commands; }
    const PopupItems &popupItems() const { return m_popupItems; }
    QMenu *fahrtPopup() const { return m_popFahrt; }
    QToolBar *toolbar() const { return m_toolbar; }
    HelpWindow *helpWindow() const { return m_help; }
    frmPruefbericht *reportWindow() const { return m_report; }
    frmJahresauswertung *overviewWindow() const { return m_overview; }

    // --- LogbookListener ---
    void addNewFahrt2Grid(const fahrt &currFahrt, bool doUpdateActions) override;
    void RemoveFahrtenGridRowWithKey(const QString &key) override;
    void updateStatusBar() override;
    void initFahrtenGrid() override;
    void setFahrtenGridRedraw(bool on) override;
    void fahrtenGridSort() override;
    void setTitleCaption() override;

    // Replaces the open logbook by an empty standard-mode one and resets list, status bar and
    // title.
    void initEmptyLogbook();
    bool logbookHasValues() const;
    // Opens the logbook named on the command line; false when there is none or it failed.
    bool openStartFile();

    // "Drucken": offers to save first while trips are not saved, then the print dialog.
    void printLogbook();
    // Whether a trip or deletion lacks the check value a save gives it.
    bool hasUnsavedTrips() const;

    // "Beenden": the exit sequence, then the window closes. False when the user chose
    // to stay (Cancel, or a save that was cancelled or failed).
    bool exitApplication();

    void showModeExplanation();
    // `text`, an empty line and the offer to explain the modes (title "Nicht verfügbar").
    void showModeInfoBox(const QString &text);
    // The only enabling there is, done as the popup opens: the commands themselves stay
    // enabled (each checks the selection when it runs); the popup's edit, duplicate and
    // delete follow the selected row.
    void prepareFahrtPopup();

    void showHelp();
    void showHelpTopic(const QString &page);
    void showInfo();
    void showPersonKFZ();
    void showAppSettings();
    // "Fahrtenbuch prüfen...": the report window, checked anew each time it is asked for.
    void showPruefbericht();
    // "Jahresauswertung...": the year overview, which then follows the logbook.
    void showJahresauswertung();
    // Selects the trip's row in the trip list (a finding of the report was chosen).
    void showFahrt(const QString &fahrtID);
    // A logbook was read from its file: checks its chain once; a broken chain shows in the
    // status bar while the logbook is open and, with `announce`, in a message that offers
    // the report. A file without check values passes silently.
    void logbookOpened(bool announce);
    // The message about the first break, with the offer to open the report.
    void announceBrokenChain();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Files dropped on the window go to the trip import.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createFileCommands();
    void createSettingsCommands();
    void createEditCommands();
    void createExtrasCommands();
    void createHelpCommands();
    void createMenus();
    void createToolbar();
    void createPopup();
    void connectTripList();
    void startUp();
    // Asks to save when there are unsaved changes and writes the settings file;
    // false when the user chose to stay.
    bool runExitSequence(bool canCancel);
    void commitData(QSessionManager &manager);
    void layoutTripList();
    // The report window checks again once the logbook changed or was replaced.
    void reportFollows();
    int twipsToPixelsX(int twips) const;
    int twipsToPixelsY(int twips) const;

    // A command named `name` (the objectName) running `run` when triggered.
    template <typename Run>
    QAction *newCommand(
        const QString &name, const QString &text, const QKeySequence &shortcut, Run run);

    Prompter &m_prompter;
    const Clock &m_clock;
    QString m_settingsFilePath;
    QString m_startFile;
    OpenLogbook m_logbook;

    QWidget *m_central = nullptr;
    TripList *m_tripList = nullptr;
    MainStatusBar *m_statusBar = nullptr;
    QToolBar *m_toolbar = nullptr;
    QMenu *m_popFahrt = nullptr;
    HelpWindow *m_help = nullptr;
    frmPruefbericht *m_report = nullptr;
    frmJahresauswertung *m_overview = nullptr;
    Commands m_commands;
    PopupItems m_popupItems;
    std::unique_ptr<TripCommands> m_tripCommands;
    std::unique_ptr<FileCommands> m_fileCommands;
    bool m_exitDone = false;
    bool m_printedUnsaved = false; // printed while trips were not saved
    QString m_firstBreak; // of the open logbook's chain, as found when it was opened
};
